// Taking pieces away, the carried weight following them, and the two repairs of a carried weight gone wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/pc_resistances.h"
#include "support/console_capture.h"
#include "world/turn_fixture.h"

namespace {

using worldtest::TurnTest;

class InventoryChangesTest : public TurnTest {};

TEST_F(InventoryChangesTest, APieceTakenAwayLowersTheCarriedWeightOnlyUnderTheLimit) {
  CGItemObj* food = GiveFood(3, 500);
  ASSERT_NE(food, nullptr);
  // The weight is set by hand to three pieces of 500. The first call takes a piece while the limit
  // is off and leaves 1500 standing; the second takes 500 from that figure and gives 1000, though
  // the one piece left weighs 500. The weight is lowered by the piece, not recounted.
  pc->carried = 1500;
  pc->capacity = 10000;
  EXPECT_EQ(game.DecInvItemOneNoRes(food), 1);
  EXPECT_EQ(pc->carried, 1500);
  game.weightLimit = 1;
  EXPECT_EQ(game.DecInvItemOneNoRes(food), 1);
  EXPECT_EQ(food->quantity, 1);
  EXPECT_EQ(pc->carried, 1000);
  // An empty pile refuses and stays at 0 instead of going negative.
  food->quantity = 0;
  EXPECT_EQ(game.DecInvItemOneNoRes(food), 0);
  EXPECT_EQ(food->quantity, 0);
  EXPECT_EQ(game.DecInvItemOneNoRes(nullptr), 0);
}

TEST_F(InventoryChangesTest, ANegativeWeightIsRecountedAndAnImpossibleOneDropped) {
  struct Case {
    std::int32_t carried, capacity, repaired;
    const char* message;
  };
  // Only a negative weight starts a recount: 700 is left alone although the three pieces weigh
  // 1500. The recount gives 3 * 500 = 1500, which is kept under a capacity of 10000 but replaced
  // by 0 under one of 1000, with a second message. The call answers 1 in all three cases.
  const Case cases[] = {
      {700, 1000, 700, ""},
      {-5, 10000, 1500, "ERROR (VerifyWeight): Inventory weight has attempted to drop to -5; recalculating\n"},
      {-5, 1000, 0,
       "ERROR (VerifyWeight): Inventory weight has attempted to drop to -5; recalculating\n"
       "ERROR (VerifyWeight): Inventory weight 1500 greater than maximum of 1000; using 0\n"},
  };
  ASSERT_NE(GiveFood(3, 500), nullptr);
  for (const Case& c : cases) {
    transcript.Clear();
    pc->carried = c.carried;
    pc->capacity = c.capacity;
    EXPECT_EQ(game.VerifyWeight(), 1);
    EXPECT_EQ(pc->carried, c.repaired);
    EXPECT_EQ(transcript.Text(), c.message);
  }
}

TEST_F(InventoryChangesTest, TakingMoreThanIsHeldChangesNothing) {
  CGItemObj* food = GiveFood(3, 500);
  ASSERT_NE(food, nullptr);
  game.weightLimit = 1;
  pc->carried = 1500;
  pc->capacity = 10000;
  ConsoleCapture capture;
  EXPECT_EQ(game.DecInvItem(food, 4), 0);
  EXPECT_EQ(game.DecInvItem(nullptr, 1), 0);
  EXPECT_EQ(game.DecInvItem(food, -2), 0);
  // Of the three refused calls only the negative amount prints. Asking for more than is held, or
  // for a missing item, just answers 0, so the caller must check the result.
  EXPECT_EQ(capture.Take(), "ERROR (DecInvItem): Quantity out of range (-2)\n");
  EXPECT_EQ(food->quantity, 3);
  EXPECT_EQ(pc->carried, 1500);
  food->quantity = 0;
  EXPECT_EQ(game.DecInvItemOne(food), 0);
  EXPECT_EQ(food->quantity, 0);
  // Unlike DecInvItem, this one does report a missing item.
  EXPECT_EQ(game.SubInvItem(nullptr, 1), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SubInvItem): Missing item object parameter\n");
}

// Each way of taking pieces lowers the carried weight by what they weigh, only under the weight limit; only
// eating keeps the resistance of the last piece.
TEST_F(InventoryChangesTest, TheWeightFollowsThePiecesAndTheLastPieceTakesItsResistance) {
  enum class Way { kDec, kDecOne, kSub, kEat };
  // The amount taken is passed on only by kDec and kSub; the other two ways take a single piece.
  // Each piece weighs 500, so two of three taken from 2000 leave 1000, and the resistance stays
  // because one piece is left.
  struct Case {
    const char* name;
    Way way;
    std::int32_t held, taken;
    bool weightLimit;
    std::int32_t carriedBefore, quantity, carried;
    bool resistanceKept;
  } cases[] = {
      {"two of three", Way::kDec, 3, 2, true, 2000, 1, 2000 - 1000, true},
      {"the last two", Way::kDec, 2, 2, true, 2000, 0, 2000 - 1000, false},
      {"the last one", Way::kDecOne, 1, 1, true, 2000, 0, 2000 - 500, false},
      {"without the limit", Way::kDec, 2, 2, false, 2000, 0, 2000, false},
      {"used up by charges", Way::kSub, 3, 3, true, 2000, 0, 2000 - 1500, false},
      // A carried weight that would go negative is recounted from what is left.
      {"more than was counted", Way::kSub, 2, 2, true, 500, 0, 0, false},
      {"eaten", Way::kEat, 1, 1, true, 2000, 0, 2000 - 500, true},
  };
  CGItemObj* charm = GiveFood(0, 500);
  ASSERT_NE(charm, nullptr);
  // The resistance belongs to the shared definition, so it is set once and holds for every case;
  // the character's own list of resistances is rebuilt each time.
  CGItemDef* def = GetItemDef(game.itemDefs.get(), kFoodID);
  def->itemFlags |= kItemFlagResistance;
  def->res = std::make_unique<CGItemRes>();
  def->res->resistanceID = 9;
  ConsoleCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    charm->quantity = 0;
    delete pc->resistances;
    // The pointer must be cleared after the delete, because CheckAddItemPCRes is given its address
    // next and would otherwise start from a freed list.
    pc->resistances = nullptr;
    CheckAddItemPCRes(&pc->resistances, charm, nullptr);
    ASSERT_NE(FindPCRes(pc->resistances, 9), nullptr);
    charm->quantity = c.held;
    game.weightLimit = c.weightLimit;
    pc->carried = c.carriedBefore;
    // The capacity is far above what the pieces weigh, so a recounted weight is not refused as too
    // large.
    pc->capacity = 10000;
    int result = 0;
    switch (c.way) {
      case Way::kDec: result = game.DecInvItem(charm, c.taken); break;
      case Way::kDecOne: result = game.DecInvItemOne(charm); break;
      case Way::kSub: result = game.SubInvItem(charm, c.taken); break;
      case Way::kEat: result = game.DecInvItemOneNoRes(charm); break;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(charm->quantity, c.quantity);
    EXPECT_EQ(pc->carried, c.carried);
    EXPECT_EQ(FindPCRes(pc->resistances, 9) != nullptr, c.resistanceKept);
  }
  // One message for the whole loop: taking two pieces from a weight of 500 gives 500 - 1000 =
  // -500, and the recount of an empty pile gives 0. No other case goes below 0.
  EXPECT_EQ(capture.Take(), "ERROR (VerifyWeight): Inventory weight has attempted to drop to -500; recalculating\n");
}

}  // namespace
