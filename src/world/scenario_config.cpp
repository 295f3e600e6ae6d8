// The scenario configuration: "scenario1.dat", "version.dat" and "DefaultsLast.dat" set the game's rules.
#include "world/game.h"

int CGame::ReadConfigFile() { return UnbuiltService("ReadConfigFile"); }
int CGame::ReadVersionFile() { return 1; }
int CGame::LoadGameDefaultsLastFile(const char*) { return 1; }
