// Creature AI: each creature's turn by its behaviour state, its target, its attack and its way towards the
// target or away from it.
#include "world/game.h"

// STUB: built by the creature AI task.
int CGame::NPCTurn(CGCreatureObj*) { return 2; }
// STUB: built by the creature AI task.
int CGame::NPCWander(CGCreatureObj*) { return 2; }
// STUB: built by the creature AI task.
int CGame::NPCMoveAI4(CGCreatureObj*, int, int, int, int) { return 1; }
// STUB: built by the creature AI task.
int CGame::NPCMoveAI5(CGCreatureObj*, int, int, int, int) { return 1; }
// STUB: built by the creature AI task.
int CGame::NPCMoveAI6(CGCreatureObj*, int, int, int, int) { return 1; }
// STUB: built by the creature AI task.
CGCreatureObj* CGame::FindNearestTarget(CGCreatureObj*, int* isParty) {
  if (isParty) *isParty = 0;
  return nullptr;
}
// STUB: built by the creature AI task.
CGCreatureObj* CGame::CheckTargetAt(CGCreatureObj*, int, int, int* isParty) {
  if (isParty) *isParty = 0;
  return nullptr;
}
// STUB: built by the creature AI task.
int CGame::AttackPartyVehicle(CGCreatureObj*, int, int) { return 1; }
// STUB: built by the creature AI task.
int CGame::RemoveFledCreature(CGCreatureObj*) { return 2; }
