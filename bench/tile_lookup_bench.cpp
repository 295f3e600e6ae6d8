// Frame and tile lookups by ID as a screen redraw makes them (512 frames, 300 tiles), next to a plain array index
// and a linear scan over the slots; and a lookup in a set of 4,096 against one in a set of 64, which must cost
// the same.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "graphics/frame_set.h"
#include "graphics/tile_set.h"

namespace {

constexpr int kFrames = 512, kTiles = 300, kCells = 20 * 15;

// Screen cells of a varied map: every lookup misses the one-entry cache.
std::vector<std::uint16_t> ScreenIDs(int range) {
  std::vector<std::uint16_t> ids(kCells);
  std::uint32_t s = 12345;
  for (auto& id : ids) {
    s = s * 214013u + 2531011u;
    id = static_cast<std::uint16_t>(1 + (s >> 16) % static_cast<std::uint32_t>(range));
  }
  return ids;
}

void BM_FrameLookup(benchmark::State& state) {
  CBArraySet set;
  set.Init(32, 32, 4, kFrames, 0);
  for (int id = 1; id <= kFrames; ++id) set.Add(static_cast<std::uint16_t>(id), new std::uint8_t[32 * 32 * 4]);
  const std::vector<std::uint16_t> ids = ScreenIDs(kFrames);
  for (auto _ : state) {
    for (std::uint16_t id : ids) benchmark::DoNotOptimize(set.Get(id));
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_FrameLookup);

void BM_TileLookup(benchmark::State& state) {
  CTileSet set;
  set.Init(kTiles, 0, 1);
  for (int id = 1; id <= kTiles; ++id) set.Append(static_cast<std::uint16_t>(id), new CTile);
  const std::vector<std::uint16_t> ids = ScreenIDs(kTiles + 20);  // some IDs fall back to the default
  for (auto _ : state) {
    for (std::uint16_t id : ids) benchmark::DoNotOptimize(set.Get(id));
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_TileLookup);

// References: the cost of a direct index, and of the scan the index replaces.
void BM_ReferenceArrayIndex(benchmark::State& state) {
  std::vector<void*> table(65536, &state);
  const std::vector<std::uint16_t> ids = ScreenIDs(kFrames);
  for (auto _ : state) {
    for (std::uint16_t id : ids) benchmark::DoNotOptimize(table[id]);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ReferenceArrayIndex);

void BM_ReferenceLinearScan(benchmark::State& state) {
  std::vector<std::uint16_t> slots(kFrames);
  for (int i = 0; i < kFrames; ++i) slots[i] = static_cast<std::uint16_t>(i + 1);
  const std::vector<std::uint16_t> ids = ScreenIDs(kFrames);
  for (auto _ : state) {
    for (std::uint16_t id : ids) {
      int found = -1;
      for (int i = 0; i < kFrames; ++i) {
        if (slots[i] == id) {
          found = i;
          break;
        }
      }
      benchmark::DoNotOptimize(found);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ReferenceLinearScan);

// Sets of size frames and tiles with IDs 1 to size.
struct Sets {
  explicit Sets(int size) {
    frames.Init(4, 4, 4, size, 0);
    tiles.Init(size, 0, 1);
    for (int id = 1; id <= size; ++id) {
      frames.Add(static_cast<std::uint16_t>(id), new std::uint8_t[4 * 4 * 4]);
      tiles.Append(static_cast<std::uint16_t>(id), new CTile);
    }
  }
  CBArraySet frames;
  CTileSet tiles;
};

constexpr int kSmallSet = 64, kLargeSet = 4096;
// Each timing covers this many passes over a screen, so the clock's own cost stays small beside it.
constexpr int kPasses = 64;

template <class Lookup>
void LookupRatio(benchmark::State& state, Lookup lookup) {
  const auto small = std::make_unique<Sets>(kSmallSet), large = std::make_unique<Sets>(kLargeSet);
  const std::vector<std::uint16_t> smallIDs = ScreenIDs(kSmallSet), largeIDs = ScreenIDs(kLargeSet);
  const auto passes = [&](const Sets& sets, const std::vector<std::uint16_t>& ids) {
    for (int pass = 0; pass < kPasses; ++pass) {
      for (std::uint16_t id : ids) benchmark::DoNotOptimize(lookup(sets, id));
    }
  };
  bench::TimeWithRatio(state, [&] { passes(*large, largeIDs); }, [&] { passes(*small, smallIDs); });
  state.SetItemsProcessed(state.iterations() * kCells * kPasses);
}

void BM_FrameLookupLargeSet(benchmark::State& state) {
  LookupRatio(state, [](const Sets& s, std::uint16_t id) { return s.frames.Get(id); });
}
BENCHMARK(BM_FrameLookupLargeSet)->UseManualTime();

void BM_TileLookupLargeSet(benchmark::State& state) {
  LookupRatio(state, [](const Sets& s, std::uint16_t id) { return s.tiles.Get(id); });
}
BENCHMARK(BM_TileLookupLargeSet)->UseManualTime();

}  // namespace
