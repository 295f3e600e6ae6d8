// "save.dat": the game state that belongs to no map, character or party file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "data/inventory_order.h"
#include "data/save_folders.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/token_reader.h"
#include "world/game.h"
#include "world/game_utilities.h"

namespace {

constexpr const char* kGameDatFileName = "save.dat";
constexpr const char* kGameDatHeader = "VORANTHIELKOSS DATA V1";
constexpr const char* kInvOrderKey = "INVORDER:";
constexpr const char* kInvOrderPrefix = "INVORDER: ";
constexpr int kMaxGameDatValues = 4;

// A value's field: its width in bits and whether it is signed. A number that does not fit is cut to the
// field, as the field itself would take it; only a number beyond 64 bits is refused.
struct CGameDatRange {
  int bits;
  bool isSigned;
};
constexpr CGameDatRange kU8{8, false};
constexpr CGameDatRange kU16{16, false};
constexpr CGameDatRange kS16{16, true};

// The number as a field of the range holds it: its low bits, sign-extended for a signed field.
std::int64_t CutToField(std::int64_t number, CGameDatRange range) {
  const std::uint64_t mask = (std::uint64_t{1} << range.bits) - 1;
  const std::uint64_t low = static_cast<std::uint64_t>(number) & mask;
  const std::uint64_t signBit = std::uint64_t{1} << (range.bits - 1);
  if (range.isSigned && (low & signBit)) return static_cast<std::int64_t>(low) - static_cast<std::int64_t>(mask) - 1;
  return static_cast<std::int64_t>(low);
}

using GameDatValues = std::int64_t[kMaxGameDatValues];

// One key of the file: its values, whether the writer writes it, and where they live in the game. Reader and
// writer walk the same rows, so the two cannot drift apart. store is null for a key the reader ignores.
struct CGameDatKeyRow {
  const char* key;  // without its colon
  int count;
  CGameDatRange ranges[kMaxGameDatValues];
  bool (*written)(const CGame& game);
  void (*fetch)(const CGame& game, GameDatValues values);
  void (*store)(CGame& game, const GameDatValues values);
  // Null: every number, once cut to its field, is valid.
  bool (*valid)(const GameDatValues values);
};

std::uint16_t TerrainEffect(const CGame& game) { return CurrentTerrainEffect(game.terrainCounters); }

template <int Slot>
constexpr CGameDatKeyRow ExitMapRow(const char* key) {
  return {key,
          3,
          {kU16, kS16, kS16},
          [](const CGame& g) { return g.returnStack[Slot].map != 0; },
          [](const CGame& g, GameDatValues v) {
            v[0] = g.returnStack[Slot].map;
            v[1] = g.returnStack[Slot].x;
            v[2] = g.returnStack[Slot].y;
          },
          [](CGame& g, const GameDatValues v) {
            g.returnStack[Slot].map = static_cast<std::uint16_t>(v[0]);
            g.returnStack[Slot].x = static_cast<std::int16_t>(v[1]);
            g.returnStack[Slot].y = static_cast<std::int16_t>(v[2]);
          },
          nullptr};
}

// Direction codes 0-3 of a step, 4 after a climb, 5 after a descent, 255 none.
bool IsMoveDirection(const GameDatValues v) { return v[0] <= 5 || v[0] == 255; }

const CGameDatKeyRow kGameDatKeys[] = {
    {"DATAID", 1, {kU16}, [](const CGame&) { return true; },
     [](const CGame& g, GameDatValues v) { v[0] = g.dataSet; }, nullptr, nullptr},
    ExitMapRow<0>("EXITMAP"),
    ExitMapRow<1>("EXITMAP2"),
    ExitMapRow<2>("EXITMAP3"),
    {"LIGHT", 2, {kS16, kS16}, [](const CGame& g) { return g.lightLeft != 0; },
     [](const CGame& g, GameDatValues v) {
       v[0] = g.lightLeft;
       v[1] = g.lightStrength;
     },
     [](CGame& g, const GameDatValues v) {
       g.lightLeft = static_cast<std::int16_t>(v[0]);
       g.lightStrength = static_cast<std::int16_t>(v[1]);
     },
     nullptr},
    {"LIGHTTIMER", 1, {kU8}, [](const CGame& g) { return g.lightStepCounter != 0; },
     [](const CGame& g, GameDatValues v) { v[0] = g.lightStepCounter; },
     [](CGame& g, const GameDatValues v) { g.lightStepCounter = static_cast<std::uint8_t>(v[0]); }, nullptr},
    {"FOOD", 2, {kS16, kS16}, [](const CGame& g) { return g.foodCounter != 0; },
     [](const CGame& g, GameDatValues v) {
       v[0] = g.currentFoodRate;
       v[1] = g.foodCounter;
     },
     [](CGame& g, const GameDatValues v) {
       g.currentFoodRate = static_cast<std::int16_t>(v[0]);
       g.foodCounter = static_cast<std::int16_t>(v[1]);
     },
     nullptr},
    {"XTURNS", 1, {kU8}, [](const CGame& g) { return g.timeStopTurns != 0; },
     [](const CGame& g, GameDatValues v) { v[0] = g.timeStopTurns; },
     [](CGame& g, const GameDatValues v) { g.timeStopTurns = static_cast<std::uint8_t>(v[0]); }, nullptr},
    {"WON", 1, {kU8}, [](const CGame& g) { return g.won != 0; },
     [](const CGame& g, GameDatValues v) { v[0] = g.won; },
     [](CGame& g, const GameDatValues v) { g.won = static_cast<std::uint8_t>(v[0]); }, nullptr},
    {"BORDERDIR", 1, {kU8}, [](const CGame&) { return true; },
     [](const CGame& g, GameDatValues v) { v[0] = g.lastMoveDirection; },
     [](CGame& g, const GameDatValues v) { g.lastMoveDirection = static_cast<std::uint8_t>(v[0]); },
     IsMoveDirection},
    {"TES", 1, {kU8}, [](const CGame& g) { return g.terrainCounters[kTerrainWait] != 0; },
     [](const CGame& g, GameDatValues v) { v[0] = g.terrainCounters[kTerrainWait]; },
     [](CGame& g, const GameDatValues v) { g.terrainCounters[kTerrainWait] = static_cast<std::uint8_t>(v[0]); },
     nullptr},
    {"TESPOINTS", 4, {kU16, kU8, kU8, kU8}, [](const CGame& g) { return TerrainEffect(g) != 0; },
     [](const CGame& g, GameDatValues v) {
       v[0] = TerrainEffect(g);
       v[1] = g.terrainCounters[kTerrainCarriedWait];
       v[2] = g.terrainCounters[kTerrainRateCounter];
       v[3] = g.terrainCounters[kTerrainTurnRate];
     },
     [](CGame& g, const GameDatValues v) {
       SetCurrentTerrainEffect(g.terrainCounters, static_cast<std::uint16_t>(v[0]));
       g.terrainCounters[kTerrainCarriedWait] = static_cast<std::uint8_t>(v[1]);
       g.terrainCounters[kTerrainRateCounter] = static_cast<std::uint8_t>(v[2]);
       g.terrainCounters[kTerrainTurnRate] = static_cast<std::uint8_t>(v[3]);
     },
     nullptr},
};

// The row whose key, with its colon, is the token; null for any other line.
const CGameDatKeyRow* FindGameDatKey(std::string_view token) {
  if (token.empty() || token.back() != ':') return nullptr;
  token.remove_suffix(1);
  for (const CGameDatKeyRow& row : kGameDatKeys) {
    if (token == row.key) return &row;
  }
  return nullptr;
}

std::string GameDatPath(const CGame& game, const char* folder) {
  return JoinPath(folder && *folder ? std::string(folder) : DefaultSaveDir(game.dataSet), kGameDatFileName);
}

std::string GameDatLine(const CGameDatKeyRow& row, const CGame& game) {
  GameDatValues values = {};
  row.fetch(game, values);
  std::string line = std::string(row.key) + ":";
  for (int i = 0; i < row.count; ++i) {
    line += ' ';
    line += std::to_string(values[i]);
  }
  return line;
}

// The row's values from the rest of its line, all or none: a line with a missing or textual value, one beyond
// 64 bits or one its row refuses prints why and leaves every field it names as it was.
bool ReadGameDatValues(const CGameDatKeyRow& row, const char* rest, GameDatValues values) {
  CLineCursor cursor(rest, CLineRules{LineBlanks::kBlank});
  for (int i = 0; i < row.count; ++i) {
    const RangedNumber found = cursor.NumberIn(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), &values[i]);
    const char next = cursor.Peek();
    // "5x" is text, not the number 5.
    if (found == RangedNumber::kNone || (next != '\0' && next != ' ' && next != '\t')) {
      PrintMessage("ERROR (LoadGameDat): %s needs %d number(s)", row.key, row.count);
      return false;
    }
    if (found == RangedNumber::kOutOfRange) {
      PrintMessage("ERROR (LoadGameDat): Invalid %s value %s", row.key, std::string(cursor.Taken()).c_str());
      return false;
    }
    values[i] = CutToField(values[i], row.ranges[i]);
  }
  if (row.valid && !row.valid(values)) {
    PrintMessage("ERROR (LoadGameDat): Invalid %s value %d", row.key, static_cast<int>(values[0]));
    return false;
  }
  return true;
}

}  // namespace

