// The "stores.dat" loader: every key of both section kinds, sections and slots, the refused files and the sample.
#include "data/store_defs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/definition_records.h"
#include "data/objdefs_loader.h"
#include "framework/console.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

// Lets the smart pointer release a table through FreeStoreDefs, so a failed ASSERT that leaves a
// test early still frees what was loaded.
struct StoreTableDelete {
  void operator()(CVPTList* table) const { FreeStoreDefs(table); }
};
using StoreTablePtr = std::unique_ptr<CVPTList, StoreTableDelete>;

// A new fixture object is made for each test, so the folder and the captured text start fresh.
// Within one test Load may run several times, and then it writes the same file name again.
class StoreDefsTest : public ::testing::Test {
 protected:
  // Loads text as a stores file; what was printed lands in printed.
  int Load(const std::string& text, StoreTablePtr* out) {
    dir_.Write("stores.dat", text);
    // Starts null, so a load that hands out no table leaves the caller's pointer empty. The tests
    // of refused files rely on telling that apart from a table.
    CVPTList* raw = nullptr;
    // The capture starts after the file is written and ends before the pointer changes hands, so
    // it holds the loader's own output.
    ConsoleCapture capture;
    const int ok = LoadStoreDefs(&raw, dir_.Path("stores.dat").c_str());
    printed = capture.Take();
    // Ownership passes to the caller here. A table left from an earlier Load in the same test is
    // freed at this point, after the new load has run.
    out->reset(raw);
    return ok;
  }

  // Holds the output of the latest Load alone, since each call assigns it anew.
  std::string printed;

 private:
  TempDir dir_;
};

TEST_F(StoreDefsTest, EveryStoreKeyFillsItsField) {
  StoreTablePtr table;
  // MAXP and PRICEMOD at the end are repair keys inside a store section. They are passed over
  // without a message, and the 3.0 must not reach the store's modifier.
  ASSERT_EQ(Load("VORANTHIELKOSS DATA V1\n"
                 "# a comment line\n"
                 "LIST: 3\n"
                 "DEF-USECREDIT: 1\n"
                 "STORE: 2 3 1.25\n"
                 "E: ITEM 5 40 10 \"Sling Stones\" \"A pouch.\"\n"
                 "E: VEHICLE 1 300 1 \"Rowboat\" \"<NULL>\"\n"
                 "E: FLAG 7\n"
                 "USEPRICEMOD: 0\n"
                 "PROMPT: 0 1\n"
                 "MPROMPT: \"Pick one:\r\n1 stones\r\n2 boat\"  trailing words\n"
                 "VPROMPT: \"%s for %d? \"\n"
                 "EMESSAGE: \"Bye.\"\n"
                 "YMESSAGE: \"Sold.\"\n"
                 "NMESSAGE: \"<NULL>\"\n"
                 "LHEADER: \"Goods:\"\n"
                 "SELLHEADER: \"We buy:\"\n"
                 "CLASS: 3 \"Fighters only.\" 99 more\n"
                 "RACE: 2 \"Not your kind.\"\n"
                 "SELL: 40\n"
                 "MAXP: 50\n"
                 "PRICEMOD: 3.0\n",
                 &table),
            1);
  EXPECT_EQ(printed, "");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetCount(), 3);
  // The ID on the section line is the slot in the table. Slot 1 was declared by the count but not
  // filled, so it gives null, and the repair lookup gives null for a slot that holds a plain
  // store.
  CGStore* store = GetStoreDef(table.get(), 2);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(GetStoreDef(table.get(), 1), nullptr);
  EXPECT_EQ(GetRepairStoreDef(table.get(), 2), nullptr);
  // The capacity is the second number of the STORE line, the count is the number of E lines read.
  // They agree here because all three places are used.
  EXPECT_EQ(store->itemCapacity, 3);
  EXPECT_EQ(store->itemCount, 3);
  // Slots count from 1 in file order. After the kind word an E line gives ID, price, amount, name
  // and message, so "ITEM 5 40 10" is ID 5 at 40 for 10 pieces.
  const CGStoreItem* stones = store->GetItem(1);
  EXPECT_EQ(stones->kind, 1);
  EXPECT_EQ(stones->id, 5);
  EXPECT_EQ(stones->price, 40);
  EXPECT_EQ(stones->amount, 10);
  EXPECT_STREQ(stones->name.get(), "Sling Stones");
  EXPECT_STREQ(stones->message.get(), "A pouch.");
  const CGStoreItem* boat = store->GetItem(2);
  // The kind words become numbers: ITEM 1, VEHICLE 3, FLAG 4. The text "<NULL>" means no text, so
  // the message stays unset instead of holding that word.
  EXPECT_EQ(boat->kind, 3);
  EXPECT_FALSE(boat->message);
  const CGStoreItem* flag = store->GetItem(3);
  EXPECT_EQ(flag->kind, 4);
  EXPECT_EQ(flag->id, 7);
  // The FLAG line stops after its ID. Missing numbers read as 0 and missing texts stay unset,
  // without an error.
  EXPECT_EQ(flag->price, 0);
  EXPECT_FALSE(flag->name);
  EXPECT_EQ(store->price.usePriceFactor, 0);
  EXPECT_FLOAT_EQ(store->price.priceModifier, 1.25f);  // the repair key is not the store's
  EXPECT_EQ(store->askItem, 0);
  EXPECT_EQ(store->verify, 1);
  EXPECT_EQ(store->askQuantity, 0);  // kept: the line gave two numbers
  // A quoted text may run over several lines until its closing quote. Its CR LF pairs are stored
  // as plain line feeds, and the words after the quote are dropped.
  EXPECT_STREQ(store->menuText.get(), "Pick one:\n1 stones\n2 boat");
  EXPECT_STREQ(store->verifyFormat.get(), "%s for %d? ");
  EXPECT_STREQ(store->exitText.get(), "Bye.");
  EXPECT_STREQ(store->boughtText.get(), "Sold.");
  EXPECT_FALSE(store->declinedText);
  EXPECT_STREQ(store->listHeader.get(), "Goods:");
  EXPECT_STREQ(store->sellHeader.get(), "We buy:");
  EXPECT_EQ(store->classID, 3);
  EXPECT_STREQ(store->classRefusal.get(), "Fighters only.");
  EXPECT_EQ(store->raceID, 2);
  EXPECT_STREQ(store->raceRefusal.get(), "Not your kind.");
  // The section has no USECREDIT line, so this 1 comes from the DEF-USECREDIT line that stands
  // before it.
  EXPECT_EQ(store->useCredit, 1);
  EXPECT_EQ(store->sellPercent, 40);
}

