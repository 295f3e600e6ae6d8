// The return stack: up to three positions the party can be sent back to.
#include "world/game.h"

// STUB: built by the map-positions task.
int CGame::PushReturnPos(std::uint16_t, int, int) { return UnbuiltService("PushReturnPos"); }
int CGame::PeekReturnPos(std::uint16_t*, int*, int*) const { return 0; }
int CGame::PopReturnPos() { return UnbuiltService("PopReturnPos"); }
CGBufferedMap* CGame::GetReturnPosMapBuffer() const { return nullptr; }
