// Fuzz target: "main.cfg" as the engine reads it at start-up, with one file it includes.
#include "shell/game_ui.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(main_cfg) {
  CFuzzRun run(data, size, 2);
  run.Write("DATA1/main.cfg", run.Part(0));
  run.Write("DATA1/inc.cfg", run.Part(1));
  CGameUI ui;
  // No path: the engine's own default, "DATA1\main.cfg".
  ui.ReadMainConfig(nullptr);
  ui.PrintConfigWarnings();
  ui.ResetMainConfig();
  return 0;
}
