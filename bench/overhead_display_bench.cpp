// The overhead display's redraw, animation step and screen maps (cells of 32 x 32 frames, scale 2, 300 distinct
// tiles), each timed against a plain copy of as many bytes as it writes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench_ratio.h"
#include "framework/window.h"
#include "graphics/frame_set.h"
#include "graphics/map_set.h"
#include "graphics/overhead_display.h"
#include "graphics/tile_set.h"
#include "platform/headless_platform.h"

namespace {

constexpr int kFrame = 32, kScale = 2, kTiles = 300;

// A headless window, 300 tiles of one or two frames each, and a map a little larger than the screen whose
// cells are all different tiles.
class Scene {
 public:
  Scene(int columns, int rows) : columns_(columns), rows_(rows) {
    plat::Install(std::make_unique<plat::HeadlessPlatform>());
    CreateMainWindow(0, 0, columns * kFrame * kScale + 16, rows * kFrame * kScale + 39);
    frames_.Init(kFrame, kFrame, 4, 2 * kTiles, 0);
    tiles_.Init(kTiles, 0, 1);
    for (int id = 1; id <= 2 * kTiles; ++id) {
      auto* block = new std::uint8_t[kFrame * kFrame * 4];
      std::memset(block, id & 0xff, kFrame * kFrame * 4);
      frames_.Add(static_cast<std::uint16_t>(id), block);
    }
    for (int id = 1; id <= kTiles; ++id) {
      auto* tile = new CTile;
      const int count = id % 2 ? 1 : 2;
      tile->AllocFrames(count);
      for (int f = 0; f < count; ++f) tile->SetFrame(f, static_cast<std::uint16_t>(id + f * kTiles));
      tiles_.Append(static_cast<std::uint16_t>(id), tile);
    }
    const int mapWidth = columns + 5, mapHeight = rows + 4;
    CBArray* cells = map_.CreateMapObjectArray();
    cells->Create(mapWidth, mapHeight, 2);
    for (int y = 0; y < mapHeight; ++y) {
      for (int x = 0; x < mapWidth; ++x) {
        const int id = 1 + (x + y * mapWidth) % kTiles;
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
        cells->SetCell(bytes, x, y);
      }
    }
    map_.startX = mapWidth / 2;
    map_.startY = mapHeight / 2;
    display.SetTileAndFrameSets(&tiles_, &frames_);
    display.SetGeometry(0, 0, columns, rows, kScale);
    display.SetMap(&map_);
    display.CreateSTMap();
    display.CreateSFMap();
  }
  ~Scene() { plat::Uninstall(); }

  // What one full redraw puts on the window, what the unscaled buffer holds, and the screen maps' sizes.
  std::size_t WindowBytes() const { return BufferBytes() * kScale * kScale; }
  std::size_t BufferBytes() const { return std::size_t{4} * columns_ * kFrame * rows_ * kFrame; }
  std::size_t STMapBytes() const { return std::size_t{2} * columns_ * rows_; }
  std::size_t SFMapBytes() const { return sizeof(void*) * 2 * columns_ * rows_; }

  CMDisplay display;

 private:
  int columns_, rows_;
  CBArraySet frames_;
  CTileSet tiles_;
  CGMap map_;
};

// Arguments: drawing mode, columns, rows.
void ScreenSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"fsb", "columns", "rows"});
  for (int fsb : {0, 1}) {
    for (auto [columns, rows] : {std::pair{9, 7}, std::pair{15, 11}, std::pair{30, 22}}) {
      b->Args({fsb, columns, rows});
    }
  }
}

void BM_OverheadRefresh(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  scene.display.SetFSBMode(static_cast<std::uint8_t>(state.range(0)));
  bench::AlignedCopy copy(scene.WindowBytes());
  bench::TimeWithRatio(state, [&] { benchmark::DoNotOptimize(scene.display.Refresh()); }, copy);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scene.WindowBytes()));
}
BENCHMARK(BM_OverheadRefresh)->Apply(ScreenSizes)->UseManualTime();

void BM_OverheadAnimationStep(benchmark::State& state) {
  Scene scene(15, 11);
  scene.display.SetFSBMode(static_cast<std::uint8_t>(state.range(0)));
  bench::AlignedCopy copy(scene.WindowBytes());
  std::uint32_t tick = 0;
  bench::TimeWithRatio(state, [&] { benchmark::DoNotOptimize(scene.display.Animate(tick++)); }, copy);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scene.WindowBytes()));
}
BENCHMARK(BM_OverheadAnimationStep)->ArgName("fsb")->Arg(0)->Arg(1)->UseManualTime();

// Composing the buffer alone, without the blit, against a copy of the buffer.
void BM_OverheadRenderFSBuffer(benchmark::State& state) {
  Scene scene(15, 11);
  scene.display.SetFSBMode(1);
  bench::AlignedCopy copy(scene.BufferBytes());
  bench::TimeWithRatio(state, [&] { benchmark::DoNotOptimize(scene.display.RenderFSBuffer()); }, copy);
}
BENCHMARK(BM_OverheadRenderFSBuffer)->UseManualTime();

void BM_OverheadCreateSTMap(benchmark::State& state) {
  Scene scene(15, 11);
  bench::AlignedCopy copy(scene.STMapBytes());
  bench::TimeWithRatio(state, [&] { benchmark::DoNotOptimize(scene.display.CreateSTMap()); }, copy);
}
BENCHMARK(BM_OverheadCreateSTMap)->UseManualTime();

void BM_OverheadCreateSFMap(benchmark::State& state) {
  Scene scene(15, 11);
  bench::AlignedCopy copy(scene.SFMapBytes());
  bench::TimeWithRatio(state, [&] { benchmark::DoNotOptimize(scene.display.CreateSFMap()); }, copy);
}
BENCHMARK(BM_OverheadCreateSFMap)->UseManualTime();

}  // namespace
