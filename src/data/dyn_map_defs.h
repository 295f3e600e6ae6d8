// Dynamic zoom-map definitions: the size, floor and wall of generated battle maps and, per source-map tile, how
// that terrain is drawn on them ("dynmapdef%d.dat").
#pragma once

#include <cstdint>
#include <memory>

#include "framework/pointer_lists.h"

// "DATA%d/dynmapdef%d.dat".
constexpr const char* kDynMapDefFilePattern = "dynmapdef%d.dat";
// A generated map needs a corner, a middle and a corner on each axis; a larger one than 256 is no zoom map.
constexpr int kMinDynMapSide = 3;
constexpr int kMaxDynMapSide = 256;

// How a terrain is drawn ("DTYPE:"). As a neighbour, kinds 0, 2, 3 and those above 5 close the side with a
// wall; 1, 4 and 5 leave it open. As the centre, 1 puts its feature in the middle, 4 fills a square with it and
// 3 is a piece of wall that joins walls of kind 2 on opposite sides.
constexpr std::uint8_t kDynDrawWall = 0;
constexpr std::uint8_t kDynDrawFeature = 1;
constexpr std::uint8_t kDynDrawWallLine = 2;
constexpr std::uint8_t kDynDrawWallPiece = 3;
constexpr std::uint8_t kDynDrawSquare = 4;
constexpr std::uint8_t kDynDrawOpen = 5;

// How one source-map tile is drawn.
struct CGDynMapEntry {
  // The lookup key.
  std::uint16_t tile = 0;
  // Drawn in a wall's middle, or as the centre feature.
  std::uint16_t featureTile = 0;
  std::uint8_t drawType = 0;
  // The radius of a square (kDynDrawSquare).
  std::uint16_t param = 0;
  // 0: the definitions' floor.
  std::uint16_t floor = 0;
};

// The definitions of one file. Owns its entries (a CVPList of CGDynMapEntry, each at the first free position).
struct CGDynMapDef {
  CGDynMapDef() = default;  // InitDynMapDefs
  ~CGDynMapDef();           // DestroyDynMapDefs
  CGDynMapDef(const CGDynMapDef&) = delete;
  CGDynMapDef& operator=(const CGDynMapDef&) = delete;

  CVPList entries;
  // The size of every generated map.
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  // The default floor and the wall tile.
  std::uint16_t floor = 0;
  std::uint16_t wall = 0;
};
using DynMapDefPtr = std::unique_ptr<CGDynMapDef>;

void InitDynMapEntry(CGDynMapEntry* entry);
// Frees the entries held, then back to the values of new definitions.
void InitDynMapDefs(CGDynMapDef* defs);
// Frees every entry and empties the list.
void DestroyDynMapDefs(CGDynMapDef* defs);

// The definitions of "DATA<dataSet>/dynmapdef<fileNumber>.dat", owned by the caller; null when the file does
// not open or is faulty (with a line), or gives no "DEFS:" line.
CGDynMapDef* LoadDynamicMapDefs(int dataSet, int fileNumber);
// The first entry for the tile, and its position when position is given; null when none.
CGDynMapEntry* FindDynMapDef(const CGDynMapDef* defs, std::uint16_t tile, int* position = nullptr);
