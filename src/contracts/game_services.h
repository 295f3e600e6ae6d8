// The services of the game object and of the player commands that the shell calls: all its roles together.
//
// The shell knows the game side only through these roles and creates the game object through CreateGameObject.
// Each role is its own interface, so a shell table or function names the one it uses.
#pragma once

#include <memory>

#include "contracts/cheat_services.h"
#include "contracts/game_file_services.h"
#include "contracts/game_option_services.h"
#include "contracts/game_world_services.h"
#include "contracts/player_command_services.h"

class CGameServices : public CGameWorldServices,
                      public CPlayerCommandServices,
                      public CGameOptionServices,
                      public CGameFileServices,
                      public CCheatServices {};

// Creates the game object; the game side provides it.
std::unique_ptr<CGameServices> CreateGameObject();
