// Dynamic zoom-map definitions: the size, floor and wall of generated battle maps and, per source-map tile, how
// that terrain is drawn on them ("dynmapdef%d.dat").
#include "data/dyn_map_defs.h"

#include <cstdio>
#include <new>
#include <string>

#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/token_reader.h"

namespace {

constexpr CLineRules kDefLine{LineBlanks::kBlank, DecimalCap::kSaturate, QuoteEnd::kClosed, kTokenBufferSize - 1};

struct LoadState {
  DynMapDefPtr defs;
  // Owned by the definitions.
  CGDynMapEntry* current = nullptr;
};

enum class Step { kGoOn, kFail };

Step Fail(const char* text) {
  PrintMessage("ERROR (LoadDynamicMapDefs): %s", text);
  return Step::kFail;
}

Step Ignore(CDataFileReader& reader, const char* text) {
  PrintMessage("ERROR (LoadDynamicMapDefs): %s", text);
  reader.SkipLine();
  return Step::kGoOn;
}

Step OutOfRange(const char* what, CLineCursor& c) {
  PrintMessage("ERROR (LoadDynamicMapDefs): Invalid %s %.*s", what, static_cast<int>(c.Taken().size()),
               c.Taken().data());
  return Step::kFail;
}

Step KeyDefs(LoadState& s, CDataFileReader& reader, int) {
  if (s.defs) return Ignore(reader, "Main object has already been defined");
  CLineCursor c(reader.ReadRestOfLine(), kDefLine);
  std::int64_t count = 0;
  std::int64_t size[2] = {};
  RangedNumber read = c.NumberIn(0, kMaxListCount, &count);
  if (read == RangedNumber::kOutOfRange) return OutOfRange("list size", c);
  for (std::int64_t& side : size) {
    if (read != RangedNumber::kRead) break;
    read = c.NumberIn(kMinDynMapSide, kMaxDynMapSide, &side);
    if (read == RangedNumber::kOutOfRange) return OutOfRange("map size", c);
  }
  if (read != RangedNumber::kRead) return Fail("Invalid syntax in DEFS line");
  s.defs.reset(new (std::nothrow) CGDynMapDef());
  if (!s.defs || !s.defs->entries.Init(static_cast<int>(count))) return Fail("Could not create definitions");
  s.defs->width = static_cast<std::uint16_t>(size[0]);
  s.defs->height = static_cast<std::uint16_t>(size[1]);
  return Step::kGoOn;
}

// The value line of a key; null when the key has no effect (*step kGoOn) or the line holds nothing after the key
// (*step kFail).
const char* ValueLine(CDataFileReader& reader, bool defined, const char* undefined, Step* step) {
  *step = Step::kGoOn;
  if (!defined) {
    *step = Ignore(reader, undefined);
    return nullptr;
  }
  const char* line = reader.ReadRestOfLine();
  if (!line || CLineCursor(line, kDefLine).Word().empty()) {
    *step = Fail("Missing value");
    return nullptr;
  }
  return line;
}

// "FLOOR:" and "WALL:" of the definitions.
Step KeyMainTile(LoadState& s, CDataFileReader& reader, int wall) {
  Step step = Step::kGoOn;
  const char* line = ValueLine(reader, s.defs != nullptr, "Main object has not been defined", &step);
  if (!line) return step;
  std::uint16_t value = 0;
  if (CLineCursor(line, kDefLine).U16(&value)) (wall ? s.defs->wall : s.defs->floor) = value;
  return Step::kGoOn;
}

Step KeyEntry(LoadState& s, CDataFileReader& reader, int) {
  if (!s.defs) return Ignore(reader, "Main object has not been defined");
  reader.SkipLine();
  auto* entry = new (std::nothrow) CGDynMapEntry();
  if (!entry) return Fail("Could not create entry");
  int position = 0;
  if (!s.defs->entries.AddFirstFree(&position, entry)) {
    delete entry;
    return Fail("Could not add entry (list full)");
  }
  s.current = entry;
  return Step::kGoOn;
}

// The fields of an entry: 16-bit ones, and the drawing type that keeps the low byte.
struct FieldRow {
  std::uint16_t CGDynMapEntry::*word;
  std::uint8_t CGDynMapEntry::*byte;
};
enum Field : int { kTile, kFeatureTile, kParam, kFloor, kDrawType };
constexpr FieldRow kFields[] = {
    {&CGDynMapEntry::tile, nullptr},  {&CGDynMapEntry::featureTile, nullptr}, {&CGDynMapEntry::param, nullptr},
    {&CGDynMapEntry::floor, nullptr}, {nullptr, &CGDynMapEntry::drawType},
};

// A number that does not read leaves the field as it was.
Step KeyEntryValue(LoadState& s, CDataFileReader& reader, int field) {
  Step step = Step::kGoOn;
  const char* line = ValueLine(reader, s.current != nullptr, "Entry object has not been defined", &step);
  if (!line) return step;
  std::uint16_t value = 0;
  if (!CLineCursor(line, kDefLine).U16(&value)) return Step::kGoOn;
  const FieldRow& row = kFields[field];
  if (row.word) {
    s.current->*row.word = value;
  } else {
    s.current->*row.byte = LowByte(value);
  }
  return Step::kGoOn;
}

using Keyword = TKeywordHandlerRow<Step (*)(LoadState&, CDataFileReader&, int)>;

constexpr Keyword kKeywords[] = {
    {"DEFS:", KeyDefs},
    {"FLOOR:", KeyMainTile, 0},
    {"WALL:", KeyMainTile, 1},
    {"E:", KeyEntry},
    {"TILE:", KeyEntryValue, kTile},
    {"DTILE:", KeyEntryValue, kFeatureTile},
    {"WPARAM:", KeyEntryValue, kParam},
    {"EFLOOR:", KeyEntryValue, kFloor},
    {"DTYPE:", KeyEntryValue, kDrawType},
};

}  // namespace

