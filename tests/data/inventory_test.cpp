// Inventory: binding, lookups, quantities and weights (also past 32 bits), item tests, charges and listings.
#include "data/inventory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/pc_record.h"
#include "support/console_capture.h"

namespace {

// The ceiling for weights: sums and products that would pass it are held at this value.
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

// A plain aggregate, so a test can give a definition as one short row. The type ends up in the
// definition's kind and the flags in its itemFlags.
struct DefSpec {
  std::uint16_t id;
  const char* name;
  std::uint16_t type;
  std::uint8_t flags;
  std::uint32_t weight;
  std::uint16_t charges;
};

// Item definitions in a list as the loader makes them (ID = slot), and an inventory with as many slots.
class InventoryTest : public ::testing::Test {
 protected:
  // Also the highest usable ID: slot 12 can be filled, and 13 is out of range.
  static constexpr int kSlots = 12;
  void SetUp() override {
    itemDefs = new CVPList;
    ASSERT_EQ(itemDefs->Init(kSlots), 1);
    vehicleDefs = new CVPList;
    ASSERT_EQ(vehicleDefs->Init(4), 1);
    inv.items.reset(new CVPList);
    ASSERT_EQ(inv.items->Init(kSlots), 1);
    inv.itemDefs = itemDefs;
  }
  void TearDown() override {
    // The inventory goes first because its objects are bound to definitions in the two lists freed
    // after it. The inventory only points to the item list, so the fixture has to free that
    // itself.
    inv.Destroy();
    FreeItemDefList(itemDefs);
    FreeVehicleDefList(vehicleDefs);
  }
  CGItemDef* Def(const DefSpec& spec) {
    auto* def = new CGItemDef;
    def->id = spec.id;
    def->name.Set(spec.name);
    def->kind = spec.type;
    def->itemFlags = spec.flags;
    def->weight = spec.weight;
    def->charges = spec.charges;
    // Storing at the definition's own ID keeps ID and slot equal, which the lookups rely on. The
    // list owns the definition, and the returned pointer is only for looking at it.
    ReplaceDefAt(itemDefs, spec.id, def);
    return def;
  }
  // The held object of the definition with that quantity.
  CGItemObj* Hold(std::uint16_t id, std::int32_t quantity) {
    // An object already in the slot is reused, so calling Hold again for the same ID just sets a
    // new quantity.
    CGItemObj* item = inv.GetCreateItem(id);
    EXPECT_NE(item, nullptr);
    // EXPECT_NE does not leave the function, so null still has to be kept from being dereferenced.
    if (item) item->quantity = quantity;
    return item;
  }
  // A vehicle attached to a VEHICLE item, with its own name when given.
  static CGVehicleObj* Attach(CGItemObj* item, std::uint16_t vehicleID, const char* ownName = nullptr) {
    auto vehicle = std::make_unique<CGVehicleObj>();
    vehicle->defID = vehicleID;
    if (ownName) vehicle->ownName.Set(ownName);
    // Taken before the move, which leaves the local pointer null. The item owns the vehicle
    // afterwards.
    CGVehicleObj* raw = vehicle.get();
    item->attached = std::move(vehicle);
    return raw;
  }

