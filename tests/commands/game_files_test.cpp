// Starting and loading games on a copy of the sample: the combat values a character is held to, a load that
// fails during play leaving the game and its save as they were, and a new game's share of the points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "data/pc_file.h"
#include "data/pc_record.h"
#include "data/save_folders.h"
#include "engine/play_fixture.h"
#include "support/display_lines.h"

namespace {

namespace fs = std::filesystem;
using playtest::PlayTest;

// Every file under "save" with its bytes: a save tree compared before and after.
std::map<std::string, std::string> SaveTree() {
  std::map<std::string, std::string> tree;
  if (!fs::exists("save")) return tree;
  for (const auto& entry : fs::recursive_directory_iterator("save")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    tree[entry.path().generic_string()] = bytes.str();
  }
  return tree;
}

TEST(ClampCombatValuesTest, HoldsArmourAttackAndDamageBonusWithinWhatTheDiceAllow) {
  struct Case {
    const char* name;
    int ac, ab, diceCount, diceSides, ddb;
    int wantAC, wantAB, wantDDB;
  };
  const Case cases[] = {
      {"in range", 4, 2, 2, 4, 3, 4, 2, 3},
      {"negative AC and AB", -3, -1, 1, 6, 0, 0, 0, 0},
      {"DDB below the dice", 0, 0, 2, 4, -5, 0, 0, -2},
      {"DDB within the dice", 0, 0, 3, 4, -2, 0, 0, -2},
      {"DDB without dice sides", 0, 0, 2, 0, -5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGPC pc;
    pc.baseAC = static_cast<std::uint16_t>(c.ac);
    pc.baseAB = static_cast<std::uint16_t>(c.ab);
    pc.baseDiceCount = static_cast<std::uint16_t>(c.diceCount);
    pc.baseDiceSides = static_cast<std::uint16_t>(c.diceSides);
    pc.damageBonus = static_cast<std::int16_t>(c.ddb);
    CGame::ClampCombatValues(&pc);
    EXPECT_EQ(static_cast<std::int16_t>(pc.baseAC), c.wantAC);
    EXPECT_EQ(static_cast<std::int16_t>(pc.baseAB), c.wantAB);
    EXPECT_EQ(pc.damageBonus, c.wantDDB);
  }
}

class GameFilesTest : public PlayTest {
 protected:
  // The running character written as the current save, at map and position given.
  void WriteCurrentSave(std::uint16_t mapId = 1) {
    fs::create_directories("save/Default1");
    CGPC* pc = game->activeChar;
    const std::uint16_t keptMap = pc->mapID;
    pc->mapID = mapId;
    ASSERT_EQ(SavePC(pc, "save\\Default1\\pc.dat"), 1);
    pc->mapID = keptMap;
  }
};

TEST_F(GameFilesTest, TheTemplateIsReadAndAMissingOneGivesAnEmptyLandCharacter) {
  ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
  CGPC* pc = game->LoadPCTemplate();
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->attributes[0], 12);
  EXPECT_EQ(pc->attributes[2], 13);
  DeletePC(pc);
  fs::remove("DATA1/pc.dat");
  pc = game->LoadPCTemplate();
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->attributes[0], 0);
  EXPECT_EQ(pc->figure->def->movement, 5);
  DeletePC(pc);
  const std::string shown = ShownText(*ui->mainText);
  EXPECT_NE(shown.find("WARNING (LoadPCTemplate): Could not load PC template file"), std::string::npos) << shown;
}

// A load that fails before it installs anything leaves play going on with the same character on the same map,
// and the save as it was.
TEST_F(GameFilesTest, AFailedLoadInPlayKeepsTheCharacterTheMapAndTheSave) {
  struct Case {
    const char* name;
    const char* pcFile;  // null: the running character, saved at map saveMap
    std::uint16_t saveMap;
    const char* error;
  };
  const Case cases[] = {
      {"unreadable character", "not a character file\n", 1, "The saved character could not be read"},
      {"no character", "", 1, "The save holds no character"},
      {"missing map", nullptr, 99, "Could not load map 99"},
  };
  ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("save/Default1");
    ASSERT_NO_FATAL_FAILURE(WriteCurrentSave(c.saveMap));
    if (c.pcFile && *c.pcFile) {
      std::ofstream("save/Default1/pc.dat", std::ios::binary) << c.pcFile;
    } else if (c.pcFile) {
      fs::remove("save/Default1/pc.dat");
    }
    const auto before = SaveTree();
    CGPC* character = game->activeChar;
    CGMap* map = game->map.get();
    const int x = game->partyX, y = game->partyY;
    game->timeStopTurns = 3;
    EXPECT_EQ(game->LoadAndResumeGame(nullptr), 0);
    const std::string shown = ShownText(*ui->mainText);
    EXPECT_NE(shown.find(c.error), std::string::npos) << shown;
    EXPECT_EQ(game->activeChar, character);
    EXPECT_EQ(game->map.get(), map);
    EXPECT_EQ(game->partyX, x);
    EXPECT_EQ(game->partyY, y);
    EXPECT_EQ(game->timeStopTurns, 3);
    EXPECT_EQ(game->gameRunning, 1);
    EXPECT_EQ(SaveTree(), before);
  }
}

// A good current save resumes: the saved position, and the per-game state of the previous game gone.
TEST_F(GameFilesTest, ResumingTheCurrentSaveTakesItsPositionAndResetsThePreviousGamesState) {
  ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
  game->activeChar->figure->x = 4;
  game->activeChar->figure->y = 7;
  ASSERT_NO_FATAL_FAILURE(WriteCurrentSave());
  game->timeStopTurns = 9;
  game->lightStepCounter = 4;
  game->lightLeft = 20;
  game->returnStack[1].map = 2;
  CGPC* previous = game->activeChar;
  ASSERT_EQ(game->LoadAndResumeGame(nullptr), 1);
  EXPECT_NE(game->activeChar, previous);
  EXPECT_EQ(game->map->id, 1);
  EXPECT_EQ(game->partyX, 4);
  EXPECT_EQ(game->partyY, 7);
  EXPECT_EQ(game->timeStopTurns, 0);
  EXPECT_EQ(game->lightStepCounter, 0);
  EXPECT_EQ(game->lightLeft, 0);
  EXPECT_EQ(game->returnStack[1].map, 0);
  EXPECT_EQ(game->gameRunning, 1);
}

// Waits for the saving task's new-game folder: the points share grows each attribute of the template.
TEST_F(GameFilesTest, ANewGameAddsASixthOfCCPointsToEachAttribute) {
  struct Case {
    int points, growth;
  };
  for (const Case c : {Case{30, 5}, Case{5, 0}}) {
    SCOPED_TRACE(c.points);
    ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
    game->ccPoints = static_cast<std::uint16_t>(c.points);
    ASSERT_EQ(game->NewGameDChar(), 1);
    const std::uint16_t want[] = {12, 11, 13, 9, 10, 8};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(game->activeChar->attributes[i], want[i] + c.growth) << i;
    DeleteGameUI();
  }
}

}  // namespace
