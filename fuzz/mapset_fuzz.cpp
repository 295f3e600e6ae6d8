// Fuzz target: a data set's "MAPSET.dat" and the map cell files it names ("1.map", "2.map", ... from the
// input), each map loaded, saved to the current game and loaded again from the saved copy.
#include <string>

#include "graphics/map_set.h"
#include "support/fuzz_run.h"

// The map cell files the input may hold after the map-set file; maps 1 to this are loaded.
constexpr std::size_t kMaxMapFiles = 4;

ORVANEL_FUZZ_TARGET(mapset) {
  CFuzzRun run(data, size, kMaxMapFiles + 1);
  run.Write("DATA1/MAPSET.dat", run.Part(0));
  for (std::size_t i = 1; i < run.PartCount(); ++i) run.Write("DATA1/" + std::to_string(i) + ".map", run.Part(i));
  run.MakeDir("save/Default1");
  for (std::uint16_t id = 1; id <= kMaxMapFiles; ++id) {
    std::unique_ptr<CGMap> map;
    if (!LoadCreateMap(&map, 1, id)) continue;
    std::unique_ptr<CGMap> again;
    if (SaveMap(map.get(), 1)) LoadCreateMap(&again, 1, id);
  }
  return 0;
}
