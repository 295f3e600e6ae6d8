// Line of sight between map cells: the line stepping that follows wrapping borders the short way.
#include "world/game.h"

// STUB: built by the tile effects task.
int CGame::CheckMapLOS(int* result, int, int, int, int) const {
  if (result) *result = 1;
  return 1;
}
