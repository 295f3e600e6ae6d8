// Dynamic zoom-map definitions: the size, floor and wall of generated battle maps and, per source-map tile, how
// that terrain is drawn on them ("dynmapdef%d.dat").
#include "data/dyn_map_defs.h"

#include <new>

#include "data/def_entry_reader.h"
#include "framework/line_cursor.h"

namespace {

using LoadState = TDefEntryState<CGDynMapDef, CGDynMapEntry>;

constexpr CDefEntryNames kNames{"LoadDynamicMapDefs", "entry"};

// The number of entry positions, then the width and height of every generated map.
DefStep KeyDefs(LoadState& s, CDefEntryReader& r, int) {
  // One cursor reads the whole line, so the order is fixed: "DEFS: 40 9 11" asks for 40 positions
  // and a map 9 wide and 11 high.
  CLineCursor c(r.File().ReadRestOfLine(), kDefEntryLine);
  int count = 0;
  if (r.ListSize(c, &count) == DefStep::kFail) return DefStep::kFail;
  std::int64_t size[2] = {};
  for (std::int64_t& side : size) {
    switch (c.NumberIn(kMinDynMapSide, kMaxDynMapSide, &side)) {
      case RangedNumber::kNone:
        return r.Fail("Invalid syntax in DEFS line");
      case RangedNumber::kOutOfRange:
        return r.OutOfRange("map size", c);
      case RangedNumber::kRead:
        break;
    }
  }
  // Nothing is created until both sides have passed the range check, so a refused line leaves
  // s.main as it was.
  s.main.reset(new (std::nothrow) CGDynMapDef());
  if (!s.main || !s.main->entries.Init(count)) return r.Fail("Could not create definitions");
  s.main->width = static_cast<std::uint16_t>(size[0]);
  s.main->height = static_cast<std::uint16_t>(size[1]);
  // Points into the object s.main owns, so it is valid only as long as those definitions live.
  s.entries = &s.main->entries;
  return DefStep::kGoOn;
}

template <auto Field>
constexpr auto kValue = KeyValue<LoadState, Field>;

// "DEFS:" is tied to kNoMain because KeyDefs resets s.main, which would free definitions already
// read together with their entries.
constexpr TDefEntryKeyword<LoadState> kKeywords[] = {
    {"DEFS:", KeyDefs, 0, DefNeed::kNoMain},
    {"FLOOR:", kValue<&CGDynMapDef::floor>, 0, DefNeed::kMain},
    {"WALL:", kValue<&CGDynMapDef::wall>, 0, DefNeed::kMain},
    {"E:", KeyNewEntry<LoadState>, 0, DefNeed::kMain},
    {"TILE:", kValue<&CGDynMapEntry::tile>, 0, DefNeed::kEntry},
    {"DTILE:", kValue<&CGDynMapEntry::featureTile>, 0, DefNeed::kEntry},
    {"WPARAM:", kValue<&CGDynMapEntry::param>, 0, DefNeed::kEntry},
    {"EFLOOR:", kValue<&CGDynMapEntry::floor>, 0, DefNeed::kEntry},
    {"DTYPE:", kValue<&CGDynMapEntry::drawType>, 0, DefNeed::kEntry},
};

}  // namespace

// The body runs before the entries member is destroyed, so the list can still be walked here.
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
  // Positions count from 1 up to and including GetCount(); an unfilled one gives null, which
  // delete ignores.
  for (int position = 1; position <= defs->entries.GetCount(); ++position) {
    delete static_cast<CGDynMapEntry*>(defs->entries.Find(position));
  }
  // Emptying the list keeps a later call, such as the destructor after InitDynMapDefs, from
  // deleting the same entries twice.
  defs->entries.Init(0);
}

CGDynMapDef* LoadDynamicMapDefs(int dataSet, int fileNumber) {
  CDefEntryReader reader(kNames);
  if (!reader.Open(kDynMapDefFilePattern, dataSet, fileNumber)) return nullptr;
  return ReadDefEntries<LoadState>(reader, kKeywords);
}

// The entry returned still belongs to defs and must not be deleted by the caller.
CGDynMapEntry* FindDynMapDef(const CGDynMapDef* defs, std::uint16_t tile, int* position) {
  if (!defs) return nullptr;
  // The scan goes upwards, so with the same tile at positions 2 and 5 the entry at 2 is found.
  // Without a match *position stays unchanged.
  for (int i = 1; i <= defs->entries.GetCount(); ++i) {
    auto* entry = static_cast<CGDynMapEntry*>(defs->entries.Find(i));
    if (!entry || entry->tile != tile) continue;
    if (position) *position = i;
    return entry;
  }
  return nullptr;
}
