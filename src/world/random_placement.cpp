// Random free cells of the current map for a movement class.
#include <algorithm>
#include <cstdint>

#include "framework/console.h"
#include "framework/random.h"
#include "world/game.h"

namespace {

// Random cells tried before the walk over the map in reading order.
constexpr std::int64_t kRandomTries = 10;

}  // namespace

int CGame::FindRandomFreePos(int movementClass, int* x, int* y) const {
  if (!x || !y) {
    PrintMessage("ERROR (FindRandomFreePos): Missing param(s)");
    return 0;
  }
  if (mapWidth <= 0 || mapHeight <= 0) return 0;
  const int moveClass = movementClass == kMoveClassNone ? kMoveClassEmpty : movementClass;
  // Counted in 64 bits: the product of two 32-bit sides does not fit 32.
  const std::int64_t cells = static_cast<std::int64_t>(mapWidth) * mapHeight;
  const std::int64_t tries = std::min(kRandomTries, cells - 1);
  int cx = 0, cy = 0;
  for (std::int64_t i = 0; i < tries; ++i) {
    cx = RandomInt(0, mapWidth - 1);
    cy = RandomInt(0, mapHeight - 1);
    if (!IsCreaturePosBlocked(moveClass, cx, cy)) {
      *x = cx;
      *y = cy;
      return 1;
    }
  }
  // No random try was made on a map of one cell: the walk's start is then the cell to test itself.
  if (tries == 0 && !IsCreaturePosBlocked(moveClass, cx, cy)) {
    *x = cx;
    *y = cy;
    return 1;
  }
  // From the last random cell on, every other cell once.
  for (std::int64_t i = 0; i < cells - 1; ++i) {
    if (++cx >= mapWidth) {
      cx = 0;
      if (++cy >= mapHeight) cy = 0;
    }
    if (!IsCreaturePosBlocked(moveClass, cx, cy)) {
      *x = cx;
      *y = cy;
      return 1;
    }
  }
  return 0;
}
