// Collision shifts: the free cell next to a blocked arrival point, tried in the order of the shift's type.
#include "world/game.h"

// STUB: built by the party-movement task.
int CGame::CollisionShift(int*, int*, int) { return 1; }
int CGame::BorderCollisionShift(int*, int*, int, int) { return 1; }
