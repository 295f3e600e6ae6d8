// Maps of a data set: their cells, starts, borders and up/down links, read through "MAPSET.dat".
#include "graphics/map_set.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "framework/console.h"
#include "framework/file_stamp.h"
#include "framework/files.h"
#include "framework/keyword_handler_row.h"
#include "framework/last_error.h"
#include "framework/line_cursor.h"
#include "framework/line_reader.h"
#include "framework/path.h"
#include "framework/recent_rows.h"
#include "framework/text_chars.h"
#include "framework/utilities.h"

namespace {

// The current-game save prefix of the save folders (the data library builds the same folder names).
constexpr const char* kSavedMapPrefix = "save\\Default";
// "UDBG:" reads a word of at most 8 characters.
constexpr std::size_t kMaxUDBGWord = 8;
constexpr const char* kOperation = "LoadCreateMapMS";

// ---- One line of the file, read field by field -----------------------------------------------------------

// A decimal number in [low, high] after optional blanks; an out-of-range one is passed over with a warning.
RangedNumber Field(CLineCursor& c, long long low, long long high, std::int64_t* out) {
  const RangedNumber result = c.NumberIn(low, high, out);
  if (result == RangedNumber::kOutOfRange) {
    PrintMessage("WARNING (%s): Number out of range: %s", kOperation, std::string(c.Taken()).c_str());
  }
  return result;
}
bool Number(CLineCursor& c, long long low, long long high, long long* out) {
  std::int64_t value = 0;
  if (Field(c, low, high, &value) != RangedNumber::kRead) return false;
  *out = value;
  return true;
}
// A 16-bit field: unsigned or signed text, stored as its 16 bits (so "-1" is 65535 unsigned).
bool Word16(CLineCursor& c, std::uint16_t* out) {
  long long v = 0;
  if (!Number(c, -32768, 65535, &v)) return false;
  *out = static_cast<std::uint16_t>(v);
  return true;
}
bool Signed16(CLineCursor& c, std::int16_t* out) {
  std::uint16_t v = 0;
  if (!Word16(c, &v)) return false;
  *out = static_cast<std::int16_t>(v);
  return true;
}
// A facing: a whole number whose low byte is kept.
bool LowByte(CLineCursor& c, std::uint8_t* out) {
  long long v = 0;
  if (!Number(c, -2147483648LL, 2147483647LL, &v)) return false;
  *out = static_cast<std::uint8_t>(static_cast<unsigned long long>(v) & 0xFFu);
  return true;
}

std::string DataMapPath(std::uint16_t dataSet, const std::string& name) {
  return DataSetFolder(dataSet) + "\\" + name + kMapFileExtension;
}

// A saved copy of a map's cells in a folder (a current game, a save being written), built without a format:
// it is made at every map load.
std::string SavedMapPathInFolder(const std::string& folder, std::uint16_t mapId) {
  std::string path;
  path.reserve(folder.size() + 16);
  // No folder is the working folder, never the root.
  if (!folder.empty()) path.append(folder).append("\\");
  path.append(std::to_string(mapId)).append(kMapFileExtension);
  return path;
}

std::string SavedMapPath(std::uint16_t dataSet, std::uint16_t mapId) {
  return SavedMapPathInFolder(kSavedMapPrefix + std::to_string(dataSet), mapId);
}

// Loads a cell file into target only when it holds 16-bit map cells; target is untouched otherwise.
int LoadMapCells(CBArray* target, const std::string& path, const char* operation) {
  CBArray cells;
  if (!cells.Load(path.c_str())) return 0;
  if (cells.BytesPerCell() != kMapBytesPerCell) {
    PrintMessage("ERROR (%s): %s has %d bytes per cell, %d expected", operation, path.c_str(), cells.BytesPerCell(),
                 kMapBytesPerCell);
    return 0;
  }
  *target = std::move(cells);
  return 1;
}

// The saved copy of a map's cells first, then the data set's file. Most maps have no saved copy, so it is
// looked for before it is opened; a missing one leaves the error text its failed load would.
int LoadSavedOrDataCells(CGMap* map, std::uint16_t dataSet, const std::string& dataPath, const char* operation) {
  const std::string savedPath = SavedMapPath(dataSet, map->id);
  std::string resolved;
  if (ResolveExisting(savedPath, &resolved)) {
    if (LoadMapCells(map->cells.get(), savedPath, operation)) return 1;
  } else {
    SetLastErrorJoined({"CBArray::Load: Failed to open file \"", savedPath, "\""});
  }
  return LoadMapCells(map->cells.get(), dataPath, operation);
}

std::unique_ptr<CGMap> NewMap(std::uint16_t mapId) {
  std::unique_ptr<CGMap> map(new (std::nothrow) CGMap);
  if (!map) return nullptr;
  map->id = mapId;
  if (!map->CreateMapObjectArray()) return nullptr;
  return map;
}

// ---- The lines of one map's section -----------------------------------------------------------------------

struct LoadState {
  CGMap* map;
  std::uint16_t dataSet;
  CGMapBorder* lastBorder = nullptr;
  CGMapUDBorder* lastUD = nullptr;
};

// 1 goes on with the next line, 0 fails the whole load.
using LineHandler = int (*)(LoadState& s, CLineCursor& c);

struct SideWord {
  const char* word;
  int slot;
};
constexpr SideWord kSideWords[] = {{"N", kBorderN},   {"NE", kBorderNE}, {"E", kBorderE}, {"SE", kBorderSE},
                                   {"S", kBorderS},   {"SW", kBorderSW}, {"W", kBorderW}, {"NW", kBorderNW}};

struct DRBSide {
  char letter;
  int slot;
  std::int16_t x, y;
  std::uint8_t facing;
};
constexpr DRBSide kDRBSides[] = {{'E', kBorderE, 1, 0, 1},
                                 {'N', kBorderN, 0, -1, 0},
                                 {'S', kBorderS, 0, 1, 2},
                                 {'W', kBorderW, -1, 0, 3}};

struct WordValue {
  const char* word;
  std::uint8_t value;
};
constexpr WordValue kViewWords[] = {{"FILL", kBorderViewFill}, {"WRAP", kBorderViewWrap}, {"ECHO", kBorderViewEcho}};
constexpr WordValue kActionWords[] = {{"WRAP", kBorderActionWrap},
                                      {"EXIT", kBorderActionExit},
                                      {"LINK", kBorderActionLink},
                                      {"LINKWRAP", kBorderActionLinkWrap}};

CGMapBorder* NeedBorder(LoadState& s, const char* keyword) {
  if (!s.lastBorder) {
    PrintMessage("ERROR (%s, %s): Can't set border entry; border not defined", kOperation, keyword);
  }
  return s.lastBorder;
}

CGMapUDBorder* NeedUDBorder(LoadState& s, const char* keyword) {
  if (!s.lastUD) {
    PrintMessage("ERROR (%s, %s): Can't set UD border entry; border not defined", kOperation, keyword);
  }
  return s.lastUD;
}

// The fields of a border action, read from the text up to the next ";".
void ReadActionFields(CGMapBorder* b, const std::string& fields) {
  CLineCursor f(fields, kMapSetLine);
  std::uint16_t v = 0;
  switch (b->action) {
    case kBorderActionExit:
    case kBorderActionLink:
      if (!Word16(f, &b->targetMap) || !Signed16(f, &b->x) || !Signed16(f, &b->y)) break;
      if (Word16(f, &v)) b->facing = static_cast<std::uint8_t>(v);
      break;
    case kBorderActionLinkWrap:
      if (Word16(f, &b->targetMap) && Signed16(f, &b->x)) Signed16(f, &b->y);
      break;
    default:
      break;
  }
}

int HandleB(LoadState& s, CLineCursor& c) {
  CGMapBorder* b = s.map->CreateBorder();
  if (!b) {
    PrintMessage("ERROR (%s, B): Could not create border object", kOperation);
    return 0;
  }
  s.lastBorder = b;
  for (;;) {
    c.SkipBlanks();
    if (c.AtEnd() || c.Peek() == ';') break;
    const std::string_view side = c.TokenView(";");
    if (side == "ALL") {
      std::fill(std::begin(s.map->borders), std::end(s.map->borders), b);
    } else if (const SideWord* row = FindKeywordRow(kSideWords, side)) {
      s.map->borders[row->slot] = b;
    } else {
      PrintMessage("ERROR (%s, B): Invalid border %s", kOperation, std::string(side).c_str());
    }
  }
  if (!c.SkipBlanks(";")) return 1;
  const std::string_view view = c.TokenView(";");
  if (view.empty()) return 1;
  if (const WordValue* row = FindKeywordRow(kViewWords, view)) {
    b->viewKind = row->value;
    if (b->viewKind == kBorderViewFill) Word16(c, &b->fillTile);
  }
  if (!c.SkipBlanks(";")) return 1;
  const std::string_view action = c.TokenView(";");
  if (action.empty()) return 1;
  if (const WordValue* row = FindKeywordRow(kActionWords, action)) {
    b->action = row->value;
    ReadActionFields(b, c.Until(";"));
  }
  b->startX = static_cast<std::uint16_t>(s.map->startX);
  b->startY = static_cast<std::uint16_t>(s.map->startY);
  return 1;
}

int HandleBStart(LoadState& s, CLineCursor& c) {
  if (CGMapBorder* b = NeedBorder(s, "BSTART")) {
    if (Word16(c, &b->startX)) Word16(c, &b->startY);
  }
  return 1;
}

// A quoted text after a blank, on this line; "<NULL>", an empty or an unclosed text is none.
char* ReadQuoted(CLineCursor& c) {
  if (!c.SkipBlanks() || c.Peek() != '"') return nullptr;
  std::string rest = std::string(c.Rest());
  std::size_t close = rest.find('"', 1);
  if (close == std::string::npos || close == 1) return nullptr;
  std::string text = rest.substr(1, close - 1);
  if (text == "<NULL>") return nullptr;
  return AllocString(text.c_str());
}

int HandleBMessage(LoadState& s, CLineCursor& c) {
  if (CGMapBorder* b = NeedBorder(s, "BMESSAGE")) {
    std::free(b->message);
    b->message = ReadQuoted(c);
  }
  return 1;
}

int HandleBCShift(LoadState& s, CLineCursor& c) {
  c.SkipBlanks();
  std::string word = c.Token();
  if (word.empty()) {
    PrintMessage("ERROR (%s, BCSHIFT): Missing parameter", kOperation);
    return 1;
  }
  std::uint16_t shift = 0;
  if (word == "ALL") {
    c.SkipBlanks();
    std::string value = c.Token();
    CLineCursor v(value, kMapSetLine);
    if (value.empty() || !Word16(v, &shift)) {
      PrintMessage("ERROR (%s, BCSHIFT ALL): Missing parameter", kOperation);
      return 1;
    }
    s.map->collisionShift = static_cast<std::uint8_t>(shift);
    return 1;
  }
  CGMapBorder* b = NeedBorder(s, "BCSHIFT");
  if (!b) return 1;
  CLineCursor v(word, kMapSetLine);
  if (!Word16(v, &shift)) {
    PrintMessage("ERROR (%s, BCSHIFT): Missing parameter", kOperation);
    return 1;
  }
  b->collisionShift = static_cast<std::uint8_t>(shift);
  return 1;
}

int HandleDoTriggers(LoadState& s, CLineCursor&) {
  if (CGMapBorder* b = NeedBorder(s, "DOTRIGGERS")) b->flags |= kBorderDoTriggers;
  return 1;
}

int HandleCrFirstTurn(LoadState& s, CLineCursor&) {
  if (CGMapBorder* b = NeedBorder(s, "CRFIRSTTURN")) b->flags |= kBorderCrFirstTurn;
  return 1;
}

int HandleDRB(LoadState& s, CLineCursor& c) {
  char letter = ' ';
  if (c.SkipBlanks() && !c.AtEnd()) letter = c.TakeChar();
  const DRBSide* side = nullptr;
  for (const DRBSide& row : kDRBSides) {
    if (row.letter == letter) side = &row;
  }
  if (!side) {
    PrintMessage("ERROR (%s, DRB): Invalid border %c", kOperation, letter);
    // The options that follow belong to the refused record, not to an earlier one.
    s.lastBorder = nullptr;
    return 1;
  }
  CGMapBorder* b = s.map->CreateBorder();
  if (!b) {
    PrintMessage("ERROR (%s, DRB): Could not create border object", kOperation);
    return 0;
  }
  s.lastBorder = b;
  b->action = kBorderActionExit;
  b->targetMap = 0;
  b->x = side->x;
  b->y = side->y;
  b->facing = side->facing;
  b->flags = kBorderDoTriggers;
  if (Word16(c, &b->startX)) Word16(c, &b->startY);
  s.map->borders[side->slot] = b;
  return 1;
}

int HandleDR(LoadState& s, CLineCursor&) {
  s.map->flags |= kMapFlagLockScreen | kMapFlagZoom;
  return 1;
}

int HandleFP(LoadState& s, CLineCursor&) {
  s.map->displayType = kMapDisplayFirstPerson;
  return 1;
}

int HandleAltStart(LoadState& s, CLineCursor& c) {
  if (Signed16(c, &s.map->altStartX) && Signed16(c, &s.map->altStartY)) LowByte(c, &s.map->altStartFacing);
  return 1;
}

// A file name from the map set: a relative path inside the data-set folder.
bool ReadFileName(CLineCursor& c, const char* keyword, std::string* name) {
  c.SkipBlanks();
  *name = c.Token();
  if (name->empty()) {
    PrintMessage("ERROR (%s, %s): Missing file param", kOperation, keyword);
    return false;
  }
  if (!IsSafeRelativePath(*name)) {
    PrintMessage("ERROR (%s, %s): Invalid file name %s", kOperation, keyword, name->c_str());
    return false;
  }
  return true;
}

int HandleGameDat(LoadState& s, CLineCursor& c) {
  std::string name;
  if (ReadFileName(c, "GAMEDAT", &name)) UpdateAllocString(&s.map->gameDataName, name.c_str());
  return 1;
}

CGMapUDBorder* NewUDBorder(LoadState& s) {
  CGMapUDBorder* r = s.map->CreateUDBorder();
  if (!r) PrintMessage("ERROR (%s, UDB): Could not create border object", kOperation);
  s.lastUD = r;
  return r;
}

int HandleUDB(LoadState& s, CLineCursor& c) {
  CGMapUDBorder* r = NewUDBorder(s);
  if (!r) return 0;
  for (;;) {
    c.SkipBlanks();
    const std::string_view word = c.TokenView();
    if (word.empty()) break;
    if (word == "U") {
      s.map->up = r;
    } else if (word == "D") {
      s.map->down = r;
    } else {
      PrintMessage("ERROR (%s, UDB): Invalid UD border %s", kOperation, std::string(word).c_str());
    }
  }
  return 1;
}

int HandleUDBG(LoadState& s, CLineCursor& c) {
  CGMapUDBorder* r = NewUDBorder(s);
  if (!r) return 0;
  char letter = ' ';
  const bool blank = c.SkipBlanks();
  const std::string rest = std::string(c.Rest());
  if (blank && !c.AtEnd()) letter = c.TakeChar();
  if (letter == 'U') {
    s.map->up = r;
  } else if (letter == 'D') {
    s.map->down = r;
  } else {
    PrintMessage("ERROR (%s, UDB): Invalid UD border %s", kOperation, rest.c_str());
  }
  c.SkipBlanks();
  std::string word = c.Token().substr(0, kMaxUDBGWord);
  if (word == "EXIT") {
    r->exitFlag = 1;
  } else if (!word.empty()) {
    CLineCursor w(word, kMapSetLine);
    Word16(w, &r->targetMap);
  }
  return 1;
}

int HandleUDBMap(LoadState& s, CLineCursor& c) {
  if (CGMapUDBorder* r = NeedUDBorder(s, "UDBMAP")) Word16(c, &r->targetMap);
  return 1;
}

int HandleUDBStart(LoadState& s, CLineCursor& c) {
  if (CGMapUDBorder* r = NeedUDBorder(s, "UDBSTART")) {
    if (Signed16(c, &r->startX)) Signed16(c, &r->startY);
  }
  return 1;
}

int HandleUDBExit(LoadState& s, CLineCursor&) {
  if (CGMapUDBorder* r = NeedUDBorder(s, "UDBEXIT")) r->exitFlag = 1;
  return 1;
}

int HandleUDCBuffering(LoadState& s, CLineCursor&) {
  if (CGMapUDBorder* r = NeedUDBorder(s, "UDCBUFFERING")) r->buffering = 1;
  return 1;
}

// Lays the non-zero cells of another map file over the map; any fault skips only the template.
int HandleTemplate(LoadState& s, CLineCursor& c) {
  std::string name;
  if (!ReadFileName(c, "TEMPLATE", &name)) return 1;
  CBArray overlay;
  if (!overlay.Load(DataMapPath(s.dataSet, name).c_str())) {
    PrintMessage("ERROR (%s, TEMPLATE): Could not load %s", kOperation, name.c_str());
    return 1;
  }
  const CBArray& cells = *s.map->cells;
  if (overlay.Width() != cells.Width() || overlay.Height() != cells.Height() ||
      overlay.BytesPerCell() != cells.BytesPerCell()) {
    PrintMessage("ERROR (%s, TEMPLATE): Template dims %d %d %d do not match %d %d %d", kOperation, overlay.Width(),
                 overlay.Height(), overlay.BytesPerCell(), cells.Width(), cells.Height(), cells.BytesPerCell());
    return 1;
  }
  const std::uint8_t transparent[kMapBytesPerCell] = {0, 0};
  if (!s.map->cells->CopyNonKeyCells(overlay.Data(), transparent)) {
    PrintMessage("ERROR (%s, TEMPLATE): Can't apply transparency map %s", kOperation, name.c_str());
  }
  return 1;
}

using KeywordRow = TKeywordHandlerRow<LineHandler>;
constexpr KeywordRow kSectionKeywords[] = {
    {"B:", HandleB},
    {"BSTART:", HandleBStart},
    {"BMESSAGE:", HandleBMessage},
    {"BCSHIFT:", HandleBCShift},
    {"DOTRIGGERS", HandleDoTriggers},
    {"CRFIRSTTURN", HandleCrFirstTurn},
    {"DRB:", HandleDRB},
    {"DR", HandleDR},
    {"FP", HandleFP},
    {"ALTSTART:", HandleAltStart},
    {"GAMEDAT:", HandleGameDat},
    {"UDB:", HandleUDB},
    {"UDBMAP:", HandleUDBMap},
    {"UDBSTART:", HandleUDBStart},
    {"UDBEXIT", HandleUDBExit},
    {"UDCBUFFERING", HandleUDCBuffering},
    {"UDBG:", HandleUDBG},
    {"TEMPLATE:", HandleTemplate},
};

// The rest of the "M:" line of the map being loaded: its name, its cells and its start.
int HandleMapLine(LoadState& s, CLineCursor& c) {
  std::string name;
  if (c.SkipBlanks()) name = c.Token(";");
  if (name.empty()) name = std::to_string(s.map->id);
  if (!IsSafeRelativePath(name)) {
    PrintMessage("ERROR (%s, M): Invalid map name %s", kOperation, name.c_str());
    return 0;
  }
  const std::string cellsPath = DataMapPath(s.dataSet, name);
  if (!LoadSavedOrDataCells(s.map, s.dataSet, cellsPath, kOperation)) {
    PrintMessage("ERROR (%s, M): Could not load %s", kOperation, cellsPath.c_str());
    return 0;
  }
  // A start number out of range keeps its default (with the warning); the numbers after it are still read.
  std::int64_t v = 0;
  if (!c.SkipBlanks(";")) return 1;
  RangedNumber x = Field(c, -32768, 65535, &v);
  if (x == RangedNumber::kNone) return 1;
  if (x == RangedNumber::kRead) s.map->startX = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
  if (!c.SkipBlanks()) return 1;
  RangedNumber y = Field(c, -32768, 65535, &v);
  if (y == RangedNumber::kNone) return 1;
  if (y == RangedNumber::kRead) s.map->startY = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
  if (c.SkipBlanks() && Field(c, -2147483648LL, 2147483647LL, &v) == RangedNumber::kRead) {
    s.map->startFacing = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) & 0xFFu);
  }
  return 1;
}

