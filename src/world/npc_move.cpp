// A creature's single step: borders, blocking, wind and the terrain's delay.
#include "world/game.h"

// STUB: built by the creature AI task.
int CGame::NPCMove(CGCreatureObj*, int, int) { return 0; }
// STUB: built by the creature AI task.
int CGame::IsCreaturePosBlocked(int, int, int) const { return 1; }
// STUB: built by the creature AI task.
int CGame::QMapCollisionMoveEffect(int, int) { return 0; }