int CGame::SaveGameDat(const char* folder) {
  const std::string path = GameDatPath(*this, folder);
  const bool writeOrder = (invOptionFlags & kInvOptionCustomOrder) && invOrder;
  return SaveFileReplacing(path.c_str(), "SaveGameDat", [&](std::FILE* file) {
    CCheckedLines lines{file};
    lines.Line("%s", kGameDatHeader);
    lines.EmptyLine();
    for (const CGameDatKeyRow& row : kGameDatKeys) {
      if (row.written(*this)) lines.Line("%s", GameDatLine(row, *this).c_str());
    }
    if (writeOrder && lines.ok && !WriteSizedWordArraySW(file, invOrder.get(), kInvOrderPrefix)) {
      PrintMessage("ERROR (SaveGameDat): Failed to write user inventory order");
      lines.ok = false;
    }
    return lines.ok;
  });
}

int CGame::LoadGameDat(const char* folder) {
  const std::string path = GameDatPath(*this, folder);
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) return 0;
  while (char* token = reader.NextToken()) {
    if (token[0] == '\0') break;
    if (std::strcmp(token, kInvOrderKey) == 0) {
      if (invOrder) {
        PrintMessage("WARNING (LoadGameDat): Inventory order already defined; deleting existing list");
        invOrder.reset();
      }
      invOrder.reset(LoadInvOrder(&reader, itemDefs.get()));
      if (!invOrder) PrintMessage("ERROR (LoadGameDat): Failed to load inventory order");
      // Read or not, the order is the player's business now and goes into the next save.
      invOptionFlags = static_cast<std::uint8_t>(invOptionFlags | kInvOptionCustomOrder);
      reader.SkipLine();
      continue;
    }
    const CGameDatKeyRow* row = FindGameDatKey(token);
    if (!row || !row->store) {
      reader.SkipLine();
      continue;
    }
    const char* rest = reader.ReadRestOfLine();
    GameDatValues values = {};
    if (ReadGameDatValues(*row, rest ? rest : "", values)) row->store(*this, values);
  }
  return 1;
}

