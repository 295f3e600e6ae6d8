// Random encounter tables: the file "enctab%d.dat", the weighted pick and the gates of the per-turn roll.
#include "data/enc_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "data/forced_roll.h"
#include "framework/console.h"
#include "framework/random.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

using TablePtr = std::unique_ptr<CGEncTable>;

// The numbers stored for the words CREATURE, TRIGGER and SCRIPT. A file may also give a kind
// directly as a number, as the 12 in the first test below.
constexpr std::uint16_t kCreature = 1;
constexpr std::uint16_t kTrigger = 5;
constexpr std::uint16_t kScript = 6;

// Works in a fresh folder, because the loader finds its file through "DATA%d".
class EncTableTest : public ::testing::Test {
 protected:
  // 1 or 0 as the loader answers, the table in *table, and what it printed in *printed.
  int Load(const std::string& text, TablePtr* table, std::string* printed) {
    dir_.Write("DATA1/enctab7.dat", text);
    // A marker that is only compared and never followed. It shows that a failed load leaves the
    // caller's pointer alone rather than setting it to null.
    CGEncTable* untouched = reinterpret_cast<CGEncTable*>(&dir_);
    CGEncTable* raw = untouched;
    ConsoleCapture capture;
    const int ok = LoadEncTableFile(&raw, 1, 7);
    *printed = capture.Take();
    if (!ok) {
      EXPECT_EQ(raw, untouched);
      return 0;
    }
    // The loader hands over a raw pointer that the caller owns. It is taken over only after
    // success, since before that it may still be the marker.
    table->reset(raw);
    return 1;
  }

  // A table that loads; what it printed must be expected.
  TablePtr LoadOk(const std::string& text, const std::string& expected = "") {
    TablePtr table;
    std::string printed;
    // A failed load is recorded but does not stop here, so null can come back and the tests assert
    // on the result before using it.
    EXPECT_EQ(Load(text, &table, &printed), 1);
    EXPECT_EQ(printed, expected);
    return table;
  }

  WorkFolder dir_;
};

// Entries of weights 10, 30 and 60 (cumulative 10, 40, 100), so a weighted draw has the range of a percent draw.
TablePtr MakeTable(int period, int chance, int maximum) {
  TablePtr table(new CGEncTable());
  EXPECT_EQ(InitEncTable(table.get(), 3), 1);
  InitEncTableParams(table.get(), period, chance, maximum);
  const int weights[] = {10, 30, 60};
  for (int i = 0; i < 3; ++i) {
    CGEncEntry* entry = nullptr;
    // The entry comes back through the pointer but belongs to the table, so it is filled in place
    // and not freed here. Its value, 1 to 3, serves as a name by which the tests recognise which
    // entry was picked.
    EXPECT_EQ(AddEncEntry(table.get(), &entry, weights[i]), 1);
    entry->value = static_cast<std::uint16_t>(i + 1);
  }
  return table;
}

// Maps no entry to 0, which is unambiguous because the values given to entries in these tests
// start at 1.
int ValueOf(const CGEncEntry* entry) { return entry ? entry->value : 0; }

