// Talking, gifts and stores: prices by the active character's charisma and intelligence.
#include "world/game.h"

// STUB: built by the message commands task.
float CGame::GetPriceFactor(int) const { return 1.0f; }
