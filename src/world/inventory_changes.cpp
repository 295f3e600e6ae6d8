// Taking items away from the active character's inventory, and the carried weight kept right.
#include "world/game.h"

// STUB: built by the turn-loop task.
int CGame::DecInvItemOneNoRes(CGItemObj*) { return UnbuiltService("DecInvItemOneNoRes"); }
int CGame::VerifyWeight() { return 1; }
