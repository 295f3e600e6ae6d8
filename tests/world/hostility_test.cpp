// Tests of the hostility rules: attack states, provoking a creature and its faction, peacefulness under the
// closest-target rule, the party's standing and the group retreat.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "world/ai_fixture.h"

namespace {

using namespace worldtest;

constexpr std::uint8_t kWander = kBehaviorWander, kStatic = 2;

class HostilityTest : public AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    MakeMap(10, 10, 0, 0);
  }
};

TEST_F(HostilityTest, SetAttackStateKeepsFleeingAndRageAndTurnsACorneredOneEnraged) {
  struct Case {
    std::uint8_t before, after;
  };
  // Only retreating, enraged and cornered creatures are treated specially; the other states tried
  // here, calm or hostile, all become an attack. One creature serves every row, so its state is
  // set afresh before each call.
  const Case cases[] = {{kBehaviorRetreat, kBehaviorRetreat}, {kBehaviorEnraged, kBehaviorEnraged},
                        {kBehaviorCornered, kBehaviorEnraged}, {kBehaviorHostile, kBehaviorAttack},
                        {kWander, kBehaviorAttack},           {kStatic, kBehaviorAttack}};
  CGCreatureObj* creature = Place(1, 2, 2, 0);
  for (const Case& c : cases) {
    creature->behavior = c.before;
    EXPECT_EQ(game.SetAttackState(creature), 1);
    EXPECT_EQ(creature->behavior, c.after) << int{c.before};
  }
}

TEST_F(HostilityTest, ProvokingMarksThePeacefulCountsThemForAZoomBattleAndTurnsThemOnTheParty) {
  CGCreatureObj* villager = Place(1, 2, 2, kWander);
  // It begins as an ally that attacks the party's enemies, so that the switch of its targets to
  // the party can be seen.
  villager->attackTargets = kAttackTargetsPCEnemies;
  CGCreatureObj* foe = Place(2, 4, 4, kBehaviorHostile);
  // A size above 0 means that a zoom battle is under way. Two creatures are provoked but only the
  // villager was peaceful, so the size goes from 3 to 4 and not to 5.
  game.zoomGroupSize = 3;
  EXPECT_EQ(game.ProvokeCreature(villager), 1);
  EXPECT_EQ(game.ProvokeCreature(foe), 1);
  EXPECT_EQ(villager->behavior, kBehaviorAttack);
  EXPECT_EQ(villager->attackTargets, kAttackTargetsPCs);
  // The flag keeps the fact that the creature was peaceful before it was provoked, which its
  // behavior no longer shows.
  EXPECT_TRUE(villager->objFlags & kCreatureObjFlagPeaceful);
  EXPECT_FALSE(foe->objFlags & kCreatureObjFlagPeaceful) << "it was hostile already";
  EXPECT_EQ(game.zoomGroupSize, 4) << "only the peaceful one adds to the battle";
  // Outside a zoom battle nothing is counted.
  game.zoomGroupSize = 0;
  CGCreatureObj* other = Place(3, 6, 6, kWander);
  game.ProvokeCreature(other);
  EXPECT_EQ(game.zoomGroupSize, 0);
}

TEST_F(HostilityTest, ProvokingAFactionReachesItsMembersAndTheDefendersUnlessSpared) {
  struct Case {
    std::uint8_t faction;
    int spare;
    bool member, stranger, defender;
  };
  // The faction and the defenders are decided separately. A spare value of 0 brings in the
  // defender whatever the faction, even for faction 0, which has no members to reach. A value of 1
  // leaves the defender alone, also when the faction's own members are provoked.
  const Case cases[] = {{2, 1, true, false, false}, {2, 0, true, false, true}, {0, 1, false, false, false},
                        {0, 0, false, false, true}};
  for (const Case& c : cases) {
    // Provoking changes the creatures for good, so each case drops them and places the same three
    // again in their calm states.
    game.creatureObjs.reset();
    game.CreateQMap();
    CGCreatureObj* member = Place(1, 1, 1, kWander);
    member->groupID = 2;
    CGCreatureObj* stranger = Place(2, 2, 2, kWander);  // of no faction: 0 matches nothing
    CGCreatureObj* defender = Place(3, 3, 3, kStatic);
    defender->creatureFlags = kCreatureObjDefender;
    EXPECT_EQ(game.ProvokeFaction(c.faction, c.spare), 1);
    const std::string what = std::to_string(c.faction) + " spare " + std::to_string(c.spare);
    EXPECT_EQ(member->behavior == kBehaviorAttack, c.member) << what;
    EXPECT_EQ(stranger->behavior == kBehaviorAttack, c.stranger) << what;
    EXPECT_EQ(defender->behavior == kBehaviorAttack, c.defender) << what;
  }
}

