// The dynamic zoom-map generator: a small battle map drawn from the source cell where a fight starts and its
// four neighbours, by the dynamic definitions, with its start cell and exits.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/map_set.h"

struct CGDynMapDef;

// Wall placements: the four sides (0 top, 1 right, 2 bottom, 3 left), then the middle row and column.
enum : int { kDynWallMiddleRow = 4, kDynWallMiddleColumn = 5, kDynWallPlacements = 6 };
// Blocked sides of a generated map.
constexpr std::uint8_t kDynBlockedTop = 1;
constexpr std::uint8_t kDynBlockedRight = 2;
constexpr std::uint8_t kDynBlockedBottom = 4;
constexpr std::uint8_t kDynBlockedLeft = 8;

// The generator's working record. The definitions and the source map stay their owners'.
struct CGDynMap {
  CGDynMap() = default;  // InitDynZoomMap
  // The new map goes with it unless it was handed over (DestroyDynZoomMap).
  ~CGDynMap() = default;
  CGDynMap(const CGDynMap&) = delete;
  CGDynMap& operator=(const CGDynMap&) = delete;

  const CGDynMapDef* defs = nullptr;
  // Its cells are read through it at each use, so a map whose cells were replaced is never read stale.
  const CGMap* sourceMap = nullptr;
  // Its cells are 16-bit tile IDs.
  std::unique_ptr<CGMap> newMap;
  std::uint16_t dataSet = 0;
  std::uint8_t blocked = 0;
};

// Back to a new record; a new map still held is freed.
void InitDynZoomMap(CGDynMap* gen);
void DestroyDynZoomMap(CGDynMap* gen);
// A new map of the definitions' size (3 to 256 on each side) with cells all 0, in place of one held. 0 with an
// error line when the definitions, the source map or its 16-bit cells are missing or the size is out of range.
int SetupDynZoomMap(CGDynMap* gen, const CGDynMapDef* defs, std::uint16_t dataSet, const CGMap* source);
// Draws the new map for the source cell (x, y), its sides turned by rotation (side s shows the neighbour in
// direction (s + rotation) mod 4: 0 north, 1 east, 2 south, 3 west). 1 ok, 0 when it is not set up or a wall
// cannot be drawn.
int GenerateDynZoomMap(CGDynMap* gen, std::int16_t x, std::int16_t y, int rotation);
// The new map starts in the middle of the side, one cell in, with one EXIT border on all eight sides.
int SetDynZoomMapStart(CGDynMap* gen, int side);
// Hands the new map over; the generator forgets it.
std::unique_ptr<CGMap> DetachDynZoomMapObject(CGDynMap* gen);
// 1 when the side (0 to 3) is blocked on the generated map.
int CheckBlocked(const CGDynMap* gen, int side);

// A source cell's tile; beyond a side the source map's border decides: FILL its fill tile, WRAP the cell from
// the other side, ECHO the nearest edge cell; any other border, or none, gives 0.
std::uint16_t GetDynSourceCell(const CGDynMap* gen, int x, int y);
// One cell, or the cells of a rectangle (corners inclusive, clipped to the map), of the new map.
int SetDynCell(CGDynMap* gen, std::uint16_t tile, int x, int y);
int FillDynRect(CGDynMap* gen, std::uint16_t tile, int x0, int y0, int x1, int y1);
// A wall's line of cells with lineTile, then its middle cell with middleTile; a tile of 0 is not drawn.
int DrawDynWall(CGDynMap* gen, int placement, std::uint16_t lineTile, std::uint16_t middleTile);
// The same with the definitions' wall tile as the line tile.
int DrawDynDefaultWall(CGDynMap* gen, int placement, std::uint16_t middleTile);
