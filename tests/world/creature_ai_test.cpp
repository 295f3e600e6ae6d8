// Tests of the creatures' turns: targets, the way to them, waiting, fleeing, the move types, wandering, the
// attack and the NPC pass over many creatures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/random.h"
#include "support/console_capture.h"
#include "world/ai_fixture.h"

namespace {

using namespace worldtest;

// Plain numbers as the map files give them. A static creature takes its turn without moving, which
// makes it a good marker or obstacle, and a follower walks towards the party.
constexpr std::uint8_t kFollow = 4, kWander = kBehaviorWander, kStatic = 2;
constexpr std::uint8_t kBorderActionExit = 2;

using AITurnTest = AITest;
using Cell = std::pair<int, int>;

Cell At(const CGCreatureObj* creature) { return {creature->x, creature->y}; }

// The text begins with the head (and is nothing more when whole).
bool StartsWith(const std::string& text, const std::string& head, bool whole) {
  // compare looks at no more characters than the text has, so a text shorter than the head is
  // simply unequal.
  return whole ? text == head : text.compare(0, head.size(), head) == 0;
}

TEST_F(AITurnTest, FindNearestTargetTakesStraightCellsFirstThenTheRingClockwiseFromItsCorner) {
  // The last two numbers are the party's cell. From 0,12 it is out of reach of a search of radius
  // 2 around 6,6 and cannot turn up as a target.
  MakeMap(13, 13, 0, 12);
  game.currentFindEnemyDist = 2;
  CGCreatureObj* seeker = Place(1, 6, 6, kBehaviorAttack);
  seeker->attackTargets = kAttackTargetsAll;
  // Radius 1 (straight north, east, south, west, then the ring from its north-west corner), then radius 2.
  const std::vector<Cell> order = {{6, 5}, {7, 6}, {6, 7}, {5, 6}, {5, 5}, {7, 5}, {7, 7}, {5, 7},
                                   {6, 4}, {8, 6}, {4, 4}, {5, 4}, {7, 4}, {8, 4}};
  // Placed in reverse, so that list order says nothing.
  for (std::size_t i = order.size(); i-- > 0;) {
    Place(static_cast<int>(2 + i), order[i].first, order[i].second, kStatic);
  }
  std::vector<Cell> found;
  // Each target found is removed, so the next search has to return the next one in order. The
  // extra pass expects null: a further find would make the lists differ.
  for (std::size_t n = 0; n < order.size() + 1; ++n) {
    int isParty = -1;
    CGCreatureObj* target = game.FindNearestTarget(seeker, &isParty);
    if (!target) break;
    EXPECT_EQ(isParty, 0);
    found.emplace_back(target->x, target->y);
    ASSERT_EQ(game.RemoveCreature(target), 1);
  }
  EXPECT_EQ(found, order);
}

// The search has to stop at the map's size even when the file gives a huge distance. From 0,0 the
// target at 15,14 is far off on a plain map and close by across wrapping sides, and it must be
// found either way.
TEST_F(AITurnTest, FindNearestTargetsRadiusIsBoundedByTheMapAndASignedWord) {
  struct Case {
    std::uint16_t distance;  // FINDENEMYDIST as the file gives it
    bool wraps;
    bool found;
  };
  const Case cases[] = {
      {32767, false, true},
      {32767, true, true},
      // 65535 is -1 in the signed field: no radius at all, not even the next cell.
      {65535, false, false},
      {0, false, false},
  };
  for (const Case& c : cases) {
    MakeMap(16, 16, 8, 8);
    if (c.wraps) SetBorders(kBorderActionWrap);
    // The cast repeats what the signed field does to the file's value: 32767 stays as it is, 65535
    // becomes -1.
    game.currentFindEnemyDist = static_cast<std::int16_t>(c.distance);
    CGCreatureObj* seeker = Place(1, 0, 0, kBehaviorAttack);
    // The seeker hunts the party's enemies and the other attacks the party, so the two are
    // opponents. The party itself, in the middle of the map, is no target for such a seeker.
    seeker->attackTargets = kAttackTargetsPCEnemies;
    CGCreatureObj* far = Place(2, 15, 14, kBehaviorAttack);
    far->attackTargets = kAttackTargetsPCs;
    int isParty = 0;
    CGCreatureObj* target = game.FindNearestTarget(seeker, &isParty);
    EXPECT_EQ(target, c.found ? far : nullptr) << c.distance << " wraps " << c.wraps;
    // Drops all creatures before the next map is made, so that positions 1 and 2 are free again.
    game.creatureObjs.reset();
  }
}

// The width of 16 is added or taken away a single time: -1 and 31 both become 15, where the target
// stands. -17 becomes -1 and 47 becomes 31, which are still off the map and hold nothing.
TEST_F(AITurnTest, CheckTargetAtWrapsOnceAtMost) {
  MakeMap(16, 16, 8, 8);
  SetBorders(kBorderActionWrap);
  CGCreatureObj* seeker = Place(1, 8, 3, kBehaviorAttack);
  seeker->attackTargets = kAttackTargetsAll;
  CGCreatureObj* target = Place(2, 15, 3, kStatic);
  int isParty = 0;
  EXPECT_EQ(game.CheckTargetAt(seeker, -1, 3, &isParty), target);
  EXPECT_EQ(game.CheckTargetAt(seeker, 31, 3, &isParty), target);
  EXPECT_EQ(game.CheckTargetAt(seeker, -17, 3, &isParty), nullptr);
  EXPECT_EQ(game.CheckTargetAt(seeker, 47, 3, &isParty), nullptr);
  // Without the wrap a cell beyond the side holds nothing.
  SetBorders(kBorderActionExit);
  EXPECT_EQ(game.CheckTargetAt(seeker, -1, 3, &isParty), nullptr);
}

TEST_F(AITurnTest, CheckTargetAtTakesEnemiesByTheSeekersAndTheCandidatesFlags) {
  // The first three values after the name belong to the seeker, the next four to the candidate. A
  // candidate can be taken for what the seeker hunts or for what it hunts itself, and in the
  // second way even while it is peaceful.
  struct Case {
    const char* what;
    std::uint8_t seeks;
    std::uint8_t seekerFlags;
    std::uint8_t targetGroup;
    std::uint8_t carries;
    std::uint8_t candidateFlags;
    std::uint8_t candidateGroup;
    std::uint8_t candidateState;
    bool taken;
  };
  constexpr std::uint8_t kDef = kCreatureObjDefender, kAtt = kBehaviorAttack;
  const Case cases[] = {
      {"all: anyone", kAttackTargetsAll, 0, 0, 0, 0, 0, kStatic, true},
      {"all: not another of all", kAttackTargetsAll, 0, 0, kAttackTargetsAll, 0, 0, kAtt, false},
      {"defenders: a defender", kAttackTargetsDefenders, 0, 0, 0, kDef, 0, kAtt, true},
      {"defenders: a peaceful one", kAttackTargetsDefenders, 0, 0, 0, kDef, 0, kStatic, false},
      {"party: the party's ally", kAttackTargetsPCs, 0, 0, kAttackTargetsPCEnemies, 0, 0, kAtt, true},
      {"party: a peaceful ally", kAttackTargetsPCs, 0, 0, kAttackTargetsPCEnemies, 0, 0, kStatic, false},
      {"faction it attacks", 0, 0, 3, 0, 0, 3, kAtt, true},
      {"another faction", 0, 0, 3, 0, 0, 4, kAtt, false},
      {"no faction matches none", 0, 0, 0, 0, 0, 0, kAtt, false},
      {"ally: the party's foe, peaceful or not", kAttackTargetsPCEnemies, 0, 0, kAttackTargetsPCs, 0, 0, kStatic,
       true},
      {"defender: an attacker of defenders", 0, kDef, 0, kAttackTargetsDefenders, 0, 0, kStatic, true},
      {"anyone: one that attacks all", kAttackTargetsPCs, 0, 0, kAttackTargetsAll, 0, 0, kStatic, true},
      {"party: a plain hostile creature", kAttackTargetsPCs, 0, 0, 0, 0, 0, kAtt, false},
  };
  MakeMap(8, 8, 0, 0);
  for (const Case& c : cases) {
    game.creatureObjs.reset();
    // The map stays the same through the loop, so the index is built anew to go with the emptied
    // creature list.
    game.CreateQMap();
    CGCreatureObj* seeker = Place(1, 3, 3, kAtt);
    seeker->attackTargets = c.seeks;
    seeker->creatureFlags = c.seekerFlags;
    seeker->targetGroup = c.targetGroup;
    CGCreatureObj* candidate = Place(2, 4, 3, c.candidateState);
    candidate->attackTargets = c.carries;
    candidate->creatureFlags = c.candidateFlags;
    candidate->groupID = c.candidateGroup;
    // Starts at 1 so that the call has to clear it, also where nothing is taken.
    int isParty = 1;
    EXPECT_EQ(game.CheckTargetAt(seeker, 4, 3, &isParty), c.taken ? candidate : nullptr) << c.what;
    EXPECT_EQ(isParty, 0) << c.what;
  }
  // The party is found by those that attack it, as the active character's figure.
  game.partyX = 2;
  game.partyY = 3;
  // The seeker of the last case is still on 3,3 and the party has been put beside it at 2,3. Only
  // what the seeker attacks changes from here on.
  CGCreatureObj* seeker = static_cast<CGCreatureObj*>(game.creatureObjs->Find(1));
  int isParty = 0;
  seeker->attackTargets = kAttackTargetsPCs;
  // The party has no creature of its own in the list. What comes back is the active character's
  // figure, and isParty tells the caller of the difference.
  EXPECT_EQ(game.CheckTargetAt(seeker, 2, 3, &isParty), pc->figure);
  EXPECT_EQ(isParty, 1);
  seeker->attackTargets = kAttackTargetsPCEnemies;
  EXPECT_EQ(game.CheckTargetAt(seeker, 2, 3, &isParty), nullptr);
}

// The follower at x 0 wants to reach x 3. That is 3 steps east or 1 step west across the side, and
// 3 is not less than half of 4, so with wrapping sides it steps west to x 3.
TEST_F(AITurnTest, TheWayToTheTargetGoesRoundAWrappingSideWhenThatIsShorter) {
  // dx 3 on a map 4 wide: half the width or more goes the other way.
  for (const bool wraps : {false, true}) {
    MakeMap(4, 8, 3, 5);
    if (wraps) SetBorders(kBorderActionWrap);
    // Without diagonal steps only one axis changes in a turn, which keeps y at 2 and lets x show
    // the direction taken.
    game.currentAIDiagonal = 0;
    CGCreatureObj* follower = Place(1, 0, 2, kFollow);
    ASSERT_EQ(game.NPCTurn(follower), 2);
    EXPECT_EQ(follower->x, wraps ? 3 : 1) << "wraps " << wraps;
    EXPECT_EQ(follower->y, 2);
    game.creatureObjs.reset();
  }
}

// Going round crosses the side behind the creature (west for a target to the east): only that side's wrapping
// takes it round; the other side's would lead it into an edge it cannot cross.
TEST_F(AITurnTest, TheWayGoesRoundOnlyAcrossASideThatWraps) {
  struct Case {
    int side;
    int x;
  };
  // The party is 7 cells to the east on a map 10 wide, so going round by the west is shorter. It
  // works if the west side wraps (0 to 9). If only the east side does, the follower walks straight
  // on to 1.
  const Case cases[] = {{kBorderW, 9}, {kBorderE, 1}};
  for (const Case& c : cases) {
    MakeMap(10, 6, 7, 2);
    SetBorders(kBorderActionExit);
    CGMapBorder* wrap = game.map->CreateBorder();
    wrap->action = kBorderActionWrap;
    // Replaces the record of this one side. The other three keep the exit action given to them
    // above.
    game.map->borders[c.side] = wrap;
    game.currentAIDiagonal = 0;
    CGCreatureObj* follower = Place(1, 0, 2, kFollow);
    ASSERT_EQ(game.NPCTurn(follower), 2);
    EXPECT_EQ(At(follower), Cell(c.x, 2)) << "wrapping side " << c.side;
    game.creatureObjs.reset();
  }
}

// The distance counts for each axis by itself. From 1,1 with a distance of 5 the party at 6,6 is
// near enough, 5 and 5, while 7,1 is too far because of the 6 along x.
TEST_F(AITurnTest, AHostileCreatureWaitsForThePartyWithinItsDistanceAndSight) {
  struct Case {
    int partyX, partyY;
    bool wall;
    bool attacks;
  };
  const Case cases[] = {
      {7, 1, false, false}, {1, 7, false, false}, {7, 7, false, false},
      {6, 6, false, true},  {4, 1, false, true},
      // With AGROLOS a wall between them keeps it waiting.
      {4, 1, true, false},
  };
  for (const Case& c : cases) {
    MakeMap(10, 10, c.partyX, c.partyY);
    // Cell 3,1 lies on the straight line from the creature at 1,1 to the party at 4,1, which is
    // within the distance. Sight alone decides this case.
    if (c.wall) SetTile(3, 1, kWall);
    CGCreatureObj* hostile = Place(1, 1, 1, kBehaviorHostile);
    hostile->aiDist = 5;
    hostile->creatureFlags = kCreatureObjAgroLOS;
    hostile->groupID = 2;
    // Shares the faction but stands far away and wanders, so its change of state can only come
    // from the other one.
    CGCreatureObj* kin = Place(2, 8, 8, kWander);
    kin->groupID = 2;
    ASSERT_EQ(game.NPCTurn(hostile), 2);
    const std::string where = std::to_string(c.partyX) + "," + std::to_string(c.partyY);
    EXPECT_EQ(hostile->behavior, c.attacks ? kBehaviorAttack : kBehaviorHostile) << where;
    EXPECT_EQ(hostile->x != 1 || hostile->y != 1, c.attacks) << where << ": a waiting creature stays put";
    // Its faction joins it; a peaceful one is marked as provoked.
    EXPECT_EQ(kin->behavior, c.attacks ? kBehaviorAttack : kWander) << where;
    EXPECT_EQ((kin->objFlags & kCreatureObjFlagPeaceful) != 0, c.attacks) << where;
    game.creatureObjs.reset();
  }
}

// The party stands just west of the creature, so away means a growing x. It still moves on the
// third turn and becomes enraged at the end of it, with its counter of flight turns back at 0.
TEST_F(AITurnTest, AFleeingCreatureTurnsOnItsThirdTurnUnderTheFirstRetreatRule) {
  MakeMap(12, 12, 5, 5);
  game.aiRetreatType = 0;
  CGCreatureObj* fleeing = Place(1, 6, 5, kBehaviorRetreat);
  for (int turn = 1; turn <= 3; ++turn) {
    const int before = fleeing->x;
    ASSERT_EQ(game.NPCTurn(fleeing), 2);
    EXPECT_GT(fleeing->x, before) << "turn " << turn << " moves away";
    EXPECT_EQ(fleeing->behavior, turn < 3 ? kBehaviorRetreat : kBehaviorEnraged) << "turn " << turn;
  }
  EXPECT_EQ(fleeing->retreat, 0);
}

TEST_F(AITurnTest, UnderTheSecondRetreatRuleAFleeingCreatureLeavesAtAnEdgeOrIsCornered) {
  MakeMap(8, 8, 1, 1);
  game.aiRetreatType = 1;
  // No border records: it cannot leave the corner, and turns cornered; a cornered one flees again next turn.
  CGCreatureObj* trapped = Place(1, 0, 0, kBehaviorRetreat);
  ASSERT_EQ(game.NPCTurn(trapped), 2);
  EXPECT_EQ(trapped->behavior, kBehaviorCornered);
  EXPECT_EQ(trapped->x, 0);
  ASSERT_EQ(game.NPCTurn(trapped), 2);
  EXPECT_EQ(trapped->behavior, kBehaviorCornered) << "back to fleeing, and cornered again";

  // An edge it may not cross: it is gone at once in the same pass, counted as a kill.
  game.creatureObjs.reset();
  // The map is kept and only its creatures are dropped, so the index has to be made again before
  // the next one is placed.
  game.CreateQMap();
  SetBorders(kBorderActionExit);
  game.partyX = 2;
  game.partyY = 4;
  Place(1, 0, 4, kBehaviorRetreat);
  ConsoleCapture console;
  // The whole pass is run here, not a single turn, because the creature must be gone from the list
  // and the index by the time the pass returns.
  ASSERT_EQ(game.RunNPCTurns(1), 2);
  EXPECT_EQ(console.Take(), "Rat retreated!\n");
  EXPECT_EQ(game.creatureObjs->Find(1), nullptr);
  EXPECT_EQ(game.GetQMapObjAtPos(0, 4, 0, 0), nullptr);
  EXPECT_EQ(game.kills, 1);
}

// Follower, obstacle and party stand in one row at x 5, 6 and 8. There is no distance to cover
// along y, so a change of y can only be a side step.
TEST_F(AITurnTest, MoveTypesTryTheirStepsInOrderAndSideStepOnlyWhereTheyMay) {
  enum Blocker { kByWall, kByCreature };
  struct Case {
    std::uint8_t moveType;
    Blocker blocker;
    bool sideSteps;
  };
  // Type 2 gives way to neither obstacle and type 6 to both. Type 5 walks round a creature but
  // stops at a wall.
  const Case cases[] = {
      {1, kByWall, false},    {2, kByWall, false},     {2, kByCreature, false}, {3, kByWall, true},
      {4, kByWall, true},     {5, kByWall, false},     {5, kByCreature, true},  {6, kByWall, true},
      {6, kByCreature, true},
  };
  for (const Case& c : cases) {
    MakeMap(12, 12, 8, 5);
    game.currentAIMoveType = c.moveType;
    // A diagonal step would slip past the obstacle and hide the difference between the types.
    game.currentAIDiagonal = 0;
    if (c.blocker == kByWall) SetTile(6, 5, kWall);
    if (c.blocker == kByCreature) Place(2, 6, 5, kStatic);
    CGCreatureObj* follower = Place(1, 5, 5, kFollow);
    // The side chosen may depend on chance, so several seeds are tried. What is expected has to
    // hold whichever side comes up.
    for (const int seed : {1, 2, 3, 4}) {
      SetRandomSeed(static_cast<std::uint32_t>(seed));
      follower->aiDir = 0;
      ASSERT_EQ(game.NPCTurn(follower), 2);
      const std::string what = "type " + std::to_string(c.moveType) + " blocker " + std::to_string(c.blocker);
      EXPECT_EQ(follower->x, 5) << what;
      EXPECT_EQ(follower->y != 5, c.sideSteps) << what;
      if (follower->y != 5) {
        // Types 5 and 6 try the main axis first next time; type 4 keeps the way it went.
        if (c.moveType >= 5) {
          EXPECT_EQ(follower->aiDir, 2) << what;
        }
        if (c.moveType == 4) {
          // Directions are stored with 1 for north and 3 for south, and y grows to the south.
          EXPECT_EQ(follower->aiDir, follower->y < 5 ? 1 : 3) << what;
        }
        // Puts the follower back on its starting cell, so the next seed meets the same obstacle.
        ASSERT_EQ(game.NPCMove(follower, 5, 5), 1);
      }
    }
    game.creatureObjs.reset();
  }
}

// The stored direction carries the creature from turn to turn: north to 5,4 and 5,3, where the
// cell to the east is free. The step to 6,3 along the main axis ends the detour and clears the
// direction.
TEST_F(AITurnTest, MoveTypeFourGoesOnAroundAnObstacleAndRejectsABadAlternateDirection) {
  MakeMap(12, 12, 8, 5);
  game.currentAIMoveType = 4;
  game.currentAIDiagonal = 0;
  // A wall two cells long across the way: the creature keeps going north along it until it can pass.
  SetTile(6, 5, kWall);
  SetTile(6, 4, kWall);
  CGCreatureObj* follower = Place(1, 5, 5, kFollow);
  follower->aiDir = 1;
  ASSERT_EQ(game.NPCTurn(follower), 2);
  EXPECT_EQ(At(follower), Cell(5, 4));
  ASSERT_EQ(game.NPCTurn(follower), 2);
  EXPECT_EQ(At(follower), Cell(5, 3));
  ASSERT_EQ(game.NPCTurn(follower), 2);
  EXPECT_EQ(At(follower), Cell(6, 3)) << "past the wall";
  EXPECT_EQ(follower->aiDir, 0);
  // No direction has this number. The turn must fail with 0 and a message instead of moving the
  // creature somewhere.
  follower->aiDir = 7;
  ConsoleCapture console;
  EXPECT_EQ(game.NPCTurn(follower), 0);
  EXPECT_EQ(console.Take(), "ERROR (NPCMoveAI4): Invalid alt dir 7\n");
}

// The chance to move is 4 in frequency + 4. Frequency 0 moves on each of the 400 turns; frequency
// 4 moves on half of them, about 200. The limits 160 and 240 lie four standard deviations of 10
// away.
TEST_F(AITurnTest, AWandererMovesInFourOfTheFrequencyPlusFourTurnsAndKeepsNearItsHome) {
  struct Case {
    std::uint8_t frequency;
    int lowest, highest;  // moves in 400 turns
  };
  const Case cases[] = {{0, 400, 400}, {4, 160, 240}};
  for (const Case& c : cases) {
    MakeMap(20, 20, 0, 0);
    game.aiNoWanderFreq = c.frequency;
    SetRandomSeed(7);
    CGCreatureObj* wanderer = Place(1, 10, 10, kWander);
    // Home is the cell where the creature was placed. The distance of 3 holds on each axis, which
    // the loop checks after each turn.
    wanderer->aiDist = 3;
    int moves = 0;
    for (int turn = 0; turn < 400; ++turn) {
      const int x = wanderer->x, y = wanderer->y;
      ASSERT_EQ(game.NPCTurn(wanderer), 2);
      moves += x != wanderer->x || y != wanderer->y;
      ASSERT_LE(std::abs(wanderer->x - 10), 3);
      ASSERT_LE(std::abs(wanderer->y - 10), 3);
    }
    EXPECT_GE(moves, c.lowest) << int{c.frequency};
    EXPECT_LE(moves, c.highest) << int{c.frequency};
    game.creatureObjs.reset();
  }
}

// A home by a wrapping side reaches across it: a wanderer anchored on the last column keeps moving once over.
TEST_F(AITurnTest, AWandererHomedByAWrappingSideKeepsMovingAcrossIt) {
  // Home is 9,9 on a map of 10 by 10 and the distance 1, so 8, 9 and 0 are allowed on both axes.
  // Measured without the wrap, 0 would be 9 cells from home and the creature would be stuck there.
  MakeMap(10, 10, 2, 2);
  SetBorders(kBorderActionWrap);
  // Frequency 0 means a move on each turn, which is why standing still counts as a failure in the
  // loop.
  game.aiNoWanderFreq = 0;
  SetRandomSeed(3);
  CGCreatureObj* wanderer = Place(1, 9, 9, kWander);
  wanderer->aiDist = 1;
  bool crossed = false;
  for (int turn = 0; turn < 200; ++turn) {
    const Cell before = At(wanderer);
    ASSERT_EQ(game.NPCTurn(wanderer), 2);
    ASSERT_NE(At(wanderer), before) << "turn " << turn;
    ASSERT_TRUE(wanderer->x == 9 || wanderer->x == 0 || wanderer->x == 8) << wanderer->x;
    ASSERT_TRUE(wanderer->y == 9 || wanderer->y == 0 || wanderer->y == 8) << wanderer->y;
    crossed = crossed || wanderer->x == 0 || wanderer->y == 0;
  }
  // Without a crossing the loop would have shown nothing about the wrapping side.
  EXPECT_TRUE(crossed);
}

// The attacker stands diagonally next to the party and strikes from there. At verbosity 1 nothing
// at all may be printed, so that text is compared as a whole and the others by their beginning.
TEST_F(AITurnTest, AnAttackSpeaksByVerbosityAndSetsTheAttackDelay) {
  struct Case {
    std::uint8_t verbosity;
    const char* text;
  };
  const Case cases[] = {{1, ""}, {2, "Rat ATTACKS--"}, {3, "Rat ATTACKS--"}, {4, "Rat attacks you!\n"}};
  rat->attackDelay = 2;
  for (const Case& c : cases) {
    MakeMap(8, 8, 3, 3);
    game.verbosity = c.verbosity;
    CGCreatureObj* attacker = Place(1, 4, 4, kBehaviorAttack);
    ConsoleCapture console;
    ASSERT_EQ(game.NPCTurn(attacker), 2);
    // The attack's own lines (its roll and damage) follow the creature's.
    EXPECT_TRUE(StartsWith(console.Take(), c.text, c.verbosity == 1)) << int{c.verbosity};
    EXPECT_EQ(game.verbosity, c.verbosity);
    EXPECT_EQ(game.missSound, 6);
    EXPECT_EQ(game.hitSound, 7);
    EXPECT_EQ(attacker->x, 4) << "it strikes from where it stands";
    // Taken from the attackDelay of 2 in the creature's definition.
    EXPECT_EQ(attacker->delay, 2);
    game.creatureObjs.reset();
  }
  // Without the diagonal it has to step beside the party first.
  MakeMap(8, 8, 3, 3);
  game.currentAIDiagonal = 0;
  CGCreatureObj* attacker = Place(1, 4, 4, kBehaviorAttack);
  ConsoleCapture console;
  ASSERT_EQ(game.NPCTurn(attacker), 2);
  EXPECT_EQ(console.Take(), "");
  // From 4,4 the party at 3,3 is one step away on each axis. After a straight step the sum is 1,
  // so the creature stands beside the party, and the empty text shows that it did not strike in
  // the same turn.
  EXPECT_EQ(std::abs(attacker->x - 3) + std::abs(attacker->y - 3), 1);
}

TEST_F(AITurnTest, ACreatureWithRangeShootsOnlyWhereTheMapAllowsIt) {
  // The archer is 3 cells from the party, within this range of 4. Only the map's setting differs
  // between the two passes.
  rat->range = 4;
  for (const std::uint8_t ranged : {0, 1}) {
    MakeMap(10, 10, 1, 1);
    game.mapGameData->rangedAttack = ranged;
    CGCreatureObj* archer = Place(1, 4, 1, kBehaviorAttack);
    ConsoleCapture console;
    ASSERT_EQ(game.NPCTurn(archer), 2);
    EXPECT_TRUE(StartsWith(console.Take(), ranged ? "Rat ATTACKS--" : "", !ranged)) << int{ranged};
    EXPECT_EQ(archer->x, ranged ? 4 : 3) << "without RANGEDATTACK it walks up";
    game.creatureObjs.reset();
  }
}

// The guard takes the hostile rat next to it as its target, while the party stands far off in a
// corner. The attack rouses the rat and, through group 3, another one that is out of the fight.
TEST_F(AITurnTest, AnAllyOfThePartyFightsItsFoesUnderTheClosestTargetRule) {
  MakeMap(10, 10, 0, 9);
  game.closestTarget = 1;
  game.currentFindEnemyDist = 5;
  game.verbosity = 4;
  CGCreatureDef* guardDef = AddCreatureDef(2, kFigure);
  guardDef->name.Set("Guard");
  CGCreatureObj* guard = Place(1, 4, 4, kBehaviorAttack, 2);
  // This is what makes the guard an ally. The foe's own target, the party, marks it as an enemy.
  guard->attackTargets = kAttackTargetsPCEnemies;
  CGCreatureObj* foe = Place(2, 5, 4, kBehaviorHostile);
  foe->attackTargets = kAttackTargetsPCs;
  foe->groupID = 3;
  CGCreatureObj* kin = Place(3, 8, 8, kBehaviorHostile);
  kin->groupID = 3;
  ConsoleCapture console;
  ASSERT_EQ(game.NPCTurn(guard), 2);
  EXPECT_TRUE(StartsWith(console.Take(), "Guard attacks Rat!\n", false));
  EXPECT_EQ(foe->behavior, kBehaviorAttack);
  EXPECT_EQ(kin->behavior, kBehaviorAttack) << "the foe's faction is provoked";
}

// States 1 and 2 pass their turn without moving. The other numbers listed have no turn of their
// own and must give 0 with a message that names the state.
TEST_F(AITurnTest, StatesWithoutATurnAreErrorsAndIdleOnesWait) {
  struct Case {
    std::uint8_t state;
    int result;
  };
  const Case cases[] = {{0, 0}, {1, 2}, {2, 2}, {9, 0}, {10, 0}, {14, 0}};
  MakeMap(8, 8, 0, 0);
  for (const Case& c : cases) {
    CGCreatureObj* creature = Place(1, 4, 4, c.state);
    ConsoleCapture console;
    EXPECT_EQ(game.NPCTurn(creature), c.result) << int{c.state};
    if (c.result == 0) {
      EXPECT_EQ(console.Take(), "ERROR (NPCTurn): Invalid behavior state " + std::to_string(c.state) + "\n");
    }
    EXPECT_EQ(creature->x, 4);
    ASSERT_EQ(game.RemoveCreature(creature), 1);
  }
  // Asleep or delayed: the turn passes, the delay counts down.
  CGCreatureObj* sleeper = Place(1, 4, 4, kBehaviorAttack);
  // An attacking creature would walk towards the party at 0,0. Still being at x 4 shows that the
  // delay took the whole turn.
  sleeper->delay = 2;
  EXPECT_EQ(game.NPCTurn(sleeper), 2);
  EXPECT_EQ(sleeper->delay, 1);
  EXPECT_EQ(sleeper->x, 4);
}

TEST_F(AITurnTest, AMerchantFarFromHomeWandersAndOneBesideThePartyStays) {
  MakeMap(12, 12, 3, 3);
  game.aiNoWanderFreq = 0;
  // The party near home and in line with the merchant: it keeps its place.
  CGCreatureObj* merchant = Place(1, 5, 3, 12);
  ASSERT_EQ(game.NPCTurn(merchant), 2);
  EXPECT_EQ(At(merchant), Cell(5, 3));
  // Off its home and the party near: it heads home.
  ASSERT_EQ(game.NPCMove(merchant, 5, 4), 1);
  ASSERT_EQ(game.NPCMove(merchant, 5, 5), 1);
  ASSERT_EQ(game.NPCTurn(merchant), 2);
  EXPECT_EQ(At(merchant), Cell(5, 4));
  // Home more than 2 cells from the party: it wanders (every turn, with the frequency 0).
  game.partyX = 9;
  game.partyY = 9;
  const int x = merchant->x, y = merchant->y;
  ASSERT_EQ(game.NPCTurn(merchant), 2);
  EXPECT_NE(Cell(x, y), At(merchant));
}

// Every entry of every cell's stack names a creature standing on that cell, and every creature on the map has
// exactly one entry.
void ExpectIndexMatches(const CGame& game, int turn) {
  // Positions met so far. A position met twice fails at once, which also ends the walk if the
  // entries of a cell should ever form a loop.
  std::set<int> seen;
  for (int y = 0; y < game.mapHeight; ++y) {
    for (int x = 0; x < game.mapWidth; ++x) {
      const CQMapCell* cell = game.qmap->GetQMapCell(x, y);
      int creaturesHere = 0;
      // A handle of 0 ends the stack, and a cell without a record counts as empty.
      for (std::uint16_t handle = cell ? cell->top : 0; handle != 0;) {
        const CQMapNode* node = game.qmap->GetQMapEntry(handle, 0, 0);
        ASSERT_NE(node, nullptr);
        const auto* creature = static_cast<const CGCreatureObj*>(game.creatureObjs->Find(node->index));
        ASSERT_NE(creature, nullptr) << "turn " << turn;
        ASSERT_EQ(creature->x, x) << "turn " << turn;
        ASSERT_EQ(creature->y, y) << "turn " << turn;
        ASSERT_TRUE(seen.insert(node->index).second) << "turn " << turn << ": entered twice";
        ++creaturesHere;
        handle = node->next;
      }
      ASSERT_LE(creaturesHere, 1) << "turn " << turn << " at " << x << "," << y;
      // The party's cell is checked apart because the party has no entry in this index, so a
      // creature standing on it would otherwise pass unnoticed.
      ASSERT_FALSE(creaturesHere && x == game.partyX && y == game.partyY) << "turn " << turn;
    }
  }
  int onMap = 0;
  // Positions start at 1 and may have gaps. Equal totals show that no creature of the list is
  // missing from the index, which the walk over the cells alone could not tell.
  for (int i = 1; i <= game.creatureObjs->GetCount(); ++i) onMap += game.creatureObjs->Find(i) != nullptr;
  ASSERT_EQ(static_cast<int>(seen.size()), onMap) << "turn " << turn;
}

// A long seeded run through the whole NPC pass. Each move type also gets a different mix of
// borders, target rule and retreat rule, and the index is compared with the creatures after every
// pass.
TEST_F(AITurnTest, ManySeededTurnsOfManyCreaturesKeepOneCreatureToACellAndTheIndexTrue) {
  const std::uint8_t states[] = {kWander, kBehaviorHostile, kBehaviorAttack, kBehaviorRetreat, kFollow};
  for (const std::uint8_t moveType : {1, 3, 4, 5}) {
    MakeMap(24, 24, 12, 12);
    SetBorders(moveType % 2 ? kBorderActionWrap : kBorderActionExit);
    for (int i = 0; i < 30; ++i) SetTile((i * 7) % 24, (i * 11 + 3) % 24, kWall);
    game.currentAIMoveType = moveType;
    game.closestTarget = moveType == 3;
    game.currentFindEnemyDist = 4;
    game.aiRetreatType = moveType == 4;
    SetRandomSeed(99u + moveType);
    for (int i = 1; i <= 50; ++i) {
      int x = 0, y = 0;
      // Draws again until the cell is free of creatures and walls and is not the party's 12,12.
      // The checks after each turn need such a start.
      do {
        x = RandomInt(0, 23);
        y = RandomInt(0, 23);
      } while (game.GetCreatureAtPos(x, y, 0) || (x == 12 && y == 12) || game.GetMapTile(x, y) == kWall);
      // The five states are dealt out in turn, ten creatures to each.
      CGCreatureObj* creature = Place(i, x, y, states[i % 5]);
      // Every third creature gets a distance of 0, every fourth does without the sight flag and
      // every seventh attacks everyone, so the settings meet in many combinations.
      creature->aiDist = static_cast<std::uint16_t>(i % 3 ? 6 : 0);
      creature->creatureFlags = i % 4 ? kCreatureObjAgroLOS : 0;
      creature->attackTargets = static_cast<std::uint8_t>(i % 7 ? kAttackTargetsPCs : kAttackTargetsAll);
    }
    ConsoleCapture console;
    for (int turn = 0; turn < 1000; ++turn) {
      ASSERT_NE(game.RunNPCTurns(1), 0) << "turn " << turn << ": " << console.Take();
      // Empties the console, so a failure message shows the text of its own turn only.
      console.Take();
      // Now and then the party moves, so that the creatures meet it elsewhere.
      if (turn % 50 == 49) {
        const int x = RandomInt(0, 23), y = RandomInt(0, 23);
        // An occupied cell is skipped. Moving the party onto a creature would break the rule that
        // the index check enforces.
        if (!game.GetCreatureAtPos(x, y, 0)) {
          game.partyX = x;
          game.partyY = y;
        }
      }
      // An ASSERT in the helper only leaves the helper. This wrapper makes its failure stop the
      // test as well.
      ASSERT_NO_FATAL_FAILURE(ExpectIndexMatches(game, turn)) << "move type " << int{moveType};
    }
    game.creatureObjs.reset();
  }
}

}  // namespace

