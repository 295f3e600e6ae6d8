// Fuzz target: every section of "objdefs.dat" (creatures, NPCs, locations, vehicles, items), each freed by its
// kind's own free function.
#include "data/definition_records.h"
#include "data/objdefs_loader.h"
#include "support/fuzz_run.h"

namespace {

struct CSectionRow {
  char kind;
  void (*free)(CVPList*);
};

const CSectionRow kSections[] = {
    {'C', FreeCreatureDefList}, {'N', FreeNPCDefList},  {'L', FreeLocationDefList},
    {'V', FreeVehicleDefList},  {'I', FreeItemDefList},
};

}  // namespace

ORVANEL_FUZZ_TARGET(objdefs) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/objdefs.dat", run.Part(0));
  for (const CSectionRow& section : kSections) {
    CVPList* list = nullptr;
    if (LoadCreateDefs(&list, section.kind, 1)) section.free(list);
  }
  return 0;
}
