// Taking a piece away, and the two repairs of a carried weight gone wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "world/turn_fixture.h"

namespace {

using worldtest::TurnTest;

class InventoryChangesTest : public TurnTest {};

TEST_F(InventoryChangesTest, APieceTakenAwayLowersTheCarriedWeightOnlyUnderTheLimit) {
  CGItemObj* food = GiveFood(3, 500);
  ASSERT_NE(food, nullptr);
  pc->carried = 1500;
  pc->capacity = 10000;
  EXPECT_EQ(game.DecInvItemOneNoRes(food), 1);
  EXPECT_EQ(pc->carried, 1500);
  game.weightLimit = 1;
  EXPECT_EQ(game.DecInvItemOneNoRes(food), 1);
  EXPECT_EQ(food->quantity, 1);
  EXPECT_EQ(pc->carried, 1000);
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

}  // namespace
