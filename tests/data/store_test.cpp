// Stores: the price table, item slots, listings, and the buy and sell dialogues answered through the console.
#include "data/store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "data/inventory.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "support/console_capture.h"
#include "support/display_lines.h"
#include "support/text_window.h"

namespace {

// 2147483647, the highest price the store can give; larger results are held to it.
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
// The kind a VEHICLE line gets from the stores file. Selling skips goods of this kind.
constexpr std::uint16_t kKindVehicle = 3;

TEST(StorePrice, BuyingAndSellingFollowTheFactorModifierAndPercentage) {
  struct Case {
    std::int32_t base;
    float factor;
    float modifier;
    std::uint8_t usePriceFactor;
    std::uint8_t sellPercent;
    int selling;
    std::int32_t expected;
  };
  // Buying gives base x factor x modifier, plus 0.5, truncated: 10 x 1.2 is 12. Selling divides by
  // factor x modifier x 100 / percentage: 100 / (0.8 x 2.5) is 50. A nonzero base, even a negative
  // one, ends at 1 or more, while a base of 0 stays free in both directions.
  const Case cases[] = {
      {10, 1.2f, 1.0f, 1, 0, 0, 12},
      {10, 1.2f, 1.0f, 0, 0, 0, 10},     // the store ignores the caller's factor
      {10, 1.0f, 1.5f, 1, 0, 0, 15},
      {1, 0.3f, 1.0f, 1, 0, 0, 1},       // 0.8 truncates to 0: a nonzero base costs at least 1
      {-10, 1.0f, 1.0f, 1, 0, 0, 1},
      {0, 1.2f, 1.0f, 1, 50, 0, 0},      // free
      {10, 1.0f, 1.0f, 1, 50, 1, 5},
      {10, 1.0f, 1.0f, 1, 25, 1, 3},     // 2.5 + 0.5
      {10, 1.0f, 1.0f, 1, 40, 1, 4},
      {7, 1.0f, 1.0f, 1, 40, 1, 3},      // 2.8 + 0.5
      {100, 0.8f, 1.0f, 1, 40, 1, 50},   // the factor divides: a lower one earns more
      {10, 1.0f, 1.0f, 1, 0, 1, 1},      // 100 / 0 is an infinite divisor: 0, then the minimum
      {0, 1.0f, 1.0f, 1, 0, 1, 0},
      {2000000000, 2.0f, 1.0f, 1, 0, 0, kMax32},  // held to the 32-bit range before truncation
      {-2000000000, 2.0f, 1.0f, 1, 0, 0, 1},
      {10, 1.0f, 0.0f, 1, 50, 1, kMax32},  // a modifier of 0 divides by 0: an infinite price, held
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    // The percentage is an 8-bit value that a stream would print as a character, hence the
    // conversion to int.
    SCOPED_TRACE(testing::Message() << c.base << " " << c.factor << " " << c.modifier << " " << int(c.sellPercent)
                                    << " " << c.selling);
    // A new store for each case keeps the modifier and flags of one row from reaching the next.
    CGStore store;
    store.price.priceModifier = c.modifier;
    store.price.usePriceFactor = c.usePriceFactor;
    store.sellPercent = c.sellPercent;
    EXPECT_EQ(store.GetPrice(c.base, c.factor, c.selling), c.expected);
  }
  // Prices held to a limit are ordinary results and print nothing, even when the raw value was
  // infinite.
  EXPECT_EQ(capture.Take(), "");
}

TEST(StorePrice, AModifierOfZeroAtAStoreThatBuysNothingHasNoPrice) {
  ConsoleCapture capture;
  CGStore store;
  store.price.priceModifier = 0.0f;
  // The percentage is still 0 by default, so the divisor is 0 times an infinite 100 / 0. That
  // product is not a number and cannot be held to a range, so a special value is returned and an
  // error printed.
  EXPECT_EQ(store.GetPrice(10, 1.0f, 1), kPriceUndefined);
  EXPECT_EQ(capture.Take(), "ERROR (CGStore::GetPrice): Price undefined (price modifier 0, sell percentage 0)\n");
  // Buying at the same store is free of that: 10 x 0 is 0.
  EXPECT_EQ(store.GetPrice(10, 1.0f, 0), 1);
}

TEST(StoreItems, SlotsAreBoundedAndFilledInOrder) {
  ConsoleCapture capture;
  CGStore store;
  // Both ends are tested just outside the permitted 0 to 32767. A refused call returns 0 and names
  // the count it got.
  EXPECT_EQ(store.InitItems(-1), 0);
  EXPECT_EQ(store.InitItems(kMaxStoreItems + 1), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (CGStore::InitItems): Item count out of range (-1)\n"
            "ERROR (CGStore::InitItems): Item count out of range (32768)\n");
  ASSERT_EQ(store.InitItems(2), 1);
  EXPECT_EQ(store.itemCapacity, 2);
  CGStoreItem* first = nullptr;
  CGStoreItem* second = nullptr;
  CGStoreItem* third = nullptr;
  EXPECT_EQ(store.AddItem(&first), 1);
  EXPECT_EQ(store.AddItem(&second), 1);
  // The capacity of 2 is used up, so the call fails and leaves the caller's pointer as it was,
  // here null.
  EXPECT_EQ(store.AddItem(&third), 0);
  EXPECT_EQ(third, nullptr);
  // The pointer handed out first must still be slot 1 after a second item was added. Code that
  // fills a slot through its pointer depends on that.
  EXPECT_EQ(store.GetItem(1), first);
  EXPECT_EQ(store.GetItem(2), second);
  EXPECT_EQ(store.GetItem(3), nullptr);
  EXPECT_EQ(first->kind, 0);
  EXPECT_EQ(first->price, 0);
  EXPECT_FALSE(first->name);
  // A second InitItems drops the items held so far: the count returns to 0 and slot 1 is empty
  // again. Pointers from earlier AddItem calls must not be used after this.
  ASSERT_EQ(store.InitItems(kMaxStoreItems), 1);
  EXPECT_EQ(store.itemCount, 0);
  EXPECT_EQ(store.GetItem(1), nullptr);
}

// A store of three lines: sword and stones for sale, the rowboat in between (never bought back).
class StoreFixture {
 protected:
  StoreFixture() {
    // Six places for three goods leave slot 4 empty but within the capacity, and 7 beyond it. The
    // dialogue tests need both cases, and the selling tests fill slots 4 and 5.
    store.InitItems(6);
    Add(1, 2, 20, 1, "Short Sword");
    Add(kKindVehicle, 1, 300, 1, "Rowboat");
    // The price is for the whole amount: 50 buys two stones, not one.
    Add(1, 5, 50, 2, "Sling Stones");
  }
  // Needs a free slot, since the new item is filled through the pointer without a check. The slot
  // is returned for callers that want to change it further.
  CGStoreItem* Add(std::uint16_t kind, std::uint16_t id, std::int32_t price, std::int32_t amount, const char* name) {
    CGStoreItem* item = nullptr;
    store.AddItem(&item);
    item->kind = kind;
    item->id = id;
    item->price = price;
    item->amount = amount;
    item->name.Set(name);
    return item;
  }

