// Inventory order list: made from the definitions, read from a line, repaired against them and reordered.
#include "data/inventory_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/inventory.h"
#include "framework/token_reader.h"
#include "support/display_lines.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"
#include "support/text_window.h"

namespace {

using Words = std::vector<std::uint16_t>;

// An item definition list of slots slots with definitions at the given IDs.
struct ItemDefs {
  // Slots run up to and including the given number, so ID 5 fits a list of 5. When names is given
  // it needs one letter for each ID, in the same order: "abcde" names ID 1 "a" and ID 5 "e".
  ItemDefs(int slots, std::initializer_list<std::uint16_t> ids, const char* names = nullptr) {
    list->Init(slots);
    int i = 0;
    for (std::uint16_t id : ids) {
      auto* def = new CGItemDef;
      def->id = id;
      def->name.Set(names ? std::string(1, names[i++]).c_str() : "item");
      // The definition belongs to the list from here on and is released with it, so nothing here
      // deletes it.
      ReplaceDefAt(list, id, def);
    }
  }
  ~ItemDefs() { FreeItemDefList(list); }
  // A copy would hold the same raw list pointer, and both destructors would free it.
  ItemDefs(const ItemDefs&) = delete;
  ItemDefs& operator=(const ItemDefs&) = delete;
  // This initializer runs before the constructor body, which is why the body can call Init on the
  // list at once.
  CVPList* list = new CVPList;
};

TEST(InventoryOrderTest, CreateListsTheDefinedItemsInIDOrder) {
  // The IDs are given out of order on purpose: the result must follow the slots, not the order of
  // insertion.
  ItemDefs defs(6, {5, 2, 3});
  std::unique_ptr<CWList> order(CreateInvOrderList(defs.list));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->Words(), (Words{2, 3, 5}));
  ItemDefs none(3, {});
  order.reset(CreateInvOrderList(none.list));
  // A definition list with nothing in it gives an empty order list, while a missing one gives null
  // and an error.
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->GetCount(), 0);
  ConsoleCapture capture;
  EXPECT_EQ(CreateInvOrderList(nullptr), nullptr);
  EXPECT_EQ(capture.Take(), "ERROR (CreateInvOrderList): Missing param(s)\n");
}

