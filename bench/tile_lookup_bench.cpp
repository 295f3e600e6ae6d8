// Frame and tile lookups by ID as a screen redraw makes them (512 frames, 300 tiles), and the linear scan over
// the slots they replace, each against a plain array index; and a lookup in a set of 4,096 against one in a set
// of 64, which must cost the same.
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

// Each timing covers this many passes over a screen, so the clock's own cost stays small beside it.
constexpr int kPasses = 64;

// The plain array index a lookup by ID is measured against.
class IndexBaseline {
 public:
  explicit IndexBaseline(int range) : table_(65536, this), ids_(ScreenIDs(range)) {}
  void operator()() const {
    for (int pass = 0; pass < kPasses; ++pass) {
      for (std::uint16_t id : ids_) benchmark::DoNotOptimize(table_[id]);
    }
  }

 private:
  std::vector<const void*> table_;
  std::vector<std::uint16_t> ids_;
};

template <class Lookup>
void LookupAgainstIndex(benchmark::State& state, int range, Lookup lookup) {
  const std::vector<std::uint16_t> ids = ScreenIDs(range);
  bench::TimeWithRatio(
      state,
      [&] {
        for (int pass = 0; pass < kPasses; ++pass) {
          for (std::uint16_t id : ids) benchmark::DoNotOptimize(lookup(id));
        }
      },
      IndexBaseline(range));
  state.SetItemsProcessed(state.iterations() * kCells * kPasses);
}

void BM_FrameLookup(benchmark::State& state) {
  CBArraySet set;
  set.Init(32, 32, 4, kFrames, 0);
  for (int id = 1; id <= kFrames; ++id) set.Add(static_cast<std::uint16_t>(id), new std::uint8_t[32 * 32 * 4]);
  LookupAgainstIndex(state, kFrames, [&](std::uint16_t id) { return set.Get(id); });
}
BENCHMARK(BM_FrameLookup)->UseManualTime();

void BM_TileLookup(benchmark::State& state) {
  CTileSet set;
  set.Init(kTiles, 0, 1);
  for (int id = 1; id <= kTiles; ++id) set.Append(static_cast<std::uint16_t>(id), new CTile);
  // Some IDs fall back to the default tile.
  LookupAgainstIndex(state, kTiles + 20, [&](std::uint16_t id) { return set.Get(id); });
}
BENCHMARK(BM_TileLookup)->UseManualTime();

// The scan over the slots that the index replaces, for scale.
void BM_ReferenceLinearScan(benchmark::State& state) {
  std::vector<std::uint16_t> slots(kFrames);
  for (int i = 0; i < kFrames; ++i) slots[i] = static_cast<std::uint16_t>(i + 1);
  LookupAgainstIndex(state, kFrames, [&](std::uint16_t id) {
    for (int i = 0; i < kFrames; ++i) {
      if (slots[i] == id) return i;
    }
    return -1;
  });
}
BENCHMARK(BM_ReferenceLinearScan)->UseManualTime();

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
