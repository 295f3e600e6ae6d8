// The map start string: arrival letters that open the options after them, creatures removed, triggers marked
// done, and words it refuses.
#include <gtest/gtest.h>

#include <string>

#include "support/console_capture.h"
#include "world/world_fixture.h"

namespace {

using namespace worldtest;

// The TD strings below spell this number out as text, so a change here needs the same change in
// "TD 5", and 6 must stay a number that AddTrigger does not add.
constexpr std::uint16_t kTriggerID = 5;

// Fixture with helpers that set up creatures and triggers for ProcessMapStartString. A creature is
// recorded in two places, the creature list and the cell index with its overlay, and the tests
// check that a removal clears both.
class MapStartStringTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InstallMap(10, 5);
    AddCreatureDef(1, kFigure);
  }

  // A creature of the list standing on its cell, in the index.
  void PlaceCreature(int position, int x, int y) {
    AddCreature(position, 1, x, y);
    // The ASSERT leaves this helper alone on failure; the calling test runs on. The list entry
    // comes first, and the index then refers to the creature by that same list position.
    ASSERT_EQ(game.SetObjectOverlayAndQMap(x, y, kFigure, kFigure, kObjectKindCreature, position), 1);
  }

  // Creatures at list positions 1, 2 and 4; position 3 is empty.
  void PlaceCreatures() {
    PlaceCreature(1, 1, 1);
    PlaceCreature(2, 2, 1);
    PlaceCreature(4, 4, 1);
  }

  // '1' for each of list positions 1 to 4 that still holds a creature.
  std::string Remaining() const {
    std::string held;
    // The characters run in list order, so the first one speaks for position 1. PlaceCreatures
    // alone gives "1101", because position 3 was never filled.
    for (int position = 1; position <= 4; ++position) held += game.creatureObjs->Find(position) ? '1' : '0';
    return held;
  }

  // Gives the map a new trigger list holding a single trigger, and returns that trigger so a test
  // can read its flags. The TD test does so before it resets game.triggers.
  CGTrigger* AddTrigger() {
    game.triggers.reset(new CVPIList);
    game.triggers->Init(4, 0);
    auto* trigger = new CGTrigger;
    game.triggers->Add(kTriggerID, trigger);
    return trigger;
  }
};

