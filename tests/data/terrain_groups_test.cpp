// Terrain groups: the file "Terrain.dat", its ring of group slots and what it refuses.
#include "data/terrain_groups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/console.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

struct GroupsDeleter {
  void operator()(CVPIList* list) const { FreeTerrainDefs(list); }
};
using GroupsPtr = std::unique_ptr<CVPIList, GroupsDeleter>;

constexpr const char* kHeader = "VORANTHIELKOSS DATA V1\n";

std::vector<std::uint16_t> Tiles(const CVPIList* groups, std::uint16_t id) {
  const CCountedArray* group = GetTerrainGroup(groups, id);
  if (!group) return {};
  const auto* tiles = static_cast<const std::uint16_t*>(group->data);
  return std::vector<std::uint16_t>(tiles, tiles + group->count);
}

class TerrainGroupsTest : public ::testing::Test {
 protected:
  GroupsPtr Load(const std::string& body, std::string* printed = nullptr) {
    dir_.Write("DATA1/Terrain.dat", kHeader + body);
    ConsoleCapture capture;
    GroupsPtr groups(LoadTerrainDefsFile(1));
    if (printed) *printed = capture.Take();
    return groups;
  }

  WorkFolder dir_;
};

TEST_F(TerrainGroupsTest, KeepsTheNonzeroTileIdsOfEachLineInFileOrder) {
  std::string printed;
  GroupsPtr groups = Load(
      "# tiles by group\r\n"
      "LIST: 4\r\n"
      "TG: 1000 12 0 x 15\r\n"
      "OTHER: 7 is passed over with its line\n"
      "TG: 1001 9 12abc 3\n"
      "/* TG: 1002 5\n*/\n",
      &printed);
  ASSERT_TRUE(groups) << printed;
  EXPECT_EQ(printed, "");
  EXPECT_EQ(Tiles(groups.get(), 1000), (std::vector<std::uint16_t>{12, 15}));
  EXPECT_EQ(Tiles(groups.get(), 1001), (std::vector<std::uint16_t>{9, 12, 3}));
  EXPECT_EQ(GetTerrainGroup(groups.get(), 1002), nullptr);
  EXPECT_EQ(GetTerrainGroup(nullptr, 1000), nullptr);
}

// A tile word is an integer by its leading digits, of which the group keeps the low 16 bits; one that gives 0
// there, or no number within 32 bits, is left out like a 0.
TEST_F(TerrainGroupsTest, TileWordsKeepTheirLow16Bits) {
  std::string printed;
  GroupsPtr groups = Load("LIST: 1\nTG: 9 70000 -1 65536 x12 99999999999 -65536 131074z\n", &printed);
  ASSERT_TRUE(groups) << printed;
  EXPECT_EQ(printed, "");
  EXPECT_EQ(Tiles(groups.get(), 9), (std::vector<std::uint16_t>{4464, 65535, 2}));
}

// Lines beyond the slot count go round the slots, each new group taking the place of the earliest one.
TEST_F(TerrainGroupsTest, MoreLinesThanSlotsReplaceTheEarliestGroups) {
  GroupsPtr groups = Load("LIST: 2\nTG: 1 4\nTG: 2 5\nTG: 3 6\n");
  ASSERT_TRUE(groups);
  EXPECT_EQ(GetTerrainGroup(groups.get(), 1), nullptr);
  EXPECT_EQ(Tiles(groups.get(), 2), (std::vector<std::uint16_t>{5}));
  EXPECT_EQ(Tiles(groups.get(), 3), (std::vector<std::uint16_t>{6}));

  groups = Load("LIST: 2\nTG: 1 4\nTG: 2 5\nTG: 3 6\nTG: 4 7\nTG: 5 8\n");
  ASSERT_TRUE(groups);
  EXPECT_EQ(GetTerrainGroup(groups.get(), 3), nullptr);
  EXPECT_EQ(Tiles(groups.get(), 4), (std::vector<std::uint16_t>{7}));
  EXPECT_EQ(Tiles(groups.get(), 5), (std::vector<std::uint16_t>{8}));
}

