// Fuzz target: the space locations "space.dat", loaded by its data-set loader and searched by map and place.
#include "data/space_locations.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(space) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/space.dat", run.Part(0));
  CVPList* list = LoadSpaceDefsFile(1);
  if (!list) return 0;
  if (const auto* first = static_cast<const CGSpaceLoc*>(list->Find(1))) {
    FindSpaceLocByMap(list, first->mapID);
    FindSpaceLocAt(list, first->x, first->y, first->z);
  }
  FindSpaceLocByMap(list, 0);
  FreeSpaceDefs(list);
  return 0;
}
