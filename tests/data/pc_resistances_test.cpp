// A character's resistances: the list's operations, items and groups, displays and the "RESIST:" line.
#include "data/pc_resistances.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "data/definition_records.h"
#include "data/item_res.h"
#include "data/map_objects.h"
#include "data/resistance_groups.h"
#include "framework/token_reader.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

// Each entry as "kind rid chance id rep points @pool-position", head first.
std::string Describe(const CPCResList* list) {
  std::string out;
  for (const CPCRes* e = list ? list->head : nullptr; e; e = e->next) {
    // The fields mean different things by kind. An item entry (1) holds the item's ID, its
    // replacement item and its charges; a point entry (2) keeps its tag in repItem; a pool (3)
    // uses itemID as the count of entries drawing on it and repItem as its tag. So "3 0 0 1 0 6"
    // is a pool of 6 points with one user and no tag.
    out += std::to_string(e->kind) + " " + std::to_string(e->resID) + " " + std::to_string(e->chance) + " " +
           std::to_string(e->itemID) + " " + std::to_string(e->repItem) + " " + std::to_string(e->points);
    // The pool's position, counted from 1 at the head, stands in for its address, so that a list
    // and its reloaded copy give equal text.
    if (e->pool) out += " @" + std::to_string(GetPCResPos(list, e->pool));
    out += ";";
  }
  return out;
}

std::string Saved(const CPCResList* list, const char* key = kPCResKey) {
  TempDir dir;
  const std::string path = dir.Path("line.txt");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_EQ(SavePCResListOpenFile(file, list, key), 1);
  std::fclose(file);
  return dir.Read("line.txt");
}

// Reads a "RESIST:" line as a character file does: the key by the reader, the rest by the list reader. The word
// after the line comes in *next, so a test sees the line end left for its caller.
int LoadLine(const std::string& text, CPCResList** list, std::string* printed, std::string* next = nullptr) {
  TempDir dir;
  dir.Write("pc.dat", text + "NEXT\n");
  CDataFileReader reader;
  EXPECT_EQ(reader.Open(dir.Path("pc.dat").c_str()), 1);
  EXPECT_STREQ(reader.NextToken(), "RESIST:");
  ConsoleCapture capture;
  const int ok = LoadPCResListOpenFile(&reader, list);
  *printed = capture.Take();
  // The loader leaves the line end, and after a failure perhaps more of the line, to its caller;
  // without the skip the next token could be a leftover of this line.
  reader.SkipLine();
  const char* token = reader.NextToken();
  if (next) *next = token ? token : "<none>";
  return ok;
}

class PCResItemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (CGItemObj& item : items_) DestroyItemObj(&item);
    for (CGDef* def : defs_) DiscardDef(def);
    FreeResistanceList(groups_);
  }

  // An item object of a definition that grants the group (or type) id.
  CGItemObj* MakeItem(std::uint16_t defID, std::uint16_t id, bool group, std::int32_t quantity = 0) {
    auto* def = new CGItemDef;
    def->id = defID;
    def->itemFlags |= kItemFlagResistance;
    def->res = std::make_unique<CGItemRes>();
    def->res->resistanceID = id;
    // The flag decides how resistanceID is read: as a group in groups_, whose entries bring their
    // own chances, or as one type, which takes the chance of 70 set here. Charges and replacement
    // item come from this record in both cases and show up as "9 2" at the end of each described
    // item entry.
    def->res->flags = group ? kItemResGroupFlag : 0;
    def->res->chance = 70;
    def->res->chargesUsed = 2;
    def->res->replacementItem = 9;
    defs_.push_back(def);
    CGItemObj& item = items_.emplace_back();
    EXPECT_EQ(BindItemObjDef(&item, defID, def), 1);
    item.gameID = defID;
    item.quantity = quantity;
    return &item;
  }

  void LoadGroups(const std::string& text) {
    TempDir dir;
    dir.Write("resistance.dat", "VORANTHIELKOSS DATA V1\n" + text);
    groups_ = LoadResistanceList(dir.Path("resistance.dat").c_str());
    ASSERT_NE(groups_, nullptr);
  }

  CVPList* groups_ = nullptr;
  // A deque, so the objects handed out stay where they are.
  std::deque<CGItemObj> items_;
  std::vector<CGDef*> defs_;
};