// The lines of the map-set file as the bounded line reader gives them (kRawLines), read in large blocks
// straight from the file: the file is small and read whole at every map load. A map's section kept from an
// earlier reading is read through the same lines from memory, so it builds the map as the file does.
class MapSetLines {
 public:
  explicit MapSetLines(int fd) : fd_(fd), owned_(new (std::nothrow) char[kBlock]), block_(owned_.get()) {}
  // The lines of a text in memory, which must outlive the reader; Begin is not needed.
  explicit MapSetLines(std::string_view text) : ended_(true), block_(text.data()), end_(text.size()) {}

  // Reads the first block: the only look at what was opened, so false when it is a folder (or no block could
  // be had for it).
  bool Begin() {
    if (!block_) return false;
    Fill();
    return !folder_;
  }

  // Passes over whole lines up to the next one that may begin with "M:" after blanks (the line read next),
  // or up to the last line of the block, which may go on in the next one. Lines outside the loaded map's
  // section count only when they begin so, and the file is mostly such lines.
  void SkipToMapWord() {
    if (at_ == end_ && !Fill()) return;
    const std::string_view rest(block_ + at_, end_ - at_);
    for (std::size_t found = rest.find("M:"); found != std::string_view::npos; found = rest.find("M:", found + 1)) {
      std::size_t start = found;
      while (start > 0 && IsLineBlank(rest[start - 1])) --start;
      if (start == 0 || rest[start - 1] == '\n') {
        at_ += start;
        return;
      }
    }
    const std::size_t last = rest.rfind('\n');
    if (last != std::string_view::npos) at_ += last + 1;
  }

