// The game object until the game world is built: every operation that should act fails with an error line.
#include "world/unbuilt_game.h"

#include "framework/console.h"

int UnbuiltService(const char* operation) {
  PrintMessage("ERROR (%s): The game world is not built yet", operation);
  return 0;
}