TEST_F(PCResItemTest, AGroupItemGrantsItsEntriesNewestFirstAndTakesThemWithItsLastPiece) {
  // Group 3 has two entries: type 5 with chance 50 and type 7 with chance 100. Each goes in at the
  // head of the list, so 7 comes out before 5.
  LoadGroups("LIST: 3\nRG: 3 2\nE: 5 50\nE: 7 100\n");
  CPCResList* list = nullptr;
  CGItemObj* charm = MakeItem(12, 3, true);
  // The item is added while its quantity is still 0, which marks this as the first piece; the null
  // list is created on the way.
  CheckAddItemPCRes(&list, charm, groups_);
  ASSERT_NE(list, nullptr);
  std::unique_ptr<CPCResList> owned(list);
  // A pool whose use count equals the item's ID is no entry of the item.
  CPCRes* pool = AddPCResPool(list, 4);
  pool->itemID = 12;
  EXPECT_EQ(Describe(list), "3 0 0 12 0 4;1 7 100 12 9 2;1 5 50 12 9 2;");

  // A second piece, gained while one is held, adds nothing.
  charm->quantity = 1;
  CheckAddItemPCRes(&list, charm, groups_);
  EXPECT_EQ(Describe(list), "3 0 0 12 0 4;1 7 100 12 9 2;1 5 50 12 9 2;");
  CheckRemoveItemPCRes(list, charm);
  EXPECT_EQ(Describe(list), "3 0 0 12 0 4;1 7 100 12 9 2;1 5 50 12 9 2;");

  // With quantity 1 a piece is left and the entries stay; at 0 they go. The pool stays although
  // its itemID is 12 too, so the search has to compare the kind as well as the ID.
  charm->quantity = 0;
  CheckRemoveItemPCRes(list, charm);
  EXPECT_EQ(Describe(list), "3 0 0 12 0 4;");
}

TEST_F(PCResItemTest, AnItemOfOneTypeGrantsOneEntry) {
  CPCResList* list = nullptr;
  ConsoleCapture capture;
  CheckAddItemPCRes(&list, MakeItem(4, 6, false), nullptr);
  std::unique_ptr<CPCResList> owned(list);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(Describe(list), "1 6 70 4 9 2;");
}