TEST_F(HostilityTest, UnderTheClosestTargetRuleOnlyThoseThatAttackThePartyOrAllAreHostile) {
  struct Case {
    std::uint8_t state;
    std::uint8_t targets;
    int closest;
    int nonHostile;
  };
  // Without the rule only the state counts: a wanderer is non-hostile whatever its targets, and an
  // attacker is hostile even with none. With the rule an attacker is hostile only if its targets
  // are the party or all; one that goes for the party's enemies or for defenders counts as
  // non-hostile.
  const Case cases[] = {
      {kWander, kAttackTargetsPCs, 0, 1},           {kBehaviorAttack, 0, 0, 0},
      {kBehaviorAttack, 0, 1, 1},                   {kBehaviorAttack, kAttackTargetsPCs, 1, 0},
      {kBehaviorAttack, kAttackTargetsAll, 1, 0},   {kBehaviorAttack, kAttackTargetsPCEnemies, 1, 1},
      {kBehaviorCornered, kAttackTargetsDefenders, 1, 1},
  };
  CGCreatureObj* creature = Place(1, 2, 2, 0);
  for (const Case& c : cases) {
    creature->behavior = c.state;
    creature->attackTargets = c.targets;
    game.closestTarget = static_cast<std::uint8_t>(c.closest);
    EXPECT_EQ(game.IsCreatureNonHostile(creature), c.nonHostile)
        << int{c.state} << " targets " << int{c.targets} << " closest " << c.closest;
  }
}

TEST_F(HostilityTest, ThePartysStandingSaturatesAndSparesTheMapsOwnFaction) {
  // 400 losses of 100 make -40000, which is below what 16 signed bits can hold; without the stop
  // the standing would wrap round to a positive number.
  for (int i = 0; i < 400; ++i) game.AdjustMapStanding(1, -100);
  EXPECT_EQ(game.mapGameData->pcRep, -32768) << "repeated losses stop at the bottom";
  // The gain is added to the stopped value: -32768 + 40000 = 7232. A second gain would make 47232
  // and stops at 32767.
  game.AdjustMapStanding(1, 40000);
  EXPECT_EQ(game.mapGameData->pcRep, 7232);
  game.AdjustMapStanding(1, 40000);
  EXPECT_EQ(game.mapGameData->pcRep, 32767);
  game.mapGameData->repGroup = 4;
  game.AdjustMapStanding(4, -100);
  EXPECT_EQ(game.mapGameData->pcRep, 32767) << "the map's NOREPGROUP faction leaves it";
  // Only the faction named by the map is spared. Faction 0 is not, so 32767 drops by 100 to 32667.
  game.AdjustMapStanding(0, -100);
  EXPECT_EQ(game.mapGameData->pcRep, 32667);
}

TEST_F(HostilityTest, TheAttackTypeComesFromTheMapElseTheScenario) {
  struct Case {
    std::uint8_t mapType, scenarioType;
    std::uint8_t closest, zoom;
  };
  // A map type of 0 leaves the choice to the scenario, and any other value overrides it. Type 2
  // turns on the closest-target rule and type 3 the zoom attack, never both. Type 1 turns on
  // neither, which lets a map switch off a scenario's type 3.
  const Case cases[] = {{0, 0, 0, 0}, {0, 2, 1, 0}, {0, 3, 0, 1}, {1, 3, 0, 0}, {2, 3, 1, 0}, {3, 2, 0, 1}};
  for (const Case& c : cases) {
    game.mapGameData->aiAttackType = c.mapType;
    game.aiAttackType = c.scenarioType;
    // The 7s show that both settings are written on each call, also when the new value is 0; a
    // rule left over from an earlier map would otherwise stay in force.
    game.closestTarget = 7;
    game.zoomAttack = 7;
    game.SetAIAttackType();
    EXPECT_EQ(game.closestTarget, c.closest) << int{c.mapType} << "/" << int{c.scenarioType};
    EXPECT_EQ(game.zoomAttack, c.zoom) << int{c.mapType} << "/" << int{c.scenarioType};
  }
}

