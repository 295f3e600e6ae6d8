// The object index: entries pushed with their overlay tiles, the cell redrawn from what is left on it, objects
// hidden, deleted and shown again, and the objects and triggers of a cell as obstacles.
#include <gtest/gtest.h>

#include "support/console_capture.h"
#include "world/world_fixture.h"

namespace {

using namespace worldtest;

class ObjectIndexTest : public WorldTest {};

TEST_F(ObjectIndexTest, TheCellShowsItsTopObjectAndWhatIsLeftWhenOneGoes) {
  InstallMap(10, 5);
  AddCreatureDef(1, kFigure);
  AddCreature(1, 1, 3, 2);
  AddCreature(2, 1, 3, 2);
  CQMapNode* entry = nullptr;
  // The two pushes stack entries on one cell, the later one on top. Creature 2 is pushed with
  // kWater although its definition says kFigure, so the overlay tells a pushed tile from one
  // redrawn out of the definition.
  ASSERT_EQ(game.SetObjectOverlayAndQMap(3, 2, kFigure, kFigure, kObjectKindCreature, 1, &entry), 1);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(game.SetObjectOverlayAndQMap(3, 2, kWater, kWater, kObjectKindCreature, 2), 1);
  EXPECT_EQ(OverlayAt(3, 2), kWater);
  // The top entry goes: the cell shows the creature below it by its definition's tile.
  EXPECT_EQ(game.RemoveTopObjectAt(3, 2), 1);
  EXPECT_EQ(OverlayAt(3, 2), kFigure);
  EXPECT_EQ(game.GetQMapObjAtPos(3, 2, kObjectKindCreature, 0)->index, 1);
  // Here the entry is named by kind and index instead of by being on top. It is the last one, so
  // the overlay falls back to 0.
  EXPECT_EQ(game.RemoveQMapObject(3, 2, kObjectKindCreature, 1), 1);
  EXPECT_EQ(OverlayAt(3, 2), 0);
  EXPECT_EQ(game.RemoveTopObjectAt(3, 2), 0) << "the cell is empty";
  // Columns run from 0 to 9, so 10 is the first one outside.
  EXPECT_EQ(game.SetObjectOverlayAndQMap(10, 2, kFigure, kFigure, kObjectKindCreature, 1), 0) << "off the map";
}

constexpr std::uint16_t kClearWater = 6;  // CLEAR, yet of terrain 5

// An object of each kind at list position 1, standing on cell (kind, 2) with its index entry.
class MapObjectTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InstallMap(10, 5);
    AddCreatureDef(1, kFigure);
    AddItemDef(1, kFigure);
  }

  // Can be called again within one test: the lists and the index are made anew, so nothing hidden
  // or deleted in an earlier round is left over. The kind serves as the column, which gives each
  // object a cell of its own.
  void PlaceAll() {
    game.creatureObjs.reset();
    game.itemObjs.reset();
    // Place stores into a list that must exist already, so these two are made here, while
    // AddCreature and AddItem start from the lists just dropped.
    game.vehicleObjs.reset(NewList());
    game.locationObjs.reset(NewList());
    ASSERT_EQ(game.CreateQMap(), 1);
    objects[kObjectKindCreature] = AddCreature(1, 1, kObjectKindCreature, 2);
    objects[kObjectKindItem] = AddItem(1, 1, kObjectKindItem, 2);
    objects[kObjectKindVehicle] = Place<CGVehicleObj>(game.vehicleObjs.get(), kObjectKindVehicle);
    objects[kObjectKindLocation] = Place<CGLocationObj>(game.locationObjs.get(), kObjectKindLocation);
    // The kinds run from 1 to 4 as creature, vehicle, location and item, the order of the table in
    // ListOf.
    for (int kind = kObjectKindCreature; kind <= kObjectKindItem; ++kind) {
      ASSERT_EQ(game.SetObjectOverlayAndQMap(kind, 2, kFigure, kFigure, kind, 1), 1);
    }
  }

  static CVPList* NewList() {
    auto* list = new CVPList;
    list->Init(4);
    return list;
  }
  template <class T>
  static T* Place(CVPList* list, int x) {
    auto* object = new T;
    // The ID equals the list position, and it is the index the entries pushed by PlaceAll carry.
    object->gameID = 1;
    object->x = static_cast<std::int16_t>(x);
    object->y = 2;
    list->SetAt(1, object);
    return object;
  }
  CVPList* ListOf(int kind) {
    // The table is built on every call because PlaceAll replaces the lists, which would leave
    // stored pointers stale.
    CVPList* lists[] = {nullptr, game.creatureObjs.get(), game.vehicleObjs.get(), game.locationObjs.get(),
                        game.itemObjs.get()};
    return lists[kind];
  }
  // The objects are kept as untyped pointers, so the kind has to choose the type through which the
  // state is read.
  std::uint8_t StateOf(int kind) const {
    if (kind == kObjectKindItem) return static_cast<CGItemObj*>(objects[kind])->state;
    return static_cast<CGObject*>(objects[kind])->state;
  }

  // The slot holds creatures, vehicles and items; a location is never a script target.
  void AimScriptTarget(int kind) {
    // Clearing first matters for a location: none of the lines below sets the slot for it, and the
    // target of the kind before would remain.
    game.scriptTarget.Clear();
    if (kind == kObjectKindCreature) game.scriptTarget.SetCreature(static_cast<CGCreatureObj*>(objects[kind]));
    if (kind == kObjectKindVehicle) game.scriptTarget.SetVehicle(static_cast<CGVehicleObj*>(objects[kind]));
    if (kind == kObjectKindItem) game.scriptTarget.SetItem(static_cast<CGItemObj*>(objects[kind]));
  }

  // Indexed by kind, with element 0 unused. The pointers own nothing, and one whose object was
  // deleted must not be followed until PlaceAll fills it again.
  void* objects[5] = {};
};

