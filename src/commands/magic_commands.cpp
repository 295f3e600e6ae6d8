// The magic and time commands: casting simple and complex spells, readying a spell, negating time, lighting.
#include "world/game.h"

// STUB: built by the magic commands task.
int CGame::Cast() { return UnbuiltService("Cast"); }
int CGame::CastSSpell() { return UnbuiltService("CastSSpell"); }
int CGame::CastCSpell() { return UnbuiltService("CastCSpell"); }
int CGame::Magic() { return UnbuiltService("Magic"); }
int CGame::Negate() { return UnbuiltService("Negate"); }
int CGame::Ignite() { return UnbuiltService("Ignite"); }
