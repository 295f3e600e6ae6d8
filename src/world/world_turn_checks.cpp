// The checks of a world turn: death, food, light, wind, poison and sleep, and the boarded vehicle.
#include "world/game.h"

// STUB: built by the turn-loop task.
int CGame::CheckPCDeath() { return 1; }
int CGame::CheckPartyDead() { return 0; }
int CGame::CheckFood() { return 1; }
int CGame::EatFood(CGPC*) { return 1; }
int CGame::CheckLight() { return 1; }
int CGame::ChangeWind() { return 1; }
int CGame::CheckPoisonSleep(CGCreatureObj*) { return 1; }
int CGame::CheckPCVehicle() { return 1; }
