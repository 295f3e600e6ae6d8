// Creature AI: each creature's turn by its behaviour state, its target, its attack and its way towards the
// target or away from it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/random.h"
#include "framework/rules_helpers.h"
#include "graphics/map_set.h"
#include "world/combat_values.h"
#include "graphics/facing.h"
#include "world/direction_keys.h"
#include "world/game.h"
#include "world/game_utilities.h"
#include "world/line_of_sight.h"

namespace {

// Behaviour states the turn tells apart beyond those the definitions name.
constexpr std::uint8_t kStateMerchant = 12;

// What a creature's turn does by its behaviour state.
enum class TurnKind { kError, kIdle, kWander, kHostile, kApproach, kFlee, kAttack, kMerchant };
struct CBehaviorRow {
  std::uint8_t state;
  TurnKind kind;
};
// Every state not listed (NONE 0, party member 9, fled 10 and unknown ones) is an error.
constexpr CBehaviorRow kBehaviorRows[] = {
    {1, TurnKind::kIdle},     // INACTIVE
    {2, TurnKind::kIdle},     // STATIC
    {3, TurnKind::kHostile},  // HOSTILE
    {4, TurnKind::kApproach}, // FOLLOW
    {5, TurnKind::kWander},   // WANDER
    {6, TurnKind::kFlee},     // RETREAT
    {7, TurnKind::kAttack},   // ENRAGED
    {8, TurnKind::kAttack},   // ATTACK
    {11, TurnKind::kFlee},    // CORNERED
    {kStateMerchant, TurnKind::kMerchant},
    {13, TurnKind::kApproach},  // TEST
};

TurnKind FindTurnKind(std::uint8_t state) {
  for (const CBehaviorRow& row : kBehaviorRows) {
    if (row.state == state) return row.kind;
  }
  return TurnKind::kError;
}

// A one-cell step; the compass steps are the shared facing steps, north, east, south, west (kFacingSteps).
using CStep = CFacingStep;
// The AI's alternate directions: 1 north, 2 east, 3 south, 4 west.
constexpr std::uint8_t kAltNorth = 1, kAltEast = 2, kAltSouth = 3, kAltWest = 4;
// The alternate direction of move type 5 and 6: which axis to try first.
constexpr std::uint8_t kAltYFirst = 1, kAltXFirst = 2;
// A merchant keeps within this many cells of its home while the party is near.
constexpr int kMerchantReach = 2;

bool Wraps(const CGame& game, int side) { return SideWraps(game, side, WrapKind::kAction); }

// One axis of the way to the aim: the step's sign and the distance left, the short way round a wrapping side.
void AimAxis(int delta, int size, bool wrapLow, bool wrapHigh, int* direction, int* distance) {
  delta = ShortWay(delta, size, wrapLow, wrapHigh);
  *direction = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
  *distance = std::abs(delta);
}

// The side step across the main axis: side 0 north or west, 1 south or east.
CStep SideStep(int adx, int ady, int side) {
  if (adx > ady) return side == 0 ? CStep{0, -1} : CStep{0, 1};
  return side == 0 ? CStep{-1, 0} : CStep{1, 0};
}

std::uint8_t CompassOf(const CStep& step) {
  if (step.dy < 0) return kAltNorth;
  if (step.dx > 0) return kAltEast;
  if (step.dy > 0) return kAltSouth;
  return kAltWest;
}

bool StepBy(CGame& game, CGCreatureObj* creature, int dx, int dy) {
  return game.NPCMove(creature, creature->x + dx, creature->y + dy) != 0;
}

// A step that leaves the alternate direction at aiDir: written first, as the step's scripts may remove the
// creature, and put back when no step was made.
bool StepSettingDir(CGame& game, CGCreatureObj* creature, int dx, int dy, std::uint8_t aiDir) {
  const std::uint8_t kept = creature->aiDir;
  creature->aiDir = aiDir;
  if (StepBy(game, creature, dx, dy)) return true;
  creature->aiDir = kept;
  return false;
}

}  // namespace

