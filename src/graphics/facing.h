// Facings of a figure, a view or a link target: 0 to 3, and the value that stands for none.
#pragma once

#include <cstdint>

constexpr std::uint8_t kNoFacing = 255;

// One map step in the direction of each facing: north, east, south, west (y grows southward).
struct CFacingStep {
  int dx;
  int dy;
};
inline constexpr CFacingStep kFacingSteps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
