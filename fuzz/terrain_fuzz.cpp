// Fuzz target: the terrain groups of "Terrain.dat".
#include "data/terrain_groups.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(terrain) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/Terrain.dat", run.Part(0));
  CVPIList* groups = LoadTerrainDefsFile(1);
  // A lookup walks what the load kept.
  for (const std::uint16_t id : {0, 1, 1000, 65535}) GetTerrainGroup(groups, id);
  FreeTerrainDefs(groups);
  return 0;
}
