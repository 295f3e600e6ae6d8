// Fuzz target: the saved state of a trigger list applied to the list and map it belongs to, saved again,
// applied once more and saved a last time.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "data/qmap.h"
#include "data/trigger_save.h"
#include "data/triggers.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(trigger_save) {
  CFuzzRun run(data, size, 2);
  run.Write("save/Default1/trigsave1.dat", run.Part(0));
  run.Write("DATA1/triglist1.dat", run.Part(1));
  CQMap qmap;
  if (!qmap.SetupQMap(8, 8, 16)) return 0;
  // A list that does not load still meets its saved state: the loader must refuse it safely.
  CTriggerListPtr list(LoadTriggerListFile(1, 1, &qmap, nullptr));
  if (!LoadSavedTriggerListFromFolder("save/Default1", 1, list.get(), &qmap)) return 0;
  for (const char* folder : {"first", "second"}) run.MakeDir(folder);
  if (!SaveTriggerListToFolder("first", 1, list.get(), &qmap) ||
      !LoadSavedTriggerListFromFolder("first", 1, list.get(), &qmap) ||
      !SaveTriggerListToFolder("second", 1, list.get(), &qmap))
    return 0;
  // A saved state applied again changes nothing, so it saves to the same bytes.
  if (run.Read("first/trigsave1.dat") != run.Read("second/trigsave1.dat")) {
    std::fprintf(stderr, "saved trigger state: a save does not read back to itself\n");
    std::abort();
  }
  return 0;
}
