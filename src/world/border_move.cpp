// Map borders: what a step off the edge of the map does (blocked, wrapped, back to the return position, on to a
// linked map).
#include "world/game.h"

// STUB: built by the party-movement task.
int CGame::BorderMove(int*, int*, CGMapBorder*, int, int) { return UnbuiltService("BorderMove"); }
