// Fuzz target: the terrain capabilities of "TerrainInfo.dat".
#include "data/terrain_info.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(terrain_info) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/TerrainInfo.dat", run.Part(0));
  CGTerrainGroupInfo* info = LoadTerrainGroupInfo(1);
  // A lookup walks every group and entry the load kept.
  for (const std::uint16_t movementClass : {0, 5, 1000, 65535}) {
    for (const std::uint16_t terrain : {0, 6, 100, 65535}) GetTerrainCapability(info, movementClass, terrain);
  }
  FreeTerrainGroupInfo(info);
  return 0;
}