TEST_F(EncTableTest, ReadsTheTableLineByLineByFirstWord) {
  TablePtr table = LoadOk(
      "VORANTHIELKOSS DATA V1\r\n"
      "# entries may come before the table line: the file is read again from its start\r\n"
      "ENC: 10 CREATURE 3\r\n"
      "TCAP: WATER\r\n"
      "  ENCTABLE: 5 3 40 2 the rest of the line is passed over\r\n"
      "ENCTABLE: 9 9 9 9 only the first table line counts\n"
      "/* no comment blocks here: the next line still counts\n"
      "ENC: 20 TRIGGER 65537\n"
      "TEMPDEF\n"
      "TCAP: 77\n"
      "ENC: 5 12 9\n"
      "ENC: 1 SCRIPT\n"
      "ENC:5 CREATURE 1 is no key, neither is\n"
      "FILL: 1\n"
      "FILL\n"
      "AGRO: 300\n");
  ASSERT_NE(table, nullptr);
  // The first "ENCTABLE:" line counts, and the later one with its nines changes nothing. The entry
  // before it is kept as well, because the capacity is found first and the file is then read from
  // its start for the entries.
  EXPECT_EQ(table->capacity, 5);
  EXPECT_EQ(table->period, 3);
  EXPECT_EQ(table->chance, 40);
  EXPECT_EQ(table->maximum, 2);
  // Set by the bare word FILL. "FILL: 1" is a different first word and is no key, just as "ENC:5"
  // is none without its space.
  EXPECT_EQ(table->fill, 1);
  // Kept in a byte, so 300 becomes 300 - 256 = 44.
  EXPECT_EQ(table->aggression, 44);
  EXPECT_EQ(table->liveCount, 0);
  ASSERT_EQ(table->entryCount, 4);
  EXPECT_EQ(table->totalWeight, 36);
  struct Want {
    int cumulative;
    std::uint16_t kind;
    std::uint16_t value;
    std::uint16_t terrain;
    std::uint8_t flags;
  };
  // Each entry stores the running total up to and including itself: 10, then 10 + 20 = 30, 30 + 5
  // = 35 and 35 + 1 = 36. "TCAP:" and "TEMPDEF" belong to the entry read just before them, and
  // "TCAP:" takes a word or a plain number. 65537 is cut to 16 bits and gives 1, and an entry
  // without a value gets 0.
  const Want want[] = {
      {10, kCreature, 3, 6, 0},
      {30, kTrigger, 1, 77, kEncEntryTempDef},
      {35, 12, 9, 0, 0},
      {36, kScript, 0, 0, 0},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const CGEncEntry& e = *table->entries[static_cast<std::size_t>(i)];
    EXPECT_EQ(e.cumulativeWeight, want[i].cumulative);
    EXPECT_EQ(e.kind, want[i].kind);
    EXPECT_EQ(e.value, want[i].value);
    EXPECT_EQ(e.terrain, want[i].terrain);
    EXPECT_EQ(e.flags, want[i].flags);
  }
  // The array has the size of the capacity, 5, and not of the entries read, so unused slots are
  // present and null.
  EXPECT_EQ(table->entries[4], nullptr);
}

TEST_F(EncTableTest, TheTableLineGivesMissingValuesAsZero) {
  TablePtr table =
      LoadOk("ENCTABLE:\nENC: 1 CREATURE 1\n", "ERROR (Random encounter table loader): Could not add entry\n");
  ASSERT_NE(table, nullptr);
  // A bare table line still makes a table, but one of capacity 0. The entry that follows finds no
  // slot, which is the reported error.
  EXPECT_EQ(table->capacity, 0);
  EXPECT_EQ(table->period, 0);
  EXPECT_EQ(table->totalWeight, 0);
  table = LoadOk("ENCTABLE: 2 4 many 3\n");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->period, 4);
  // Reading of numbers stops at the first word that is not one, so the 3 after "many" is lost too
  // and the maximum below is 0.
  EXPECT_EQ(table->chance, 0);
  EXPECT_EQ(table->maximum, 0);
}

TEST_F(EncTableTest, NoTableWithoutItsLineOrWithACapacityOutOfRange) {
  struct Case {
    const char* text;
    const char* printed;
  };
  // The first two have no table line, the second because its key lacks the colon, and they fail
  // silently. A capacity outside 0 to 65535 is refused with a message that repeats the number as
  // written, even one too long for any integer type.
  const Case cases[] = {
      {"# nothing here\nENC: 10 CREATURE 1\n", ""},
      {"ENCTABLE 2 1 1 1\n", ""},
      // The capacity sizes nothing before it is known to be in range.
      {"ENCTABLE: 65536 1 1 1\n", "ERROR (Random encounter table loader): Invalid table size 65536 (0 to 65535)\n"},
      {"ENCTABLE: -1 1 1 1\n", "ERROR (Random encounter table loader): Invalid table size -1 (0 to 65535)\n"},
      {"ENCTABLE: 99999999999999999999\n",
       "ERROR (Random encounter table loader): Invalid table size 99999999999999999999 (0 to 65535)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TablePtr table;
    std::string printed;
    EXPECT_EQ(Load(c.text, &table, &printed), 0);
    EXPECT_EQ(printed, c.printed);
  }
  // The largest capacity allowed, just below the refused 65536.
  TablePtr table = LoadOk("ENCTABLE: 65535 1 1 1\n");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->entries.size(), 65535u);
}

