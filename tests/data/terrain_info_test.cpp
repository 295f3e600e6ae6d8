// Terrain information: the file "TerrainInfo.dat", its bounds and the capability lookups.
#include "data/terrain_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

// Lets the smart pointer release a load result through FreeTerrainGroupInfo, so a test that stops
// at a failed ASSERT still gives its groups back.
struct InfoDeleter {
  void operator()(CGTerrainGroupInfo* info) const { FreeTerrainGroupInfo(info); }
};
using InfoPtr = std::unique_ptr<CGTerrainGroupInfo, InfoDeleter>;

constexpr const char* kHeader = "VORANTHIELKOSS DATA V1\n";

class TerrainInfoTest : public ::testing::Test {
 protected:
  // Writes the header and body over whatever an earlier call left, then loads it with argument 1,
  // which goes with the folder DATA1. A test can therefore call this several times and each result
  // comes from its own body. The text printed during the load is handed over when the caller
  // passes a string, also when the load fails and the result is null.
  InfoPtr Load(const std::string& body, std::string* printed = nullptr) {
    dir_.Write("DATA1/TerrainInfo.dat", kHeader + body);
    ConsoleCapture capture;
    InfoPtr info(LoadTerrainGroupInfo(1));
    if (printed) *printed = capture.Take();
    return info;
  }

  // gtest builds a new fixture for each test, so a test that writes nothing starts without a
  // terrain file.
  WorkFolder dir_;
};

struct Lookup {
  std::uint16_t movementClass, terrain;
  int capability;
};

// Checks the rows in turn with EXPECT, so a wrong answer does not hide the rows after it; the
// trace names the pair that failed.
void ExpectCapabilities(const CGTerrainGroupInfo* info, std::initializer_list<Lookup> lookups) {
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(testing::Message() << "class " << l.movementClass << " terrain " << l.terrain);
    EXPECT_EQ(GetTerrainCapability(info, l.movementClass, l.terrain), l.capability);
  }
}

// Class 1001 holds 150 with 3, then 0 with 7: terrain 150 stops at the first entry, while 160
// passes it and falls to the 0 entry for 7. In class 1002 the 0 entry with 9 comes before 200 with
// 4, so 200 gives 9. Class 1003 has no group and gives 0.
TEST_F(TerrainInfoTest, TheFirstEntryInFileOrderForTheTerrainOrForEveryTerrainAnswers) {
  std::string printed;
  InfoPtr info = Load(
      "# one class\r\n"
      "LIST: 2\r\n"
      "T: 1001 2\r\n"
      "E: 150 3\r\n"
      "OTHER: 4 5 is passed over with its line\n"
      "E: 0 7\n"
      "T: 1002 3\n"
      "E: 0 9\n"
      "E: 200 4\n"
      "E: 300\n",
      &printed);
  ASSERT_TRUE(info) << printed;
  EXPECT_EQ(printed, "");
  ExpectCapabilities(info.get(), {
                                     {1001, 150, 3},
                                     {1001, 160, 7},
                                     // An every-terrain entry before an exact one hides it.
                                     {1002, 200, 9},
                                     {1003, 150, 0},
                                 });
  // The entry without a value holds the unset capability.
  const CGTerrainCap& last = info->groups[1].entries[2];
  EXPECT_EQ(last.terrainID, 300);
  EXPECT_EQ(last.value, kUnsetCapability);
}

// A value is a signed number of which the entry keeps the low byte; -1 and a missing value give 255.
TEST_F(TerrainInfoTest, AValueKeepsItsLowByte) {
  std::string printed;
  // 300 is 256 + 44 and keeps 44, 256 keeps 0 and -2 keeps 254. The word x is no number and ends
  // up like the missing value of terrain 103.
  InfoPtr info = Load("LIST: 1\nT: 1001 6\nE: 101 300\nE: 102 -1\nE: 103\nE: 104 256\nE: 105 -2\nE: 106 x\n",
                      &printed);
  ASSERT_TRUE(info) << printed;
  EXPECT_EQ(printed, "");
  ExpectCapabilities(info.get(), {{1001, 101, 44}, {1001, 102, 255}, {1001, 103, 255}, {1001, 104, 0},
                                  {1001, 105, 254}, {1001, 106, 255}});
}

