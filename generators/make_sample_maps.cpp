// Generator of the sample scenario's map cells (run by hand; its output lives in game/DATA1).
// Usage: make_sample_maps <folder>
#include <cstdio>
#include <string>
#include <vector>

#include "sample_cells.h"

namespace {

// Tile IDs of the sample tile set ("TILESET.dat").
constexpr TileChar kTiles[] = {{'.', 1}, {'~', 2}, {'#', 3}, {'^', 10}};

struct MapArt {
  const char* name;
  std::vector<std::string> rows;  // row 0 is the northern edge
};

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
    {"cave",
     {
         "########",
         "#..^...#",
         "#.#..#.#",
         "#......#",
         "#..##..#",
         "#......#",
         "#......#",
         "###..###",
     }},
};

int WriteMap(const MapArt& art, const std::string& folder) {
  return WriteTileCells(art.rows, kTiles, 1, folder + "/" + art.name + ".map");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_sample_maps <folder>\n");
    return 2;
  }
  for (const MapArt& art : kMaps) {
    if (!WriteMap(art, argv[1])) return 1;
  }
  return 0;
}
