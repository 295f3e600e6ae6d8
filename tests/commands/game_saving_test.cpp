// Saving games from the player's side: the refusals of F3 and Q, hostile save names asked again, a cancel and
// a declined overwrite, none of which writes anything; and the sample's game saved with an I/O failure at each
// step, which leaves the old save or the whole new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/map_game_data.h"
#include "engine/play_fixture.h"
#include "framework/files.h"
#include "support/display_lines.h"
#include "support/text_window.h"
#include "support/work_folder.h"
#include "support/save_files.h"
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

// --- Saving the sample's running game, with an I/O failure at each step ---

namespace {

using savefiles::SaveFiles;
using savefiles::FilesUnder;
using savefiles::PutFilesUnder;
using savefiles::CountFileOps;
using savefiles::SaveEntries;

class SampleSavingTest : public playtest::PlayTest {
 protected:
  void TearDown() override {
    ClearFileFaults();
    SetSaveFileFault(SaveFileStep::kNone);
    playtest::PlayTest::TearDown();
  }
  void StartSavablePlay() {
    ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
    game->mapGameData->save = 1;
    // The vale's rats stand near the start: saving is refused beside danger where creatures target the closest.
    game->closestTarget = 0;
  }
  // Saves under the name, saying yes when asked to overwrite.
  int SaveAs(const char* name, bool overwrite) {
    game->saveName.clear();
    Headless().PushText(name);
    Headless().PushKey(plat::VK_RETURN);
    if (overwrite) Headless().PushKey('Y');
    return game->SaveNamedGame();
  }
  void ExpectGameKept(CGPC* character, CGMap* map, const std::string& what) {
    EXPECT_EQ(game->activeChar, character) << what;
    EXPECT_EQ(game->map.get(), map) << what;
    EXPECT_EQ(game->gameRunning, 1) << what;
  }
};

struct FaultKind {
  const char* name;
  FileFault kind;
};
constexpr FaultKind kFaultKinds[] = {
    {"write", FileFault::kWrite}, {"flush", FileFault::kFlush}, {"rename", FileFault::kRename},
    {"link", FileFault::kLink},   {"copy", FileFault::kCopy},
};

TEST_F(SampleSavingTest, EveryFailingStepOfASaveLeavesTheOldSaveOrTheWholeNewOne) {
  struct Case {
    const char* what;
    const char* name;  // null: the current save alone
    std::uint8_t combined;
  } cases[] = {
      {"current save", nullptr, 0},
      {"named folder", "abc", 0},
      {"named combined", "abc", 1},
  };
  ASSERT_NO_FATAL_FAILURE(StartSavablePlay());
  CGPC* character = game->activeChar;
  CGMap* map = game->map.get();
  for (const Case& c : cases) {
    game->cfSave = c.combined;
    fs::remove_all("save");
    const std::string target = !c.name ? "" : c.combined ? "save/abc.cf" : "save/abc";
    // The old saves, and the new ones one step further on.
    ASSERT_EQ(game->SaveCurrentGame(), 1) << c.what;
    if (c.name) {
      ASSERT_EQ(SaveAs(c.name, false), 1) << c.what;
    }
    const SaveFiles before = FilesUnder("save");
    const SaveFiles oldCurrent = FilesUnder("save/Default1"), oldTarget = FilesUnder(target);
    game->partyX += 1;
    auto save = [&] { return c.name ? SaveAs(c.name, true) : game->SaveCurrentGame(); };
    ASSERT_EQ(save(), 1) << c.what;
    const SaveFiles newCurrent = FilesUnder("save/Default1"), newTarget = FilesUnder(target);
    ASSERT_NE(newCurrent, oldCurrent) << c.what;
    const std::vector<std::string> entries = SaveEntries();

    for (const FaultKind& kind : kFaultKinds) {
      fs::remove_all("save");
      PutFilesUnder("save", before);
      const int points = CountFileOps(kind.kind, [&] { save(); });
      // Links and copies are made only for the files the new save does not write itself.
      if (kind.kind != FileFault::kCopy && kind.kind != FileFault::kLink) {
        EXPECT_GT(points, 0) << c.what << ": " << kind.name;
      }
      for (int n = 1; n <= points; ++n) {
        const std::string what = std::string(c.what) + ": " + kind.name + " " + std::to_string(n);
        fs::remove_all("save");
        PutFilesUnder("save", before);
        SetFileFault(kind.kind, n);
        const int saved = save();
        ClearFileFaults();
        // A refused link is made good by a copy.
        if (kind.kind == FileFault::kLink) {
          EXPECT_EQ(saved, 1) << what;
        }
        const SaveFiles current = FilesUnder("save/Default1"), named = FilesUnder(target);
        if (saved == 1) {
          EXPECT_EQ(current, newCurrent) << what;
          EXPECT_EQ(named, newTarget) << what;
        } else {
          EXPECT_TRUE(current == oldCurrent || current == newCurrent) << what;
          EXPECT_EQ(named, oldTarget) << what;
        }
        EXPECT_EQ(SaveEntries(), entries) << what;
        ExpectGameKept(character, map, what);
      }
    }
    // The replacing writes' own steps: every one of them fails the save.
    for (SaveFileStep step : {SaveFileStep::kOpen, SaveFileStep::kWrite, SaveFileStep::kFlush, SaveFileStep::kClose,
                              SaveFileStep::kRename}) {
      const std::string what = std::string(c.what) + ": step " + std::to_string(static_cast<int>(step));
      fs::remove_all("save");
      PutFilesUnder("save", before);
      SetSaveFileFault(step);
      EXPECT_NE(save(), 1) << what;
      SetSaveFileFault(SaveFileStep::kNone);
      EXPECT_EQ(FilesUnder("save"), before) << what;
      ExpectGameKept(character, map, what);
    }
  }
}

// With CFSAVE on, "abc" and "abc.cf" name the same combined file.
TEST_F(SampleSavingTest, ACombinedSaveNamedWithOrWithoutItsExtensionIsTheSameFile) {
  ASSERT_NO_FATAL_FAILURE(StartSavablePlay());
  game->cfSave = 1;
  ASSERT_EQ(SaveAs("abc", false), 1);
  const SaveFiles first = FilesUnder("save/abc.cf");
  ASSERT_FALSE(first.empty());
  game->saveName.clear();
  ASSERT_EQ(SaveAs("abc.cf", true), 1);
  EXPECT_EQ(FilesUnder("save/abc.cf"), first);
  EXPECT_EQ(SaveEntries(), (std::vector<std::string>{"Default1", "abc.cf"}));
}

}  // namespace