  // One line without its "\n", cut at the line reader's length; false only when the file ends before any
  // character of it. A line that lies inside one block is viewed where it lies, with no copy; the view holds
  // until the next call.
  bool Next(std::string_view* line) {
    if (at_ == end_ && !Fill()) return false;
    const char* start = block_ + at_;
    const std::size_t left = end_ - at_;
    if (const char* stop = static_cast<const char*>(std::memchr(start, '\n', left))) {
      const std::size_t n = static_cast<std::size_t>(stop - start);
      at_ += n + 1;
      *line = std::string_view(start, std::min(n, kRawLines.maxLength));
      return true;
    }
    // The line goes on past this block, or ends the file without a "\n".
    carried_.clear();
    for (;;) {
      if (at_ == end_ && !Fill()) break;
      const char* from = block_ + at_;
      const std::size_t rest = end_ - at_;
      const char* stop = static_cast<const char*>(std::memchr(from, '\n', rest));
      const std::size_t n = stop ? static_cast<std::size_t>(stop - from) : rest;
      if (carried_.size() < kRawLines.maxLength) {
        carried_.append(from, std::min(n, kRawLines.maxLength - carried_.size()));
      }
      at_ += n;
      if (stop) {
        ++at_;
        break;
      }
    }
    *line = carried_;
    return true;
  }

