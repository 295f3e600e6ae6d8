// Placement on a zoom map: the start cell of a side, and the enemy group set out in rows along a side or at a
// template's offsets from a corner, appended to a creature list.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/pointer_lists.h"

// Sides of a zoom map.
enum : int { kZMSideTop = 0, kZMSideRight, kZMSideBottom, kZMSideLeft, kZMSideCount };

// How rows are laid out: the map's "ZMCBACK" flag and its signed "ZMCWOS:" width adjustment.
struct CGZMRowOptions {
  std::uint8_t shift = 0;
  std::int8_t widthAdjust = 0;
};

// One place of a template, from the side's corner, as seen from the top side.
struct CGZMOffset {
  std::int16_t dx = 0;
  std::int16_t dy = 0;
};
struct CGZMTemplate {
  std::vector<CGZMOffset> offsets;
};

// The middle of a side, one cell in: 0 (width/2, 1), 1 (width - 2, height/2), 2 (width/2, height - 2),
// 3 (1, height/2); halves round down. 0 (x and y untouched) for another side.
int GetZMSideStart(int* x, int* y, int width, int height, int side);
// The corner a template starts from: 0 (0, 0), 1 (width - 1, 0), 2 (width - 1, height - 1), 3 (0, height - 1).
int GetZMCornerStart(int* x, int* y, int width, int height, int side);
// A new creature object of the definition at (x, y), at the list's first free position, which becomes its game
// ID. 1 ok; 0 when the list is missing or full or memory fails.
int AddZMPlacement(CVPList* list, std::uint16_t defID, std::int16_t x, std::int16_t y);

// Places count creatures in rows along the side of a width x height map (both at least 4; row length at least
// 1). With a result list (CGEncSpec pairs) the kinds come from it in order, amount by amount, and the placing
// ends when it runs out; otherwise every creature is of defID. 1 ok, 0 on failure.
int PlaceZMRows(CVPList* list, int width, int height, int count, std::uint16_t defID, const CVPList* results,
                int side, const CGZMRowOptions* options);
// Places up to count creatures at the template's offsets from the side's corner, turned for the side; kinds as
// in PlaceZMRows. 1 ok, 0 on failure.
int PlaceZMTemplate(CVPList* list, int width, int height, const CGZMTemplate* pattern, int count,
                    std::uint16_t defID, const CVPList* results, int side);
