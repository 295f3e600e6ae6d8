// A full-window blit through the platform layer at scales 1, 2 and 3, timed against a plain copy of the frame it
// writes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "framework/window.h"
#include "platform/headless_platform.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

void BM_DisplayScaledBitmap(benchmark::State& state) {
  plat::Install(std::make_unique<plat::HeadlessPlatform>());
  CreateMainWindow(0, 0, kWidth + 16, kHeight + 39);
  const int scale = static_cast<int>(state.range(0));
  const int width = kWidth / scale, height = kHeight / scale;
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) * height, 0x00336699);
  bench::AlignedCopy copy(static_cast<std::size_t>(width) * scale * height * scale * sizeof(std::uint32_t));
  bench::TimeWithRatio(
      state, [&] { benchmark::DoNotOptimize(DisplayScaledBitmap(frame.data(), width, height, 0, 0, scale, scale)); },
      copy);
  plat::Uninstall();
}
BENCHMARK(BM_DisplayScaledBitmap)->ArgName("scale")->Arg(1)->Arg(2)->Arg(3)->UseManualTime();

}  // namespace
