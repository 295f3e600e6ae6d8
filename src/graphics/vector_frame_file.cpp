// The vector-frame file: one keyword per line, its values read from the rest of that line (the pairs of
// "PIXELS" may run on over the following lines), and a table of what each keyword does.
#include "graphics/vector_frame_file.h"

#include <cstring>
#include <new>
#include <string>

#include "framework/console.h"
#include "framework/path.h"
#include "framework/token_reader.h"
#include "framework/utilities.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"

namespace {

// Stops at the first value that is missing or does not fit 16 signed bits. The values before it
// are already written to out by then, so callers drop the array on failure.
bool ReadI16s(CLineCursor& c, std::int16_t* out, int n) {
  for (int i = 0; i < n; ++i) {
    std::int64_t v = 0;
    if (!c.Number(&v) || !FitI16(v, &out[i])) return false;
  }
  return true;
}
bool ReadU16s(CLineCursor& c, std::uint16_t* out, int n) {
  for (int i = 0; i < n; ++i) {
    std::int64_t v = 0;
    if (!c.Number(&v) || !FitU16(v, &out[i])) return false;
  }
  return true;
}
// Unlike the 16-bit readers this one makes no range check: a number too large for a byte is passed
// through LowByte and does not fail the line.
bool ReadBytes(CLineCursor& c, std::uint8_t* out, int n) {
  for (int i = 0; i < n; ++i) {
    std::int64_t v = 0;
    if (!c.Number(&v)) return false;
    out[i] = LowByte(v);
  }
  return true;
}

// What the handlers share while one file loads. Set, frame and image are borrowed pointers: the
// image belongs to a frame, and a frame usually to a set. A handler that frees a frame or a set
// must therefore first clear the pointers that lead into it.
struct LoadState {
  CDataFileReader* reader = nullptr;
  std::string folder;
  CVFrameSet* set = nullptr;
  // The set the loader made, while it is the set.
  std::unique_ptr<CVFrameSet> ownedSet;
  // Receives the elements of the following lines: the start frame at first, then the frame of the
  // latest "F:" line.
  CVFrame* frame = nullptr;
  // The caller's start frame: the caller holds it through the load, so no "F:" line may replace it.
  const CVFrame* startFrame = nullptr;
  // The image that the IC keywords draw on, set by IMAGE and IMAGEREFCOPY. It may belong to an
  // earlier frame than the current one, because an "F:" line keeps it unless its frame is
  // replaced.
  CBArray* image = nullptr;
  // The packed pixel that ICCOLOR sets and the later IC drawing steps use.
  std::uint8_t colour[4] = {0, 0, 0, 0};
  // Cells of the images this load has made so far (loaded and copied).
  std::int64_t imageCells = 0;
};

// Far beyond any scenario's file: a line of a few bytes can load or copy a whole image again, so the images
// one file may make are bounded together, not one by one.
constexpr std::int64_t kMaxVFrameFileImageCells = std::int64_t{1} << 24;

// Counts an image the load is about to keep; past the bound the load fails with a line saying so.
bool WithinImageCells(LoadState& s, const CBArray& image) {
  const std::int64_t cells = static_cast<std::int64_t>(image.Width()) * image.Height();
  // A single image of 4096 x 4096 cells is 16777216 cells, exactly the bound, and still passes;
  // one more cell after it fails.
  if (s.imageCells + cells > kMaxVFrameFileImageCells) {
    PrintMessage("ERROR (LoadCreateVFrameSet): More than %lld image cells in one file",
                 static_cast<long long>(kMaxVFrameFileImageCells));
    return false;
  }
  // The count never goes down, not even when a frame with its images is replaced, so it limits
  // everything the file makes and not just what is left at the end.
  s.imageCells += cells;
  return true;
}

// Expects a current frame, which the kNeedFrame bit of the keyword's row ensures. It fails when
// the frame is full, so a frame with more elements than its "F:" line declares fails the load.
bool Add(LoadState& s, std::uint16_t type, VFRecord record) {
  return s.frame->AddElement(type, std::move(record)) != 0;
}

// A cell-array image of the data-set folder that frames can draw: 4 bytes per cell, sides within bounds.
std::unique_ptr<CBArray> LoadImage(const LoadState& s, const std::string& name, const char* operation) {
  // The name comes from the file being read, so it is checked before it is joined to the folder.
  if (name.empty() || !IsSafeRelativePath(name)) {
    PrintMessage("ERROR (%s): Invalid file name %s", operation, name.c_str());
    return nullptr;
  }
  std::unique_ptr<CBArray> image(new (std::nothrow) CBArray());
  if (!image) return nullptr;
  const std::string path = JoinPath(s.folder, name);
  if (!image->Load(path.c_str()) || image->BytesPerCell() != kVFrameBytesPerCell ||
      image->Width() > kMaxVFrameImageSide || image->Height() > kMaxVFrameImageSide) {
    PrintMessage("ERROR (%s): Invalid image %s", operation, name.c_str());
    return nullptr;
  }
  return image;
}

// --- Keyword handlers: false fails the load. ---

bool KeyFS(LoadState& s, CLineCursor& c) {
  std::int64_t n = 0;
  if (!c.Number(&n) || n < 0 || n > CVFrameSet::kMaxSlots) return false;
  std::unique_ptr<CVFrameSet> set(new (std::nothrow) CVFrameSet());
  if (!set || !set->Init(static_cast<int>(n))) return false;
  // Only a set made by this loader is freed here. A set from the caller merely stops being the
  // current one, and the frame and image pointers into it stay valid.
  if (s.ownedSet) {
    // The replaced set is freed; the current frame and image may live in it.
    if (s.ownedSet->Holds(s.frame)) s.frame = nullptr;
    // Has to happen while the old set still exists, since its frames are searched for the image.
    // Skipping it would leave the IC keywords drawing into freed memory.
    for (int i = 0; s.image && i < s.ownedSet->GetCount(); ++i) {
      if (VFrameHoldsImage(s.ownedSet->GetAt(i), s.image)) s.image = nullptr;
    }
  }
  s.ownedSet = std::move(set);
  s.set = s.ownedSet.get();
  return true;
}

bool KeyF(LoadState& s, CLineCursor& c) {
  std::int64_t id = 0, n = 0;
  std::uint16_t frameID = 0;
  // The second number is the frame's capacity, so it limits how many element lines may follow.
  if (!c.Number(&id) || !FitU16(id, &frameID) || !c.Number(&n) || n < 0 || n > kMaxVFrameElements) return false;
  std::unique_ptr<CVFrame> frame(new (std::nothrow) CVFrame());
  if (!frame || !frame->Init(static_cast<int>(n))) return false;
  // A full ring replaces (and frees) a frame; the current image may be one of its images.
  const CVFrame* replaced = s.set->NextCircularItem();
  // Refused outright because the caller still holds a pointer to that frame and would be left with
  // a dangling one.
  if (replaced && replaced == s.startFrame) {
    PrintMessage("ERROR (LoadCreateVFrameSet): Frame %d would replace the start frame", frameID);
    return false;
  }
  // Must come before AddCircular, which frees the replaced frame together with its images. The
  // frame pointer needs no such step, as it is set to the new frame below.
  if (VFrameHoldsImage(replaced, s.image)) s.image = nullptr;
  // Noted beforehand because the set takes the frame over through the unique_ptr.
  CVFrame* added = frame.get();
  if (!s.set->AddCircular(frameID, &frame)) return false;
  s.frame = added;
  return true;
}

// LINE, VFILL, HFILL and BOX share one record layout. The table picks the element type through the
// template argument.
template <std::uint16_t kType>
bool KeyLineKind(LoadState& s, CLineCursor& c) {
  std::int16_t v[4];
  if (!ReadI16s(c, v, 4)) return false;
  return Add(s, kType, VFLineRec{v[0], v[1], v[2], v[3]});
}

bool KeyHFillFVL(LoadState& s, CLineCursor& c) {
  std::int16_t v[3];
  if (!ReadI16s(c, v, 3)) return false;
  std::int64_t side = 0;
  // The side may be missing from the line and is then 0, so the result of the read is not checked.
  c.Number(&side);
  return Add(s, kVFHFillFVL, VFHFillFVLRec{v[0], v[1], v[2], LowByte(side)});
}

bool KeyImage(LoadState& s, CLineCursor& c) {
  std::unique_ptr<CBArray> image = LoadImage(s, c.Word(), "LoadCreateVFrameSet/IMAGE");
  // Counted before it is stored, so an image over the bound never gets into the frame.
  if (!image || !WithinImageCells(s, *image)) return false;
  // Add takes the ownership, so the address is noted first. It becomes the current image only once
  // the frame holds it.
  CBArray* raw = image.get();
  if (!Add(s, kVFImage, std::move(image))) return false;
  s.image = raw;
  return true;
}

bool KeyImageRef(LoadState& s, CLineCursor& c) {
  std::uint16_t v[2];
  // Only the ranges are checked, not whether the frame or the position exists, so a reference may
  // name a frame that the file defines further down.
  if (!ReadU16s(c, v, 2)) return false;
  return Add(s, kVFImageRef, VFImageRefRec{v[0], v[1]});
}

bool KeyFrame(LoadState& s, CLineCursor& c) {
  std::uint16_t id = 0;
  if (!ReadU16s(c, &id, 1)) return false;
  return Add(s, kVFFrame, VFFrameRec{id});
}

bool KeyColor(LoadState& s, CLineCursor& c) {
  std::uint8_t rgb[3];
  if (!ReadBytes(c, rgb, 3)) return false;
  return Add(s, kVFColor, VFColorRec{rgb[0], rgb[1], rgb[2]});
}

bool KeyRev(LoadState& s, CLineCursor& c) {
  std::uint8_t flags = 0;
  for (int bit : {0, 1, 2, 3}) {
    std::int64_t v = 0;
    if (!c.Number(&v)) return false;
    // Any number other than 0 sets its bit: "REV 1 0 0 1" gives 1 + 8 = 9, the flags for x1 and
    // y2.
    if (v != 0) flags = static_cast<std::uint8_t>(flags | (1 << bit));
  }
  return Add(s, kVFRev, VFRevRec{flags});
}

// SCALE, RA, RA2 and CSCALE each store two floats and differ only in the element type.
template <std::uint16_t kType>
bool KeyFloatPair(LoadState& s, CLineCursor& c) {
  VFFloatPairRec rec;
  if (!c.Float(&rec.x) || !c.Float(&rec.y)) return false;
  return Add(s, kType, rec);
}

bool KeyOffset(LoadState& s, CLineCursor& c) {
  std::int16_t v[2];
  if (!ReadI16s(c, v, 2)) return false;
  return Add(s, kVFOffset, VFOffsetRec{v[0], v[1]});
}

bool KeyType(LoadState& s, CLineCursor& c) {
  std::uint8_t type = 0;
  if (!ReadBytes(c, &type, 1)) return false;
  return Add(s, kVFType, VFTypeRec{type});
}

// For the types that VFTypeHasData lists as having no record. Words behind the keyword are
// ignored.
template <std::uint16_t kType>
bool KeyPlain(LoadState& s, CLineCursor&) {
  return Add(s, kType, std::monostate());
}

// The pairs come straight from the file and may run on over the following lines.
bool KeyPixels(LoadState& s, CLineCursor&) {
  std::int32_t n = 0;
  // The number of points is bounded before it is doubled: at most 2 * 16777216 = 33554432 values,
  // which still fits 32 bits.
  if (!s.reader->ReadInt(&n) || n < 0 || n > kMaxVFramePixels) return false;
  VFPixelsRec rec;
  rec.count = 2 * n;
  try {
    // The values are appended one by one instead of reserving room for the declared count, so a
    // large count in a short file costs only the memory of the pairs that are really there.
    for (std::int32_t i = 0; i < 2 * n; ++i) {
      std::int32_t v = 0;
      std::int16_t value = 0;
      // A file that ends before the last pair fails the load, and so does a value outside 16
      // signed bits.
      if (!s.reader->ReadInt(&v) || !FitI16(v, &value)) return false;
      rec.values.push_back(value);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return Add(s, kVFPixels, std::move(rec));
}

bool KeyCLine(LoadState& s, CLineCursor& c) {
  std::int16_t v[4];
  if (!ReadI16s(c, v, 4)) return false;
  VFCLineRec rec{v[0], v[1], v[2], v[3], 0, 0.0f};
  // Reads up to two options in either order, such as "-RAM 0.5 -RT 1". The line may end after the
  // four coordinates, which leaves both values at 0. Words after the second option are not looked
  // at.
  for (int option = 0; option < 2; ++option) {
    const std::string word = c.Word();
    if (word.empty()) break;
    if (word == "-RT") {
      std::int64_t t = 0;
      if (!c.Number(&t)) {
        PrintMessage("ERROR (LoadCreateVFrameSet/CLINE/RT): Missing param");
        return false;
      }
      rec.roundingType = LowByte(t);
    } else if (word == "-RAM") {
      if (!c.Float(&rec.shift)) {
        PrintMessage("ERROR (LoadCreateVFrameSet/CLINE/RAM): Missing param");
        return false;
      }
    } else {
      PrintMessage("ERROR (LoadCreateVFrameSet/CLINE): Invalid option: %s", word.c_str());
      return false;
    }
  }
  return Add(s, kVFCLine, rec);
}

bool KeyPPatBox(LoadState& s, CLineCursor& c) {
  // Read as 64-bit values so that the range check sees the numbers as written. After it the
  // narrowing casts below cannot change them.
  std::int64_t v[4];
  for (std::int64_t& value : v) {
    if (!c.Number(&value)) return false;
  }
  // Sizes within the largest target, gaps within their byte.
  if (v[0] < 0 || v[0] > kMaxVFrameImageSide || v[1] < 0 || v[1] > kMaxVFrameImageSide || v[2] < 0 ||
      v[2] > 255 || v[3] < 0 || v[3] > 255) {
    return false;
  }
  VFPPatBoxRec rec;
  rec.width = static_cast<std::int16_t>(v[0]);
  rec.height = static_cast<std::int16_t>(v[1]);
  rec.columnGap = static_cast<std::uint8_t>(v[2]);
  rec.rowGap = static_cast<std::uint8_t>(v[3]);
  // As with CLINE, up to two options in either order; giving neither leaves the flags and offsets
  // at 0.
  for (int option = 0; option < 2; ++option) {
    const std::string word = c.Word();
    if (word.empty()) break;
    if (word == "-OFFSET") {
      std::int64_t x = 0, y = 0;
      if (!c.Number(&x)) {
        PrintMessage("ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param X");
        return false;
      }
      if (!c.Number(&y)) {
        PrintMessage("ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param Y");
        return false;
      }
      // The offsets are only cut down by LowByte, whereas a gap that does not fit its byte fails
      // the load.
      rec.columnOffset = LowByte(x);
      rec.rowOffset = LowByte(y);
    } else if (word == "-FAST") {
      rec.flags = static_cast<std::uint8_t>(rec.flags | kPPatBoxFast);
    } else {
      PrintMessage("ERROR (LoadCreateVFrameSet/PPATBOX): Invalid option: %s", word.c_str());
      return false;
    }
  }
  return Add(s, kVFPPatBox, rec);
}

bool KeyICColor(LoadState& s, CLineCursor& c) {
  std::uint8_t rgb[3];
  if (!ReadBytes(c, rgb, 3)) return false;
  // Adds no element to the frame: it only changes the colour for the IC steps that follow.
  PackRGBPixel(s.colour, rgb[0], rgb[1], rgb[2]);
  return true;
}

// The drawing steps on the current image; a failed step prints its own line.
bool ICStep(const char* name, int result) {
  // Passes the result on as the handler's own, so a drawing step that fails also fails the load.
  if (!result) PrintMessage("ERROR (%s): Failed", name);
  return result != 0;
}

bool KeyICImageBox(LoadState& s, CLineCursor& c) {
  std::uint16_t v[4];
  if (!ReadU16s(c, v, 4)) return false;
  // The IC steps paint straight into the cells of the current image while the file loads. The
  // frame gets no new element, and the order of the lines decides what covers what.
  return ICStep("ICIMAGEBOX", s.image->FillBox(s.colour, v[0], v[1], v[2], v[3]));
}

bool KeyICImageLine(LoadState& s, CLineCursor& c) {
  std::uint16_t v[4];
  if (!ReadU16s(c, v, 4)) return false;
  return ICStep("ICIMAGELINE", s.image->DrawLine(s.colour, v[0], v[1], v[2], v[3]));
}

bool KeyICImageVFill(LoadState& s, CLineCursor& c) {
  std::uint16_t v[4];
  if (!ReadU16s(c, v, 4)) return false;
  return ICStep("ICIMAGEVFILL", s.image->VFillFromLine(s.colour, s.colour, v[0], v[1], v[2], v[3], 0, 0));
}

bool KeyICCopyImage(LoadState& s, CLineCursor& c) {
  const std::string name = c.Word();
  // First the target corner in the current image, then two opposite corners of the source
  // rectangle. "0 0 8 8 15 15" behind the name takes the cells from 8, 8 to 15, 15 and puts them
  // at 0, 0.
  std::uint16_t v[6];
  if (name.empty() || !ReadU16s(c, v, 6)) return false;
  // The loaded image serves only as the source of this copy and is freed when the handler returns;
  // the frame does not keep it.
  std::unique_ptr<CBArray> source = LoadImage(s, name, "ICCOPYIMAGE");
  if (!source) return ICStep("ICCOPYIMAGE", 0);
  // The source rectangle lies in the loaded image and its corner in the current one.
  const bool fits = v[2] < source->Width() && v[4] < source->Width() && v[3] < source->Height() &&
                    v[5] < source->Height() && v[0] < s.image->Width() && v[1] < s.image->Height();
  // The corners are tested first, so CopyRect is not called at all when one of them lies outside.
  return ICStep("ICCOPYIMAGE", fits && s.image->CopyRect(*source, v[0], v[1], v[2], v[3], v[4], v[5]));
}

bool KeyICRepImageColor(LoadState& s, CLineCursor& c) {
  std::uint8_t rgb[3];
  if (!ReadBytes(c, rgb, 3)) return false;
  std::uint8_t from[4];
  PackRGBPixel(from, rgb[0], rgb[1], rgb[2]);
  // The line names the colour to be replaced; the new one is that of the latest ICCOLOR line.
  return ICStep("ICREPIMAGECOLOR", s.image->ReplaceCells(from, s.colour));
}

// Where IMAGEREF stores a reference, this gives the current frame a copy of its own, so later IC
// steps change the copy and leave the source image alone. The source frame must already be in the
// set at this point.
bool KeyImageRefCopy(LoadState& s, CLineCursor& c) {
  std::int64_t id = 0, n = 0;
  std::uint16_t frameID = 0;
  std::int16_t number = 0;
  if (!c.Number(&id) || !FitU16(id, &frameID) || !c.Number(&n) || !FitI16(n, &number)) return false;
  const CVFrame* frame = s.set->GetByID(frameID);
  if (!frame) {
    PrintMessage("ERROR (IMAGEREFCOPY): Could not get frame %d", frameID);
    return false;
  }
  // The second number counts the images of that frame from 1, not its positions, and a value below
  // 1 takes the first image.
  const CBArray* image = GetVFrameImage(frame, number);
  if (!image) {
    PrintMessage("ERROR (IMAGEREFCOPY): Could not get image %d", number);
    return false;
  }
  // Checked before the copy is made, so no memory is spent on an image that would go over the
  // bound.
  if (!WithinImageCells(s, *image)) return false;
  std::unique_ptr<CBArray> copy(new (std::nothrow) CBArray());
  if (!copy) {
    PrintMessage("ERROR (IMAGEREFCOPY): Could not create new image object");
    return false;
  }
  if (!copy->CopyFrom(*image)) {
    PrintMessage("ERROR (IMAGEREFCOPY): Could not init new image by copy");
    return false;
  }
  CBArray* raw = copy.get();
  if (!Add(s, kVFImage, std::move(copy))) {
    PrintMessage("ERROR (IMAGEREFCOPY): Could not create add new image to frame");
    return false;
  }
  // The copy becomes the current image, ready for the IC lines behind it.
  s.image = raw;
  return true;
}

// What a row needs; kFromFile: its values are read straight from the file rather than from the rest of the line.
constexpr int kNeedFrame = 1, kNeedImage = 2, kNeedSet = 4, kFromFile = 8;

using Keyword = TKeywordHandlerRow<bool (*)(LoadState&, CLineCursor&)>;

// The last column must name everything the handler uses, because handlers follow the frame, image
// and set pointers without testing them. A new row that leaves out a bit it needs would run on a
// null pointer.
constexpr Keyword kKeywords[] = {
    {"FS:", KeyFS, 0, 0},
    {"F:", KeyF, 0, kNeedSet},
    {"LINE", KeyLineKind<kVFLine>, 0, kNeedFrame},
    {"VFILL", KeyLineKind<kVFVFill>, 0, kNeedFrame},
    {"HFILL", KeyLineKind<kVFHFill>, 0, kNeedFrame},
    {"BOX", KeyLineKind<kVFBox>, 0, kNeedFrame},
    {"HFILLFVL", KeyHFillFVL, 0, kNeedFrame},
    {"IMAGE", KeyImage, 0, kNeedFrame},
    {"IMAGEREF", KeyImageRef, 0, kNeedFrame},
    {"FRAME", KeyFrame, 0, kNeedFrame},
    {"COLOR", KeyColor, 0, kNeedFrame},
    {"REV", KeyRev, 0, kNeedFrame},
    {"SCALE", KeyFloatPair<kVFScale>, 0, kNeedFrame},
    {"RA", KeyFloatPair<kVFRA>, 0, kNeedFrame},
    {"RA2", KeyFloatPair<kVFRA2>, 0, kNeedFrame},
    {"CSCALE", KeyFloatPair<kVFCScale>, 0, kNeedFrame},
    {"OFFSET", KeyOffset, 0, kNeedFrame},
    {"TYPE", KeyType, 0, kNeedFrame},
    {"CEND", KeyPlain<kVFCEnd>, 0, kNeedFrame},
    {"CELSE", KeyPlain<kVFCElse>, 0, kNeedFrame},
    {"DBGON", KeyPlain<kVFDbgOn>, 0, kNeedFrame},
    {"DBG", KeyPlain<kVFDbg>, 0, kNeedFrame},
    {"TEST", KeyPlain<kVFTest>, 0, kNeedFrame},
    {"PIXELS", KeyPixels, 0, kNeedFrame | kFromFile},
    {"CLINE", KeyCLine, 0, kNeedFrame},
    {"PPATBOX", KeyPPatBox, 0, kNeedFrame},
    {"ICCOLOR", KeyICColor, 0, kNeedFrame | kNeedImage},
    {"ICIMAGEBOX", KeyICImageBox, 0, kNeedFrame | kNeedImage},
    {"ICIMAGELINE", KeyICImageLine, 0, kNeedFrame | kNeedImage},
    {"ICIMAGEVFILL", KeyICImageVFill, 0, kNeedFrame | kNeedImage},
    {"ICCOPYIMAGE", KeyICCopyImage, 0, kNeedFrame | kNeedImage},
    {"ICREPIMAGECOLOR", KeyICRepImageColor, 0, kNeedImage},
    {"IMAGEREFCOPY", KeyImageRefCopy, 0, kNeedFrame | kNeedSet},
};

// An unmet need fails the whole load: an element line before any frame, for instance, or an "F:"
// line without a set. kFromFile is not tested here, as it only tells how the values are read.
bool NeedsMet(const LoadState& s, int needs) {
  if ((needs & kNeedFrame) && !s.frame) return false;
  if ((needs & kNeedImage) && !s.image) return false;
  if ((needs & kNeedSet) && !s.set) return false;
  return true;
}

}  // namespace

// Reads the file keyword by keyword and returns the set made by its last "FS:" line, which the
// caller then owns. Without such a line it returns the start set, or null when there is none. A
// failure also returns null.
CVFrameSet* LoadCreateVFrameSet(const char* folder, const char* fileName, const CVFrameLoadStart* start) {
  CDataFileReader reader;
  const std::string path = JoinPath(folder ? folder : "", fileName ? fileName : "");
  if (!fileName || !*fileName || !reader.Open(path.c_str())) return nullptr;

  LoadState s;
  s.reader = &reader;
  s.folder = folder ? folder : "";
  // Lets a file add to what the caller already has: elements ahead of the first "F:" line go into
  // the start frame, and "F:" lines without an "FS:" go into the start set.
  if (start) {
    s.set = start->set;
    s.frame = start->frame;
    s.startFrame = start->frame;
  }
  for (;;) {
    const char* token = reader.NextToken();
    if (!token) break;
    if (!*token) continue;
    const Keyword* k = FindKeywordRow(kKeywords, token);
    if (!k) {
      // A line that begins with an unknown word is passed over and does not fail the load.
      reader.SkipLine();
      continue;
    }
    bool ok = NeedsMet(s, k->need);
    if (ok) {
      std::string rest;
      // For a kFromFile row the text stays empty and the reader still stands right behind the
      // keyword, where PIXELS goes on reading.
      if (!(k->need & kFromFile)) {
        const char* text = reader.ReadRestOfLine();
        rest = text ? text : "";
      }
      CLineCursor cursor(rest.c_str(), kSetFileLine);
      ok = k->handler(s, cursor);
    }
    // One bad line ends the load. A set made here is freed with the state, but frames and elements
    // already added to the caller's set or start frame stay there.
    if (!ok) {
      PrintMessage("ERROR (LoadCreateVFrameSet): Failed");
      return nullptr;
    }
    // After PIXELS this drops whatever follows the last pair on its line.
    reader.SkipLine();
  }
  // Released from the state, which would otherwise free the set on return.
  if (s.ownedSet) return s.ownedSet.release();
  return s.set;
}
