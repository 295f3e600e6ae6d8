// Starting and loading games: a new game from the template, the current or a named save, resuming play.
#include "world/game.h"

// STUB: built by the game loading task.
int CGame::NewGameDChar() { return UnbuiltService("NewGameDChar"); }
int CGame::LoadCurrentGame() { return UnbuiltService("LoadCurrentGame"); }
int CGame::LoadNamedGame(const char*) { return UnbuiltService("LoadNamedGame"); }
int CGame::LoadNamedOrCurrentGame(const char*) { return UnbuiltService("LoadNamedOrCurrentGame"); }
int CGame::LoadAndResumeGame(const char*) { return UnbuiltService("LoadAndResumeGame"); }
int CGame::LoadGamePrompt() { return UnbuiltService("LoadGamePrompt"); }
int CGame::RestartGame() { return UnbuiltService("RestartGame"); }
int CGame::CheckSaveVersion(const char*) { return UnbuiltService("CheckSaveVersion"); }
CGPC* CGame::LoadPCTemplate() const { return nullptr; }
void CGame::ClampCombatValues(CGPC*) {}