int CGame::NPCTurn(CGCreatureObj* creature) {
  if (!creature || !creature->def) {
    PrintMessage("ERROR (NPCTurn): Creature has no definition");
    return 0;
  }
  if (creature->asleep) return 2;
  if (creature->delay) {
    --creature->delay;
    return 2;
  }
  const TurnKind kind = FindTurnKind(creature->behavior);
  if (kind == TurnKind::kError) {
    PrintMessage("ERROR (NPCTurn): Invalid behavior state %d", creature->behavior);
    return 0;
  }
  if (kind == TurnKind::kIdle) return 2;
  if (kind == TurnKind::kWander) return NPCWander(creature);
  if (creature->behavior == kBehaviorCornered) creature->behavior = kBehaviorRetreat;
  const bool fleeing = kind == TurnKind::kFlee;
  bool attacking = kind == TurnKind::kAttack;
  const bool hostile = kind == TurnKind::kHostile || fleeing || attacking;

  CGCreatureObj* partyFigure = activeChar ? activeChar->figure : nullptr;
  CGCreatureObj* target = nullptr;
  int isParty = 1;
  if (closestTarget && hostile) {
    target = FindNearestTarget(creature, &isParty);
    if (!target && !(creature->attackTargets & (kAttackTargetsPCs | kAttackTargetsAll))) return 2;
  }
  if (!target) {
    target = partyFigure;
    isParty = 1;
  }
  if (!target) {
    PrintMessage("ERROR (NPCTurn): No active character");
    return 0;
  }
  // The party stands where the party is; its figure follows only at the start of each world turn.
  int aimX = target == partyFigure ? partyX : target->x;
  int aimY = target == partyFigure ? partyY : target->y;

  if (kind == TurnKind::kMerchant) {
    const int homeX = creature->anchorX, homeY = creature->anchorY;
    if (std::abs(aimX - homeX) > kMerchantReach || std::abs(aimY - homeY) > kMerchantReach) {
      return NPCWander(creature);
    }
    const int nearX = std::abs(aimX - creature->x), nearY = std::abs(aimY - creature->y);
    if ((nearX <= kMerchantReach && nearY == 0) || (nearY <= kMerchantReach && nearX == 0)) return 2;
    // A counter between them (IsCounterBetween, COUNTER effects) keeps the target's row or column here once
    // those effects exist; without one the merchant heads home.
    aimX = homeX;
    aimY = homeY;
  }

  int xdir = 0, ydir = 0, adx = 0, ady = 0;
  AimAxis(aimX - creature->x, mapWidth, Wraps(*this, kDirectionWest), Wraps(*this, kDirectionEast), &xdir, &adx);
  AimAxis(aimY - creature->y, mapHeight, Wraps(*this, kDirectionNorth), Wraps(*this, kDirectionSouth), &ydir, &ady);
  if (kind == TurnKind::kMerchant && adx == 0 && ady == 0) return 2;

  if (kind == TurnKind::kHostile) {
    const int reach = static_cast<std::int16_t>(creature->aiDist);
    if (reach != 0) {
      if (adx > reach || ady > reach) return 2;
      if (creature->creatureFlags & kCreatureObjAgroLOS) {
        int sight = 1;
        CheckMapLOS(&sight, creature->x, creature->y, aimX, aimY);
        if (sight == 2) return 2;
      }
      if (creature->groupID != 0) ProvokeFaction(creature->groupID, 1);
    }
    creature->behavior = kBehaviorAttack;
    attacking = true;
  }
  if (creature->armsParalysed) attacking = false;
  if (fleeing) {
    xdir = -xdir;
    ydir = -ydir;
    if (aiRetreatType == 0) {
      // It turns on its pursuer on the third turn of fleeing.
      if (creature->retreat >= 2) {
        creature->retreat = 0;
        creature->behavior = kBehaviorEnraged;
      } else {
        ++creature->retreat;
      }
    }
  }

  int attackFailed = 0;
  if (attacking) {
    int usedPower = 0;
    const int powerResult = NPCUsePower(creature, target, isParty, aimX, aimY, adx, ady, &usedPower);
    if (usedPower) return powerResult;
    const int result = NPCStrike(creature, target, isParty, aimX, aimY, adx, ady, &attackFailed);
    if (!attackFailed) return result;
  }

  const CGObjectHandle self = MakeCreatureHandle(creature);
  const std::uint8_t retreatType = aiRetreatType;
  const int stepped = NPCStepTowards(creature, xdir, ydir, adx, ady);
  if (stepped != 1) return stepped;
  // The step's scripts may have removed it.
  creature = ResolveCreature(self);
  if (!creature) return 2;
  if (attackFailed && mapGameData && mapGameData->aiAttackMapVehicle) AttackPartyVehicle(creature, xdir, ydir);
  if (fleeing && retreatType == 1 && creature->behavior == kBehaviorRetreat) creature->behavior = kBehaviorCornered;
  return 2;
}

