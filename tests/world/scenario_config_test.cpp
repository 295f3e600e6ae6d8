// Scenario configuration: every key of "scenario1.dat" into its field, the defaults without the file, the
// quoting and comment rules, and the version and default inventory order files.
#include "world/scenario_config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <type_traits>
#include <variant>
#include <string>
#include <vector>

#include "data/definition_records.h"
#include "data/inventory_order.h"
#include "data/objdefs_loader.h"
#include "graphics/overhead_display.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

using Getter = std::function<std::string(const CGame&)>;

// Gives the text a default stream prints, so 30.0 reads "30" and 1.5 reads "1.5". Taking a double
// also keeps a byte-sized field from being printed as a character.
std::string Show(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The comma fold appends the values left to right and puts a blank before each but the first, so 6
// and 0 give "6 0". A pair or triple of fields can then be compared as one string.
template <class... T>
std::string ShowAll(T... values) {
  std::string text;
  ((text.append(text.empty() ? "" : " ").append(Show(static_cast<double>(values)))), ...);
  return text;
}

std::string Bit(std::uint8_t flags, std::uint8_t bit) { return (flags & bit) ? "1" : "0"; }

struct KeyCase {
  // Has no line end, so a test can add either LF or CR LF.
  const char* line;
  Getter get;
  const char* byDefault;
  const char* afterLine;
};

// One line per key, with what the game holds before and after it.
const std::vector<KeyCase>& KeyCases() {
  // Built on the first call and then shared, since one test walks the table inside another walk of
  // it. A getter reads several fields where a line sets several: CCWEIGHTMULT: 7 also turns
  // weightLimit to 1, and WIN: KILL 40 gives kind 1 and value 40. Each row's value after the line
  // differs from its default, so a line that is passed over fails.
  static const std::vector<KeyCase> cases = {
      {"CCPOINTS: 30", [](const CGame& g) { return Show(g.ccPoints); }, "0", "30"},
      {"CCMINATTRIB: 3", [](const CGame& g) { return Show(g.ccMinAttrib); }, "1", "3"},
      {"CCMAXATTRIB: 18", [](const CGame& g) { return Show(g.ccMaxAttrib); }, "0", "18"},
      {"CCABMULT: 1.5", [](const CGame& g) { return Show(g.ccABMult); }, "1", "1.5"},
      {"CCDDBMULT:  +0.25", [](const CGame& g) { return Show(g.ccDDBMult); }, "1", "0.25"},
      {"CCSAVEMOD: -2", [](const CGame& g) { return Show(g.ccSaveMod); }, "0", "-2"},
      {"CCWEIGHTMULT: 7", [](const CGame& g) { return ShowAll(g.ccWeightMult, g.weightLimit); }, "0 0", "7 1"},
      {"PCATTRIBMOD: 4", [](const CGame& g) { return Show(g.pcAttribMod); }, "0", "4"},
      {"STARTMAP: 3", [](const CGame& g) { return Show(g.startMap); }, "1", "3"},
      {"WIN: KILL 40", [](const CGame& g) { return ShowAll(g.winKind, g.winValue); }, "0 0", "1 40"},
      {"FOOD: 80", [](const CGame& g) { return Show(g.food); }, "0", "80"},
      {"NOFOODDAMAGE: 10", [](const CGame& g) { return Show(g.noFoodDamage); }, "0", "10"},
      {"OFFER: 0", [](const CGame& g) { return Show(g.offer); }, "100", "0"},
      {"FPTURNINGFREE: 1", [](const CGame& g) { return Show(g.fpTurningFree); }, "0", "1"},
      {"ITEMTERRAINCAP: 5", [](const CGame& g) { return Show(g.itemTerrainCap); }, "0", "5"},
      {"NOEVILXP: 9", [](const CGame& g) { return Bit(g.ruleFlags, kRuleNoEvilXP); }, "0", "1"},
      {"VERBOSITY: 3", [](const CGame& g) { return Show(g.verbosity); }, "2", "3"},
      {"TEXTPAUSE: 1", [](const CGame& g) { return Show(g.textPause); }, "0", "1"},
      {"STATS: 2", [](const CGame& g) { return Show(g.stats); }, "0", "2"},
      {"SBFIELD: 4 TORCHES", [](const CGame& g) { return ShowAll(g.statusFields[0], g.statusFields[1]); }, "0 0",
       "6 0"},
      {"SBFIELD: 5 SP", [](const CGame& g) { return ShowAll(g.statusFields[0], g.statusFields[1]); }, "0 0", "0 8"},
      {"STRREADY: Bow", [](const CGame& g) { return g.readyWord; }, "", "Bow"},
      {"STRWEAR: Cloak", [](const CGame& g) { return g.wearWord; }, "", "Cloak"},
      {"EQUIPTYPE: 1", [](const CGame& g) { return Show(g.equipType); }, "0", "1"},
      {"FXATTACK: 5", [](const CGame& g) { return Show(g.fxAttack); }, "2", "5"},
      {"FXDELAY: 250", [](const CGame& g) { return Show(g.fxDelay); }, "1000", "250"},
      {"AIDIAGONAL: 0", [](const CGame& g) { return Show(g.aiDiagonal); }, "1", "0"},
      {"AIMOVETYPE: 2", [](const CGame& g) { return Show(g.aiMoveType); }, "1", "2"},
      {"AIATTACKTYPE: CLOSEST", [](const CGame& g) { return Show(g.aiAttackType); }, "0", "2"},
      {"AIRETREATTYPE: 1", [](const CGame& g) { return Show(g.aiRetreatType); }, "0", "1"},
      {"AINOWANDERFREQ: 8", [](const CGame& g) { return Show(g.aiNoWanderFreq); }, "4", "8"},
      {"AIDOGROUPRETREAT: 0", [](const CGame& g) { return Bit(g.aiGroupFlags, kAIDoGroupRetreat); }, "1", "0"},
      {"AIDOGROUPDISBAND: 0", [](const CGame& g) { return Bit(g.aiGroupFlags, kAIDoGroupDisband); }, "1", "0"},
      {"VISIBILITY: 1", [](const CGame& g) { return Show(g.visibility); }, "0", "1"},
      {"WIND: 1", [](const CGame& g) { return Show(g.wind); }, "0", "1"},
      {"WINDCALM: 35", [](const CGame& g) { return Show(g.windCalm); }, "20", "35"},
      {"VMTYPE: 2", [](const CGame& g) { return Show(g.vmType); }, "0", "2"},
      {"VMCHARTILE: 12", [](const CGame& g) { return Show(g.vmCharTile); }, "0", "12"},
      {"TURNSCRIPTDELETE: 1", [](const CGame& g) { return Bit(g.ruleFlags, kRuleTurnScriptDelete); }, "0", "1"},
      {"ANIMATE: 0", [](const CGame& g) { return Show(g.animate); }, "1", "0"},
      {"VMANIMATE: 0", [](const CGame& g) { return Show(g.vmAnimate); }, "1", "0"},
      {"FINDENEMYDIST: 6", [](const CGame& g) { return Show(g.findEnemyDist); }, "1", "6"},
      {"ATTACKERSDEFENDED: 1", [](const CGame& g) { return Bit(g.aiGroupFlags, kAIAttackersDefended); }, "0", "1"},
      {"GROUPRETREAT: 40", [](const CGame& g) { return Show(g.groupRetreat); }, "25", "40"},
      {"RETREATCHECKDELAY: 0", [](const CGame& g) { return Show(g.retreatCheckDelay); }, "255", "0"},
      {"RETREATCHECKXP: 50", [](const CGame& g) { return Show(g.retreatCheckXP); }, "0", "50"},
      {"RETREATCHECKBASEXP: 100", [](const CGame& g) { return Show(g.retreatCheckBaseXP); }, "0", "100"},
      {"RETREATCHECKDISTINC: 120", [](const CGame& g) { return Show(g.retreatCheckDistInc); }, "-1", "120"},
      {"ZOOMENEMIES: 4",
       [](const CGame& g) { return ShowAll(g.zoomEnemies[0], g.zoomEnemies[1], g.zoomEnemies[2]); }, "1 0 0",
       "4 0 0"},
      {"ZMSCREENLOCK: 1", [](const CGame& g) { return Bit(g.ruleFlags, kRuleZMScreenLock); }, "0", "1"},
      {"LIGHTRATE: 3 2", [](const CGame& g) { return ShowAll(g.lightRate[0], g.lightRate[1]); }, "0 1", "3 2"},
      {"POISONRATE: 4 5", [](const CGame& g) { return ShowAll(g.poisonRate[0], g.poisonRate[1]); }, "0 1", "4 5"},
      {"TRAPUNSKILLED: 15", [](const CGame& g) { return Show(g.trapUnskilled); }, "0", "15"},
      {"CFSAVE: 0", [](const CGame& g) { return Show(g.cfSave); }, "1", "0"},
      {"CHEAT", [](const CGame& g) { return Show(g.cheatAllowed); }, "0", "1"},
      {"PARTY: 4", [](const CGame& g) { return Show(g.partySize); }, "0", "4"},
  };
  return cases;
}

// A line without a colon, such as CHEAT, makes find return npos, and substr then gives the whole
// line.
std::string KeyOf(const std::string& line) { return line.substr(0, line.find(':')); }

// A game whose data set 1 holds the given scenario file, read.
struct ReadGame {
  explicit ReadGame(const std::string& text) {
    folder.Write("DATA1/scenario1.dat", text);
    result = game.ReadConfigFile();
  }
  // Declared before game, so it is constructed first and destroyed last, and the folder outlives
  // the game that reads from it.
  WorkFolder folder;
  CGame game;
  int result = 0;
};

// Reads a fresh game for each row, then checks the fields of the other keys against their
// defaults, so a key that also writes a neighbour's field fails even when its own field is right.
TEST(ScenarioConfigTest, EveryKeyFillsItsFieldAndNoOther) {
  for (const KeyCase& c : KeyCases()) {
    // Starts before the read so that it catches what the read prints; an accepted line must print
    // nothing.
    ConsoleCapture capture;
    ReadGame read(std::string(c.line) + "\n");
    EXPECT_EQ(read.result, 1) << c.line;
    EXPECT_EQ(c.get(read.game), c.afterLine) << c.line;
    EXPECT_EQ(capture.Take(), "") << c.line;
    // The other keys' fields keep their defaults.
    for (const KeyCase& other : KeyCases()) {
      // Skips the row itself and also the other row of the same key. Both SBFIELD getters read
      // both slots, so after "4 TORCHES" they show "6 0", and the default "0 0" of the "5 SP" row
      // would fail.
      if (KeyOf(other.line) == KeyOf(c.line)) continue;
      EXPECT_EQ(other.get(read.game), other.byDefault) << c.line << " changed " << other.line;
    }
  }
}

TEST(ScenarioConfigTest, WithoutTheFileEveryDefaultStays) {
  WorkFolder folder;
  CGame game;
  ConsoleCapture capture;
  // Of the three readers, only this one reports its missing file with 0. The version and defaults
  // files may be absent, and their readers still return 1.
  EXPECT_EQ(game.ReadConfigFile(), 0);
  EXPECT_EQ(game.ReadVersionFile(), 1);
  EXPECT_EQ(game.LoadGameDefaultsLastFile(nullptr), 1);
  for (const KeyCase& c : KeyCases()) EXPECT_EQ(c.get(game), c.byDefault) << c.line;
  EXPECT_EQ(game.saveVersion, "");
  EXPECT_EQ(game.invOrder, nullptr);
  EXPECT_EQ(game.defaultListSize, 64);
  EXPECT_EQ(capture.Take(), "");
}

// The defaults exist twice, in the key table and in a newly made game, and this walk over the
// table keeps the two equal.
TEST(ScenarioConfigTest, TheKeyTableHoldsTheConstructorsDefaults) {
  const CGame game;
  for (const CScenarioKeyRow& row : ScenarioKeyRows()) {
    // Starts at the expected value, so a row with no member behind it (std::monostate) passes the
    // comparison untouched.
    double value = row.defaultValue;
    // std::visit calls the lambda with the pointer to member that the row holds. The if constexpr
    // branches are needed because the string code does not compile for a number member, nor the
    // number code for a string.
    std::visit(
        [&](auto member) {
          using M = decltype(member);
          if constexpr (std::is_same_v<M, std::string CGame::*>) {
            value = (game.*member).empty() ? 0 : 1;
          } else if constexpr (!std::is_same_v<M, std::monostate>) {
            value = static_cast<double>(game.*member);
            // A flag field holds the bits of several rules, so only the row's own bit is taken:
            // with bit 2, a field of 5 gives 0 and a field of 7 gives 1.
            if (row.form == ScenarioValue::kFlagBit) value = (static_cast<int>(value) & row.bit) ? 1 : 0;
          }
        },
        row.field);
    EXPECT_EQ(value, row.defaultValue) << row.key;
  }
  EXPECT_EQ(FindScenarioKey("cheat"), nullptr);
}

TEST(ScenarioConfigTest, CrLfLinesReadLikeLfLines) {
  std::string text;
  for (const KeyCase& c : KeyCases()) text += std::string(c.line) + "\r\n";
  ConsoleCapture capture;
  ReadGame read(text);
  for (const KeyCase& c : KeyCases()) {
    // The two status slot lines each fill their own slot, checked below.
    if (KeyOf(c.line) == "SBFIELD") continue;
    // A carriage return left on the line would show here in the word keys, whose text would be one
    // character longer than "Bow" or "Cloak".
    EXPECT_EQ(c.get(read.game), c.afterLine) << c.line;
  }
  // With both lines in one file the slots hold 6 and 8 together, which neither row's own text, "6
  // 0" or "0 8", describes.
  EXPECT_EQ(read.game.statusFields[0], kSBFieldTorches);
  EXPECT_EQ(read.game.statusFields[1], kSBFieldSP);
  EXPECT_EQ(capture.Take(), "");
}

TEST(ScenarioConfigTest, EdgeCases) {
  struct Case {
    const char* text;
    Getter get;
    const char* expected;
    const char* printed;
  };
  const Getter ready = [](const CGame& g) { return g.readyWord; };
  const Getter win = [](const CGame& g) { return ShowAll(g.winKind, g.winValue); };
  const Getter slots = [](const CGame& g) { return ShowAll(g.statusFields[0], g.statusFields[1]); };
  // Reads all three numbers, since a single one must also clear the other two: 2 6 1 followed by 5
  // ends as 5 0 0.
  const Getter zoom = [](const CGame& g) { return ShowAll(g.zoomEnemies[0], g.zoomEnemies[1], g.zoomEnemies[2]); };
  const Getter light = [](const CGame& g) { return ShowAll(g.lightRate[0], g.lightRate[1]); };
  const Getter poison = [](const CGame& g) { return ShowAll(g.poisonRate[0], g.poisonRate[1]); };
  // Untouched, this pair reads "0 100". With one key inside a comment and the other after it, the
  // pair shows where the comment ended.
  const Getter foodOffer = [](const CGame& g) { return ShowAll(g.food, g.offer); };
  // In the narrowing rows, 300 - 256 = 44, and 99999999999 stops at 2147483647, whose low bits are
  // all ones, so the narrower signed food field reads -1. A light rate is checked before it is
  // narrowed: 256, which a byte would turn into 0, is refused with its full value in the message.
  // CHEAT: 0 still allows cheats, because the key counts and not its value.
  const Case cases[] = {
      // Quoting: after a blank the quotes go and the inner blanks stay; without the blank the quotes stay.
      {"STRREADY: \"1: Bow  2: Sling\" ignored\n", ready, "1: Bow  2: Sling", ""},
      {"STRREADY:\"x\"\n", ready, "\"x\"", ""},
      {"STRREADY:   two  words \n", ready, "two  words ", ""},
      {"STRREADY: \"unclosed\n", ready, "\"unclosed", ""},
      {"STRREADY: %s%n\n", ready, "%s%n", ""},
      // Comments.
      {"# FOOD: 5\n#OFFER: 7\n", foodOffer, "0 100", ""},
      {"/*\nFOOD: 5\nOFFER: 6\n*/\nOFFER: 7\n", foodOffer, "0 7", ""},
      // Only the key "/*" alone opens a block.
      {"/* FOOD: 5\nOFFER: 7\n", foodOffer, "0 7", ""},
      // Victory: another word leaves the condition as it was.
      {"WIN: FLAG 12\n", win, "2 12", ""},
      {"WIN: FLAG 12\nWIN: GOLD 3\n", win, "2 12", ""},
      // Status slots: only 4 and 5 take a kind; a number is taken as the kind.
      {"SBFIELD: 3 HP\n", slots, "0 0", "ERROR (ReadConfigFile/SBFIELD): Invalid pos 3\n"},
      {"SBFIELD: 5 7\n", slots, "0 7", ""},
      // Zoom enemies: one number or three.
      {"ZOOMENEMIES: 2 6 1\n", zoom, "2 6 1", ""},
      {"ZOOMENEMIES: 2 6\n", zoom, "1 0 0", "ERROR (ReadConfigFile/ZOOMENEMIES): Use 1 or 3 params\n"},
      {"ZOOMENEMIES: 2 6 1\nZOOMENEMIES: 5\n", zoom, "5 0 0", ""},
      // Rates of zero refuse the whole line.
      {"LIGHTRATE: 0 2\n", light, "0 1", "ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate 0\n"},
      {"LIGHTRATE: 3 0\n", light, "0 1", "ERROR (ReadConfigFile/LIGHTRATE): Invalid point rate 0\n"},
      {"LIGHTRATE: 256 1\n", light, "0 1", "ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate 256\n"},
      {"POISONRATE: 0 0\n", poison, "0 1",
       "ERROR (ReadConfigFile/POISONRATE): Invalid duration rate 0\n"
       "ERROR (ReadConfigFile/POISONRATE): Invalid damage rate 0\n"},
      {"RETREATCHECKBASEXP: -5\n", [](const CGame& g) { return Show(g.retreatCheckBaseXP); }, "0", ""},
      {"CHEAT: 0\n", [](const CGame& g) { return Show(g.cheatAllowed); }, "1", ""},
      {"CHEAT\r\n", [](const CGame& g) { return Show(g.cheatAllowed); }, "1", ""},
      // Keys are exact: lower case and unknown keys are passed over quietly.
      {"food: 5\nCOLOUR: red\n", foodOffer, "0 100", ""},
      // Numbers are cut to their field: 300 is 44 in a byte; a number past 32 bits stops at 2^31 - 1.
      {"VERBOSITY: 300\n", [](const CGame& g) { return Show(g.verbosity); }, "44", ""},
      {"FOOD: 99999999999\n", [](const CGame& g) { return Show(g.food); }, "-1", ""},
      {"FOOD: 12abc\n", [](const CGame& g) { return Show(g.food); }, "12", ""},
      {"CCABMULT: many\n", [](const CGame& g) { return Show(g.ccABMult); }, "0", ""},
      {"AIATTACKTYPE: 3\n", [](const CGame& g) { return Show(g.aiAttackType); }, "3", ""},
      // The last value wins.
      {"NOEVILXP: 1\nNOEVILXP: 0\n", [](const CGame& g) { return Show(g.ruleFlags); }, "0", ""},
      // Plug-ins cannot be loaded yet; a command without them is dropped.
      {"PLUGIN: tools.so\nPLUGINCMD: hello\n", [](const CGame& g) { return Show(g.plugInManager != nullptr); },
       "0", "ERROR (ReadConfigFile PLUGIN): Could not create plugin manager\n"},
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    ReadGame read(c.text);
    EXPECT_EQ(read.result, 1) << c.text;
    EXPECT_EQ(c.get(read.game), c.expected) << c.text;
    EXPECT_EQ(capture.Take(), c.printed) << c.text;
  }
}

TEST(ScenarioConfigTest, AnimateReachesTheOverheadDisplayAtOnce) {
  WorkFolder folder;
  folder.Write("DATA1/scenario1.dat", "ANIMATE: 0\n");
  CMDisplay display;
  // Turned on first, so that the 0 found at the end can only come from the read.
  display.SetAnimation(1);
  CGame game;
  // Has to be set before the read, which passes the value on. The game holds the address of a
  // local here, so display is declared before game and outlives it.
  game.overheadDisplay = &display;
  EXPECT_EQ(game.ReadConfigFile(), 1);
  EXPECT_EQ(display.GetAnimation(), 0);
}

TEST(ScenarioConfigTest, VersionFileKeepsTheLastSaveWord) {
  WorkFolder folder;
  // The commented SAVE and the other key are skipped, VALE-1.1 replaces VALE-1.0 and loses its
  // carriage return, and the final SAVE without a word does not clear it.
  folder.Write("DATA1/version.dat",
               "VORANTHIELKOSS DATA V1\n# SAVE: COMMENT\nSAVE: VALE-1.0\nOTHER: x\nSAVE: VALE-1.1\r\nSAVE:\n");
  CGame game;
  ConsoleCapture capture;
  EXPECT_EQ(game.ReadVersionFile(), 1);
  EXPECT_EQ(game.saveVersion, "VALE-1.1");
  EXPECT_EQ(capture.Take(), "");
}

// An item definition list of slots slots with definitions at the given IDs.
CVPList* MakeItemDefs(int slots, std::initializer_list<std::uint16_t> ids) {
  // The list is handed over to the caller, who must give it to an owner, as the test below does
  // with itemDefs.reset.
  auto* list = new CVPList;
  list->Init(slots);
  for (std::uint16_t id : ids) {
    auto* def = new CGItemDef;
    def->id = id;
    // The ID serves both as the definition's own number and as its place in the list, so the two
    // agree.
    ReplaceDefAt(list, id, def);
  }
  return list;
}

TEST(ScenarioConfigTest, DefaultsLastFileGivesTheOrderOnlyWhileNoneIsLoaded) {
  using Words = std::vector<std::uint16_t>;
  struct Case {
    const char* text;
    // Null takes lines of every key; otherwise lines of other keys are passed over, so "OTHER:"
    // leaves the game without an order and the call still returns 1.
    const char* filter;
    bool preloaded;
    Words expected;  // empty: no order
  };
  // An order that names too few items is filled up with 0: with three definitions, 2 3 becomes 2 3
  // 0.
  const Case cases[] = {
      {"VORANTHIELKOSS DATA V1\n# INVORDER: 1 2 3\nINVORDER: 3 1 2\n", nullptr, false, {3, 1, 2}},
      {"OTHER: 9\nINVORDER: 2 3\n", "INVORDER:", false, {2, 3, 0}},
      {"INVORDER: 2 3\n", "OTHER:", false, {}},
      {"INVORDER: 2 3 1\n", nullptr, true, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    WorkFolder folder;
    folder.Write("DATA1/DefaultsLast.dat", c.text);
    CGame game;
    // Needed before the load, because an INVORDER line fails when there are no item definitions.
    game.itemDefs.reset(MakeItemDefs(3, {1, 2, 3}));
    if (c.preloaded) {
      game.invOrder.reset(new CWList);
      // No row's file gives 1 1 1, so finding it unchanged afterwards proves that the INVORDER
      // line did not replace the loaded order.
      game.invOrder->Words() = {1, 1, 1};
    }
    ConsoleCapture capture;
    EXPECT_EQ(game.LoadGameDefaultsLastFile(c.filter), 1) << c.text;
    if (c.expected.empty()) {
      EXPECT_EQ(game.invOrder, nullptr) << c.text;
    } else {
      ASSERT_NE(game.invOrder, nullptr) << c.text;
      EXPECT_EQ(game.invOrder->Words(), c.expected) << c.text;
    }
    EXPECT_EQ(capture.Take(), "") << c.text;
  }
}

TEST(ScenarioConfigTest, DefaultsLastFileBeforeTheItemDefinitionsFailsWithAReason) {
  WorkFolder folder;
  folder.Write("DATA1/DefaultsLast.dat", "INVORDER: 1 2\n");
  // No item definitions are set, so the order cannot be built. The call returns 0 here, unlike the
  // case of an absent file, which returns 1.
  CGame game;
  ConsoleCapture capture;
  EXPECT_EQ(game.LoadGameDefaultsLastFile(nullptr), 0);
  EXPECT_EQ(game.invOrder, nullptr);
  // The inner loader prints its reason first, then the caller names the step that failed.
  EXPECT_EQ(capture.Take(),
            "ERROR (LoadInvOrder): Failed to load or create list\n"
            "ERROR (LoadGameDefaultsLastFile): Could not load inventory order\n");
}

TEST(ScenarioConfigTest, SampleScenarioSetsItsRulesAndOrder) {
  WorkFolder folder;
  folder.CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
  CGame game;
  ConsoleCapture capture;
  ASSERT_EQ(game.ReadConfigFile(), 1);
  ASSERT_EQ(game.ReadVersionFile(), 1);
  CVPList* items = nullptr;
  ASSERT_EQ(LoadCreateDefs(&items, 'I', 1), 1);
  // The game takes over the loaded list here. This has to come before LoadGameDefaultsLastFile,
  // which needs the definitions for the order.
  game.itemDefs.reset(items);
  EXPECT_EQ(game.startMap, 1);
  // Asks only for more than 0, the default, so the sample's balance can change without touching
  // the test while a missing FOOD line still fails.
  EXPECT_GT(game.food, 0);
  EXPECT_GT(game.lightRate[0], 0);
  EXPECT_EQ(game.statusFields[0], kSBFieldTorches);
  EXPECT_EQ(game.statusFields[1], kSBFieldSP);
  EXPECT_EQ(game.wind, 1);
  EXPECT_EQ(game.cfSave, 1);
  EXPECT_EQ(game.verbosity, 2);
  EXPECT_EQ(game.cheatAllowed, 0);
  EXPECT_NE(game.saveVersion, "");
  ASSERT_EQ(game.LoadGameDefaultsLastFile(nullptr), 1);
  ASSERT_NE(game.invOrder, nullptr);
  // The order names every sample item once, so the check against the definitions changes nothing.
  const std::vector<std::uint16_t> order = game.invOrder->Words();
  // The check can alter the list it is given, so the words were copied beforehand and are compared
  // again afterwards.
  EXPECT_EQ(CheckInvOrderList(game.invOrder.get(), game.itemDefs.get()), 1);
  EXPECT_EQ(game.invOrder->Words(), order);
  const std::string printed = capture.Take();
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
}

}  // namespace