  CGStore store;
};

class StoreListTest : public ::testing::Test, protected StoreFixture {};

TEST_F(StoreListTest, SellingListsOnlyGoodsUnderTheirSlotNumbers) {
  ConsoleCapture capture;
  store.sellPercent = 50;
  EXPECT_EQ(store.ListItems(1.0f, 0), 3);
  EXPECT_EQ(capture.Take(), "1: 1 Short Sword for 20\n2: 1 Rowboat for 300\n3: 2 Sling Stones for 50\n");
  // Numbers are slot positions, not line counts, so the stones stay number 3 when the rowboat is
  // left out. The answer typed by the player can then be used as the slot directly. At 50 percent,
  // 20 becomes 10 and 50 becomes 25.
  EXPECT_EQ(store.ListItems(1.0f, 1), 2);
  EXPECT_EQ(capture.Take(), "1: 1 Short Sword for 10\n3: 2 Sling Stones for 25\n");
}

TEST_F(StoreListTest, AdmissionAndTheBuyOrSellQuestion) {
  ConsoleCapture capture;
  // A store without a class or race of its own admits everyone. Once IDs are set, both must match,
  // and the refusal printed belongs to the one that failed: class 3 against 2, then race 5 against
  // 4.
  EXPECT_EQ(store.CheckClassRace(3, 4), 1);
  store.classID = 2;
  store.classRefusal.Set("Guild members only.\nTry the market.");
  store.raceID = 4;
  store.raceRefusal.Set("Not your kind.");
  EXPECT_EQ(store.CheckClassRace(2, 4), 1);
  EXPECT_EQ(store.CheckClassRace(3, 4), 0);
  EXPECT_EQ(store.CheckClassRace(2, 5), 0);
  EXPECT_EQ(capture.Take(), "Guild members only.\nTry the market.\nNot your kind.\n");
  // A store that buys nothing asks nothing.
  EXPECT_EQ(store.AskBuyOrSell(), 0);
  EXPECT_EQ(capture.Take(), "");
}

// The dialogues on a text display, answered through the headless platform's keys.
class StoreDialogueTest : public ConsoleWindowTest, protected StoreFixture {
 protected:
  StoreDialogueTest() {
    // The values are offered in the order name, price, amount. The wording repeats that order so
    // that the shown line proves which value went where.
    store.verifyFormat.Set("Buy %s for %d (%d)? ");
    store.exitText.Set("Come again.");
    store.boughtText.Set("Thank you.");
    store.declinedText.Set("Suit yourself.");
    store.listHeader.Set("For sale:");
  }
  std::string Shown() const { return ShownText(display); }
  // Chooses the item by number and answers the question with the key (none: no question comes).
  void Choose(const char* number, char confirm = 'Y') {
    // Input is queued before the dialogue runs, so it has to be pushed in the order in which the
    // questions come.
    Answer(number);
    if (confirm) Headless().PushKey(confirm);
  }

