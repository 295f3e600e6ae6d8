// The map start string: what a location does to the map the party arrives on, by the way it came.
#include "world/game.h"

// STUB: built by the object-index task.
int CGame::ProcessMapStartString(const char*, std::uint8_t) { return UnbuiltService("ProcessMapStartString"); }
