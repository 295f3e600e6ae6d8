// Simple treasure tables: the entry roll and the file "treasure.dat".
#include "data/treasure_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/forced_roll.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

// Checks how simple treasure tables are read from text and how their entries roll. Most file tests
// go through Load, which writes the text into a working folder, runs the loader and hands over
// either an owned list or the printed error. The text must name the list size first, then a table,
// then that table's entries, and the first error ends the load without a result. Lists are freed
// through FreeTreasureDefs by the smart pointer. The entry tests need no file: they fill one entry
// and force or seed its rolls.
struct ListDeleter {
  void operator()(CVPList* list) const { FreeTreasureDefs(list); }
};
using TreasureListPtr = std::unique_ptr<CVPList, ListDeleter>;

// Works in a fresh folder, because the loader finds its file through "DATA%d".
class TreasureTablesTest : public ::testing::Test {
 protected:
  // 1 or 0 as the loader answers, the list in *list, and what it printed in *printed.
  int Load(const std::string& text, TreasureListPtr* list, std::string* printed) {
    dir_.Write("DATA1/treasure.dat", text);
    // The fixture's own address serves as a marker that is compared but not dereferenced. It
    // differs from null, so a failed load that stored null would be noticed too.
    CVPList* untouched = reinterpret_cast<CVPList*>(&dir_);
    CVPList* raw = untouched;
    ConsoleCapture capture;
    const int ok = LoadTreasureDefsFile(&raw, 1);
    *printed = capture.Take();
    if (!ok) {
      EXPECT_EQ(raw, untouched);
      return 0;
    }
    // Frees a list kept from an earlier call. The failure path above leaves *list alone, so the
    // old list survives a second load that fails.
    list->reset(raw);
    return 1;
  }

  WorkFolder dir_;
};

TEST_F(TreasureTablesTest, ReadsTablesLineByLine) {
  TreasureListPtr list;
  std::string printed;
  // Table 2 comes before table 1, and line ends are mixed. Item 65538 would shrink to 2 if it were
  // cut to 16 bits.
  ASSERT_EQ(Load("VORANTHIELKOSS DATA V1\r\n"
                 "# treasure of the marsh\r\n"
                 "LIST: 3 the rest of a handled line is skipped\r\n"
                 "TABLE: 2 2\r\n"
                 "E: 100 9 1 0 0 3\r\n"
                 "  E: 50 0 2 1 6 0 a line may start with blanks\r\n"
                 "TABLE: 1 3\n"
                 "E: 25 0 65538 2 4 -1\n"
                 "/* no comment blocks: the next line still counts\n"
                 "E: 0 0 5 1 1 1\n",
                 &list, &printed),
            1);
  EXPECT_EQ(printed, "");
  ASSERT_EQ(list->GetCount(), 3);
  EXPECT_EQ(GetTreasureTable(list.get(), 3), nullptr);

  const CGTreasureTable* one = GetTreasureTable(list.get(), 1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->capacity, 3u);
  ASSERT_EQ(one->count, 2u);
  const CGTreasureEntry& e = *one->entries[0];
  EXPECT_EQ(e.chance, 25);
  EXPECT_EQ(e.item, 65538u);
  EXPECT_EQ(e.diceCount, 2);
  EXPECT_EQ(e.diceSides, 4);
  EXPECT_EQ(e.bonus, -1);
  EXPECT_EQ(one->entries[1]->item, 5u);

  const CGTreasureTable* two = GetTreasureTable(list.get(), 2);
  ASSERT_NE(two, nullptr);
  ASSERT_EQ(two->count, 2u);
  EXPECT_EQ(two->entries[0]->bonus, 3);
  EXPECT_EQ(two->entries[1]->diceSides, 6);
}

