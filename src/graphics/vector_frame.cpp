// Vector frames: positions and elements, deletion, deep copy, recolouring and the images of a frame.
#include "graphics/vector_frame.h"

#include <algorithm>
#include <climits>
#include <new>
#include <type_traits>
#include <utility>

#include "framework/console.h"

// Type numbers not listed here count as carrying data. A new type without a record must be added
// to the list, or InitByCopyVFrame will take its elements for ones whose record is missing and
// refuse the copy.
bool VFTypeHasData(std::uint16_t type) {
  switch (type) {
    case kVFEmpty:
    case kVFCEnd:
    case kVFCElse:
    case kVFDbgOn:
    case kVFDbg:
    case kVFTest:
      return false;
    default:
      return true;
  }
}

int CVFrame::Init(int n) {
  // The flag is kept apart from the capacity so that a frame made with 0 positions cannot be
  // initialised a second time either.
  if (initialised_ || n < 0 || n > kMaxVFrameElements) return 0;
  elements_.clear();
  capacity_ = n;
  initialised_ = true;
  firstFree_ = 0;
  summaryStale_ = true;
  return 1;
}

// Only ever grows the vector. The slots it adds are default elements of type kVFEmpty, so storing
// at position 10 of a new frame leaves 1 to 9 reading as empty. It does not look at the capacity:
// callers check that first.
bool CVFrame::StoreUpTo(int position) {
  if (position <= GetStoredEnd()) return true;
  try {
    elements_.resize(static_cast<std::size_t>(position));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

const CVFElement* CVFrame::GetElement(int position) const {
  // One shared empty element answers for the positions within the capacity that have no slot yet,
  // so callers need not tell them from emptied ones. A pointer to a stored element lasts only
  // until the vector grows.
  static const CVFElement kNone;
  if (!InRange(position)) return nullptr;
  return Stored(position) ? &elements_[position - 1] : &kNone;
}

// firstFree_ is a 0-based index, while positions count from 1. The search starts there and passes
// over filled slots, so a run of adds does not scan the frame from its beginning each time.
int CVFrame::AddElement(std::uint16_t type, VFRecord record) {
  if (type == kVFEmpty) return 0;
  while (firstFree_ < GetStoredEnd() && elements_[firstFree_].type != kVFEmpty) ++firstFree_;
  // The index may stand just past the stored slots, in which case one slot is added. When it has
  // reached the capacity the frame is full.
  if (firstFree_ >= capacity_ || !StoreUpTo(firstFree_ + 1)) return 0;
  summaryStale_ = true;
  elements_[firstFree_].type = type;
  elements_[firstFree_].record = std::move(record);
  // The increment moves the search start past the slot just filled and also turns its index into
  // the position: the element at index 2 is reported as position 3.
  return ++firstFree_;
}

int CVFrame::SetElement(int position, std::uint16_t type, VFRecord record) {
  if (!InRange(position)) return 0;
  summaryStale_ = true;
  if (type == kVFEmpty) {
    // A position past the stored ones is empty already.
    if (Stored(position)) elements_[position - 1] = CVFElement();
    // Keeps the rule that no position below firstFree_ is empty. Emptying position 2 while
    // firstFree_ is 5 sets it to 1, and the next AddElement fills position 2 again. Storing an
    // element needs no such step, because the search skips filled slots.
    if (position - 1 < firstFree_) firstFree_ = position - 1;
    return 1;
  }
  if (!StoreUpTo(position)) return 0;
  CVFElement& e = elements_[position - 1];
  e.type = type;
  e.record = std::move(record);
  return 1;
}

CBArray* CVFrame::GetImageAt(int position) const {
  if (GetType(position) != kVFImage) return nullptr;
  const auto* image = GetRecord<std::unique_ptr<CBArray>>(position);
  return image ? image->get() : nullptr;
}

// Walks the elements once and keeps the result until a change marks it stale. When plain comes out
// false the walk has stopped early, so the other fields cover only part of the frame and must not
// be used.
const CVFrame::OneCellSummary& CVFrame::GetOneCellSummary() const {
  if (!summaryStale_) return summary_;
  summaryStale_ = false;
  OneCellSummary s;
  s.plain = true;
  // The extremes start the wrong way round so that the first line or box sets all four. Without a
  // line or box they stay like that, so draws has to be checked before they are used.
  s.minX = s.minY = INT_MAX;
  s.maxX = s.maxY = INT_MIN;
  VFColorRec colour;
  bool colourSet = false;
  for (const CVFElement& element : elements_) {
    if (element.type == kVFLine || element.type == kVFBox) {
      const VFLineRec* rec = std::get_if<VFLineRec>(&element.record);
      if (!rec) {
        s.plain = false;
        break;
      }
      s.minX = std::min({s.minX, static_cast<int>(rec->x1), static_cast<int>(rec->x2)});
      s.maxX = std::max({s.maxX, static_cast<int>(rec->x1), static_cast<int>(rec->x2)});
      s.minY = std::min({s.minY, static_cast<int>(rec->y1), static_cast<int>(rec->y2)});
      s.maxY = std::max({s.maxY, static_cast<int>(rec->y1), static_cast<int>(rec->y2)});
      s.draws = true;
      s.drawnSet = colourSet;
      // Each line or box overwrites this, since in a single cell the last one drawn is what
      // remains. The elements COLOR red, LINE, COLOR blue give red as drawn and blue as last.
      s.drawn = colour;
    } else if (element.type == kVFColor) {
      const VFColorRec* rec = std::get_if<VFColorRec>(&element.record);
      if (!rec) {
        s.plain = false;
        break;
      }
      colour = *rec;
      colourSet = true;
    } else if (element.type != kVFEmpty && element.type != kVFTest) {
      s.plain = false;
      break;
    }
  }
  s.lastSet = colourSet;
  s.last = colour;
  summary_ = s;
  return summary_;
}

void DeleteVFrame(CVFrame* frame) { delete frame; }

void DeleteVFrameSet(CVFrameSet* set) { delete set; }

int DeleteVFrameByID(CVFrameSet* set, std::uint16_t id) {
  int index = 0;
  // ID 0 stands for no frame and is refused before the lookup.
  if (!set || id == 0 || !set->FindPos(id, &index)) return 0;
  return set->RemoveAt(index);
}

namespace {

// A copy of one record; false when it cannot be made (a missing image, no memory).
bool CopyRecord(const VFRecord& source, VFRecord* out) {
  // The visit picks a branch by the kind of record held. Images need a branch of their own because
  // a unique_ptr cannot be assigned from a const one; the plain assignment would not compile for
  // it.
  return std::visit(
      [out](const auto& rec) -> bool {
        using R = std::decay_t<decltype(rec)>;
        if constexpr (std::is_same_v<R, std::unique_ptr<CBArray>>) {
          if (!rec) return false;
          std::unique_ptr<CBArray> image(new (std::nothrow) CBArray());
          if (!image || !image->CopyFrom(*rec)) return false;
          *out = std::move(image);
          return true;
        } else if constexpr (std::is_same_v<R, VFPixelsRec>) {
          // The pixel values live in a vector, whose copy reports a lack of memory by throwing. It
          // is turned into false here, as for an image.
          try {
            *out = rec;
          } catch (const std::bad_alloc&) {
            return false;
          }
          return true;
        } else {
          *out = rec;
          return true;
        }
      },
      source);
}

}  // namespace

// Copies each element with its record into a target that has no positions yet. After a failure
// part-way the target is already initialised and holds the elements copied so far, so it cannot be
// used for a second try.
int InitByCopyVFrame(const CVFrame* source, CVFrame* target) {
  if (!source || !target) return 0;
  // A source without positions counts as copied, and the target is left as it is.
  if (source->GetCapacity() == 0) return 1;
  if (target->GetCapacity() > 0) {
    PrintMessage("ERROR (InitByCopyVFrame): Frame already initialized");
    return 0;
  }
  if (!target->Init(source->GetCapacity())) {
    PrintMessage("ERROR (InitByCopyVFrame): Base initialize for frame failed");
    return 0;
  }
  // Each element keeps its own position, gaps included, because IMAGEREF elements name images by
  // position. Closing the gaps would make them point elsewhere.
  for (int pos = 1; pos <= source->GetStoredEnd(); ++pos) {
    const CVFElement* e = source->GetElement(pos);
    if (e->type == kVFEmpty) continue;
    VFRecord copy;
    // A type that should carry data but holds none is an error here, not something to copy as it
    // stands.
    const bool missing = VFTypeHasData(e->type) && std::holds_alternative<std::monostate>(e->record);
    if (missing || !CopyRecord(e->record, &copy)) {
      PrintMessage("ERROR (InitByCopyVFrame): Copy failed for entity %d", pos);
      return 0;
    }
    if (!target->SetElement(pos, e->type, std::move(copy))) {
      PrintMessage("ERROR (InitByCopyVFrame): Copy failed for entity %d", pos);
      return 0;
    }
  }
  return 1;
}

int ReplaceVFColor(CVFrame* frame, const VFColorRec* oldColor, const VFColorRec* newColor) {
  if (!frame || !oldColor || !newColor) {
    PrintMessage("ERROR (ReplaceVFColor): Missing param(s)");
    return 0;
  }
  for (int pos = 1; pos <= frame->GetStoredEnd(); ++pos) {
    if (frame->GetType(pos) != kVFColor) continue;
    // Asking for a changeable record also marks the frame's summary stale, so the new colour
    // reaches GetOneCellSummary.
    VFColorRec* color = frame->GetRecord<VFColorRec>(pos);
    if (!color) {
      PrintMessage("ERROR (ReplaceVFColor): Missing frame %d", pos);
      // Colours at earlier positions have already been replaced at this point and stay so.
      return 0;
    }
    if (*color == *oldColor) *color = *newColor;
  }
  return 1;
}

CBArray* GetVFrameImage(const CVFrame* frame, int n) {
  if (!frame) {
    PrintMessage("ERROR (ReplaceVFColor): Missing param(s)");
    return nullptr;
  }
  // n counts the IMAGE elements, not the positions, and anything below 1 means the first. In a
  // frame of LINE, IMAGE, COLOR, IMAGE, n = 2 gives the image at position 4. The frame still owns
  // what is returned.
  if (n < 1) n = 1;
  int seen = 0;
  for (int pos = 1; pos <= frame->GetStoredEnd(); ++pos) {
    if (frame->GetType(pos) != kVFImage) continue;
    if (++seen == n) return frame->GetImageAt(pos);
  }
  return nullptr;
}

bool VFrameHoldsImage(const CVFrame* frame, const CBArray* image) {
  // Images are compared by address, not by their cells. The null test matters because GetImageAt
  // gives null for every position without an image, which would match a null argument.
  if (!frame || !image) return false;
  for (int pos = 1; pos <= frame->GetStoredEnd(); ++pos) {
    if (frame->GetImageAt(pos) == image) return true;
  }
  return false;
}
