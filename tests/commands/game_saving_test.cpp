// Saving games from the player's side: the refusals of F3 and Q, hostile save names asked again, a cancel and
// a declined overwrite, none of which writes anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/map_game_data.h"
#include "support/display_lines.h"
#include "support/text_window.h"
#include "support/work_folder.h"
#include "world/game.h"

namespace {

namespace fs = std::filesystem;

class GameSavingTest : public ConsoleWindowTest {
 protected:
  GameSavingTest() : ConsoleWindowTest(100, 300) {}
  void SetUp() override {
    ConsoleWindowTest::SetUp();
    game.mapGameData.reset(new CGMapGameData);
    game.mapGameData->save = 1;
  }
  std::string Shown() const { return ShownText(display); }
  bool NothingWritten() const { return !fs::exists(dir.Path("save")) || fs::is_empty(dir.Path("save")); }

  WorkFolder dir;
  CGame game;
};

TEST_F(GameSavingTest, RefusalsSayWhyAndSaveNothing) {
  struct Case {
    std::uint8_t save, verbosity, partyTurn;
    const char* named;
    const char* onQuit;
  } cases[] = {
      {0, 1, 0, "NOT HERE!", "SAVE: ONLY OUTDOORS!"},
      {0, 2, 0, "NOT HERE!", "SAVE: NOT HERE!"},
      {1, 2, 1, "NOT WHEN PARTY SPLIT!", "SAVE: NOT WHEN PARTY SPLIT!"},
  };
  for (const Case& c : cases) {
    game.mapGameData->save = c.save;
    game.verbosity = c.verbosity;
    game.partyTurn = c.partyTurn;
    std::size_t mark = Shown().size();
    EXPECT_EQ(game.SaveNamedGame(), 2) << c.named;
    EXPECT_NE(Shown().find(std::string(c.named) + "\nCMD:", mark), std::string::npos) << Shown();
    mark = Shown().size();
    // Quitting goes on without a save.
    EXPECT_EQ(game.AskSaveOnQuit(), 1) << c.onQuit;
    EXPECT_NE(Shown().find(c.onQuit, mark > 8 ? mark - 8 : 0), std::string::npos) << Shown();
    EXPECT_EQ(Shown().find("Do you wish"), std::string::npos);
  }
  EXPECT_TRUE(NothingWritten());
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(GameSavingTest, HostileNamesAreAskedAgainAndAnEmptyAnswerCancels) {
  const char* hostile[] = {"..",        "../x",    "..\\x", "/abs/x", "Default1", "default1-old.tmp",
                           "Buffer2",   "x.tmp",   "a-conv"};
  for (const char* name : hostile) Answer(name);
  Answer(std::string(600, 'n'));
  Answer("");
  EXPECT_EQ(game.SaveNamedGame(), 2);
  const std::string shown = Shown();
  int asked = 0;
  for (std::size_t at = shown.find("Invalid save name"); at != std::string::npos;
       at = shown.find("Invalid save name", at + 1)) {
    ++asked;
  }
  // The long answer overflows the input line: what is left of it is refused as one more answer.
  EXPECT_GE(asked, static_cast<int>(std::size(hostile)) + 1) << shown;
  EXPECT_NE(shown.find("Cancelled"), std::string::npos);
  EXPECT_TRUE(game.saveName.empty());
  EXPECT_TRUE(NothingWritten());
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(GameSavingTest, DecliningTheOverwriteLeavesBothSaves) {
  for (std::uint8_t combined : {0, 1}) {
    game.cfSave = combined;
    game.saveName.clear();
    const std::string target = combined ? "save/abc.cf" : "save/abc/pc.dat";
    dir.Write(target, "kept");
    dir.Write("save/Default1/pc.dat", "current");
    Answer("abc");
    Headless().PushKey('N');
    EXPECT_EQ(game.SaveNamedGame(), 2);
    EXPECT_NE(Shown().find("Save exists, overwrite? NO"), std::string::npos) << Shown();
    EXPECT_EQ(dir.Read(target), "kept");
    EXPECT_EQ(dir.Read("save/Default1/pc.dat"), "current");
    EXPECT_EQ(game.saveName, "abc");
    fs::remove_all(dir.Path("save"));
  }
  EXPECT_FALSE(Headless().Starved());
}

}  // namespace