CGDynMapDef::~CGDynMapDef() { DestroyDynMapDefs(this); }

void InitDynMapEntry(CGDynMapEntry* entry) {
  if (entry) *entry = CGDynMapEntry{};
}

void InitDynMapDefs(CGDynMapDef* defs) {
  if (!defs) return;
  DestroyDynMapDefs(defs);
  defs->width = defs->height = defs->floor = defs->wall = 0;
}

void DestroyDynMapDefs(CGDynMapDef* defs) {
  if (!defs) return;
  for (int position = 1; position <= defs->entries.GetCount(); ++position) {
    delete static_cast<CGDynMapEntry*>(defs->entries.Find(position));
  }
  defs->entries.Init(0);
}

CGDynMapDef* LoadDynamicMapDefs(int dataSet, int fileNumber) {
  char name[32];
  std::snprintf(name, sizeof name, kDynMapDefFilePattern, fileNumber);
  const std::string path = JoinPath(DataSetFolder(dataSet), name);
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) return nullptr;
  LoadState s;
  for (char* token = reader.NextToken(); token && *token; token = reader.NextToken()) {
    const Keyword* k = FindKeywordRow(kKeywords, token);
    if (!k) {
      reader.SkipLine();
      continue;
    }
    if (k->handler(s, reader, k->param) == Step::kFail) return nullptr;
  }
  return s.defs.release();
}

CGDynMapEntry* FindDynMapDef(const CGDynMapDef* defs, std::uint16_t tile, int* position) {
  if (!defs) return nullptr;
  for (int i = 1; i <= defs->entries.GetCount(); ++i) {
    auto* entry = static_cast<CGDynMapEntry*>(defs->entries.Find(i));
    if (!entry || entry->tile != tile) continue;
    if (position) *position = i;
    return entry;
  }
  return nullptr;
}
