// Encounter groups: reading "egroup%d.dat" with its references, and rolling a group into its result list.
#include "data/encounter_groups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/definition_list.h"
#include "data/encounter_results.h"
#include "data/forced_roll.h"
#include "data/objdefs_test_folder.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

using GroupPtr = std::unique_ptr<CGEGroup>;

// "kind/subtractive/chance/creature/value/dice count/dice sides" per entry, then the adjustment.
std::string Describe(const CGEGroup& group) {
  // Positions in the entry list run from 1 to GetCount() inclusive, so the loop doesn't start at
  // 0. A slot without an entry shows as "-", which lets a test tell a half-filled list from a
  // shorter one.
  std::string text;
  for (int position = 1; position <= group.entries.GetCount(); ++position) {
    const auto* e = static_cast<const CGEGroupEntry*>(group.entries.Find(position));
    if (!e) {
      text += "- ";
      continue;
    }
    text += std::to_string(e->kind) + "/" + std::to_string(e->subtractive) + "/" + std::to_string(e->chance) + "/" +
            std::to_string(e->creatureID) + "/" + std::to_string(e->value) + "/" + std::to_string(e->diceCount) +
            "/" + std::to_string(e->diceSides) + " ";
  }
  return text + "adj " + std::to_string(group.adjValue) + "/" + std::to_string(group.adjDiceCount) + "/" +
         std::to_string(group.adjDiceSides);
}

// "amount x creature" per pair and the total, or "none" when the roll gives nothing.
std::string Roll(const CGEGroup* group, std::uint16_t met = 7) {
  // The total starts at -1, so a successful roll that failed to set it would show up in the text.
  CVPList* list = nullptr;
  std::int16_t total = -1;
  // A roll that gives nothing must leave the list pointer null. That is why this branch returns
  // without freeing anything.
  if (!ProcessEGroup(&list, &total, group, met)) {
    EXPECT_EQ(list, nullptr);
    return "none";
  }
  std::string text;
  for (int position = 1; position <= list->GetCount(); ++position) {
    if (const auto* spec = static_cast<const CGEncSpec*>(list->Find(position))) {
      text += std::to_string(spec->amount) + "x" + std::to_string(spec->creatureID) + " ";
    }
  }
  // The list from a successful roll belongs to the caller. It is freed only here, after the pairs
  // have been copied into the text.
  FreeEncSpecList(list);
  return text + "= " + std::to_string(total);
}

// Fixture that turns a piece of group text into a loaded group. Each Load() overwrites the same
// egroup1.dat and replaces printed_, so check the messages of one load before starting the next.
class EncounterGroupsTest : public ::testing::Test {
 protected:
  // Group 1 of the text as "DATA1/egroup1.dat", with what the load printed in printed_.
  GroupPtr Load(const std::string& text, std::uint16_t id = 1) {
    dir_.Write("DATA1/egroup1.dat", text);
    // The capture has to exist before LoadEGroup runs, or messages of the load would be missed.
    ConsoleCapture capture;
    GroupPtr group(LoadEGroup(1, 1, id));
    printed_ = capture.Take();
    return group;
  }

  // A group of the lines after a "GROUP:" line with enough slots for them.
  GroupPtr Group(const std::string& lines) {
    // The header names group 1 with 6 slots. Every "P:" or "S:" line uses one slot and one too
    // many discards the group, so pass at most 6 of them; "ADJTOTAL:" and "ID:" use none.
    GroupPtr group = Load("GROUP: 1 6\n" + lines);
    EXPECT_TRUE(group) << printed_;
    EXPECT_EQ(printed_, "");
    return group;
  }

  WorkFolder dir_;
  std::string printed_;
};

