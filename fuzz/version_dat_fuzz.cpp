// Fuzz target: a save folder's "version.dat", read, written back and read again.
#include <cstdlib>

#include "data/save_folders.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(version_dat) {
  CFuzzRun run(data, size, 1);
  run.Write("save/Default1/version.dat", run.Part(0));
  char* version = nullptr;
  ReadSaveDirVersion("save\\Default1", &version);
  // The value read must write a file that reads back.
  if (SaveVersionFileToDefault(1, version)) ReadSaveDirVersion("save\\Default1", &version);
  std::free(version);
  return 0;
}
