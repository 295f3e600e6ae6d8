// Item containers: fitting and weights (also past 32 bits), removals, listings, lookups and binding content.
#include "data/item_container.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/console_capture.h"

namespace {

// Serves as the largest capacity, quantity and weight in these tests, so each sum that passes it
// must stop there instead of wrapping negative.
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

// Item definitions in a list as the loader makes them (ID = position), and a container whose items the test
// makes through Item.
class ItemContainerTest : public ::testing::Test {
 protected:
  // ASSERT stops a test whose list or container did not come up, because the code after it uses
  // both without checking them.
  void SetUp() override {
    itemDefs = new CVPList;
    ASSERT_EQ(itemDefs->Init(8), 1);
    ASSERT_EQ(box.Init(), 1);
  }
  // Runs after tests that already destroyed box too, so Destroy has to bear a second call on a
  // container without a list.
  void TearDown() override {
    box.Destroy();
    FreeItemDefList(itemDefs);
  }
  // Makes a definition and puts it at position id, which is where lookups by ID expect it. The
  // list owns it from then on; the returned pointer is borrowed and is not to be deleted by a
  // test.
  CGItemDef* Def(std::uint16_t id, std::uint32_t weight, std::uint16_t type = 1, const char* name = "stone") {
    auto* def = new CGItemDef;
    def->id = id;
    def->weight = weight;
    def->kind = type;
    def->name.Set(name);
    ReplaceDefAt(itemDefs, id, def);
    return def;
  }
  // A bound item object (owned by the caller until a container takes it).
  static CGItemObj* Item(CGItemDef* def, std::int32_t quantity) {
    auto* item = new CGItemObj;
    BindItemObjDef(item, 0, def);
    // Set after the bind, so the test's own number stands whatever binding does to the field.
    item->quantity = quantity;
    return item;
  }
  // Adds without capacity and gives the object.
  CGItemObj* Put(CGItemDef* def, std::int32_t quantity) {
    // Capacity 0 adds without a limit and leaves box.weight alone, so tests that need a weight set
    // it by hand. New objects go to the head: the last one put is at position 0.
    CGItemObj* item = Item(def, quantity);
    EXPECT_EQ(box.AddItem(item, 0), 1);
    return item;
  }