int CGame::WarnSaveVersion(const char* folder, const char* version) {
  if (!folder || !*folder || !version || !*version) return 1;
  char* read = nullptr;
  ReadSaveDirVersion(folder, &read);
  const std::unique_ptr<char, decltype(&std::free)> saved(read, &std::free);
  if (saved && std::strcmp(saved.get(), version) == 0) return 1;
  PrintMessage(
      "WARNING: This save is version %s but the current save version is %s.  This save may or may not function "
      "correctly in this version.  However, there is an option available to attempt to convert old saves to the "
      "current version (an advanced option in the main menu).",
      saved ? saved.get() : "[undefined]", version);
  PrintMessageInline("Do you wish to cancel? ");
  return GetYesNo() ? 2 : 1;
}

int CGame::CheckDangerNearby(int range) const {
  constexpr int kDefaultDangerRange = 11;
  if (range <= 0) range = kDefaultDangerRange;
  if (!creatureObjs) return 0;
  const int count = creatureObjs->GetCount();
  for (int i = 1; i <= count; ++i) {
    const auto* creature = static_cast<const CGCreatureObj*>(creatureObjs->Find(i));
    if (!creature || IsCreatureNonHostile(creature)) continue;
    if (GetDistance(std::abs(creature->x - partyX), std::abs(creature->y - partyY)) >= range) continue;
    int sight = 1;
    CheckMapLOS(&sight, creature->x, creature->y, partyX, partyY);
    if (sight != 2) return 1;
  }
  return 0;
}
