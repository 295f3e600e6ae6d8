// Terrain effects: the power of the ground under the party, at its frequency and turn rate.
#include "world/game.h"

// STUB: built by the creature powers task.
int CGame::DoTerrainEffect(std::uint16_t, CGCreatureObj*, CGCreatureObj*) { return 1; }
