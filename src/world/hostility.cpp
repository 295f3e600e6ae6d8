// Hostility: provoking a creature and its faction, peacefulness, the party's standing on a map and the group
// retreat, which combat, the AI and the player commands share.
#include <algorithm>
#include <cstdint>

#include "data/map_objects.h"
#include "world/combat_values.h"
#include "world/game.h"
#include "world/game_utilities.h"

namespace {

// The AI attack types of a map that set the game's flags.
constexpr std::uint8_t kAttackClosest = 2;
constexpr std::uint8_t kAttackZoom = 3;

// A creature of the map that fights for the enemy side and may give up with its group.
bool IsGroupEnemy(const CGCreatureObj* creature) {
  return creature && creature->state != kObjStateOffMap && !(creature->attackTargets & kAttackTargetsPCEnemies) &&
         !IsCreaturePeaceful(creature);
}

}  // namespace

int CGame::SetAttackState(CGCreatureObj* creature) {
  if (!creature) return 0;
  if (creature->behavior == kBehaviorRetreat || creature->behavior == kBehaviorEnraged) return 1;
  creature->behavior = creature->behavior == kBehaviorCornered ? kBehaviorEnraged : kBehaviorAttack;
  return 1;
}

int CGame::ProvokeCreature(CGCreatureObj* creature) {
  if (!creature) return 0;
  if (IsCreaturePeaceful(creature)) {
    // Attacked while at peace: it gives no experience under NOEVILXP, and a zoom battle must beat it too.
    creature->objFlags |= kCreatureObjFlagPeaceful;
    if (zoomGroupSize != 0) combatvalue::Add(&zoomGroupSize, 1);
  }
  SetAttackState(creature);
  creature->attackTargets |= kAttackTargetsPCs;
  creature->attackTargets &= static_cast<std::uint8_t>(~kAttackTargetsPCEnemies);
  return 1;
}

int CGame::ProvokeFaction(std::uint8_t faction, int spareDefenders) {
  for (int i = 1; creatureObjs && i <= creatureObjs->GetCount(); ++i) {
    auto* creature = static_cast<CGCreatureObj*>(creatureObjs->Find(i));
    if (!creature) continue;
    const bool member = faction != 0 && creature->groupID == faction;
    const bool defender = !spareDefenders && (creature->creatureFlags & kCreatureObjDefender);
    if (member || defender) ProvokeCreature(creature);
  }
  return 1;
}

int CGame::IsCreatureNonHostile(const CGCreatureObj* creature) const {
  if (IsCreaturePeaceful(creature)) return 1;
  if (!closestTarget) return 0;
  // Under the closest-target rule a creature that attacks neither the party nor everyone fights only others.
  return creature->attackTargets & (kAttackTargetsPCs | kAttackTargetsAll) ? 0 : 1;
}

void CGame::AdjustMapStanding(std::uint8_t faction, int change) {
  if (!mapGameData) return;
  if (mapGameData->repGroup != 0 && mapGameData->repGroup == faction) return;
  // Saturates: a standing driven down again and again stays at the bottom instead of wrapping to the top.
  combatvalue::Add(&mapGameData->pcRep, change);
}

void CGame::SetAIAttackType() {
  const std::uint8_t mapType = mapGameData ? mapGameData->aiAttackType : 0;
  const std::uint8_t type = mapType != 0 ? mapType : aiAttackType;
  closestTarget = type == kAttackClosest ? 1 : 0;
  zoomAttack = type == kAttackZoom ? 1 : 0;
}

int CGame::CheckGroupRetreat() {
  if (!(aiGroupFlags & kAIDoGroupRetreat) || groupRetreatThreshold == 0) return 1;
  // The kills count unsigned 16 bits: past 32767 they are still past the threshold.
  if (std::int64_t{kills} < std::int64_t{groupRetreatThreshold}) return 1;
  for (int i = 1; creatureObjs && i <= creatureObjs->GetCount(); ++i) {
    auto* creature = static_cast<CGCreatureObj*>(creatureObjs->Find(i));
    if (IsGroupEnemy(creature) && !IsCreatureFearless(creature)) creature->behavior = kBehaviorRetreat;
  }
  return 1;
}

int CGame::SetGroupRetreatThreshold() {
  int count = 0, allFearless = 1;
  CountGroupEnemies(&count, &allFearless);
  if (!allFearless) groupRetreatThreshold = combatvalue::Held<std::int16_t>(CalcGroupRetreatThreshold(count));
  return 1;
}

void CGame::CountGroupEnemies(int* count, int* allFearless) const {
  int enemies = 0;
  bool fearless = true;
  for (int i = 1; creatureObjs && i <= creatureObjs->GetCount(); ++i) {
    const auto* creature = static_cast<const CGCreatureObj*>(creatureObjs->Find(i));
    if (!IsGroupEnemy(creature)) continue;
    ++enemies;
    if (!IsCreatureFearless(creature)) fearless = false;
  }
  if (count) *count = enemies;
  if (allFearless) *allFearless = fearless ? 1 : 0;
}

int CGame::CalcGroupRetreatThreshold(int count) const {
  // The percentage constant is single precision in double arithmetic; 0.99 rounds any share of a kill up.
  const double share = static_cast<double>(100 - static_cast<int>(groupRetreat)) * count * static_cast<double>(0.01f);
  const double threshold = share + 0.99;
  return static_cast<int>(std::clamp(threshold, -2147483648.0, 2147483647.0));
}
