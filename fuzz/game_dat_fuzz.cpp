// Fuzz target: the saved shell state "save/game.dat", read, written back and read again.
#include "shell/game_ui.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(game_dat) {
  CFuzzRun run(data, size, 1);
  run.Write("save/game.dat", run.Part(0));
  CGameUI ui;
  ui.LoadGameState();
  // The name kept must write a file that reads back.
  if (ui.SaveGameState()) ui.LoadGameState();
  return 0;
}
