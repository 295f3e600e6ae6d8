// Fuzz target: a map file's game data with one file it includes, saved and read back.
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "data/map_game_data.h"
#include "support/fuzz_run.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

ORVANEL_FUZZ_TARGET(map_game_data) {
  CFuzzRun run(data, size, 2);
  run.Write("DATA1/map1.dat", run.Part(0));
  run.Write("DATA1/inc.dat", run.Part(1));
  MapGameDataPtr loaded(LoadMapGameDatFromDataMap(1, 1));
  if (!loaded) return 0;
  if (!SaveMapGameDat(loaded.get(), "first.dat")) return 0;
  // What a save holds reads back to the same settings, so saving them again gives the same bytes.
  MapGameDataPtr again(LoadMapGameDat("first.dat", 1));
  if (!again || !SaveMapGameDat(again.get(), "second.dat")) return 0;
  if (ReadAll(run.Path("first.dat")) != ReadAll(run.Path("second.dat"))) {
    std::fprintf(stderr, "map game data: a saved head does not read back to itself\n");
    std::abort();
  }
  return 0;
}
