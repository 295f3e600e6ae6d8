// Extended treasure tables' file forms: "treasureex.dat", the embedded table and its writer.
#include "data/treasure_ex_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/forced_roll.h"
#include "data/objdefs_test_folder.h"
#include "data/treasure_tables.h"
#include "framework/token_reader.h"
#include "support/keyed_text.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

// Releases a loaded list through FreeTreasureExDefs when the owning pointer goes out of scope or
// is assigned a new list.
struct ListDeleter {
  void operator()(CVPList* list) const { FreeTreasureExDefs(list); }
};
using ExListPtr = std::unique_ptr<CVPList, ListDeleter>;

// Freeing takes two steps in this order: DestroyTreasureExTable works on the table's contents and
// needs the object still there, then delete gives back the object itself.
struct TableDeleter {
  void operator()(CGTreasureExTable* table) const {
    DestroyTreasureExTable(table);
    delete table;
  }
};
using TablePtr = std::unique_ptr<CGTreasureExTable, TableDeleter>;

// Closing line of a failed load, printed after the line that names the fault. The tests compare
// the whole output, so they append it to the expected text.
const char* const kFailed = "ERROR (LoadTreasureExDefs): Failed\n";

// Collects the chance field slot by slot and leaves out empty slots. In a SELECT table that field
// holds the running total and not the entry's own weight: weights 10, 20 and 30 give 10, 30 and
// 60.
std::vector<int> Totals(const CGTreasureExTable& table) {
  std::vector<int> totals;
  for (int i = 0; i < table.size; ++i) {
    if (const CGTreasureExEntry* e = GetTreasureExEntry(&table, i)) totals.push_back(e->chance);
  }
  return totals;
}

class TreasureExFileTest : public ::testing::Test {
 protected:
  // The text goes to the file as it stands, with no header put in front, so a case that wants the
  // header line must contain it. The output string is written on each call and must not be null.
  ExListPtr Load(const std::string& text, std::string* printed) {
    dir_.Write("DATA1/treasureex.dat", text);
    ConsoleCapture capture;
    ExListPtr list(LoadTreasureExDefsFile(1));
    *printed = capture.Take();
    return list;
  }

  // The embedded form read with the data-file reader from just after its key; *next is the token after it.
  TablePtr LoadEmbedded(const std::string& text, std::string* printed, std::string* next = nullptr) {
    // The lambda puts the raw table into its owning pointer at once, so it is freed even when a
    // test stops early.
    return ReadAfterKey(dir_, text, "TRTAB:", printed, next,
                        [](CDataFileReader& reader) { return TablePtr(LoadTreasureExTable(&reader)); });
  }

  // What the writer puts in a file, or "<failed>".
  std::string Save(const CGTreasureExTable* table, const char* key) {
    // Mode "w" empties the file on opening, so what is read back comes from this save alone and
    // not from an earlier one.
    const std::string path = dir_.Path("saved.dat");
    std::FILE* file = std::fopen(path.c_str(), "w");
    const int ok = SaveTreasureExTable(file, table, key);
    // Closing hands the buffered bytes to the file; it has to happen before the file is read back
    // below.
    std::fclose(file);
    return ok ? dir_.Read("saved.dat") : "<failed>";
  }

  WorkFolder dir_;
};

// 0 is the answer for no valid type. Numbers are taken without needing a name, as 7 shows, while
// names must match in case, so "select" gives 0. 256 does not fit the range either.
TEST(TreasureExTypeTest, WordsAndNumbers) {
  struct Case {
    const char* word;
    int type;
  };
  const Case cases[] = {{"IND", 1}, {"SELECT", 2}, {"2", 2},   {"7", 7},  {"select", 0},
                        {"0", 0},   {"junk", 0},   {"256", 0}, {nullptr, 0}};
  for (const Case& c : cases) EXPECT_EQ(ParseTreasureExType(c.word), c.type) << (c.word ? c.word : "null");
}

