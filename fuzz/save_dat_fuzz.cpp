// Fuzz target: the game state file "save.dat" read into a game whose item definitions come from an
// "objdefs.dat" (the second file), written back, and read and written again: the two writes must match.
#include <cstdlib>
#include <string>

#include "data/objdefs_loader.h"
#include "support/fuzz_run.h"
#include "world/game.h"

namespace {

// The state's file as the game writes it into a folder of the scratch area.
std::string WriteBack(const CFuzzRun& run, CGame& game, const char* folder) {
  run.MakeDir(folder);
  if (!game.SaveGameDat(folder)) return {};
  return run.Read(std::string(folder) + "/save.dat");
}

void LoadItems(CGame& game) {
  CVPList* items = nullptr;
  if (LoadCreateDefs(&items, 'I', 1)) game.itemDefs.reset(items);
}

}  // namespace

ORVANEL_FUZZ_TARGET(save_dat) {
  CFuzzRun run(data, size, 2);
  run.Write("save/Default1/save.dat", run.Part(0));
  run.Write("DATA1/objdefs.dat", run.Part(1));
  CGame game;
  LoadItems(game);
  game.LoadGameDat(nullptr);
  const std::string first = WriteBack(run, game, "save/first");
  if (first.empty()) return 0;
  run.Write("save/Default1/save.dat", first);
  CGame again;
  LoadItems(again);
  again.LoadGameDat(nullptr);
  // What the game wrote must read back as the same state.
  if (WriteBack(run, again, "save/second") != first) std::abort();
  return 0;
}
