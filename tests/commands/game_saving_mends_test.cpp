// Saving games against what a crash or a stale entry left: F3 sees a named save half way through its
// replacement, a stale entry never blocks the current save, a new game keeps the save it replaces until it
// has loaded, and each failure prints one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/map_game_data.h"
#include "data/save_swap.h"
#include "support/display_lines.h"
#include "support/text_window.h"
#include "support/work_folder.h"
#include "world/game.h"
#include "world/map_files_fixture.h"

namespace {

namespace fs = std::filesystem;

int ErrorLines(const std::string& text) {
  int n = 0;
  for (std::size_t at = text.find("ERROR ("); at != std::string::npos; at = text.find("ERROR (", at + 1)) ++n;
  return n;
}

class GameSavingMendsTest : public ConsoleWindowTest {
 protected:
  GameSavingMendsTest() : ConsoleWindowTest(100, 300) {}
  void SetUp() override {
    ConsoleWindowTest::SetUp();
    game.mapGameData.reset(new CGMapGameData);
    game.mapGameData->save = 1;
    game.cfSave = 0;
  }
  std::string Shown() const { return ShownText(display); }

  WorkFolder dir;
  CGame game;
};

TEST_F(GameSavingMendsTest, F3SeesANamedSaveStoppedHalfWayAsAnExistingSave) {
  dir.Write("save/abc.old.tmp/pc.dat", "kept");
  Answer("abc");
  Headless().PushKey('N');
  EXPECT_EQ(game.SaveNamedGame(), 2);
  EXPECT_NE(Shown().find("Save exists, overwrite? NO"), std::string::npos) << Shown();
  EXPECT_EQ(dir.Read("save/abc/pc.dat"), "kept");
  EXPECT_FALSE(fs::exists(dir.Path("save/abc.old.tmp")));
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(GameSavingMendsTest, AFailureOfASaveOrNewGamePrintsOneLine) {
  // No game to save: the save says so, and F3 adds nothing.
  Answer("abc");
  EXPECT_EQ(game.SaveNamedGame(), 0);
  EXPECT_EQ(ErrorLines(Shown()), 1) << Shown();
  EXPECT_FALSE(fs::exists(dir.Path("save/abc")));
  // No "save" folder can be made.
  const std::size_t mark = Shown().size();
  dir.Write("save", "a file");
  EXPECT_EQ(game.PrepNewGame(), 0);
  EXPECT_EQ(ErrorLines(Shown().substr(mark)), 1) << Shown();
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(GameSavingMendsTest, ANewGameKeepsTheSaveItReplacesUntilItHasLoaded) {
  for (int loaded : {1, 0}) {
    fs::remove_all(dir.Path("save"));
    dir.Write("save/Default1/pc.dat", "player");
    dir.Write("save/Default1/map3.dat", "old map");
    ASSERT_EQ(game.PrepNewGame(), 1);
    dir.Write("save/Default1-new.tmp/pc.dat", "new hero");
    ASSERT_EQ(game.FinishNewGame(), 1);
    EXPECT_EQ(dir.Read("save/Default1/pc.dat"), "new hero");
    EXPECT_FALSE(fs::exists(dir.Path("save/Default1/map3.dat")));
    // A crash here is answered by recovery with the player's save; a load's answer is its result.
    ASSERT_EQ(FinishStagedLoad(1, loaded), 1);
    EXPECT_EQ(dir.Read("save/Default1/pc.dat"), loaded ? "new hero" : "player") << loaded;
    EXPECT_EQ(fs::exists(dir.Path("save/Default1/map3.dat")), loaded == 0) << loaded;
    EXPECT_FALSE(fs::exists(dir.Path("save/Default1-kept.tmp"))) << loaded;
  }
}

class CurrentSaveScopeTest : public worldtest::MapFilesTest {};

TEST_F(CurrentSaveScopeTest, AStaleEntryNeitherBlocksNorLosesToTheCurrentSave) {
  AddMap(3, 6, 4, 1, 1);
  WriteMapData(3, "SAVE: 1\n");
  ASSERT_EQ(game.LoadMap(3), 1);
  ASSERT_EQ(game.CreatePC("missing.dat"), 1);
  dir.Write("save/x.tmp", "a named save's stale working file");
  // A leftover working folder that cannot be deleted: a link to a folder is no folder to empty.
  dir.MakeDir("elsewhere");
  dir.MakeDir("save");
  fs::create_directory_symlink(dir.Path("elsewhere"), dir.Path("save/Default1-stage.tmp"));
  for (int round = 0; round < 2; ++round) {
    ConsoleCapture capture;
    EXPECT_EQ(game.SaveCurrentGame(), 1) << round;
    const std::string printed = capture.Take();
    EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
    EXPECT_TRUE(fs::exists(dir.Path("save/Default1/pc.dat"))) << round;
    // Named saves' entries are for the named saves' recovery.
    EXPECT_EQ(dir.Read("save/x.tmp"), "a named save's stale working file") << round;
  }
}

}  // namespace