int CGame::NPCUsePower(CGCreatureObj* creature, CGCreatureObj* target, int isParty, int x, int y, int adx, int ady,
                        int* used) {
  *used = 0;
  const CGCreatureDef* def = creature->def.get();
  if (zoomAttack || (!def->ePower && !def->power)) return 1;
  const CGPower* power = def->ePower ? GetEffectPower(def->ePower) : def->power.get();
  // A circle is judged by the power it spreads, and applied as the circle.
  const CGPower* judged = power && power->type == kPowerTypeCircle ? GetEffectPower(power->idLow) : power;
  if (!judged || !RollPowerChance(judged)) return 1;
  const bool healing = judged->type == kPowerTypeHealSelf;
  if (healing && static_cast<std::int16_t>(creature->hp) >= def->maxHP) return 1;
  const bool partyOnly = judged->type == kPowerTypeTheft || judged->type == kPowerTypeDarkness ||
                         judged->type == kPowerTypePenalty;
  if (partyOnly && !isParty) return 1;
  if (judged->range != 0 && judged->range < GetDistance(adx, ady)) return 1;
  if (judged->checkLOS) {
    int sight = 1;
    CheckMapLOS(&sight, creature->x, creature->y, x, y);
    if (sight == 2) return 1;
  }
  *used = 1;
  PrintMessage("%s uses a power!", def->name.Show());
  if (judged->rangeFX) ShowMissilePath(creature->x, creature->y, x, y, judged->rangeFX);
  // A power's script may remove either side, or the definition that holds the power.
  const CGObjectHandle self = MakeCreatureHandle(creature);
  if (isParty || healing) {
    DoPower(power, creature, target);
    return gameRunning ? 2 : 1;
  }
  const CGObjectHandle victim = MakeCreatureHandle(target);
  DoPowerNPC(power, target, creature, nullptr);
  creature = ResolveCreature(self);
  CGCreatureObj* struck = ResolveCreature(victim);
  if (struck && creature) {
    const int result = AnswerCreatureStruck(creature, struck);
    if (result != 2) return result;
  }
  return gameRunning ? 2 : 1;
}

