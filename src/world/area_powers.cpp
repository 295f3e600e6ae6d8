// Area powers: a referenced power applied to everyone in the rings around a centre.
#include "world/game.h"

// STUB: built by the creature powers task.
int CGame::DoAreaPowerCircle(int, const CGPower*, CGCreatureObj*, CGCreatureObj*, const CGCasterMods*) { return 1; }