 private:
  static constexpr std::size_t kBlock = 65536;

  bool Fill() {
    if (ended_) return false;
    ssize_t got;
    do {
      got = read(fd_, owned_.get(), kBlock);
    } while (got < 0 && errno == EINTR);
    folder_ = got < 0 && errno == EISDIR;
    at_ = 0;
    end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    // Only an empty read ends the file: a short one does so only for a regular file, whose kind is not asked.
    ended_ = got <= 0;
    return end_ > 0;
  }

  int fd_ = -1;
  bool ended_ = false;
  bool folder_ = false;
  std::unique_ptr<char[]> owned_;
  const char* block_ = nullptr;
  std::size_t at_ = 0, end_ = 0;
  std::string carried_;
};

// Whether the line's first word, after the map set's blanks, is "M:". Most lines are passed over by their
// first character, so this is the one test every line of the file meets.
bool StartsWithMapWord(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && IsLineBlank(line[at])) ++at;
  if (line.size() - at < 2 || line[at] != 'M' || line[at + 1] != ':') return false;
  at += 2;
  return at == line.size() || IsLineBlank(line[at]);
}

// The ID of an "M:" line (one StartsWithMapWord passed) when it is plain digits that Word16 reads as they
// stand; -1 when the line needs the full read (a sign, more digits, no ID), which also gives its messages.
// Most "M:" lines of a file belong to other maps and are passed over by this look alone.
int PlainMapID(std::string_view line) {
  std::size_t at = 0;
  while (IsLineBlank(line[at])) ++at;
  at += 2;
  while (at < line.size() && IsLineBlank(line[at])) ++at;
  int id = 0;
  std::size_t digits = 0;
  for (; at < line.size() && IsDigit(line[at]); ++at) {
    if (++digits > 5) return -1;
    id = id * 10 + (line[at] - '0');
  }
  return digits == 0 || id > 65535 ? -1 : id;
}