int CGame::NPCStrike(CGCreatureObj* creature, CGCreatureObj* target, int isParty, int x, int y, int adx, int ady,
                     int* failed) {
  *failed = 0;
  const CGCreatureDef* def = creature->def.get();
  const bool ranged =
      def->range > 1 && (zoomAttack ? (def->flags & kCreatureFlagZoomRanged) != 0
                                    : mapGameData && mapGameData->rangedAttack != 0);
  if (ranged) {
    int sight = 1;
    if (GetDistance(adx, ady) <= def->range) CheckMapLOS(&sight, creature->x, creature->y, x, y);
    if (GetDistance(adx, ady) > def->range || sight == 2) *failed = 1;
  } else if (adx > 1 || ady > 1 || (adx == 1 && ady == 1 && !currentAIDiagonal)) {
    *failed = 1;
  }
  if (*failed) return 1;

  const char* name = def->name.Show();
  if (zoomAttack && !ranged) {
    if (verbosity >= 4) {
      PrintMessage("%s attacks you!", name);
    } else if (verbosity >= 2) {
      PrintMessage("%s ATTACKS", name);
    }
    // The zoom battle starts at the creature's cell here once zoom battles exist; until then none is under
    // way and the pass goes on.
    PrintMessage("ERROR (StartZoomBattle): Zoom battles are not available");
    return 2;
  }
  const char* targetName = target->def ? target->def->name.Show() : "";
  if (verbosity >= 4) {
    if (isParty && !partyTurn) {
      PrintMessage("%s attacks you!", name);
    } else {
      PrintMessage("%s attacks %s!", name, targetName);
    }
  } else if (verbosity >= 2) {
    if (isParty) {
      PrintMessageInline("%s ATTACKS--", name);
    } else {
      PrintMessageInline("%s ATTACKS %s--", name, targetName);
    }
  }
  if (ranged) ShowMissilePath(creature->x, creature->y, x, y, def->rangeFX);
  missSound = kSoundNPCMiss;
  hitSound = kSoundNPCHit;
  const std::uint8_t attackDelay = def->attackDelay;
  const CGObjectHandle self = MakeCreatureHandle(creature);
  const CGObjectHandle victim = isParty ? CGObjectHandle{} : MakeCreatureHandle(target);
  // The shortest messages leave a creature's attack unspoken.
  const std::uint8_t keptVerbosity = verbosity;
  if (verbosity == 1) verbosity = 0;
  const int attacked = DoAttack(creature, target);
  verbosity = keptVerbosity;
  if (!attacked) return 0;

  // An on-hit effect may have removed either side.
  creature = ResolveCreature(self);
  if (!isParty) {
    CGCreatureObj* struck = ResolveCreature(victim);
    if (struck && creature) {
      const int result = AnswerCreatureStruck(creature, struck);
      if (result != 2) return result;
      // The kill's script may have removed the attacker too.
      creature = ResolveCreature(self);
    }
  }
  if (creature && attackDelay) creature->delay = attackDelay;
  return gameRunning ? 2 : 1;
}

int CGame::AnswerCreatureStruck(CGCreatureObj* creature, CGCreatureObj* struck) {
  if (struck->behavior == kBehaviorHostile && (creature->attackTargets & kAttackTargetsPCEnemies) &&
      struck->groupID != 0) {
    ProvokeFaction(struck->groupID, 1);
  }
  SetAttackState(struck);
  return CheckCreatureKill(struck, creature);
}

int CGame::NPCStepTowards(CGCreatureObj* creature, int xdir, int ydir, int adx, int ady) {
  if (creature->legsParalysed || !creature->def || creature->def->movement == kMoveClassBlocked) return 1;
  const int moveType = currentAIMoveType;
  if (moveType == 4) return NPCMoveAI4(creature, xdir, ydir, adx, ady);
  if (moveType == 5) return NPCMoveAI5(creature, xdir, ydir, adx, ady);
  if (moveType == 6) return NPCMoveAI6(creature, xdir, ydir, adx, ady);
  if (currentAIDiagonal && StepBy(*this, creature, xdir, ydir)) return 2;
  if (moveType == 2 || moveType == 3) {
    const bool yFirst = RandomInt(0, 1) == 1;
    if (StepBy(*this, creature, yFirst ? 0 : xdir, yFirst ? ydir : 0)) return 2;
    if (StepBy(*this, creature, yFirst ? xdir : 0, yFirst ? 0 : ydir)) return 2;
    if (moveType == 2) return 1;
    const int side = RandomInt(0, 1);
    for (const int which : {side, 1 - side}) {
      const CStep step = SideStep(adx, ady, which);
      if (StepBy(*this, creature, step.dx, step.dy)) return 2;
    }
    return 1;
  }
  if (StepBy(*this, creature, xdir, 0)) return 2;
  if (StepBy(*this, creature, 0, ydir)) return 2;
  return 1;
}