  CVPList* itemDefs = nullptr;
  CVPList* vehicleDefs = nullptr;
  CGInventory inv;
};

// The line ends are dropped and a final one adds no extra entry, but a blank line inside or at the
// end of the text counts as an empty string.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(InventoryTest, InitListBindsEachSlotAndReportsWhatItCannotApply) {
  Def({1, "wand", 10, 0, 0, 10});
  Def({2, "raft", 15, 0, 0, 0});
  Def({3, "cart", 15, 0, 0, 0});
  Def({4, "boat", 15, 0, 0, 0});
  auto* ship = new CGVehicleDef;
  ship->id = 2;
  ReplaceDefAt(vehicleDefs, 2, ship);
  // Objects as the character file leaves them: an ID and a quantity, no definition yet.
  auto put = [this](int slot, std::uint16_t id, std::int32_t quantity) {
    // Slot and ID are separate here, so an object can sit in a slot that is not its ID, as in
    // slots 5 and 6 below.
    auto* item = new CGItemObj;
    item->defID = id;
    item->quantity = quantity;
    inv.items->SetAt(slot, item);
    return item;
  };
  CGItemObj* wand = put(1, 1, 1);
  CGItemObj* raft = put(2, 2, 1);
  CGVehicleObj* bound = Attach(raft, 2);
  put(3, 3, 1);                    // a vehicle item without its vehicle
  Attach(put(4, 4, 1), 3);         // a vehicle whose definition is missing
  Attach(put(5, 4, 0), 3);         // none held: the vehicle is not looked at
  put(6, 9, 1);                    // no such item definition
  // SetUp had already set this. Clearing it lets the check further down prove that InitList stores
  // the list itself.
  inv.itemDefs = nullptr;
  ConsoleCapture capture;
  // Objects that cannot be bound are reported one by one, but they neither stop the walk over the
  // slots nor change the result from 1.
  EXPECT_EQ(inv.InitList(itemDefs, vehicleDefs), 1);
  // The number after "item" is the slot and the one at the end is the missing ID, as slot 6 with
  // ID 9 shows. Slot 5 has the same missing vehicle definition as slot 4 but stays silent, since
  // its quantity is 0.
  EXPECT_EQ(capture.Take(),
            "ERROR (CGInventory::InitList, item 3): Vehicle missing object reference\n"
            "ERROR (CGInventory::InitList, item 4): Could not apply vehicle item - no definition for 3\n"
            "ERROR (CGInventory::InitList, item 6): Could not apply item - no definition for 9\n");
  EXPECT_EQ(inv.itemDefs, itemDefs);
  EXPECT_EQ(wand->def.get(), GetItemDef(itemDefs, 1));
  EXPECT_EQ(wand->gameID, 1);
  EXPECT_EQ(wand->charges, 10);
  EXPECT_EQ(bound->def.get(), ship);
  EXPECT_EQ(raft->gameID, 2);

