// Tests of "save.dat" written and read, the save version warning and the danger check near the party.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/inventory_order.h"
#include "data/save_folders.h"
#include "framework/files.h"
#include "framework/key_input.h"
#include "support/key_router.h"
#include "world/map_files_fixture.h"

namespace worldtest {
namespace {

// Checks the text of save.dat against the game's fields in both directions: fields are set and the
// bytes written are compared, or bytes are put into save/Default1 and loaded. Written turns a
// game's state into one string by saving it to a probe folder, so a test can show that nothing
// changed without touching the current save. Console text gathers until Take empties it, so a test
// drains it before the call it judges. Faults armed for a failed write stay armed until they are
// cleared. The last two tests cover the question asked about differing save versions and the
// danger check.
constexpr const char* kHeader = "VORANTHIELKOSS DATA V1\n\n";

// Every field of the file set, in the order the file keeps them.
constexpr const char* kFullFile =
    "VORANTHIELKOSS DATA V1\n"
    "\n"
    "DATAID: 1\n"
    "EXITMAP: 3 4 5\n"
    "EXITMAP2: 6 -7 8\n"
    "EXITMAP3: 65535 10 -32768\n"
    "LIGHT: 120 3\n"
    "LIGHTTIMER: 2\n"
    "FOOD: 5 17\n"
    "XTURNS: 5\n"
    "WON: 1\n"
    "BORDERDIR: 2\n"
    "TES: 4\n"
    "TESPOINTS: 300 1 2 3\n"
    "INVORDER: 3 1 2 \n";

class GameStateFileTest : public MapFilesTest {
 protected:
  // The base SetUp runs first and the base TearDown last, so the router, the console input and the
  // folder made here live inside the base fixture's own setup.
  void SetUp() override {
    MapFilesTest::SetUp();
    SetWindowMessageHandler(&router);
    SetConsoleInput(&input);
    dir.MakeDir("save/Default1");
    AddItemDefs(game);
  }
  // The faults are global settings, not members, so a test that stops early at an ASSERT would
  // otherwise pass them on to the next test. The router is unhooked here because it is a member
  // and dies with the fixture.
  void TearDown() override {
    SetSaveFileFault(SaveFileStep::kNone);
    ClearFileFaults();
    ClearConsole();
    SetWindowMessageHandler(nullptr);
    MapFilesTest::TearDown();
  }

  // Items 1 to 3 defined.
  static void AddItemDefs(CGame& target) {
    // The number of definitions matters: an INVORDER line is read into a list as long as the
    // definitions, so these three give a list of three entries.
    for (std::uint16_t id = 1; id <= 3; ++id) {
      auto* def = new CGItemDef;
      def->id = id;
      def->name.Set("Item");
      PutInList(target.itemDefs, id, def, 8);
    }
  }
  // This sets the list but not bit 0 of invOptionFlags. Without that bit the order does not count
  // as the player's, and SaveGameDat writes no INVORDER line for it.
  static void SetOrder(CGame& target, std::vector<std::uint16_t> ids) {
    target.invOrder.reset(new CWList);
    target.invOrder->Words() = std::move(ids);
  }
  // The fields of kFullFile.
  static void SetEveryField(CGame& target) {
    target.returnStack[0] = {3, 4, 5};
    target.returnStack[1] = {6, -7, 8};
    target.returnStack[2] = {65535, 10, -32768};
    target.lightLeft = 120;
    target.lightStrength = 3;
    target.lightStepCounter = 2;
    target.currentFoodRate = 5;
    target.foodCounter = 17;
    target.timeStopTurns = 5;
    target.won = 1;
    target.lastMoveDirection = 2;
    target.terrainCounters[0] = 4;
    // The first TESPOINTS number is kept in two bytes, the low one first: 300 gives 44 here and 1
    // in the next byte, and 1 * 256 + 44 is 300 again. The other three numbers take one byte each.
    target.terrainCounters[1] = 300 & 0xff;
    target.terrainCounters[2] = 300 >> 8;
    target.terrainCounters[3] = 1;
    target.terrainCounters[4] = 2;
    target.terrainCounters[5] = 3;
    SetOrder(target, {3, 1, 2});
    target.invOptionFlags = 1;
  }
  // What the game's state writes, as a picture of every field the file keeps.
  std::string Written(CGame& target) {
    // The folder has to exist before the call, because SaveGameDat fails on a missing folder
    // instead of making it.
    dir.MakeDir("probe");
    // EXPECT is needed here, since gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns a string.
    EXPECT_EQ(target.SaveGameDat("probe"), 1);
    return dir.Read("probe/save.dat");
  }
  std::string Current() const { return dir.Read("save/Default1/save.dat"); }
  void WriteCurrent(const std::string& bytes) const { dir.Write("save/Default1/save.dat", bytes); }

