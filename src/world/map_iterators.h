// Walks over map cells: rings of growing radius around a centre, and a straight line from a start cell. Area
// powers, line effects and the script iterator commands step them one cell at a time.
#pragma once

#include <cstdint>

// Results of the Next functions.
inline constexpr int kIteratorCell = 1;
inline constexpr int kIteratorLineDone = 2;
inline constexpr int kIteratorRingsDone = 3;
// Radii are kept in a signed byte.
inline constexpr int kMaxCircleRadius = 127;

// Rings around the centre (never the centre itself): each ring's cells lie at grid distance radius, side by
// side north, east, south, west, each side walked clockwise.
class CCircleIterator {
 public:
  // Made zeroed, as ClearCircleIterator leaves it.
  void ClearCircleIterator();
  // Starts the north side of ring radius; rings go on up to maximumRadius. Both are clamped to 0-127.
  int InitCircleIterator(int radius, int maximumRadius);
  void SetCircleIteratorCentre(std::int16_t x, std::int16_t y);
  // kIteratorCell with the next cell, or kIteratorRingsDone when every ring up to the maximum was returned.
  int NextCircleIteratorPos(int* x, int* y);
  int GetCircleIteratorRadius() const { return radius; }
  void GetCircleIteratorCentre(int* x, int* y) const;

  std::int8_t radius = 0;
  // The working value of the current side's step.
  std::int8_t step = 0;
  // Runs from -radius to radius - 1 along the side.
  std::int8_t position = 0;
  // 0 north, 1 east, 2 south, 3 west.
  std::uint8_t side = 0;
  std::int16_t centreX = 0;
  std::int16_t centreY = 0;
  std::int8_t maximumRadius = 0;

 private:
  void StartSide();
};

// A straight line of cells from the start cell (the first one returned) in one direction.
class CSLineIterator {
 public:
  // Made zeroed, as ClearSLineIterator leaves it.
  void ClearSLineIterator();
  // Stores the direction (0 north, 1 east, 2 south, 3 west) and length; the count goes on from where it was.
  int InitSLineIterator(int direction, int length);
  void SetSLineIteratorStart(std::int16_t x, std::int16_t y);
  // kIteratorCell with the next cell, kIteratorLineDone after length cells, 0 for a direction outside 0-3.
  int NextSLineIteratorPos(int* x, int* y);

  std::uint8_t direction = 0;
  std::uint16_t length = 0;
  // Cells already returned.
  std::uint16_t count = 0;
  std::int16_t startX = 0;
  std::int16_t startY = 0;
};
