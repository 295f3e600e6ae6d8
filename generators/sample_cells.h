// Shared by the sample generators: art rows of characters written as a cell array of 2-byte tile IDs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "framework/last_error.h"
#include "graphics/cell_array.h"

// The tile ID a character of the art stands for.
struct TileChar {
  char c;
  std::uint16_t tile;
};

inline std::uint16_t TileOf(std::span<const TileChar> tiles, std::uint16_t otherTile, char c) {
  for (const TileChar& t : tiles) {
    if (t.c == c) return t.tile;
  }
  return otherTile;
}

// Saves the rows (row 0 is the northern edge) to path, little-endian IDs; characters not in tiles become
// otherTile. 0, with the reason on stderr, when the file cannot be made.
inline int WriteTileCells(const std::vector<std::string>& rows, std::span<const TileChar> tiles,
                          std::uint16_t otherTile, const std::string& path) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows[0].size());
  CBArray cells;
  if (!cells.Create(width, height, 2)) return 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint16_t tile = TileOf(tiles, otherTile, rows[y][x]);
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(tile & 0xFF), static_cast<std::uint8_t>(tile >> 8)};
      cells.SetCell(bytes, x, y);
    }
  }
  if (!cells.Save(path.c_str())) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), GetLastErrorText());
    return 0;
  }
  return 1;
}
