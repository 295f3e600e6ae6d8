// Loads on a copy of the sample that hand a staged save to the load itself, and a saved map whose object
// lists cannot be read: play goes on with the running game and its save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "data/pc_file.h"
#include "data/pc_record.h"
#include "engine/play_fixture.h"
#include "support/display_lines.h"
#include "support/save_files.h"

namespace {

namespace fs = std::filesystem;
using playtest::PlayTest;

// Every file under "save" with its bytes: a save tree compared before and after.
savefiles::SaveFiles SaveTree() { return savefiles::FilesUnder("save"); }
std::string ReadFile(const std::string& path) { return savefiles::ReadBytes(path); }

constexpr const char* kStagePath = "save\\Default1-stage.tmp";

class GameFilesMendsTest : public PlayTest {
 protected:
  // The running character written into folder at the position given.
  void WriteCharacter(const std::string& folder, int x, int y) {
    fs::create_directories(folder);
    CGCreatureObj* figure = game->activeChar->figure;
    const int keptX = figure->x, keptY = figure->y;
    figure->x = static_cast<std::int16_t>(x);
    figure->y = static_cast<std::int16_t>(y);
    ASSERT_EQ(SavePC(game->activeChar, (folder + "/pc.dat").c_str()), 1);
    figure->x = static_cast<std::int16_t>(keptX);
    figure->y = static_cast<std::int16_t>(keptY);
  }
  void ExpectPlayGoesOnUnchanged(const std::map<std::string, std::string>& before, CGPC* character, CGMap* map) {
    EXPECT_EQ(game->activeChar, character);
    EXPECT_EQ(game->map.get(), map);
    EXPECT_EQ(game->gameRunning, 1);
    EXPECT_EQ(SaveTree(), before);
  }
};

// The shell hands an unpacked combined save to the load by its staging folder: the load commits it, keeps
// the replaced save only until it knows the outcome, and recovers nothing in between.
TEST_F(GameFilesMendsTest, AStagedSaveIsCommittedAndFinishedByTheLoad) {
  struct Case {
    const char* name;
    bool unreadable;  // the staged character cannot be read
    int resumed;
  };
  const Case cases[] = {{"good", false, 1}, {"unreadable character", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
    fs::remove_all("save");
    ASSERT_NO_FATAL_FAILURE(WriteCharacter("save/Default1", 2, 3));
    const auto before = SaveTree();
    ASSERT_NO_FATAL_FAILURE(WriteCharacter("save/Default1-stage.tmp", 4, 7));
    if (c.unreadable) std::ofstream("save/Default1-stage.tmp/pc.dat", std::ios::binary) << "not a character\n";
    const std::string staged = ReadFile("save/Default1-stage.tmp/pc.dat");
    CGPC* character = game->activeChar;
    CGMap* map = game->map.get();
    EXPECT_EQ(game->LoadAndResumeGame(kStagePath), c.resumed);
    if (c.resumed) {
      EXPECT_EQ(game->partyX, 4);
      EXPECT_EQ(game->partyY, 7);
      EXPECT_EQ(ReadFile("save/Default1/pc.dat"), staged);
    } else {
      ExpectPlayGoesOnUnchanged(before, character, map);
    }
    for (const char* working : {"save/Default1-stage.tmp", "save/Default1-old.tmp", "save/Default1-new.tmp"}) {
      EXPECT_FALSE(fs::exists(working)) << working;
    }
    DeleteGameUI();
  }
}

// A saved object list that cannot be read would be replaced by the scenario's once the map is current, and
// the next save would write that over the player's: the load is refused before anything changes.
TEST_F(GameFilesMendsTest, ASavedObjectListThatCannotBeReadRefusesTheLoadBeforeAnythingChanges) {
  struct Case {
    const char* name;
    const char* section;
  };
  const Case cases[] = {
      {"creatures", "CLIST: 70000\n"},
      {"vehicles", "VLIST: 70000\n"},
      {"items", "ILIST: 70000\n"},
  };
  ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("save");
    ASSERT_NO_FATAL_FAILURE(WriteCharacter("save/Default1", 2, 3));
    ASSERT_EQ(game->SaveMapState("save/Default1"), 1);
    std::string saved = ReadFile("save/Default1/map1.dat");
    const std::size_t at = saved.find(std::string(c.section, 6));
    ASSERT_NE(at, std::string::npos) << saved;
    saved.replace(at, saved.find('\n', at) + 1 - at, c.section);
    std::ofstream("save/Default1/map1.dat", std::ios::binary) << saved;
    const auto before = SaveTree();
    ASSERT_TRUE(before.count("Default1/map1.dat"));
    CGPC* character = game->activeChar;
    CGMap* map = game->map.get();
    EXPECT_EQ(game->LoadAndResumeGame(nullptr), 0);
    const std::string shown = ShownText(*ui->mainText);
    EXPECT_NE(shown.find("The saved objects of map 1"), std::string::npos) << shown;
    ExpectPlayGoesOnUnchanged(before, character, map);
  }
}

// A saved map whose lists read loads as before.
TEST_F(GameFilesMendsTest, ASavedMapWithReadableListsLoads) {
  ASSERT_NO_FATAL_FAILURE(StartSamplePlay());
  fs::remove_all("save");
  ASSERT_NO_FATAL_FAILURE(WriteCharacter("save/Default1", 2, 3));
  ASSERT_EQ(game->SaveMapState("save/Default1"), 1);
  EXPECT_EQ(game->LoadAndResumeGame(nullptr), 1);
  EXPECT_EQ(game->partyX, 2);
  EXPECT_EQ(game->partyY, 3);
}

}  // namespace
