// Combat: the party's attack on a cell, the one-attack resolution creatures use too, and the check after a hit.
#include "world/game.h"

// STUB: built by the combat task.
int CGame::AttackDirection() { return 1; }
// STUB: built by the combat task.
int CGame::PartyAttack(int, int, int) { return 1; }
// STUB: built by the combat task.
CGCreatureObj* CGame::TargetCreatureAt(int, int, int) { return nullptr; }
// STUB: built by the combat task.
int CGame::DoAttack(CGCreatureObj* attacker, CGCreatureObj* defender) { return attacker && defender ? 1 : 0; }
// STUB: built by the combat task.
int CGame::CheckCreatureKill(CGCreatureObj*, CGCreatureObj*, int* freed) {
  if (freed) *freed = 0;
  return 2;
}
// STUB: built by the combat task.
int CGame::ShowCreatureHit(CGCreatureObj*) { return 1; }
// STUB: built by the combat task.
int CGame::ShowHitAt(int, int) { return 1; }
// STUB: built by the combat task.
int CGame::CheckRangedRetreat() { return 1; }

int CGame::ZoomAttackResult(int) {
  // No zoom battle is ever under way until zoom battles exist.
  return 2;
}
