// The world turn's checks: starvation and eating, poison held in range, sleep, light, the vehicle and death.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "data/effects_table.h"
#include "data/forced_roll.h"
#include "data/pc_resistances.h"
#include "world/turn_fixture.h"

namespace {

using worldtest::TurnTest;

// Drives the world turn's checks one call at a time on a prepared character and compares the hit
// points, counters and printed text they leave behind. The tests set rates, damage and effects
// directly on the game object, then call a check such as CheckFood, CheckLight or
// CheckPoisonSleep. Food and light fall due only after a set number of calls, so the count and
// order of calls matter. Printed lines gather in the transcript across calls, so comparing its
// whole text also shows that nothing else was printed.
class WorldTurnChecksTest : public TurnTest {};

TEST_F(WorldTurnChecksTest, AMissedMealCostsAPercentOfTheMaximumHeldInRange) {
  struct Case {
    std::uint16_t maxHP;
    std::uint8_t percent;
    std::int16_t hpBefore, hpAfter;
  };
  // The percent rule comes out one low on exact multiples of 100; 0 starves at once; a loss beyond the
  // 16-bit range stops at its bottom instead of wrapping round to health.
  const Case cases[] = {{100, 10, 100, 91}, {5, 10, 5, 4}, {33, 10, 33, 30},
                        {33, 0, 33, 0},     {32767, 255, 20, -32768}};
  // With a rate of 1 a meal falls due on every call, so each case needs just one CheckFood.
  game.currentFoodRate = 1;
  for (const Case& c : cases) {
    pc->figure->def->maxHP = c.maxHP;
    // The cast stores the signed case value in an unsigned 16-bit field; the results are compared
    // as signed numbers.
    pc->figure->hp = static_cast<std::uint16_t>(c.hpBefore);
    game.noFoodDamage = c.percent;
    EXPECT_EQ(game.CheckFood(), 1);
    EXPECT_EQ(HP(), c.hpAfter) << c.maxHP << " " << int(c.percent);
  }
  // This line comes from the first case, where 100 falls to 91; the transcript is not cleared
  // between cases.
  EXPECT_NE(transcript.Text().find("Starvation damage: 9\n"), std::string::npos);
}

TEST_F(WorldTurnChecksTest, EatingWaitsForTheFoodRate) {
  GiveFood(3);
  // At a rate of 2 the first call only counts and the second eats one piece, taking 3 to 2 and the
  // counter back to 0.
  game.currentFoodRate = 2;
  game.CheckFood();
  EXPECT_EQ(GetInvItemQty(pc->inventory, kFoodID), 3);
  game.CheckFood();
  EXPECT_EQ(GetInvItemQty(pc->inventory, kFoodID), 2);
  EXPECT_EQ(game.foodCounter, 0);
  EXPECT_EQ(HP(), 20);
}

// The entry stays in place at quantity 0 after the last piece is eaten, so the test can still read
// it, and the resistance registered under the food's ID must outlive the meal.
TEST_F(WorldTurnChecksTest, EatingTheLastPieceKeepsTheResistanceItGranted) {
  CGItemObj* food = GiveFood(1);
  ASSERT_NE(food, nullptr);
  food->def->itemFlags |= kItemFlagResistance;
  pc->resistances = new CPCResList;
  ASSERT_NE(AddPCResItem(pc->resistances, 4, 100, kFoodID, 0, 0), nullptr);
  EXPECT_EQ(game.EatFood(pc), 1);
  EXPECT_EQ(food->quantity, 0);
  EXPECT_NE(FindPCRes(pc->resistances, 4), nullptr);
}

TEST_F(WorldTurnChecksTest, TheFoodEntryIsFoundAfreshAfterTheInventoryReplacedIt) {
  ASSERT_NE(GiveFood(4), nullptr);
  EXPECT_EQ(game.EatFood(pc), 1);
  // The entry is destroyed and made anew between meals, as dropping and picking up may do.
  delete static_cast<CGItemObj*>(pc->inventory->items->Find(kFoodID));
  // The slot still holds the deleted entry's address; clearing it makes GetCreateItem build a new
  // entry instead of handing back a dangling pointer.
  pc->inventory->items->SetAt(kFoodID, nullptr);
  CGItemObj* again = pc->inventory->GetCreateItem(kFoodID);
  ASSERT_NE(again, nullptr);
  again->quantity = 2;
  EXPECT_EQ(game.EatFood(pc), 1);
  // The second meal must come out of the new entry, 2 to 1; a pointer remembered from the first
  // meal would refer to freed memory.
  EXPECT_EQ(again->quantity, 1);
  EXPECT_EQ(HP(), 20);
}

// The bonus of 1000 times the rate of 40 gives 40000, more than a signed 16-bit number holds. 20 -
// 40000 is -39980, which is held at -32768, while the printed line still shows the full damage.
TEST_F(WorldTurnChecksTest, PoisonDamageIsWorkedOutWideAndHeldInRange) {
  AddPowerEffect(2, kPowerTypePoison)->damage[2] = 1000;  // no dice, a bonus of 1000
  pc->figure->poisoned = 2;
  game.workingPoisonDamageRate = 40;
  EXPECT_EQ(game.CheckPoisonSleep(pc->figure), 1);
  EXPECT_EQ(HP(), -32768);
  EXPECT_NE(transcript.Text().find("Poison damage: 40000\n"), std::string::npos);
}

TEST_F(WorldTurnChecksTest, ACreatureSleepsItsTurnsOutAndWakes) {
  AddCreatureDef(1, worldtest::kFigure);
  CGCreatureObj* creature = AddCreature(1, 1, 2, 2);
  creature->asleep = 5;
  // Starting from 63, the first call leaves the creature asleep and the second ends the sleep, so
  // both sides of the limit are seen.
  creature->deepSleepCount = 63;
  creature->legsParalysed = 1;
  game.CheckPoisonSleep(creature);
  EXPECT_EQ(creature->asleep, 5);
  EXPECT_EQ(creature->legsParalysed, 0);
  game.CheckPoisonSleep(creature);
  EXPECT_EQ(creature->asleep, 0);
  // The waking turn still reports the sleep first, hence two sleep lines before the wake line.
  EXPECT_EQ(transcript.Text(), "Creature is asleep!\nCreature is asleep!\nCreature wakes up!\n");
}

TEST_F(WorldTurnChecksTest, ASleeperWakesEarlyOnlyByReachingTheWakeValue) {
  AddPowerEffect(2, kPowerTypeSleep);
  AddCreatureDef(1, worldtest::kFigure);
  CGCreatureObj* creature = AddCreature(1, 1, 2, 2);
  struct Case {
    int roll;
    bool wakes;
  };
  // A wake value of 50: a critical success always wakes, a critical failure never does.
  for (const Case c : {Case{100, true}, Case{1, false}}) {
    SCOPED_TRACE(c.roll);
    // Set again for each case, because the waking case before it clears the sleep; 2 is the index
    // of the sleep effect added above.
    creature->asleep = 2;
    creature->deepSleepCount = 0;
    creature->deepSleepDifficulty = 50;
    // Fixes the next 1 to 100 roll, so the outcome does not depend on chance.
    ASSERT_TRUE(ForceNextRoll(1, 100, c.roll));
    EXPECT_EQ(game.CheckPoisonSleep(creature), 1);
    EXPECT_EQ(creature->asleep, c.wakes ? 0 : 2);
    // A failed attempt adds one turn to the count, while waking puts it back to 0.
    EXPECT_EQ(creature->deepSleepCount, c.wakes ? 0 : 1);
  }
}

TEST_F(WorldTurnChecksTest, LightBurnsDownAtItsRateAndDarknessFollows) {
  game.lightLeft = 2;
  game.lightRate[0] = 1;
  // Light is used up on every second call: the first leaves 2, the second takes one point and
  // leaves 1.
  game.workingLightRate = 2;
  game.workingPointRate = 1;
  game.CheckLight();
  EXPECT_EQ(game.lightLeft, 2);
  game.CheckLight();
  EXPECT_EQ(game.lightLeft, 1);
  // Taking 5 from the remaining 1 must stop at 0 and not go below.
  game.workingPointRate = 5;
  game.CheckLight();
  game.CheckLight();
  EXPECT_EQ(game.lightLeft, 0);
  // No darkness on the map: an empty light changes nothing.
  game.CheckLight();
  EXPECT_EQ(game.darkness, 0);
  game.mapGameData.reset(new CGMapGameData);
  game.mapGameData->darkness = 1;
  // Cleared first, so that a 1 afterwards can only come from this call.
  game.redrawPending = 0;
  game.CheckLight();
  EXPECT_EQ(game.darkness, 1);
  EXPECT_EQ(game.redrawPending, 1);
  EXPECT_EQ(transcript.Text(), "IT'S DARK!\n");
}

TEST_F(WorldTurnChecksTest, ADestroyedVehicleWithoutEscapeEndsTheGame) {
  auto* def = new CGVehicleDef;
  def->hp = 30;
  def->name.Set("raft");
  game.vehicleDefs.reset(new CVPList);
  ASSERT_EQ(game.vehicleDefs->Init(4), 1);
  game.vehicleDefs->SetAt(1, def);
  auto vehicle = std::make_unique<CGVehicleObj>();
  vehicle->def.reset(def);
  vehicle->hp = 1;
  // The character only borrows the vehicle; the local unique_ptr owns it.
  pc->vehicle = vehicle.get();
  EXPECT_EQ(game.CheckPCVehicle(), 1);
  EXPECT_EQ(game.gameRunning, 1);
  vehicle->hp = 0;
  // The return value is 1 for the intact and the destroyed vehicle alike, so the outcome has to be
  // read from the game state.
  EXPECT_EQ(game.CheckPCVehicle(), 1);
  EXPECT_EQ(game.gameRunning, 0);
  EXPECT_EQ(HP(), 0);
  EXPECT_EQ(game.turnDelay, 1);
  EXPECT_EQ(transcript.Text(), "Your raft has been destroyed!\nChecking for escape craft...\n");
  // Detached before the local vehicle is destroyed, so the character keeps no dangling pointer.
  pc->vehicle = nullptr;
}

TEST_F(WorldTurnChecksTest, ThePartyIsDeadOnlyWhenNoMemberLives) {
  struct Case {
    std::int16_t activeHP;
    bool withParty;
    std::int16_t otherHP;
    int dead;
  };
  // Zero or less counts as dead: an active character at 0 is saved by a member at 3, but -2 with a
  // member at 0 ends the game.
  const Case cases[] = {{5, false, 0, 0}, {0, false, 0, 1}, {0, true, 3, 0}, {-2, true, 0, 1}};
  for (const Case& c : cases) {
    // A case that ends the game changes all three of these, so they are reset before the next one.
    transcript.Clear();
    game.gameRunning = 1;
    control.endOfGame = 0;
    pc->figure->hp = static_cast<std::uint16_t>(c.activeHP);
    CGPC* other = nullptr;
    if (c.withParty) {
      game.party.reset(new CVPList);
      ASSERT_EQ(game.party->Init(3), 1);
      other = InitPC(new CGPC());
      ASSERT_EQ(CreatePCParts(other), 1);
      other->figure->hp = static_cast<std::uint16_t>(c.otherHP);
      // The living member may stand off the map: it still keeps the party alive.
      other->figure->state = kObjStateOffMap;
      game.party->SetAt(1, pc);
      // Position 2 stays empty, so the check has to get past a gap to reach the living member.
      game.party->SetAt(3, other);
    }
    EXPECT_EQ(game.CheckPartyDead(), c.dead) << c.activeHP << " " << c.withParty;
    EXPECT_EQ(game.gameRunning, c.dead ? 0 : 1);
    EXPECT_EQ(control.endOfGame, c.dead ? 1 : 0);
    EXPECT_EQ(transcript.Count("Hero is dead!"), c.dead);
    if (c.withParty) {
      // Only the other member is the party's to free; the active one stays the fixture's.
      game.party->SetAt(1, nullptr);
      game.party.reset();
    }
  }
}

}  // namespace
