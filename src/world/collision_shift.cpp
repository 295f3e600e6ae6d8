// Collision shifts: the free cell next to a blocked arrival point, tried in the order of the shift's type.
#include <iterator>

#include "framework/console.h"
#include "world/direction_keys.h"
#include "world/game.h"

namespace {

struct Offset {
  int dx, dy;
};
constexpr Offset kN{0, -1}, kE{1, 0}, kS{0, 1}, kW{-1, 0};
constexpr Offset kNE{1, -1}, kSE{1, 1}, kSW{-1, 1}, kNW{-1, -1};

constexpr int kShiftTypes = 8;
constexpr int kNeighbours = 8;
// Types 1-4 try one side first and its two neighbours, then the diagonals, the opposite side last; 5-8 the
// same with the other hand.
constexpr Offset kShiftOrder[kShiftTypes][kNeighbours] = {
    {kS, kW, kE, kSW, kSE, kN, kNW, kNE},
    {kW, kN, kS, kNW, kSW, kE, kNE, kSE},
    {kN, kE, kW, kNE, kNW, kS, kSE, kSW},
    {kE, kS, kN, kSE, kNE, kW, kSW, kNW},
    {kS, kE, kW, kSE, kSW, kN, kNE, kNW},
    {kW, kS, kN, kSW, kNW, kE, kSE, kNE},
    {kN, kW, kE, kNW, kNE, kS, kSW, kSE},
    {kE, kN, kS, kNE, kSE, kW, kNW, kSW},
};
static_assert(std::size(kShiftOrder) == kShiftTypes);

// Sides above west are up (4) and down (5): arriving from above or below turns nothing.
constexpr int kLastSide = 5;
constexpr int kFirstMirroredType = 5;

}  // namespace

int CGame::CollisionShift(int* x, int* y, int type) {
  if (!x || !y) {
    PrintMessage("ERROR (CollisionShift): Position parameters are required");
    return 0;
  }
  if (type == 0) return 1;
  if (type < 0 || type > kShiftTypes) {
    PrintMessage("ERROR (CollisionShift): Invalid type %d", type);
    return 0;
  }
  const int movementClass = GetPartyMovementClass();
  for (const Offset& step : kShiftOrder[type - 1]) {
    const int nx = *x + step.dx, ny = *y + step.dy;
    if (nx < 0 || ny < 0 || nx >= mapWidth || ny >= mapHeight) continue;
    if (IsPosBlocked(movementClass, nx, ny)) continue;
    *x = nx;
    *y = ny;
    return 1;
  }
  return 1;
}

int CGame::BorderCollisionShift(int* x, int* y, int type, int side) {
  if (side < 0 || side > kLastSide) {
    PrintMessage("ERROR (BorderCollisionShift): Invalid border %d", side);
    return 0;
  }
  if (type < 0 || type > kShiftTypes) {
    PrintMessage("ERROR (BorderCollisionShift): Invalid type %d", type);
    return 0;
  }
  if (side > kDirectionWest || type == 0) return 1;
  // The type is written for a step north; each side turns it a quarter further, within its hand.
  const int turned = type < kFirstMirroredType ? (type + side - 1) % 4 + 1 : (type + side - 5) % 4 + 5;
  return CollisionShift(x, y, turned);
}