TEST_F(HostilityTest, TheGroupRetreatThresholdIsTheShareOfEnemiesRoundedUp) {
  struct Case {
    std::uint8_t percent;
    int count;
    int threshold;
  };
  // The percentage is taken off the number of enemies and the rest is rounded up: 25% off 8 leaves
  // 6, 50% off 3 leaves 1.5 and so 2, and 25% off a single enemy leaves 0.75 and so 1. At 100% the
  // threshold is 0, which no kills are needed to reach.
  const Case cases[] = {{25, 8, 6}, {25, 1, 1}, {25, 0, 0}, {0, 3, 3}, {100, 8, 0}, {50, 3, 2}};
  for (const Case& c : cases) {
    game.groupRetreat = c.percent;
    EXPECT_EQ(game.CalcGroupRetreatThreshold(c.count), c.threshold) << int{c.percent} << "% of " << c.count;
  }
}

TEST_F(HostilityTest, EnemiesGiveUpTogetherOnceTheKillsReachTheThreshold) {
  // The shared definition loses its flags so that its creatures can flee; only those of definition
  // 2 are fearless.
  rat->flags = 0;
  CGCreatureDef* brute = AddCreatureDef(2, kFigure);
  brute->flags = kCreatureFlagFearless;
  CGCreatureObj* foe = Place(1, 1, 1, kBehaviorAttack);
  CGCreatureObj* hostile = Place(2, 2, 1, kBehaviorHostile);
  CGCreatureObj* fearless = Place(3, 3, 1, kBehaviorAttack, 2);
  CGCreatureObj* ally = Place(4, 4, 1, kBehaviorAttack);
  ally->attackTargets = kAttackTargetsPCEnemies;
  CGCreatureObj* villager = Place(5, 5, 1, kWander);

  int count = 0, allFearless = 0;
  game.CountGroupEnemies(&count, &allFearless);
  // The fearless enemy is one of the three although it will not flee itself, so it raises the
  // number that the threshold is worked out from.
  EXPECT_EQ(count, 3) << "the ally and the peaceful villager do not count";
  EXPECT_EQ(allFearless, 0);
  EXPECT_EQ(game.SetGroupRetreatThreshold(), 1);
  EXPECT_EQ(game.groupRetreatThreshold, 3);

  game.kills = 2;
  game.CheckGroupRetreat();
  EXPECT_EQ(foe->behavior, kBehaviorAttack) << "below the threshold";
  // Reaching the threshold is enough, it need not be passed. The flag is a second condition: with
  // the same three kills nothing happens until it is set.
  game.kills = 3;
  game.aiGroupFlags = 0;
  game.CheckGroupRetreat();
  EXPECT_EQ(foe->behavior, kBehaviorAttack) << "without AIDOGROUPRETREAT";
  game.aiGroupFlags = kAIDoGroupRetreat;
  game.CheckGroupRetreat();
  EXPECT_EQ(foe->behavior, kBehaviorRetreat);
  EXPECT_EQ(hostile->behavior, kBehaviorRetreat);
  // The retreat is decided for the group but carried out creature by creature: the fearless one
  // fights on, and the ally and the villager are not part of the group.
  EXPECT_EQ(fearless->behavior, kBehaviorAttack);
  EXPECT_EQ(ally->behavior, kBehaviorAttack);
  EXPECT_EQ(villager->behavior, kWander);

  // All the enemies left are fearless: the threshold stays as it was.
  ASSERT_EQ(game.RemoveCreature(foe), 1);
  ASSERT_EQ(game.RemoveCreature(hostile), 1);
  // With one enemy left a fresh threshold could be 1 at most, so a 9 that is still there proves
  // that nothing was written.
  game.groupRetreatThreshold = 9;
  game.CountGroupEnemies(&count, &allFearless);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(allFearless, 1);
  game.SetGroupRetreatThreshold();
  EXPECT_EQ(game.groupRetreatThreshold, 9);
}

}  // namespace
