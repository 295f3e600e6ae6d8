// Extended treasure tables: adding entries, the SELECT running totals and the rolls.
#include "data/treasure_ex_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/forced_roll.h"
#include "support/console_capture.h"

namespace {

// Checks extended treasure tables from allocation through adding to picking and rolling. Entries
// are built on the heap and handed over by raw pointer, so ownership hangs on the answer of the
// add. In a SELECT table adding also rewrites the entry's chance into a running total, which is
// why the type is set before the first add. Boundary cases force one exact roll, amounts are
// sampled from a fixed seed, and error lines are compared as captured console text.
std::unique_ptr<CGTreasureExEntry> Entry(std::uint8_t kind, int chance, int value = 0, int diceCount = 0,
                                         int diceSides = 0) {
  auto entry = std::make_unique<CGTreasureExEntry>();
  entry->kind = kind;
  entry->chance = static_cast<std::int16_t>(chance);
  entry->value = value;
  entry->diceCount = static_cast<std::uint8_t>(diceCount);
  entry->diceSides = static_cast<std::uint8_t>(diceSides);
  return entry;
}

// Adds entry at index; the table takes it on 1, the test frees it on 0.
int AddEntry(CGTreasureExTable* table, int index, std::unique_ptr<CGTreasureExEntry> entry) {
  // The entry is released only once the answer is known, so it has one owner on both paths: the
  // table on 1, and on 0 the unique_ptr that frees it at return.
  const int ok = Add(table, index, entry.get());
  if (ok) entry.release();
  return ok;
}

CGTreasureExTable SelectTable(std::initializer_list<int> weights) {
  CGTreasureExTable table;
  table.type = kTreasureExSelect;
  // EXPECT rather than ASSERT, because a fatal GoogleTest assertion cannot be used in a function
  // that returns a value.
  EXPECT_EQ(AllocTreasureExTable(&table, static_cast<int>(weights.size())), 1);
  int i = 0;
  for (int w : weights) EXPECT_EQ(AddEntry(&table, i++, Entry(kTreasureExItem, w)), 1);
  return table;
}

TEST(TreasureExTableTest, SelectWeightsBecomeRunningTotalsAndRollsPickByThem) {
  CGTreasureExTable table = SelectTable({10, 20, 30});
  EXPECT_EQ(table.total, 60);
  const int stored[] = {10, 30, 60};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetTreasureExEntry(&table, i)->chance, stored[i]);