int CGame::NPCWander(CGCreatureObj* creature) {
  if (!creature) return 2;
  int radius = static_cast<std::int16_t>(creature->aiDist);
  if (radius == 0 && creature->npcDef) radius = creature->npcDef->anchor;
  // It moves in 4 of AINOWANDERFREQ + 4 turns.
  const int first = RandomInt(1, aiNoWanderFreq + 4);
  if (first >= 5) return 2;
  const bool wrapWest = Wraps(*this, kDirectionWest), wrapEast = Wraps(*this, kDirectionEast);
  const bool wrapNorth = Wraps(*this, kDirectionNorth), wrapSouth = Wraps(*this, kDirectionSouth);
  for (int turn = 0; turn < 4; ++turn) {
    const CStep& step = kFacingSteps[(first - 1 + turn) % 4];
    const int x = creature->x + step.dx, y = creature->y + step.dy;
    // Home is measured the short way: an anchor by a wrapping side reaches across it.
    if (radius != 0 && (std::abs(ShortWay(x - creature->anchorX, mapWidth, wrapWest, wrapEast)) > radius ||
                        std::abs(ShortWay(y - creature->anchorY, mapHeight, wrapNorth, wrapSouth)) > radius)) {
      continue;
    }
    if (NPCMove(creature, x, y)) return 2;
  }
  return 2;
}

int CGame::NPCMoveAI4(CGCreatureObj* creature, int xdir, int ydir, int adx, int ady) {
  if (!creature) return 0;
  std::uint8_t alt = creature->aiDir;
  if (alt > kAltWest) {
    PrintMessage("ERROR (NPCMoveAI4): Invalid alt dir %d", alt);
    return 0;
  }
  if (currentAIDiagonal && StepSettingDir(*this, creature, xdir, ydir, 0)) return 2;
  // An axis step that would undo the side step just taken is left out.
  const bool xUndoes = (alt == kAltEast && xdir < 0) || (alt == kAltWest && xdir > 0);
  const bool yUndoes = (alt == kAltNorth && ydir > 0) || (alt == kAltSouth && ydir < 0);
  const bool yFirst = RandomInt(0, 1) == 1;
  for (const bool yAxis : {yFirst, !yFirst}) {
    if (yAxis ? yUndoes : xUndoes) continue;
    if (StepSettingDir(*this, creature, yAxis ? 0 : xdir, yAxis ? ydir : 0, 0)) return 2;
  }
  int side = 0;
  if (alt != 0) {
    const CStep& step = kFacingSteps[alt - 1];
    if (StepBy(*this, creature, step.dx, step.dy)) return 2;
    creature->aiDir = 0;
    // The other side is the one opposite the way that is blocked now.
    const CStep across = SideStep(adx, ady, 0);
    side = CompassOf(across) == alt ? 0 : 1;
    alt = 0;
  } else {
    side = RandomInt(0, 1);
    const CStep step = SideStep(adx, ady, side);
    if (StepSettingDir(*this, creature, step.dx, step.dy, CompassOf(step))) return 2;
  }
  if (alt == 0) {
    const CStep step = SideStep(adx, ady, 1 - side);
    if (StepSettingDir(*this, creature, step.dx, step.dy, CompassOf(step))) return 2;
  }
  if (adx > ady ? StepBy(*this, creature, -xdir, 0) : StepBy(*this, creature, 0, -ydir)) return 2;
  return 1;
}

int CGame::NPCMoveAI5(CGCreatureObj* creature, int xdir, int ydir, int adx, int ady) {
  return NPCMoveAxesFirst(creature, xdir, ydir, adx, ady, 1);
}

int CGame::NPCMoveAI6(CGCreatureObj* creature, int xdir, int ydir, int adx, int ady) {
  return NPCMoveAxesFirst(creature, xdir, ydir, adx, ady, 0);
}

