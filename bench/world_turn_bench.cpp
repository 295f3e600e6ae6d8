// One world turn with a redraw pending on a 256 x 256 map, with 1,000 creatures or none, next to a plain loop
// that touches the same 1,000 creature records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "contracts/ui_control.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/pointer_lists.h"
#include "framework/window.h"
#include "graphics/frame_set.h"
#include "graphics/map_set.h"
#include "graphics/overhead_display.h"
#include "graphics/tile_set.h"
#include "platform/headless_platform.h"
#include "world/game.h"

namespace {

constexpr int kSide = 256, kCreatures = 1000, kFrame = 16, kColumns = 15, kRows = 11, kTiles = 8;

// A running game on a headless window: a 256 x 256 map of a few tiles, a lone character in its middle and
// the asked number of creatures spread over the map.
class Scene {
 public:
  explicit Scene(int creatures) {
    plat::Install(std::make_unique<plat::HeadlessPlatform>());
    CreateMainWindow(0, 0, kColumns * kFrame + 16, kRows * kFrame + 39);
    frames_.Init(kFrame, kFrame, 4, kTiles, 0);
    tiles_.Init(kTiles, 0, 1);
    for (int id = 1; id <= kTiles; ++id) {
      auto* block = new std::uint8_t[kFrame * kFrame * 4];
      std::memset(block, id * 30, kFrame * kFrame * 4);
      frames_.Add(static_cast<std::uint16_t>(id), block);
      auto* tile = new CTile;
      tile->AllocFrames(1);
      tile->SetFrame(0, static_cast<std::uint16_t>(id));
      tiles_.Append(static_cast<std::uint16_t>(id), tile);
    }
    game.map.reset(new CGMap);
    CBArray* cells = game.map->CreateMapObjectArray();
    cells->Create(kSide, kSide, 2);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(1 + (x * 3 + y) % kTiles), 0};
        cells->SetCell(bytes, x, y);
      }
    }
    game.map->id = 1;
    game.map->startX = kSide / 2;
    game.map->startY = kSide / 2;
    game.mapCells = cells;
    std::uint8_t* data = nullptr;
    cells->GetData(&data);
    game.mapTileData = reinterpret_cast<std::uint16_t*>(data);
    game.mapWidth = kSide;
    game.mapHeight = kSide;
    display_.SetGeometry(0, 0, kColumns, kRows, 1);
    display_.SetTileAndFrameSets(&tiles_, &frames_);
    display_.SetMap(game.map.get());
    display_.SetViewPos(kSide / 2, kSide / 2);
    game.uiControl = &control_;
    game.overheadDisplay = &display_;
    game.tileSet = &tiles_;
    game.displayKind = kDisplayTypeOverhead;
    game.CreateQMap();
    game.CreateOverlayMap();
    game.activeChar = InitPC(new CGPC());
    CreatePCParts(game.activeChar);
    game.activeChar->figure->hp = 20;
    game.partyX = kSide / 2;
    game.partyY = kSide / 2;
    game.partyTile = 1;
    game.partyShown = 1;

    creatureDef_.maxHP = 10;
    creatureDef_.tile = 2;
    game.creatureObjs.reset(new CVPList);
    game.creatureObjs->Init(kCreatures);
    for (int i = 1; i <= kCreatures; ++i) {
      auto* creature = new CGCreatureObj;
      creature->gameID = static_cast<std::uint16_t>(i);
      creature->x = static_cast<std::int16_t>(i * 7 % kSide);
      creature->y = static_cast<std::int16_t>(i * 13 % kSide);
      creature->hp = 10;
      creature->def.reset(&creatureDef_);
      // Without creatures the turn runs on the same list with every creature off the map.
      if (i > creatures) creature->state = kObjStateOffMap;
      game.creatureObjs->SetAt(i, creature);
      records.push_back(creature);
    }
    game.gameRunning = 1;
    game.freshArrival = 0;
  }
  ~Scene() {
    // The game's lists go before the definition they hold and the window before the platform.
    game.creatureObjs.reset();
    game.overheadDisplay = nullptr;
    plat::Uninstall();
  }

  CGame game;
  std::vector<CGCreatureObj*> records;

 private:
  CBArraySet frames_;
  CTileSet tiles_;
  CMDisplay display_;
  CGameUIControl control_;
  CGCreatureDef creatureDef_;
};

// Argument: the creatures on the map (0 or 1,000).
void BM_WorldTurn(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  std::uint32_t touched = 0;
  bench::TimeWithRatio(
      state,
      [&] {
        scene.game.redrawPending = 1;
        benchmark::DoNotOptimize(scene.game.ProcessWorldTurn());
      },
      [&] {
        // What any pass over the creatures costs at least: each record read and one of its counters written.
        for (CGCreatureObj* creature : scene.records) {
          touched += creature->hp + creature->state;
          creature->credit = static_cast<std::int16_t>(touched);
        }
        benchmark::DoNotOptimize(touched);
        benchmark::ClobberMemory();
      });
  if (!scene.game.gameRunning || scene.game.redrawPending) state.SkipWithError("the world turn failed");
}
BENCHMARK(BM_WorldTurn)->ArgNames({"creatures"})->Arg(0)->Arg(kCreatures)->UseManualTime();

}  // namespace