TEST_F(StoreDefsTest, EveryRepairKeyFillsItsField) {
  StoreTablePtr table;
  ASSERT_EQ(Load("LIST: 2\n"
                 "MAXP: 70\n"  // a repair key before any section is passed over
                 "REPSTORE: 1 4\n"
                 "USEPRICEMOD: 0\n"
                 "PRICEMOD: 0.5\n"
                 "TYPES: 2 3 7\n"
                 "MAXP: 80\n"
                 "MINP: 25\n"
                 "HEADERM: \"Boats:\"\n"
                 "PROMPTM: \"Which one? \"\n"
                 "VERIFYM: \"%d gold? \"\n"
                 "YESM: \"Mended.\"\n"
                 "NOM: \"Later then.\"\n"
                 "NONEM: \"No boats.\"\n"
                 "INVALIDM: \"No such boat.\"\n"
                 "NODAMAGEM: \"She is sound.\"\n"
                 "PARTIALM: \"Part of it for %d? \"\n"
                 "SELL: 50\n"  // a store key in a repair section is passed over
                 "E: ITEM 1 1 1\n",
                 &table),
            1);
  EXPECT_EQ(printed, "");
  CGRepairStore* repair = GetRepairStoreDef(table.get(), 1);
  ASSERT_NE(repair, nullptr);
  EXPECT_EQ(GetStoreDef(table.get(), 1), nullptr);
  EXPECT_EQ(repair->rate, 4);
  // USEPRICEMOD serves both section kinds. The modifier arrives differently: a repair section has
  // its own PRICEMOD key, a store takes it as the third number of its STORE line.
  EXPECT_EQ(repair->price.usePriceFactor, 0);
  EXPECT_FLOAT_EQ(repair->price.priceModifier, 0.5f);
  ASSERT_TRUE(repair->types);
  // The first number after TYPES is the count, not a type: "2 3 7" is a list of two types, 3 and
  // 7.
  EXPECT_EQ(repair->types->GetCount(), 2);
  EXPECT_EQ(BListExContains(repair->types.get(), 7), 1);
  EXPECT_EQ(repair->maxRepair, 80);
  EXPECT_EQ(repair->minCondition, 25);
  EXPECT_STREQ(repair->headerText.get(), "Boats:");
  EXPECT_STREQ(repair->promptText.get(), "Which one? ");
  EXPECT_STREQ(repair->verifyFormat.get(), "%d gold? ");
  EXPECT_STREQ(repair->doneText.get(), "Mended.");
  EXPECT_STREQ(repair->refusedText.get(), "Later then.");
  EXPECT_STREQ(repair->noneText.get(), "No boats.");
  EXPECT_STREQ(repair->invalidText.get(), "No such boat.");
  EXPECT_STREQ(repair->noDamageText.get(), "She is sound.");
  EXPECT_STREQ(repair->partialFormat.get(), "Part of it for %d? ");
}

