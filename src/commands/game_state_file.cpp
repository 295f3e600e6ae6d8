// "save.dat": the game state that belongs to no map, character or party file.
#include "world/game.h"

// STUB: built by the game state file task.
int CGame::SaveGameDat(const char*) { return UnbuiltService("SaveGameDat"); }
int CGame::LoadGameDat(const char*) { return 0; }
int CGame::WarnSaveVersion(const char*, const char*) { return 1; }
int CGame::CheckDangerNearby(int) const { return 0; }