  // Declared before the router, which keeps its address: members are built in this order and
  // destroyed in reverse, so the router never outlives the input it points to.
  CKeyInput input{nullptr};
  KeyRouter router{&input};
  ConsoleCapture capture;
};

TEST_F(GameStateFileTest, AFullGameWritesEveryLineInOrderAndReadsBackTheSameFromLfOrCrlf) {
  SetEveryField(game);
  ASSERT_EQ(game.SaveGameDat(nullptr), 1);
  EXPECT_EQ(Current(), kFullFile);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("save/Default1/save.dat.tmp")));

  std::string crlf;
  // The CRLF text is derived from kFullFile, so the two variants differ in their line ends and in
  // nothing else.
  for (const char c : std::string(kFullFile)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& bytes : {std::string(kFullFile), crlf}) {
    // A new game for each variant means that the values compared below can only have come from the
    // file. It needs its own item definitions, or the INVORDER line would fail to load.
    CGame fresh;
    AddItemDefs(fresh);
    WriteCurrent(bytes);
    EXPECT_EQ(fresh.LoadGameDat(nullptr), 1);
    EXPECT_EQ(Written(fresh), kFullFile) << (bytes == crlf ? "CRLF" : "LF");
  }
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(GameStateFileTest, ABareGameWritesTheHeaderDataIdAndBorderDirOnly) {
  game.dataSet = 1;
  // An order that is not the player's, and the player's bit without an order, write none.
  SetOrder(game, {1, 2, 3});
  ASSERT_EQ(game.SaveGameDat(nullptr), 1);
  EXPECT_EQ(Current(), std::string(kHeader) + "DATAID: 1\nBORDERDIR: 0\n");
  game.invOrder.reset();
  game.invOptionFlags = 1;
  // 255 is a value the reader accepts as well: BORDERDIR: -1 is cut to 255 and passes, while 6 and
  // 99 are refused.
  game.lastMoveDirection = 255;
  ASSERT_EQ(game.SaveGameDat(nullptr), 1);
  EXPECT_EQ(Current(), std::string(kHeader) + "DATAID: 1\nBORDERDIR: 255\n");
}

// A bad line prints why and leaves every field it names; the lines after it are still read.
TEST_F(GameStateFileTest, ABadLineIsRefusedWholeAndTheRestOfTheFileIsRead) {
  struct Case {
    const char* line;
    const char* printed;
  };
  // The cut to a byte comes before the range check, so 262 is reported as 262 - 256 = 6. The
  // numbers of twenty nines do not fit in 64 bits and are reported as they were typed. A line with
  // too few numbers, or with text such as 5x among them, is reported by the count it needs.
  const Case cases[] = {
      {"BORDERDIR: 99", "ERROR (LoadGameDat): Invalid BORDERDIR value 99"},
      {"BORDERDIR: 262", "ERROR (LoadGameDat): Invalid BORDERDIR value 6"},
      {"EXITMAP: 1 2 99999999999999999999", "ERROR (LoadGameDat): Invalid EXITMAP value 99999999999999999999"},
      {"LIGHT: -99999999999999999999 0", "ERROR (LoadGameDat): Invalid LIGHT value -99999999999999999999"},
      {"LIGHT: 5 abc", "ERROR (LoadGameDat): LIGHT needs 2 number(s)"},
      {"FOOD: 5x 3", "ERROR (LoadGameDat): FOOD needs 2 number(s)"},
      {"EXITMAP2: 1 2", "ERROR (LoadGameDat): EXITMAP2 needs 3 number(s)"},
      {"TESPOINTS: 1 2 3", "ERROR (LoadGameDat): TESPOINTS needs 4 number(s)"},
      {"XTURNS:", "ERROR (LoadGameDat): XTURNS needs 1 number(s)"},
      {"TES: many", "ERROR (LoadGameDat): TES needs 1 number(s)"},
      // Skipped without a word: the data-set number and keys of no meaning here.
      {"DATAID: 77", nullptr},
      {"SOMEKEY: 1 2", nullptr},
      {"XTURNS 3", nullptr},
  };
  SetEveryField(game);
  // Cleared so that the picture taken next has no WON line; the 9 after each bad line then shows
  // that reading went on.
  game.won = 0;
  const std::string before = Written(game);
  for (const Case& c : cases) {
    WriteCurrent(std::string(kHeader) + c.line + "\nWON: 9\n");
    capture.Take();
    EXPECT_EQ(game.LoadGameDat(nullptr), 1) << c.line;
    const std::string printed = capture.Take();
    if (c.printed) {
      EXPECT_NE(printed.find(c.printed), std::string::npos) << c.line << ": " << printed;
    } else {
      EXPECT_EQ(printed, "") << c.line;
    }
    EXPECT_EQ(game.won, 9) << c.line;
    game.won = 0;
    // Comparing the whole state catches a half-taken line: LIGHT: 5 abc must leave 120 and 3, not
    // store the 5 before failing on the second number.
    EXPECT_EQ(Written(game), before) << c.line;
  }
}

// A number that does not fit its field is cut to the field's width without a word, as the field takes it.
TEST_F(GameStateFileTest, ANumberTooWideForItsFieldIsCutToIt) {
  struct Case {
    const char* line;
    // Widening to 64 bits lets one table hold signed and unsigned fields of different sizes
    // without a second cut hiding the first.
    std::int64_t (*field)(const CGame& g);
    std::int64_t expected;
  };
  // Cutting keeps the low bits: 300 - 256 = 44, 263 - 256 = 7 and 65537 - 65536 = 1. Signed 16-bit
  // fields wrap, so -32769 becomes 32767 and 32768 becomes -32768. The number of eighteen nines
  // still fits in 64 bits, so it is cut and not refused.
  const Case cases[] = {
      {"LIGHTTIMER: 300", [](const CGame& g) -> std::int64_t { return g.lightStepCounter; }, 44},
      {"WON: 256", [](const CGame& g) -> std::int64_t { return g.won; }, 0},
      {"WON: -1", [](const CGame& g) -> std::int64_t { return g.won; }, 255},
      {"XTURNS: 263", [](const CGame& g) -> std::int64_t { return g.timeStopTurns; }, 7},
      {"BORDERDIR: -1", [](const CGame& g) -> std::int64_t { return g.lastMoveDirection; }, 255},
      {"BORDERDIR: 259", [](const CGame& g) -> std::int64_t { return g.lastMoveDirection; }, 3},
      {"LIGHT: -32769 0", [](const CGame& g) -> std::int64_t { return g.lightLeft; }, 32767},
      {"LIGHT: 1 32768", [](const CGame& g) -> std::int64_t { return g.lightStrength; }, -32768},
      {"EXITMAP: 65537 2 3", [](const CGame& g) -> std::int64_t { return g.returnStack[0].map; }, 1},
      {"EXITMAP: 1 2 999999999999999999", [](const CGame& g) -> std::int64_t { return g.returnStack[0].y; },
       static_cast<std::int16_t>(999999999999999999LL & 0xffff)},
      {"TESPOINTS: 70000 1 1 1", [](const CGame& g) -> std::int64_t { return CurrentTerrainEffect(g.terrainCounters); },
       70000 - 65536},
  };
  for (const Case& c : cases) {
    // Every case starts from the same non-zero values, so an expected 0, as for WON: 256, shows a
    // store and not a field that was never touched.
    SetEveryField(game);
    WriteCurrent(std::string(kHeader) + c.line + "\n");
    capture.Take();
    EXPECT_EQ(game.LoadGameDat(nullptr), 1) << c.line;
    EXPECT_EQ(capture.Take(), "") << c.line;
    EXPECT_EQ(c.field(game), c.expected) << c.line;
  }
}

// The loader resets the fields before a load; the file sets only the ones it names.
TEST_F(GameStateFileTest, AFileSetsOnlyTheFieldsItNames) {
  game.timeStopTurns = 5;
  ASSERT_EQ(game.SaveGameDat(nullptr), 1);
  // Cleared between the save and the load, so that the 5 can only come back from the file.
  game.timeStopTurns = 0;
  ASSERT_EQ(game.LoadGameDat(nullptr), 1);
  EXPECT_EQ(game.timeStopTurns, 5);

  SetEveryField(game);
  game.timeStopTurns = 0;
  const std::string before = Written(game);
  // BORDERDIR: 2 is the value the game already holds, so the state must come out identical; a
  // loader that reset unnamed fields would lose the light, the food and the rest.
  WriteCurrent(std::string(kHeader) + "DATAID: 1\nBORDERDIR: 2\n");
  ASSERT_EQ(game.LoadGameDat(nullptr), 1);
  EXPECT_EQ(game.timeStopTurns, 0);
  EXPECT_EQ(Written(game), before);
}

TEST_F(GameStateFileTest, AnInvOrderLineReplacesTheOrderAndMakesItThePlayers) {
  struct Case {
    const char* line;
    bool defaultOrder;
    bool definitions;
    std::vector<std::uint16_t> order;  // empty: none
    std::vector<const char*> printed;
  };
  // A short line is filled up with zeros, so INVORDER: 2 gives 2, 0, 0, and a long one keeps its
  // first three IDs. With no definitions there is no size for the new list: the old order is
  // dropped and none takes its place.
  const Case cases[] = {
      {"INVORDER: 3 1 2", true, true, {3, 1, 2},
       {"WARNING (LoadGameDat): Inventory order already defined; deleting existing list"}},
      {"INVORDER: 2", false, true, {2, 0, 0}, {}},
      // Undefined IDs are read as they stand, for the check after the load to clear; the list keeps the size of
      // the definitions however many IDs the line holds.
      {"INVORDER: 9 2 65535", false, true, {9, 2, 65535}, {}},
      {"INVORDER: 1 2 3 4 5 6", false, true, {1, 2, 3}, {"ERROR (ReadSizedWordArraySW): Allocation size 3 too small"}},
      {"INVORDER: 1 2 3", true, false, {},
       {"WARNING (LoadGameDat): Inventory order already defined", "ERROR (LoadGameDat): Failed to load inventory order"}},
  };
  for (const Case& c : cases) {
    // A new game for each case, because both the list and the option bit would otherwise carry
    // over to the next one.
    CGame target;
    if (c.definitions) AddItemDefs(target);
    if (c.defaultOrder) SetOrder(target, {1, 2, 3});
    WriteCurrent(std::string(kHeader) + c.line + "\nWON: 1\n");
    capture.Take();
    EXPECT_EQ(target.LoadGameDat(nullptr), 1) << c.line;
    const std::string printed = capture.Take();
    for (const char* text : c.printed) EXPECT_NE(printed.find(text), std::string::npos) << c.line << ": " << printed;
    if (c.printed.empty()) {
      EXPECT_EQ(printed, "") << c.line;
    }
    const std::vector<std::uint16_t> order = target.invOrder ? target.invOrder->Words() : std::vector<std::uint16_t>{};
    EXPECT_EQ(order, c.order) << c.line;
    // The bit is set even where the list could not be loaded. The next save still writes no
    // INVORDER line then, as the list itself is null.
    EXPECT_EQ(target.invOptionFlags & 1, 1) << c.line;
    // The line after the list is still read.
    EXPECT_EQ(target.won, 1) << c.line;
  }

  // The player's order goes into the next save, after the undefined IDs are cleared.
  CGame target;
  AddItemDefs(target);
  SetOrder(target, {1, 2, 3});
  WriteCurrent(std::string(kHeader) + "INVORDER: 9 3\n");
  ASSERT_EQ(target.LoadGameDat(nullptr), 1);
  ASSERT_EQ(CheckInvOrderList(target.invOrder.get(), target.itemDefs.get()), 1);
  // The line is read as 9, 3, 0. After the check 3 still stands second, and the missing items 1
  // and 2 fill the places of the undefined 9 and of the zero.
  EXPECT_EQ(Written(target), std::string(kHeader) + "DATAID: 1\nBORDERDIR: 0\nINVORDER: 1 3 2 \n");
}

TEST_F(GameStateFileTest, AMissingFileLoadsNothingAndSaysNothing) {
  SetEveryField(game);
  const std::string before = Written(game);
  capture.Take();
  // 0 means that there was no file to read. A file with refused lines still gives 1.
  EXPECT_EQ(game.LoadGameDat(nullptr), 0);
  EXPECT_EQ(game.LoadGameDat("save/Elsewhere"), 0);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(Written(game), before);
}

TEST_F(GameStateFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  const SaveFileStep steps[] = {SaveFileStep::kOpen, SaveFileStep::kWrite, SaveFileStep::kFlush,
                                SaveFileStep::kClose, SaveFileStep::kRename};
  // The old file says BORDERDIR: 3 while the game holds 2, so a write that got through in spite of
  // the fault would show.
  const std::string old = std::string(kHeader) + "DATAID: 1\nBORDERDIR: 3\n";
  SetEveryField(game);
  for (const SaveFileStep step : steps) {
    WriteCurrent(old);
    SetSaveFileFault(step);
    capture.Take();
    EXPECT_EQ(game.SaveGameDat(nullptr), 0) << static_cast<int>(step);
    SetSaveFileFault(SaveFileStep::kNone);
    EXPECT_NE(capture.Take().find("ERROR (SaveGameDat): Could not "), std::string::npos);
    EXPECT_EQ(Current(), old) << static_cast<int>(step);
    // The new bytes go to save.dat.tmp and reach the real name by the rename, so a failure at any
    // of these steps has to remove that file as well.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("save/Default1/save.dat.tmp"))) << static_cast<int>(step);
  }
  // The rename refused by the system, as the swap of a whole save sees it.
  SetFileFault(FileFault::kRename, 1);
  // The count given with the fault starts at 1, so it hits the one rename this save makes.
  // TearDown clears it.
  EXPECT_EQ(game.SaveGameDat(nullptr), 0);
  EXPECT_EQ(Current(), old);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("save/Default1/save.dat.tmp")));
  capture.Take();
  // A save folder that is not there.
  EXPECT_EQ(game.SaveGameDat("save/Missing"), 0);
  EXPECT_NE(capture.Take().find("ERROR (SaveGameDat): Could not open file: save/Missing"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("save/Missing")));
}

