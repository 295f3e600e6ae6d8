// Fuzz target: a data set's "keymap.dat", loaded and split into its two key maps as the game start does.
#include "shell/key_map.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(keymap) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/keymap.dat", run.Part(0));
  KeyMapPtr unused, override;
  InitKeymaps(1, &unused, &override);
  return 0;
}
