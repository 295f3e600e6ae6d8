// Fuzz target: a trigger list with its zones on a small map, with one file it includes and one script file a
// trigger names.
#include "data/qmap.h"
#include "data/triggers.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(triggers) {
  CFuzzRun run(data, size, 3);
  run.Write("DATA1/triglist1.dat", run.Part(0));
  run.Write("DATA1/inc.dat", run.Part(1));
  run.Write("DATA1/script1.dat", run.Part(2));
  CQMap qmap;
  if (!qmap.SetupQMap(8, 8, 16)) return 0;
  CVPList* zones = nullptr;
  CTriggerListPtr list(LoadTriggerListFile(1, 1, &qmap, &zones));
  FreeTriggerZoneList(zones);
  return 0;
}
