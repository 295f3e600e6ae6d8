// Saving games: the current save written whole or not at all, named saves, saving on quitting.
#include "world/game.h"

// STUB: built by the game saving task.
int CGame::AskSaveOnQuit() { return UnbuiltService("AskSaveOnQuit"); }
int CGame::SaveNamedGame() { return UnbuiltService("SaveNamedGame"); }
int CGame::SaveCurrentGame() { return UnbuiltService("SaveCurrentGame"); }
int CGame::PrepNewGame() { return UnbuiltService("PrepNewGame"); }
int CGame::SetMapSaveAllowed(std::uint8_t) { return UnbuiltService("SetMapSaveAllowed"); }
