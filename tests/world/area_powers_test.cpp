// Area powers: who a circle reaches by side and by sight, its nesting bound, and its missing references.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "world/power_fixture.h"

namespace worldtest {
namespace {

// Runs DoAreaPowerCircle, mostly on creatures placed by hand, and reads the outcome from their
// legsParalysed counts, the character's sleep fields and the console text. MakeCircle links two
// effect-table entries: the circle at index 3 names the effect at index 4 through idLow, and that
// one acts on whoever is reached. The tests then adjust one of the two records, for side, sight,
// nesting or sleep, before the call.
constexpr std::uint16_t kCircleIndex = 3, kHoldIndex = 4;

class AreaPowersTest : public PowerTest {
 protected:
  // A circle of the radius around whatever it is aimed at, spreading a 3-turn leg paralysis (made once).
  CGPower* MakeCircle(int radius, std::uint8_t flags = 0) {
    // An entry already there is kept, so changes a test made to the paralysis, such as checkLOS,
    // outlive a later call; the circle's own fields below are set anew each time.
    if (!GetEffectAt(game.effectTable.get(), kHoldIndex)) AddPowerEffect(kHoldIndex, kPowerTypeLParalyze)->duration = 3;
    if (!GetEffectAt(game.effectTable.get(), kCircleIndex)) AddPowerEffect(kCircleIndex, kPowerTypeCircle);
    CGPower* circle = GetEffectAt(game.effectTable.get(), kCircleIndex)->GetPower();
    circle->idLow = kHoldIndex;
    circle->idHigh = static_cast<std::uint16_t>(radius);
    circle->flags = flags;
    return circle;
  }
};

TEST_F(AreaPowersTest, FlagOneSparesTheUsersOwnSide) {
  struct Case {
    std::uint8_t userState;
    bool hostileHit, peacefulHit;
  };
  // A hostile user hits the party's side (peaceful creatures); a peaceful one hits only the hostile.
  const Case cases[] = {{kBehaviorAttack, false, true}, {kBehaviorWander, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.userState});
    CGCreatureObj* user = Place(1, 1, 1, c.userState);
    CGCreatureObj* hostile = Place(2, 5, 4, kBehaviorAttack);
    CGCreatureObj* peaceful = Place(3, 3, 4, kBehaviorWander);
    const CGPower* circle = MakeCircle(2, kPowerFlag1);
    EXPECT_EQ(game.DoAreaPowerCircle(1, circle, nullptr, user, nullptr), 1) << console.Take();
    EXPECT_EQ(hostile->legsParalysed, c.hostileHit ? 3 : 0);
    EXPECT_EQ(peaceful->legsParalysed, c.peacefulHit ? 3 : 0);
    EXPECT_EQ(user->legsParalysed, 0);
    // The next round places creatures at positions 1 to 3 again, so the old ones have to go first.
    for (int i = 1; i <= 3; ++i) ASSERT_EQ(game.RemoveCreature(static_cast<CGCreatureObj*>(game.creatureObjs->Find(i))), 1);
  }
  // Without the flag everyone in reach is hit.
  CGCreatureObj* hostile = Place(2, 5, 4, kBehaviorAttack);
  CGCreatureObj* peaceful = Place(3, 3, 4, kBehaviorWander);
  // The hostile creature is the user here and is hit as well: without the flag the user is not
  // spared either.
  EXPECT_EQ(game.DoAreaPowerCircle(1, MakeCircle(2), nullptr, hostile, nullptr), 1);
  EXPECT_EQ(hostile->legsParalysed, 3);
  EXPECT_EQ(peaceful->legsParalysed, 3);
}

TEST_F(AreaPowersTest, SightIsNeededFromTheSecondRingOn) {
  // Walls beside the centre: the ring-1 creature next to one is hit, the ring-2 one behind the other is not.
  SetTile(4, 5, kWall);
  SetTile(3, 4, kWall);
  for (std::uint8_t checkLOS : {0, 1}) {
    SCOPED_TRACE(int{checkLOS});
    // From the centre at (4, 4), (3, 3) is in ring 1, (4, 6) and (4, 2) are in ring 2, and (4, 7)
    // is in ring 3, beyond the radius of 2. The wall at (4, 5) lies straight between the centre
    // and (4, 6).
    CGCreatureObj* centre = Place(1, 4, 4);
    CGCreatureObj* nextToWall = Place(2, 3, 3);
    CGCreatureObj* behindWall = Place(3, 4, 6);
    CGCreatureObj* inTheOpen = Place(4, 4, 2);
    CGCreatureObj* outOfReach = Place(5, 4, 7);
    CGPower* circle = MakeCircle(2);
    // Sight is asked for on the power being spread, not on the circle.
    GetEffectAt(game.effectTable.get(), kHoldIndex)->GetPower()->checkLOS = checkLOS;
    // Puts the party outside the circle, four squares from its centre on both axes.
    game.partyX = game.partyY = 0;
    EXPECT_EQ(game.DoAreaPowerCircle(2, circle, centre, nullptr, nullptr), 1) << console.Take();
    EXPECT_EQ(centre->legsParalysed, 3);
    EXPECT_EQ(nextToWall->legsParalysed, 3);
    EXPECT_EQ(inTheOpen->legsParalysed, 3);
    EXPECT_EQ(behindWall->legsParalysed, checkLOS ? 0 : 3);
    EXPECT_EQ(outOfReach->legsParalysed, 0);
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(game.RemoveCreature(static_cast<CGCreatureObj*>(game.creatureObjs->Find(i))), 1);
  }
}

TEST_F(AreaPowersTest, ACircleOfItselfStopsAtTheNestingBound) {
  CGPower* circle = MakeCircle(1);
  // The circle now spreads itself, so only the nesting bound ends the recursion.
  circle->idLow = kCircleIndex;
  CGCreatureObj* rat = Place(1, 6, 4);
  EXPECT_EQ(game.DoAreaPowerCircle(2, circle, rat, nullptr, nullptr), 0);
  const std::string said = console.Take();
  EXPECT_NE(said.find("ERROR (DoAreaPowerCircle): Too deep\n"), std::string::npos) << said;
  // Here 3 is kCircleIndex, the effect that failed, and 6 4 is the rat's square.
  EXPECT_NE(said.find("ERROR (DoAreaPowerCircle): Effect 3 failed for pos 6 4\n"), std::string::npos) << said;
  // The count is back at rest: an ordinary circle works afterwards.
  EXPECT_EQ(game.areaPowerDepth, 0);
  circle->idLow = kHoldIndex;
  EXPECT_EQ(game.DoAreaPowerCircle(2, circle, rat, nullptr, nullptr), 1);
  EXPECT_EQ(rat->legsParalysed, 3);
}

TEST_F(AreaPowersTest, ASleepOverAnAreaIsADeepSleepThatLeavesTheWorldAndThePowerAlone) {
  CGPower* circle = MakeCircle(0);
  CGPower* sleep = GetEffectAt(game.effectTable.get(), kHoldIndex)->GetPower();
  sleep->type = kPowerTypeSleep;
  sleep->save = 200;
  sleep->gameID = 6;
  // Fixes the next roll of 1 to 100 at 50, so the outcome does not hang on chance.
  ASSERT_TRUE(ForceNextRoll(1, 100, 50));
  EXPECT_EQ(game.DoAreaPowerCircle(1, circle, nullptr, nullptr, nullptr), 1);
  const std::string said = console.Take();
  EXPECT_EQ(said.find("You are asleep!"), std::string::npos) << said;
  EXPECT_EQ(figure->asleep, 6);
  EXPECT_EQ(figure->deepSleepDifficulty, 200);
  EXPECT_EQ(pc->statusFlags & kPCStatusAsleep, kPCStatusAsleep);
  // The record sits in the effect table and serves later uses, so the call must not leave its type
  // changed.
  EXPECT_EQ(sleep->type, kPowerTypeSleep);
}

TEST_F(AreaPowersTest, AMissingReferenceIsReported) {
  CGPower circle;
  circle.type = kPowerTypeCircle;
  // This test makes no entry at index 9, so the reference leads nowhere.
  circle.idLow = 9;
  EXPECT_EQ(game.DoAreaPowerCircle(1, &circle, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(console.Take(), "ERROR (DoAreaPowerCircle): Undefined referenced power 9\n");
  EXPECT_EQ(game.DoAreaPowerCircle(1, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(console.Take(), "ERROR (DoAreaPowerCircle): Missing parameter\n");
}

}  // namespace
}  // namespace worldtest