TEST_F(StoreDefsTest, DefaultsCreditAndRepeatedSlots) {
  StoreTablePtr table;
  // The last line makes this load fail although four good sections precede it. The whole table is
  // given up, not just the bad section.
  ASSERT_EQ(Load("LIST: 4\n"
                 "STORE: 1 0\n"
                 "DEF-USECREDIT: 1\n"
                 "STORE: 2 1\n"
                 "USECREDIT: 0\n"
                 "STORE: 3 1 x\n"
                 "STORE: 4 2\n"
                 "REPSTORE: 4 9\n"  // the later section keeps the slot
                 "STORE:\n",       // no values: ID 0
                 &table),
            0);
  EXPECT_EQ(printed, "ERROR (LoadStoreDefs): STORE: ID 0 outside 1 to 4\n");
  EXPECT_FALSE(table);
  ASSERT_EQ(Load("LIST: 4\n"
                 "STORE: 1 0\n"
                 "DEF-USECREDIT: 1\n"
                 "STORE: 2 1\n"
                 "USECREDIT:\n"  // nothing after a key reads as 0, and the next line is still read
                 "E: ITEM 1 1 1\n"
                 "STORE: 3 1 x\n"
                 "STORE: 4 2\n"
                 "REPSTORE: 4 9\n",
                 &table),
            1);
  const CGStore* first = GetStoreDef(table.get(), 1);
  ASSERT_NE(first, nullptr);
  // DEF-USECREDIT works from its line onward. Store 1 was opened before it and keeps 0, while
  // store 3, opened after it, gets 1.
  EXPECT_EQ(first->useCredit, 0);
  EXPECT_EQ(first->price.usePriceFactor, 1);
  EXPECT_FLOAT_EQ(first->price.priceModifier, 1.0f);
  EXPECT_EQ(first->askItem, 1);
  EXPECT_EQ(first->verify, 1);
  EXPECT_EQ(first->askQuantity, 0);
  EXPECT_EQ(first->sellPercent, 0);
  // The empty USECREDIT line overrides the default of 1 with 0. The item count of 1 shows that the
  // reader did not take the following E line as the missing value.
  EXPECT_EQ(GetStoreDef(table.get(), 2)->useCredit, 0);
  EXPECT_EQ(GetStoreDef(table.get(), 2)->itemCount, 1);
  EXPECT_EQ(GetStoreDef(table.get(), 3)->useCredit, 1);
  // The word x stands where the modifier should be. It counts as no number, so the modifier stays
  // 1.0 as if nothing had been written.
  EXPECT_FLOAT_EQ(GetStoreDef(table.get(), 3)->price.priceModifier, 1.0f);
  EXPECT_EQ(GetStoreDef(table.get(), 4), nullptr);
  ASSERT_NE(GetRepairStoreDef(table.get(), 4), nullptr);
  EXPECT_EQ(GetRepairStoreDef(table.get(), 4)->rate, 9);
  EXPECT_EQ(GetStoreDef(table.get(), 5), nullptr);
  EXPECT_EQ(GetStoreDef(nullptr, 1), nullptr);
}

// A line of a few bytes may declare the largest store: every such store of a table as large as the IDs allow
// would take gigabytes if its slots were made before its items are read. The room stays the declared one.
TEST_F(StoreDefsTest, DeclaredCapacityTakesNoMemoryBeforeTheItems) {
  std::string text = "LIST: 65535\n";
  // 64 stores of 32767 places declare 2,097,088 slots, all from a file of short lines.
  for (int id = 1; id <= 64; ++id) text += "STORE: " + std::to_string(id) + " 32767\n";
  text += "E: ITEM 1 2 3\n";
  StoreTablePtr table;
  ASSERT_EQ(Load(text, &table), 1);
  EXPECT_EQ(printed, "");
  for (int id : {1, 64}) {
    SCOPED_TRACE(id);
    const CGStore* store = GetStoreDef(table.get(), id);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->itemCapacity, kMaxStoreItems);
    // Store 1 received no item and store 64 one, so storage must follow the items read while
    // itemCapacity still reports the declared room.
    EXPECT_LE(store->items.capacity(), 1u);
  }
  EXPECT_EQ(GetStoreDef(table.get(), 64)->itemCount, 1);
  EXPECT_EQ(GetStoreDef(table.get(), 64)->GetItem(1)->price, 2);
  // Place 2 lies within the declared capacity but was not filled, so the lookup has to go by the
  // filled count.
  EXPECT_EQ(GetStoreDef(table.get(), 64)->GetItem(2), nullptr);
}