TEST_F(EncounterGroupsTest, ReadsTheWantedGroupOnly) {
  // Groups 2 and 3 surround the wanted one, and line ends are mixed on purpose. Dice are written
  // as count, sides, bonus: "S- 30 3 1 4 1" is chance 30, creature 3, one die of 4 plus 1. The
  // entry inside the block comment is skipped, so four of the five slots fill and the last prints
  // "-". "ID: 9" overrides creature 3 of the "%-" line.
  GroupPtr group = Load(
      "VORANTHIELKOSS DATA V1\r\n"
      "# a pack of rats\r\n"
      "GROUP: 2 3\n"
      "P: 50\n"
      "ADJTOTAL: 9\n"
      "GROUP: 1 5\n"
      "ADJTOTAL: 1 6 2\n"
      "P: 2 4\n"
      "ID: 7\n"
      "S: S- 30 3 1 4 1\r\n"
      "S: % 0 2 25\n"
      "/*\n"
      "S: S 100 3 1\n"
      "*/\n"
      "S: %- 100 3 1 10\n"
      "ID: 9\n"
      "UNKNOWN: 1 2 3\n"
      "GROUP: 3 2\n"
      "P: 1 2 3 4\n");
  ASSERT_TRUE(group) << printed_;
  EXPECT_EQ(printed_, "");
  // The primary's dice of two values get bonus 0, not the adjustment's bonus; "ID:" completes the entry read last.
  EXPECT_EQ(Describe(*group), "2/0/0/7/0/2/4 2/1/30/3/1/1/4 3/0/0/2/25/0/0 3/1/100/9/0/1/10 - adj 2/1/6");
}

TEST_F(EncounterGroupsTest, ReferencesAreFollowedEightDeepAndNoFurther) {
  // egroupN refers group 5 to egroupN+1 up to egroup10, which holds it.
  for (int n = 1; n <= 9; ++n) {
    // Each file also holds a group 4, which must not be taken for group 5. The reference of file 9
    // leads to egroup10.dat, written after the loop.
    dir_.Write("DATA1/egroup" + std::to_string(n) + ".dat",
               "GROUP: 4 1\nP: 1\nFILEIDREF: 5 " + std::to_string(n + 1) + "\n");
  }
  dir_.Write("DATA1/egroup10.dat", "GROUP: 5 1\nP: 12\n");
  ConsoleCapture capture;
  // Starting at file 2, the path 2 to 3 and on to 10 takes exactly eight references, the most
  // allowed.
  GroupPtr eight(LoadEGroup(1, 2, 5));
  ASSERT_TRUE(eight);
  EXPECT_EQ(Describe(*eight), "1/0/0/0/12/0/0 adj 0/0/0");
  EXPECT_EQ(capture.Take(), "");

  // Starting one file earlier makes it nine references, so the load gives up with a message
  // although group 5 does exist at the end.
  GroupPtr nine(LoadEGroup(1, 1, 5));
  EXPECT_FALSE(nine);
  EXPECT_EQ(capture.Take(), "ERROR (LoadEGroup FILEIDREF): Too many nested references\n");
}