// The TABLE line ahead of LIST and the one inside the block comment must both leave no trace: the
// second would have defined table 2, which is checked to be absent. The list still counts 3,
// because the count is its number of slots and not of tables read.
TEST_F(TreasureExFileTest, ReadsTablesWithTheirEntries) {
  std::string printed;
  ExListPtr list = Load(
      "VORANTHIELKOSS DATA V1\n"
      "TABLE: 9 9 words before the list are passed over\n"
      "LIST: 3\n"
      "# a comment line\n"
      "/* TABLE: 2 1\n"
      "*/\n"
      "TABLE: 1 3 SELECT\n"
      "E: 10 5 2 6 1\n"
      "S: 20 3 1 4 0 noise after the values\n"
      "stray E: 30 7 0 0 0\n"
      "TABLE: 3 2\n"
      "A: 8 2\n"
      // A sub-table may name its own table: applying tables is bounded by the rules, not refused here.
      "S: 0 3 300 257 -5\n",
      &printed);
  ASSERT_TRUE(list) << printed;
  EXPECT_EQ(printed, "");
  ASSERT_EQ(list->GetCount(), 3);
  EXPECT_EQ(GetTreasureExTable(list.get(), 2), nullptr);

  const CGTreasureExTable* one = GetTreasureExTable(list.get(), 1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->type, kTreasureExSelect);
  EXPECT_EQ(one->total, 60);
  EXPECT_EQ(Totals(*one), (std::vector<int>{10, 30, 60}));
  // An S line gives weight, table ID, dice count, dice sides and value in that order, so "S: 20 3
  // 1 4 0" names table 3 with one die of 4 sides. Its own weight 20 shows up as the running total
  // 30.
  const CGTreasureExEntry& sub = *GetTreasureExEntry(one, 1);
  EXPECT_EQ(sub.kind, kTreasureExSubTable);
  EXPECT_EQ(sub.id, 3);
  EXPECT_EQ(sub.diceCount, 1);
  EXPECT_EQ(sub.diceSides, 4);
  // The token before "E:" was passed over alone, so the entry on its line was read.
  EXPECT_EQ(GetTreasureExEntry(one, 2)->id, 7);

  const CGTreasureExTable* three = GetTreasureExTable(list.get(), 3);
  ASSERT_NE(three, nullptr);
  // The line "TABLE: 3 2" has no type word, and a table without one is independent.
  EXPECT_EQ(three->type, kTreasureExIndependent);
  const CGTreasureExEntry& always = *GetTreasureExEntry(three, 0);
  EXPECT_EQ(always.kind, kTreasureExAlways);
  EXPECT_EQ(always.id, 8);
  EXPECT_EQ(always.value, 2);
  // An A line holds just an ID and a value, so its chance stays 0.
  EXPECT_EQ(always.chance, 0);
  // Dice are kept in their low 8 bits.
  const CGTreasureExEntry& self = *GetTreasureExEntry(three, 1);
  EXPECT_EQ(self.id, 3);
  // 300 keeps 300 - 256 = 44, and 257 sides keep 1; the value -5 is not cut and keeps its sign.
  EXPECT_EQ(self.diceCount, 300 % 256);
  EXPECT_EQ(self.diceSides, 1);
  EXPECT_EQ(self.value, -5);
}

// The line "E: bad" would fail the load if it were read, so a list that comes back shows that
// reading stopped at END.
TEST_F(TreasureExFileTest, EndStopsTheLoad) {
  std::string printed;
  ExListPtr list = Load("LIST: 2\nTABLE: 1 1\nE: 0 1 0 0 0\nEND\nTABLE: 2 1\nE: bad\n", &printed);
  ASSERT_TRUE(list) << printed;
  EXPECT_NE(GetTreasureExTable(list.get(), 1), nullptr);
  EXPECT_EQ(GetTreasureExTable(list.get(), 2), nullptr);
}

// The two tables differ in size, type and entry, so anything left of the first would show: the
// size must be 1 and not 2, and the total must be the 5 of the new entry alone.
TEST_F(TreasureExFileTest, ATableIdUsedAgainReplacesTheTable) {
  std::string printed;
  ExListPtr list = Load("LIST: 1\nTABLE: 1 2\nE: 0 1 0 0 0\nTABLE: 1 1 SELECT\nE: 5 2 0 0 0\n", &printed);
  ASSERT_TRUE(list) << printed;
  const CGTreasureExTable* table = GetTreasureExTable(list.get(), 1);
  EXPECT_EQ(table->size, 1);
  EXPECT_EQ(table->total, 5);
  EXPECT_EQ(GetTreasureExEntry(table, 0)->id, 2);
}

