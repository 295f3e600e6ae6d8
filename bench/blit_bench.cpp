// A full-window blit through the platform layer, next to a plain copy of the same frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "framework/window.h"
#include "platform/headless_platform.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

void BM_PlainFrameCopy(benchmark::State& state) {
  std::vector<std::uint32_t> src(kWidth * kHeight, 0x00336699), dst(kWidth * kHeight);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), dst.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_PlainFrameCopy);

void BM_DisplayScaledBitmap(benchmark::State& state) {
  plat::Install(std::make_unique<plat::HeadlessPlatform>());
  CreateMainWindow(0, 0, kWidth + 16, kHeight + 39);
  int scale = static_cast<int>(state.range(0));
  std::vector<std::uint32_t> frame((kWidth / scale) * (kHeight / scale), 0x00336699);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DisplayScaledBitmap(frame.data(), kWidth / scale, kHeight / scale, 0, 0, scale, scale));
  }
  plat::Uninstall();
}
BENCHMARK(BM_DisplayScaledBitmap)->Arg(1)->Arg(2);

}  // namespace
