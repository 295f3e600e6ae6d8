// Fuzz target: a map file's game data with one file it includes, saved and read back.
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>

#include "data/map_game_data.h"
#include "support/fuzz_run.h"

namespace {

// The saved head without its battle start line: the text is read after up to 8 blanks and written after one, so
// blanks of its own at its start (or a carriage return at its end) are not carried by a save.
std::string SavedHeadWithoutText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("BSTART:", 0) != 0) out += line + "\n";
  }
  return out;
}

}  // namespace

ORVANEL_FUZZ_TARGET(map_game_data) {
  CFuzzRun run(data, size, 2);
  run.Write("DATA1/map1.dat", run.Part(0));
  run.Write("DATA1/inc.dat", run.Part(1));
  MapGameDataPtr loaded(LoadMapGameDatFromDataMap(1, 1));
  if (!loaded) return 0;
  if (!SaveMapGameDat(loaded.get(), "first.dat")) return 0;
  // What a save holds reads back to the same settings, so saving them again gives the same lines.
  MapGameDataPtr again(LoadMapGameDat("first.dat", 1));
  if (!again || !SaveMapGameDat(again.get(), "second.dat")) return 0;
  if (SavedHeadWithoutText(run.Path("first.dat")) != SavedHeadWithoutText(run.Path("second.dat"))) {
    std::fprintf(stderr, "map game data: a saved head does not read back to itself\n");
    std::abort();
  }
  return 0;
}
