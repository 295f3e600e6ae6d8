// Generator of the sample scenario's map cells (run by hand; its output lives in game/DATA1).
// Usage: make_sample_maps <folder>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/last_error.h"
#include "graphics/cell_array.h"

namespace {

// Tile IDs of the sample tile set ("TILESET.dat").
struct TileChar {
  char c;
  std::uint16_t tile;
};
// The characters the map drawings may use, with the tile ID each one stands for.
constexpr TileChar kTiles[] = {{'.', 1}, {'~', 2}, {'#', 3}};

struct MapArt {
  // Also the output file's base name: "vale" is written as vale.map.
  const char* name;
  std::vector<std::string> rows;  // row 0 is the northern edge
};

// Rows within a map must be equally long, since the first row sets the width for all; here vale is
// 16 by 12 and town 12 by 12.
const MapArt kMaps[] = {
    {"vale",
     {
         "................",
         "..~~~~..........",
         ".~~~~~~.........",
         "..~~~~.....#....",
         "...~~......#....",
         "................",
         "................",
         "................",
         "........##.##...",
         "........#...#...",
         "........#####...",
         "................",
     }},
    {"town",
     {
         "............",
         ".###....###.",
         ".#.#....#.#.",
         "............",
         "............",
         ".....~~.....",
         ".....~~.....",
         "............",
         ".###....###.",
         ".#.#....#.#.",
         ".###....###.",
         "............",
     }},
};

std::uint16_t TileOf(char c) {
  for (const TileChar& t : kTiles) {
    if (t.c == c) return t.tile;
  }
  // A character not in the table becomes tile 1, the same as '.', so a typing slip in a drawing
  // raises no error.
  return 1;
}

// Returns 1 once the map is saved and 0 on failure; only a failed save prints a message.
int WriteMap(const MapArt& art, const std::string& folder) {
  const int height = static_cast<int>(art.rows.size());
  const int width = static_cast<int>(art.rows[0].size());
  CBArray cells;
  if (!cells.Create(width, height, 2)) return 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint16_t tile = TileOf(art.rows[y][x]);
      // Each cell is two bytes, low byte first, so tile 3 is stored as 3, 0 whatever the machine's
      // byte order.
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(tile & 0xFF), static_cast<std::uint8_t>(tile >> 8)};
      cells.SetCell(bytes, x, y);
    }
  }
  const std::string path = folder + "/" + art.name + ".map";
  if (!cells.Save(path.c_str())) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), GetLastErrorText());
    return 0;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_sample_maps <folder>\n");
    return 2;
  }
  for (const MapArt& art : kMaps) {
    // Stops at the first failure with exit code 1; maps saved before it stay on disk.
    if (!WriteMap(art, argv[1])) return 1;
  }
  return 0;
}
