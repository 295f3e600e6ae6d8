// A first-person render with nested FRAME elements at depths 12 and 4, and one vector frame, each timed against a
// copy of the target; and depth 12 against depth 4, since a deeper view should cost little more.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench_ratio.h"
#include "graphics/first_person_display.h"
#include "graphics/map_set.h"
#include "graphics/vector_frame_file.h"
#include "graphics/vector_tile_file.h"

namespace {

// Walls built from a shared brick frame (nested FRAME elements), a floor and mirrored side walls.
constexpr const char* kFrames =
    "FS: 8\n"
    "F: 100 6\nCOLOR 150 60 40\nBOX 0 0 30 14\nCOLOR 90 30 20\nLINE 0 0 30 0\nLINE 0 0 0 14\nTEST\n"
    "F: 101 12\nOFFSET 0 0\nFRAME 100\nOFFSET 32 0\nFRAME 100\nOFFSET 64 0\nFRAME 100\nOFFSET 96 0\n"
    "FRAME 100\nOFFSET 16 16\nFRAME 100\nTEST\n"
    "F: 1 10\nCOLOR 110 80 60\nBOX 0 0 255 127\nFRAME 101\nOFFSET 0 32\nFRAME 101\nOFFSET 128 64\nFRAME 101\n"
    "COLOR 40 40 40\nLINE 0 0 255 127\n"
    "F: 2 4\nCOLOR 60 60 70\nBOX 0 0 255 31\nCOLOR 90 90 100\nLINE 0 31 255 31\n"
    "F: 3 8\nCOLOR 100 70 50\nVFILL 0 0 63 31\nCOLOR 70 50 30\nLINE 0 0 63 31\nLINE 0 127 63 96\nLINE 63 32 63 95\n"
    "FRAME 100\n"
    "F: 4 3\nREV 1 0 1 0\nFRAME 3\nTEST\n";

// The second number on each P line matches the ID of an F entry in kFrames: tile 2 uses frames 2,
// 3 and 4, and frame 4 is frame 3 drawn again under REV.
constexpr const char* kTiles =
    "TS: 4\n"
    "T: 1 3 1 UNBLOCKED 0 0 \"floor\"\nP: 0 2\n"
    "T: 2 3 1 UNBLOCKED 0 0 \"corridor\"\nP: 0 2\nP: 1 3\nP: 2 4\n"
    "T: 3 1 1 BLOCKED 0 0 \"wall\"\nP: 0 1\n";

// The display gets plain pointers to the sets and the map, which the scene keeps owning. It is
// declared last, so it is destroyed first, before anything it points to.
struct Scene {
  explicit Scene(int depth = 12) {
    folder = std::filesystem::temp_directory_path() / "orvanel_fp_bench";
    std::filesystem::create_directories(folder);
    // Each temporary stream closes at the end of its statement, so both files are complete on disk
    // before the loaders open them.
    std::ofstream(folder / "VFSET.dat") << kFrames;
    std::ofstream(folder / "VTSET.dat") << kTiles;
    frames.reset(LoadCreateVFrameSet(folder.string().c_str(), "VFSET.dat", nullptr));
    tiles.reset(LoadCreateVTileSet(folder.string().c_str(), "VTSET.dat"));
    // The files are needed only while loading. Removing them here lets a second Scene in the same
    // benchmark write the same path afresh.
    std::filesystem::remove_all(folder);
    // A corridor three cells wide and fourteen long; the walls beside it show on both sides.
    map = std::make_unique<CGMap>();
    map->cells = std::make_unique<CBArray>();
    map->cells->Create(3, 14, 2);
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 3; ++x) {
        // Every row reads 2, 1, 2. The IDs fit in the low byte, which comes first in a cell, so
        // the high byte stays 0.
        const std::uint8_t id = x == 1 ? 1 : 2;
        const std::uint8_t bytes[2] = {id, 0};
        map->cells->SetCell(bytes, x, y);
      }
    }
    // The middle column and the last of rows 0 to 13, set before the display receives the map.
    map->startX = 1;
    map->startY = 13;
    map->startFacing = 0;
    display.SetDepth(depth);
    display.SetBorder(kFPBorderNone, 0);
    display.Init(0, 0, 1);
    display.SetTileAndFrameSets(tiles.get(), frames.get());
    display.SetMap(map.get());
    display.CreateSTMap();
  }
  std::filesystem::path folder;
  std::unique_ptr<CVFrameSet> frames;
  std::unique_ptr<CVTileSet> tiles;
  std::unique_ptr<CGMap> map;
  CMVDisplay display;
};

std::size_t TargetBytes(const Scene& scene) { return static_cast<std::size_t>(scene.display.GetTarget()->ByteSize()); }

// SkipWithError marks the run as failed but does not return, so the line after it still executes.
void Render(benchmark::State& state, Scene& scene) {
  if (!scene.display.Render()) state.SkipWithError("render failed");
  benchmark::DoNotOptimize(scene.display.GetTarget()->Data());
}

// The scene and the copy buffers are built before the timed loop, so parsing and setup stay out of
// both times.
void BM_FirstPersonRender(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  bench::AlignedCopy copy(TargetBytes(scene));
  bench::TimeWithRatio(state, [&] { Render(state, scene); }, copy);
}
// Without UseManualTime the reported time would take in the copy as well as the render.
BENCHMARK(BM_FirstPersonRender)->ArgName("depth")->Arg(12)->Arg(4)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The ratio is depth 12's time over depth 4's.
void BM_FirstPersonDepth12OverDepth4(benchmark::State& state) {
  // Both scenes live side by side and render in turn within each iteration; a ratio of 1.2 means
  // depth 12 takes a fifth longer.
  Scene deep(12), shallow(4);
  bench::TimeWithRatio(state, [&] { Render(state, deep); }, [&] { Render(state, shallow); });
}
BENCHMARK(BM_FirstPersonDepth12OverDepth4)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Frame 1 draws frame 101 three times, and each of those draws frame 100 five times, so one call
// expands 15 nested brick frames.
void BM_RenderOneVFrame(benchmark::State& state) {
  Scene scene;
  CVFRenderer* renderer = scene.display.GetRenderer();
  bench::AlignedCopy copy(TargetBytes(scene));
  bench::TimeWithRatio(
      state,
      [&] {
        if (!renderer->RenderVFrameByID(1, 0, 0, 1.0f, 1.0f)) state.SkipWithError("render failed");
        benchmark::DoNotOptimize(scene.display.GetTarget()->Data());
      },
      copy);
}
BENCHMARK(BM_RenderOneVFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
