// The active character's numbered inventory lists and the entry a number names.
#include "world/game.h"

// STUB: built by the fighting commands task.
int CGame::ListPCInvItems(int, std::uint16_t) const { return 0; }
CGItemObj* CGame::GetListedPCInvItem(std::uint16_t, int) const { return nullptr; }
