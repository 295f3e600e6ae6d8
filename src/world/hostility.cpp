// Hostility: provoking a creature and its faction, peacefulness, the party's standing on a map and the group
// retreat, which combat, the AI and the player commands share.
#include "world/game.h"
#include "world/game_utilities.h"

// STUB: built by the creature AI task.
int CGame::SetAttackState(CGCreatureObj*) { return 1; }
// STUB: built by the creature AI task.
int CGame::ProvokeCreature(CGCreatureObj*) { return 1; }
// STUB: built by the creature AI task.
int CGame::ProvokeFaction(std::uint8_t, int) { return 1; }
// STUB: built by the creature AI task.
int CGame::IsCreatureNonHostile(const CGCreatureObj* creature) const { return IsCreaturePeaceful(creature); }
// STUB: built by the creature AI task.
void CGame::AdjustMapStanding(std::uint8_t, int) {}
// STUB: built by the creature AI task.
void CGame::SetAIAttackType() {}
// STUB: built by the creature AI task.
int CGame::CheckGroupRetreat() { return 1; }
// STUB: built by the creature AI task.
int CGame::SetGroupRetreatThreshold() { return 1; }
// STUB: built by the creature AI task.
void CGame::CountGroupEnemies(int* count, int* allFearless) const {
  if (count) *count = 0;
  if (allFearless) *allFearless = 1;
}
// STUB: built by the creature AI task.
int CGame::CalcGroupRetreatThreshold(int) const { return 0; }
