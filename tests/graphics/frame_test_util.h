// Shared helpers of the overhead-display tests: frames drawn by a pixel function, tiles, and 16-bit map cells.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "graphics/cell_array.h"
#include "graphics/frame_set.h"
#include "graphics/map_set.h"
#include "graphics/tile_set.h"

namespace frametest {

// 0x00RRGGBB, as the window holds a pixel.
inline std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

// Adds a w x h frame of 4-byte cells (blue, green, red, 0) to the set; pixel(id, x, y) gives cell (x, y), row 0
// the frame's first row, as 0x00RRGGBB.
template <typename PixelFn>
void AddFrame(CBArraySet* set, std::uint16_t id, int w, int h, PixelFn pixel) {
  auto* block = new std::uint8_t[static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4];
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = pixel(id, x, y);
      std::uint8_t* cell = block + (x + y * w) * 4;
      cell[0] = static_cast<std::uint8_t>(p);
      cell[1] = static_cast<std::uint8_t>(p >> 8);
      cell[2] = static_cast<std::uint8_t>(p >> 16);
      cell[3] = 0;
    }
  }
  ASSERT_EQ(set->Add(id, block), 1);
}

// A tile showing the frames in turn; the caller's set takes it.
inline CTile* MakeTile(std::initializer_list<std::uint16_t> frames, std::uint8_t blocking = kBlockingUnblocked) {
  auto* tile = new CTile;
  tile->AllocFrames(static_cast<int>(frames.size()));  // none for an empty list
  int i = 0;
  for (std::uint16_t f : frames) tile->SetFrame(i++, f);
  tile->blocking = blocking;
  return tile;
}

// Map cells are 16-bit tile IDs, low byte first.
inline void SetCell(CBArray* cells, int x, int y, std::uint16_t tile) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(tile), static_cast<std::uint8_t>(tile >> 8)};
  cells->SetCell(bytes, x, y);
}

inline std::uint16_t GetCell(const CBArray* cells, int x, int y) {
  std::uint8_t bytes[2] = {};
  cells->GetCell(bytes, x, y);
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline void FillCells(CBArray* cells, std::uint16_t tile) {
  for (int y = 0; y < cells->Height(); ++y) {
    for (int x = 0; x < cells->Width(); ++x) SetCell(cells, x, y, tile);
  }
}

// A w x h map of one tile, started at its middle cell.
inline void FillMap(CGMap* map, int w, int h, std::uint16_t tile) {
  CBArray* cells = map->CreateMapObjectArray();
  ASSERT_NE(cells, nullptr);
  ASSERT_EQ(cells->Create(w, h, 2), 1);
  FillCells(cells, tile);
  map->startX = w / 2;
  map->startY = h / 2;
}

}  // namespace frametest