int CGame::NPCMoveAxesFirst(CGCreatureObj* creature, int xdir, int ydir, int adx, int ady, int terrainTest) {
  if (!creature || !creature->def) return 0;
  const int movementClass = creature->def->movement;
  // Ground that stops it means going round will not help; objects in the way may be passed by a side step.
  const bool testGround = terrainTest && !(creature->attackTargets & kAttackTargetsPCEnemies);
  bool groundBlocked = false;
  const auto tryStep = [&](int dx, int dy) {
    int x = creature->x + dx, y = creature->y + dy;
    if (NPCMove(creature, x, y)) return true;
    if (testGround) {
      GetBorderForPos(nullptr, nullptr, &x, &y);
      if (IsCellTerrainBlocked(x, y, movementClass, nullptr)) groundBlocked = true;
    }
    return false;
  };
  if (currentAIDiagonal && tryStep(xdir, ydir)) return 2;
  bool yFirst = false;
  if (creature->aiDir == kAltYFirst || creature->aiDir == kAltXFirst) {
    yFirst = creature->aiDir == kAltYFirst;
    creature->aiDir = 0;
  } else {
    yFirst = RandomInt(0, 1) == 1;
  }
  if (tryStep(yFirst ? 0 : xdir, yFirst ? ydir : 0)) return 2;
  if (tryStep(yFirst ? xdir : 0, yFirst ? 0 : ydir)) return 2;
  if (groundBlocked) return 1;
  const int side = RandomInt(0, 1);
  for (const int which : {side, 1 - side}) {
    const CStep step = SideStep(adx, ady, which);
    // Next turn it tries the main axis first again, past what stopped it.
    if (StepSettingDir(*this, creature, step.dx, step.dy, adx > ady ? kAltXFirst : kAltYFirst)) return 2;
  }
  return 1;
}

CGCreatureObj* CGame::FindNearestTarget(CGCreatureObj* creature, int* isParty) {
  if (isParty) *isParty = 0;
  if (!creature) return nullptr;
  int radius = currentFindEnemyDist;
  const int reach = static_cast<std::int16_t>(creature->aiDist);
  if (creature->behavior == kBehaviorHostile && reach != 0 && reach < radius) radius = reach;
  if (radius < 1) return nullptr;
  // Rings out to the larger side less one reach every cell of the map, one wrap at most away.
  radius = std::min(radius, std::max(mapWidth, mapHeight) - 1);
  const int x = creature->x, y = creature->y;
  int found = 0;
  const auto at = [&](int cx, int cy) {
    CGCreatureObj* target = CheckTargetAt(creature, cx, cy, &found);
    if (target && isParty) *isParty = found;
    return target;
  };
  for (int r = 1; r <= radius; ++r) {
    for (const CStep& step : kFacingSteps) {
      if (CGCreatureObj* target = at(x + step.dx * r, y + step.dy * r)) return target;
    }
    // The ring, side by side clockwise from its north-west corner; each side's middle cell was tested first.
    struct CSide {
      int startX, startY, dx, dy;
    };
    const CSide sides[] = {
        {x - r, y - r, 1, 0}, {x + r, y - r, 0, 1}, {x + r, y + r, -1, 0}, {x - r, y + r, 0, -1}};
    for (const CSide& side : sides) {
      for (int i = 0; i < 2 * r; ++i) {
        if (i == r) continue;
        if (CGCreatureObj* target = at(side.startX + side.dx * i, side.startY + side.dy * i)) return target;
      }
    }
  }
  return nullptr;
}