TEST_F(MapObjectTest, RemoveMapObjectHidesOrDeletesEachKindAndTakesItsEntryOffTheCell) {
  for (int kind = kObjectKindCreature; kind <= kObjectKindItem; ++kind) {
    for (int deleteObject = 0; deleteObject <= 1; ++deleteObject) {
      // Every round changes the world, so each of the eight combinations of kind and delete flag
      // starts from a full set of objects.
      PlaceAll();
      AimScriptTarget(kind);
      EXPECT_EQ(game.RemoveMapObject(kind, 1, deleteObject), 1) << kind << " delete " << deleteObject;
      EXPECT_EQ(game.GetQMapObjAtPos(kind, 2, 0, 0), nullptr) << kind;
      EXPECT_EQ(OverlayAt(kind, 2), 0) << kind;
      if (deleteObject) {
        EXPECT_EQ(ListOf(kind)->Find(1), nullptr) << kind;
        EXPECT_TRUE(game.scriptTarget.Empty()) << "the script target named the deleted object, kind " << kind;
      } else {
        // Hiding takes the entry off the cell but keeps the object in its list, marked as off the
        // map, so that it can be shown again later.
        EXPECT_EQ(ListOf(kind)->Find(1), objects[kind]) << kind;
        EXPECT_EQ(StateOf(kind), kObjStateOffMap) << kind;
        // A hidden object still exists and stays the script target. A location was never put in
        // the slot, so for it the answer must be no.
        EXPECT_EQ(game.scriptTarget.Names(objects[kind]), kind != kObjectKindLocation);
        EXPECT_EQ(game.RemoveMapObject(kind, 1, 0), 0) << "hidden already: no entry left, kind " << kind;
      }
      // The neighbour checked is the next kind, wrapping from item back to creature: removing kind
      // 1 looks at kind 2, removing kind 4 at kind 1.
      const int other = kind == kObjectKindItem ? kObjectKindCreature : kind + 1;
      EXPECT_NE(game.GetQMapObjAtPos(other, 2, other, 0), nullptr) << "the others stay, kind " << kind;
    }
  }
  EXPECT_EQ(game.RemoveMapObject(kObjectKindCreature, 2, 1), 0) << "no such object";
  // Valid kinds are 1 to 4, so 0 and 5 lie just outside at either end.
  EXPECT_EQ(game.RemoveMapObject(0, 1, 1), 0);
  EXPECT_EQ(game.RemoveMapObject(5, 1, 1), 0);
}

TEST_F(MapObjectTest, RemovingACreatureUnderAnItemKeepsTheItemOnTop) {
  PlaceAll();
  // Cell (1, 2) is the creature's, as its kind is 1. The item is pushed after it and so lies above
  // it.
  AddItem(2, 1, 1, 2);
  ASSERT_EQ(game.SetObjectOverlayAndQMap(1, 2, kWater, kWater, kObjectKindItem, 2), 1);
  EXPECT_EQ(game.RemoveMapObject(kObjectKindCreature, 1, 1), 1);
  const CQMapNode* top = game.GetQMapObjAtPos(1, 2, 0, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->kind, kObjectKindItem);
  // A next of 0 ends the chain: the creature's entry was unlinked from below the item.
  EXPECT_EQ(top->next, 0);
  // Item 2 is of definition 1, whose tile is kFigure. The overlay still being kWater shows that
  // taking an entry from under the top does not redraw the cell from definitions.
  EXPECT_EQ(OverlayAt(1, 2), kWater) << "the item's tile stays shown";
}

TEST_F(MapObjectTest, ShowMapObjectBringsACreatureBackAndNeedsAListedObject) {
  PlaceAll();
  static_cast<CGCreatureObj*>(objects[kObjectKindCreature])->state = kObjStateOffMap;
  ConsoleCapture capture;
  game.ShowMapObject(kObjectKindCreature, 1);
  EXPECT_EQ(StateOf(kObjectKindCreature), 0);
  // Drops whatever showing the creature printed, so the next Take holds the vehicle's message
  // alone.
  capture.Take();
  // Vehicles, locations and items are pushed onto the map by operations still to come.
  EXPECT_EQ(game.ShowMapObject(kObjectKindVehicle, 1), 0);
  EXPECT_EQ(capture.Take(), "ERROR (PushVehicleToMap): The game world is not built yet\n");
  EXPECT_EQ(game.ShowMapObject(kObjectKindCreature, 3), 0);
  EXPECT_EQ(game.ShowMapObject(kObjectKindVehicle, 3), 0);
  EXPECT_EQ(game.ShowMapObject(0, 1), 1) << "any other kind";
  EXPECT_EQ(game.ShowMapObject(7, 1), 1);
  EXPECT_EQ(capture.Take(), "") << "absent objects are no error";
}

