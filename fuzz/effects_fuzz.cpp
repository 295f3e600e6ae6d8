// Fuzz target: the effects table, with the power script a "PSCRIPT: 1" line loads.
#include "data/effects_table.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(effects) {
  CFuzzRun run(data, size, 2);
  run.Write("DATA1/effects.dat", run.Part(0));
  if (run.PartCount() > 1) run.Write("DATA1/script1.dat", run.Part(1));
  CVPList* table = nullptr;
  if (!LoadEffectTableFile(&table, 1)) return 0;
  FreeEffectTable(table);
  return 0;
}