// Reads the map's section into s; the section's lines, as read, are appended to section when it is given (none
// when the map has no section), so that reading them alone builds the same map.
int ReadMapSet(MapSetLines& lines, LoadState& s, std::string* section) {
  bool seen = false;
  bool inSection = false;
  std::string_view line;
  for (;;) {
    if (!inSection) lines.SkipToMapWord();
    if (!lines.Next(&line)) break;
    // An "M:" without a readable map ID goes on with the word after it, as if that word began the line.
    std::string_view text = line;
    for (bool more = true; more;) {
      more = false;
      // Outside the map's section only "M:" lines count; the others are passed over unread.
      const bool mapWord = StartsWithMapWord(text);
      if (!inSection && !mapWord) break;
      if (mapWord && !seen) {
        const int id = PlainMapID(text);
        if (id >= 0 && id != s.map->id) {
          inSection = false;
          break;
        }
      }
      CLineCursor c(text, kMapSetLine);
      c.SkipBlanks();
      const std::string_view word = c.TokenView();
      if (word.empty()) break;
      if (word == "M:") {
        // The section of the map ends at the next map's line.
        if (seen) return 1;
        inSection = false;
        std::uint16_t id = 0;
        if (!Word16(c, &id)) {
          PrintMessage("ERROR (%s, M): Missing map ID", kOperation);
          text = c.Rest();
          more = true;
          continue;
        }
        if (id != s.map->id) break;
        seen = inSection = true;
        if (!HandleMapLine(s, c)) return 0;
        break;
      }
      if (!inSection) break;
      const KeywordRow* row = FindKeywordRow(kSectionKeywords, word);
      if (row && !row->handler(s, c)) return 0;
    }
    if (seen && section) section->append(line).push_back('\n');
  }
  if (seen) return 1;
  // A map without a section: its cells alone, named by its ID.
  const std::string cellsPath = DataMapPath(s.dataSet, std::to_string(s.map->id));
  if (!LoadSavedOrDataCells(s.map, s.dataSet, cellsPath, kOperation)) {
    PrintMessage("ERROR (%s): Could not load %s", kOperation, cellsPath.c_str());
    return 0;
  }
  return 1;
}

