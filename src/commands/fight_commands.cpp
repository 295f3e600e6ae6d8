// The fighting commands: attacking in both views and firing the boarded vehicle's weapon.
#include "world/game.h"

// STUB: built by the fighting commands task.
int CGame::AttackOH() { return UnbuiltService("AttackOH"); }
int CGame::AttackFP() { return UnbuiltService("AttackFP"); }
int CGame::Fire() { return UnbuiltService("Fire"); }
