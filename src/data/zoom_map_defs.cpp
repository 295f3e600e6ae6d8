// Static zoom-map definitions: which map of the map set a battle is fought on, chosen by what lies under the
// party and the enemy, and the start cell and exits every zoom map gets ("zoommapdef%d.dat").
#include "data/zoom_map_defs.h"

#include <cstdio>
#include <new>
#include <string>

#include "data/zoom_map_placement.h"
#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/rules_helpers.h"
#include "framework/token_reader.h"
#include "graphics/map_set.h"
#include "graphics/tile_set.h"

namespace {

// Values follow their key on its line; a word is cut like a token.
constexpr CLineRules kDefLine{LineBlanks::kBlank, DecimalCap::kSaturate, QuoteEnd::kClosed, kTokenBufferSize - 1};

struct LoadState {
  ZoomMapDefsPtr list;
  // Owned by the list.
  CGZoomMapDef* current = nullptr;
};

enum class Step { kGoOn, kFail };

Step Fail(const char* text) {
  PrintMessage("ERROR (LoadZoomMapDefs): %s", text);
  return Step::kFail;
}

// An error line for a line that has no effect; the load goes on.
Step Ignore(CDataFileReader& reader, const char* text) {
  PrintMessage("ERROR (LoadZoomMapDefs): %s", text);
  reader.SkipLine();
  return Step::kGoOn;
}

Step KeyDefs(LoadState& s, CDataFileReader& reader, int) {
  if (s.list) return Ignore(reader, "Main object has already been defined");
  CLineCursor c(reader.ReadRestOfLine(), kDefLine);
  std::int64_t count = 0;
  switch (c.NumberIn(0, kMaxListCount, &count)) {
    case RangedNumber::kNone:
      return Fail("Invalid syntax in DEFS line");
    case RangedNumber::kOutOfRange:
      PrintMessage("ERROR (LoadZoomMapDefs): Invalid list size %.*s", static_cast<int>(c.Taken().size()),
                   c.Taken().data());
      return Step::kFail;
    case RangedNumber::kRead:
      break;
  }
  s.list.reset(new (std::nothrow) CVPList());
  if (!s.list || !s.list->Init(static_cast<int>(count))) return Fail("Could not create list");
  return Step::kGoOn;
}

Step KeyEntry(LoadState& s, CDataFileReader& reader, int) {
  if (!s.list) return Ignore(reader, "Main object has not been defined");
  reader.SkipLine();
  auto* def = new (std::nothrow) CGZoomMapDef();
  if (!def) return Fail("Could not create definition");
  int position = 0;
  if (!s.list->AddFirstFree(&position, def)) {
    delete def;
    return Fail("Could not add definition (list full)");
  }
  s.current = def;
  return Step::kGoOn;
}

// The fields a value key fills, by the row's parameter.
enum Field : int {
  kPartyTerrain,
  kEnemyTerrain,
  kPartyTile,
  kEnemyTile,
  kThirdTile,
  kEnemyDef,
  kMap,
  kEnemyGroup,
  kVehicleType,
  kEnemyType,
  kRandom
};

// Where each field lives: a 16-bit field, or an 8-bit one that keeps the low byte.
struct FieldRow {
  std::uint16_t CGZoomMapDef::*word;
  std::uint8_t CGZoomMapDef::*byte;
};
constexpr FieldRow kFields[] = {
    {&CGZoomMapDef::partyTerrain, nullptr}, {&CGZoomMapDef::enemyTerrain, nullptr},
    {&CGZoomMapDef::partyTile, nullptr},    {&CGZoomMapDef::enemyTile, nullptr},
    {&CGZoomMapDef::thirdTile, nullptr},    {&CGZoomMapDef::enemyDef, nullptr},
    {&CGZoomMapDef::map, nullptr},          {&CGZoomMapDef::enemyGroup, nullptr},
    {nullptr, &CGZoomMapDef::vehicleType},  {nullptr, &CGZoomMapDef::enemyType},
    {nullptr, &CGZoomMapDef::random},
};

void SetField(CGZoomMapDef* def, int field, std::uint16_t value) {
  const FieldRow& row = kFields[field];
  if (row.word) {
    def->*row.word = value;
  } else {
    def->*row.byte = LowByte(value);
  }
}

// The value line of a key of the current definition; null (with the load failed in *step) when the line holds
// nothing after the key.
const char* ValueLine(LoadState& s, CDataFileReader& reader, Step* step) {
  *step = Step::kGoOn;
  if (!s.current) {
    *step = Ignore(reader, "Entry object has not been defined");
    return nullptr;
  }
  const char* line = reader.ReadRestOfLine();
  if (!line || CLineCursor(line, kDefLine).Word().empty()) {
    *step = Fail("Missing value");
    return nullptr;
  }
  return line;
}

Step KeyTerrain(LoadState& s, CDataFileReader& reader, int field) {
  Step step = Step::kGoOn;
  const char* line = ValueLine(s, reader, &step);
  if (!line) return step;
  const std::string word = CLineCursor(line, kDefLine).Word();
  SetField(s.current, field, ParseTerrainKeyword(word.c_str()));
  return Step::kGoOn;
}

// A number that does not read leaves the field as it was.
Step KeyNumber(LoadState& s, CDataFileReader& reader, int field) {
  Step step = Step::kGoOn;
  const char* line = ValueLine(s, reader, &step);
  if (!line) return step;
  std::uint16_t value = 0;
  if (!CLineCursor(line, kDefLine).U16(&value)) return Step::kGoOn;
  SetField(s.current, field, value);
  return Step::kGoOn;
}

Step KeyCondition(LoadState& s, CDataFileReader& reader, int) {
  if (!s.current) return Ignore(reader, "Entry object has not been defined");
  reader.SkipLine();
  s.current->flags |= kZoomMapDefFlagCondition;
  return Step::kGoOn;
}

using Keyword = TKeywordHandlerRow<Step (*)(LoadState&, CDataFileReader&, int)>;

constexpr Keyword kKeywords[] = {
    {"DEFS:", KeyDefs},
    {"E:", KeyEntry},
    {"PTERRAIN:", KeyTerrain, kPartyTerrain},
    {"ETERRAIN:", KeyTerrain, kEnemyTerrain},
    {"PTILE:", KeyNumber, kPartyTile},
    {"ETILE:", KeyNumber, kEnemyTile},
    {"TTILE:", KeyNumber, kThirdTile},
    {"EDEF:", KeyNumber, kEnemyDef},
    {"MAP:", KeyNumber, kMap},
    {"DEDEF:", KeyNumber, kEnemyGroup},
    {"VTYPE:", KeyNumber, kVehicleType},
    {"ETYPE:", KeyNumber, kEnemyType},
    {"RANDOM:", KeyNumber, kRandom},
    {"EBMCOL", KeyCondition},
};

bool Matches(std::uint16_t criterion, std::uint16_t value) { return criterion == 0 || criterion == value; }

}  // namespace

void InitZoomMapDef(CGZoomMapDef* def) {
  if (def) *def = CGZoomMapDef{};
}

void DestroyZoomMapDefs(CVPList* list) {
  if (!list) return;
  for (int position = 1; position <= list->GetCount(); ++position) {
    delete static_cast<CGZoomMapDef*>(list->Find(position));
  }
  list->Init(0);
}

void FreeZoomMapDefs(CVPList* list) {
  DestroyZoomMapDefs(list);
  delete list;
}

CVPList* LoadZoomMapDefs(int dataSet, int fileNumber) {
  char name[32];
  std::snprintf(name, sizeof name, kZoomMapDefFilePattern, fileNumber);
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
  return s.list.release();
}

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
    if ((def->flags & kZoomMapDefFlagCondition) && !condition) continue;
    // The chance is rolled only once everything else matched, so a definition never taken costs no roll.
    if (def->random != 0 && !PercentChance(def->random)) continue;
    return def;
  }
  return nullptr;
}

int SetZoomMapStart(CGMap* map, int side) {
  if (!map || !map->cells) return 0;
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
