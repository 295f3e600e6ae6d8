// The return stack: three slots filled from the bottom, the top replaced when full, and the buffered map of
// the position on top.
#include <gtest/gtest.h>

#include "world/game.h"

namespace {

// The 9s match no value the tests expect, so a peek that returns 1 without writing its outputs
// still fails the comparison.
struct Peeked {
  std::uint16_t map = 9;
  int x = 9;
  int y = 9;
};

// EXPECT and not ASSERT, because an ASSERT macro returns without a value and so needs a void
// function.
Peeked Peek(const CGame& game) {
  Peeked p;
  EXPECT_EQ(game.PeekReturnPos(&p.map, &p.x, &p.y), 1);
  return p;
}

TEST(ReturnStackTest, PushesFillTheSlotsAFourthReplacesTheTopAndPopsEmptyFromTheTop) {
  CGame game;
  Peeked empty = Peek(game);
  EXPECT_EQ(empty.map, 0) << "slot 1, empty, when none is used";
  ASSERT_EQ(game.PushReturnPos(1, 10, 11), 1);
  ASSERT_EQ(game.PushReturnPos(2, 20, 21), 1);
  ASSERT_EQ(game.PushReturnPos(3, 30, 31), 1);
  EXPECT_EQ(Peek(game).map, 3);
  ASSERT_EQ(game.PushReturnPos(4, 40, -41), 1);
  const Peeked top = Peek(game);
  EXPECT_EQ(top.map, 4);
  EXPECT_EQ(top.x, 40);
  EXPECT_EQ(top.y, -41);
  EXPECT_EQ(game.returnStack[1].map, 2) << "the older positions stay";
  EXPECT_EQ(game.returnStack[0].map, 1);

  // The pops clear slot 3, then 2, then 1. After the third, no slot is used and the peek falls
  // back to slot 1, whose map is 0 but whose 10, 11 remain. The fourth finds nothing to clear, yet
  // still returns 1.
  const struct {
    std::uint16_t map;
    int x, y;
  } afterPop[] = {{2, 20, 21}, {1, 10, 11}, {0, 10, 11}, {0, 10, 11}};
  for (const auto& expected : afterPop) {
    ASSERT_EQ(game.PopReturnPos(), 1);
    const Peeked p = Peek(game);
    EXPECT_EQ(p.map, expected.map);
    EXPECT_EQ(p.x, expected.x) << "a pop clears only the map";
    EXPECT_EQ(p.y, expected.y);
  }
  EXPECT_EQ(game.returnStack[2].x, 40) << "the popped position stays in its slot";
}

TEST(ReturnStackTest, SlotsOneAndTwoDecideWhereAPushGoes) {
  CGame game;
  // Slot 1 cleared under a used slot 3 (as landing from flight does): the next push fills slot 1.
  game.returnStack[2] = {5, 1, 1};
  ASSERT_EQ(game.PushReturnPos(6, 2, 2), 1);
  EXPECT_EQ(game.returnStack[0].map, 6);
  EXPECT_EQ(game.returnStack[2].map, 5);
  // Slot 2 used: the push goes to slot 3 whatever slot 1 holds.
  game.returnStack[0].map = 0;
  // Slot 3 still holds map 5 here, so the push of 8 replaces it, and slot 1 stays empty.
  game.returnStack[1] = {7, 3, 3};
  ASSERT_EQ(game.PushReturnPos(8, 4, 4), 1);
  EXPECT_EQ(game.returnStack[2].map, 8);
  EXPECT_EQ(game.returnStack[0].map, 0);
}

TEST(ReturnStackTest, TheBufferOfTheTopMapIsFoundOnlyWhenItHoldsGameData) {
  CGame game;
  EXPECT_EQ(game.GetReturnPosMapBuffer(), nullptr) << "no buffer list";
  game.bufferedMaps.reset(new CVPIList);
  ASSERT_EQ(game.bufferedMaps->Init(4, 0), 1);
  auto* withData = new CGBufferedMap;
  withData->gameData.reset(InitMapGameData());
  ASSERT_NE(withData->gameData, nullptr);
  ASSERT_EQ(game.bufferedMaps->Add(7, withData), 1);
  ASSERT_EQ(game.bufferedMaps->Add(8, new CGBufferedMap), 1);

  // Maps 7 and 8 are buffered already, so the null comes from the empty stack alone.
  EXPECT_EQ(game.GetReturnPosMapBuffer(), nullptr) << "the top map ID is 0";
  game.PushReturnPos(7, 1, 1);
  EXPECT_EQ(game.GetReturnPosMapBuffer(), withData);
  game.PushReturnPos(8, 1, 1);
  EXPECT_EQ(game.GetReturnPosMapBuffer(), nullptr) << "a record without game data";
  game.PushReturnPos(9, 1, 1);
  EXPECT_EQ(game.GetReturnPosMapBuffer(), nullptr) << "a map not buffered";
  // The pushes of 7, 8 and 9 took slots 1 to 3, so two pops drop 9 and 8 and bring 7 back on top.
  game.PopReturnPos();
  game.PopReturnPos();
  EXPECT_EQ(game.GetReturnPosMapBuffer(), withData);
}

}  // namespace