  struct Case {
    int roll;
    int picked;
  };
  // The rolls are both ends of each entry's span: 1..10 picks slot 0, 11..30 slot 1 and 31..60
  // slot 2. The pick is the first entry whose running total is not below the roll.
  const Case cases[] = {{1, 0}, {10, 0}, {11, 1}, {30, 1}, {31, 2}, {60, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    ASSERT_TRUE(ForceNextRoll(1, 60, c.roll));
    EXPECT_EQ(PickTreasureExEntry(&table), GetTreasureExEntry(&table, c.picked));
  }
}

TEST(TreasureExTableTest, NothingToPickFromAnEmptyTotal) {
  CGTreasureExTable table;
  ConsoleCapture capture;
  EXPECT_EQ(PickTreasureExEntry(&table), nullptr);
  ASSERT_EQ(AllocTreasureExTable(&table, 2), 1);
  EXPECT_EQ(PickTreasureExEntry(&table), nullptr);
  EXPECT_EQ(PickTreasureExEntry(nullptr), nullptr);
  // No roll in the empty range 1..0, which would print the generator's error.
  EXPECT_EQ(capture.Take(), "");
}

TEST(TreasureExTableTest, RefusedEntriesPrintTheirReasonAndStayTheCallers) {
  struct Case {
    const char* what;
    std::uint8_t type;
    int index;
    int chance;
    const char* message;
  };
  const Case cases[] = {
      {"index at the size", kTreasureExIndependent, 2, 50, "ERROR (Add): Too many entries (increase table size)\n"},
      {"no weight", kTreasureExSelect, 0, 0, "ERROR (Add): Invalid chance for SELECT\n"},
      {"negative weight", kTreasureExSelect, 0, -4, "ERROR (Add): Invalid chance for SELECT\n"},
      {"weights past the 16-bit total", kTreasureExSelect, 1, 2768,
       "ERROR (Add): SELECT weights add up to more than 32767\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGTreasureExTable table;
    table.type = c.type;
    ASSERT_EQ(AllocTreasureExTable(&table, 2), 1);
    // SELECT cases start with 30000 in slot 0, so 2768 more would make 32768, one past the limit.
    // The zero and negative weights aim at that occupied slot and are still refused for their
    // chance.
    if (c.type == kTreasureExSelect) {
      ASSERT_EQ(AddEntry(&table, 0, Entry(kTreasureExItem, 30000)), 1);
    }
    const int totalBefore = table.total;
    ConsoleCapture capture;
    auto entry = Entry(kTreasureExItem, c.chance);
    // Add is called directly, because AddEntry would free the refused entry before its chance
    // could be compared. A refusal must leave both the total and the caller's weight unconverted.
    EXPECT_EQ(Add(&table, c.index, entry.get()), 0);
    EXPECT_EQ(capture.Take(), c.message);
    EXPECT_EQ(table.total, totalBefore);
    EXPECT_EQ(entry->chance, c.chance);
  }
  // The last weight that still fits.
  CGTreasureExTable table = SelectTable({30000, 2767});
  EXPECT_EQ(table.total, 32767);
}

TEST(TreasureExTableTest, SlotsAreBoundedByTheSignedSizeField) {
  CGTreasureExTable table;
  EXPECT_EQ(AllocTreasureExTable(&table, 0), 0);
  EXPECT_EQ(AllocTreasureExTable(&table, kMaxTreasureExSize + 1), 0);
  ASSERT_EQ(AllocTreasureExTable(&table, kMaxTreasureExSize), 1);
  EXPECT_EQ(GetTreasureExTableSize(&table), kMaxTreasureExSize);
  // Only the last slot is filled, so slot 0 can serve below as the empty one.
  ASSERT_EQ(AddEntry(&table, kMaxTreasureExSize - 1, Entry(kTreasureExItem, 5)), 1);
  EXPECT_NE(GetTreasureExEntry(&table, kMaxTreasureExSize - 1), nullptr);
  // Outside the slots and in an empty slot there is no entry.
  for (int index : {-1, 0, kMaxTreasureExSize}) EXPECT_EQ(GetTreasureExEntry(&table, index), nullptr) << index;
}

TEST(TreasureExTableTest, ChanceRolls) {
  struct Case {
    int chance;
    int roll;
    int expected;
  };
  // A chance of 0 always applies; otherwise the roll of 1..100 must not exceed the chance.
  const Case cases[] = {{0, 100, 1}, {100, 100, 1}, {50, 50, 1}, {50, 51, 0}, {1, 1, 1}, {1, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chance << " rolled " << c.roll);
    // At chance 0 the forced roll of 100 would fail the comparison, so the expected 1 can come
    // only from the rule for 0.
    ASSERT_TRUE(ForceNextRoll(1, 100, c.roll));
    auto entry = Entry(kTreasureExItem, c.chance);
    EXPECT_EQ(RollTreasureExChance(entry.get()), c.expected);
  }
}

TEST(TreasureExTableTest, AmountRolls) {
  struct Case {
    int value;
    int diceCount;
    int diceSides;
    int low;
    int high;
  };
  const Case cases[] = {
      {0, 0, 0, 1, 1},   // no dice and no value still yields one
      {7, 0, 0, 7, 7},   // no dice: the value alone
      {1, 2, 6, 3, 13},  // dice and the value added
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.diceCount << "d" << c.diceSides << "+" << c.value);
    auto entry = Entry(kTreasureExItem, 0, c.value, c.diceCount, c.diceSides);
    bool sawLow = false;
    bool sawHigh = false;
    // The fixed seed makes the run repeatable. For 2d6+1 the ends are 2*1+1 = 3 and 2*6+1 = 13,
    // each with a chance of 1 in 36 per roll, so 400 rolls are ample to see both.
    SetRandomSeed(5);
    for (int i = 0; i < 400; ++i) {
      const int amount = RollTreasureExAmount(entry.get());
      ASSERT_GE(amount, c.low);
      ASSERT_LE(amount, c.high);
      sawLow = sawLow || amount == c.low;
      sawHigh = sawHigh || amount == c.high;
    }
    EXPECT_TRUE(sawLow && sawHigh);
  }
  // Dice without sides: the dice roll reports its own error and yields nothing.
  ConsoleCapture capture;
  auto entry = Entry(kTreasureExItem, 0, 4, 2, 0);
  // The value of 4 is not added when the dice fail: the whole amount is 0.
  EXPECT_EQ(RollTreasureExAmount(entry.get()), 0);
  EXPECT_EQ(capture.Take(), "ERROR (DiceRoll): Type 0 > min of 1 when amount < 1\n");
}

TEST(TreasureExTableTest, DestroyEmptiesTheTableAndInitMakesItIndependentAgain) {
  CGTreasureExTable table = SelectTable({4, 5});
  DestroyTreasureExTable(&table);
  EXPECT_EQ(GetTreasureExTableSize(&table), 0);
  EXPECT_EQ(table.total, 0);
  EXPECT_EQ(GetTreasureExEntry(&table, 0), nullptr);
  InitTreasureExTable(&table);
  EXPECT_EQ(table.type, kTreasureExIndependent);
}

}  // namespace
