// Ranged targeting: the target cursor, screen line of sight, the missile path and the ranged attack.
#include "world/game.h"

// STUB: built by the targeting task.
int CGame::CheckScreenLOS(int* result, int, int, int, int) const {
  if (result) *result = 1;
  return 1;
}
// STUB: built by the targeting task.
int CGame::ShowMissilePath(int, int, int, int, int) { return 1; }
// STUB: built by the targeting task.
int CGame::SelectRangedTarget(int*, int*, int* cancelled, int) {
  if (cancelled) *cancelled = 1;
  return 1;
}
// STUB: built by the targeting task.
int CGame::SelectRangedTargetPos(int*, int*, int* cancelled, int) {
  if (cancelled) *cancelled = 1;
  return 1;
}
// STUB: built by the targeting task.
int CGame::RangedAttack(const char*) { return 1; }