// The group asks for two entries and fills one. The second keeps its initial terrain 0 and unset
// capability, and terrain 0 matches whatever the first entry did not, so 151 gives 255 instead of
// the 0 of a failed lookup.
TEST_F(TerrainInfoTest, EntriesTheFileLeavesUnfilledMatchEveryTerrainWith255) {
  InfoPtr info = Load("LIST: 1\nT: 1001 2\nE: 150 3\n");
  ASSERT_TRUE(info);
  ExpectCapabilities(info.get(), {{1001, 150, 3}, {1001, 151, 255}, {1001, 65535, 255}});
}

// Lower classes and terrains are decided by the passability rules, so no lookup answers for them.
TEST_F(TerrainInfoTest, ClassesBelow1000AndTerrainsBelow100GiveNothing) {
  // Class 0 with terrain 0 would match each pair below, so the zeros come from the limits and not
  // from a missing entry. 1000 with 100 is the lowest pair that is let through.
  InfoPtr info = Load("LIST: 1\nT: 0 1\nE: 0 7\n");
  ASSERT_TRUE(info);
  ExpectCapabilities(info.get(), {{999, 150, 0}, {1001, 99, 0}, {0, 0, 0}, {1000, 100, 7}});
  // The lookup itself still finds the entry.
  const CGTerrainCap* entry = FindTerrainCapInGroups(info.get(), 999, 99);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->value, 7);
  ExpectCapabilities(nullptr, {{1001, 150, 0}});
}

// Groups are searched in file order and one without a fitting entry is passed over. For class
// 1001, terrain 150 stops in the class 0 group with 2; terrain 160 finds nothing there and takes 5
// from the first 1001 group, before the second one with 8. Class 1002 has just the class 0 group,
// so 160 finds nothing.
TEST_F(TerrainInfoTest, AnEveryClassGroupBeforeTheClassOwnGroupAnswersWhenItHasAnEntry) {
  InfoPtr info = Load("LIST: 3\nT: 0 1\nE: 150 2\nT: 1001 1\nE: 0 5\nT: 1001 1\nE: 0 8\n");
  ASSERT_TRUE(info);
  ExpectCapabilities(info.get(), {{1001, 150, 2}, {1001, 160, 5}, {1002, 150, 2}, {1002, 160, 0}});
  EXPECT_EQ(FindTerrainCapInGroups(info.get(), 1002, 160), nullptr);
}

TEST_F(TerrainInfoTest, AFaultyFileGivesNoGroups) {
  struct Case {
    const char* body;
    const char* message;
  };
  // The sizes on the LIST and T lines are fixed limits: one T or E line more than announced fails
  // the load. A group of size 0 is accepted by itself and fails at its first E line.
  const Case cases[] = {
      {"T: 1001 1\nE: 150 3\n", "Could not get list"},
      {"LIST: 70000\n", "Invalid list size"},
      {"LIST: -1\n", "Invalid list size"},
      {"LIST: many\n", "Could not get list"},
      {"LIST: 1\nT: 1001 1\nE: 150 3\nT: 1002 1\n", "Could not add terrain group capability (array overrun)"},
      {"LIST: 0\nT: 1001 1\n", "Could not add terrain group capability (array overrun)"},
      {"LIST: 1\nE: 150 3\n", "Capability object has not been defined"},
      {"LIST: 1\nT: 1001 1\nE: 150 3\nE: 160 4\n", "Could not add terrain group entry (array overrun)"},
      {"LIST: 1\nT: 1001 0\nE: 150 3\n", "Could not add terrain group entry (array overrun)"},
      {"LIST: 1\nT: 1001\n", "Invalid terrain group size"},
      {"LIST: 1\nT: 1001 65536\n", "Invalid terrain group size"},
      {"LIST: 1\nT:\n", "Invalid terrain group ID"},
      {"LIST: 1\nT: -1 1\n", "Invalid terrain group ID"},
      {"LIST: 1\nT: 1001 1\nE:\n", "Invalid terrain ID"},
      {"LIST: 1\nT: 1001 1\nE: 70000 3\n", "Invalid terrain ID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string printed;
    EXPECT_FALSE(Load(c.body, &printed));
    // Looks for the message within the output, since the cases give its beginning and not the
    // whole printed text.
    EXPECT_NE(printed.find(std::string("ERROR (LoadTerrainGroupInfo): ") + c.message), std::string::npos)
        << printed;
  }
}

// 65535 groups of 65535 entries would be gigabytes: the entries of one file are counted before any is made.
TEST_F(TerrainInfoTest, EntriesOfTheWholeFileAreBoundedBeforeTheyAreMade) {
  std::string body = "LIST: 65535\n";
  // 16 groups of 65535 entries make 1048560, which is 16 below the limit of 1048576.
  for (int i = 0; i < 16; ++i) body += "T: 1001 65535\n";
  InfoPtr info = Load(body);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->groups[15].entryCount, 65535);

  std::string printed;
  // 17 more entries bring the sum to 1048577, one over the limit, although that last group is
  // small.
  EXPECT_FALSE(Load(body + "T: 1001 17\n", &printed));
  EXPECT_NE(printed.find("ERROR (LoadTerrainGroupInfo): More than 1048576 terrain entries in one file"),
            std::string::npos)
      << printed;
}