TEST_F(EncTableTest, AMissingFileIsADebugWarning) {
  CGEncTable* table = nullptr;
  ConsoleCapture capture;
  EXPECT_EQ(LoadEncTableFile(&table, 1, 2), 0);
  EXPECT_EQ(capture.Take(), "");
  // Debug messages are a toggle, so the second call after the load restores the silence that the
  // other tests rely on.
  ToggleDebugMessages();
  EXPECT_EQ(LoadEncTableFile(&table, 1, 2), 0);
  ToggleDebugMessages();
  EXPECT_EQ(capture.Take(), "DBG: Loading encounter table\nDBG: WARNING: Could not open file: DATA1/enctab2.dat\n");
  EXPECT_EQ(table, nullptr);
}

TEST_F(EncTableTest, BadLinesAreReportedAndTheRestLoads) {
  struct Case {
    const char* lines;
    const char* printed;
    int entries;
    int total;
  };
  // Refused entries leave both the count and the total alone: with room for two, weights 10 and 20
  // give 30, and the third entry's 30 is not added. The running total must fit a signed 32-bit
  // integer, so 2147483647 + 1 is refused. The warning about undrawable weights depends on the
  // running total and not on the single weight: 32768 alone is quiet, but 32000 + 769 = 32769 is
  // reported, and that entry is kept.
  const Case cases[] = {
      // A full table refuses the entry and does not count its weight.
      {"ENC: 10 CREATURE 1\nENC: 20 CREATURE 2\nENC: 30 CREATURE 3\n",
       "ERROR (Random encounter table loader): Could not add entry\n", 2, 30},
      // A weight that would pass 32 bits is refused the same way.
      {"ENC: 2147483647 CREATURE 1\nENC: 1 CREATURE 2\n",
       "WARNING (Random encounter table loader): Entry 1: weights above 32768 are never drawn\n"
       "ERROR (Random encounter table loader): Could not add entry\n",
       1, 2147483647},
      {"ENC: -5 CREATURE 1\nENC: 7 CREATURE 2\n", "ERROR (Random encounter table loader): Negative weight -5 refused\n",
       1, 7},
      {"ENC:\nENC: 5\nENC: x CREATURE 1\n",
       "ERROR (Random encounter table loader): Entry needs a weight and a kind\n"
       "ERROR (Random encounter table loader): Entry needs a weight and a kind\n"
       "ERROR (Random encounter table loader): Entry needs a weight and a kind\n",
       0, 0},
      {"TCAP: LAND\nTEMPDEF\nENC: 1 CREATURE 1\n",
       "ERROR (Random encounter table loader): TCAP: without an entry\n"
       "ERROR (Random encounter table loader): TEMPDEF without an entry\n",
       1, 1},
      {"ENC: 1 CREATURE 1\nTCAP:\nAGRO:\nAGRO: x\n",
       "ERROR (Random encounter table loader): TCAP: without a value\n"
       "ERROR (Random encounter table loader): AGRO: without a value\n"
       "ERROR (Random encounter table loader): AGRO: without a value\n",
       1, 1},
      // Weights past the largest draw can never be picked.
      {"ENC: 32768 CREATURE 1\n", "", 1, 32768},
      {"ENC: 32000 CREATURE 1\nENC: 769 CREATURE 2\n",
       "WARNING (Random encounter table loader): Entry 2: weights above 32768 are never drawn\n", 2, 32769},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // Each case is loaded behind the same table line, whose capacity of 2 is what makes the third
    // entry of the first case one too many.
    TablePtr table = LoadOk(std::string("ENCTABLE: 2 1 100 5\n") + c.lines, c.printed);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->entryCount, c.entries);
    EXPECT_EQ(table->totalWeight, c.total);
  }
}

