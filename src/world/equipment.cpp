// Readied weapons, shields and ammunition and worn armour: the character's creature definition kept equal to its
// bare-hands values plus what it holds.
#include "world/game.h"

// STUB: built by the character task.
int CGame::DoReady(const CGItemDef*, int) { return 1; }
// STUB: built by the character task.
int CGame::DoWear(const CGItemDef*) { return 1; }