TEST_F(GameStateFileTest, WarnSaveVersionAsksOnlyWhenTheVersionsDiffer) {
  struct Case {
    const char* saved;  // null: the save has no version file
    const char* current;
    char key;  // 0: no question
    int result;
    const char* printed;
  };
  // The question is whether to cancel, so Y gives 2 and stops, while N gives 1 and goes on. An
  // unset or empty current version asks nothing, but a save without a version file counts as
  // differing.
  const Case cases[] = {
      {"2", "2", 0, 1, ""},
      {"1", nullptr, 0, 1, ""},
      {"1", "", 0, 1, ""},
      {"1", "2", 'Y', 2, "WARNING: This save is version 1 but the current save version is 2."},
      {"1", "2", 'N', 1, "Do you wish to cancel? NO"},
      {nullptr, "2", 'N', 1, "WARNING: This save is version [undefined] but the current save version is 2."},
  };
  for (const Case& c : cases) {
    // The version file of the case before has to go, or the case without one would find it.
    std::filesystem::remove_all(dir.Path("save/abc"));
    dir.MakeDir("save/abc");
    if (c.saved) {
      ASSERT_EQ(SaveVersionFileToDir("save\\abc", c.saved), 1);
    }
    // The key is queued before the call, because the question is asked and answered inside it.
    if (c.key) Headless().PushKey(c.key);
    capture.Take();
    EXPECT_EQ(game.WarnSaveVersion("save\\abc", c.current), c.result) << c.saved << " " << c.key;
    const std::string printed = capture.Take();
    if (*c.printed) {
      EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    } else {
      EXPECT_EQ(printed, "");
    }
  }
  EXPECT_EQ(game.WarnSaveVersion(nullptr, "2"), 1);
}

