// Generator of the sample scenario's first-person dungeon cells (run by hand; its output lives in game/DATA1).
// Usage: make_sample_dungeon <folder>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "sample_cells.h"

namespace {

// Vector tile IDs of the sample vector tile set ("VTSET.dat").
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_sample_dungeon <folder>\n");
    return 2;
  }
  const std::vector<std::string> rows(std::begin(kCellar), std::end(kCellar));
  return WriteTileCells(rows, kTiles, 2, std::string(argv[1]) + "/cellar.map") ? 0 : 1;
}
