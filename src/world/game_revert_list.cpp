// The game's revert list: run-time changes of the scenario's tables, undone when the party leaves the map.
#include "world/game.h"

// STUB: built by the map-loading task.
int CGame::CreateTCRevList() { return UnbuiltService("CreateTCRevList"); }
int CGame::CGProcessTCRevList() { return 1; }
int CGame::ProcessTCRevListOnMapLoad() { return 1; }
