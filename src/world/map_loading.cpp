// Map loading: how a map becomes current (from the memory buffer or its files), how the party goes to another
// map, and what becomes of the map it leaves (saved, held in memory, written to its group's buffer folder).
#include "world/game.h"

// STUB: built by the map-loading task.
int CGame::LoadMap(std::uint16_t) { return UnbuiltService("LoadMap"); }
int CGame::GoToMap(std::uint16_t, int, int, int) { return UnbuiltService("GoToMap"); }
int CGame::LeaveMap(int) { return UnbuiltService("LeaveMap"); }
int CGame::SaveMapState() { return UnbuiltService("SaveMapState"); }
int CGame::InstallLoadedMap(std::unique_ptr<CGMap>) { return UnbuiltService("InstallLoadedMap"); }
int CGame::BuildMapState() { return UnbuiltService("BuildMapState"); }
int CGame::SetMapDisplayKind(std::uint8_t) { return UnbuiltService("SetMapDisplayKind"); }
