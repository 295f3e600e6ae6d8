// The engine's random numbers: the generator's sequence, the range of RandomInt and the time seed.
#include "framework/random.h"

#include <gtest/gtest.h>

#include <climits>

#include "framework/utilities.h"
#include "support/console_capture.h"
#include "support/headless.h"

TEST(RandomTest, SeedOneGivesTheGeneratorsKnownSequence) {
  SetRandomSeed(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int value : expected) EXPECT_EQ(RandomDraw(), value);
  // Seeding again repeats the run.
  SetRandomSeed(1);
  EXPECT_EQ(RandomDraw(), 41);
}

TEST(RandomTest, RandomIntStaysInItsRange) {
  SetRandomSeed(7);
  for (int i = 0; i < 2000; ++i) {
    int r = RandomInt(3, 8);
    ASSERT_GE(r, 3);
    ASSERT_LE(r, 8);
  }
  EXPECT_EQ(RandomInt(5, 5), 5);
  // Wider than one draw: never above min + 32767.
  for (int i = 0; i < 2000; ++i) ASSERT_LE(RandomInt(-100000, 100000), -100000 + 32767);
  // The full int range does not divide by zero.
  for (int i = 0; i < 100; ++i) ASSERT_LE(RandomInt(INT_MIN, INT_MAX), INT_MIN + 32767);
}

TEST(RandomTest, RandomIntWithMaxBelowMinIsAnErrorAndZero) {
  ConsoleCapture capture;
  EXPECT_EQ(RandomInt(6, 5), 0);
  EXPECT_NE(capture.Take().find("ERROR (RandomInt): Min 6 > Max 5"), std::string::npos);
}

class RandomSeedTest : public HeadlessTest {};

TEST_F(RandomSeedTest, SeedRandomUsesSecondTimesMillisecond) {
  plat::LocalTime t = plat::Get().GetLocalTime();
  EXPECT_EQ(GetTimeSeed(), t.second * t.millisecond);
  SeedRandom();
  EXPECT_EQ(GetRandomState(), static_cast<std::uint32_t>(t.second * t.millisecond));
  char text[64];
  GetTimeText(text, sizeof(text));
  char expected[64];
  std::snprintf(expected, sizeof(expected), "H:%d M:%d S:%d MS:%d", t.hour, t.minute, t.second, t.millisecond);
  EXPECT_STREQ(text, expected);
}
