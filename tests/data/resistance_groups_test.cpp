// Resistance groups: lookups, the chance roll and the file "resistance.dat".
#include "data/resistance_groups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/forced_roll.h"
#include "framework/random.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

// FreeResistanceList is the counterpart of the loader, so the list goes through it and not through
// a plain delete. Since the pointer owns the list, it is freed even when an ASSERT leaves the test
// early.
struct GroupsDeleter {
  void operator()(CVPList* list) const { FreeResistanceList(list); }
};
using GroupsPtr = std::unique_ptr<CVPList, GroupsDeleter>;

// Load puts this line in front of each body, so the bodies in the tests begin with the first line
// after the header.
constexpr const char* kHeader = "VORANTHIELKOSS DATA V1\n";

// The loader finds its file through "DATA%d", so each test works in a fresh folder.
class ResistanceGroupsTest : public ::testing::Test {
 protected:
  // Writes the body as the resistance file of DATA1 and loads it as number 1. The capture begins
  // after the write, so printed receives what the loader itself said; a caller that passes no
  // string does not see the messages.
  GroupsPtr Load(const std::string& body, std::string* printed = nullptr) {
    dir_.Write("DATA1/resistance.dat", kHeader + body);
    ConsoleCapture capture;
    GroupsPtr groups(LoadResistanceListFile(1));
    if (printed) *printed = capture.Take();
    return groups;
  }

  // Gives back the text that DisplayResistanceGroup prints and, through result, its return value,
  // so one call can check both.
  static std::string Shown(const CVPList* groups, std::uint16_t id, int* result = nullptr) {
    ConsoleCapture capture;
    const int shown = DisplayResistanceGroup(groups, id);
    if (result) *result = shown;
    return capture.Take();
  }

  WorkFolder dir_;
};

TEST_F(ResistanceGroupsTest, ReadsGroupsEntriesAndImmunities) {
  std::string printed;
  GroupsPtr groups = Load(
      "# two groups\r\n"
      "LIST: 4\r\n"
      "RG: 3 4\r\n"
      "E: 5 50\r\n"
      "/* a block\n"
      "E: 9 9\n"
      "*/\n"
      "IMMUNE: 7 8\r\n"
      "E: 6 0 the rest of an entry line is passed over\n"
      "RG: 1 1\n"
      "IMMUNE: 2\n",
      &printed);
  ASSERT_TRUE(groups) << printed;
  EXPECT_EQ(printed, "");
  // Group 3 has four slots: E fills one, IMMUNE fills two with chance 100, and the last E fills
  // the fourth, in file order. The E line inside the block comment takes no slot; if it were read,
  // five entries would exceed the size of 4.
  EXPECT_EQ(Shown(groups.get(), 3), "5: 50, 7: 100, 8: 100, 6: 0\n");
  EXPECT_EQ(Shown(groups.get(), 1), "2: 100\n");
  const CGResGroupEntry* seven = FindResistanceGroupEntry(groups.get(), 3, 7);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->chance, 100);
  EXPECT_EQ(FindResistanceGroupEntry(groups.get(), 3, 9), nullptr);
}

TEST_F(ResistanceGroupsTest, LookupsAnswerNothingForWhatIsNotThere) {
  GroupsPtr groups = Load("LIST: 3\nRG: 2 2\nE: 4 30\n");
  ASSERT_TRUE(groups);
  struct Case {
    const CVPList* groups;
    std::uint16_t id, type;
  };
  // The rows try a null list, group 0, type 0, group 1 (within the list but never defined), group
  // 9 (past LIST: 3) and type 5, which group 2 does not hold.
  const Case cases[] = {{nullptr, 2, 4}, {groups.get(), 0, 4}, {groups.get(), 2, 0},
                        {groups.get(), 1, 4}, {groups.get(), 9, 4}, {groups.get(), 2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "group " << c.id << " type " << c.type);
    EXPECT_EQ(FindResistanceGroupEntry(c.groups, c.id, c.type), nullptr);
    // The rows with another type name group 2, which exists and would be shown, so only the rows
    // of type 4 go on to the display check.
    if (c.type != 4) continue;
    // Starting at -1 makes the expected 0 a value that the call really returned.
    int result = -1;
    EXPECT_EQ(Shown(c.groups, c.id, &result), "");
    EXPECT_EQ(result, 0);
  }
  // The slot the file left unfilled resists nothing and is not shown.
  EXPECT_EQ(Shown(groups.get(), 2), "4: 30\n");
}

TEST_F(ResistanceGroupsTest, ALaterGroupOfTheSameIdReplacesTheEarlier) {
  // The two groups differ in size and in entry type, so a merge of both would show "4: 30" as
  // well.
  GroupsPtr groups = Load("LIST: 2\nRG: 1 1\nE: 4 30\nRG: 1 2\nE: 6 60\n");
  ASSERT_TRUE(groups);
  EXPECT_EQ(Shown(groups.get(), 1), "6: 60\n");
}