  CVPList* itemDefs = nullptr;
  CIContainer box;
};

TEST_F(ItemContainerTest, WhatFitsUnderTheCapacity) {
  CGItemDef* heavy = Def(1, 300);
  box.weight = 9500;
  // The weight and capacity leave some room, the room divided by the unit weight is what fits, and
  // over is the rest of the quantity. With 9500 of 10000 used, 500 / 300 lets one of two in, so 1
  // is over.
  struct Case {
    const char* what;
    const CGItemDef* def;
    std::int32_t quantity, capacity, weight, over;
  };
  // A container already over its capacity can report more than was asked for: the room of -400
  // over 300 truncates to -1, and 2 - (-1) = 3. The huge case fits 7158278 pieces and leaves
  // 2140325369.
  const Case cases[] = {
      {"one of two fits", heavy, 2, 10000, 9500, 1},
      {"one fits", heavy, 1, 10000, 9500, 0},
      {"no capacity", heavy, 5, 0, 9500, 0},
      {"no definition", nullptr, 5, 10000, 9500, 0},
      {"weightless", Def(2, 0), 5, 10000, 9500, 0},
      {"already over", heavy, 2, 10000, 10400, 3},
      {"huge capacity", heavy, kMax32, kMax32, 0, kMax32 - kMax32 / 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The box stays empty and the field is simply set, so the answer has to come from the stored
    // weight and not from a sum over the content.
    box.weight = c.weight;
    EXPECT_EQ(box.OverMaxItem(c.def, c.quantity, c.capacity), c.over);
  }
}

TEST_F(ItemContainerTest, AddingKeepsTheWeightOnlyUnderACapacity) {
  CGItemDef* heavy = Def(1, 300);
  box.weight = 9500;
  // A refused add leaves the object with the caller, so a unique_ptr keeps it until the later add
  // succeeds and release() hands it to the box.
  std::unique_ptr<CGItemObj> two(Item(heavy, 2));
  // Two pieces would make 9500 + 600 = 10100, above 10000, so nothing is added and the weight
  // stays. One piece makes 9800 and goes in.
  EXPECT_EQ(box.AddItem(two.get(), 10000), 0);
  EXPECT_EQ(box.weight, 9500);
  EXPECT_EQ(box.AddItem(Item(heavy, 1), 10000), 1);
  EXPECT_EQ(box.weight, 9800);
  EXPECT_EQ(box.AddItem(two.release(), 0), 1);
  EXPECT_EQ(box.weight, 9800);
  EXPECT_EQ(box.AddItem(nullptr, 0), 0);
  // A container without Init has no list, so the add is refused and loose still owns its object.
  CIContainer unmade;
  std::unique_ptr<CGItemObj> loose(Item(heavy, 1));
  EXPECT_EQ(unmade.AddItem(loose.get(), 0), 0);
  // The newest comes first.
  EXPECT_EQ(static_cast<CGItemObj*>(box.items->GetAt(0))->quantity, 2);
}

TEST_F(ItemContainerTest, WeightsPastThirtyTwoBitsNeitherWrapNorSlipUnderTheCapacity) {
  CGItemDef* anvil = Def(1, 3000000000u);  // two of them wrap a 32-bit product to about 1.7 million units
  // The pair weighs 6000000000. Cut to 32 bits that is 1705032704, which would pass under the
  // largest capacity, so the check has to work in a wider type.
  std::unique_ptr<CGItemObj> pair(Item(anvil, 2));
  EXPECT_EQ(box.AddItem(pair.get(), kMax32), 0);
  EXPECT_EQ(box.weight, 0);
  EXPECT_GE(box.OverMaxItem(anvil, 2, kMax32), 2);
  // Without a capacity the pair goes in and the weight is not touched; RecalcWeight then sums the
  // content and stops at the largest 32-bit value.
  box.AddItem(pair.release(), 0);
  box.RecalcWeight();
  EXPECT_EQ(box.weight, kMax32);
  ConsoleCapture capture;
  // Taking 6000000000 off the stored 2147483647 gives -3852516353, which is held at the 32-bit
  // minimum for the message. The recalculation then finds an empty box and stores 0.
  CGItemObj* taken = box.Remove(0, 1);
  ASSERT_NE(taken, nullptr);
  delete taken;
  EXPECT_EQ(capture.Take(),
            "ERROR (CIContainer::Remove): Container weight has attempted to drop to -2147483648; recalculating\n");
  EXPECT_EQ(box.weight, 0);
}

TEST_F(ItemContainerTest, LoweringBelowZeroRecalculatesFromTheContent) {
  CGItemDef* stone = Def(1, 100);
  CGItemDef* brick = Def(2, 700);
  CGItemObj* stones = Put(stone, 4);
  CGItemObj* bricks = Put(brick, 1);
  ConsoleCapture capture;

  // 500 - 700 is the -200 of the message. The recalculation sums what is left after the removal,
  // four stones of 100, and so gives 400.
  box.weight = 500;  // less than the bricks weigh
  CGItemObj* taken = box.Remove(0, 1);
  ASSERT_EQ(taken, bricks);
  delete taken;
  EXPECT_EQ(capture.Take(),
            "ERROR (CIContainer::Remove): Container weight has attempted to drop to -200; recalculating\n");
  EXPECT_EQ(box.weight, 400);

  // Here the weight is right, 400 - 300 = 100, so nothing is printed and no recalculation is
  // needed.
  EXPECT_EQ(box.DecItem(stones, 3, 1), 1);
  EXPECT_EQ(box.weight, 100);
  EXPECT_EQ(capture.Take(), "");
  // A wrong weight again: one stone off 0 would be -100. DecItem keeps the object in the list even
  // at quantity 0, unlike DecDelItemNC.
  box.weight = 0;
  EXPECT_EQ(box.DecItem(stones, 1, 1), 1);
  EXPECT_EQ(capture.Take(),
            "ERROR (CIContainer::DecItem): Container weight has attempted to drop to -100; recalculating\n");
  EXPECT_EQ(stones->quantity, 0);
  EXPECT_EQ(box.FindByDefID(nullptr, 1), stones);  // stays at quantity 0
  EXPECT_EQ(box.DecItem(stones, 1, 1), 0);         // holds fewer
  EXPECT_EQ(box.DecItem(stones, -1, 0), 0);
  // Membership counts, not quantity: this object holds five pieces but is not in the box, so
  // DecItem refuses it.
  std::unique_ptr<CGItemObj> outside(Item(stone, 5));
  EXPECT_EQ(box.DecItem(outside.get(), 1, 0), 0);

  stones->quantity = 2;
  box.weight = 0;
  // With two pieces the object stays linked and just loses one. The weight of 0 would drop to
  // -100, so it is summed anew from the one stone left.
  EXPECT_EQ(box.DecDelItemNC(stones, 0, 1), 1);
  EXPECT_EQ(capture.Take(),
            "ERROR (CIContainer::DecDelItemNC): Container weight has attempted to drop to -100; recalculating\n");
  EXPECT_EQ(box.weight, 100);
  // Positions past either end give null without a message, which leaves the console empty.
  EXPECT_EQ(box.Remove(5, 1), nullptr);
  EXPECT_EQ(box.Remove(-1, 1), nullptr);
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(ItemContainerTest, TakingTheLastPieceUnlinksTheObjectForTheCaller) {
  CGItemDef* stone = Def(1, 100);
  CGItemObj* last = Put(stone, 1);
  // Put after last, so it takes position 0 and pushes last to position 1. Its quantity of 0 sets
  // up the refusal below.
  CGItemObj* other = Put(stone, 0);
  ConsoleCapture capture;
  // A position that holds another object unlinks nothing.
  EXPECT_EQ(box.DecDelItemNC(last, 0, 0), 0);
  EXPECT_EQ(capture.Take(), "ERROR (CIContainer::DecDelItemNC): Content remove of item object failed\n");
  EXPECT_EQ(box.DecDelItemNC(other, 0, 0), 0);
  EXPECT_EQ(capture.Take(), "ERROR (CIContainer::DecDelItemNC): Cannot decrement item with quantity 0\n");
  // At quantity 1 the node is unlinked but the object keeps its quantity and definition, so the
  // caller can still use it.
  EXPECT_EQ(box.DecDelItemNC(last, 1, 0), 1);
  EXPECT_EQ(box.items->GetAt(1), nullptr);
  EXPECT_EQ(last->quantity, 1);
  EXPECT_EQ(last->def.get(), stone);
  // The box no longer reaches the unlinked object, so the test has to destroy and free it itself.
  DestroyItemObj(last);
  delete last;
}

TEST_F(ItemContainerTest, ListingsNumberFromTheOffsetAndNameOwnVehicles) {
  CGItemDef* stone = Def(1, 100);
  CGItemDef* boat = Def(2, 0, kItemTypeVehicle, "boat");
  CGItemObj* named = Put(boat, 1);
  auto vehicle = std::make_unique<CGVehicleObj>();
  vehicle->ownName.Set("Gull %s");  // data text, never a format
  named->attached = std::move(vehicle);
  Put(boat, 1);
  Put(stone, 3);
  ConsoleCapture capture;
  // Type 0 lists the whole content, and numbering begins at the offset plus one, so an offset of 5
  // starts at 6.
  EXPECT_EQ(box.ListByType(0, 5), 3);
  EXPECT_EQ(capture.Take(), "6: 3 stone\n7: 1 boat\n8: 1 boat (Gull %s)\n");
  // With a type given, the numbers count the matches and not the positions: the boats sit at
  // positions 1 and 2 but would be numbered 2 and 3 in a full list.
  EXPECT_EQ(box.ListByType(kItemTypeVehicle, 0), 2);
  EXPECT_EQ(capture.Take(), "1: 1 boat\n2: 1 boat (Gull %s)\n");
  EXPECT_EQ(box.ListByType(7, 0), 0);
  EXPECT_EQ(box.Display(), 3);
  EXPECT_EQ(capture.Take(), "1: 3 stone\n2: 1 boat\n3: 1 boat (Gull %s)\n");
  CIContainer unmade;
  EXPECT_EQ(unmade.ListByType(0, 0), 0);
}

TEST_F(ItemContainerTest, LookupsGivePositionsInListOrder) {
  CGItemDef* stone = Def(1, 100);
  CGItemDef* boat = Def(2, 0, kItemTypeVehicle);
  CGItemObj* oldStone = Put(stone, 2);
  CGItemObj* boatItem = Put(boat, 1);
  CGItemObj* newStone = Put(stone, 5);
  int position = -1;
  // From the head the list is newStone, boatItem, oldStone. The second item of type 1 is therefore
  // oldStone at position 2, while type 0 counts all items and gives the boat.
  EXPECT_EQ(box.GetNthOfType(&position, 1, 2), oldStone);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(box.GetNthOfType(&position, 0, 2), boatItem);
  EXPECT_EQ(position, 1);
  // A miss sets the position to 0, which is also the position of the head. Callers have to test
  // the pointer, not the position.
  EXPECT_EQ(box.GetNthOfType(&position, 1, 3), nullptr);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(box.FindByDefID(&position, 1), newStone);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(box.FindByDefID(&position, 2), boatItem);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(box.FindByDefID(&position, 3), nullptr);
  EXPECT_EQ(box.GetDefQty(1), 7);
  EXPECT_EQ(box.GetDefQty(3), 0);

  CGVehicleObj vehicle;
  EXPECT_EQ(GetCargoItemQty(&vehicle, 1), 0);
  EXPECT_EQ(GetCargoItemQty(nullptr, 1), 0);
  vehicle.cargo.reset(new CIContainer);
  vehicle.cargo->Init();
  vehicle.cargo->AddItem(Item(stone, kMax32), 0);
  vehicle.cargo->AddItem(Item(stone, 4), 0);
  // The sum over both objects would be four past the 32-bit maximum and is held there.
  EXPECT_EQ(GetCargoItemQty(&vehicle, 1), kMax32);
}

TEST_F(ItemContainerTest, BindingTheContentReportsWhatCannotBeBound) {
  CGItemDef* stone = Def(1, 100);
  stone->charges = 6;
  Def(2, 0, kItemTypeVehicle, "boat");
  auto* vehicleDefs = new CVPList;
  ASSERT_EQ(vehicleDefs->Init(2), 1);
  auto* raft = new CGVehicleDef;
  raft->id = 2;
  ReplaceDefAt(vehicleDefs, 2, raft);

  // From the head: node 0 a stone, 1 a boat with its vehicle, 2 a boat without, 3 empty, 4 an unknown item,
  // 5 a boat whose vehicle names no definition.
  CVPLinkedList& list = *box.items;
  // Adds an item that knows its definition by ID alone, as before binding. A negative vehicleDefID
  // leaves the item without a vehicle. AddHead reverses the order, so the nodes are added from the
  // last to the first.
  auto add = [&](std::uint16_t defID, int vehicleDefID) {
    auto* item = new CGItemObj;
    item->defID = defID;
    item->gameID = 4;
    if (vehicleDefID >= 0) {
      auto vehicle = std::make_unique<CGVehicleObj>();
      vehicle->defID = static_cast<std::uint16_t>(vehicleDefID);
      item->attached = std::move(vehicle);
    }
    list.AddHead(item);
    return item;
  };
  add(2, 7);
  add(9, -1);
  list.AddHead(nullptr);
  add(2, -1);
  CGItemObj* boatItem = add(2, 2);
  CGItemObj* stoneItem = add(1, -1);

  ConsoleCapture capture;
  // Entries that cannot be bound are reported and skipped, and the result is still 1. The numbers
  // in the messages are node positions from 0, with the empty node 3 counted but not reported.
  EXPECT_EQ(InitLLInv(&list, itemDefs, vehicleDefs), 1);
  EXPECT_EQ(capture.Take(),
            "ERROR (InitLLInv, item 2): Vehicle missing object reference\n"
            "ERROR (InitLLInv, item 4): Could not apply item - no definition for 9\n"
            "ERROR (InitLLInv, item 5): Could not apply vehicle item - no definition for 7\n");
  EXPECT_EQ(stoneItem->def.get(), stone);
  // Binding takes the charges from the definition but leaves the item's own gameID of 4 as it was.
  EXPECT_EQ(stoneItem->charges, 6);
  EXPECT_EQ(stoneItem->gameID, 4);
  EXPECT_EQ(std::get<std::unique_ptr<CGVehicleObj>>(boatItem->attached)->def.get(), raft);

  // Without vehicle definitions both boats that carry a vehicle, nodes 1 and 5, give the same
  // message, yet the remaining nodes are still worked through.
  EXPECT_EQ(InitLLInv(&list, itemDefs, nullptr), 1);
  EXPECT_EQ(capture.Take(),
            "ERROR (InitLLInv): Could not apply vehicle - no definitions\n"
            "ERROR (InitLLInv, item 2): Vehicle missing object reference\n"
            "ERROR (InitLLInv, item 4): Could not apply item - no definition for 9\n"
            "ERROR (InitLLInv): Could not apply vehicle - no definitions\n");
  EXPECT_EQ(InitLLInv(nullptr, itemDefs, vehicleDefs), 0);
  EXPECT_EQ(InitLLInv(&list, nullptr, vehicleDefs), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (InitLLInv): Missing parameter (item list)\n"
            "ERROR (InitLLInv): Missing parameter (item definition list)\n");

  // Definitions let go of by their lists stay with the bound content until the container goes.
  FreeVehicleDefList(vehicleDefs);
  // The remaining hold is that of the vehicle on boatItem, which keeps raft alive after its list
  // is gone.
  EXPECT_EQ(raft->holds.count, 1);
}

TEST_F(ItemContainerTest, DestroyingFreesTheContentAndOptionsStartAsTheMenuNeeds) {
  CGItemDef* stone = Def(1, 100);
  Put(stone, 1);
  Put(stone, 2);
  // An empty node among the content must not trip the clearing of the list.
  box.items->AddHead(nullptr);
  // One hold for each bound item. The definition list's own share is not in the count, so 0
  // further down does not mean the definition is freed.
  EXPECT_EQ(stone->holds.count, 2);
  ASSERT_EQ(box.Init(), 1);  // a new list: the old content goes
  EXPECT_EQ(stone->holds.count, 0);
  Put(stone, 1);
  box.Destroy();
  EXPECT_FALSE(box.items);
  EXPECT_EQ(stone->holds.count, 0);
  EXPECT_EQ(box.GetDefQty(1), 0);
  box.RecalcWeight();
  EXPECT_EQ(box.weight, 0);

  CGContainerOpts options{0, 1};
  InitContainerOptions(&options);
  EXPECT_EQ(options.takeAllowed, 1);
  EXPECT_EQ(options.destroyAllowed, 0);
}

}  // namespace
