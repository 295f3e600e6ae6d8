// The scenario configuration: "scenario1.dat", "version.dat" and "DefaultsLast.dat" set the game's rules.
#include "world/scenario_config.h"

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <variant>

#include "data/inventory_order.h"
#include "data/keyword_tables.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/line_cursor.h"
#include "framework/line_reader.h"
#include "framework/path.h"
#include "framework/token_reader.h"
#include "graphics/overhead_display.h"
#include "script/script_args.h"

namespace {

// All three files are looked up in the folder of the current data set. Only the scenario file is
// required: ReadConfigFile returns 0 when it cannot be opened, while the readers of the other two
// count a missing file as success and change nothing.
constexpr const char* kScenarioFileName = "scenario1.dat";
constexpr const char* kVersionFileName = "version.dat";
constexpr const char* kDefaultsLastFileName = "DefaultsLast.dat";
// This key and the next keep their colon because they are compared with whole tokens. The keys of
// the scenario table have none, since ReadConfigFile cuts the line at its first colon before
// looking them up.
constexpr const char* kSaveVersionKey = "SAVE:";
constexpr const char* kInvOrderKey = "INVORDER:";
constexpr const char* kCommentBlockStart = "/*";
constexpr const char* kCommentBlockEnd = "*/";
constexpr const char* kWinKillWord = "KILL";
constexpr const char* kWinFlagWord = "FLAG";
// The status slots that take a counter kind; slots 1 to 3 are fixed.
constexpr int kFirstSBFieldSlot = 4;
// With the first slot at 4, two slots allow 4 and 5, which land in statusFields[0] and
// statusFields[1].
constexpr int kSBFieldSlots = 2;

using S = ScenarioValue;

// The reader takes only the key, form, field and bit from a row; it does not apply the default, so
// a key absent from the file leaves its field as it was. Rows with an empty field are compound,
// and their store function names the game fields itself. Several kFlagBit rows share one byte, so
// each needs a bit of its own there. A new form also needs a case in StoreValue.
const CScenarioKeyRow kScenarioKeys[] = {
    {"CCPOINTS", S::kInteger, &CGame::ccPoints, 0, 0},
    {"CCMINATTRIB", S::kInteger, &CGame::ccMinAttrib, 1, 0},
    {"CCMAXATTRIB", S::kInteger, &CGame::ccMaxAttrib, 0, 0},
    {"CCABMULT", S::kFloat, &CGame::ccABMult, 1.0, 0},
    {"CCDDBMULT", S::kFloat, &CGame::ccDDBMult, 1.0, 0},
    {"CCSAVEMOD", S::kInteger, &CGame::ccSaveMod, 0, 0},
    {"CCWEIGHTMULT", S::kWeightMult, &CGame::ccWeightMult, 0, 0},
    {"PCATTRIBMOD", S::kInteger, &CGame::pcAttribMod, 0, 0},
    {"STARTMAP", S::kInteger, &CGame::startMap, 1, 0},
    {"WIN", S::kWin, {}, 0, 0},
    {"FOOD", S::kInteger, &CGame::food, 0, 0},
    {"NOFOODDAMAGE", S::kInteger, &CGame::noFoodDamage, 0, 0},
    {"OFFER", S::kInteger, &CGame::offer, 100, 0},
    {"FPTURNINGFREE", S::kInteger, &CGame::fpTurningFree, 0, 0},
    {"ITEMTERRAINCAP", S::kInteger, &CGame::itemTerrainCap, 0, 0},
    {"NOEVILXP", S::kFlagBit, &CGame::ruleFlags, 0, kRuleNoEvilXP},
    {"VERBOSITY", S::kInteger, &CGame::verbosity, 2, 0},
    {"TEXTPAUSE", S::kInteger, &CGame::textPause, 0, 0},
    {"STATS", S::kInteger, &CGame::stats, 0, 0},
    {"SBFIELD", S::kSBField, {}, 0, 0},
    {"STRREADY", S::kText, &CGame::readyWord, 0, 0},
    {"STRWEAR", S::kText, &CGame::wearWord, 0, 0},
    {"EQUIPTYPE", S::kInteger, &CGame::equipType, 0, 0},
    {"FXATTACK", S::kInteger, &CGame::fxAttack, 2, 0},
    {"FXDELAY", S::kInteger, &CGame::fxDelay, 1000, 0},
    {"AIDIAGONAL", S::kInteger, &CGame::aiDiagonal, 1, 0},
    {"AIMOVETYPE", S::kInteger, &CGame::aiMoveType, 1, 0},
    {"AIATTACKTYPE", S::kAttackType, &CGame::aiAttackType, 0, 0},
    {"AIRETREATTYPE", S::kInteger, &CGame::aiRetreatType, 0, 0},
    {"AINOWANDERFREQ", S::kInteger, &CGame::aiNoWanderFreq, 4, 0},
    {"AIDOGROUPRETREAT", S::kFlagBit, &CGame::aiGroupFlags, 1, kAIDoGroupRetreat},
    {"AIDOGROUPDISBAND", S::kFlagBit, &CGame::aiGroupFlags, 1, kAIDoGroupDisband},
    {"VISIBILITY", S::kInteger, &CGame::visibility, 0, 0},
    {"WIND", S::kInteger, &CGame::wind, 0, 0},
    {"WINDCALM", S::kInteger, &CGame::windCalm, 20, 0},
    {"VMTYPE", S::kInteger, &CGame::vmType, 0, 0},
    {"VMCHARTILE", S::kInteger, &CGame::vmCharTile, 0, 0},
    {"TURNSCRIPTDELETE", S::kFlagBit, &CGame::ruleFlags, 0, kRuleTurnScriptDelete},
    {"ANIMATE", S::kAnimate, &CGame::animate, 1, 0},
    {"VMANIMATE", S::kInteger, &CGame::vmAnimate, 1, 0},
    {"FINDENEMYDIST", S::kInteger, &CGame::findEnemyDist, 1, 0},
    {"ATTACKERSDEFENDED", S::kFlagBit, &CGame::aiGroupFlags, 0, kAIAttackersDefended},
    {"GROUPRETREAT", S::kInteger, &CGame::groupRetreat, 25, 0},
    {"RETREATCHECKDELAY", S::kInteger, &CGame::retreatCheckDelay, 255, 0},
    {"RETREATCHECKXP", S::kInteger, &CGame::retreatCheckXP, 0, 0},
    {"RETREATCHECKBASEXP", S::kNonNegative, &CGame::retreatCheckBaseXP, 0, 0},
    {"RETREATCHECKDISTINC", S::kInteger, &CGame::retreatCheckDistInc, -1, 0},
    {"ZOOMENEMIES", S::kZoomEnemies, {}, 0, 0},
    {"ZMSCREENLOCK", S::kFlagBit, &CGame::ruleFlags, 0, kRuleZMScreenLock},
    {"LIGHTRATE", S::kLightRate, {}, 0, 0},
    {"POISONRATE", S::kPoisonRate, {}, 0, 0},
    {"TRAPUNSKILLED", S::kInteger, &CGame::trapUnskilled, 0, 0},
    {"CFSAVE", S::kInteger, &CGame::cfSave, 1, 0},
    {"PLUGIN", S::kPlugIn, {}, 0, 0},
    {"PLUGINCMD", S::kPlugInCmd, {}, 0, 0},
    {"CHEAT", S::kPresence, &CGame::cheatAllowed, 0, 0},
    {"PARTY", S::kInteger, &CGame::partySize, 0, 0},
};

// The values after a key are separated by blanks that stay inside the line.
constexpr CLineRules kConfigValueLine{LineBlanks::kBlank};

// Stores a 32-bit number into an integer field, cut to the field's width.
void StoreInteger(CGame& game, const ScenarioField& field, std::int32_t value) {
  // The variant holds a pointer to a member, and visit runs the lambda with its actual type. A row
  // with an empty, text or float field stores nothing and reports nothing.
  std::visit(
      [&](auto member) {
        using M = decltype(member);
        if constexpr (!std::is_same_v<M, std::monostate> && !std::is_same_v<M, std::string CGame::*> &&
                      !std::is_same_v<M, float CGame::*>) {
          using T = std::remove_reference_t<decltype(game.*member)>;
          // The cut keeps the low bits: 300 stored into an 8-bit field becomes 44.
          game.*member = static_cast<T>(value);
        }
      },
      field);
}

// The field's value as a number, for the follow-up rules of a few keys.
std::int32_t FieldValue(const CGame& game, const ScenarioField& field) {
  // This reads back what StoreInteger left after the cut, so the follow-up rules judge the stored
  // value and not the text. With an 8-bit field, 256 in the file counts as 0 here.
  return std::visit(
      [&](auto member) -> std::int32_t {
        using M = decltype(member);
        if constexpr (std::is_same_v<M, std::monostate> || std::is_same_v<M, std::string CGame::*> ||
                      std::is_same_v<M, float CGame::*>) {
          return 0;
        } else {
          return static_cast<std::int32_t>(game.*member);
        }
      },
      field);
}

// Up to max numbers of a value, each read as atoi reads it and kept within 32 bits; how many were found.
int ReadNumbers(const std::string& value, std::int32_t* out, int max) {
  // Reading stops at the first number that cannot be read or once max is reached. Anything after
  // that is ignored, so a fourth number on a three-number line does not raise the count.
  CLineCursor cursor(value, kConfigValueLine);
  int count = 0;
  while (count < max && cursor.S32(&out[count])) ++count;
  return count;
}

void StoreFloat(CGame& game, const ScenarioField& field, const std::string& value) {
  float number = 0.0f;
  // Text that is no finite fraction reads as 0, as the number keys do.
  if (!CLineCursor(value, kConfigValueLine).Float(&number)) number = 0.0f;
  // The inner star takes the member pointer out of the variant and the outer .* applies it to the
  // game. A row whose field is not a float is left alone.
  if (auto member = std::get_if<float CGame::*>(&field)) game.**member = number;
}

// Only one bit of a shared byte changes. With flags 5 and bit 4, a value of 0 leaves 1, and a
// nonzero value leaves 5.
void StoreFlagBit(CGame& game, const CScenarioKeyRow& row, const std::string& value) {
  auto member = std::get_if<std::uint8_t CGame::*>(&row.field);
  if (!member) return;
  std::uint8_t& flags = game.**member;
  if (ScriptTextToInt(value.c_str()) != 0) {
    flags = static_cast<std::uint8_t>(flags | row.bit);
  } else {
    flags = static_cast<std::uint8_t>(flags & ~row.bit);
  }
}

// The word must match in upper case. Any other word leaves the earlier win condition whole,
// without a message. "KILL 12" stores the kill kind with 12, and a missing number counts as 0.
void StoreWin(CGame& game, const std::string& value) {
  CLineCursor cursor(value, kConfigValueLine);
  const std::string word = cursor.Word();
  std::uint8_t kind = 0;
  if (word == kWinKillWord) {
    kind = kWinKill;
  } else if (word == kWinFlagWord) {
    kind = kWinFlag;
  } else {
    return;
  }
  std::int32_t number = 0;
  if (!cursor.S32(&number)) number = 0;
  game.winKind = kind;
  // Only the low 16 bits are kept, so 70000 becomes 4464.
  game.winValue = static_cast<std::uint16_t>(number);
}

void StoreSBField(CGame& game, const std::string& value) {
  CLineCursor cursor(value, kConfigValueLine);
  std::int32_t slot = 0;
  if (!cursor.S32(&slot)) slot = 0;
  // This check keeps the index into statusFields within its two entries. A missing slot number has
  // become 0 by now and is refused here as well.
  if (slot < kFirstSBFieldSlot || slot >= kFirstSBFieldSlot + kSBFieldSlots) {
    PrintMessage("ERROR (ReadConfigFile/SBFIELD): Invalid pos %d", slot);
    return;
  }
  const std::string kind = cursor.Word();
  game.statusFields[slot - kFirstSBFieldSlot] = ParseSBField(kind.c_str());
}

void StoreZoomEnemies(CGame& game, const std::string& value) {
  // Starting from zeros lets a single number fill the whole triple: "5" is stored as 5, 0, 0.
  std::int32_t numbers[3] = {0, 0, 0};
  const int count = ReadNumbers(value, numbers, 3);
  // Two numbers are neither a fixed count nor full dice. The line is refused before anything is
  // stored, so the values from an earlier line stay.
  if (count != 1 && count != 3) {
    PrintMessage("ERROR (ReadConfigFile/ZOOMENEMIES): Use 1 or 3 params");
    return;
  }
  // A fixed count leaves no dice behind from an earlier line.
  for (int i = 0; i < 3; ++i) game.zoomEnemies[i] = static_cast<std::uint8_t>(numbers[i]);
}

// Two rates that later divide turn counts: a zero in either refuses the line.
void StoreRatePair(const char* key, const char* const words[2], std::uint8_t (&field)[2], const std::string& value) {
  // A rate missing from the line keeps this 0 and is therefore refused below.
  std::int32_t numbers[2] = {0, 0};
  ReadNumbers(value, numbers, 2);
  bool valid = true;
  for (int i = 0; i < 2; ++i) {
    // The test is made on the byte that would be stored, not on the number read. 256 would become
    // 0 and is refused, though the message shows 256.
    if (static_cast<std::uint8_t>(numbers[i]) == 0) {
      PrintMessage("ERROR (ReadConfigFile/%s): Invalid %s %d", key, words[i], numbers[i]);
      valid = false;
    }
  }
  // Both rates are checked before either is stored, so a refused line keeps the old pair together,
  // and each bad rate gets its own message.
  if (!valid) return;
  for (int i = 0; i < 2; ++i) field[i] = static_cast<std::uint8_t>(numbers[i]);
}

// The order follows the field's index: entry 0 names the first number on the line and entry 1 the
// second. The words appear only in error messages.
constexpr const char* kLightRateWords[2] = {"light rate", "point rate"};
constexpr const char* kPoisonRateWords[2] = {"duration rate", "damage rate"};

void StoreValue(CGame& game, const CScenarioKeyRow& row, const std::string& value) {
  switch (row.form) {
    case S::kInteger:
      StoreInteger(game, row.field, ScriptTextToInt(value.c_str()));
      break;
    case S::kNonNegative:
      StoreInteger(game, row.field, ScriptTextToInt(value.c_str()));
      // The sign is tested after the cut to the field's width, because a large positive number can
      // turn negative there: 40000 in a signed 16-bit field reads back as -25536 and is stored as
      // 0.
      if (FieldValue(game, row.field) < 0) StoreInteger(game, row.field, 0);
      break;
    case S::kWeightMult:
      StoreInteger(game, row.field, ScriptTextToInt(value.c_str()));
      game.weightLimit = FieldValue(game, row.field) != 0 ? 1 : 0;
      break;
    case S::kAnimate:
      StoreInteger(game, row.field, ScriptTextToInt(value.c_str()));
      // The display may not exist yet when the file is read; then only the field is set.
      if (game.overheadDisplay) game.overheadDisplay->SetAnimation(game.animate);
      break;
    case S::kFloat:
      StoreFloat(game, row.field, value);
      break;
    case S::kFlagBit:
      StoreFlagBit(game, row, value);
      break;
    case S::kText:
      if (auto member = std::get_if<std::string CGame::*>(&row.field)) game.**member = value;
      break;
    case S::kAttackType:
      StoreInteger(game, row.field, ParseAIAttackType(CLineCursor(value, kConfigValueLine).Word().c_str()));
      break;
    case S::kWin:
      StoreWin(game, value);
      break;
    case S::kSBField:
      StoreSBField(game, value);
      break;
    case S::kZoomEnemies:
      StoreZoomEnemies(game, value);
      break;
    case S::kLightRate:
      StoreRatePair(row.key, kLightRateWords, game.lightRate, value);
      break;
    case S::kPoisonRate:
      StoreRatePair(row.key, kPoisonRateWords, game.poisonRate, value);
      break;
    case S::kPresence:
      // The value is not looked at, so even "CHEAT:0" turns the field on, as does the key without
      // a colon.
      StoreInteger(game, row.field, 1);
      break;
    case S::kPlugIn:
      // No plug-in manager can be made yet, so no library is loaded.
      PrintMessage("ERROR (ReadConfigFile PLUGIN): Could not create plugin manager");
      break;
    case S::kPlugInCmd:
      // Without a manager there is nobody to send the command to.
      break;
  }
}

// The value of a key line: a quoted text after the colon and at least one blank loses its quotes; anything
// else is the rest of the line after the colon and its blanks.
std::string ConfigValue(const std::string& line, std::size_t colon) {
  if (colon == std::string::npos) return {};
  // A colon at the very end of the line still gives a valid, empty view, since substr accepts a
  // start equal to the length. Later colons belong to the value.
  const std::string_view after = std::string_view(line).substr(colon + 1);
  CLineCursor cursor(after, kConfigValueLine);
  std::string quoted;
  if (cursor.SkipBlanks() && cursor.Quoted(&quoted)) return quoted;
  // The attempt at a quoted text may have moved the first cursor, so the plain value is read from
  // the start again.
  CLineCursor rest(after, kConfigValueLine);
  rest.SkipBlanks();
  return std::string(rest.Rest());
}

}  // namespace