TEST(InventoryOrderTest, LoadReadsTheRestOfTheLinePaddedToTheDefinedItems) {
  ItemDefs defs(6, {1, 2, 3, 5});
  TempDir dir;
  struct Case {
    const char* what;
    const char* text;
    Words words;
  };
  // With four items defined the list gets four places, so "5 1" becomes 5, 1, 0, 0, where 0 marks
  // an open place. The NEXT: line shows that reading stops at the line's end: its 9 must not fill
  // a place, with either kind of line end.
  const Case cases[] = {
      {"short line", "INVORDER: 5 1\nNEXT: 9\n", {5, 1, 0, 0}},
      {"CRLF", "INVORDER: 5 1\r\nNEXT: 9\r\n", {5, 1, 0, 0}},
      {"full", "INVORDER: 3 5 2 1\n", {3, 5, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("defaults.dat", c.text);
    CDataFileReader reader;
    ASSERT_EQ(reader.Open(dir.Path("defaults.dat").c_str()), 1);
    // The key has to be consumed first, because LoadInvOrder starts with the IDs after it.
    ASSERT_STREQ(reader.NextToken(), "INVORDER:");
    std::unique_ptr<CWList> order(LoadInvOrder(&reader, defs.list));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->Words(), c.words);
  }
  ConsoleCapture capture;
  EXPECT_EQ(LoadInvOrder(nullptr, defs.list), nullptr);
  EXPECT_EQ(capture.Take(), "ERROR (LoadInvOrder): Failed to load or create list\n");

  // With no item defined there is no order to read: the line's first ID is never taken for a size.
  ItemDefs none(3, {});
  const CVPList* lists[] = {none.list, nullptr};
  for (const CVPList* list : lists) {
    dir.Write("defaults.dat", "INVORDER: 2 7 7\n");
    CDataFileReader reader;
    ASSERT_EQ(reader.Open(dir.Path("defaults.dat").c_str()), 1);
    ASSERT_STREQ(reader.NextToken(), "INVORDER:");
    EXPECT_EQ(LoadInvOrder(&reader, list), nullptr);
    // Take returns only what was printed since the previous Take, so each round sees its own
    // message.
    EXPECT_EQ(capture.Take(), "ERROR (LoadInvOrder): Failed to load or create list\n");
  }
}

TEST(InventoryOrderTest, CheckRepairsTheListAgainstTheDefinitions) {
  // Slot 4 holds no definition; 5 is the last slot.
  ItemDefs defs(5, {1, 2, 3, 5});
  // The check first sets duplicates, undefined IDs and IDs out of range to 0, then puts the
  // missing items into the zeros in ID order. So {2, 2, 2, 60000} becomes {2, 0, 0, 0} and, with
  // 1, 3 and 5 missing, ends as {2, 1, 3, 5}. Places left over stay 0.
  struct Case {
    const char* what;
    Words words;
    // 0 means that a defined item found no place. What was repaired before that is kept: {3, 0}
    // takes item 1, then stops at item 2 and does not go on to report item 5.
    int result;
    Words repaired;
    const char* messages;
  };
  const Case cases[] = {
      {"already right", {5, 3, 2, 1}, 1, {5, 3, 2, 1}, ""},
      {"a duplicate keeps its first place", {1, 2, 1, 5, 3}, 1, {1, 2, 0, 5, 3},
       "WARNING (CheckInvOrderList): Item ID 1 order already defined; removing duplicate entry from order\n"},
      {"the last slot is valid, one above it is not", {6, 1, 2, 3}, 1, {5, 1, 2, 3},
       "ERROR (CheckInvOrderList): Item ID 6 invalid (out of range 0-5); removing from order\n"},
      {"an undefined ID", {4, 1, 2, 3, 5}, 1, {0, 1, 2, 3, 5},
       "ERROR (CheckInvOrderList): Item ID 4 undefined; removing from order\n"},
      {"missing items fill the empty places in ID order", {0, 3, 0, 0}, 1, {1, 3, 2, 5}, ""},
      {"too few places", {3, 0}, 0, {3, 1},
       "ERROR (CheckInvOrderList): No open positions in the order list to automatically define item ID 2\n"},
      {"a full list with an item missing", {1, 2, 3}, 0, {1, 2, 3},
       "ERROR (CheckInvOrderList): No open positions in the order list to automatically define item ID 5\n"},
      {"a cleared place takes a missing item", {2, 2, 2, 60000}, 1, {2, 1, 3, 5},
       "WARNING (CheckInvOrderList): Item ID 2 order already defined; removing duplicate entry from order\n"
       "WARNING (CheckInvOrderList): Item ID 2 order already defined; removing duplicate entry from order\n"
       "ERROR (CheckInvOrderList): Item ID 60000 invalid (out of range 0-5); removing from order\n"},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CWList order;
    order.Words() = c.words;
    EXPECT_EQ(CheckInvOrderList(&order, defs.list), c.result);
    EXPECT_EQ(order.Words(), c.repaired);
    EXPECT_EQ(capture.Take(), c.messages);
  }

  CWList order;
  order.Words() = {1};
  // No order list means nothing to repair: the result is 1 and no message is printed. The three
  // messages below belong to the three calls that follow.
  EXPECT_EQ(CheckInvOrderList(nullptr, defs.list), 1);
  EXPECT_EQ(CheckInvOrderList(&order, nullptr), 0);
  CWList empty;
  EXPECT_EQ(CheckInvOrderList(&empty, defs.list), 0);
  ItemDefs noSlots(0, {});
  EXPECT_EQ(CheckInvOrderList(&order, noSlots.list), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (CheckInvOrderList): Missing parameter(s)\n"
            "ERROR (CheckInvOrderList): Invalid order list size 0\n"
            "ERROR (CheckInvOrderList): Invalid definitions list size 0\n");
}

TEST(InventoryOrderTest, ReorderRefusesWhatItCannotWorkOn) {
  ItemDefs defs(3, {1, 2, 3});
  CGInventory inv;
  CWList* order = nullptr;
  ConsoleCapture capture;
  EXPECT_EQ(ReorderInventory(&inv, nullptr, defs.list), 0);
  EXPECT_EQ(ReorderInventory(&inv, &order, nullptr), 0);
  // A character without an item list is no error in the parameters, so the result is 1 for
  // "nothing changed", along with a message for the player.
  EXPECT_EQ(ReorderInventory(&inv, &order, defs.list), 1);
  // The inventory now has an item list, so the call gets past that test and reaches the one for
  // the order list's size.
  inv.items.reset(new CVPList);
  inv.items->Init(3);
  CWList empty;
  CWList* emptyOrder = &empty;
  EXPECT_EQ(ReorderInventory(&inv, &emptyOrder, defs.list), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (ReorderInventory): Missing parameter(s)\n"
            "ERROR (ReorderInventory): Missing parameter(s)\n"
            "Not allowed; no inventory\n"
            "ERROR (ReorderInventory): Invalid order list size 0\n");
  EXPECT_EQ(order, nullptr);
}

// The player's answers come from keys on the headless platform; what was asked is read from the display.
class ReorderTest : public TextWindowTest {
 protected:
  ReorderTest() : TextWindowTest(50) {}
  void SetUp() override {
    TextWindowTest::SetUp();
    // A fatal failure only returns from the base class's SetUp, not from this one, so it has to be
    // asked for here.
    if (HasFatalFailure()) return;
    SetConsoleInput(&input);
    inv.items.reset(new CVPList);
    inv.items->Init(5);
    // Must be set before GetCreateItem, which makes objects only for IDs that have a definition.
    inv.itemDefs = defs.list;
    // Item 3 is left out, so the listed numbers part from the IDs: d is number 3 with ID 4, and e
    // is number 4 with ID 5.
    for (std::uint16_t id : {1, 2, 4, 5}) inv.GetCreateItem(id)->quantity = 1;
  }
  void TearDown() override {
    ClearConsole();
    // ReorderInventory may create the list through the pointer it is given, and the test then owns
    // it. Deleting null is harmless when none was made.
    delete order;
    TextWindowTest::TearDown();
  }
  // Answers are queued before the call and read in turn while it runs. An empty one is just the
  // Return key, which leaves the dialogue.
  void Answer(const char* typed) {
    Headless().PushText(typed);
    Headless().PushKey(plat::VK_RETURN);
  }
  // Every line written so far, without the padding.
  std::string Shown() {
    std::string text;
    // currentLine is an index, so one is added to get a count that includes the line being
    // written.
    for (const std::string& line : DisplayLines(d, d.currentLine + 1)) text += line + "\n";
    return text;
  }

  // Declared before inv, so it is destroyed after it and the definitions outlast the inventory
  // that points to them.
  ItemDefs defs{5, {1, 2, 3, 4, 5}, "abcde"};
  CGInventory inv;
  CWList* order = nullptr;
};

TEST_F(ReorderTest, DecliningToCreateAListLeavesNone) {
  // The yes or no question takes a single key, without Return.
  Headless().PushKey('N');
  EXPECT_EQ(ReorderInventory(&inv, &order, defs.list), 1);
  EXPECT_EQ(order, nullptr);
  EXPECT_EQ(Shown(), "No user list defined; create? NO\n\n");
}

TEST_F(ReorderTest, ACreatedListCountsAsAChangeEvenWhenNothingMoves) {
  Headless().PushKey('Y');
  Answer("");
  // The result 2 tells the caller that the order changed, 1 that it did not. Here the new list
  // alone makes the difference.
  EXPECT_EQ(ReorderInventory(&inv, &order, defs.list), 2);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->Words(), (Words{1, 2, 3, 4, 5}));
}

