// The movement commands: the party's steps on the overhead map, turning and advancing in the first-person
// view, cheat movement, passing a turn and the view map's keys.
#include "world/game.h"

// STUB: built by the movement-commands task.
int CGame::MovePlayer(int, int, const char*) { return UnbuiltService("MovePlayer"); }
int CGame::TurnPlayer(int, const char*) { return UnbuiltService("TurnPlayer"); }
int CGame::AdvancePlayer(int, const char*) { return UnbuiltService("AdvancePlayer"); }
int CGame::Pass() { return UnbuiltService("Pass"); }
int CGame::ScrollViewMap(int, int) { return UnbuiltService("ScrollViewMap"); }
int CGame::CenterViewMap(float, float) { return UnbuiltService("CenterViewMap"); }
int CGame::ExitViewMap() { return UnbuiltService("ExitViewMap"); }
int CGame::CheatMovePlayer(int, int, const char*) { return UnbuiltService("CheatMovePlayer"); }
int CGame::CheatTurnPlayer(int, const char*) { return UnbuiltService("CheatTurnPlayer"); }