// Any error discards every group read, so a half-read file never reaches the game.
TEST_F(ResistanceGroupsTest, AnyErrorDiscardsTheWholeFile) {
  struct Case {
    const char* body;
    const char* message;
  };
  // Each body breaks one rule near its limit: chance 101 is one above the top, group 3 lies one
  // past a list of two, and a group of size 3 fails on its fourth entry. An immunity takes a slot
  // like an entry, so two of them overflow size 1.
  const Case cases[] = {
      {"RG: 1 1\nE: 2 50\n", "Could not get list"},
      {"LIST: 2\nRG: 1 2\nE: 2 101\n", "Invalid chance"},
      {"LIST: 2\nRG: 1 2\nE: 0 50\n", "Invalid resistance type"},
      {"LIST: 2\nRG: 1 2\nE: 2\n", "Invalid chance"},
      {"LIST: 2\nRG: 1 2\nIMMUNE: 3 # fire\n", "Invalid resistance type"},
      {"LIST: 2\nRG: 1 2\nIMMUNE: 3x\n", "Invalid resistance type"},
      {"LIST: 2\nRG: 1 2\nIMMUNE:\n", "IMMUNE needs a resistance type"},
      {"LIST: 2\nRG: 2 3\nE: 1 10\nE: 2 20\nE: 3 30\nE: 4 40\n", "Size 3 exceeded for group 2"},
      {"LIST: 2\nRG: 2 1\nIMMUNE: 1 2\n", "Size 1 exceeded for group 2"},
      {"LIST: 2\nE: 1 10\n", "Entry outside a group"},
      {"LIST: 2\nIMMUNE: 1\n", "Entry outside a group"},
      {"LIST: 2\nRG: 0 1\n", "Invalid group ID"},
      {"LIST: 2\nRG: 1 0\n", "Invalid group size"},
      {"LIST: 2\nRG: 1\n", "Invalid group size"},
      {"LIST: 2\nRG: 3 1\n", "Could not add group 3 to list"},
      {"LIST: 2\nRG: 1 4000000000\n", "Invalid group size"},
      {"LIST: 99999999\n", "Invalid list size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string printed;
    GroupsPtr groups = Load(c.body, &printed);
    EXPECT_FALSE(groups);
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
  }
  // The good group read before the error goes with the rest.
  std::string printed;
  // Group 1 is complete and valid here; only the chance of 101 in group 2 is wrong, yet no list
  // comes back.
  EXPECT_FALSE(Load("LIST: 2\nRG: 1 1\nE: 5 50\nRG: 2 1\nE: 6 101\n", &printed));
  EXPECT_NE(printed.find("ERROR (LoadResistanceList): Failed"), std::string::npos);
}

TEST_F(ResistanceGroupsTest, SlotsOfTheWholeFileAreBoundedBeforeTheyAreMade) {
  std::string body = "LIST: 2\n";
  // Sixteen groups of 65535 make 1048560 slots, 16 below the limit of 1048576, and the seventeenth
  // brings the sum to 1114095. They share ID 1, so the slots of replaced groups must count too, or
  // the limit would not be reached.
  for (int i = 0; i < 17; ++i) body += "RG: 1 65535\n";
  std::string printed;
  EXPECT_FALSE(Load(body, &printed));
  EXPECT_NE(printed.find("More than 1048576 entry slots in one file"), std::string::npos) << printed;
}

TEST_F(ResistanceGroupsTest, AMissingFileGivesNoGroupsAndNoMessage) {
  ConsoleCapture capture;
  EXPECT_EQ(LoadResistanceListFile(1), nullptr);
  EXPECT_EQ(capture.Take(), "");
}

TEST(ResistanceRollTest, FullChanceNeverRollsAndOthersRollOneToHundred) {
  EXPECT_EQ(RollResistanceChance(nullptr), 0);
  // The state is still 77 after the roll, which shows that a chance of 100 drew no random number.
  // A draw here would shift every later roll that depends on the seed.
  SetRandomSeed(77);
  const CGResGroupEntry always{3, 100};
  EXPECT_EQ(RollResistanceChance(&always), 1);
  EXPECT_EQ(GetRandomState(), 77u);

  const CGResGroupEntry forty{3, 40};
  struct Case {
    int roll, resisted;
  };
  // A roll equal to the chance still resists: with 40, the rolls 1 to 40 succeed and 41 to 100
  // fail. The rows test both sides of that edge and both ends of the range.
  for (const Case c : {Case{40, 1}, Case{41, 0}, Case{1, 1}, Case{100, 0}}) {
    SCOPED_TRACE(c.roll);
    ASSERT_TRUE(ForceNextRoll(1, 100, c.roll));
    EXPECT_EQ(RollResistanceChance(&forty), c.resisted);
  }
}

TEST(ResistanceGroupEntriesTest, ClearingZeroesTheFirstCount) {
  CGResGroupEntry entries[3] = {{1, 10}, {2, 20}, {3, 30}};
  // Only two of the three entries are passed as the count, so the third shows that nothing past
  // the count is written.
  ClearResGroupEntries(entries, 2);
  EXPECT_EQ(entries[0].type + entries[0].chance + entries[1].type + entries[1].chance, 0);
  EXPECT_EQ(entries[2].type, 3);
}

// The sample scenario's own file loads whole.
TEST(SampleResistanceFileTest, Loads) {
  WorkFolder dir;
  dir.CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
  ConsoleCapture capture;
  GroupsPtr groups(LoadResistanceListFile(1));
  // The streamed Take runs only if the assertion fails, so on success the text is still there for
  // the check that it is empty.
  ASSERT_TRUE(groups) << capture.Take();
  EXPECT_EQ(capture.Take(), "");
  // Group IDs start at 1 and run up to the count of the list, so this also demands that the sample
  // file leaves no ID without a group.
  for (std::uint16_t id = 1; id <= groups->GetCount(); ++id) {
    SCOPED_TRACE(id);
    EXPECT_NE(GetResistanceGroup(groups.get(), id), nullptr);
  }
  // The fen wisp is made of cold marsh-light: chill never harms it.
  const CGResGroupEntry* chill = FindResistanceGroupEntry(groups.get(), 1, 2);
  ASSERT_NE(chill, nullptr);
  EXPECT_EQ(chill->chance, 100);
}

}  // namespace