// The included file needs no LIST line of its own, as its table goes into the list of the
// including file. Reading then returns to the line after INCLUDE, which is why table 1 is there as
// well.
TEST_F(TreasureExFileTest, IncludedFilesStayInTheDataFolder) {
  dir_.Write("DATA1/more.dat", "TABLE: 2 1\nA: 4 1\n");
  std::string printed;
  ExListPtr list = Load("LIST: 2\nINCLUDE: more.dat\nTABLE: 1 1\nE: 0 1 0 0 0\n", &printed);
  ASSERT_TRUE(list) << printed;
  ASSERT_NE(GetTreasureExTable(list.get(), 1), nullptr);
  ASSERT_NE(GetTreasureExTable(list.get(), 2), nullptr);
  EXPECT_EQ(GetTreasureExEntry(GetTreasureExTable(list.get(), 2), 0)->id, 4);

  // This file really exists one folder up, so the load fails because of the name and not because
  // nothing could be opened.
  dir_.Write("outside.dat", "TABLE: 2 1\n");
  EXPECT_FALSE(Load("LIST: 2\nINCLUDE: ../outside.dat\n", &printed));
  EXPECT_EQ(printed, std::string("ERROR (Include): Invalid file name ../outside.dat\n") + kFailed);
}

TEST_F(TreasureExFileTest, EachFailureFreesWhatWasReadAndGivesNone) {
  // Without a usable LIST line the load ends before the table lines are reached, so this message
  // stands alone, without the closing line of kFailed.
  const std::string noList = "ERROR (LoadTreasureExDefs): Could not get list\n";
  const std::string error = "ERROR (LoadTreasureExDefs): ";
  struct Case {
    const char* text;
    std::string printed;
  };
  // Table IDs run from 1 to the LIST size, so 0 and 3 are refused for a list of 2. A SELECT table
  // refuses an A line, which has no weight, and weights of 20000 + 20000 = 40000, which pass the
  // limit of 32767.
  const Case cases[] = {
      {"TABLE: 1 1\nE: 0 1 0 0 0\n", noList},
      {"LIST: 2\nTABLE: 1\n", kFailed},
      {"LIST: 2\nTABLE: 0 2\n", kFailed},
      {"LIST: 2\nTABLE: 1 0\n", kFailed},
      {"LIST: 2\nTABLE: 3 1\n", error + "Could not add table to list\n" + kFailed},
      {"LIST: 2\nTABLE: 1 1 0\n", error + "Invalid table type: 0\n" + kFailed},
      // The word goes into the message as text, never as a format.
      {"LIST: 2\nTABLE: 1 1 %s%n%s\n", error + "Invalid table type: %s%n%s\n" + kFailed},
      {"LIST: 2\nE: 0 1 0 0 0\n", error + "Table not defined\n" + kFailed},
      {"LIST: 2\nTABLE: 1 1\nE:\n", error + "Invalid syntax for entry\n" + kFailed},
      {"LIST: 2\nTABLE: 1 1\nA: 5\n", error + "Invalid syntax for entry\n" + kFailed},
      {"LIST: 2\nTABLE: 1 1\nS: 5 1 1 1\n", error + "Invalid syntax for entry\n" + kFailed},
      {"LIST: 2\nTABLE: 1 2\nE: 0 1 0 0 0\nE: 0 2 0 0 0\nE: 0 3 0 0 0\n",
       std::string("ERROR (Add): Too many entries (increase table size)\n") + kFailed},
      {"LIST: 2\nTABLE: 1 2 SELECT\nE: 10 1 0 0 0\nA: 4 1\n",
       std::string("ERROR (Add): Invalid chance for SELECT\n") + kFailed},
      {"LIST: 2\nTABLE: 1 2 SELECT\nE: 20000 1 0 0 0\nS: 20000 2 0 0 0\n",
       std::string("ERROR (Add): SELECT weights add up to more than 32767\n") + kFailed},
      // Sizes are bounded before they size anything.
      {"LIST: 65536\n", "ERROR (CDataFileReader::LoadCreateVPList): Invalid list size 65536\n" + noList},
      {"LIST: 2\nTABLE: 1 32768\n", error + "Invalid table size 32768\n" + kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string printed;
    EXPECT_FALSE(Load(c.text, &printed));
    // Compares the complete output, so an additional message or one in another order fails the
    // case too.
    EXPECT_EQ(printed, c.printed);
  }
}

TEST_F(TreasureExFileTest, EntrySlotsOfOneFileAreCapped) {
  // Each line is a few bytes and asks for 32767 slots; thirty-three of them pass the cap of a file.
  const std::string table = "TABLE: 1 32767\n";
  std::string text = "LIST: 1\n";
  // 1048576 / 32767 rounds down to 32, and 32 such lines ask for 1048544 slots, which still fits.
  // One line more makes 1081311. All lines reuse table ID 1, so the cap counts the slots asked for
  // over the file, including those of tables already replaced.
  for (int i = 0; i < kMaxTreasureExSlotsPerFile / 32767; ++i) text += table;
  std::string printed;
  EXPECT_TRUE(Load(text, &printed)) << printed;
  EXPECT_FALSE(Load(text + table, &printed));
  EXPECT_EQ(printed, std::string("ERROR (LoadTreasureExDefs): More than 1048576 entry slots in one file\n") + kFailed);
}

// The message setting is shared by the whole program and is flipped, not set, so it must be
// flipped a second time to leave it as it was. The check between the two calls is an EXPECT, which
// does not leave the test before that.
TEST_F(TreasureExFileTest, AMissingFileIsADebugWarning) {
  ConsoleCapture capture;
  ToggleDebugMessages();
  EXPECT_EQ(LoadTreasureExDefsFile(1), nullptr);
  ToggleDebugMessages();
  EXPECT_EQ(capture.Take(),
            "DBG: Loading treasure (Ex) definitions\nDBG: WARNING: Could not open file: DATA1/treasureex.dat\n");
}

TEST_F(TreasureExFileTest, TheBodyReaderNeedsAReader) {
  ConsoleCapture capture;
  EXPECT_EQ(LoadTreasureExDefsOpenFile(nullptr, nullptr, nullptr), 0);
  // The casts choose between the two forms of the loader, one for the data-file reader and one for
  // an open stream; a bare nullptr would fit both and not compile.
  EXPECT_EQ(LoadTreasureExTable(static_cast<CDataFileReader*>(nullptr)), nullptr);
  EXPECT_EQ(LoadTreasureExTable(static_cast<std::FILE*>(nullptr)), nullptr);
  EXPECT_EQ(capture.Take(), std::string("ERROR (LoadTreasureExDefs): Missing parameter(s)\n") + kFailed +
                                "ERROR (LoadTreasureExTable): Missing parameter(s)\n"
                                "ERROR (LoadTreasureExTable): Missing parameter(s)\n");
}

// A SELECT table of weights 10, 20 and 30 in the embedded form, as the writer puts it.
const char* const kSelectTable =
    "TRTAB: 3 SELECT\n"
    "E: 10 1 0 0 5\n"
    "S: 20 2 1 6 0\n"
    "E: 30 3 2 4 1\n"
    "END\n";

TEST_F(TreasureExFileTest, EmbeddedSelectTableRoundTrips) {
  std::string printed;
  std::string next;
  TablePtr table = LoadEmbedded(std::string(kSelectTable) + "I: 4 after the table\n", &printed, &next);
  ASSERT_TRUE(table) << printed;
  // The loader takes the END line with it, so the next token belongs to the text after the table.
  EXPECT_EQ(next, "I:");
  EXPECT_EQ(table->type, kTreasureExSelect);
  EXPECT_EQ(table->total, 60);
  EXPECT_EQ(Totals(*table), (std::vector<int>{10, 30, 60}));
  // The forced rolls lie on both sides of a border. Running totals 10, 30 and 60 give the second
  // entry the rolls 11 to 30 and the third 31 to 60, so 30 must still pick the second and 31 the
  // third.
  ASSERT_TRUE(ForceNextRoll(1, 60, 30));
  EXPECT_EQ(PickTreasureExEntry(table.get()), GetTreasureExEntry(table.get(), 1));
  ASSERT_TRUE(ForceNextRoll(1, 60, 31));
  EXPECT_EQ(PickTreasureExEntry(table.get()), GetTreasureExEntry(table.get(), 2));

  // The writer gives each entry's own weight back, so the saved form reads to the same totals.
  const std::string saved = Save(table.get(), kTreasureExEmbeddedKey);
  // The stored 10, 30 and 60 are written as 10, 20 and 30. Writing the totals themselves would
  // make the table grow with each save and load, to 10, 40 and 100 after one round.
  EXPECT_EQ(saved, kSelectTable);
  TablePtr again = LoadEmbedded(saved, &printed);
  ASSERT_TRUE(again) << printed;
  EXPECT_EQ(again->total, 60);
  EXPECT_EQ(Totals(*again), (std::vector<int>{10, 30, 60}));
}

TEST_F(TreasureExFileTest, EmbeddedTableFromAnOpenFile) {
  dir_.Write("list.dat", std::string("# an object list\nTRTAB: 3\n# inside\nA: 6 2\nE: 0 1 0 0 0\nEND\nI: 5\n"));
  std::FILE* file = std::fopen(dir_.Path("list.dat").c_str(), "r");
  ASSERT_NE(file, nullptr);
  // The table loader starts at the size, so the stream must already stand just behind the key.
  ASSERT_EQ(SkipToKeywordOpenFile(file, "TRTAB:"), 1);
  ConsoleCapture capture;
  TablePtr table(LoadTreasureExTable(file));
  EXPECT_EQ(capture.Take(), "");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->type, kTreasureExIndependent);
  EXPECT_EQ(GetTreasureExEntry(table.get(), 0)->kind, kTreasureExAlways);
  EXPECT_EQ(GetTreasureExEntry(table.get(), 1)->kind, kTreasureExItem);
  // The table has three slots and the file fills two, so the last one is empty and gives null.
  EXPECT_EQ(GetTreasureExEntry(table.get(), 2), nullptr);
  // The object list's reader goes on after "END".
  EXPECT_EQ(SkipToKeywordOpenFile(file, "I:"), 1);
  // The 5 after "I:" shows that the stream was left right behind the table, with nothing of the
  // following object lost.
  EXPECT_STREQ(ReadWordOpenFile(file), "5");
  std::fclose(file);
  // Without a key the writer names it "TABLE"; empty slots are not written.
  EXPECT_EQ(Save(table.get(), nullptr), "TABLE: 3\nA: 6 2\nE: 0 1 0 0 0\nEND\n");
}