// ---- Sections kept from earlier loads ---------------------------------------------------------------------

// A new map read from lines, handed out through out; the section's lines as read go to section when given.
int ReadMap(MapSetLines& lines, std::uint16_t dataSet, std::uint16_t mapId, std::string* section,
            std::unique_ptr<CGMap>* out) {
  std::unique_ptr<CGMap> map = NewMap(mapId);
  if (!map) {
    PrintMessage("ERROR (%s): Could not create map object", kOperation);
    return 0;
  }
  LoadState state{map.get(), dataSet};
  if (!ReadMapSet(lines, state, section)) return 0;
  if (out) *out = std::move(map);
  return 1;
}

// The text of the sections of the maps loaded last, with the stamp the map-set file had before it was read: a
// map loaded again while the file keeps that stamp is read from its kept text without the file being opened.
// The text goes through the file's own reading, so its cells and any template are loaded anew (a saved copy
// may have come or gone since), and every field the reading sets is set without a list of them to keep up.
// A reading is kept only when it printed nothing: the lines before the section then had no effect.
struct KeptSection {
  bool used = false;
  std::uint16_t dataSet = 0, mapId = 0;
  struct stat status {};
  // From the map's "M:" line up to where its section ended; empty for a map without a section.
  std::string text;
  bool Of(std::uint16_t set, std::uint16_t map) const { return used && dataSet == set && mapId == map; }
};