TEST_F(StoreDefsTest, AFileWithoutAListHasNoTable) {
  StoreTablePtr table;
  // Success with a null table is a result of its own: the return value alone does not tell a
  // caller that there are stores.
  EXPECT_EQ(Load("# nothing here\nMAXP: 3\n", &table), 1);
  EXPECT_FALSE(table);
}

TEST_F(StoreDefsTest, RefusedFilesStoreNothing) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The entries hold the message without its common prefix, which is added at the comparison. ID
  // 65537 is worth keeping: cut to 16 bits it would become 1, a valid slot, so the range check
  // must come before narrowing.
  const Case cases[] = {
      {"STORE: 1 2\nLIST: 2\n", "STORE: before LIST:"},
      {"REPSTORE: 1 2\nLIST: 2\n", "REPSTORE: before LIST:"},
      {"LIST: 2\nSTORE: 3 1\n", "STORE: ID 3 outside 1 to 2"},
      {"LIST: 2\nSTORE: -1 1\n", "STORE: ID -1 outside 1 to 2"},
      {"LIST: 2\nSTORE: 65537 1\n", "STORE: ID 65537 outside 1 to 2"},
      {"LIST: 2\nREPSTORE: 0 1\n", "REPSTORE: ID 0 outside 1 to 2"},
      {"LIST: 2\nSTORE: 1 1\nE: ITEM 1 1 1\nE: ITEM 2 1 1\n", "Store 1 has no free item slot"},
      {"LIST: 2\nSTORE: 1 0\nE: ITEM 1 1 1\n", "Store 1 has no free item slot"},
      {"LIST: 2\nE: ITEM 1 1 1\nSTORE: 1 1\n", "E: before the first STORE: line"},
      {"LIST: 2\nUSEPRICEMOD: 1\n", "USEPRICEMOD: before the first STORE: line"},
      {"LIST: 2\nSTORE: 1 32768\n", "Store 1 item count 32768 outside 0 to 32767"},
      {"LIST: 2\nSTORE: 1 -1\n", "Store 1 item count -1 outside 0 to 32767"},
      {"LIST: -1\n", "Invalid list size -1"},
      {"LIST: 65536\n", "Invalid list size 65536"},
      {"LIST: 1\nLIST: 1\n", "Second LIST: line"},
      {"LIST: 1\nSTORE: 1 0\nSELL: 256\n", "Store 1 sell percentage 256 outside 0 to 255"},
      {"LIST: 1\nSTORE: 1 0\nMPROMPT: \"Pick\none\n", "Text without its closing quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StoreTablePtr table;
    EXPECT_EQ(Load(c.text, &table), 0);
    EXPECT_FALSE(table);
    // The full output is compared, so a refused file prints exactly one line and the load ends at
    // its first error.
    EXPECT_EQ(printed, std::string("ERROR (LoadStoreDefs): ") + c.error + "\n");
  }
  // A bad vehicle type list ends the load with the list reader's own line.
  const Case lists[] = {
      {"LIST: 1\nREPSTORE: 1 2\nTYPES: 0\n", "ERROR (LoadCreateBListExOpenFile): Size out of range (0)\n"},
      {"LIST: 1\nREPSTORE: 1 2\nTYPES: 1 4 5\n", "ERROR (LoadCreateBListExOpenFile): List exceeds declared size\n"},
      {"LIST: 1\nREPSTORE: 1 2\nTYPES: 256\n", "ERROR (LoadCreateBListExOpenFile): Size out of range (256)\n"},
  };
  for (const Case& c : lists) {
    SCOPED_TRACE(c.text);
    StoreTablePtr table;
    EXPECT_EQ(Load(c.text, &table), 0);
    EXPECT_FALSE(table);
    // These messages carry the list reader's prefix, so the table holds them whole. The store
    // loader must add no second line of its own.
    EXPECT_EQ(printed, c.error);
  }
}

