// Terrain effects: the turns on which the ground's power acts by its frequency, and the records it passes over.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "world/power_fixture.h"

namespace worldtest {
namespace {

// Drives DoTerrainEffect by effect number and judges each call by its return value and the console
// text it leaves behind.
class TerrainEffectsTest : public PowerTest {};

TEST_F(TerrainEffectsTest, TheFrequencyWaitsThatManyTurnsBetweenApplications) {
  struct Case {
    std::uint8_t frequency;
    std::vector<int> turns;
  };
  // A frequency of f acts on turn 1 and then on each (f + 1)th turn after it, so 2 gives turns 1,
  // 4 and 7.
  const Case cases[] = {{0, {1, 2, 3, 4, 5, 6, 7}}, {1, {1, 3, 5, 7}}, {2, {1, 4, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.frequency});
    // The counters live in the game and outlast a case; a leftover count would shift the next
    // case's turns.
    for (std::uint8_t& counter : game.terrainCounters) counter = 0;
    AddPowerEffect(2, kPowerTypeTest)->frequency = c.frequency;
    std::vector<int> applied;
    for (int turn = 1; turn <= 7; ++turn) {
      EXPECT_EQ(game.DoTerrainEffect(2, nullptr, nullptr), 1);
      if (console.Take() == "POWER_TEST\n") applied.push_back(turn);
    }
    EXPECT_EQ(applied, c.turns);
    // Freed and emptied by hand, so the next case can put its own power at number 2.
    delete GetEffectAt(game.effectTable.get(), 2);
    game.effectTable->SetAt(2, nullptr);
  }
}

TEST_F(TerrainEffectsTest, OnlyAPowerActsAndAMissingEffectIsReported) {
  auto* counter = new CGEffect;
  counter->kind = kEffectKindCounter;
  game.effectTable->SetAt(3, counter);
  EXPECT_EQ(game.DoTerrainEffect(3, nullptr, nullptr), 1);
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(game.DoTerrainEffect(9, nullptr, nullptr), 0);
  EXPECT_EQ(console.Take(), "ERROR (DoTerrainEffect): No effect defined\n");
}

}  // namespace
}  // namespace worldtest