  CGStoreItem result;
  // Enough for the sword at 20 or the stones at 50, too little for the rowboat at 300.
  std::int32_t money = 100;
  CGCreatureObj keeper;
};

// The exact list for a price factor of 1. It has to change together with the goods added in
// StoreFixture.
const char* const kBuyList = "For sale:\n1: 1 Short Sword for 20\n2: 1 Rowboat for 300\n3: 2 Sling Stones for 50\n";

TEST_F(StoreDialogueTest, APlainPurchaseTakesThePriceAndFillsTheResult) {
  Choose("3");
  EXPECT_EQ(store.Buy(&result, &money, 1.0f, nullptr), 1);
  EXPECT_EQ(money, 50);
  EXPECT_EQ(result.kind, 1);
  EXPECT_EQ(result.id, 5);
  // One unit was bought, and the result counts pieces: the stones come two to a unit.
  EXPECT_EQ(result.amount, 2);
  EXPECT_EQ(Shown(), std::string(kBuyList) + "? 3\nBuy Sling Stones for 50 (2)? YES\nThank you.\n");
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(StoreDialogueTest, DecliningOrLeavingBuysNothing) {
  struct Case {
    const char* answer;
    bool asked;  // the verify question comes
    const char* end;
  };
  const Case cases[] = {
      {"1", true, "Suit yourself.\n"},
      {"", false, "Come again.\n"},
      {"0", false, "Come again.\n"},
      {"7", false, "Come again.\n"},  // above the capacity
      {"4", false, "Come again.\n"},  // an empty slot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    display.Clear();
    // Where no question is expected, a 0 queues no key, so nothing is left over to answer the next
    // case.
    Choose(c.answer, c.asked ? 'N' : 0);
    EXPECT_EQ(store.Buy(&result, &money, 1.0f, nullptr), 0);
    std::string expected = std::string(kBuyList) + "? " + c.answer;
    // With an empty answer the expected line would end in the blank after the question mark, which
    // the text read back from the display does not have.
    if (expected.back() == ' ') expected.pop_back();
    expected += "\n";
    if (c.asked) expected += "Buy Short Sword for 20 (1)? NO\n";
    EXPECT_EQ(Shown(), expected + c.end);
  }
  // Checked after the whole loop: a declined or abandoned purchase leaves both the money and the
  // caller's result untouched.
  EXPECT_EQ(money, 100);
  EXPECT_EQ(result.kind, 0);
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(StoreDialogueTest, ThreeZeroPromptFlagsSellTheFirstItemAtOnce) {
  // With askItem off neither the list nor the number question appears, and slot 1 is taken. The
  // purchase still costs its 20, leaving 80.
  store.askItem = 0;
  store.verify = 0;
  store.askQuantity = 0;
  EXPECT_EQ(store.Buy(&result, &money, 1.0f, nullptr), 1);
  EXPECT_EQ(money, 80);
  EXPECT_EQ(result.id, 2);
  EXPECT_EQ(Shown(), "Thank you.\n");
}

TEST_F(StoreDialogueTest, AQuantityMultipliesPriceAndAmount) {
  store.askQuantity = 1;
  store.verify = 0;
  Answer("1");
  Answer("3");
  // Three units at 20 cost 60, leaving 40, and the amount is 3 x 1.
  EXPECT_EQ(store.Buy(&result, &money, 1.0f, nullptr), 1);
  EXPECT_EQ(money, 40);
  EXPECT_EQ(result.amount, 3);
  display.Clear();
  Answer("1");
  // A quantity of 0 counts as leaving the store, so the exit text follows and not the text for a
  // declined purchase.
  Answer("0");
  EXPECT_EQ(store.Buy(&result, &money, 1.0f, nullptr), 0);
  EXPECT_EQ(Shown(), std::string(kBuyList) + "? 1\nHow many? 0\nCome again.\n");
  // A quantity whose price passes the 32-bit range costs the most a price can be.
  display.Clear();
  Answer("1");
  Answer("2000000000");
  // 20 x 2000000000 is 40000000000, far beyond 32 bits. The total must be held at the limit before
  // it is compared with the money; a wrapped total could look affordable.
  EXPECT_EQ(store.Buy(&result, &money, 1.0f, nullptr), 0);
  EXPECT_NE(Shown().find("You don't have that much! (costs 2147483647, you have 40)"), std::string::npos);
  EXPECT_EQ(money, 40);
}

TEST_F(StoreDialogueTest, AFreeItemSkipsEveryMoneyCheck) {
  store.verify = 0;
  store.GetItem(1)->price = 0;
  money = 0;
  Answer("1");
  EXPECT_EQ(store.Buy(&result, &money, 1.0f, nullptr), 1);
  EXPECT_EQ(money, 0);
}

TEST_F(StoreDialogueTest, CreditIsUsedFirstAndShortMoneyMayBecomeCredit) {
  store.verify = 0;
  store.useCredit = 1;
  struct Case {
    const char* name;
    std::int16_t credit;
    std::int32_t money;
    const char* item;
    char agree;  // 0: no question expected
    int bought;
    std::int16_t creditAfter;
    std::int32_t moneyAfter;
    const char* lines;  // after the list and the answer
  };
  // Traced for the stones at 50: a credit of 30 goes first and the money pays the other 20, so 100
  // becomes 80. With 20 credit and 15 money the sum of 35 is short; agreeing moves the 15 into
  // credit, which becomes 35, and nothing is bought. The question is left out when there is no
  // money to pay in or no room in the credit.
  const Case cases[] = {
      {"credit covers", 30, 100, "1", 0, 1, 10, 100, "You have already paid 30 of 20\nThank you.\n"},
      {"credit partly covers", 30, 100, "3", 0, 1, 0, 80, "You have already paid 30 of 50\nThank you.\n"},
      {"too little, pays part", 0, 15, "3", 'Y', 0, 15, 0,
       "You don't have that much! (costs 50, you have 15)\nWould you like to pay for some of that now? YES\n"},
      {"too little, declines", 0, 15, "3", 'N', 0, 0, 15,
       "You don't have that much! (costs 50, you have 15)\nWould you like to pay for some of that now? NO\n"},
      {"too little with credit", 20, 15, "3", 'Y', 0, 35, 0,
       "You have already paid 20 of 50\nYou don't have that much! (costs 50, you have 35)\n"
       "Would you like to pay for some of that now? YES\n"},
      // The credit holds 16 bits: 7 more fit, the other 93 stay with the payer.
      {"credit near the top", 32760, 100, "2", 'Y', 0, 32767, 93, nullptr},
      {"credit full", 32767, 100, "2", 0, 0, 32767, 100, nullptr},
      {"no money", 0, 0, "3", 0, 0, 0, 0, "You don't have that much! (costs 50, you have 0)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display.Clear();
    keeper.credit = c.credit;
    money = c.money;
    // At its usual 300 the rowboat would be covered by the near-full credit. At 50000 it stays out
    // of reach of 32767 credit plus 100 money, so the part payment is reached.
    store.GetItem(2)->price = 50000;
    Answer(c.item);
    if (c.agree) Headless().PushKey(c.agree);
    EXPECT_EQ(store.Buy(&result, &money, 1.0f, &keeper), c.bought);
    EXPECT_EQ(keeper.credit, c.creditAfter);
    EXPECT_EQ(money, c.moneyAfter);
    // The two cases near the credit limit leave the text out and check just the credit and the
    // money.
    if (c.lines) {
      std::string list = "For sale:\n1: 1 Short Sword for 20\n2: 1 Rowboat for 50000\n3: 2 Sling Stones for 50\n";
      // The list is followed by a credit line when the holder has some credit; at 0 the line is
      // missing.
      if (c.credit != 0) list += "Credit: " + std::to_string(c.credit) + "\n";
      EXPECT_EQ(Shown(), list + "? " + c.item + "\n" + c.lines);
    }
    EXPECT_FALSE(Headless().Starved());
  }
}

TEST_F(StoreDialogueTest, ACreditHolderCountsOnlyAtAStoreThatUsesCredit) {
  store.verify = 0;
  keeper.credit = 30;
  money = 15;
  Answer("3");
  // useCredit is off, so the 30 is neither shown nor spent, and no part payment is offered
  // although a holder was passed.
  EXPECT_EQ(store.Buy(&result, &money, 1.0f, &keeper), 0);
  EXPECT_EQ(keeper.credit, 30);
  EXPECT_EQ(money, 15);
  EXPECT_EQ(Shown(), std::string(kBuyList) + "? 3\nYou don't have that much! (costs 50, you have 15)\n");
}

TEST_F(StoreDialogueTest, TheVerifyTemplateIsFilledByTheEngineNeverByPrintf) {
  struct Case {
    const char* format;
    const char* shown;
  };
  // A specifier takes the next value only if the type fits, otherwise it is shown as written. In
  // "%n%s%s" the %n stays, the first %s takes the name, and the second meets the price, a number,
  // and stays. In "%d%s" the %d meets the name and stays, which leaves the name for %s. Widths
  // work: %5d pads 20 to five characters.
  const Case cases[] = {
      {"%n%s%s", "%nShort Sword%sYES"},
      {"%s costs %5d, %d each%%? ", "Short Sword costs    20, 1 each%? YES"},
      {"%d%s", "%dShort SwordYES"},
      {"100%", "100%YES"},
  };
  // The item's message comes after the confirmation and before the thanks. Its %s must appear
  // unchanged, because the message is plain text and not a template.
  store.GetItem(1)->message.Set("It is %s sharp.");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    display.Clear();
    money = 100;
    store.verifyFormat.Set(c.format);
    Choose("1");
    EXPECT_EQ(store.Buy(&result, &money, 1.0f, nullptr), 1);
    EXPECT_EQ(Shown(), std::string(kBuyList) + "? 1\n" + c.shown + "\nIt is %s sharp.\nThank you.\n");
  }
}

TEST_F(StoreDialogueTest, AMenuTextReplacesTheList) {
  // The menu text replaces the header, the list and the "? " prompt, so it has to end with a
  // prompt of its own.
  store.menuText.Set("Sword (1), boat (2)\nor stones (3)? ");
  store.verify = 0;
  Answer("2");
  EXPECT_EQ(store.Buy(&result, &money, 1.0f, nullptr), 0);
  EXPECT_EQ(Shown(), "Sword (1), boat (2)\nor stones (3)? 2\nYou don't have that much! (costs 300, you have 100)\n");
}

TEST_F(StoreDialogueTest, BadCallsAreRefused) {
  ConsoleCapture capture;
  // While the fixture's console is set, errors land on its display. Clearing it sends them to the
  // capture, where they can be compared.
  ClearConsole();
  CGPC pc;
  EXPECT_EQ(store.Buy(nullptr, &money, 1.0f, nullptr), 0);
  EXPECT_EQ(store.Buy(&result, nullptr, 1.0f, nullptr), 0);
  EXPECT_EQ(store.Buy(&result, &money, 0.0f, nullptr), 0);
  // A NaN is neither above nor below 0, so a test for "at or below 0" would let it through. It
  // must be refused like the 0 before it.
  EXPECT_EQ(store.Buy(&result, &money, std::numeric_limits<float>::quiet_NaN(), nullptr), 0);
  EXPECT_EQ(store.Sell(&result, nullptr, 1.0f, &pc), 0);
  EXPECT_EQ(store.Sell(&result, &money, -1.0f, &pc), 0);
  // The character exists but has no inventory attached, which gets a message different from that
  // for a missing parameter.
  EXPECT_EQ(store.Sell(&result, &money, 1.0f, &pc), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (CGStore::Buy): Missing parameter\nERROR (CGStore::Buy): Missing parameter\n"
            "ERROR (CGStore::Buy): Price modifer out of range\nERROR (CGStore::Buy): Price modifer out of range\n"
            "ERROR (CGStore::Sell): Missing parameter\nERROR (CGStore::Sell): Price modifer out of range\n"
            "ERROR (CGStore::Sell): Missing inventory\n");
}

// Selling from a character who holds five sling stones (the store takes two a unit), a sword and a worn jerkin.
class StoreSellTest : public StoreDialogueTest {
 protected:
  void SetUp() override {
    StoreDialogueTest::SetUp();
    itemDefs = new CVPList;
    ASSERT_EQ(itemDefs->Init(8), 1);
    Def(2, "Short Sword");
    Def(3, "Leather Jerkin");
    Def(5, "Sling Stones");
    inv.items.reset(new CVPList);
    ASSERT_EQ(inv.items->Init(8), 1);
    // The inventory only refers to the definitions. The fixture keeps ownership and frees them
    // itself in TearDown.
    inv.itemDefs = itemDefs;
    Hold(2, 1);
    Hold(3, 1);
    Hold(5, 5);
    pc.inventory = &inv;
    // The jerkin is worn by item ID, which is what makes the store refuse it as in use.
    pc.armor = 3;
    store.sellPercent = 50;
    store.sellHeader.Set("We buy:");
    // Slot 4 of the store sells item 3: the player types the slot number, while the inventory is
    // searched by item ID.
    Add(1, 3, 40, 1, "Jerkin");
  }
  void TearDown() override {
    // The inventory goes first because it still points at the definitions freed on the next line.
    inv.Destroy();
    FreeItemDefList(itemDefs);
    StoreDialogueTest::TearDown();
  }
  void Def(std::uint16_t id, const char* name) {
    auto* def = new CGItemDef;
    def->id = id;
    def->name.Set(name);
    // The definition is stored at the position equal to its ID and belongs to the list from then
    // on, so IDs must fit the 8 positions made in SetUp.
    ReplaceDefAt(itemDefs, id, def);
  }
  void Hold(std::uint16_t id, std::int32_t quantity) { inv.GetCreateItem(id)->quantity = quantity; }

  CVPList* itemDefs = nullptr;
  CGInventory inv;
  CGPC pc;
  std::int32_t proceeds = 0;
};

// Half of 20, 50 and 40. Number 2 is missing because the rowboat is not bought back.
const char* const kSellList = "We buy:\n1: 1 Short Sword for 10\n3: 2 Sling Stones for 25\n4: 1 Jerkin for 20\n";

// Five stones at two a unit make 5 / 2 = 2 units, and the odd stone cannot be sold. Asking for 3
// units is refused; 2 units are 4 stones for 2 x 25 = 50.
TEST_F(StoreSellTest, UnitsAreCountedInTheStoreAmount) {
  Answer("3");
  Answer("3");
  EXPECT_EQ(store.Sell(&result, &proceeds, 1.0f, &pc), 0);
  EXPECT_EQ(Shown(), std::string(kSellList) + "? 3\nHow many (you have 2)? 3\nYou don't have that many!\n");
  display.Clear();
  Answer("3");
  Answer("2");
  EXPECT_EQ(store.Sell(&result, &proceeds, 1.0f, &pc), 1);
  EXPECT_EQ(Shown(), std::string(kSellList) + "? 3\nHow many (you have 2)? 2\nYou sell 4 Sling Stones for 50\n");
  EXPECT_EQ(proceeds, 50);
  EXPECT_EQ(result.kind, 1);
  EXPECT_EQ(result.id, 5);
  EXPECT_EQ(result.amount, 4);
  // The dialogue takes nothing from the inventory: the caller does.
  EXPECT_EQ(inv.GetItem(5)->quantity, 5);
}

TEST_F(StoreSellTest, OneUnitIsSoldWithoutAsking) {
  Answer("1");
  // A single sword makes one unit, so there is nothing to choose and the quantity question is
  // skipped.
  EXPECT_EQ(store.Sell(&result, &proceeds, 1.0f, &pc), 1);
  EXPECT_EQ(Shown(), std::string(kSellList) + "? 1\nYou sell 1 Short Sword for 10\n");
  EXPECT_EQ(result.amount, 1);
}

TEST_F(StoreSellTest, RefusedSales) {
  struct Case {
    const char* name;
    const char* answers[2];
    const char* end;
  };
  const Case cases[] = {
      {"in use", {"4", nullptr}, "? 4\nIn use!  You may not sell this item.\n"},
      {"units declined", {"3", "0"}, "? 3\nHow many (you have 2)? 0\nCome again.\n"},
      {"no number", {"3", ""}, "? 3\nHow many (you have 2)?\nCome again.\n"},
      {"not goods", {"2", nullptr}, "? 2\nCome again.\n"},
      {"empty answer", {"", nullptr}, "?\nCome again.\n"},
      {"past the capacity", {"9", nullptr}, "? 9\nCome again.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display.Clear();
    for (const char* answer : c.answers) {
      // A null entry means no further answer, while an empty string is a real one: the player
      // confirms without typing a number.
      if (answer) Answer(answer);
    }
    EXPECT_EQ(store.Sell(&result, &proceeds, 1.0f, &pc), 0);
    EXPECT_EQ(Shown(), std::string(kSellList) + c.end);
  }
  EXPECT_EQ(proceeds, 0);
  EXPECT_EQ(result.kind, 0);
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(StoreSellTest, WhatTheCharacterLacks) {
  // The object stays in the inventory with a quantity of 0, and must be treated like an item the
  // character does not have at all.
  inv.GetItem(2)->quantity = 0;
  store.GetItem(3)->amount = 6;
  Add(1, 7, 10, 0, "Nothing");
  struct Case {
    const char* answer;
    const char* end;
  };
  const Case cases[] = {
      {"1", "You don't have any!\n"},
      {"3", "You don't have enough!\n"},   // 5 stones, 6 a unit
      {"5", "You don't have any!\n"},      // no object for item 7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    display.Clear();
    Answer(c.answer);
    EXPECT_EQ(store.Sell(&result, &proceeds, 1.0f, &pc), 0);
    const std::string shown = Shown();
    // The list differs from kSellList after the changes above, so the comparison starts at the
    // prompt that follows it.
    EXPECT_EQ(shown.substr(shown.find("? ")), std::string("? ") + c.answer + "\n" + c.end);
  }
  // An amount below 1 offers no unit instead of dividing by it.
  Def(7, "Nothing");
  // With three pieces held, the sale gets past the check for having none and reaches the division
  // by the store's amount, which is 0 for this item.
  Hold(7, 3);
  display.Clear();
  Answer("5");
  EXPECT_EQ(store.Sell(&result, &proceeds, 1.0f, &pc), 0);
  EXPECT_NE(Shown().find("? 5\nYou don't have enough!\n"), std::string::npos);
}

TEST_F(StoreSellTest, AStoreThatBuysNothingStillPricesAForcedSaleAtOne) {
  store.sellPercent = 0;
  Answer("3");
  Answer("2");
  EXPECT_EQ(store.Sell(&result, &proceeds, 1.0f, &pc), 1);
  // The percentage of 0 gives a price of 0, raised to the minimum of 1 for each unit: 2 units
  // bring 2.
  EXPECT_EQ(proceeds, 2);
  // With a modifier of 0 too, the price has no value and nothing is sold.
  store.price.priceModifier = 0.0f;
  // Without the item question no list is printed before the price is worked out, so the error is
  // the first thing on the display. The check below relies on that.
  store.askItem = 0;
  display.Clear();
  EXPECT_EQ(store.Sell(&result, &proceeds, 1.0f, &pc), 0);
  EXPECT_EQ(Shown().rfind("ERROR (CGStore::GetPrice): Price undefined", 0), 0u);
  EXPECT_EQ(Shown().find("You sell"), std::string::npos);
}

TEST_F(StoreSellTest, NothingToListLeavesTheStore) {
  CGStore goodsless;
  goodsless.InitItems(1);
  goodsless.exitText.Set("Bye.");
  CGStoreItem* boat = nullptr;
  goodsless.AddItem(&boat);
  boat->kind = kKindVehicle;
  // The one item is a vehicle, so the list for selling is empty. The dialogue ends with the exit
  // text instead of asking for a number that could not match.
  EXPECT_EQ(goodsless.Sell(&result, &proceeds, 1.0f, &pc), 0);
  EXPECT_EQ(Shown(), "Bye.\n");
}

TEST_F(StoreSellTest, BuyOrSellAsksForAKey) {
  Headless().PushKey('S');
  // The question appears because SetUp gave the store a percentage of 50. The result, 1 for
  // selling and 0 for buying, has the same meaning as the selling argument of GetPrice and
  // ListItems.
  EXPECT_EQ(store.AskBuyOrSell(), 1);
  Headless().PushKey('B');
  EXPECT_EQ(store.AskBuyOrSell(), 0);
  EXPECT_EQ(Shown(), "Buy or sell? SELL\nBuy or sell? BUY\n");
}

}  // namespace
