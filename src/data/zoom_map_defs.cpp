// Static zoom-map definitions: which map of the map set a battle is fought on, chosen by what lies under the
// party and the enemy, and the start cell and exits every zoom map gets ("zoommapdef%d.dat").
#include "data/zoom_map_defs.h"

#include <new>
#include <string>

#include "data/def_entry_reader.h"
#include "data/zoom_map_placement.h"
#include "framework/line_cursor.h"
#include "framework/rules_helpers.h"
#include "graphics/map_set.h"
#include "graphics/tile_set.h"

namespace {

using LoadState = TDefEntryState<CVPList, CGZoomMapDef, CZoomMapDefsDelete>;

constexpr CDefEntryNames kNames{"LoadZoomMapDefs", "definition"};

// Only a definition list made here gives the later entries a place to go. s.entries is a plain
// pointer to the list that s.main owns, so the list has to exist first, and a failed Init leaves
// its release to s.main.
DefStep KeyDefs(LoadState& s, CDefEntryReader& r, int) {
  CLineCursor c(r.File().ReadRestOfLine(), kDefEntryLine);
  int count = 0;
  if (r.ListSize(c, &count) == DefStep::kFail) return DefStep::kFail;
  s.main.reset(new (std::nothrow) CVPList());
  if (!s.main || !s.main->Init(count)) return r.Fail("Could not create list");
  s.entries = s.main.get();
  return DefStep::kGoOn;
}

// A terrain keyword or a number; a word that is neither gives 0.
template <std::uint16_t CGZoomMapDef::*Field>
DefStep KeyTerrain(LoadState& s, CDefEntryReader& r, int) {
  DefStep step = DefStep::kGoOn;
  // A null line means there is no value to take, and step then carries the result ValueLine chose.
  // The entry's field keeps what it had.
  const char* line = r.ValueLine(&step);
  if (!line) return step;
  const std::string word = CLineCursor(line, kDefEntryLine).Word();
  s.current->*Field = ParseTerrainKeyword(word.c_str());
  return DefStep::kGoOn;
}

// The word carries no value, so the rest of its line is skipped. The bit is or-ed in, which leaves
// other flag bits of the entry as they were.
DefStep KeyCondition(LoadState& s, CDefEntryReader& r, int) {
  r.File().SkipLine();
  s.current->flags |= kZoomMapDefFlagCondition;
  return DefStep::kGoOn;
}

template <auto Field>
constexpr auto kValue = KeyValue<LoadState, Field>;

// The field handlers write through s.current without testing it, so a row whose handler fills an
// entry has to carry DefNeed::kEntry.
constexpr TDefEntryKeyword<LoadState> kKeywords[] = {
    {"DEFS:", KeyDefs, 0, DefNeed::kNoMain},
    {"E:", KeyNewEntry<LoadState>, 0, DefNeed::kMain},
    {"PTERRAIN:", KeyTerrain<&CGZoomMapDef::partyTerrain>, 0, DefNeed::kEntry},
    {"ETERRAIN:", KeyTerrain<&CGZoomMapDef::enemyTerrain>, 0, DefNeed::kEntry},
    {"PTILE:", kValue<&CGZoomMapDef::partyTile>, 0, DefNeed::kEntry},
    {"ETILE:", kValue<&CGZoomMapDef::enemyTile>, 0, DefNeed::kEntry},
    {"TTILE:", kValue<&CGZoomMapDef::thirdTile>, 0, DefNeed::kEntry},
    {"EDEF:", kValue<&CGZoomMapDef::enemyDef>, 0, DefNeed::kEntry},
    {"MAP:", kValue<&CGZoomMapDef::map>, 0, DefNeed::kEntry},
    {"DEDEF:", kValue<&CGZoomMapDef::enemyGroup>, 0, DefNeed::kEntry},
    {"VTYPE:", kValue<&CGZoomMapDef::vehicleType>, 0, DefNeed::kEntry},
    {"ETYPE:", kValue<&CGZoomMapDef::enemyType>, 0, DefNeed::kEntry},
    {"RANDOM:", kValue<&CGZoomMapDef::random>, 0, DefNeed::kEntry},
    {"EBMCOL", KeyCondition, 0, DefNeed::kEntry},
};

// Zero is a wildcard on the criterion's side alone: criterion 0 accepts value 7, but criterion 7
// refuses value 0.
bool Matches(std::uint16_t criterion, std::uint16_t value) { return criterion == 0 || criterion == value; }

}  // namespace