TEST_F(StoreDefsTest, TextsAreBoundedAndLeftUnformatted) {
  const std::string longText(5000, 'x');
  StoreTablePtr table;
  ASSERT_EQ(Load("LIST: 1\nSTORE: 1 1\n"
                 "E: ITEM 1 1 1 \"%n%s\" \"" + longText + "\"\n"
                 "EMESSAGE: \"" + longText + "\nmore\"\n"
                 "VPROMPT: \"%n%s%s\"\n",
                 &table),
            1);
  const CGStore* store = GetStoreDef(table.get(), 1);
  ASSERT_NE(store, nullptr);
  EXPECT_STREQ(store->GetItem(1)->name.get(), "%n%s");
  // A key line is cut at its bound: the message's quote never closes on it, so there is no message.
  EXPECT_FALSE(store->GetItem(1)->message);
  // Here the text runs over lines and is cut to its first kMaxDefTextLength characters instead of
  // being lost. The remainder is still consumed, as the VPROMPT line after it loads normally.
  EXPECT_EQ(std::string(store->exitText.Show()), std::string(kMaxDefTextLength, 'x'));
  EXPECT_STREQ(store->verifyFormat.get(), "%n%s%s");
}

TEST(StoreDefsFileTest, AMissingFileSaysSoInTheDebugLines) {
  ConsoleCapture capture;
  // The setting is a toggle that lives outside this test, so it has to be flipped back before
  // later tests compare their output.
  ToggleDebugMessages();
  CVPTList* table = nullptr;
  EXPECT_EQ(LoadStoreDefs(&table, "/nonexistent/stores.dat"), 0);
  ToggleDebugMessages();
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(capture.Take(), "DBG: Loading store definitions\nDBG: WARNING: Could not open file: /nonexistent/stores.dat\n");
  // A missing out pointer is reported as an error even with debug lines off, and no file is tried
  // first.
  EXPECT_EQ(LoadStoreDefs(nullptr, "x"), 0);
  EXPECT_EQ(capture.Take(), "ERROR (LoadStoreDefs): Missing parameter\n");
  FreeStoreDefs(nullptr);
}

// The sample scenario's shops load, and every line of goods names what the object definitions hold.
TEST(SampleStoresTest, HeddasStoreAndTheJettyLoad) {
  // The loaders get only a scenario number and find their files from the current folder, which is
  // therefore switched for the loads and restored afterwards.
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(ORVANEL_GAME_DIR);
  ConsoleCapture capture;
  CVPTList* raw = nullptr;
  ASSERT_EQ(LoadStoreDefsFile(&raw, 1), 1);
  StoreTablePtr table(raw);
  CVPList* items = nullptr;
  CVPList* vehicles = nullptr;
  ASSERT_EQ(LoadCreateDefs(&items, 'I', 1), 1);
  ASSERT_EQ(LoadCreateDefs(&vehicles, 'V', 1), 1);
  EXPECT_EQ(capture.Take(), "");
  std::filesystem::current_path(old);

  const CGStore* hedda = GetStoreDef(table.get(), 1);
  ASSERT_NE(hedda, nullptr);
  EXPECT_EQ(hedda->sellPercent, 40);
  EXPECT_EQ(hedda->useCredit, 1);
  EXPECT_GE(hedda->itemCount, 6);
  for (int i = 1; i <= hedda->itemCount; ++i) {
    const CGStoreItem* item = hedda->GetItem(i);
    SCOPED_TRACE(item->name.Show());
    // The kind decides which list the ID refers to, because items and vehicles are numbered
    // separately. The assertion below rules out other kinds before the list is used.
    const CVPList* defs = item->kind == kStoreKindItem ? items : vehicles;
    ASSERT_TRUE(item->kind == kStoreKindItem || item->kind == 3);
    const CGDef* def = GetDefAt(defs, item->id);
    ASSERT_NE(def, nullptr);
    // Comparing names catches an ID that exists but points at the wrong definition.
    EXPECT_STREQ(def->name.get(), item->name.get());
    EXPECT_GE(item->amount, 1);
    EXPECT_GE(item->price, 1);
  }
  const CGRepairStore* jetty = GetRepairStoreDef(table.get(), 2);
  ASSERT_NE(jetty, nullptr);
  EXPECT_GT(jetty->rate, 0);
  EXPECT_TRUE(jetty->verifyFormat);
  // The definition lists are raw pointers outside the table's ownership, and each kind has its own
  // release function.
  FreeItemDefList(items);
  FreeVehicleDefList(vehicles);
}

}  // namespace
