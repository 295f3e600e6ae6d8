// Fuzz target: the saved state of a trigger list applied to the list and map it belongs to, saved again and
// applied once more.
#include <filesystem>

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
  std::error_code ignored;
  std::filesystem::create_directories(run.Path("resaved"), ignored);
  if (SaveTriggerListToFolder("resaved", 1, list.get(), &qmap))
    LoadSavedTriggerListFromFolder("resaved", 1, list.get(), &qmap);
  return 0;
}
