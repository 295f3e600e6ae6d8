// Fuzz target: the stacking-order file of a small map's object index, saved again, read back and saved a last
// time.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <initializer_list>

#include "data/definition_records.h"
#include "data/game_map_state.h"
#include "data/map_objects.h"
#include "data/object_tiles.h"
#include "data/qmap.h"
#include "data/qmap_stack_order.h"
#include "graphics/map_set.h"
#include "support/fuzz_run.h"

namespace {

// The target builds a fixed 8 by 8 map with ten objects in four lists, each object also entered in
// the cell index. The input is then loaded as a stacking order over those cells, saved to one
// folder, loaded from there and saved to another. The two saves must hold the same bytes, or the
// process aborts. Lists, index and overlay are reached through one shared game state, which has to
// be filled before the first load.
class CAcceptingOverlay : public COverlayTileSink {
 public:
  int SetOverlayTile(int, int, std::uint16_t) override { return 1; }
};

// One object of each list's kind on a cell, pushed bottom first; the lists hold four objects each.
struct CPlaced {
  int kind;
  int index;
  int x;
  int y;
};
constexpr int kC = kObjectKindCreature, kV = kObjectKindVehicle, kL = kObjectKindLocation, kI = kObjectKindItem;
// Row order is stacking order within a cell: cell (1, 1) receives creature 3, then item 4, then
// vehicle 2.
const CPlaced kScene[] = {
    {kC, 1, 2, 3}, {kI, 1, 2, 3}, {kL, 1, 2, 3}, {kV, 1, 6, 0}, {kI, 2, 6, 0},
    {kI, 3, 6, 0}, {kC, 2, 0, 7}, {kC, 3, 1, 1}, {kI, 4, 1, 1}, {kV, 2, 1, 1},
};
constexpr int kListSize = 4;

template <class Obj, class Def>
void Place(CVPList* list, Def* def, const CPlaced& p) {
  Obj* obj = new Obj;
  obj->def.reset(def);
  obj->gameID = static_cast<std::uint16_t>(p.index);
  obj->x = static_cast<std::int16_t>(p.x);
  obj->y = static_cast<std::int16_t>(p.y);
  // The index is both list slot and gameID, so it must be unique within its kind and at most
  // kListSize; item 4 takes the last slot.
  list->SetAt(p.index, obj);
}

template <class Def>
Def* MakeDef(std::uint16_t tile) {
  Def* def = new Def;
  def->tile = tile;
  return def;
}

}  // namespace

ORVANEL_FUZZ_TARGET(stack_order) {
  // The run makes the scratch folder the working folder, so the relative folder names below reach
  // the files run.Write and run.Read use.
  CFuzzRun run(data, size, 1);
  run.Write("save/Default1/qmstack1.dat", run.Part(0));
  CGMap map;
  map.id = 1;
  CQMap qmap;
  // Leaving here leaks nothing, since the lists and definitions are not allocated yet.
  if (!qmap.SetupQMap(8, 8, 16)) return 0;
  CAcceptingOverlay overlay;
  CGameMapState game;
  game.dataSet = 1;
  game.map = &map;
  game.qmap = &qmap;
  game.overlay = &overlay;
  game.creatures = new CVPList;
  game.vehicles = new CVPList;
  game.locations = new CVPList;
  game.items = new CVPList;
  for (CVPList* list : {game.creatures, game.vehicles, game.locations, game.items}) list->Init(kListSize);
  CGCreatureDef* creatureDef = MakeDef<CGCreatureDef>(11);
  CGVehicleDef* vehicleDef = MakeDef<CGVehicleDef>(12);
  CGLocationDef* locationDef = MakeDef<CGLocationDef>(13);
  CGItemDef* itemDef = MakeDef<CGItemDef>(14);
  for (const CPlaced& p : kScene) {
    if (p.kind == kC) Place<CGCreatureObj>(game.creatures, creatureDef, p);
    if (p.kind == kV) Place<CGVehicleObj>(game.vehicles, vehicleDef, p);
    if (p.kind == kL) Place<CGLocationObj>(game.locations, locationDef, p);
    if (p.kind == kI) Place<CGItemObj>(game.items, itemDef, p);
    qmap.AddQMapEntry(p.x, p.y, static_cast<std::uint16_t>(p.kind), static_cast<std::uint16_t>(p.index));
  }
  // The objects hold their definitions; each goes with its last object.
  for (CGDef* def : std::initializer_list<CGDef*>{creatureDef, vehicleDef, locationDef, itemDef}) DiscardDef(def);

  for (const char* folder : {"first", "second"}) run.MakeDir(folder);
  // The chain stops at the first step that fails, so a refused input skips the comparison and
  // still reaches the frees below. The second load works on stacks the first has already ordered;
  // the scene is not rebuilt between them.
  if (LoadQMapStackOrderFromFolder(game, "save/Default1") && SaveQMapStackOrderToFolder(game, "first") &&
      LoadQMapStackOrderFromFolder(game, "first") && SaveQMapStackOrderToFolder(game, "second") &&
      run.Read("first/qmstack1.dat") != run.Read("second/qmstack1.dat")) {
    // The saved order applied again to the stacks it came from changes nothing.
    std::fprintf(stderr, "stacking order: a save does not read back to itself\n");
    std::abort();
  }
  FreeCreatureObjList(game.creatures);
  FreeVehicleObjList(game.vehicles);
  FreeLocationObjList(game.locations);
  FreeItemObjList(game.items);
  return 0;
}
