// Map load through the map set (64 x 64 and 256 x 256 cells), next to opening, reading and closing the same two
// files with the page cache warm: the floor a load cannot beat.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "bench_ratio.h"
#include "graphics/map_set.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kMapID = 12;

// A map set of several sections with borders and links; the loaded map's section lies in the middle.
std::string MapSetText() {
  std::string text = "# The maps of the benchmark's data set.\n";
  for (int id = 1; id <= 24; ++id) {
    const std::string name = id == kMapID ? "town" : "area" + std::to_string(id);
    text += "M: " + std::to_string(id) + " " + name + " ; 10 15 2\n";
    text += "B: N S ; WRAP ; WRAP\n";
    text += "B: E ; FILL 40 ; EXIT 3 5 7 1\n";
    text += "BMESSAGE: \"The road runs on.\"\n";
    text += "DRB: W 5 5\n";
    text += "UDB: U\nUDBMAP: 13\n";
  }
  return text;
}

// A working folder holding "DATA1" with the map set and the map's cells, and "save"; with currentGame the
// current game's folder exists too (without a saved copy of the map), as during play.
class MapFolder : public bench::BenchFolder {
 public:
  MapFolder(int side, bool currentGame) : BenchFolder("orvanel_map_load_bench") {
    MakeDir("DATA1");
    MakeDir("save");
    if (currentGame) MakeDir("save/Default1");
    std::ofstream("DATA1/MAPSET.dat") << MapSetText();
    bench::SaveMapCells("DATA1/town.map", side);
  }
};

// Arguments: the map's side, and whether the current game's folder exists.
void BM_MapLoad(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  MapFolder folder(side, state.range(1) != 0);
  std::vector<char> mapSet(fs::file_size("DATA1/MAPSET.dat")), cells(fs::file_size("DATA1/town.map"));
  std::unique_ptr<CGMap> probe;
  if (!LoadCreateMap(&probe, 1, kMapID) || probe->cells->Width() != side) {
    state.SkipWithError("the map does not load");
    return;
  }
  bench::TimeWithRatio(
      state,
      [] {
        std::unique_ptr<CGMap> map;
        benchmark::DoNotOptimize(LoadCreateMap(&map, 1, kMapID));
      },
      [&] {
        bench::ReadFile("DATA1/MAPSET.dat", &mapSet);
        bench::ReadFile("DATA1/town.map", &cells);
      });
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(mapSet.size() + cells.size()));
}
BENCHMARK(BM_MapLoad)->ArgNames({"side", "game"})->Args({64, 0})->Args({256, 0})->Args({64, 1})->Args({256, 1})
    ->UseManualTime();

}  // namespace
