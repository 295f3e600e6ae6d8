// Fuzz target: a script file of a data set and one file it includes, loaded (never run) and freed.
#include "script/script_loader.h"
#include "support/fuzz_run.h"

ORVANEL_FUZZ_TARGET(script) {
  CFuzzRun run(data, size, 2);
  run.Write("DATA1/script1.dat", run.Part(0));
  run.Write("DATA1/inc.dat", run.Part(1));
  FreeScriptProgram(LoadScriptFileByNumber(1, 1));
  return 0;
}