TEST_F(MapStartStringTest, CreaturesGoUpToTheFirstEmptySlotOnlyAfterALetterOfTheArrival) {
  struct Case {
    const char* text;
    std::uint8_t arrival;
    const char* remaining;
  };
  // Words are read from left to right. In "S CRA" with a southern arrival, S matches and CRA
  // clears positions 1 and 2, then stops at the empty 3, so 4 survives and the result is "0001".
  // With a northern arrival S does not match and CRA is passed over without an error.
  const Case cases[] = {
      {"S CRA", kArrivalSouth, "0001"},
      {"S CRA", kArrivalNorth, "1101"},
      {"CRA S", kArrivalSouth, "1101"},   // the flag is not yet set when CRA is read
      {"N S CRA", kArrivalNorth, "0001"},  // once set, a later letter keeps it
      {"O  CRA", kArrivalOther, "0001"},
      {"", kArrivalSouth, "1101"},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    // List and index are both rebuilt for each case, since a case that removes creatures would
    // otherwise leave the next one short of them.
    game.creatureObjs.reset();
    ASSERT_EQ(game.CreateQMap(), 1);
    PlaceCreatures();
    EXPECT_EQ(game.ProcessMapStartString(c.text, c.arrival), 1) << c.text;
    EXPECT_EQ(Remaining(), c.remaining) << c.text << " arrival " << int{c.arrival};
    const bool gone = c.remaining[0] == '0';
    // Asking with kind 0 finds whatever lies on top of the cell, so a null here means that the
    // cell is empty and not merely free of creatures.
    EXPECT_EQ(game.GetQMapObjAtPos(1, 1, 0, 0) == nullptr, gone) << c.text;
    EXPECT_EQ(OverlayAt(1, 1), gone ? 0 : kFigure) << c.text;
    EXPECT_NE(game.GetQMapObjAtPos(4, 1, kObjectKindCreature, 0), nullptr) << "past the empty slot";
  }
  // The capture spans the whole loop, so this one check covers the skipped options and the empty
  // string too.
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(MapStartStringTest, ACreatureUnderAnItemLosesItsOwnEntryAndTheItemStaysOnTop) {
  AddItemDef(1, kWater);
  PlaceCreature(1, 3, 2);
  // The item goes onto the cell after the creature and so lies above it. The removal has to take
  // an entry from below the top and leave the item's tile showing.
  AddItem(1, 1, 3, 2);
  ASSERT_EQ(game.SetObjectOverlayAndQMap(3, 2, kWater, kWater, kObjectKindItem, 1), 1);
  game.currentCreature = static_cast<CGCreatureObj*>(game.creatureObjs->Find(1));
  // An off-map creature has no entry to lose; it goes from the list all the same.
  AddCreature(2, 1, 3, 2)->state = kObjStateOffMap;

  EXPECT_EQ(game.ProcessMapStartString("D CRA", kArrivalDown), 1);
  EXPECT_EQ(game.creatureObjs->Find(1), nullptr);
  EXPECT_EQ(game.creatureObjs->Find(2), nullptr);
  // The pointer was set to the creature at position 1; left as it was, it would still point to a
  // creature that is gone from the list.
  EXPECT_EQ(game.currentCreature, nullptr);
  const CQMapNode* top = game.GetQMapObjAtPos(3, 2, 0, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->kind, kObjectKindItem);
  EXPECT_EQ(top->next, 0) << "the creature's entry is gone from under it";
  EXPECT_EQ(OverlayAt(3, 2), kWater);
}

TEST_F(MapStartStringTest, TDMarksTheTriggerDoneWhenTheArrivalMatches) {
  CGTrigger* trigger = AddTrigger();
  ConsoleCapture capture;
  // Without a matching letter TD changes nothing, yet the call still returns 1: a skipped option
  // counts as success.
  EXPECT_EQ(game.ProcessMapStartString("TD 5", kArrivalSouth), 1);
  EXPECT_EQ(trigger->flags & kTriggerFlagDone, 0) << "no letter has matched";
  EXPECT_EQ(game.ProcessMapStartString("W TD 5", kArrivalWest), 1);
  EXPECT_EQ(trigger->flags & kTriggerFlagDone, kTriggerFlagDone);
  EXPECT_EQ(capture.Take(), "");

  // The trigger list exists but has no number 6, which is an error. Below, with no trigger list at
  // all, the same option returns 1.
  EXPECT_EQ(game.ProcessMapStartString("W TD 6", kArrivalWest), 0);
  EXPECT_EQ(capture.Take(), "ERROR (ProcessMapStartString TD): Invalid trigger 6\n");
  EXPECT_EQ(game.ProcessMapStartString("W TD", kArrivalWest), 0);
  EXPECT_EQ(capture.Take(), "ERROR (ProcessMapStartString TD): Missing param\n");
  game.triggers.reset();
  EXPECT_EQ(game.ProcessMapStartString("W TD 5", kArrivalWest), 1) << "a map without triggers";
}

TEST_F(MapStartStringTest, UnknownAndOverlongWordsAreRefusedAndWordsPastTheSixtyFourthAreNotRead) {
  std::string words63, words64;
  // E is a valid letter that does not match the southern arrival, so it fills up the word count
  // without any effect of its own.
  for (int i = 0; i < 63; ++i) words63 += "E ";
  words64 = words63 + "E ";
  const std::string longWord(5000, 'A');
  // A word is kept to 63 characters, so the message for the word of 5000 letters shows 63 of them.
  const std::string cut(63, 'A');
  struct Case {
    std::string text;
    int result;
    std::string printed;
  };
  // After 63 words X is the 64th and is refused; after 64 it is the 65th and is not read, so the
  // call returns 1. "S XY CRA" ends at XY before CRA can run. The last case shows that CRA must be
  // the whole word: its message holds CRA and 60 more letters, 63 in all.
  const Case cases[] = {
      {"X", 0, "ERROR (ProcessMapStartString): Invalid option: X\n"},
      {"S XY CRA", 0, "ERROR (ProcessMapStartString): Invalid option: XY\n"},
      {"s", 0, "ERROR (ProcessMapStartString): Invalid option: s\n"},
      {words63 + "X", 0, "ERROR (ProcessMapStartString): Invalid option: X\n"},
      {words64 + "X", 1, ""},
      {"S " + longWord, 0, "ERROR (ProcessMapStartString): Invalid option: " + cut + "\n"},
      {"S CRA" + longWord, 0, "ERROR (ProcessMapStartString): Invalid option: CRA" + cut.substr(3) + "\n"},
  };
  // The creatures are placed once for the whole table, because no case may remove one. The check
  // after the loop relies on that.
  PlaceCreatures();
  ConsoleCapture capture;
  for (const Case& c : cases) {
    EXPECT_EQ(game.ProcessMapStartString(c.text.c_str(), kArrivalSouth), c.result) << c.text.substr(0, 20);
    EXPECT_EQ(capture.Take(), c.printed) << c.text.substr(0, 20);
  }
  EXPECT_EQ(Remaining(), "1101") << "no word removed a creature";
}

}  // namespace
