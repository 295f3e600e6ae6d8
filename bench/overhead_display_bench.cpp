// The overhead display's redraw, animation step and screen maps (15 x 11 cells of 32 x 32 frames, scale 2, 300
// distinct tiles), each next to a plain copy of as many bytes as it writes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "framework/window.h"
#include "graphics/frame_set.h"
#include "graphics/map_set.h"
#include "graphics/overhead_display.h"
#include "graphics/tile_set.h"
#include "platform/headless_platform.h"

namespace {

constexpr int kColumns = 15, kRows = 11, kFrame = 32, kScale = 2, kTiles = 300;
constexpr int kMapWidth = 20, kMapHeight = 15;
// What one full redraw puts on the window, and what the screen maps hold.
constexpr std::size_t kWindowBytes = std::size_t{kColumns} * kFrame * kScale * kRows * kFrame * kScale * 4;
constexpr std::size_t kSTMapBytes = std::size_t{kColumns} * kRows * 2;
constexpr std::size_t kSFMapBytes = std::size_t{kColumns} * kRows * 2 * sizeof(void*);

// A headless window, 300 tiles of one or two frames each, and a map whose cells are all different tiles.
class Scene {
 public:
  Scene() {
    plat::Install(std::make_unique<plat::HeadlessPlatform>());
    CreateMainWindow(0, 0, kColumns * kFrame * kScale + 16, kRows * kFrame * kScale + 39);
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
    CBArray* cells = map_.CreateMapObjectArray();
    cells->Create(kMapWidth, kMapHeight, 2);
    for (int y = 0; y < kMapHeight; ++y) {
      for (int x = 0; x < kMapWidth; ++x) {
        const int id = 1 + (x + y * kMapWidth) % kTiles;
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
        cells->SetCell(bytes, x, y);
      }
    }
    map_.startX = kMapWidth / 2;
    map_.startY = kMapHeight / 2;
    display.SetTileAndFrameSets(&tiles_, &frames_);
    display.SetGeometry(0, 0, kColumns, kRows, kScale);
    display.SetMap(&map_);
    display.CreateSTMap();
    display.CreateSFMap();
  }
  ~Scene() { plat::Uninstall(); }

  CMDisplay display;

 private:
  CBArraySet frames_;
  CTileSet tiles_;
  CGMap map_;
};

void BM_OverheadRefresh(benchmark::State& state) {
  Scene scene;
  scene.display.SetFSBMode(static_cast<std::uint8_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(scene.display.Refresh());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWindowBytes));
}
BENCHMARK(BM_OverheadRefresh)->ArgName("fsb")->Arg(0)->Arg(1);

void BM_OverheadAnimationStep(benchmark::State& state) {
  Scene scene;
  scene.display.SetFSBMode(static_cast<std::uint8_t>(state.range(0)));
  std::uint32_t tick = 0;
  for (auto _ : state) benchmark::DoNotOptimize(scene.display.Animate(tick++));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWindowBytes));
}
BENCHMARK(BM_OverheadAnimationStep)->ArgName("fsb")->Arg(0)->Arg(1);

// Composing the buffer alone, without the blit.
void BM_OverheadRenderFSBuffer(benchmark::State& state) {
  Scene scene;
  scene.display.SetFSBMode(1);
  for (auto _ : state) benchmark::DoNotOptimize(scene.display.RenderFSBuffer());
}
BENCHMARK(BM_OverheadRenderFSBuffer);

void BM_OverheadCreateSTMap(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) benchmark::DoNotOptimize(scene.display.CreateSTMap());
}
BENCHMARK(BM_OverheadCreateSTMap);

void BM_OverheadCreateSFMap(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) benchmark::DoNotOptimize(scene.display.CreateSFMap());
}
BENCHMARK(BM_OverheadCreateSFMap);

// References: a plain copy of as many bytes (the window's pixels, the tile map, the frame and tile maps, and
// the unscaled buffer).
void BM_OverheadReferenceMemcpy(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  std::vector<std::uint8_t> source(bytes, 0x5a), dest(bytes);
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), bytes);
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_OverheadReferenceMemcpy)
    ->Arg(static_cast<std::int64_t>(kWindowBytes))
    ->Arg(static_cast<std::int64_t>(kWindowBytes / (kScale * kScale)))
    ->Arg(static_cast<std::int64_t>(kSTMapBytes))
    ->Arg(static_cast<std::int64_t>(kSFMapBytes));

}  // namespace