TEST_F(TreasureExFileTest, EmbeddedFailures) {
  struct Case {
    const char* text;
    const char* printed;
  };
  // A missing size or a size of 0 gives no table and prints nothing, while 32768 is one above the
  // largest size and is reported. A TABLE line inside an embedded table fails because there is no
  // list to put it in. A bad type word prints its message without the closing line that faults in
  // the table's body bring.
  const Case cases[] = {
      {"TRTAB:\nE: 0 1 0 0 0\nEND\n", ""},
      {"TRTAB: 0\nEND\n", ""},
      {"TRTAB: 32768\nEND\n", "ERROR (LoadTreasureExTable): Invalid table size 32768\n"},
      {"TRTAB: 2 IND\nTABLE: 1 1\nEND\n", "ERROR (LoadTreasureExDefs): List not defined\nERROR (LoadTreasureExDefs): Failed\n"},
      {"TRTAB: 2 X%s\nEND\n", "ERROR (LoadTreasureExDefs): Invalid table type: X%s\n"},
      {"TRTAB: 2\nE: 0 1 0 0 0\nE: 0 2 0 0 0\nA: 3 1\nEND\n",
       "ERROR (Add): Too many entries (increase table size)\nERROR (LoadTreasureExDefs): Failed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string printed;
    EXPECT_FALSE(LoadEmbedded(c.text, &printed));
    EXPECT_EQ(printed, c.printed);
  }
}

TEST_F(TreasureExFileTest, TheWriterRefusesAndReportsFailedWrites) {
  CGTreasureExTable empty;
  CGTreasureExTable one;
  // One slot is enough for the writer to accept the table, even though no entry is ever put in it.
  ASSERT_EQ(AllocTreasureExTable(&one, 1), 1);
  {
    ConsoleCapture capture;
    EXPECT_EQ(Save(nullptr, "TRTAB"), "<failed>");
    EXPECT_EQ(Save(&empty, "TRTAB"), "<failed>");
    EXPECT_EQ(SaveTreasureExTable(nullptr, &one, "TRTAB"), 0);
    EXPECT_EQ(capture.Take(),
              "ERROR (SaveTreasureExTable): Missing parameter(s)\n"
              "ERROR (SaveTreasureExTable): Invalid table; size is 0\n"
              "ERROR (SaveTreasureExTable): Missing parameter(s)\n");
    // Save opened the file before the writer refused, so it exists, but nothing may have been
    // written to it.
    EXPECT_EQ(dir_.Read("saved.dat"), "");
  }
  // A stream that takes no bytes, and a device that is full once the stream hands them on.
  dir_.Write("readonly.dat", "");
  struct Case {
    std::string path;
    const char* mode;
  };
  // The first stream is open for reading and refuses the write itself. The second takes the bytes
  // into its buffer and fails when they are passed on, so the writer can report it only if it
  // pushes them out before returning.
  const Case cases[] = {{dir_.Path("readonly.dat"), "r"}, {"/dev/full", "w"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::FILE* file = std::fopen(c.path.c_str(), c.mode);
    // A system without this device cannot open it; the case is then passed over.
    if (!file) continue;
    ConsoleCapture capture;
    EXPECT_EQ(SaveTreasureExTable(file, &one, "TRTAB"), 0);
    EXPECT_EQ(capture.Take(), "ERROR (SaveTreasureExTable): Could not write table\n");
    std::fclose(file);
  }
}

// The sample scenario's treasure files load, and every item they give is an item of its definitions.
TEST(SampleScenarioTest, TreasureTablesLoadAndNameItsItems) {
  // The loaders open names such as DATA1/treasureex.dat relative to the current folder, so the
  // test moves into the game folder and remembers where it was.
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(ORVANEL_GAME_DIR);
  ConsoleCapture capture;
  CVPList* rawItems = nullptr;
  ASSERT_EQ(LoadCreateDefs(&rawItems, 'I', 1), 1);
  DefListPtr items(rawItems);
  // The range check comes before the cast: an ID of 65537 would shrink to 1 in 16 bits and could
  // pass as an existing item.
  auto isItem = [&](std::uint32_t id) { return id <= 0xffff && GetDefAt(items.get(), static_cast<std::uint16_t>(id)); };

  CVPList* rawSimple = nullptr;
  ASSERT_EQ(LoadTreasureDefsFile(&rawSimple, 1), 1);
  ASSERT_NE(rawSimple, nullptr);
  int simpleEntries = 0;
  // Table IDs start at 1, so the count itself is the last ID to look up.
  for (int id = 1; id <= rawSimple->GetCount(); ++id) {
    const CGTreasureTable* table = GetTreasureTable(rawSimple, id);
    ASSERT_NE(table, nullptr) << id;
    for (std::uint32_t i = 0; i < table->count; ++i, ++simpleEntries) {
      EXPECT_TRUE(isItem(table->entries[i]->item)) << "table " << id;
    }
  }
  FreeTreasureDefs(rawSimple);
  // The expected count keeps the loops above from passing with nothing checked, as they would if
  // the tables came out empty.
  EXPECT_EQ(simpleEntries, 8);

  ExListPtr list(LoadTreasureExDefsFile(1));
  ASSERT_TRUE(list);
  for (int id = 1; id <= list->GetCount(); ++id) {
    const CGTreasureExTable* table = GetTreasureExTable(list.get(), id);
    ASSERT_NE(table, nullptr) << id;
    for (int i = 0; i < table->size; ++i) {
      const CGTreasureExEntry* e = GetTreasureExEntry(table, i);
      // The sample tables must be full: a size larger than the number of entry lines would leave
      // an empty slot and fail here.
      ASSERT_NE(e, nullptr) << "table " << id << " slot " << i;
      if (e->kind == kTreasureExSubTable) {
        // The ID of a sub-table entry is looked up in the treasure list itself, while the other
        // kinds name an item.
        EXPECT_NE(GetTreasureExTable(list.get(), e->id), nullptr) << "table " << id;
      } else {
        EXPECT_TRUE(isItem(e->id)) << "table " << id;
      }
    }
  }
  // The chest's choice: gold, gear or supplies by weights 50, 30 and 20.
  const CGTreasureExTable* chest = GetTreasureExTable(list.get(), 1);
  EXPECT_EQ(chest->type, kTreasureExSelect);
  EXPECT_EQ(chest->total, 100);
  // The weights add up as 50, 50 + 30 = 80 and 80 + 20 = 100.
  EXPECT_EQ(Totals(*chest), (std::vector<int>{50, 80, 100}));
  // One capture spans the three loads, so a message from any of them fails the test.
  EXPECT_EQ(capture.Take(), "");
  // The current folder belongs to the whole process, so it is put back for the tests that run
  // afterwards.
  std::filesystem::current_path(old);
}

}  // namespace
