// Tests of the FX and TileFX commands: where their effects show and how their lines fail.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "script/command_table.h"
#include "script/fake_script_console.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script/script_run.h"
#include "script_commands/game_script_executor.h"
#include "support/console_capture.h"
#include "world/effects_fixture.h"

namespace {

using namespace effectstest;

// A 64 x 8 map whose screen shows x 43 to 46 and y 0 to 3; the party stands at (45, 2).
class EffectCommandsTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    InstallMap(64, 8, 45, 2);
    game.partyX = 45;
    game.partyY = 2;
    ASSERT_EQ(tiles.Add(40, frametest::MakeTile({kGreenFX})), 1);
  }

  // Runs one line "Word arg arg ..." as the script console would; the run's result.
  int Run(std::uint16_t code, const std::string& arguments) {
    std::vector<std::string> words;
    std::istringstream in(arguments);
    for (std::string w; in >> w;) words.push_back(w);
    CScriptLine line;
    line.code = code;
    EXPECT_EQ(line.AllocScriptLineArgs(static_cast<int>(words.size())), 1);
    for (std::size_t i = 0; i < words.size(); ++i) line.SetScriptLineArgCopy(static_cast<int>(i), words[i].c_str());
    CGameScriptExecutor executor(&game);
    CScriptEngine engine;
    const int result = RunScriptLine(engine, line, executor);
    endState = engine.endState;
    return result;
  }

  // The screen cells (as map cells) whose left half is not ground's black while the effect waits.
  std::vector<std::pair<int, int>> WatchChangedCells() {
    changed.clear();
    watch->onWait = [this] {
      for (int y = 0; y < kCells; ++y) {
        for (int x = 43; x < 43 + kCells; ++x) {
          if (CellPixel(x, y, 0, 1) != kBlack) changed.emplace_back(x, y);
        }
      }
    };
    return changed;
  }

  FakeScriptConsole console;
  std::uint8_t endState = 0;
  std::vector<std::pair<int, int>> changed;
};

using CellList = std::vector<std::pair<int, int>>;

// The cell is 300 and 2 in bytes: 44, 2; three passes of the one-frame tile, at the default delay.
TEST_F(EffectCommandsTest, TileFXTakesItsCellAsBytes) {
  WatchChangedCells();
  EXPECT_EQ(Run(kCmdTileFX, "40 3 -POS 300 2"), 1) << console.out;
  EXPECT_EQ(changed, (CellList{{44, 2}, {44, 2}, {44, 2}}));
  EXPECT_EQ(watch->waits, (std::vector<std::uint64_t>{100, 100, 100}));
  EXPECT_EQ(console.out, "");
}

TEST_F(EffectCommandsTest, TileFXPlaysAtTheTargetOrThePartyWithItsOptions) {
  game.targetX = 46;
  game.targetY = 0;
  struct Case {
    const char* arguments;
    CellList cells;
    std::vector<std::uint64_t> waits;
  };
  const Case cases[] = {
      {"40 1", {{45, 2}}, {100}},
      {"40 1 -TARGET -DELAY 25", {{46, 0}}, {25}},
      {"40 2 -DELAY 10 -COLOR 1 2 3 -NOEMPTY -SOUND 0", {{45, 2}, {45, 2}}, {10, 10}},
      {"40 1 -POS 43 3 -DELAY -1", {{43, 3}}, {100}},
  };
  for (const Case& c : cases) {
    watch->waits.clear();
    WatchChangedCells();
    EXPECT_EQ(Run(kCmdTileFX, c.arguments), 1) << c.arguments << ": " << console.out;
    EXPECT_EQ(changed, c.cells) << c.arguments;
    EXPECT_EQ(watch->waits, c.waits) << c.arguments;
  }
}

TEST_F(EffectCommandsTest, TileFXWithFSCoversEveryShownCell) {
  WatchChangedCells();
  EXPECT_EQ(Run(kCmdTileFX, "40 1 -FS"), 1) << console.out;
  EXPECT_EQ(changed.size(), static_cast<std::size_t>(kCells * kCells));
}

// A negative x is no cell: the effect shows at the party.
TEST_F(EffectCommandsTest, FXShowsAtTheCellGivenOrElseAtTheParty) {
  game.fxDelay = 500;
  game.targetX = 43;
  game.targetY = 1;
  struct Case {
    const char* arguments;
    CellList cells;
  };
  const Case cases[] = {
      {"2 0 -1 5", {{45, 2}}},
      {"4", {{45, 2}}},
      {"4 0 44 0", {{44, 0}}},
      {"4 0 44", {{44, 0}}},
      {"4 0 -TARGET", {{43, 1}}},
  };
  for (const Case& c : cases) {
    watch->waits.clear();
    WatchChangedCells();
    EXPECT_EQ(Run(kCmdFX, c.arguments), 1) << c.arguments << ": " << console.out;
    EXPECT_EQ(changed, c.cells) << c.arguments;
    EXPECT_EQ(watch->waits, std::vector<std::uint64_t>{500}) << c.arguments;
  }
}

TEST_F(EffectCommandsTest, BadLinesTakeTheErrorExit) {
  struct Case {
    std::uint16_t code;
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {kCmdFX, "", "SCRIPT ERROR (FX): Argument underrun"},
      {kCmdTileFX, "40", "SCRIPT ERROR (TileFX): Argument underrun"},
      {kCmdTileFX, "40 1 -SOUND", "SCRIPT ERROR (TileFX -SOUND): Argument underrun"},
      {kCmdTileFX, "40 1 -DELAY", "SCRIPT ERROR (TileFX -DELAY): Argument underrun"},
      {kCmdTileFX, "40 1 -COLOR 1 2", "SCRIPT ERROR (TileFX -COLOR): Argument underrun"},
      {kCmdTileFX, "40 1 -POS 3", "SCRIPT ERROR (TileFX -POS): Argument underrun"},
      {kCmdTileFX, "40 1 -pos 3 4", "SCRIPT ERROR (TileFX): Invalid option: -pos"},
      {kCmdTileFX, "40 1 %s%n", "SCRIPT ERROR (TileFX): Invalid option: %s%n"},
      {kCmdTileFX, "99 1", "SCRIPT ERROR (TileFX): Failed"},
  };
  // The effect's own error line goes to the game's console.
  ConsoleCapture gameConsole;
  for (const Case& c : cases) {
    console.out.clear();
    watch->waits.clear();
    EXPECT_EQ(Run(c.code, c.arguments), 0) << c.arguments;
    EXPECT_EQ(console.out, std::string(c.message) + "\nSCRIPT ERROR: Line 0\n") << c.arguments;
    EXPECT_EQ(endState, kScriptError) << c.arguments;
    EXPECT_TRUE(watch->waits.empty()) << c.arguments;
  }
  EXPECT_EQ(gameConsole.Take(), "ERROR (TileOLFX): No effect tile to show\n");
}

}  // namespace