TEST_F(EncounterGroupsTest, AGroupEndsAtTheNextGroupOrReference) {
  // Group 1 of this second file has primary value 8. An 8 in a result therefore proves that the
  // reference was followed, while 3 or 4 come from egroup1.dat.
  dir_.Write("DATA1/egroup2.dat", "GROUP: 1 1\nP: 8\n");
  struct Case {
    const char* text;
    const char* expected;
  };
  // In the first two cases the second "GROUP:" or the "FILEIDREF:" closes the group, so "P: 4" is
  // neither read nor reported as a second primary. In the third, the reference for group 3 is
  // passed over and the one for group 1 wins over the group 1 further down.
  const Case cases[] = {
      {"GROUP: 1 2\nP: 3\nGROUP: 1 2\nP: 4\n", "1/0/0/0/3/0/0 - adj 0/0/0"},
      {"GROUP: 1 2\nP: 3\nFILEIDREF: 1 2\nP: 4\n", "1/0/0/0/3/0/0 - adj 0/0/0"},
      {"FILEIDREF: 3 9\nFILEIDREF: 1 2\nGROUP: 1 1\nP: 4\n", "1/0/0/0/8/0/0 adj 0/0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GroupPtr group = Load(c.text);
    ASSERT_TRUE(group);
    EXPECT_EQ(Describe(*group), c.expected);
  }
  // A missing file, a missing group and a referenced file that is missing give none without a line.
  for (const char* text : {"GROUP: 2 1\nP: 1\n", "FILEIDREF: 1 9\nGROUP: 1 1\nP: 1\n", "GROUP: 1 0\n"}) {
    SCOPED_TRACE(text);
    // The last text also gives no group: a count of 0 without entry lines is silent, while the
    // same header followed by a "P:" line is an error. In the second text the group after the
    // broken reference isn't used as a fallback.
    EXPECT_FALSE(Load(text));
    EXPECT_EQ(printed_, "");
  }
  ConsoleCapture capture;
  EXPECT_EQ(LoadEGroup(1, 77, 1), nullptr);
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(EncounterGroupsTest, BadLinesOfTheWantedGroupDiscardIt) {
  struct Case {
    std::string text;
    std::string message;
  };
  // A missing count acts like 0, so even "ADJTOTAL:" finds no list. Counts up to 1024 are
  // accepted; 1025 and -1 fall just outside. The type of 600 characters is cut to 31 in the
  // message.
  const Case cases[] = {
      {"GROUP: 1 0\nP: 3\n", "ERROR (LoadEGroup): List has not been defined"},
      {"GROUP: 1\nADJTOTAL: 3\n", "ERROR (LoadEGroup): List has not been defined"},
      {"GROUP: 1 2\nADJTOTAL: 1 2 3 4\n", "ERROR (LoadEGroup/ADJTOTAL): Use 1 or 3 params"},
      {"GROUP: 1 2\nADJTOTAL:\n", "ERROR (LoadEGroup/ADJTOTAL): Use 1 or 3 params"},
      {"GROUP: 1 2\nP: 3\nP: 4\n", "ERROR (LoadEGroup): Primary entry already defined"},
      {"GROUP: 1 2\nP: 1 2 3 4\n", "ERROR (LoadEGroup/P): Use 1 or 3 params"},
      {"GROUP: 1 2\nP:\n", "ERROR (LoadEGroup/P): Use 1 or 3 params"},
      {"GROUP: 1 2\nS: S 100 3 1\n", "ERROR (LoadEGroup): Primary entry not defined"},
      {"GROUP: 1 2\nID: 3\n", "ERROR (LoadEGroup): Primary entry not defined"},
      {"GROUP: 1 2\nP: 3\nS: S 100 3\n", "ERROR (LoadEGroup/S): Use 4 or 6 params"},
      {"GROUP: 1 2\nP: 3\nS: S 100 3 1 2 3 4\n", "ERROR (LoadEGroup/S): Use 4 or 6 params"},
      {"GROUP: 1 2\nP: 3\nS: X 100 3 1\n", "ERROR (LoadEGroup/S): Invalid type X"},
      {"GROUP: 1 2\nP: 3\nS: " + std::string(600, 'x') + " 100 3 1\n",
       "ERROR (LoadEGroup/S): Invalid type " + std::string(31, 'x')},
      {"GROUP: 1 2\nP: 3\nID:\n", "ERROR (LoadEGroup/ID): Missing creature ID"},
      {"GROUP: 1 1\nP: 3\nS: S 100 3 1\n", "ERROR (LoadEGroup): More entries than the 1 of group 1"},
      {"GROUP: 1 1025\nP: 3\n", "ERROR (LoadEGroup): Invalid entry count 1025 (0 to 1024)"},
      {"GROUP: 1 -1\nP: 3\n", "ERROR (LoadEGroup): Invalid entry count -1 (0 to 1024)"},
      {"FILEIDREF: 1\nGROUP: 1 1\nP: 3\n", "ERROR (LoadEGroup FILEIDREF): Missing file number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_FALSE(Load(c.text));
    // The comparison covers all output, so a bad line must give one message and no follow-up
    // errors from the lines after it.
    EXPECT_EQ(printed_, c.message + "\n");
  }
  // Outside the wanted group the same lines are passed over.
  GroupPtr group = Load("P: 1 2 3 4\nS: X\nID:\nADJTOTAL:\nGROUP: 1 1\nP: 2\n");
  ASSERT_TRUE(group);
  EXPECT_EQ(printed_, "");
}

TEST_F(EncounterGroupsTest, SubtractiveEntriesSwapCreaturesOfThePrimary) {
  struct Case {
    const char* lines;
    const char* expected;
  };
  // A subtractive amount is taken out of the primary, but at least one primary creature stays: 2
  // with "S- 5" swaps only 1, and 1 with "S- 5" swaps none. With a primary of 0 there is nothing
  // to swap, so only the plain entry remains. A negative amount such as -2 adds no pair.
  const Case cases[] = {
      {"P: 10\nS: S- 100 3 3\n", "7x7 3x3 = 10"},
      {"P: 2\nS: S- 100 3 5\n", "1x7 1x3 = 2"},
      {"P: 1\nS: S- 100 3 5\n", "1x7 = 1"},
      {"P: 0\nS: S 100 3 4\nS: S- 100 2 1\n", "4x3 = 4"},
      {"P: 20\nS: % 100 3 25\n", "20x7 5x3 = 25"},
      {"P: 20\nS: %- 0 3 25\n", "15x7 5x3 = 20"},
      // A percentage that rounds to nothing still brings one.
      {"P: 3\nS: % 100 3 10\n", "3x7 1x3 = 4"},
      {"P: 4\nID: 2\nS: S 100 3 -2\n", "4x2 = 4"},
      {"P: 0\n", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    GroupPtr group = Group(c.lines);
    ASSERT_TRUE(group);
    // The 7 in the expected texts is Roll()'s default for the creature met. It stands in for a
    // primary without an "ID:" line; "ID: 2" takes precedence over it.
    EXPECT_EQ(Roll(group.get()), c.expected);
  }
}

TEST_F(EncounterGroupsTest, ChancesAndDiceFollowTheDraws) {
  GroupPtr half = Group("P: 4\nS: S 50 3 2\n");
  // The entry joins when the draw is at most its chance, so with a chance of 50 a draw of 50 is in
  // and 51 is out.
  ASSERT_TRUE(ForceNextRoll(1, 100, 50));
  EXPECT_EQ(Roll(half.get()), "4x7 2x3 = 6");
  ASSERT_TRUE(ForceNextRoll(1, 100, 51));
  EXPECT_EQ(Roll(half.get()), "4x7 = 4");

  // Chances of 0 and 100 draw nothing: the next draw is still the forced one.
  GroupPtr always = Group("P: 4\nS: S 0 3 2\nS: S 100 2 1\n");
  ASSERT_TRUE(ForceNextRoll(1, 100, 99));
  EXPECT_EQ(Roll(always.get()), "4x7 2x3 1x2 = 7");
  EXPECT_EQ(RandomInt(1, 100), 99);

  GroupPtr dice = Group("P: 1 6 2\n");
  // One die of 6 plus 2: the forced 4 gives 6.
  ASSERT_TRUE(ForceNextRoll(1, 6, 4));
  EXPECT_EQ(Roll(dice.get()), "6x7 = 6");

  GroupPtr percent = Group("P: 20\nS: % 100 3 1 10 10\n");
  // For a percent entry the dice give the percentage: 5 plus 10 is 15, and 15 percent of 20 is 3.
  ASSERT_TRUE(ForceNextRoll(1, 10, 5));
  EXPECT_EQ(Roll(percent.get()), "20x7 3x3 = 23");

  GroupPtr adjusted = Group("ADJTOTAL: 1 20\nP: 2\nS: S 100 3 1\n");
  // The rolled amounts 2 and 1 make 3. The forced total of 9 is three times that, so they become 6
  // and 3.
  ASSERT_TRUE(ForceNextRoll(1, 20, 9));
  EXPECT_EQ(Roll(adjusted.get()), "6x7 3x3 = 9");
}

TEST_F(EncounterGroupsTest, ATotalAdjustmentRescalesTheAmounts) {
  struct Case {
    const char* lines;
    const char* expected;
  };
  // Amounts keep their proportions: 4 and 2 scaled to 12 become 8 and 4. When a share isn't whole,
  // the amounts still add up to the total: 5 over two equal entries is 2.5 each and comes out as 3
  // and 2. In the range case 200 percent of 30000 would be 60000, so both that amount and the sum
  // stop at 32767.
  const Case cases[] = {
      {"ADJTOTAL: 12\nP: 4\nS: S 100 3 2\n", "8x7 4x3 = 12"},
      {"ADJTOTAL: 5\nP: 1\nS: S 100 3 1\n", "3x7 2x3 = 5"},
      {"ADJTOTAL: 2\nP: 4\nS: S 100 3 4\n", "1x7 1x3 = 2"},
      {"ADJTOTAL: 6\nP: 4\nS: S 100 3 2\n", "4x7 2x3 = 6"},
      // A total below the number of kinds still leaves each kind 1: the total is what they add up to.
      {"ADJTOTAL: 1\nP: 2\nS: S 100 3 1\n", "1x7 1x3 = 2"},
      // Nothing rolled: nothing to scale, so nothing is made (no total without creatures).
      {"ADJTOTAL: 5\nP: 0\n", "none"},
      // A total below 1 leaves the group as rolled.
      {"ADJTOTAL: -4\nP: 3\n", "3x7 = 3"},
      // Amounts and totals stay inside the signed 16-bit range.
      {"P: 30000\nS: % 100 3 200\n", "30000x7 32767x3 = 32767"},
      {"ADJTOTAL: 32767\nP: 1\nS: S 100 3 1\n", "16384x7 16383x3 = 32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    GroupPtr group = Group(c.lines);
    ASSERT_TRUE(group);
    EXPECT_EQ(Roll(group.get()), c.expected);
  }
}

TEST_F(EncounterGroupsTest, RollErrorsGiveNothing) {
  // Entries are built by hand because a "P:" line has no type field, so group text can't ask for a
  // subtractive or percent primary.
  auto entry = [](std::uint8_t kind, std::uint8_t subtractive, std::int16_t value) {
    auto* e = new CGEGroupEntry();
    e->kind = kind;
    e->subtractive = subtractive;
    e->value = value;
    return e;
  };
  struct Case {
    CGEGroupEntry* first;
    CGEGroupEntry* second;
    const char* message;
  };
  const Case cases[] = {
      {entry(kEGroupFixed, 1, 3), nullptr, "ERROR (ProcessEGroup): Subtractive flag not allowed for primary entry"},
      {entry(kEGroupPercent, 0, 3), nullptr, "ERROR (GetAmount): Entry type 3 not allowed for primary entry"},
      {entry(kEGroupFixed, 0, 0), entry(kEGroupPercent, 0, 50), "ERROR (GetAmount): Primary entry not yet processed"},
      {entry(9, 0, 3), nullptr, "ERROR (GetAmount): Entry type 9 not defined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CGEGroup group;
    ASSERT_EQ(group.entries.Init(2), 1);
    // The primary is whatever sits in position 1. For one-entry cases slot 2 stays empty.
    group.entries.SetAt(1, c.first);
    if (c.second) group.entries.SetAt(2, c.second);
    ConsoleCapture capture;
    EXPECT_EQ(Roll(&group), "none");
    EXPECT_EQ(capture.Take(), std::string(c.message) + "\n");
  }
  // A group whose list was never set up and a null group both return 0 and leave the caller's list
  // pointer alone.
  CGEGroup empty;
  CVPList* list = nullptr;
  EXPECT_EQ(ProcessEGroup(&list, nullptr, &empty, 1), 0);
  EXPECT_EQ(ProcessEGroup(&list, nullptr, nullptr, 1), 0);
  EXPECT_EQ(list, nullptr);
}

TEST_F(EncounterGroupsTest, InitAndDestroyLeaveEmptyRecords) {
  CGEGroupEntry e;
  e.kind = 2;
  e.creatureID = 5;
  InitEGroupEntry(&e);
  EXPECT_EQ(e.kind, 0);
  EXPECT_EQ(e.creatureID, 0);

  GroupPtr group = Group("ADJTOTAL: 4\nP: 3\n");
  ASSERT_TRUE(group);
  InitEGroup(group.get());
  // The text has no "-", so InitEGroup drops the slots themselves and doesn't just empty them.
  EXPECT_EQ(Describe(*group), "adj 0/0/0");
}

// The sample scenario's group file loads, and its creatures are creatures of its definitions.
TEST(SampleScenarioTest, EncounterGroupsNameItsCreatures) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(ORVANEL_GAME_DIR);
  ConsoleCapture capture;
  CVPList* raw = nullptr;
  ASSERT_EQ(LoadCreateDefs(&raw, 'C', 1), 1);
  DefListPtr defs(raw);
  const CCreatureDefList creatures(defs.get());
  int groups = 0;
  for (std::uint16_t id = 1; id <= 3; ++id) {
    GroupPtr group(LoadEGroup(1, 1, id));
    ASSERT_TRUE(group) << id;
    ++groups;
    for (int position = 1; position <= group->entries.GetCount(); ++position) {
      const auto* e = static_cast<const CGEGroupEntry*>(group->entries.Find(position));
      // Creature 0 in the primary means the creature met at roll time, so there is no definition
      // to look up. A 0 in any other position is still checked.
      if (!e || (position == 1 && e->creatureID == 0)) continue;
      EXPECT_NE(creatures.Get(e->creatureID), nullptr) << "group " << id << " entry " << position;
    }
    CVPList* list = nullptr;
    // The total is optional: a null pointer is accepted even when the roll succeeds.
    ASSERT_EQ(ProcessEGroup(&list, nullptr, group.get(), 1), 1);
    FreeEncSpecList(list);
  }
  EXPECT_EQ(groups, 3);
  EXPECT_EQ(capture.Take(), "");
  std::filesystem::current_path(old);
}

}  // namespace
