// Walks over map cells: rings of growing radius around a centre, and a straight line from a start cell. Area
// powers, line effects and the script iterator commands step them one cell at a time.
#include "world/map_iterators.h"

#include "world/direction_keys.h"

namespace {

constexpr int kSideWest = 3;

int ClampRadius(int radius) {
  if (radius < 0) return 0;
  return radius > kMaxCircleRadius ? kMaxCircleRadius : radius;
}

void Deliver(int cellX, int cellY, int* x, int* y) {
  if (x) *x = cellX;
  if (y) *y = cellY;
}

}  // namespace

void CCircleIterator::ClearCircleIterator() { *this = CCircleIterator{}; }

int CCircleIterator::InitCircleIterator(int startRadius, int maxRadius) {
  // A CIRCLE power hands its 16-bit value through; the ring fields are signed bytes.
  radius = static_cast<std::int8_t>(ClampRadius(startRadius));
  maximumRadius = static_cast<std::int8_t>(ClampRadius(maxRadius));
  side = 0;
  StartSide();
  return 1;
}

void CCircleIterator::StartSide() {
  step = radius;
  position = static_cast<std::int8_t>(-radius);
}

void CCircleIterator::SetCircleIteratorCentre(std::int16_t x, std::int16_t y) {
  centreX = x;
  centreY = y;
}

void CCircleIterator::GetCircleIteratorCentre(int* x, int* y) const { Deliver(centreX, centreY, x, y); }

int CCircleIterator::NextCircleIteratorPos(int* x, int* y) {
  // Every pass either steps along a side (at most 2 x 127 + 1 per side) or moves to the next side or ring, and
  // the rings stop at the maximum, so the loop ends.
  for (;;) {
    if (position >= radius) {
      if (side < kSideWest) {
        ++side;
      } else if (radius >= maximumRadius) {
        return kIteratorRingsDone;
      } else {
        ++radius;
        side = 0;
      }
      StartSide();
      continue;
    }
    // The step traces the ring's outline: its half is how far the side bulges in from the square's edge.
    const int d = radius - step / 2;
    const int p = position;
    const bool yields = d >= step && d > p;
    step = static_cast<std::int8_t>(position < 0 ? step - 1 : step + 1);
    ++position;
    if (!yields) continue;
    switch (side) {
      case 0:
        Deliver(centreX + p, centreY - d, x, y);
        break;
      case 1:
        Deliver(centreX + d, centreY + p, x, y);
        break;
      case 2:
        Deliver(centreX - p, centreY + d, x, y);
        break;
      default:
        Deliver(centreX - d, centreY - p, x, y);
        break;
    }
    return kIteratorCell;
  }
}

void CSLineIterator::ClearSLineIterator() { *this = CSLineIterator{}; }

int CSLineIterator::InitSLineIterator(int lineDirection, int lineLength) {
  direction = static_cast<std::uint8_t>(lineDirection);
  length = static_cast<std::uint16_t>(lineLength);
  return 1;
}

void CSLineIterator::SetSLineIteratorStart(std::int16_t x, std::int16_t y) {
  startX = x;
  startY = y;
}

int CSLineIterator::NextSLineIteratorPos(int* x, int* y) {
  if (count >= length) return kIteratorLineDone;
  int dx = 0;
  int dy = 0;
  if (!GetDirectionOffset(direction, &dx, &dy)) return 0;
  Deliver(startX + dx * count, startY + dy * count, x, y);
  ++count;
  return kIteratorCell;
}