TEST_F(MapObjectTest, CheckQMapBlockJudgesTheTopObjectByItsTileNotTheGround) {
  AddTile(kClearWater, kBlockingClear, kWaterTerrain);
  AddItemDef(2, kWater);
  AddItemDef(3, kClearWater);
  // The ground is a wall in every case, so any result of 0 for a class that walls stop comes from
  // the object and not from the ground.
  SetTile(3, 2, kWall);
  struct Case {
    int itemDef;  // 0: no object, -1: a creature, -2: an entry naming no object
    int movementClass;
    int creaturesBlock;
    int blocked, empty;
    std::uint16_t terrain;
  };
  const Case cases[] = {
      {0, 4, 0, 0, 1, 0},
      {1, 2, 0, 0, 0, 0},  // a terrain-0 object on BLOCKED ground
      {1, 3, 0, 0, 0, 0},
      {1, 4, 0, 1, 0, 0},  // EMPTY is stopped by any object
      {1, 0, 0, 1, 0, 0},
      {2, 5, 0, 0, 0, kWaterTerrain},
      {2, 6, 0, 1, 0, kWaterTerrain},
      {3, 6, 0, 1, 0, kWaterTerrain},  // an undrawn tile still has its terrain
      {-1, 2, 0, 0, 0, 0},
      {-1, 2, 1, 1, 0, 0},
      {-2, 6, 0, 0, 0, 0},
      {-2, 4, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case names its object by index 1, so the lists and the index of the case before have to
    // go first.
    game.itemObjs.reset();
    game.creatureObjs.reset();
    ASSERT_EQ(game.CreateQMap(), 1);
    if (c.itemDef > 0) {
      AddItem(1, static_cast<std::uint16_t>(c.itemDef), 3, 2);
      // The entry is added straight to the index, without drawing an overlay. The terrain expected
      // therefore has to come from the item's definition and not from the tile shown on the cell.
      ASSERT_EQ(game.qmap->AddQMapEntry(3, 2, kObjectKindItem, 1) != nullptr, true);
    } else if (c.itemDef == -1) {
      AddCreature(1, 1, 3, 2);
      ASSERT_EQ(game.qmap->AddQMapEntry(3, 2, kObjectKindCreature, 1) != nullptr, true);
    } else if (c.itemDef == -2) {
      // No item 9 exists. The entry still makes the cell count as occupied, which stops the EMPTY
      // class, but it gives no terrain that could stop another.
      ASSERT_EQ(game.qmap->AddQMapEntry(3, 2, kObjectKindItem, 9) != nullptr, true);
    }
    // Neither 9 nor 99 is expected by any case, so an output that was left unwritten fails the
    // checks.
    int empty = 9;
    std::uint16_t terrain = 99;
    EXPECT_EQ(game.CheckQMapBlock(&empty, 3, 2, c.movementClass, c.creaturesBlock, &terrain), c.blocked)
        << "object " << c.itemDef << " class " << c.movementClass;
    EXPECT_EQ(empty, c.empty) << "object " << c.itemDef;
    EXPECT_EQ(terrain, c.terrain) << "object " << c.itemDef << " class " << c.movementClass;
  }
}

TEST_F(MapObjectTest, CheckTriggerBlockTestsTheTriggersNPCTerrain) {
  game.triggers.reset(new CVPIList);
  game.triggers->Init(4, 0);
  auto* water = new CGTrigger;
  water->npcTerrain = kWaterTerrain;
  game.triggers->Add(3, water);
  game.triggers->Add(4, new CGTrigger);
  // The arguments are the trigger's number and the two corners of its area, here the single cell
  // (2, 2).
  game.qmap->SetQMapTriggers(3, 2, 2, 2, 2);
  game.qmap->SetQMapTriggers(4, 5, 2, 5, 2);
  game.qmap->SetQMapTriggers(8, 6, 2, 6, 2);  // no such trigger
  struct Case {
    int x, movementClass, blocked;
  };
  // Column 2 has the water trigger, which lets class 5 and class 2 through but stops 6 and 1.
  // Column 5 has a trigger without a terrain, column 6 names a trigger that is not listed, and
  // column 7 has none; these three block nothing.
  const Case cases[] = {{2, 5, 0}, {2, 6, 1}, {2, 2, 0}, {2, 1, 1}, {5, 6, 0}, {6, 6, 0}, {7, 6, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(game.CheckTriggerBlock(c.x, 2, c.movementClass), c.blocked) << c.x << " class " << c.movementClass;
  }
  // The cell still carries trigger number 3, but there is no longer a list to look it up in.
  game.triggers.reset();
  EXPECT_EQ(game.CheckTriggerBlock(2, 2, 6), 0) << "no trigger list";
}

}  // namespace
