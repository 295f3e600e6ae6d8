// Test support for the stacking-order file: a current map's index and object lists, and a recording display.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "data/game_map_state.h"
#include "data/map_objects.h"
#include "data/object_tiles.h"
#include "data/qmap.h"
#include "framework/pointer_lists.h"

// (kind, index, attribute) from the top down.
using StackEntries = std::vector<std::tuple<int, int, int>>;

// Follows the handles from the cell's top until handle 0, which ends a stack. The limit of 100
// entries makes a chain that loops back on itself show up as a wrong result instead of a hang. A
// missing cell gives an empty result, the same as an empty one.
inline StackEntries StackOf(CQMap& qmap, int x, int y) {
  StackEntries out;
  const CQMapCell* cell = qmap.GetQMapCell(x, y);
  for (std::uint16_t h = cell ? cell->top : 0; h != 0 && out.size() < 100;) {
    const CQMapNode* node = qmap.GetQMapEntry(h, 0, 0);
    out.emplace_back(node->kind, node->index, node->attribute);
    h = node->next;
  }
  return out;
}

struct ShownTile {
  int x, y, tile;
  bool operator==(const ShownTile&) const = default;
};

class RecordingOverlay : public COverlayTileSink {
 public:
  // The call is recorded before the answer is chosen, so tiles sent while refuse is set are in
  // shown as well.
  int SetOverlayTile(int x, int y, std::uint16_t tile) override {
    shown.push_back({x, y, tile});
    return refuse ? 0 : 1;
  }
  std::vector<ShownTile> shown;
  bool refuse = false;
};

// Each kind has its own tile, so a recorded tile tells which kind of object was shown.
constexpr std::uint16_t kStackCreatureTile = 11, kStackVehicleTile = 12, kStackLocationTile = 13,
                        kStackItemTile = 14;
constexpr int kC = kObjectKindCreature, kV = kObjectKindVehicle, kL = kObjectKindLocation, kI = kObjectKindItem;

// An index of 8 x 8 cells and four slots in each object list; every object has its kind's definition. The
// map itself is left out: the file forms that take a path need none.
class QMapStackTest : public ::testing::Test {
 protected:
  // The state only points at the fixture's members, so a test can change a list or the index
  // directly and the code under test sees it through game_.
  QMapStackTest() {
    creatureDef_ = MakeDef<CGCreatureDef>(kStackCreatureTile);
    vehicleDef_ = MakeDef<CGVehicleDef>(kStackVehicleTile);
    locationDef_ = MakeDef<CGLocationDef>(kStackLocationTile);
    itemDef_ = MakeDef<CGItemDef>(kStackItemTile);
    for (CVPList* list : {&creatures_, &vehicles_, &locations_, &items_}) list->Init(4);
    game_.qmap = &qmap_;
    game_.creatures = &creatures_;
    game_.vehicles = &vehicles_;
    game_.locations = &locations_;
    game_.items = &items_;
    game_.overlay = &overlay_;
    ResetIndex();
  }
  // This body runs before the members are destroyed, so the placed objects still exist and hold
  // their definitions here.
  ~QMapStackTest() override {
    // A definition still held goes with its last object.
    for (CGDef* def : std::initializer_list<CGDef*>{creatureDef_, vehicleDef_, locationDef_, itemDef_}) {
      DiscardDef(def);
    }
  }

  template <class Def>
  static Def* MakeDef(std::uint16_t tile) {
    Def* def = new Def;
    def->tile = tile;
    return def;
  }

  // Kept out of the constructor's own body because a fatal assertion contains a return statement
  // that a constructor does not allow.
  void ResetIndex() { ASSERT_EQ(qmap_.SetupQMap(8, 8, 4), 1); }

  // The object is owned by the vector, while the list gets only a raw pointer to it. All objects
  // of a kind share one definition. Setting x and y does not enter the object in the index; a test
  // does that with Push.
  template <class Obj, class Def>
  Obj* Place(std::vector<std::unique_ptr<Obj>>& owned, CVPList& list, Def* def, int id, int x, int y) {
    owned.push_back(std::make_unique<Obj>());
    Obj* obj = owned.back().get();
    obj->def.reset(def);
    obj->gameID = static_cast<std::uint16_t>(id);
    obj->x = static_cast<std::int16_t>(x);
    obj->y = static_cast<std::int16_t>(y);
    list.SetAt(id, obj);
    return obj;
  }
  CGCreatureObj* Creature(int id, int x, int y) { return Place(creatureObjs_, creatures_, creatureDef_, id, x, y); }
  CGVehicleObj* Vehicle(int id, int x, int y) { return Place(vehicleObjs_, vehicles_, vehicleDef_, id, x, y); }
  CGLocationObj* Location(int id, int x, int y) { return Place(locationObjs_, locations_, locationDef_, id, x, y); }
  CGItemObj* Item(int id, int x, int y) { return Place(itemObjs_, items_, itemDef_, id, x, y); }

  // Pushes (kind, index) pairs onto a cell, bottom first.
  void Push(int x, int y, std::initializer_list<std::pair<int, int>> entries) {
    // Each entry lands on top of the one before, so StackOf returns the pairs in reverse: pushing
    // {kI, 1} and then {kC, 2} lists the creature first.
    for (auto [kind, index] : entries) {
      ASSERT_NE(qmap_.AddQMapEntry(x, y, static_cast<std::uint16_t>(kind), static_cast<std::uint16_t>(index)),
                nullptr);
    }
  }
  // Depth 0 is the top entry and each step goes one further down. The depth must be less than the
  // stack's height, as the walk does not check for its end.
  void SetAttribute(int x, int y, int depth, std::uint8_t attribute) {
    std::uint16_t h = qmap_.GetQMapCell(x, y)->top;
    for (int i = 0; i < depth; ++i) h = qmap_.GetQMapEntry(h, 0, 0)->next;
    qmap_.GetQMapEntry(h, 0, 0)->attribute = attribute;
  }

  CGCreatureDef* creatureDef_;
  CGVehicleDef* vehicleDef_;
  CGLocationDef* locationDef_;
  CGItemDef* itemDef_;
  // Holding pointers keeps each object at a fixed address when the vector grows, which the raw
  // pointers in the lists depend on.
  std::vector<std::unique_ptr<CGCreatureObj>> creatureObjs_;
  std::vector<std::unique_ptr<CGVehicleObj>> vehicleObjs_;
  std::vector<std::unique_ptr<CGLocationObj>> locationObjs_;
  std::vector<std::unique_ptr<CGItemObj>> itemObjs_;
  // Declared after the objects and so destroyed before them; the lists never outlive what they
  // point to.
  CVPList creatures_, vehicles_, locations_, items_;
  CQMap qmap_;
  RecordingOverlay overlay_;
  CGameMapState game_;
};