  // Without vehicle definitions the items are still bound and the result is 1. Only the first line
  // is compared, because messages about single slots may follow it.
  EXPECT_EQ(inv.InitList(itemDefs, nullptr), 1);
  EXPECT_EQ(Lines(capture.Take())[0], "ERROR (CGInventory::InitList): Could not apply vehicle - no definitions");
  // Without item definitions, or without an item list as below, the result is 0 and nothing is
  // printed.
  EXPECT_EQ(inv.InitList(nullptr, vehicleDefs), 0);
  CGInventory empty;
  EXPECT_EQ(empty.InitList(itemDefs, vehicleDefs), 0);
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(InventoryTest, GetCreateItemMakesABoundEmptyObjectOnlyForADefinition) {
  Def({3, "rope", 5, 0, 100, 4});
  CGItemObj* rope = inv.GetCreateItem(3);
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(rope->gameID, 3);
  EXPECT_EQ(rope->defID, 3);
  // A new object takes its charges from the definition but starts with none held, so the caller
  // has to set the quantity.
  EXPECT_EQ(rope->quantity, 0);
  EXPECT_EQ(rope->charges, 4);
  EXPECT_EQ(inv.GetItem(3), rope);
  rope->quantity = 2;
  EXPECT_EQ(inv.GetCreateItem(3), rope);
  EXPECT_EQ(inv.GetCreateItem(4), nullptr);
  // The refused call must not leave an empty object behind in the slot.
  EXPECT_EQ(inv.GetItem(4), nullptr);
  CGInventory noList;
  EXPECT_EQ(noList.GetCreateItem(3), nullptr);
  ConsoleCapture capture;
  EXPECT_EQ(inv.GetItem(kSlots + 1), nullptr);
  EXPECT_EQ(capture.Take(), "ERROR (CVPList::Get): Position out of range: 12\n");
}

TEST_F(InventoryTest, FindingByTypeHeldOrNot) {
  Def({1, "apple", 2, 0, 0, 0});
  Def({2, "bread", 2, 0, 0, 0});
  Def({3, "cheese", 2, 0, 0, 0});
  Def({4, "dagger", 6, 0, 0, 0});
  // An object with quantity 0 still fills its slot. FindByType returns it as the first of its
  // type, while FindOwnedByType passes over it to the bread.
  CGItemObj* apple = Hold(1, 0);
  CGItemObj* bread = Hold(2, 5);
  CGItemObj* cheese = Hold(3, 1);
  Hold(4, 1);
  EXPECT_EQ(inv.FindByType(2), apple);
  EXPECT_EQ(inv.FindOwnedByType(2), bread);
  EXPECT_EQ(inv.FindByType(7), nullptr);
  EXPECT_EQ(GetInvTypeQty(&inv, 2), 0);  // the first of the type is the one none is held of
  EXPECT_EQ(GetInvTypeQty(&inv, 6), 1);
  EXPECT_EQ(GetInvItemQty(&inv, 2), 5);
  EXPECT_EQ(GetInvItemQty(&inv, 9), 0);
  EXPECT_EQ(GetInvItemQty(nullptr, 2), 0);

  struct Case {
    const char* what;
    std::uint16_t type;
    int more;
    CGItemObj* result;
  };
  // For type 2 the apple does not count at quantity 0, so bread and cheese are held. With more
  // than one held, more is 1 and the result is the later find, cheese. With one held, more is 0
  // and the result is that item.
  const Case cases[] = {
      {"three held: the second", 2, 1, cheese},
      {"one held", 6, 0, inv.GetItem(4)},
      {"none held", 7, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Neither -1 nor apple is expected in any case, so a call that leaves an output unwritten
    // shows up, also where null is expected.
    int more = -1;
    CGItemObj* result = apple;
    InventoryFind(&inv, &more, &result, c.type);
    EXPECT_EQ(more, c.more);
    EXPECT_EQ(result, c.result);
  }
  // Leaves cheese as the only one held, so more must drop to 0. It also shows that the result
  // pointer may be left out.
  bread->quantity = 0;
  int more = -1;
  InventoryFind(&inv, &more, nullptr, 2);
  EXPECT_EQ(more, 0);
  ConsoleCapture capture;
  // more is required. Without it the call reports an error and does not touch the result.
  CGItemObj* untouched = apple;
  InventoryFind(&inv, nullptr, &untouched, 2);
  EXPECT_EQ(untouched, apple);
  EXPECT_EQ(capture.Take(), "ERROR (Inventory find): Missing parameter\n");
}

TEST_F(InventoryTest, WeightsAreSummedWithoutWrapping) {
  Def({1, "feather", 1, 0, 2500, 0});
  // Two weigh 6000000000. Cut to 32 bits that would be 1705032704, a believable weight, so a
  // wrapped product would not be noticed without this check.
  Def({2, "anvil", 1, 0, 3000000000u, 0});  // two of them wrap a 32-bit product
  EXPECT_EQ(GetInvWeight(nullptr), 0);
  CGItemObj* feather = Hold(1, 2);
  EXPECT_EQ(GetInvWeight(&inv), 5000);
  // An object in its slot with none held adds nothing, however heavy its definition is.
  CGItemObj* anvil = Hold(2, 0);
  EXPECT_EQ(GetInvWeight(&inv), 5000);
  anvil->quantity = 2;
  EXPECT_EQ(GetInvWeight(&inv), kMax32);
  EXPECT_EQ(GetItemObjWeight(anvil), kMax32);
  // Here the quantity is the large factor, so the product must be widened before it is multiplied
  // whichever side is big.
  feather->quantity = kMax32;
  EXPECT_EQ(GetItemObjWeight(feather), kMax32);
  ConsoleCapture capture;
  DisplayInventory(&inv, 1, nullptr);
  const std::vector<std::string> lines = Lines(capture.Take());
  // Three heading lines, two items and the closing blank line. The count is asserted because the
  // lines are indexed next.
  ASSERT_EQ(lines.size(), 6u);
  // The weight is printed in thousands with six significant digits: 2147483647 / 1000 becomes
  // 2.14748e+06.
  EXPECT_EQ(lines[3], "feather: 2147483647 (W:2.14748e+06)");
  EXPECT_EQ(lines[4], "anvil: 2 (W:2.14748e+06)");
}

TEST_F(InventoryTest, ItemTests) {
  Def({1, "sword", 0, kItemFlagWeapon | kItemFlagTwoHanded, 0, 0});
  Def({2, "mail", 0, kItemFlagArmor, 0, 0});
  Def({3, "oddity", 0, kItemFlagWeapon | kItemFlagArmor, 0, 0});
  Def({4, "bow", 6, kItemFlagWeapon | kItemFlagTwoHanded, 0, 0});
  Def({5, "lamp", 11, kItemFlagArmor, 0, 0});
  Def({6, "arrow", 9, 0, 0, 0});
  Def({7, "scroll", 10, 0, 0, 0});
  Def({8, "buckler", 8, 0, 0, 0});
  struct Case {
    std::uint16_t id;
    std::uint16_t type;
    int twoHanded;
  };
  // A type other than 0 is taken as it is, so the lamp stays 11 in spite of its armor flag. With
  // type 0 the flags decide: weapon gives 6 and armor gives 7, while both together, as on the
  // oddity, leave 0.
  const Case cases[] = {{1, 6, 1}, {2, 7, 0}, {3, 0, 0}, {4, 6, 1}, {5, 11, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(GetItemObjType(Hold(c.id, 1)), c.type);
    EXPECT_EQ(IsTwoHandedItem(itemDefs, c.id), c.twoHanded);
  }
  EXPECT_EQ(GetItemObjType(nullptr), 0);
  // ID 0, an ID without a definition and a missing list all answer 0, so callers need not test for
  // them first.
  EXPECT_EQ(IsTwoHandedItem(itemDefs, 0), 0);
  EXPECT_EQ(IsTwoHandedItem(itemDefs, 11), 0);
  EXPECT_EQ(IsTwoHandedItem(nullptr, 1), 0);

  CGPC pc;
  // The record holds item IDs, not pointers, so an object is in use when its ID matches one of
  // these fields.
  pc.weapon = 4;
  pc.armor = 2;
  pc.shield = 8;
  pc.ammo = 6;
  pc.spellItem = 7;
  for (std::uint16_t id : {4, 2, 8, 6}) EXPECT_EQ(IsItemInUse(Hold(id, 1), &pc), 1) << id;
  EXPECT_EQ(IsItemInUse(Hold(7, 1), &pc), 0);  // the readied spell item
  EXPECT_EQ(IsItemInUse(Hold(1, 1), &pc), 0);
  EXPECT_EQ(IsItemInUse(nullptr, &pc), 0);
  EXPECT_EQ(IsItemInUse(inv.GetItem(4), nullptr), 0);
}

// quantity counts the pieces being added, each with the given charges, and goes down by one when a
// piece is used up to fill the held item. The held object carries one charge count, that of the
// current piece.
TEST_F(InventoryTest, CombiningCharges) {
  Def({1, "wand", 10, 0, 0, 10});
  Def({2, "stick", 5, 0, 0, 0});
  struct Case {
    const char* what;
    std::uint16_t id;
    std::uint16_t held, added;
    std::int32_t quantity;
    int result;
    std::int32_t quantityAfter;
    std::uint16_t heldAfter;
  };
  // The charges are added and compared with the definition's 10. 3 + 5 = 8 fits, so the added
  // piece is used up and its quantity falls to 0. 9 + 8 = 17 does not, so both pieces stay and the
  // current one keeps 17 - 10 = 7. A sum of exactly 10 still fits, while 10 + 10 leaves one full
  // piece and another full one.
  const Case cases[] = {
      {"3 and 5 of 10: one wand at 8", 1, 3, 5, 1, 1, 0, 8},
      {"9 and 8 of 10: two wands, the current at 7", 1, 9, 8, 1, 1, 1, 7},
      {"5 and 5 of 10: exactly one piece used up", 1, 5, 5, 1, 1, 0, 10},
      {"full and full", 1, 10, 10, 1, 1, 1, 10},
      {"held has none left", 1, 0, 4, 1, 1, 1, 4},
      {"added without charges", 1, 3, 0, 1, 1, 1, 3},
      {"definition without charges", 2, 3, 5, 1, 1, 1, 3},
      {"used up with nothing to take from", 1, 3, 5, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same object serves every case for its ID, so its charges are set anew each time.
    CGItemObj* held = Hold(c.id, 1);
    held->charges = c.held;
    std::int32_t quantity = c.quantity;
    // When either side has no charges, no piece is used up: 0 and 4 leave quantity 1 and 4
    // charges. With quantity 0 there is no piece to take, so the result is 0 and the held charges
    // stay at 3.
    EXPECT_EQ(CombineItemCharges(&quantity, held, c.added), c.result);
    EXPECT_EQ(quantity, c.quantityAfter);
    EXPECT_EQ(held->charges, c.heldAfter);
  }
  ConsoleCapture capture;
  std::int32_t quantity = 1;
  EXPECT_EQ(CombineItemCharges(&quantity, nullptr, 3), 0);
  EXPECT_EQ(CombineItemCharges(nullptr, inv.GetItem(1), 3), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (CombineItemCharges): Missing parameter(s)\n"
            "ERROR (CombineItemCharges): Missing parameter(s)\n");
}

// Slots in a mixed inventory, and what each filter lets through (in slot order).
class InventoryListingTest : public InventoryTest {
 protected:
  void SetUp() override {
    // Must come first, since Def and Hold below need the lists it creates.
    InventoryTest::SetUp();
    // The club has type 0 and only a weapon flag, so the filters must go by the derived type to
    // list it with the sword. Only the wand has charges.
    const DefSpec specs[] = {
        {1, "gold", 1, kItemFlagCore, 1, 0},     {2, "sword", 6, kItemFlagWeapon, 3000, 0},
        {3, "mail", 7, kItemFlagArmor, 20000, 0}, {4, "buckler", 8, 0, 4000, 0},
        {5, "arrow", 9, 0, 50, 0},                {6, "scroll", 10, 0, 10, 0},
        {7, "wand", 10, 0, 500, 10},              {8, "bread", 2, 0, 2500, 0},
        {9, "raft", 15, 0, 0, 0},                 {10, "bell", 17, 0, 100, 0},
        {11, "club", 0, kItemFlagWeapon, 2000, 0}, {12, "rope", 5, 0, 900, 0},
    };
    for (const DefSpec& spec : specs) Def(spec);
    // Gold gets 40 and the rest 1. The lines below then change the bread, the wand and the rope to
    // cover a pile, partly used charges and an item not held.
    for (const DefSpec& spec : specs) Hold(spec.id, spec.id == 1 ? 40 : 1);
    inv.GetItem(8)->quantity = 2;
    inv.GetItem(7)->charges = 6;
    inv.GetItem(12)->quantity = 0;  // not held: never listed
    reversed.Words() = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  }
  // The names of the slots, by number from 1.
  static constexpr const char* kNames[] = {"", "gold", "sword", "mail", "buckler", "arrow", "scroll",
                                           "wand", "bread", "raft", "bell", "club", "rope"};
  CWList reversed;
};

TEST_F(InventoryListingTest, EveryFilterListsWhatItPassesAndGetListedInvItemFindsTheSameNumber) {
  Attach(inv.GetItem(9), 1);  // no own name: listed by its definition's name alone
  struct Case {
    std::uint16_t filter;
    std::vector<int> slots;
  };
  // Gold, scroll and wand pass neither the named weapon, armor and shield filters nor
  // kInvFilterOther. A plain type number works as a filter too: 10 lists the scroll and the wand.
  // Combat takes the buckler and the arrow along with the weapons, but not the mail.
  const Case cases[] = {
      {kInvFilterAll, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {kInvFilterWeapons, {2, 11}},
      {kInvFilterArmor, {3}},
      {kInvFilterShields, {4}},
      {kInvFilterOther, {5, 8, 9, 10}},
      {kInvFilterVehiclesScripts, {9, 10}},
      {kInvFilterCombat, {2, 4, 5, 11}},
      {10, {6, 7}},
      {6 + 100, {}},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    for (const CWList* order : {static_cast<const CWList*>(nullptr), static_cast<const CWList*>(&reversed)}) {
      SCOPED_TRACE(testing::Message() << "filter " << c.filter << (order ? ", reversed" : ""));
      std::vector<int> slots = c.slots;
      // The reversed order names all twelve slots, so the same items must come out backwards.
      if (order) slots.assign(c.slots.rbegin(), c.slots.rend());
      EXPECT_EQ(ListInvItems(&inv, kInvListNumberName, c.filter, order), static_cast<int>(slots.size()));
      const std::vector<std::string> lines = Lines(capture.Take());
      ASSERT_EQ(lines.size(), slots.size());
      for (std::size_t i = 0; i < slots.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        EXPECT_EQ(lines[i], std::to_string(n) + ": " + kNames[slots[i]]);
        // The number printed beside an item must lead back to that item under the same filter and
        // order. Changing how one of the two functions skips items without the other would break
        // this.
        const CGItemObj* item = GetListedInvItem(&inv, c.filter, n, order);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->defID, slots[i]);
      }
      // One past the last number and 0 both give null, so a typed number can be passed on without
      // a range check.
      EXPECT_EQ(GetListedInvItem(&inv, c.filter, static_cast<int>(slots.size()) + 1, order), nullptr);
      EXPECT_EQ(GetListedInvItem(&inv, c.filter, 0, order), nullptr);
    }
  }
  EXPECT_EQ(ListInvItems(nullptr, 1, 0, nullptr), 0);
  EXPECT_EQ(GetListedInvItem(nullptr, 0, 1, nullptr), nullptr);
}

TEST_F(InventoryListingTest, ListingStyles) {
  Attach(inv.GetItem(9), 1, "Gull");
  // A name is printed as it stands, never read as a format.
  inv.GetItem(10)->def->name.Set("bell %d%s");
  struct Case {
    int style;
    const char* text;
  };
  // The one-line style leaves out numbers and the vehicle's own name, and ends in a space before
  // the line end. The style with charges shows a quantity only above 1, so a single raft has none.
  const Case cases[] = {
      {kInvListNumberName, "1: wand\n2: raft (Gull)\n3: bell %d%s\n"},
      {kInvListNameQtyOneLine, "wand-1 raft-1 bell %d%s-1 \n"},
      {kInvListNumberNameQty, "1: wand (1)\n2: raft (Gull) (1)\n3: bell %d%s (1)\n"},
      {kInvListNumberNameQtyCharges, "1: wand (C:6/10)\n2: raft (Gull)\n3: bell %d%s\n"},
      {0, "1: 1 wand\n2: 1 raft (Gull)\n3: 1 bell %d%s\n"},
  };
  CWList order;
  // Zeros are open places: they are skipped without using up a number, so the three items are
  // still numbered 1 to 3.
  order.Words() = {0, 7, 0, 9, 10};
  ConsoleCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(ListInvItems(&inv, c.style, kInvFilterAll, &order), 3);
    EXPECT_EQ(capture.Take(), c.text);
  }
  inv.GetItem(7)->quantity = 3;
  // The scroll has the same type as the wand but no charges in its definition, so it gets no
  // charge part.
  EXPECT_EQ(ListInvItems(&inv, kInvListNumberNameQtyCharges, 10, nullptr), 2);
  EXPECT_EQ(capture.Take(), "1: scroll\n2: wand (3) (C:6/10)\n");
  // Style 2 with nothing to list prints nothing, not even a line end.
  EXPECT_EQ(ListInvItems(&inv, kInvListNameQtyOneLine, 99, nullptr), 0);
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(InventoryListingTest, DisplayShowsHeldItemsWithWeightsChargesAndVehicleNames) {
  Attach(inv.GetItem(9), 1, "Gull");
  CWList order;
  // The rope is not held, 0 is an open place and 40 lies beyond the slots. All three are passed
  // over without a line or an error message.
  order.Words() = {8, 12, 9, 7, 0, 40};
  ConsoleCapture capture;
  // The second argument turns weights on. They cover the whole pile and are shown in thousands:
  // two loaves of 2500 print as 5, the wand's 500 as 0.5.
  EXPECT_EQ(DisplayInventory(&inv, 1, &order), 1);
  EXPECT_EQ(capture.Take(),
            "INVENTORY:\nC=Charges\nW=Weight\n"
            "bread: 2 (W:5)\n"
            "raft (Gull): 1 (W:0)\n"
            "wand: 1 (W:0.5) (C:6/10)\n"
            "\n");
  order.Words() = {1, 3};
  // With weights off, the line explaining W goes as well.
  EXPECT_EQ(DisplayInventory(&inv, 0, &order), 1);
  EXPECT_EQ(capture.Take(), "INVENTORY:\nC=Charges\ngold: 40\nmail: 1\n\n");
  CGInventory empty;
  // An inventory without an item list is shown as "None!" and still counts as success.
  EXPECT_EQ(DisplayInventory(&empty, 1, nullptr), 1);
  EXPECT_EQ(capture.Take(), "INVENTORY:\nC=Charges\nW=Weight\nNone!\n\n");
}

TEST_F(InventoryListingTest, OrderedListingAndPlaces) {
  CWList order;
  // The rope at the second place is not held, so mail becomes number 1 and gold number 2.
  order.Words() = {0, 12, 3, 0, 1};
  ConsoleCapture capture;
  EXPECT_EQ(ListOrderedInvItems(&inv, &order), 2);
  EXPECT_EQ(capture.Take(), "1: mail\n2: gold\n");
  struct Case {
    int n;
    bool ordered;
    int found, place;
    std::uint16_t id;
  };
  // The place is the index in the order list, counting the skipped entries: mail is number 1 at
  // place 2 and gold number 2 at place 4. Without an order list it is the slot less one, so number
  // 11 is at place 10. A number that finds nothing gives place -1.
  const Case cases[] = {
      {1, true, 1, 2, 3}, {2, true, 1, 4, 1}, {3, true, 0, -1, 0}, {0, true, 0, -1, 0},
      {1, false, 1, 0, 1}, {11, false, 1, 10, 11}, {12, false, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << (c.ordered ? " ordered" : ""));
    // The arrow and 99 are not expected in any case, so a miss must really write null and -1 over
    // them.
    CGItemObj* item = inv.GetItem(5);
    int place = 99;
    EXPECT_EQ(GetOrderedInvItemPos(&inv, c.n, &item, c.ordered ? &order : nullptr, &place), c.found);
    EXPECT_EQ(place, c.place);
    EXPECT_EQ(item ? item->defID : 0, c.id);
  }
}

}  // namespace