TEST_F(EncTableTest, ATerrainAfterARefusedEntryIsNotGivenToTheOneBefore) {
  // Capacity 1 makes the second entry fail. The loader must then forget the entry it was working
  // on, or WATER and TEMPDEF, meant for the refused one, would change the first.
  TablePtr table = LoadOk("ENCTABLE: 1 1 100 5\nENC: 10 CREATURE 1\nENC: 20 CREATURE 2\nTCAP: WATER\nTEMPDEF\n",
                          "ERROR (Random encounter table loader): Could not add entry\n"
                          "ERROR (Random encounter table loader): TCAP: without an entry\n"
                          "ERROR (Random encounter table loader): TEMPDEF without an entry\n");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->entries[0]->terrain, 0);
  EXPECT_EQ(table->entries[0]->flags, 0);
}

TEST_F(EncTableTest, WordsAndLinesAreBounded) {
  // A kind word is cut (it names no kind then), and the value after it is still read.
  const std::string longWord(1000, 'C');
  // The second entry's value has ten thousand digits. The test asks only that the line be read
  // within bounds and its kind be kept, and leaves the resulting value open.
  TablePtr table =
      LoadOk("ENCTABLE: 2 1 100 5\nENC: 5 " + longWord + " 7\nENC: 3 CREATURE " + std::string(10000, '9') + "\n");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->entryCount, 2);
  EXPECT_EQ(table->entries[0]->kind, 0);
  EXPECT_EQ(table->entries[0]->value, 7);
  EXPECT_EQ(table->entries[1]->kind, kCreature);
}

TEST(EncTableRollTest, ForcedDrawsPickByCumulativeWeight) {
  // Chance and maximum of 100 keep the gates open, and the pick mode makes a single draw, so the
  // forced roll is the one that chooses the entry.
  TablePtr table = MakeTable(1, 100, 100);
  EXPECT_EQ(table->entries[0]->cumulativeWeight, 10);
  EXPECT_EQ(table->entries[1]->cumulativeWeight, 40);
  EXPECT_EQ(table->entries[2]->cumulativeWeight, 100);
  EXPECT_EQ(table->totalWeight, 100);
  struct Case {
    int draw;
    int value;
  };
  // Both edges of each range. The entry taken is the first whose running total reaches the draw:
  // 10 still belongs to entry 1, 11 is the first for entry 2, and 41 passes its total of 40 and
  // goes to entry 3.
  const Case cases[] = {{1, 1}, {10, 1}, {11, 2}, {40, 2}, {41, 3}, {100, 3}};
  int live = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    // The range given here has to be the one the code will draw from, 1 to the total weight of
    // 100. A draw that cannot be forced ends the test instead of leaving the pick to luck.
    ASSERT_TRUE(ForceNextRoll(1, 100, c.draw));
    EXPECT_EQ(ValueOf(RollEncEntry(table.get(), kEncRollPick)), c.value);
    // Each pick counts as one more live encounter in the table itself; callers do not add it.
    EXPECT_EQ(GetEncCount(table.get()), ++live);
  }
}