TEST_F(ReorderTest, MovesAHeldItemByItsListedNumber) {
  order = CreateInvOrderList(defs.list);
  Answer("9");  // no such item: listed again
  Answer("4");
  Answer("1");  // e to the front; c, not held, moves along
  Answer("");
  EXPECT_EQ(ReorderInventory(&inv, &order, defs.list), 2);
  // Listed number 4 is ID 5, which moves from the last place to the place of listed number 1. The
  // others shift back by one, the unheld 3 included.
  EXPECT_EQ(order->Words(), (Words{5, 1, 2, 3, 4}));
  EXPECT_EQ(Shown(),
            "1: a\n2: b\n3: d\n4: e\n(<RETURN> to exit\nMove which? 9\n"
            "1: a\n2: b\n3: d\n4: e\n(<RETURN> to exit\nMove which? 4\nTo where? 1\n"
            "1: e\n2: a\n3: b\n4: d\n(<RETURN> to exit\nMove which?\n\n");
}

TEST_F(ReorderTest, LeavingAtEitherQuestionKeepsTheList) {
  order = CreateInvOrderList(defs.list);
  Answer("2");
  // Given at "To where?", after b was chosen. No further answer is queued, so this one must end
  // the whole dialogue and not just the move.
  Answer("");
  EXPECT_EQ(ReorderInventory(&inv, &order, defs.list), 1);
  EXPECT_EQ(order->Words(), (Words{1, 2, 3, 4, 5}));
}

}  // namespace