CRecentRows<KeptSection, 8>& Kept() {
  thread_local CRecentRows<KeptSection, 8> kept;
  return kept;
}

// The kept section of the map while the map-set file at writtenPath (the path as it opens when it exists as
// written) has the stamp it had when it was read; null otherwise.
const KeptSection* FindKeptSection(const std::string& writtenPath, std::uint16_t dataSet, std::uint16_t mapId) {
  const KeptSection* found = Kept().Find([&](const KeptSection& row) { return row.Of(dataSet, mapId); });
  if (!found) return nullptr;
  struct stat now;
  if (stat(writtenPath.c_str(), &now) != 0 || !SameFileStamp(found->status, now)) return nullptr;
  return found;
}

// Keeps the section text read from a map-set file of that stamp, read after it was taken and after readAt.
void KeepSection(std::uint16_t dataSet, std::uint16_t mapId, std::string text, const struct stat& status,
                 const timespec& readAt) {
  if (!S_ISREG(status.st_mode) || !FileStampSettled(status, readAt)) return;
  KeptSection* row = &Kept().Take([&](const KeptSection& r) { return r.Of(dataSet, mapId); });
  row->used = true;
  row->dataSet = dataSet;
  row->mapId = mapId;
  row->status = status;
  row->text = std::move(text);
}

}  // namespace

CGMapBorder::~CGMapBorder() { std::free(message); }

namespace {

template <typename T>
bool IsOwned(const std::vector<std::unique_ptr<T>>& owned, const T* record) {
  for (const auto& o : owned) {
    if (o.get() == record) return true;
  }
  return false;
}

}  // namespace

CGMap::~CGMap() {
  // Records put into the slots directly are the map's too; each is freed once however many slots it fills.
  for (int i = 0; i < kBorderCount; ++i) {
    CGMapBorder* b = borders[i];
    if (!b || IsOwned(ownedBorders_, b) || std::find(borders, borders + i, b) != borders + i) continue;
    delete b;
  }
  if (up && !IsOwned(ownedUDBorders_, up)) delete up;
  if (down && down != up && !IsOwned(ownedUDBorders_, down)) delete down;
  std::free(gameDataName);
}

CBArray* CGMap::CreateMapObjectArray() {
  if (cells) return nullptr;
  cells.reset(new (std::nothrow) CBArray);
  return cells.get();
}

void CGMap::SetMapObjectBorders(CGMapBorder* border) {
  AdoptBorder(border);
  std::fill(std::begin(borders), std::end(borders), border);
}

CGMapBorder* CGMap::CreateBorder() {
  std::unique_ptr<CGMapBorder> b(new (std::nothrow) CGMapBorder);
  if (!b) return nullptr;
  ownedBorders_.push_back(std::move(b));
  return ownedBorders_.back().get();
}

CGMapUDBorder* CGMap::CreateUDBorder() {
  std::unique_ptr<CGMapUDBorder> r(new (std::nothrow) CGMapUDBorder);
  if (!r) return nullptr;
  ownedUDBorders_.push_back(std::move(r));
  return ownedUDBorders_.back().get();
}

void CGMap::AdoptBorder(CGMapBorder* border) {
  if (border && !IsOwned(ownedBorders_, border)) ownedBorders_.emplace_back(border);
}

void CGMap::AdoptUDBorder(CGMapUDBorder* border) {
  if (border && !IsOwned(ownedUDBorders_, border)) ownedUDBorders_.emplace_back(border);
}

int GetSavedMapPath(char* buffer, std::size_t size, std::uint16_t dataSet, std::uint16_t mapId) {
  if (!buffer || size == 0) return 0;
  const std::string path = SavedMapPath(dataSet, mapId);
  if (path.size() >= size) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return 1;
}