std::span<const CScenarioKeyRow> ScenarioKeyRows() { return kScenarioKeys; }

// The match is exact, with no trimming or change of case, so "food" or "FOOD " finds no row.
const CScenarioKeyRow* FindScenarioKey(std::string_view key) {
  for (const CScenarioKeyRow& row : kScenarioKeys) {
    if (key == row.key) return &row;
  }
  return nullptr;
}

// Lines are applied in file order, so a later line for the same key overwrites an earlier one.
// Unknown keys are skipped silently, and a refused value prints its message without failing the
// read.
int CGame::ReadConfigFile() {
  const std::string path = JoinPath(DataSetFolder(dataSet), kScenarioFileName);
  CFilePtr file(FOpenChecked(path.c_str(), "r"));
  if (!file) return 0;
  std::string line;
  bool inCommentBlock = false;
  while (ReadBoundedLine(file.get(), &line, kCrLfLines)) {
    const std::size_t colon = line.find(':');
    // Without a colon, find gives npos and the key is the whole line. The view points into line,
    // so it must not be used after the next read.
    const std::string_view key = std::string_view(line).substr(0, colon);
    if (inCommentBlock) {
      if (key == kCommentBlockEnd) inCommentBlock = false;
      continue;
    }
    if (key.starts_with('#')) continue;
    if (key == kCommentBlockStart) {
      inCommentBlock = true;
      continue;
    }
    if (const CScenarioKeyRow* row = FindScenarioKey(key)) StoreValue(*this, *row, ConfigValue(line, colon));
  }
  return 1;
}

