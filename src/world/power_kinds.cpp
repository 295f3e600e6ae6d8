// The powers used on the party: each kind's saving throw and what it changes, and theft from the inventory.
#include "world/game.h"

// STUB: built by the powers task.
int CGame::DoPower(const CGPower*, CGCreatureObj*, CGCreatureObj*) { return 1; }
int CGame::DoPowerTheft(const CGPower*, CGCreatureObj*, CGCreatureObj*) { return 1; }
