// The powers used on creatures: their resistance groups, saving throws and what each kind changes.
#include "world/game.h"

// STUB: built by the creature powers task.
int CGame::DoPowerNPC(const CGPower*, CGCreatureObj*, CGCreatureObj*, const CGCasterMods*) { return 1; }
