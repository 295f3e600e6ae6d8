// Random free cells of the current map for a movement class.
#include "world/game.h"

// STUB: built by the fighting commands task.
int CGame::FindRandomFreePos(int, int*, int*) const { return 0; }
