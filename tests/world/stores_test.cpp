// Tests of the price factor: the active character's charisma and intelligence, the scenario's modifier and a
// percentage.
#include <gtest/gtest.h>

#include "data/pc_record.h"
#include "world/game.h"

TEST(Stores, ThePriceFactorFollowsCharismaAndIntelligence) {
  struct Case {
    int charisma, intelligence, modifier, percent;
    float factor;
  };
  const Case cases[] = {
      {12, 8, 0, 0, 0.95f},   {12, 8, 10, 0, 0.9f},   {0, 0, 0, 0, 1.0f},     {12, 8, 0, 50, 0.975f},
      {12, 8, 0, -100, 1.05f}, {200, 200, 0, 0, 0.0f}, {12, 9, 0, 0, 0.9475f}, {0, 0, -40, 0, 1.2f},
  };
  for (const Case& c : cases) {
    CGame game;
    game.activeChar = InitPC(new CGPC());
    game.activeChar->attributes[5] = static_cast<std::uint16_t>(c.charisma);
    game.activeChar->attributes[3] = static_cast<std::uint16_t>(c.intelligence);
    game.pcAttribMod = static_cast<std::int16_t>(c.modifier);
    EXPECT_FLOAT_EQ(game.GetPriceFactor(c.percent), c.factor) << c.charisma << " " << c.intelligence;
  }
  // Without an active character only the modifier counts.
  CGame game;
  game.pcAttribMod = 20;
  EXPECT_FLOAT_EQ(game.GetPriceFactor(0), 0.9f);
}