CGCreatureObj* CGame::CheckTargetAt(CGCreatureObj* creature, int x, int y, int* isParty) {
  if (isParty) *isParty = 0;
  if (!creature) return nullptr;
  // One wrap at most: a cell that is still outside lies beyond the map.
  if (x < 0 && Wraps(*this, kDirectionWest)) x += mapWidth;
  if (x >= mapWidth && Wraps(*this, kDirectionEast)) x -= mapWidth;
  if (y < 0 && Wraps(*this, kDirectionNorth)) y += mapHeight;
  if (y >= mapHeight && Wraps(*this, kDirectionSouth)) y -= mapHeight;
  if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return nullptr;

  const std::uint8_t seeks = creature->attackTargets;
  if (seeks & (kAttackTargetsPCs | kAttackTargetsAll)) {
    if (x == partyX && y == partyY && activeChar && activeChar->figure) {
      if (isParty) *isParty = 1;
      return activeChar->figure;
    }
    // A split party's member on the cell (GetPartyMemberAtPos) is found here once splitting exists; its
    // creature definition is then only borrowed, never freed with the seeker's.
  }
  CGCreatureObj* candidate = GetCreatureAtPos(x, y, 0);
  if (!candidate || candidate == creature) return nullptr;
  const std::uint8_t carries = candidate->attackTargets;
  if (seeks & kAttackTargetsAll) return carries & kAttackTargetsAll ? nullptr : candidate;
  const bool seekerDefends = (creature->creatureFlags & kCreatureObjDefender) != 0;
  const bool candidateDefends = (candidate->creatureFlags & kCreatureObjDefender) != 0;
  const bool enemy = ((seeks & kAttackTargetsDefenders) && candidateDefends) ||
                     ((seeks & kAttackTargetsPCs) && (carries & kAttackTargetsPCEnemies)) ||
                     (creature->targetGroup != 0 && creature->targetGroup == candidate->groupID);
  if (enemy && !IsCreaturePeaceful(candidate)) return candidate;
  const bool threat = (carries & kAttackTargetsAll) || (seekerDefends && (carries & kAttackTargetsDefenders)) ||
                      ((seeks & kAttackTargetsPCEnemies) && (carries & kAttackTargetsPCs));
  return threat ? candidate : nullptr;
}

int CGame::AttackPartyVehicle(CGCreatureObj* creature, int xdir, int ydir) {
  CGVehicleObj* vehicle = keptVehicle.get();
  if (!creature || !creature->def || !vehicle || !vehicle->def || vehicle->def->hp == 0) return 1;
  // Its HP is signed: a wreck below 0 is not struck again.
  if (combatvalue::Read(vehicle->hp) <= 0) return 1;
  if (creature->attackTargets & kAttackTargetsPCEnemies) return 1;
  const CGCreatureDef* def = creature->def.get();
  // The kept vehicle lies beyond ground the creature cannot walk on: it strikes across the first such cell.
  const CStep tries[] = {{xdir, ydir}, {xdir, 0}, {0, ydir}};
  bool struck = false;
  int hitX = 0, hitY = 0;
  for (std::size_t i = currentAIDiagonal ? 0 : 1; i < std::size(tries) && !struck; ++i) {
    if (tries[i].dx == 0 && tries[i].dy == 0) continue;
    hitX = creature->x + tries[i].dx;
    hitY = creature->y + tries[i].dy;
    if (hitX < 0 || hitY < 0 || hitX >= mapWidth || hitY >= mapHeight) continue;
    struck = IsCellTerrainBlocked(hitX, hitY, def->movement, nullptr) != 0;
  }
  if (!struck) return 1;
  const char* name = def->name.Show();
  const char* vehicleName = vehicle->def->name.Show();
  if (verbosity >= 4) {
    PrintMessage("%s attacks %s!", name, vehicleName);
  } else if (verbosity >= 2) {
    PrintMessageInline("%s ATTACKS %s", name, vehicleName);
  }
  hitSound = kSoundNPCHit;
  ShowHitAt(hitX, hitY);
  const int damage = DiceRoll(def->dice[0], def->dice[1], static_cast<int>(combatvalue::Read(def->dice[2])));
  vehicle->hp = HPAfterDamage(vehicle->hp, damage);
  // The longest form has ended its line already.
  if (verbosity == 3) PrintLineEnd();
  ShowVehicleDamage(verbosity, *vehicle, damage, true);
  return 1;
}

int CGame::RemoveFledCreature(CGCreatureObj* creature) {
  if (!creature || !creature->def) return 0;
  PrintMessage("%s retreated!", creature->def->name.Show());
  PlaySoundEffect(kSoundBlip, kSoundPlay);
  // A hostile one gives its experience (ApplyCreatureXP) here once experience exists.
  bool mapKept = true;
  return TakeAwayCreature(creature, !IsCreatureNonHostile(creature), true, 0, "RemoveFledCreature", nullptr,
                          &mapKept);
}
