// A square map of tile cells made the game's current map by hand, for the benchmarks of the world's rules.
#pragma once

#include <cstdint>

#include "graphics/cell_array.h"
#include "graphics/map_set.h"
#include "world/game.h"

namespace bench {

// side x side cells, each holding tileAt(x, y); the map's cells and tile data become the game's.
template <class TileAt>
CGMap* InstallGameMap(CGame& game, int side, TileAt tileAt) {
  game.map.reset(new CGMap);
  CBArray* cells = game.map->CreateMapObjectArray();
  cells->Create(side, side, 2);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const std::uint16_t tile = tileAt(x, y);
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(tile & 0xFF), static_cast<std::uint8_t>(tile >> 8)};
      cells->SetCell(bytes, x, y);
    }
  }
  game.ReadMapCells();
  return game.map.get();
}

}  // namespace bench
