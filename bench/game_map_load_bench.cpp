// The game's map load of a 256 x 256 map with 1,000 creatures, from its files and back from the memory buffer,
// next to opening, reading and closing the same files with the page cache warm.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "bench_ratio.h"
#include "contracts/ui_control.h"
#include "data/map_game_data.h"
#include "graphics/overhead_display.h"
#include "world/game.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 256;
constexpr int kCreatures = 1000;
// Map 12 is loaded from its files every time; map 13, the same map held in memory, comes back from the buffer.
constexpr std::uint16_t kFileMap = 12, kBufferedMap = 13;

std::string CreatureList() {
  std::string text = "CLIST: " + std::to_string(kCreatures) + "\n";
  for (int i = 0; i < kCreatures; ++i) {
    text += "C: 0 1 " + std::to_string(i * 7 % kSide) + " " + std::to_string(i * 13 % kSide) + "; 4 0 HOSTILE\n";
  }
  return text + "END\n";
}

// A working folder holding "DATA1" with the map set, the cells and the two maps' files, and "save".
class GameMapFolder : public bench::BenchFolder {
 public:
  GameMapFolder() : BenchFolder("orvanel_game_map_load_bench") {
    MakeDir("DATA1");
    MakeDir("save");
    std::ofstream("DATA1/MAPSET.dat") << "M: 12 town ; 10 15 2\nM: 13 town ; 10 15 2\n";
    bench::SaveMapCells("DATA1/town.map", kSide);
    const std::string head = std::string(kMapGameDataHeader) + "\n\n";
    std::ofstream("DATA1/map12.dat") << head << CreatureList();
    std::ofstream("DATA1/map13.dat") << head << "GROUP: 1\nMBUFFER: 1\n" << CreatureList();
  }
};

// Argument: 0 from the files, 1 from the memory buffer (the map is left, buffered, and loaded back).
void BM_GameMapLoad(benchmark::State& state) {
  const bool buffered = state.range(0) != 0;
  GameMapFolder folder;
  CMDisplay display;
  CGameUIControl control;
  CGame game;
  game.uiControl = &control;
  game.overheadDisplay = &display;
  const std::uint16_t mapId = buffered ? kBufferedMap : kFileMap;
  if (!game.LoadMap(mapId) || !game.creatureObjs || game.mapWidth != kSide) {
    state.SkipWithError("the map does not load");
    return;
  }
  const char* mapFile = buffered ? "DATA1/map13.dat" : "DATA1/map12.dat";
  std::vector<char> mapSet(fs::file_size("DATA1/MAPSET.dat")), cells(fs::file_size("DATA1/town.map")),
      objects(fs::file_size(mapFile));
  bench::TimeWithRatio(
      state,
      [&] {
        if (buffered) benchmark::DoNotOptimize(game.LeaveMap(0));
        benchmark::DoNotOptimize(game.LoadMap(mapId));
      },
      [&] {
        bench::ReadFile("DATA1/MAPSET.dat", &mapSet);
        bench::ReadFile("DATA1/town.map", &cells);
        bench::ReadFile(mapFile, &objects);
      });
  if (!game.map || game.map->id != mapId) state.SkipWithError("a load failed");
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(mapSet.size() + cells.size() + objects.size()));
}
BENCHMARK(BM_GameMapLoad)->ArgNames({"buffer"})->Arg(0)->Arg(1)->UseManualTime();

}  // namespace
