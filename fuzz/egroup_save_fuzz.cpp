// Fuzz target: the zoom-map encounter list save "egsave1.dat": loaded, saved into another folder and loaded
// again; what the engine wrote must read back to the same file.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/zm_encounter_list.h"
#include "framework/owned_ptr.h"
#include "support/fuzz_run.h"

using ListPtr = COwnedPtr<CVPILinkedList, FreeZMEncList>;

ORVANEL_FUZZ_TARGET(egroup_save) {
  CFuzzRun run(data, size, 1);
  run.Write("SAVE/egsave1.dat", run.Part(0));
  run.MakeDir("FIRST");
  run.MakeDir("SECOND");
  ListPtr loaded(LoadZMEncListFromFolder("SAVE", 1));
  if (!loaded) return 0;
  DebugListZMEncList(loaded.get());
  if (!SaveZMEncListToFolder("FIRST", 1, loaded.get())) return 0;
  ListPtr again(LoadZMEncListFromFolder("FIRST", 1));
  if (!again || !SaveZMEncListToFolder("SECOND", 1, again.get())) {
    std::fprintf(stderr, "egroup_save: a saved list did not load or save again\n");
    std::abort();
  }
  if (run.Read(ZMEncSavePathInFolder("FIRST", 1)) != run.Read(ZMEncSavePathInFolder("SECOND", 1))) {
    std::fprintf(stderr, "egroup_save: a saved list changed when saved again\n");
    std::abort();
  }
  RemoveZMEncEntry(again.get(), 1);
  return 0;
}