TEST_F(TerrainInfoTest, AMissingFileGivesNoGroupsAndNoMessage) {
  ConsoleCapture capture;
  EXPECT_EQ(LoadTerrainGroupInfo(1), nullptr);
  EXPECT_EQ(capture.Take(), "");
}

// The first pass of the loop starts from a group that already holds two entries, so it also shows
// that a refused size empties a filled record. The info record is refused twice and then
// allocated, so a refusal does not spoil it for later use.
TEST(TerrainGroupRecordTest, SizesOutsideSixteenBitsAreRefusedAndLeaveNothing) {
  CGTerrainGroup group;
  ASSERT_TRUE(InitTerrainGroupEntries(&group, 2));
  EXPECT_EQ(group.entries[1].terrainID, 0);
  EXPECT_EQ(group.entries[1].value, kUnsetCapability);
  CGTerrainGroupInfo info;
  for (int n : {-1, 65536}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(InitTerrainGroupEntries(&group, n));
    EXPECT_EQ(group.entryCount, 0);
    EXPECT_EQ(group.entries, nullptr);
    EXPECT_FALSE(AllocTerrainGroups(&info, n));
    EXPECT_EQ(info.count, 0);
  }
  ASSERT_TRUE(AllocTerrainGroups(&info, 3));
  EXPECT_EQ(info.groups[2].groupID, 0);
  // A fresh group has ID 0 but no entries, so a search in it gives null.
  EXPECT_EQ(FindTerrainCapEntry(&info.groups[2], 150), nullptr);
}

// The sample scenario's own file loads whole, for the movement classes its creatures and boat use.
TEST(SampleTerrainInfoTest, Loads) {
  WorkFolder dir;
  dir.CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
  ConsoleCapture capture;
  InfoPtr info(LoadTerrainGroupInfo(1));
  ASSERT_TRUE(info) << capture.Take();
  // The Take streamed into the assertion above runs only if that assertion fails, so the whole
  // output is still there to compare.
  EXPECT_EQ(capture.Take(), "");
  ASSERT_EQ(info->count, 3);
  struct Case {
    std::uint16_t movementClass, terrain;
    int value;
  };
  // LAND 5 and WATER 6 of the tile set's terrains; BLOCKED 1 falls to the every-class group.
  for (const Case c : {Case{5, 5, 0}, Case{5, 6, 3}, Case{6, 6, 0}, Case{6, 5, 1}, Case{5, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << "class " << c.movementClass << " terrain " << c.terrain);
    const CGTerrainCap* entry = FindTerrainCapInGroups(info.get(), c.movementClass, c.terrain);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value, c.value);
    // Classes 5 and 6 lie below 1000, so the capability call gives 0 even where the entry just
    // found holds 3 or 1.
    EXPECT_EQ(GetTerrainCapability(info.get(), c.movementClass, c.terrain), 0);
  }
}

}  // namespace
