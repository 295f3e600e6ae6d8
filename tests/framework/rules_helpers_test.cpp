// The rules' dice and percent helpers.
#include "framework/rules_helpers.h"

#include <gtest/gtest.h>

#include "framework/random.h"
#include "support/console_capture.h"

TEST(RulesHelpersTest, PercentOfMin1KeepsTheSinglePrecisionConstant) {
  struct Case {
    std::uint16_t value;
    int percent;
    int expected;
  };
  const Case cases[] = {
      {200, 50, 99},   // a multiple of 100: one below the exact 100
      {100, 100, 99},  //
      {30, 10, 2},     //
      {33, 10, 3},     // 330: not a multiple of 100, exact
      {3, 10, 1},      // 0.3 rounds down, the minimum is 1
      {0, 50, 1},      //
      {250, 40, 99},   //
      {255, 40, 101},  // 102 exact, 10200 a multiple of 100
      {65535, 100, 65534},
      {10, -50, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PercentOfMin1(c.value, c.percent), c.expected) << c.value << " x " << c.percent;
  }
}

TEST(RulesHelpersTest, DiceRollRollsWithinItsBoundsAndRefusesBadDice) {
  SetRandomSeed(3);
  for (int i = 0; i < 200; ++i) {
    int r = DiceRoll(3, 6, 2);
    ASSERT_GE(r, 5);
    ASSERT_LE(r, 20);
  }
  int fifty = DiceRoll(50, 6, 0);
  EXPECT_GE(fifty, 50);
  EXPECT_LE(fifty, 300);
  EXPECT_EQ(DiceRoll(0, 0, 5), 5);
  EXPECT_EQ(DiceRoll(-2, 6, 4), 4);
  // Dice and a bonus at the ends of their range hold there instead of wrapping round.
  EXPECT_EQ(DiceRoll(50, 2147483647, 2147483647), 2147483647);
  EXPECT_EQ(DiceRoll(1, 1, 2147483647), 2147483647);

  ConsoleCapture capture;
  EXPECT_EQ(DiceRoll(51, 6, 0), 0);
  EXPECT_EQ(DiceRoll(2, 0, 5), 0);
  std::string out = capture.Take();
  EXPECT_NE(out.find("ERROR (DiceRoll): Amount 51 > max of 50"), std::string::npos);
  EXPECT_NE(out.find("ERROR (DiceRoll): Type 0 > min of 1 when amount < 1"), std::string::npos);
}

TEST(RulesHelpersTest, PercentChanceAlwaysAtHundredNeverAtZero) {
  SetRandomSeed(11);
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(PercentChance(100), 1);
    ASSERT_EQ(PercentChance(0), 0);
  }
}
