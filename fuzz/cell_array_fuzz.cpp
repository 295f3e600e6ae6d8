// Fuzz target: one cell-array file, loaded, saved and loaded again.
#include "graphics/cell_array.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(cell_array) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/1.til", run.Part(0));
  CBArray array;
  if (!array.Load("DATA1\\1.til")) return 0;
  CBArray again;
  if (array.Save("DATA1\\again.til")) again.Load("DATA1\\again.til");
  return 0;
}