TEST_F(PCResItemTest, ItemsThatCannotGrantSayWhy) {
  LoadGroups("LIST: 4\nRG: 3 1\nE: 5 50\n");
  struct Case {
    std::uint16_t group;
    bool withGroups, withRecord;
    const char* message;
  };
  const Case cases[] = {
      {3, true, false, "ERROR (CheckAddItemPCRes): Could not get resistance object for item 20\n"},
      {3, false, true, "ERROR (CheckAddItemPCRes): Missing PC resistance table for item 20\n"},
      {2, true, true, "ERROR (CheckAddItemPCRes): Missing resistance table entry 2 for item 20\n"},
      {9, true, true, "ERROR (CheckAddItemPCRes): Missing resistance table entry 9 for item 20\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CGItemObj* item = MakeItem(20, c.group, true);
    if (!c.withRecord) item->def->res.reset();
    CPCResList* list = nullptr;
    ConsoleCapture capture;
    CheckAddItemPCRes(&list, item, c.withGroups ? groups_ : nullptr);
    std::unique_ptr<CPCResList> owned(list);
    EXPECT_EQ(capture.Take(), c.message);
    EXPECT_EQ(Describe(list), "");
  }
}

TEST(PCResListTest, APointEntryGivesWayOnlyToAnEqualOrHigherChance) {
  CPCResList list;
  CPCRes* pool = AddPCResPool(&list, 6);
  ASSERT_NE(AddPCResPointDef(&list, 4, 60, 2, 0, pool), nullptr);
  EXPECT_EQ(pool->itemID, 1);
  // 40 is below the 60 already held, so the call returns null and changes nothing. The next add
  // has an equal 60 and does replace the entry, after which pool is a dangling pointer.
  EXPECT_EQ(AddPCResPointDef(&list, 4, 40, 1, 0, nullptr), nullptr);
  EXPECT_EQ(Describe(&list), "2 4 60 0 0 2 @2;3 0 0 1 0 6;");
  // The replaced entry was the pool's last user: the pool goes with it.
  ASSERT_NE(AddPCResPointDef(&list, 4, 60, 3, 0, nullptr), nullptr);
  EXPECT_EQ(Describe(&list), "2 4 60 0 0 3;");
}

TEST(PCResListTest, AMatchingTagTakesThePoolAndAllItsUsers) {
  CPCResList list;
  CPCRes* pool = AddPCResPool(&list, 6);
  AddPCResPointDef(&list, 4, 50, 1, 7, pool);
  AddPCResPointDef(&list, 5, 50, 1, 7, pool);
  AddPCResItem(&list, 4, 50, 3, 0, 0);
  CPCRes* other = AddPCResPool(&list, 2);
  // The new entry meets one of the same type and the same tag 7. That takes out the old pool with
  // both its users, so the type 5 entry goes too although nothing replaces it. The item entry of
  // type 4 is of another kind and stays.
  ASSERT_NE(AddPCResPointDef(&list, 4, 80, 1, 7, other), nullptr);
  EXPECT_EQ(Describe(&list), "2 4 80 0 7 1 @2;3 0 0 1 0 2;1 4 50 3 0 0;");
}

TEST(PCResListTest, ReplacingAnEntryOfTheSamePoolKeepsThePool) {
  CPCResList list;
  CPCRes* pool = AddPCResPool(&list, 6);
  AddPCResPointDef(&list, 4, 50, 1, 7, pool);
  // Here the tag matches as well, but the old entry's pool is the very one passed in. Removing it
  // would leave the new entry with a freed pointer, so only the entry is swapped and the use count
  // stays at 1.
  ASSERT_NE(AddPCResPointDef(&list, 4, 50, 2, 7, pool), nullptr);
  EXPECT_EQ(Describe(&list), "2 4 50 0 7 2 @2;3 0 0 1 0 6;");
  CPCResList elsewhere;
  ConsoleCapture capture;
  // The pool belongs to the other list, and a reference across lists could not be cleared when
  // that pool goes, so the add is refused.
  EXPECT_EQ(AddPCResPointDef(&elsewhere, 4, 50, 1, 0, pool), nullptr);
  EXPECT_EQ(capture.Take(), "ERROR (AddPCResPointDef): Pool is not in the list\n");
}

TEST(PCResListTest, RemovingTheLastUserOfAPoolRemovesThePool) {
  CPCResList list;
  CPCRes* pool = AddPCResPool(&list, 6);
  CPCRes* a = AddPCResPointDef(&list, 4, 50, 1, 0, pool);
  CPCRes* b = AddPCResPointDef(&list, 5, 50, 1, 0, pool);
  EXPECT_EQ(RemoveDecRefUsage(&list, a), 1);
  EXPECT_EQ(Describe(&list), "2 5 50 0 0 1 @2;3 0 0 1 0 6;");
  EXPECT_EQ(RemoveDecRefUsage(&list, b), 1);
  EXPECT_EQ(Describe(&list), "");
  ConsoleCapture capture;
  CPCRes stray;
  EXPECT_EQ(RemoveDecRefUsage(&list, &stray), 0);
  EXPECT_EQ(RemovePPoolAndRefs(&list, &stray), 0);
  EXPECT_EQ(capture.Take(), "ERROR (RemoveDecRefUsage): Remove failed\nERROR (RemovePPoolAndRefs): Remove failed\n");
}

// Read under the sanitizers: an entry left pointing at a freed pool would be reported.
TEST(PCResListTest, RemovingAPoolAnyWayLeavesNoEntryPointingAtIt) {
  CPCResList list;
  CPCRes* pool = AddPCResPool(&list, 0);
  AddPCResPointDef(&list, 4, 50, 1, 0, pool);
  // Points an item entry at the pool by hand, without raising the use count. Removal therefore has
  // to look through the whole list for the pointer instead of stopping after as many entries as
  // the count gives.
  AddPCResItem(&list, 6, 50, 3, 0, 0)->pool = pool;
  EXPECT_EQ(RemovePCResEntry(&list, pool), 1);
  EXPECT_EQ(Describe(&list), "1 6 50 3 0 0;2 4 50 0 0 1;");
  CPCRes* empty = AddPCResPool(&list, 0);
  AddPCResPointDef(&list, 5, 50, 1, 0, empty);
  // Unlike RemovePCResEntry, which cleared the pointers and kept the entries, this takes the users
  // along: the type 5 entry is gone with its empty pool.
  EXPECT_EQ(RemovePCResPoolIfEmpty(&list, empty), 1);
  EXPECT_EQ(Describe(&list), "1 6 50 3 0 0;2 4 50 0 0 1;");
  EXPECT_EQ(RemovePCResPointEntries(&list), 1);
  EXPECT_EQ(RemovePCResPointEntries(&list), 0);
  EXPECT_EQ(Describe(&list), "1 6 50 3 0 0;");
}

TEST(PCResListTest, PositionsTagsAndLookups) {
  CPCResList list;
  CPCRes* item = AddPCResItem(&list, 6, 50, 3, 0, 0);
  CPCRes* pool = AddPCResPool(&list, 2);
  CPCRes* after = AddPCResAfter(&list, pool);
  EXPECT_EQ(GetPCResPos(&list, pool), 1);
  EXPECT_EQ(GetPCResPos(&list, after), 2);
  EXPECT_EQ(GetPCResAt(&list, 3), item);
  EXPECT_EQ(GetPCResAt(&list, 4), nullptr);
  EXPECT_EQ(GetPCResAt(&list, 0), nullptr);
  EXPECT_EQ(FindPCRes(&list, 6), item);
  // A tag is stored in repItem, which in an item entry holds the replacement item. Setting a tag
  // on an item is therefore ignored, and asking for it gives 0.
  SetPCResTRID(&list, item, 5);
  SetPCResTRID(&list, pool, 5);
  EXPECT_EQ(GetPCResTRID(&list, item), 0);
  EXPECT_EQ(GetPCResTRID(&list, pool), 5);
  EXPECT_EQ(item->repItem, 0);

  CPCResList* created = nullptr;
  EXPECT_EQ(CheckCreatePCResList(&created), 1);
  CPCResList* kept = created;
  EXPECT_EQ(CheckCreatePCResList(&created), 1);
  EXPECT_EQ(created, kept);
  delete created;
  ConsoleCapture capture;
  EXPECT_EQ(CheckCreatePCResList(nullptr), 0);
  EXPECT_EQ(capture.Take(), "ERROR (CheckCreatePCResList): Missing param(s)\n");
}

TEST(PCResListTest, PointTotalsAndTheirLimit) {
  CPCResList list;
  CPCRes* pool = AddPCResPool(&list, 6);
  AddPCResPointDef(&list, 4, 50, 2, 0, nullptr);
  AddPCResPointDef(&list, 5, 50, 9, 0, pool);
  // Each point counts as 5. The entry without a pool adds its own 2 and the pool its 6, so (2 + 6)
  // * 5 is 40; the 9 of the entry that draws on the pool is not counted.
  EXPECT_EQ(GetPCResPointTotal(&list, 0), 40);
  SetPCResTRID(&list, pool, 3);
  // The second argument names a tag to leave out. With the pool tagged 3 only the 2 points outside
  // it remain, worth 10; the 0 passed above left nothing out.
  EXPECT_EQ(GetPCResPointTotal(&list, 3), 10);

  struct Case {
    int held, points, maximum, allowed;
  };
  // The room left is divided by 5 and rounded down: (50 - 40) / 5 allows 2 of 3 points, and 52 / 5
  // allows 10 of 11. When held is already over the maximum the answer is 0, not a negative number.
  const Case cases[] = {{40, 3, 50, 2},  {40, 2, 50, 2},  {50, 3, 50, 0},
                        {60, 1, 50, 0},  {0, 10, 50, 10}, {0, 11, 52, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.held << " " << c.points << " " << c.maximum);
    EXPECT_EQ(LimitPCResPoints(c.held, c.points, c.maximum), c.allowed);
  }
}

TEST(PCResListTest, Displays) {
  CPCResList list;
  CPCRes* pool = AddPCResPool(&list, 6);
  SetPCResTRID(&list, pool, 8);
  AddPCResPointDef(&list, 4, 50, 2, 0, pool);
  AddPCResPointDef(&list, 5, 30, 3, 9, nullptr);
  AddPCResItem(&list, 6, 100, 3, 0, 0);
  AddPCResItem(&list, 7, 20, 4, 2, 11);
  AddPCResHead(&list)->kind = 9;
  ConsoleCapture capture;
  DebugListPCRes(&list);
  EXPECT_EQ(capture.Take(),
            "UNKNOWN\n"
            "ITEM: ResID: 7  Chance: 20  ID: 4  Charges: 2  RepItem: 11\n"
            "ITEM: ResID: 6  Chance: 100  ID: 3\n"
            "POINTDEF: ResID: 5  Chance: 30  UsePoints: 1  Points: 3  TRID: 9\n"
            "POINTDEF: ResID: 4  Chance: 50  UsePoints: 2  Points: 6 (pool)\n"
            "POINTPOOL: Points: 6  TRID: 8\n");
  DisplayPCResList(&list);
  EXPECT_EQ(capture.Take(),
            "Charge-based resistances:\n"
            " Type: 5  Chance: 30  Points: 1 3\n"
            " Type: 4  Chance: 50  Points: 2 6 (pool)\n");
}

// Every kind with every field it writes, pools referred to from before and after them, an entry whose only word
// is its kind (so a ";" follows the kind directly), and kinds without a word.
CPCResList* FullList() {
  auto* list = new CPCResList;
  CPCRes* late = AddPCResPool(list, 4);
  AddPCResPointDef(list, 12, 100, 1, 0, late);
  AddPCResHead(list)->kind = 0;
  AddPCResHead(list)->kind = 7;
  AddPCResItem(list, 6, 100, 3, -2, 11);
  CPCRes* pool = AddPCResPool(list, 9);
  SetPCResTRID(list, pool, 8);
  AddPCResPointDef(list, 4, 50, 2, 8, pool);
  AddPCResPointDef(list, 5, 50, 3, 0, pool);
  AddPCResPointDef(list, 3, 30, -1, 0, nullptr);
  AddPCResPool(list, 0);
  return list;
}

// Fields that are 0 are left out, so the last pool made is written as a bare PPOOL. A point entry
// writes PT for points of its own, or UPT and REF when it draws on a pool, REF being the pool's
// position counted from 1. A kind without a word is written as its number.
constexpr const char* kFullLine =
    "RESIST: PPOOL; PDEF RI 3 CH 30 PT -1; PDEF RI 5 CH 50 UPT 3 REF 5; PDEF RI 4 CH 50 TR 8 UPT 2 REF 5;"
    " PPOOL UC 2 TR 8 PT 9; ITEM RI 6 CH 100 I 3 REP 11 CRG -2; 7; NONE; PDEF RI 12 CH 100 UPT 1 REF 10;"
    " PPOOL UC 1 PT 4\n";

TEST(PCResLineTest, SavedLineReadsBackToTheSameBytes) {
  std::unique_ptr<CPCResList> list(FullList());
  const std::string first = Saved(list.get());
  EXPECT_EQ(first, kFullLine);

  CPCResList* loaded = nullptr;
  std::string printed;
  std::string next;
  // The references point forward, to entries 5 and 10 from entries before them, so the loader can
  // join them to their pools only once those entries exist, and it has to keep the order of the
  // line.
  ASSERT_EQ(LoadLine(first, &loaded, &printed, &next), 1) << printed;
  std::unique_ptr<CPCResList> owned(loaded);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(next, "NEXT");
  EXPECT_EQ(Describe(loaded), Describe(list.get()));
  EXPECT_EQ(Saved(loaded), first);
  EXPECT_EQ(Saved(loaded, nullptr), first.substr(std::string("RESIST:").size()));
}

TEST(PCResLineTest, CrLfLinesAndSpacingReadTheSame) {
  CPCResList* loaded = nullptr;
  std::string printed;
  std::string next;
  ASSERT_EQ(LoadLine("RESIST:  PPOOL PT 4 ;PDEF RI 2 UPT 1 REF 1;;ITEM RI 6\r\n", &loaded, &printed, &next), 1)
      << printed;
  std::unique_ptr<CPCResList> owned(loaded);
  EXPECT_EQ(next, "NEXT");
  EXPECT_EQ(Describe(loaded), "3 0 0 1 0 4;2 2 0 0 0 1 @1;1 6 0 0 0 0;");
}

TEST(PCResLineTest, EmptyListsWriteNothingAndAnEmptyLineReadsAsAnEmptyList) {
  CPCResList empty;
  EXPECT_EQ(Saved(nullptr), "");
  EXPECT_EQ(Saved(&empty), "");
  auto* old = new CPCResList;
  AddPCResPool(old, 3);
  CPCResList* list = old;
  std::string printed;
  ASSERT_EQ(LoadLine("RESIST:\n", &list, &printed), 1);
  EXPECT_NE(list, nullptr);
  EXPECT_EQ(Describe(list), "");
  delete list;
}

// The file's use counts are not trusted, and a reference to what is no pool is dropped, so no pool is ever
// removed while an entry still points at it.
TEST(PCResLineTest, ReferencesAreCheckedAndUseCountsCountedAgain) {
  struct Case {
    const char* line;
    const char* entries;
    const char* printed;
  };
  // A reference holds only from a point entry to a pool. In the first case UC 9 becomes 1, the
  // number of real users, and in the second UC 3 becomes 0. A bad reference costs the entry its
  // pool but not its place in the list, and the line still loads.
  const Case cases[] = {
      {"RESIST: PPOOL UC 9 PT 4; PDEF RI 2 UPT 1 REF 1\n", "3 0 0 1 0 4;2 2 0 0 0 1 @1;", ""},
      {"RESIST: PPOOL UC 3 PT 4\n", "3 0 0 0 0 4;", ""},
      {"RESIST: ITEM RI 6; PDEF RI 2 UPT 1 REF 1\n", "1 6 0 0 0 0;2 2 0 0 0 1;",
       "ERROR (CheckPCResPools): Entry 2 refers to no pool entry; the reference is dropped\n"},
      {"RESIST: PDEF RI 2 UPT 1 REF 1\n", "2 2 0 0 0 1;",
       "ERROR (CheckPCResPools): Entry 1 refers to no pool entry; the reference is dropped\n"},
      {"RESIST: PPOOL PT 4; ITEM RI 6 REF 1\n", "3 0 0 0 0 4;1 6 0 0 0 0;",
       "ERROR (CheckPCResPools): Entry 2 draws on no pool; its reference is dropped\n"},
      {"RESIST: PPOOL PT 4; PDEF RI 2 UPT 1 REF 3\n", "3 0 0 0 0 4;2 2 0 0 0 1;",
       "ERROR (LoadPCResListOpenFile REF): No entry 3 in the list; the reference is dropped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CPCResList* list = nullptr;
    std::string printed;
    ASSERT_EQ(LoadLine(c.line, &list, &printed), 1) << printed;
    std::unique_ptr<CPCResList> owned(list);
    EXPECT_EQ(Describe(list), c.entries);
    EXPECT_EQ(printed, c.printed);
    // What was repaired is saved as it now stands, and reads back without a word.
    CPCResList* again = nullptr;
    ASSERT_EQ(LoadLine(Saved(list), &again, &printed), 1);
    std::unique_ptr<CPCResList> ownedAgain(again);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(Describe(again), c.entries);
  }
}

TEST(PCResLineTest, APoolOutsideTheListIsNeverWrittenAsAReference) {
  CPCResList other;
  CPCRes* foreign = AddPCResPool(&other, 5);
  CPCResList list;
  AddPCResItem(&list, 6, 50, 3, 0, 0);
  CPCRes* entry = AddPCResPointDef(&list, 2, 50, 1, 0, nullptr);
  // Set directly, since AddPCResPointDef refuses a pool from another list. Without a position
  // there is nothing to write after REF, so the entry is saved with PT as if the points were its
  // own. The variable list is declared after other and so destroyed first, while the pool still
  // exists.
  entry->pool = foreign;
  ConsoleCapture capture;
  EXPECT_EQ(Saved(&list), "RESIST: PDEF RI 2 CH 50 PT 1; ITEM RI 6 CH 50 I 3\n");
  EXPECT_EQ(capture.Take(),
            "ERROR (SavePCResListOpenFile): Entry 1 refers to no pool of the list; saved without it\n");
}

TEST(PCResLineTest, MalformedLinesFailAndKeepTheOldList) {
  struct Case {
    std::string line;
    const char* message;
  };
  const Case cases[] = {
      {"RESIST: ITEM RI\n", "ERROR (LoadPCResListOpenFile RI): Missing parameter"},
      {"RESIST: ITEM RI x\n", "ERROR (LoadPCResListOpenFile RI): Missing parameter"},
      {"RESIST: ITEM RI 5x\n", "ERROR (LoadPCResListOpenFile RI): Missing parameter"},
      {"RESIST: ITEM CH;\n", "ERROR (LoadPCResListOpenFile CH): Missing parameter"},
      {"RESIST: PDEF UPT\n", "ERROR (LoadPCResListOpenFile UPT): Missing parameter"},
      {"RESIST: PPOOL UC ;\n", "ERROR (LoadPCResListOpenFile UC): Missing parameter"},
      {"RESIST: ITEM PT 5\n", "ERROR (LoadPCResListOpenFile): Invalid token: PT"},
      {"RESIST: PPOOL I 5\n", "ERROR (LoadPCResListOpenFile): Invalid token: I"},
      {"RESIST: ITEM RI 5 PDEF RI 6\n", "ERROR (LoadPCResListOpenFile): Invalid token: PDEF"},
      {"RESIST: SHIELD RI 5\n", "ERROR (LoadPCResListOpenFile): Invalid token: SHIELD"},
      {"RESIST: PDEF REF 0\n", "ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter"},
      {"RESIST: PDEF REF -1\n", "ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter"},
      {"RESIST: PDEF REF\n", "ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter"},
      {"RESIST: ITEM " + std::string(9000, 'Z') + "\n", "ERROR (LoadPCResListOpenFile): Invalid token: ZZZ"},
      {"RESIST: ITEM RI 99999999999999999999999999\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    auto* old = new CPCResList;
    AddPCResPool(old, 3);
    CPCResList* list = old;
    std::string printed;
    std::string next;
    const int ok = LoadLine(c.line, &list, &printed, &next);
    EXPECT_EQ(next, "NEXT");
    if (*c.message == '\0') {
      // A number too long for its field saturates: no crash, and the line still reads.
      EXPECT_EQ(ok, 1);
      delete list;
      continue;
    }
    EXPECT_EQ(ok, 0);
    // On failure the caller's pointer and list are untouched, so the loader has to build the new
    // list apart and swap it in at the end.
    EXPECT_EQ(list, old);
    EXPECT_EQ(Describe(list), "3 0 0 0 0 3;");
    EXPECT_EQ(printed.find(c.message), 0u) << printed;
    delete old;
  }
  ConsoleCapture capture;
  CPCResList* list = nullptr;
  EXPECT_EQ(LoadPCResListOpenFile(nullptr, &list), 0);
  EXPECT_EQ(capture.Take(), "ERROR (LoadPCResListOpenFile): Missing parameter(s)\n");
}

TEST(PCResLineTest, ALineOfTooManyEntriesIsRefused) {
  std::string line = "RESIST:";
  // One entry more than the limit of 65535. The list pointer stays null, so there is nothing to
  // free.
  for (int i = 0; i < 65536; ++i) line += " PPOOL;";
  CPCResList* list = nullptr;
  std::string printed;
  EXPECT_EQ(LoadLine(line + "\n", &list, &printed), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(printed, "ERROR (LoadPCResListOpenFile): More than 65535 entries\n");
}

}  // namespace
