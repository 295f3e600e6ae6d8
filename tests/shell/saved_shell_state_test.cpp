// The saved shell state: "game.dat" read and written, the save after F3, and the current-save check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/save_folders.h"
#include "shell/shell_fixture.h"

namespace {

// Checks how the shell keeps the name of the last save, moving it between `ui->loadName` and
// "save/game.dat". The start-up runs before the save folder exists, so a test begins with no name
// held. Names put in or taken out by hand use malloc and free, and the pointer is set to null
// after a free, so that a later check can only be met by what a load stored. Text and file
// contents are compared exactly, header included.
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
  // With no name held, the file was just the header and an empty line; a held name adds the
  // LOADNAME line.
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
      // Eight blanks belong to the keyword; the two left would begin the name, which no save name does.
      {"VORANTHIELKOSS DATA V1\n\nLOADNAME:          hero\n", nullptr},
      {"LOADNAME:        hero\n", "hero"},
      {"LOADNAME: hero \n", nullptr},
      {"# comment\nLOADNAME: first\r\nOTHER: x\nLOADNAME: second\r\n", "second"},
      {"LOADNAME:\nLOADNAME:    \n", nullptr},
      {"LOADNAME: ../outside\n", nullptr},
      {"LOADNAME: Default1\n", nullptr},
  };
  for (const Case& c : cases) {
    std::free(ui->loadName);
    ui->loadName = nullptr;
    dir.Write("save/game.dat", c.file);
    // A refused or empty name is not a failed read: the answer stays 1 and only the name is left
    // out.
    EXPECT_EQ(ui->LoadGameState(), 1);
    if (c.name) {
      EXPECT_STREQ(ui->loadName, c.name) << c.file;
    } else {
      EXPECT_EQ(ui->loadName, nullptr) << c.file;
    }
  }
  EXPECT_TRUE(Saw("ERROR (LoadGameState LOADNAME):"));
}

// Whatever the save prompt accepts comes back from "game.dat" as it was typed.
TEST_F(SavedShellStateTest, EveryAcceptedNameReadsBackAsWritten) {
  std::vector<std::string> names = {
      "two words", "Bob's game", "save (2)", "a  b", "x.cf", "#1 # not a comment", "%s %d%n",
      "\xc9t\xe9 \xe0 \xd8sterby", "\x80 \x9c\x9f\xa0\xff", std::string(kMaxSaveNameLength, 'w'),
  };
  // And every character a name may hold, a few dozen to a name.
  std::string accepted;
  // Starts at 1 because a zero byte would end the C string early.
  for (int c = 1; c < 256; ++c) {
    // The character stands between two letters, so rules on how a name may begin or end, such as
    // the one on blanks, do not decide the result.
    if (IsValidSaveName(std::string("a").append(1, static_cast<char>(c)).append("a").c_str())) accepted += static_cast<char>(c);
  }
  // All bytes but the 31 controls, DEL, / \ : * ? " < > | and the 5 that code page 1252 leaves undefined.
  EXPECT_EQ(accepted.size(), 255u - 31 - 1 - 9 - 5);
  // The 209 accepted characters make five names of 40 and one of 9, each set between two letters
  // to keep blanks off the ends.
  for (std::size_t i = 0; i < accepted.size(); i += 40) names.push_back(std::string("a").append(accepted, i, 40).append("a"));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(IsValidSaveName(name.c_str()));
    std::free(ui->loadName);
    ui->loadName = strdup(name.c_str());
    ASSERT_EQ(ui->SaveGameState(), 1);
    std::free(ui->loadName);
    ui->loadName = nullptr;
    EXPECT_EQ(ui->LoadGameState(), 1);
    // Must stop here on null, as the next line builds a string from the pointer.
    ASSERT_NE(ui->loadName, nullptr);
    EXPECT_EQ(std::string(ui->loadName), name);
  }
  EXPECT_FALSE(Saw("ERROR (LoadGameState"));
}

TEST_F(SavedShellStateTest, StartUpOffersTheSavedName) {
  dir.Write("save/game.dat", "LOADNAME: hero\n");
  // The second start replaces the first object. The file has to be written before it, since the
  // name is read during start-up.
  Start();
  EXPECT_STREQ(ui->loadName, "hero");
}

TEST_F(SavedShellStateTest, OnlyACompletedSaveUpdatesTheName) {
  RecordingGame* game = AttachGame();
  game->saveName = "after";
  // An answer of 2 ends the save without completing it, so neither the held name nor the file may
  // change.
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
  // A folder under the file's own name makes the write fail.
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
  // The folder checked follows the scenario number, so a character in Default1 does not count for
  // scenario 2.
  ui->dataSet = 2;
  EXPECT_EQ(ui->CurrentSaveExists(), 0);
}

}  // namespace