TEST_F(TreasureTablesTest, ATableIdUsedAgainReplacesTheTable) {
  TreasureListPtr list;
  std::string printed;
  // The second "TABLE: 1" brings its own capacity of 2 and starts empty, so the count is 1 and
  // item 1 of the first table is gone.
  ASSERT_EQ(Load("LIST: 1\nTABLE: 1 4\nE: 1 0 1 0 0 1\nTABLE: 1 2\nE: 2 0 8 0 0 1\n", &list, &printed), 1);
  const CGTreasureTable* table = GetTreasureTable(list.get(), 1);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->capacity, 2u);
  ASSERT_EQ(table->count, 1u);
  EXPECT_EQ(table->entries[0]->item, 8u);
}

TEST_F(TreasureTablesTest, AFileWithoutListLoadsAsNoTables) {
  dir_.Write("DATA1/treasure.dat", "# nothing here\nTREASURE: none\n");
  CVPList* list = reinterpret_cast<CVPList*>(&dir_);
  ConsoleCapture capture;
  EXPECT_EQ(LoadTreasureDefsFile(&list, 1), 1);
  // Success can come with a null list: the marker had to be overwritten with null, so a caller
  // must expect that after a 1.
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(TreasureTablesTest, EachErrorEndsTheLoadAndStoresNothing) {
  struct Case {
    const char* text;
    const char* message;
  };
  // IDs run from 1 to the list size, so a list of 2 refuses both 0 and 3. A table size of 0 is
  // accepted, and the error comes with its first entry. An entry needs six numbers. The
  // twenty-digit size is beyond 64 bits and is reported as written.
  const Case cases[] = {
      {"LIST:\n", "Invalid syntax in LIST command"},
      {"LIST: many\n", "Invalid syntax in LIST command"},
      {"TABLE: 1 2\n", "List not defined"},
      {"LIST: 2\nTABLE:\n", "Invalid syntax in TABLE command"},
      {"LIST: 2\nTABLE: 1\n", "Invalid syntax in TABLE command"},
      {"LIST: 2\nTABLE: 3 1\n", "Could not add table to list"},
      {"LIST: 2\nTABLE: 0 1\n", "Could not add table to list"},
      {"LIST: 2\nE: 1 0 1 1 1 1\n", "Table not defined"},
      {"LIST: 2\nTABLE: 1 2\nE: 1 0 1 1 1 1\nE: 1 0 2 1 1 1\nE: 1 0 3 1 1 1\n", "Could not add entry to table"},
      {"LIST: 2\nTABLE: 1 0\nE: 1 0 1 1 1 1\n", "Could not add entry to table"},
      {"LIST: 2\nTABLE: 1 1\nE:\n", "Could not read entry"},
      {"LIST: 2\nTABLE: 1 1\nE: 1 0 1 1 1\n", "Could not read entry"},
      // A count sizes nothing before it is known to be in range.
      {"LIST: 65536\n", "Invalid list size 65536"},
      {"LIST: -1\n", "Invalid list size -1"},
      {"LIST: 2\nTABLE: 1 65536\n", "Invalid table size 65536"},
      {"LIST: 2\nTABLE: 1 99999999999999999999\n", "Invalid table size 99999999999999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TreasureListPtr list;
    std::string printed;
    EXPECT_EQ(Load(c.text, &list, &printed), 0);
    EXPECT_EQ(printed, std::string("ERROR (LoadTreasureDefs): ") + c.message + "\n");
  }
}

TEST_F(TreasureTablesTest, CountsAtTheirBoundsAreTaken) {
  TreasureListPtr list;
  std::string printed;
  ASSERT_EQ(Load("LIST: 65535\nTABLE: 65535 65535\n", &list, &printed), 1);
  EXPECT_EQ(GetTreasureTable(list.get(), 65535)->capacity, 65535u);
}

TEST_F(TreasureTablesTest, EntrySlotsOfOneFileAreCapped) {
  // Each line is a few bytes and asks for 65535 slots; seventeen of them pass the cap of a file.
  const std::string table = "TABLE: 1 65535\n";
  std::string text = "LIST: 1\n";
  // 1048576 / 65535 gives 16 lines, which take 1048560 slots; a seventeenth makes 1114095. Each
  // line reuses ID 1, so the cap counts the slots of replaced tables too.
  for (int i = 0; i < kMaxTreasureSlotsPerFile / 65535; ++i) text += table;
  TreasureListPtr list;
  std::string printed;
  ASSERT_EQ(Load(text, &list, &printed), 1);
  EXPECT_EQ(Load(text + table, &list, &printed), 0);
  EXPECT_EQ(printed, "ERROR (LoadTreasureDefs): More than 1048576 entry slots in one file\n");
}

TEST_F(TreasureTablesTest, AMissingFileIsADebugWarning) {
  CVPList* list = nullptr;
  ConsoleCapture capture;
  EXPECT_EQ(LoadTreasureDefsFile(&list, 1), 0);
  EXPECT_EQ(capture.Take(), "");
  // The debug switch outlives this test, so it is toggled back after the load for the tests that
  // follow.
  ToggleDebugMessages();
  EXPECT_EQ(LoadTreasureDefsFile(&list, 1), 0);
  ToggleDebugMessages();
  EXPECT_EQ(capture.Take(),
            "DBG: Loading treasure definitions\nDBG: WARNING: Could not open file: DATA1/treasure.dat\n");
  EXPECT_EQ(list, nullptr);
}

TEST(TreasureEntryTest, RollsByChanceThenDice) {
  struct Case {
    const char* what;
    int chance;
    int diceCount;
    int diceSides;
    int bonus;
    int roll;
    int expected;
    const char* printed;
  };
  // Chance 0 refuses even the lowest roll, 1, whereas in an extended table 0 means always. In the
  // last row the chance passes but the dice fail, so the bonus of 5 is lost and the result is 0.
  const Case cases[] = {
      {"chance 100 always yields", 100, 0, 0, 3, 100, 3, ""},
      {"chance 0 never does", 0, 0, 0, 3, 1, 0, ""},
      {"a roll at the chance yields", 40, 0, 0, 3, 40, 3, ""},
      {"a roll above it does not", 40, 0, 0, 3, 41, 0, ""},
      {"no dice: the bonus alone", 100, 0, 6, 3, 50, 3, ""},
      {"dice without sides report their error", 100, 2, 0, 5, 1, 0,
       "ERROR (DiceRoll): Type 0 > min of 1 when amount < 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGTreasureEntry entry;
    entry.chance = c.chance;
    entry.diceCount = c.diceCount;
    entry.diceSides = c.diceSides;
    entry.bonus = c.bonus;
    ASSERT_TRUE(ForceNextRoll(1, 100, c.roll));
    ConsoleCapture capture;
    EXPECT_EQ(RollTreasureEntry(&entry), c.expected);
    EXPECT_EQ(capture.Take(), c.printed);
  }
  // Dice and bonus together: 2d4 + 1 stays within 3..9.
  CGTreasureEntry entry;
  entry.chance = 100;
  entry.diceCount = 2;
  entry.diceSides = 4;
  entry.bonus = 1;
  SetRandomSeed(9);
  for (int i = 0; i < 200; ++i) {
    const int amount = RollTreasureEntry(&entry);
    ASSERT_GE(amount, 3);
    ASSERT_LE(amount, 9);
  }
}

TEST(TreasureEntryTest, AFullTableTakesNoMoreEntries) {
  CGTreasureTable table;
  CGTreasureEntry* entry = nullptr;
  // A new table has no slots until InitTreasureTable gives it some.
  EXPECT_EQ(AddTreasureEntry(&table, &entry), 0);
  ASSERT_EQ(InitTreasureTable(&table, 1), 1);
  ASSERT_EQ(AddTreasureEntry(&table, &entry), 1);
  // The pointer handed back is borrowed; the table's slot owns the entry. Its chance starts at 0,
  // so it yields nothing until it is filled in.
  EXPECT_EQ(entry, table.entries[0].get());
  EXPECT_EQ(entry->chance, 0);
  EXPECT_EQ(AddTreasureEntry(&table, &entry), 0);
  EXPECT_EQ(InitTreasureTable(&table, kMaxTreasureTableCapacity + 1), 0);
}

}  // namespace