TEST(EncTableRollTest, EachModeHasItsGates) {
  struct Case {
    const char* what;
    int mode;
    int period;
    int turnCounter;
    int chance;
    int maximum;
    int live;
    int draw;  // the first draw of 1..100 (the chance, or the weight when no chance is rolled); 0 = none made
    // 0 means no entry and a positive number the exact entry. -1 means some entry: the forced roll
    // went to the chance, so the weight draw after it is free and cannot be predicted.
    int value;
    int turnCounterAfter;
  };
  // With period 3, a counter of 0 only moves to 1, while a counter of 2 completes the third turn,
  // goes back to 0 and lets the roll happen. The chance is inclusive, so with 40 a draw of 40
  // passes and 41 fails. The fill mode checks only the maximum, so its first draw is already the
  // weight: 41 lies above the total 40 and gives entry 3, even with chance 0.
  const Case cases[] = {
      {"mode 0 counts turns up to period - 1", kEncRollTurn, 3, 0, 100, 5, 0, 0, 0, 1},
      {"mode 0 rolls on the period-th turn", kEncRollTurn, 3, 2, 100, 5, 0, 1, -1, 0},
      {"period 1 rolls every turn", kEncRollTurn, 1, 0, 100, 5, 0, 1, -1, 0},
      {"period 0 too", kEncRollTurn, 0, 0, 100, 5, 0, 1, -1, 0},
      {"a period from a hostile file does not overflow", kEncRollTurn, INT32_MIN, 0, 100, 5, 0, 1, -1, 0},
      {"mode 0 stops at the maximum, after the period", kEncRollTurn, 1, 0, 100, 2, 2, 0, 0, 0},
      {"mode 0 passes a draw at the chance", kEncRollTurn, 1, 0, 40, 5, 0, 40, -1, 0},
      {"mode 0 fails a draw above it", kEncRollTurn, 1, 0, 40, 5, 0, 41, 0, 0},
      {"mode 1 heeds neither period nor chance", kEncRollFill, 5, 0, 0, 5, 0, 41, 3, 0},
      {"mode 1 stops at the maximum", kEncRollFill, 1, 0, 100, 2, 2, 0, 0, 0},
      {"mode 2 has no gates", kEncRollPick, 5, 0, 0, 2, 2, 11, 2, 0},
      {"other modes pick like mode 2", 9, 5, 0, 0, 2, 2, 10, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TablePtr table = MakeTable(c.period, c.chance, c.maximum);
    table->turnCounter = c.turnCounter;
    table->liveCount = c.live;
    if (c.draw) {
      ASSERT_TRUE(ForceNextRoll(1, 100, c.draw));
    }
    // Read after the forcing, which itself sets the generator, so a difference later on can only
    // come from the roll.
    const std::uint32_t state = GetRandomState();
    const CGEncEntry* entry = RollEncEntry(table.get(), c.mode);
    if (c.value < 0) {
      EXPECT_NE(entry, nullptr);
    } else {
      EXPECT_EQ(ValueOf(entry), c.value);
    }
    // A roll refused before any draw leaves the generator as it was.
    if (!c.draw) {
      EXPECT_EQ(GetRandomState(), state);
    }
    // The live count rises only when an entry was handed out; a gate or a failed chance leaves it
    // alone.
    EXPECT_EQ(GetEncCount(table.get()), c.live + (entry ? 1 : 0));
    EXPECT_EQ(table->turnCounter, c.turnCounterAfter);
  }
}

TEST(EncTableRollTest, APeriodOfThreeRollsEveryThirdTurn) {
  TablePtr table = MakeTable(3, 100, 100);
  int picks = 0;
  for (int turn = 1; turn <= 9; ++turn) {
    const bool picked = RollEncEntry(table.get(), kEncRollTurn) != nullptr;
    // The counter starts at 0, so turns 1 and 2 only count and turn 3 rolls, then 6 and 9. Chance
    // 100 makes each of those rolls succeed, and three picks stay far below the maximum.
    EXPECT_EQ(picked, turn % 3 == 0) << turn;
    picks += picked;
  }
  EXPECT_EQ(picks, 3);
}

TEST(EncTableRollTest, WeightsOfZeroAreKeptButNeverDrawn) {
  TablePtr table(new CGEncTable());
  ASSERT_EQ(InitEncTable(table.get(), 4), 1);
  // The running totals are 0, 10, 10 and 15. A draw is at least 1, so it cannot stop at the first
  // entry. The third shares its total with the second, which comes first in the search and takes
  // the draw of 10.
  const int weights[] = {0, 10, 0, 5};
  for (int i = 0; i < 4; ++i) {
    CGEncEntry* entry = nullptr;
    ASSERT_EQ(AddEncEntry(table.get(), &entry, weights[i]), 1);
    entry->value = static_cast<std::uint16_t>(i + 1);
  }
  for (int draw = 1; draw <= 15; ++draw) {
    ASSERT_TRUE(ForceNextRoll(1, 15, draw));
    EXPECT_EQ(ValueOf(RollEncEntry(table.get(), kEncRollPick)), draw <= 10 ? 2 : 4) << draw;
  }
}

TEST(EncTableRollTest, ATableWithoutWeightYieldsNoEntry) {
  // Without the guard the failed draw gives 0 and the first entry, of running total 0, would be taken.
  TablePtr table(new CGEncTable());
  ASSERT_EQ(InitEncTable(table.get(), 2), 1);
  CGEncEntry* entry = nullptr;
  // Entries of weight 0 are accepted, so a table can have entries and still a total of 0. The roll
  // therefore has to test the total and not the entry count.
  ASSERT_EQ(AddEncEntry(table.get(), &entry, 0), 1);
  ASSERT_EQ(AddEncEntry(table.get(), &entry, 0), 1);
  ConsoleCapture capture;
  EXPECT_EQ(RollEncEntry(table.get(), kEncRollPick), nullptr);
  EXPECT_EQ(GetEncCount(table.get()), 0);
  // A table that was not initialised and a null table are refused in the same quiet way, so
  // callers need no check before rolling.
  CGEncTable empty;
  EXPECT_EQ(RollEncEntry(&empty, kEncRollPick), nullptr);
  EXPECT_EQ(RollEncEntry(nullptr, kEncRollPick), nullptr);
  EXPECT_EQ(capture.Take(), "");
}

TEST(EncTableRollTest, AddingRefusesWhatWouldBreakTheTotals) {
  TablePtr table(new CGEncTable());
  ASSERT_EQ(InitEncTable(table.get(), 3), 1);
  CGEncEntry* entry = nullptr;
  EXPECT_EQ(AddEncEntry(table.get(), &entry, -1), 0);
  // Leaves room for exactly 47 below 2147483647. Adding 48 would overflow the total and is refused
  // without taking a slot, so 47 still fits afterwards and two entries remain.
  ASSERT_EQ(AddEncEntry(table.get(), &entry, 2147483600), 1);
  EXPECT_EQ(AddEncEntry(table.get(), &entry, 48), 0);
  EXPECT_EQ(AddEncEntry(table.get(), &entry, 47), 1);
  EXPECT_EQ(table->totalWeight, 2147483647);
  EXPECT_EQ(table->entryCount, 2);
  EXPECT_EQ(InitEncTable(table.get(), 65536), 0);
  // Even a refused size has dropped the old entries. After a failed InitEncTable the table is
  // empty, not as it was before.
  EXPECT_EQ(table->entryCount, 0);
  EXPECT_EQ(InitEncTable(table.get(), -1), 0);
}

TEST(EncTableCountTest, TheLiveCountStaysWhereTheMapIs) {
  TablePtr table = MakeTable(1, 100, 5);
  // Lowering a count of 0 keeps it at 0 instead of going negative.
  EXPECT_EQ(DecEncCount(table.get()), 0);
  EXPECT_EQ(GetEncCount(table.get()), 0);
  {
    // A restored count above the maximum is kept, so nothing is rolled until it falls below it.
    ConsoleCapture capture;
    // The message does not mean that the value is refused: 7 is stored all the same, as the
    // countdown further down shows.
    SetEncCount(table.get(), 7);
    EXPECT_EQ(capture.Take(), "ERROR (SetEncCount): Value outside limits (7 not in 0-5)\n");
    SetEncCount(table.get(), -1);
    EXPECT_EQ(capture.Take(), "ERROR (SetEncCount): Value outside limits (-1 not in 0-5)\n");
    SetEncCount(table.get(), 5);
    EXPECT_EQ(capture.Take(), "");
  }
  // Set again because the 5 above replaced it. Period 1 and chance 100 leave the maximum as the
  // only gate that can stop the turn roll below.
  SetEncCount(table.get(), 7);
  EXPECT_EQ(RollEncEntry(table.get(), kEncRollTurn), nullptr);
  EXPECT_EQ(RollEncEntry(table.get(), kEncRollFill), nullptr);
  EXPECT_EQ(DecEncCount(table.get()), 6);
  EXPECT_EQ(DecEncCount(table.get()), 5);
  // The count must be below the maximum, so 5 of 5 still refuses. At 4 the fill roll succeeds and
  // brings the count back to 5.
  EXPECT_EQ(RollEncEntry(table.get(), kEncRollFill), nullptr);
  EXPECT_EQ(DecEncCount(table.get()), 4);
  EXPECT_NE(RollEncEntry(table.get(), kEncRollFill), nullptr);
  EXPECT_EQ(GetEncCount(table.get()), 5);
  EXPECT_EQ(GetEncCount(nullptr), 0);
}

TEST(EncTableCountTest, FreeingTheEntriesEmptiesTheTable) {
  TablePtr table = MakeTable(1, 100, 5);
  // Empties the table but does not free the table object, which the TablePtr still owns. The
  // limits set by InitEncTableParams survive, as the maximum of 5 shows.
  FreeOwnedPointerArray(table.get());
  EXPECT_TRUE(table->entries.empty());
  EXPECT_EQ(table->entryCount, 0);
  EXPECT_EQ(table->totalWeight, 0);
  EXPECT_EQ(table->maximum, 5);
  CGEncEntry* entry = nullptr;
  // The slots went with the entries, so nothing can be added to the emptied table and a roll finds
  // no weight.
  EXPECT_EQ(AddEncEntry(table.get(), &entry, 1), 0);
  EXPECT_EQ(RollEncEntry(table.get(), kEncRollPick), nullptr);
}

// The sample vale's table loads whole: three creatures, every weight within the draw.
TEST(SampleEncTableTest, Loads) {
  WorkFolder dir;
  dir.CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
  CGEncTable* raw = nullptr;
  ConsoleCapture capture;
  ASSERT_EQ(LoadEncTableFile(&raw, 1, 1), 1) << capture.Take();
  TablePtr table(raw);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_GE(table->period, 1);
  EXPECT_GT(table->chance, 0);
  EXPECT_GT(table->maximum, 0);
  EXPECT_GT(table->aggression, 0);
  ASSERT_EQ(table->entryCount, 3);
  // The loader reports nothing on this table, since the total lies well within the 32768 a draw
  // can reach.
  EXPECT_EQ(table->totalWeight, 100);
  for (int i = 0; i < 3; ++i) {
    const CGEncEntry& e = *table->entries[static_cast<std::size_t>(i)];
    EXPECT_EQ(e.kind, kCreature);
    EXPECT_EQ(e.value, i + 1);
    EXPECT_NE(e.terrain, 0);
  }
  // A walk of a hundred turns meets a few encounters, not a crowd.
  SetRandomSeed(12345);
  // The seed set just before makes the walk the same on each run, so the bounds below are not a
  // matter of luck.
  int met = 0;
  for (int turn = 0; turn < 100; ++turn) {
    if (RollEncEntry(table.get(), kEncRollTurn)) {
      ++met;
      // Each encounter is taken off again at once, so the count is back at 0 before the next turn
      // and the maximum does not hold back any roll. What is measured is the period and the chance
      // alone.
      DecEncCount(table.get());
    }
  }
  EXPECT_GE(met, 1);
  EXPECT_LE(met, 15);
}

}  // namespace
