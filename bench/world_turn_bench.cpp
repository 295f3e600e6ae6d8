// One world turn with a redraw pending on a 256 x 256 map, with 1,000 creatures or none, and with 1,000
// creatures that act (wanderers, hostile ones that need to see the party, attackers under the closest-target
// rule), each next to a plain loop that touches the same 1,000 creature records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_game_map.h"
#include "bench_ratio.h"
#include "contracts/ui_control.h"
#include "data/map_game_data.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/pointer_lists.h"
#include "framework/random.h"
#include "framework/window.h"
#include "graphics/frame_set.h"
#include "graphics/map_set.h"
#include "graphics/overhead_display.h"
#include "graphics/tile_set.h"
#include "platform/headless_platform.h"
#include "world/game.h"

namespace {

constexpr int kSide = 256, kCreatures = 1000, kFrame = 16, kColumns = 15, kRows = 11, kTiles = 8;

// Takes the console's text and drops it: the attacks' lines are formatted as in play but never shown.
class DroppedText : public CConsoleSink {
 public:
  DroppedText() : previous_(SetConsoleSink(this)) {}
  ~DroppedText() override { SetConsoleSink(previous_); }
  DroppedText(const DroppedText&) = delete;
  DroppedText& operator=(const DroppedText&) = delete;
  void WriteText(const char*, std::size_t length) override { dropped += length; }

  std::size_t dropped = 0;

 private:
  CConsoleSink* previous_;
};

// What the creatures of a scene do.
enum class Crowd { kStill, kActing };

// A running game on a headless window: a 256 x 256 map of a few tiles, a lone character in its middle and
// the asked number of creatures spread over the map.
class Scene {
 public:
  explicit Scene(int creatures, Crowd crowd = Crowd::kStill) {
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
    CGMap* map = bench::InstallGameMap(
        game, kSide, [](int x, int y) { return static_cast<std::uint16_t>(1 + (x * 3 + y) % kTiles); });
    map->id = 1;
    map->startX = kSide / 2;
    map->startY = kSide / 2;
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
    creatureDef_.movement = kMoveClassLand;
    game.creatureObjs.reset(new CVPList);
    game.creatureObjs->Init(kCreatures);
    for (int i = 1; i <= kCreatures; ++i) {
      auto* creature = new CGCreatureObj;
      creature->gameID = static_cast<std::uint16_t>(i);
      creature->x = static_cast<std::int16_t>(i * 7 % kSide);
      creature->y = static_cast<std::int16_t>(i * 13 % kSide);
      creature->hp = 10;
      creature->def.reset(&creatureDef_);
      creature->behavior = kBehaviorStatic;
      // Without creatures the turn runs on the same list with every creature off the map.
      if (i > creatures) creature->state = kObjStateOffMap;
      if (crowd == Crowd::kActing) MakeActing(creature, i);
      game.creatureObjs->SetAt(i, creature);
      records.push_back(creature);
    }
    if (crowd == Crowd::kActing) {
      game.mapGameData.reset(InitMapGameData());
      game.closestTarget = 1;
      game.currentFindEnemyDist = 4;
      SetRandomSeed(1);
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

  // The character survives any number of attacks, so that every turn is one of a running game.
  void Heal() { game.activeChar->figure->hp = 30000; }

  CGame game;
  std::vector<CGCreatureObj*> records;

 private:
  static constexpr std::uint8_t kBehaviorStatic = 2;

  // Every third creature wanders, every third waits for the party within sight, every third attacks; each on
  // a cell of its own, the party's cell free.
  void MakeActing(CGCreatureObj* creature, int i) {
    creature->x = static_cast<std::int16_t>(i % 32 * 8 + 4);
    creature->y = static_cast<std::int16_t>(i / 32 * 8 + 4);
    creature->anchorX = creature->x;
    creature->anchorY = creature->y;
    creature->attackTargets = kAttackTargetsPCs;
    switch (i % 3) {
      case 0:
        creature->behavior = kBehaviorWander;
        creature->aiDist = 3;
        break;
      case 1:
        creature->behavior = kBehaviorHostile;
        creature->aiDist = 8;
        creature->creatureFlags = kCreatureObjAgroLOS;
        break;
      default:
        creature->behavior = kBehaviorAttack;
        break;
    }
    game.PushCreatureToMap(creature);
  }

  CBArraySet frames_;
  CTileSet tiles_;
  CMDisplay display_;
  CGameUIControl control_;
  CGCreatureDef creatureDef_;
};

// What any pass over the creatures costs at least: each record read and one of its counters written.
void TouchRecords(Scene& scene, std::uint32_t* touched) {
  for (CGCreatureObj* creature : scene.records) {
    *touched += creature->hp + creature->state;
    creature->credit = static_cast<std::int16_t>(*touched);
  }
  benchmark::DoNotOptimize(*touched);
  benchmark::ClobberMemory();
}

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
      [&] { TouchRecords(scene, &touched); });
  if (!scene.game.gameRunning || scene.game.redrawPending) state.SkipWithError("the world turn failed");
}
BENCHMARK(BM_WorldTurn)->ArgNames({"creatures"})->Arg(0)->Arg(kCreatures)->UseManualTime();

// 1,000 creatures that take their turns by the AI. Argument: the find-enemy distance; at the longest the
// attackers seek nothing, so each walks every ring the map allows before its turn goes on.
void BM_WorldTurnWithAI(benchmark::State& state) {
  Scene scene(kCreatures, Crowd::kActing);
  scene.game.currentFindEnemyDist = static_cast<std::int16_t>(state.range(0));
  if (state.range(0) > 4) {
    for (CGCreatureObj* creature : scene.records) {
      if (creature->behavior == kBehaviorAttack) creature->attackTargets = 0;
    }
  }
  DroppedText text;
  std::uint32_t touched = 0;
  bench::TimeWithRatio(
      state,
      [&] {
        scene.Heal();
        scene.game.redrawPending = 1;
        benchmark::DoNotOptimize(scene.game.ProcessWorldTurn());
      },
      [&] { TouchRecords(scene, &touched); });
  if (!scene.game.gameRunning || scene.game.redrawPending) state.SkipWithError("the world turn failed");
}
BENCHMARK(BM_WorldTurnWithAI)->ArgNames({"finddist"})->Arg(4)->Arg(32767)->UseManualTime();

}  // namespace
