// Generator of the sample scenario's first-person dungeon cells (run by hand; its output lives in game/DATA1).
// Usage: make_sample_dungeon <folder>
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/last_error.h"
#include "graphics/cell_array.h"

namespace {

// Vector tile IDs of the sample vector tile set ("VTSET.dat").
struct TileChar {
  char c;
  std::uint16_t tile;
};
constexpr TileChar kTiles[] = {{'.', 1}, {'#', 2}, {'D', 3}};

// The cellar; row 0 is the northern edge.
constexpr const char* kCellar[] = {
    "#######",
    "#...#.#",
    "#.#.#.#",
    "#.#D#.#",
    "#.....#",
    "###.###",
    "#.....#",
    "#######",
};

std::uint16_t TileOf(char c) {
  for (const TileChar& t : kTiles) {
    if (t.c == c) return t.tile;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_sample_dungeon <folder>\n");
    return 2;
  }
  const int height = static_cast<int>(sizeof(kCellar) / sizeof(kCellar[0]));
  const int width = static_cast<int>(std::string(kCellar[0]).size());
  CBArray cells;
  if (!cells.Create(width, height, 2)) return 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint16_t tile = TileOf(kCellar[y][x]);
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(tile & 0xFF), static_cast<std::uint8_t>(tile >> 8)};
      cells.SetCell(bytes, x, y);
    }
  }
  const std::string path = std::string(argv[1]) + "/cellar.map";
  if (!cells.Save(path.c_str())) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), GetLastErrorText());
    return 1;
  }
  return 0;
}