int LoadCreateMapMS(std::unique_ptr<CGMap>* out, std::uint16_t dataSet, std::uint16_t mapId) {
  std::string path = DataSetFolder(dataSet) + "\\" + kMapSetFileName;
  if (const KeptSection* kept = FindKeptSection(NormalizePath(path), dataSet, mapId)) {
    MapSetLines lines(kept->text);
    return ReadMap(lines, dataSet, mapId, nullptr, out);
  }
  const int fd = OpenForRead(path.c_str());
  if (fd < 0) {
    PrintDebug("WARNING: Could not open file: %s", path.c_str());
    return 0;
  }
  // The stamp is taken before the file is read, so a change made while it is read shows at the next load.
  struct stat status {};
  if (fstat(fd, &status) != 0) status.st_mode = 0;
  timespec readAt{};
  clock_gettime(CLOCK_REALTIME, &readAt);
  const std::uint64_t printed = GetConsolePrintCount();
  MapSetLines lines(fd);
  if (!lines.Begin()) {
    PrintDebug("WARNING: Could not open file: %s", path.c_str());
    close(fd);
    return 0;
  }
  std::string section;
  const int ok = ReadMap(lines, dataSet, mapId, &section, out);
  close(fd);
  if (ok && GetConsolePrintCount() == printed) KeepSection(dataSet, mapId, std::move(section), status, readAt);
  return ok;
}

int LoadPlainMap(std::unique_ptr<CGMap>* out, std::uint16_t dataSet, std::uint16_t mapId) {
  std::unique_ptr<CGMap> map = NewMap(mapId);
  if (!map) {
    PrintMessage("ERROR (LoadPlainMap): Could not create map object");
    return 0;
  }
  std::string dataPath = DataMapPath(dataSet, std::to_string(mapId));
  if (!LoadSavedOrDataCells(map.get(), dataSet, dataPath, "LoadPlainMap")) {
    PrintMessage("ERROR: Could not load %s", dataPath.c_str());
    return 0;
  }
  if (out) *out = std::move(map);
  return 1;
}

int LoadCreateMap(std::unique_ptr<CGMap>* out, std::uint16_t dataSet, std::uint16_t mapId) {
  return LoadCreateMapMS(out, dataSet, mapId) || LoadPlainMap(out, dataSet, mapId);
}

namespace {

int SaveMapCellsTo(const CGMap* map, const std::string& path) {
  if (!map->cells->Save(path.c_str())) {
    PrintMessage("ERROR (SaveMap): Could not save map %s", path.c_str());
    return 0;
  }
  return 1;
}

bool HasCells(const CGMap* map) {
  std::uint8_t* data = nullptr;
  if (map && map->cells && map->cells->GetData(&data) && data) return true;
  PrintMessage("ERROR (SaveMap): Could not get map array for map %d", map ? map->id : 0);
  return false;
}

}  // namespace

int SaveMap(const CGMap* map, std::uint16_t dataSet) {
  return HasCells(map) ? SaveMapCellsTo(map, SavedMapPath(dataSet, map->id)) : 0;
}

int SaveMapToFolder(const CGMap* map, const char* folder) {
  if (!HasCells(map)) return 0;
  return SaveMapCellsTo(map, SavedMapPathInFolder(folder ? folder : "", map->id));
}

int GetBorderSlot(int x, int y, int width, int height) {
  if (y < 0) return x < 0 ? kBorderNW : x >= width ? kBorderNE : kBorderN;
  if (y >= height) return x < 0 ? kBorderSW : x >= width ? kBorderSE : kBorderS;
  if (x < 0) return kBorderW;
  return x >= width ? kBorderE : -1;
}

int WrapInto(int value, int size) {
  if (size <= 0) return value;
  const int wrapped = value % size;
  return wrapped < 0 ? wrapped + size : wrapped;
}

namespace {

// Whether the position names a 16-bit cell of the array.
bool IsMapCell(const CBArray* cells, int x, int y) {
  return cells && cells->Data() && cells->BytesPerCell() == kMapBytesPerCell && x >= 0 && y >= 0 &&
         x < cells->Width() && y < cells->Height();
}

}  // namespace

std::uint16_t ReadMapCell(const CBArray* cells, int x, int y) {
  if (!IsMapCell(cells, x, y)) return 0;
  const std::uint8_t* p =
      cells->Data() + kMapBytesPerCell * (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * cells->Width());
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

int WriteMapCell(CBArray* cells, int x, int y, std::uint16_t tile) {
  if (!IsMapCell(cells, x, y)) return 0;
  const std::uint8_t bytes[kMapBytesPerCell] = {static_cast<std::uint8_t>(tile & 0xFF),
                                                static_cast<std::uint8_t>(tile >> 8)};
  return cells->SetCell(bytes, x, y);
}
