// Fuzz target: static zoom-map definitions "zoommapdef1.dat", loaded and searched with each definition's own
// criteria, with and without the condition.
#include "data/zoom_map_defs.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(zoom_map_defs) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/zoommapdef1.dat", run.Part(0));
  ZoomMapDefsPtr defs(LoadZoomMapDefs(1, 1));
  if (!defs) return 0;
  // The list holds at most 65535 positions; each search walks it once.
  for (int position = 1; position <= defs->GetCount() && position <= 64; ++position) {
    const auto* def = static_cast<const CGZoomMapDef*>(defs->Find(position));
    if (!def) continue;
    for (bool condition : {false, true}) {
      FindZoomMapDef(defs.get(), def->partyTerrain, def->enemyTerrain, def->partyTile, def->enemyTile,
                     def->thirdTile, def->enemyDef, def->vehicleType, def->enemyType, condition);
    }
  }
  FindZoomMapDef(defs.get(), 0, 0, 0, 0, 0, 0, 0, 0, false);
  return 0;
}
