// Fuzz target: dynamic zoom-map definitions "dynmapdef1.dat", loaded and used to draw a battle map from a
// 3 x 3 source map whose tiles (and border) come from the second part, in every rotation.
#include <cstdint>
#include <memory>
#include <string>

#include "data/dyn_map_defs.h"
#include "data/dyn_zoom_map.h"
#include "graphics/cell_array.h"
#include "support/fuzz_run.h"

namespace {

constexpr int kSourceSide = 3;

// Two bytes a tile, low byte first, then the border's view kind and fill tile; missing bytes are 0.
std::unique_ptr<CGMap> MakeSource(const std::string& bytes) {
  auto byteAt = [&](std::size_t i) -> std::uint8_t { return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0; };
  auto map = std::make_unique<CGMap>();
  CBArray* cells = map->CreateMapObjectArray();
  if (!cells || !cells->Create(kSourceSide, kSourceSide, 2)) return nullptr;
  std::size_t at = 0;
  for (int y = 0; y < kSourceSide; ++y) {
    for (int x = 0; x < kSourceSide; ++x, at += 2) {
      const std::uint8_t tile[2] = {byteAt(at), byteAt(at + 1)};
      cells->SetCell(tile, x, y);
    }
  }
  CGMapBorder* border = map->CreateBorder();
  if (!border) return nullptr;
  border->viewKind = static_cast<std::uint8_t>(byteAt(at) % 4);
  border->fillTile = static_cast<std::uint16_t>(byteAt(at + 1) | byteAt(at + 2) << 8);
  map->SetMapObjectBorders(border);
  return map;
}

}  // namespace

ORVANEL_FUZZ_TARGET(dyn_map_defs) {
  CFuzzRun run(data, size, 2);
  run.Write("DATA1/dynmapdef1.dat", run.Part(0));
  DynMapDefPtr defs(LoadDynamicMapDefs(1, 1));
  if (!defs) return 0;
  std::unique_ptr<CGMap> source = MakeSource(run.Part(1));
  if (!source) return 0;
  CGDynMap gen;
  if (!SetupDynZoomMap(&gen, defs.get(), 1, source.get())) return 0;
  for (int rotation = 0; rotation < 4; ++rotation) {
    GenerateDynZoomMap(&gen, 1, 1, rotation);
    GenerateDynZoomMap(&gen, static_cast<std::int16_t>(rotation - 1), 0, rotation);
    for (int side = 0; side < 4; ++side) CheckBlocked(&gen, side);
  }
  SetDynZoomMapStart(&gen, 0);
  std::unique_ptr<CGMap> made = DetachDynZoomMapObject(&gen);
  return 0;
}