TEST_F(TerrainGroupsTest, ALineOfAtMost256TileIdsIsKept) {
  std::string line = "TG: 7";
  for (int i = 1; i <= kMaxTerrainGroupTiles; ++i) line.append(" ").append(std::to_string(i));
  // Zeros are left out, so they do not count against the limit.
  GroupsPtr groups = Load("LIST: 1\n" + line + " 0 0\n");
  ASSERT_TRUE(groups);
  const std::vector<std::uint16_t> tiles = Tiles(groups.get(), 7);
  ASSERT_EQ(tiles.size(), 256u);
  EXPECT_EQ(tiles.back(), 256);
}

// Any fault gives no groups at all. The file's own faults show as debug lines only; a list size out of range is
// refused by the data-file reader, with its line.
TEST_F(TerrainGroupsTest, AFaultyFileGivesNoGroups) {
  std::string tooLong = "LIST: 1\nTG: 7";
  for (int i = 0; i <= kMaxTerrainGroupTiles; ++i) tooLong += " 5";
  struct Case {
    std::string body;
    const char* debugLine;
  };
  const Case cases[] = {
      {tooLong + "\n", "ERROR (LoadTerrainDefs): More than 256 tile IDs in group 7"},
      {"TG: 1 2\n", "ERROR (LoadTerrainDefs): Could not get list"},
      {"LIST: 0\nTG: 1 2\n", "ERROR (LoadTerrainDefs): The list has no slots"},
      {"LIST: 2\nTG: 1 0 x 65536\n", "ERROR (LoadTerrainDefs): No tile IDs in group 1"},
      {"LIST: 2\nTG:\nTG: 1 2\n", "ERROR (LoadTerrainDefs): Invalid group ID"},
      {"LIST: 2\nTG: 65536 2\n", "ERROR (LoadTerrainDefs): Invalid group ID"},
      // A bad line after good ones takes the good groups with it.
      {"LIST: 2\nTG: 1 2\nTG: 2 3\nTG: 3\n", "ERROR (LoadTerrainDefs): No tile IDs in group 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 40));
    std::string printed;
    EXPECT_FALSE(Load(c.body, &printed));
    EXPECT_EQ(printed, "");
    ToggleDebugMessages();
    EXPECT_FALSE(Load(c.body, &printed));
    ToggleDebugMessages();
    EXPECT_NE(printed.find(std::string("DBG: ") + c.debugLine + "\n"), std::string::npos) << printed;
  }
  for (const char* size : {"70000", "-1"}) {
    std::string printed;
    EXPECT_FALSE(Load(std::string("LIST: ") + size + "\nTG: 1 2\n", &printed));
    EXPECT_NE(printed.find(std::string("ERROR (CDataFileReader::LoadCreateVPIList): Invalid list size ") + size),
              std::string::npos)
        << printed;
  }
}

TEST_F(TerrainGroupsTest, AMissingFileGivesNoGroupsAndNoMessage) {
  ConsoleCapture capture;
  EXPECT_EQ(LoadTerrainDefsFile(1), nullptr);
  EXPECT_EQ(capture.Take(), "");
}

// The sample scenario's own file loads whole, its groups naming tiles of its tile set.
TEST(SampleTerrainGroupsTest, Loads) {
  WorkFolder dir;
  dir.CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
  ConsoleCapture capture;
  GroupsPtr groups(LoadTerrainDefsFile(1));
  ASSERT_TRUE(groups) << capture.Take();
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(Tiles(groups.get(), 1000), (std::vector<std::uint16_t>{1, 4}));
  EXPECT_EQ(Tiles(groups.get(), 1001), (std::vector<std::uint16_t>{2}));
  EXPECT_EQ(Tiles(groups.get(), 1002), (std::vector<std::uint16_t>{1, 2, 4}));
}

}  // namespace