namespace {

using namespace worldtest;

// The rat deals 1d1+2 = 3, so the vehicle drops from 10 to 7 of its 20 HP. At verbosity 1 the
// damage is done without a word.
TEST_F(AITest, ACreatureThatCannotReachThePartyStrikesItsKeptVehicleAcrossTheGround) {
  struct Case {
    std::uint8_t verbosity;
    const char* text;
  };
  const Case cases[] = {{1, ""},
                        {2, "Rat ATTACKS Barge (HP:7)\n"},
                        {3, "Rat ATTACKS Barge\nDamage: 3  HP: 7/20\n"},
                        {4, "Rat attacks Barge!\nDamage: 3  HP: 7/20\n"}};
  rat->dice[0] = 1;
  rat->dice[1] = 1;
  rat->dice[2] = 2;
  auto* bargeDef = new CGVehicleDef;
  bargeDef->name.Set("Barge");
  bargeDef->hp = 20;
  PutInList(game.vehicleDefs, 1, bargeDef, 4);
  game.keptVehicle = std::make_unique<CGVehicleObj>();
  BindVehicleObjDef(game.keptVehicle.get(), 1, bargeDef);
  for (const Case& c : cases) {
    MakeMap(10, 4, 8, 1);
    game.mapGameData->aiAttackMapVehicle = 1;
    game.verbosity = c.verbosity;
    game.keptVehicle->hp = 10;
    // The party lies beyond a wall the rat cannot cross.
    for (int y = 0; y < 4; ++y) SetTile(2, y, kWall);
    CGCreatureObj* attacker = Place(1, 1, 1, kBehaviorAttack);
    ConsoleCapture console;
    ASSERT_EQ(game.NPCTurn(attacker), 2);
    EXPECT_EQ(console.Take(), c.text) << int{c.verbosity};
    EXPECT_EQ(game.keptVehicle->hp, 7);
    // An ally of the party leaves the vehicle alone.
    attacker->attackTargets = kAttackTargetsPCEnemies;
    // The same rat has changed sides and the party is still out of reach. The vehicle has to stay
    // at 7.
    ASSERT_EQ(game.NPCTurn(attacker), 2);
    EXPECT_EQ(game.keptVehicle->hp, 7);
    game.creatureObjs.reset();
  }
  // The vehicle's HP and the damage bonus are signed: a wreck below 0 is not struck again, a bonus of -1 lowers
  // the blow (1d1 - 1 takes nothing).
  MakeMap(10, 4, 8, 1);
  game.mapGameData->aiAttackMapVehicle = 1;
  game.verbosity = 3;
  for (int y = 0; y < 4; ++y) SetTile(2, y, kWall);
  CGCreatureObj* attacker = Place(1, 1, 1, kBehaviorAttack);
  // The roll of 1 and the bonus of -1 cancel out. The strike is still announced, with a damage of
  // 0.
  rat->dice[2] = 0xFFFF;
  game.keptVehicle->hp = 10;
  ConsoleCapture console;
  ASSERT_EQ(game.NPCTurn(attacker), 2);
  EXPECT_EQ(console.Take(), "Rat ATTACKS Barge\nDamage: 0  HP: 10/20\n");
  EXPECT_EQ(game.keptVehicle->hp, 10);
  // Stored this way the hit points are -5. Read as unsigned they would be 65531 and the wreck
  // would look like a target in good health.
  game.keptVehicle->hp = 0xFFFB;
  ASSERT_EQ(game.NPCTurn(attacker), 2);
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(game.keptVehicle->hp, 0xFFFB);
  game.creatureObjs.reset();
}

// The party stands on x 3, so ratX 4 is one cell away and 5 is two. A range of 0 still reaches the
// next cell, a range of 1 does not reach the second, and a chance of 0 or the zoom flag rules the
// power out.
TEST_F(AITurnTest, AnAttackingCreatureUsesItsPowerWhenTheChanceAndReachAllow) {
  struct Case {
    std::uint16_t kind;
    std::uint8_t chance;
    std::uint16_t range;
    int ratX;
    std::uint8_t zoom;
    bool uses;
  };
  const Case cases[] = {
      {kPowerTypeSleep, 100, 0, 4, 0, true},
      {kPowerTypeSleep, 100, 2, 5, 0, true},
      {kPowerTypeSleep, 0, 0, 4, 0, false},
      {kPowerTypeSleep, 100, 1, 5, 0, false},
      {kPowerTypeSleep, 100, 0, 4, 1, false},
      // Healing waits until it is hurt.
      {kPowerTypeHealSelf, 100, 0, 4, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << int{c.chance} << " " << c.range << " " << c.ratX);
    MakeMap(8, 8, 3, 3);
    rat->maxHP = 10;
    // A new power is made for each case, so no setting is carried over from the case before.
    rat->power.reset(new CGPower);
    rat->power->type = c.kind;
    rat->power->name.Set("Lull");
    rat->power->chance = c.chance;
    rat->power->range = c.range;
    rat->power->save = 50;
    rat->power->gameID = 3;
    game.zoomAttack = c.zoom;
    CGCreatureObj* creature = Place(1, c.ratX, 3, kBehaviorAttack);
    ConsoleCapture capture;
    const int result = game.NPCTurn(creature);
    const std::string said = capture.Take();
    EXPECT_EQ(StartsWith(said, "Rat uses a power!\n", false), c.uses) << said;
    // The result is compared only when the power was used. In the other cases the creature goes on
    // to something else, and just the missing announcement matters.
    if (c.uses) {
      EXPECT_EQ(result, 2);
    }
    game.creatureObjs.reset();
  }
}

}  // namespace