// A reset definition has no criteria, no condition bit and no chance to roll, so FindZoomMapDef
// would take it for every battle that reaches it.
void InitZoomMapDef(CGZoomMapDef* def) {
  if (def) *def = CGZoomMapDef{};
}

void DestroyZoomMapDefs(CVPList* list) {
  if (!list) return;
  for (int position = 1; position <= list->GetCount(); ++position) {
    delete static_cast<CGZoomMapDef*>(list->Find(position));
  }
  // Emptying the list after the deletes keeps it from holding pointers to freed definitions.
  list->Init(0);
}

void FreeZoomMapDefs(CVPList* list) {
  DestroyZoomMapDefs(list);
  delete list;
}

CVPList* LoadZoomMapDefs(int dataSet, int fileNumber) {
  CDefEntryReader reader(kNames);
  if (!reader.Open(kZoomMapDefFilePattern, dataSet, fileNumber)) return nullptr;
  return ReadDefEntries<LoadState>(reader, kKeywords);
}

// The first fit wins, so a general definition placed early hides the specific ones behind it. With
// position 1 asking for partyTerrain 3 and position 2 all zero, terrain 3 takes the first and
// terrain 4 the second. The result still belongs to the list and dies with it.
CGZoomMapDef* FindZoomMapDef(const CVPList* list, std::uint16_t partyTerrain, std::uint16_t enemyTerrain,
                             std::uint16_t partyTile, std::uint16_t enemyTile, std::uint16_t thirdTile,
                             std::uint16_t enemyDef, std::uint8_t vehicleType, std::uint8_t enemyType,
                             bool condition) {
  if (!list) return nullptr;
  for (int position = 1; position <= list->GetCount(); ++position) {
    auto* def = static_cast<CGZoomMapDef*>(list->Find(position));
    if (!def) continue;
    if (!Matches(def->partyTerrain, partyTerrain) || !Matches(def->enemyTerrain, enemyTerrain) ||
        !Matches(def->partyTile, partyTile) || !Matches(def->enemyTile, enemyTile) ||
        !Matches(def->thirdTile, thirdTile) || !Matches(def->enemyDef, enemyDef) ||
        !Matches(def->vehicleType, vehicleType) || !Matches(def->enemyType, enemyType)) {
      continue;
    }
    // The bit only restricts: a definition without it applies whether condition is set or not.
    if ((def->flags & kZoomMapDefFlagCondition) && !condition) continue;
    // The chance is rolled only once everything else matched, so a definition never taken costs no roll.
    if (def->random != 0 && !PercentChance(def->random)) continue;
    return def;
  }
  return nullptr;
}

int SetZoomMapStart(CGMap* map, int side) {
  if (!map || !map->cells) return 0;
  // One negative coordinate replaces both. On a 40 x 30 map with start (-1, 7) and side 0, the
  // start becomes (20, 1) and the 7 is lost. When both are already set, side is not looked at.
  if (map->startX < 0 || map->startY < 0) {
    int x = 0;
    int y = 0;
    if (!GetZMSideStart(&x, &y, map->cells->Width(), map->cells->Height(), side)) return 0;
    map->startX = static_cast<std::int16_t>(x);
    map->startY = static_cast<std::int16_t>(y);
  }
  CGMapBorder* border = map->CreateBorder();
  if (!border) return 0;
  border->action = kBorderActionExit;
  map->SetMapObjectBorders(border);
  return 1;
}
