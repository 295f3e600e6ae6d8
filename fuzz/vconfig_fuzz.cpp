// Fuzz target: the first-person display's "VConfig.dat", and the display it sets up made and drawn once.
#include "graphics/first_person_display.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(vconfig) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/VConfig.dat", run.Part(0));
  CMVDisplay display;
  LoadCVMDisplayConfig(&display, 1);
  // What the engine does next with what was read: the target, view map and placements sized, a frame drawn.
  if (display.Init(0, 0, 1)) display.Render();
  return 0;
}
