// Fuzz target: the scenario configuration "scenario1.dat", the data set's "version.dat" and the default inventory
// order of "DefaultsLast.dat", read into a game object as its tables load; the order is read against the item
// definitions of an "objdefs.dat" (the fourth file).
#include "data/objdefs_loader.h"
#include "support/fuzz_run.h"
#include "world/game.h"

ORVANEL_FUZZ_TARGET(scenario_config) {
  CFuzzRun run(data, size, 4);
  run.Write("DATA1/scenario1.dat", run.Part(0));
  run.Write("DATA1/version.dat", run.Part(1));
  run.Write("DATA1/DefaultsLast.dat", run.Part(2));
  run.Write("DATA1/objdefs.dat", run.Part(3));
  CGame game;
  game.ReadConfigFile();
  game.ReadVersionFile();
  CVPList* items = nullptr;
  if (LoadCreateDefs(&items, 'I', 1)) game.itemDefs.reset(items);
  game.LoadGameDefaultsLastFile(nullptr);
  return 0;
}
