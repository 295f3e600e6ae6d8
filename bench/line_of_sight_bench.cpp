// Line of sight between many cell pairs of a wrapping 64 x 64 map with scattered walls, next to a plain integer
// line walk over the same pairs that reads the same tile array and a table of which tiles block.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_game_map.h"
#include "bench_ratio.h"
#include "graphics/map_set.h"
#include "graphics/tile_set.h"
#include "world/game.h"

namespace {

constexpr int kSide = 64, kPairs = 4096, kTiles = 4;
constexpr std::uint16_t kWallTile = kTiles;

struct CellPair {
  int x1, y1, x2, y2;
};

// The engine's generator, seeded, so every run measures the same map and pairs.
class Lcg {
 public:
  int Next(int range) {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16 & 0x7fff) % static_cast<std::uint32_t>(range));
  }

 private:
  std::uint32_t state_ = 2024;
};

// A game holding only what sight reads: the map's tiles, its wrapping borders and the tile set.
class Scene {
 public:
  Scene() {
    tiles_.Init(kTiles, 0, 1);
    for (int id = 1; id <= kTiles; ++id) {
      auto* tile = new CTile;
      tile->blocking = id == kWallTile ? kBlockingBlocked : kBlockingUnblocked;
      tiles_.Append(static_cast<std::uint16_t>(id), tile);
      blocks_[id] = id == kWallTile;
    }
    Lcg random;
    // About one cell in twenty is a wall: most lines run long before one stops them.
    CGMap* map = bench::InstallGameMap(game, kSide, [&random](int, int) {
      return static_cast<std::uint16_t>(random.Next(20) == 0 ? kWallTile : 1 + random.Next(kTiles - 1));
    });
    CGMapBorder* border = map->CreateBorder();
    border->viewKind = kBorderViewWrap;
    for (CGMapBorder*& slot : map->borders) slot = border;
    game.tileSet = &tiles_;
    pairs_.resize(kPairs);
    for (CellPair& p : pairs_) p = {random.Next(kSide), random.Next(kSide), random.Next(kSide), random.Next(kSide)};
  }

  int Sight(const CellPair& p) const {
    int result = 0;
    game.CheckMapLOS(&result, p.x1, p.y1, p.x2, p.y2);
    return result;
  }

  // Bresenham's walk the short way round, cells folded onto the map, ends left out.
  int PlainSight(const CellPair& p) const {
    auto shortWay = [](int delta) {
      if (delta >= kSide / 2) return delta - kSide;
      if (delta <= -(kSide / 2)) return delta + kSide;
      return delta;
    };
    const int dx = shortWay(p.x2 - p.x1), dy = shortWay(p.y2 - p.y1);
    const int ax = std::abs(dx), ay = std::abs(dy), sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int x = p.x1, y = p.y1, error = ax - ay;
    const int steps = ax > ay ? ax : ay;
    for (int step = 1; step < steps; ++step) {
      const int twice = 2 * error;
      if (twice > -ay) {
        error -= ay;
        x += sx;
      }
      if (twice < ax) {
        error += ax;
        y += sy;
      }
      const int cellX = (x % kSide + kSide) % kSide, cellY = (y % kSide + kSide) % kSide;
      if (blocks_[game.mapTileData[cellX + cellY * kSide]]) return 2;
    }
    return 1;
  }

  const std::vector<CellPair>& Pairs() const { return pairs_; }

  CGame game;

 private:
  CTileSet tiles_;
  bool blocks_[65536] = {};
  std::vector<CellPair> pairs_;
};

void BM_CheckMapLOSWrapping(benchmark::State& state) {
  const auto scene = std::make_unique<Scene>();
  bench::TimeWithRatio(
      state,
      [&] {
        for (const CellPair& p : scene->Pairs()) benchmark::DoNotOptimize(scene->Sight(p));
      },
      [&] {
        for (const CellPair& p : scene->Pairs()) benchmark::DoNotOptimize(scene->PlainSight(p));
      });
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_CheckMapLOSWrapping)->UseManualTime();

}  // namespace