int CGame::ReadVersionFile() {
  const std::string path = JoinPath(DataSetFolder(dataSet), kVersionFileName);
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) return 1;
  while (char* token = reader.NextToken()) {
    if (token[0] == '\0') break;
    if (std::strcmp(token, kSaveVersionKey) == 0) {
      if (const char* word = reader.ReadWord()) saveVersion = word;
    }
    // Dropping the rest of the line makes the next token the first of a new line, so values are
    // not mistaken for keys.
    reader.SkipLine();
  }
  return 1;
}

// A null filter considers every line; otherwise only lines whose first token equals it, colon
// included. The inventory order is the one key acted on, so any other filter loads nothing and
// still returns 1.
int CGame::LoadGameDefaultsLastFile(const char* keyFilter) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kDefaultsLastFileName);
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) return 1;
  while (char* token = reader.NextToken()) {
    if (token[0] == '\0') break;
    const bool considered = !keyFilter || std::strcmp(token, keyFilter) == 0;
    // An order already loaded (from a save, or the player's own) is never replaced by the default.
    if (considered && std::strcmp(token, kInvOrderKey) == 0 && !invOrder) {
      // The order is sized to the item definitions, so it is read only once they are loaded.
      CWList* order = LoadInvOrder(&reader, itemDefs.get());
      if (!order) {
        PrintMessage("ERROR (LoadGameDefaultsLastFile): Could not load inventory order");
        return 0;
      }
      // The game owns the order from here on. As invOrder is now set, a second order line in the
      // same file is skipped.
      invOrder.reset(order);
    }
    reader.SkipLine();
  }
  return 1;
}