TEST_F(GameStateFileTest, DangerIsAHostileCreatureInSightWithinRange) {
  struct Case {
    int x;
    bool wall;  // a wall halfway between
    std::uint8_t behavior;
    int range;
    int danger;
  };
  // The party stands at x 2. With range 0 or a negative one, a creature 10 cells away at 12 is a
  // danger and one 11 cells away is not. A positive range must exceed the distance: at 5, three
  // cells away, range 3 gives no danger and 4 does. The wandering creature is right beside the
  // party, so only its behavior spares it.
  const Case cases[] = {
      {12, false, kBehaviorHostile, 0, 1},  {13, false, kBehaviorHostile, 0, 0},
      {12, true, kBehaviorHostile, 0, 0},   {12, false, kBehaviorHostile, -4, 1},
      {5, false, kBehaviorHostile, 3, 0},   {5, false, kBehaviorHostile, 4, 1},
      {3, false, kBehaviorWander, 0, 0},
  };
  InstallMap(30, 5);
  game.partyX = 2;
  game.partyY = 2;
  EXPECT_EQ(game.CheckDangerNearby(0), 0);
  for (const Case& c : cases) {
    // Both tiles are written for every case, so a wall from one case does not block the sight in
    // the next.
    SetTile(7, 2, c.wall ? kWall : kGrass);
    SetTile(3, 2, c.wall ? kWall : kGrass);
    // Dropping the list leaves one creature on the map at a time.
    game.creatureObjs.reset();
    AddCreature(2, 0, c.x, 2)->behavior = c.behavior;
    EXPECT_EQ(game.CheckDangerNearby(c.range), c.danger) << c.x << " " << c.wall << " " << c.range;
  }
}

}  // namespace
}  // namespace worldtest
