// The active character's numbered inventory lists: the filter, the game's inventory order, and the entry a
// number names under the same filter and order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/inventory.h"
#include "data/pc_record.h"
#include "support/console_capture.h"
#include "world/world_fixture.h"

namespace {

using worldtest::kGrass;

class InventoryListsTest : public worldtest::WorldTest {
 protected:
  // Held: 1 "Torch" (3) and 3 "Lamp" (1), lights; 2 "Rope" (2); 4 "Candle", a light, none held.
  void SetUp() override {
    WorldTest::SetUp();
    pc = AddActiveCharacter();
    struct Held {
      std::uint16_t id, kind;
      const char* name;
      std::int32_t quantity;
    } held[] = {{1, kItemTypeLight, "Torch", 3}, {2, 5, "Rope", 2}, {3, kItemTypeLight, "Lamp", 1},
                {4, kItemTypeLight, "Candle", 0}};
    pc->inventory->items.reset(new CVPList);
    ASSERT_EQ(pc->inventory->items->Init(8), 1);
    for (const Held& h : held) {
      CGItemDef* def = AddItemDef(h.id, kGrass);
      def->kind = h.kind;
      def->name.Set(h.name);
    }
    // The inventory is pointed at the definitions before its items are created, as an item's name
    // and type are read through its definition.
    pc->inventory->itemDefs = game.itemDefs.get();
    // The candle gets an entry as well, but with a quantity of 0, so the lists must leave it out
    // by quantity and not by a missing entry.
    for (const Held& h : held) pc->inventory->GetCreateItem(h.id)->quantity = h.quantity;
  }
  CGPC* pc = nullptr;
  ConsoleCapture capture;
};

TEST_F(InventoryListsTest, ListsAndPicksTheHeldItemsOfTheFilterInTheGamesOrder) {
  struct Case {
    const char* name;
    bool ordered;  // the lamp before the torch
    std::uint16_t filter;
    const char* listed;
    int count;
    const char* second;  // the item numbered 2; null: none
  } cases[] = {
      {"lights in slot order", false, kItemTypeLight, "1: Torch (3)\n2: Lamp (1)\n", 2, "Lamp"},
      {"lights in the game's order", true, kItemTypeLight, "1: Lamp (1)\n2: Torch (3)\n", 2, "Torch"},
      {"everything", false, 0, "1: Torch (3)\n2: Rope (2)\n3: Lamp (1)\n", 3, "Rope"},
      {"none of the type", false, kItemTypeSpell, "", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.invOrder.reset();
    if (c.ordered) {
      game.invOrder = std::make_unique<CWList>();
      // The order holds item ids. For the lights it puts 3 before 1 and the rope between them is
      // filtered out, so the numbers run on without a gap.
      game.invOrder->Words() = {3, 2, 1, 4};
    }
    EXPECT_EQ(game.ListPCInvItems(kInvListNumberNameQty, c.filter), c.count);
    EXPECT_EQ(capture.Take(), c.listed);
    // The number is a place in the filtered list, not an item id: among the lights in slot order
    // the lamp is number 2 although its id is 3. Lists and picks must therefore use the same
    // filter.
    const CGItemObj* second = game.GetListedPCInvItem(c.filter, 2);
    // EXPECT_STREQ takes two null pointers as equal, which covers the case without a second item.
    EXPECT_STREQ(second ? second->def->name.Show() : nullptr, c.second);
    EXPECT_EQ(game.GetListedPCInvItem(c.filter, c.count + 1), nullptr);
    // Numbers start at 1, so 0 names nothing, just as the number after the last does.
    EXPECT_EQ(game.GetListedPCInvItem(c.filter, 0), nullptr);
  }
}

TEST_F(InventoryListsTest, WithoutACharacterNothingIsListed) {
  game.activeChar = nullptr;
  EXPECT_EQ(game.ListPCInvItems(kInvListNumberNameQty, 0), 0);
  EXPECT_EQ(game.GetListedPCInvItem(0, 1), nullptr);
  EXPECT_EQ(capture.Take(), "");
  // The character goes back to the game before the fixture is taken down.
  game.activeChar = pc;
}

}  // namespace
