// The saved shell state: "game.dat" read and written, the save after F3, and the current-save check.
#include <gtest/gtest.h>

#include <string>

#include "shell/shell_fixture.h"

namespace {

class SavedShellStateTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Start();
    dir.MakeDir("save");
  }
};

TEST_F(SavedShellStateTest, TheNameMakesARoundTrip) {
  EXPECT_EQ(ui->SaveGameState(), 1);
  EXPECT_EQ(dir.Read("save/game.dat"), "VORANTHIELKOSS DATA V1\n\n");
  ui->loadName = static_cast<char*>(std::malloc(16));
  std::snprintf(ui->loadName, 16, "two words");
  EXPECT_EQ(ui->SaveGameState(), 1);
  EXPECT_EQ(dir.Read("save/game.dat"), "VORANTHIELKOSS DATA V1\n\nLOADNAME: two words\n");
  std::free(ui->loadName);
  ui->loadName = nullptr;
  EXPECT_EQ(ui->LoadGameState(), 1);
  EXPECT_STREQ(ui->loadName, "two words");
}

TEST_F(SavedShellStateTest, ReadingKeepsBlanksPastEightTakesTheLastNameAndRefusesBadNames) {
  struct Case {
    const char* file;
    const char* name;  // null: none kept
  } cases[] = {
      {"VORANTHIELKOSS DATA V1\n\nLOADNAME:          hero\n", "  hero"},
      {"# comment\nLOADNAME: first\r\nOTHER: x\nLOADNAME: second\r\n", "second"},
      {"LOADNAME:\nLOADNAME:    \n", nullptr},
      {"LOADNAME: ../outside\n", nullptr},
      {"LOADNAME: Default1\n", nullptr},
  };
  for (const Case& c : cases) {
    std::free(ui->loadName);
    ui->loadName = nullptr;
    dir.Write("save/game.dat", c.file);
    EXPECT_EQ(ui->LoadGameState(), 1);
    if (c.name) {
      EXPECT_STREQ(ui->loadName, c.name) << c.file;
    } else {
      EXPECT_EQ(ui->loadName, nullptr) << c.file;
    }
  }
  EXPECT_TRUE(Saw("ERROR (LoadGameState LOADNAME):"));
}

TEST_F(SavedShellStateTest, StartUpOffersTheSavedName) {
  dir.Write("save/game.dat", "LOADNAME: hero\n");
  Start();
  EXPECT_STREQ(ui->loadName, "hero");
}

TEST_F(SavedShellStateTest, OnlyACompletedSaveUpdatesTheName) {
  RecordingGame* game = AttachGame();
  game->saveName = "after";
  game->results["SaveNamedGame"] = 2;
  EXPECT_EQ(ui->SaveGame(), 2);
  EXPECT_EQ(ui->loadName, nullptr);
  EXPECT_EQ(dir.Read("save/game.dat"), "<missing>");
  game->results["SaveNamedGame"] = 1;
  EXPECT_EQ(ui->SaveGame(), 1);
  EXPECT_STREQ(ui->loadName, "after");
  EXPECT_EQ(dir.Read("save/game.dat"), "VORANTHIELKOSS DATA V1\n\nLOADNAME: after\n");
}

TEST_F(SavedShellStateTest, AFailedWriteIsReported) {
  dir.MakeDir("save/game.dat");
  EXPECT_EQ(ui->SaveGameState(), 0);
  EXPECT_TRUE(Saw("ERROR (SaveGameState):"));
}

TEST_F(SavedShellStateTest, TheCurrentSaveNeedsItsFolderAndCharacter) {
  EXPECT_EQ(ui->CurrentSaveExists(), 0);
  dir.MakeDir("save/Default1");
  EXPECT_EQ(ui->CurrentSaveExists(), 0);
  dir.Write("save/Default1/pc.dat", "pc");
  EXPECT_EQ(ui->CurrentSaveExists(), 1);
  ui->dataSet = 2;
  EXPECT_EQ(ui->CurrentSaveExists(), 0);
}

}  // namespace
