// The tiles that show a map object: each kind through its list, the display's choice and the failures.
#include "data/object_tiles.h"

#include <gtest/gtest.h>

#include "data/game_map_state.h"
#include "data/map_objects.h"
#include "framework/pointer_lists.h"

namespace {

// Only the two tile numbers are set here. The caller keeps the raw pointer and has to pass it to
// DiscardDef when the test is done.
template <class Def>
Def* MakeDef(std::uint16_t tile, std::uint16_t vtile) {
  Def* def = new Def;
  def->tile = tile;
  def->vtile = vtile;
  return def;
}

TEST(ObjectTilesTest, EachKindGivesItsDefinitionsTilesAndTheDisplayPicksOne) {
  CGCreatureDef* creatureDef = MakeDef<CGCreatureDef>(11, 111);
  CGVehicleDef* vehicleDef = MakeDef<CGVehicleDef>(12, 112);
  CGLocationDef* locationDef = MakeDef<CGLocationDef>(13, 113);
  CGItemDef* itemDef = MakeDef<CGItemDef>(14, 114);
  {
    // The objects live in an inner block so that they are gone before the definitions they point
    // at are discarded at the end of the test.
    CGCreatureObj creature, bare;
    creature.def.reset(creatureDef);
    CGVehicleObj vehicle;
    vehicle.def.reset(vehicleDef);
    CGLocationObj location;
    location.def.reset(locationDef);
    CGItemObj item;
    item.def.reset(itemDef);
    CVPList creatures, vehicles, locations, items;
    // Position 1 stays empty and position 3 holds a creature without a definition, which gives the
    // table two different ways to fail inside a valid range.
    creatures.Init(3);
    creatures.SetAt(2, &creature);
    creatures.SetAt(3, &bare);
    vehicles.Init(1);
    vehicles.SetAt(1, &vehicle);
    locations.Init(1);
    locations.SetAt(1, &location);
    items.Init(5);
    items.SetAt(5, &item);
    CGameMapState game;
    game.creatures = &creatures;
    game.vehicles = &vehicles;
    game.locations = &locations;
    game.items = &items;

    // Failing rows expect 99, the value both outputs start with, so a failure must leave them
    // untouched. Kind 7 counts as a success and writes 0 to both.
    struct Case {
      int kind;
      std::uint16_t id;
      int result;
      std::uint16_t tile, vtile;
    } cases[] = {
        {kObjectKindCreature, 2, 1, 11, 111}, {kObjectKindVehicle, 1, 1, 12, 112},
        {kObjectKindLocation, 1, 1, 13, 113}, {kObjectKindItem, 5, 1, 14, 114},
        {kObjectKindCreature, 1, 0, 99, 99},  {kObjectKindCreature, 3, 0, 99, 99},  // empty; no definition
        {kObjectKindItem, 6, 0, 99, 99},      {kObjectKindItem, 0, 0, 99, 99},      // beyond the list; none
        {7, 1, 1, 0, 0},                                                            // no such kind
    };
    for (const Case& c : cases) {
      std::uint16_t tile = 99, vtile = 99;
      EXPECT_EQ(GetObjectTiles(game, &tile, &vtile, c.kind, c.id), c.result) << c.kind << "/" << c.id;
      EXPECT_EQ(tile, c.tile) << c.kind << "/" << c.id;
      EXPECT_EQ(vtile, c.vtile) << c.kind << "/" << c.id;
    }
    // Both outputs are optional, and the result is the same without them.
    EXPECT_EQ(GetObjectTiles(game, nullptr, nullptr, kObjectKindItem, 5), 1);

    std::uint16_t shown = 99;
    EXPECT_EQ(GetObjectDisplayTile(game, &shown, kObjectKindVehicle, 1), 1);
    EXPECT_EQ(shown, 12);
    game.displayType = kDisplayTypeFirstPerson;
    EXPECT_EQ(GetObjectDisplayTile(game, &shown, kObjectKindVehicle, 1), 1);
    EXPECT_EQ(shown, 112);
    // Unlike GetObjectTiles, the display form overwrites its output on failure: 112 from the call
    // before becomes 0.
    EXPECT_EQ(GetObjectDisplayTile(game, &shown, kObjectKindCreature, 3), 0);
    EXPECT_EQ(shown, 0);
    // Item 5 was found above, so the missing list alone makes this lookup fail.
    game.items = nullptr;
    EXPECT_EQ(GetObjectDisplayTile(game, &shown, kObjectKindItem, 5), 0);
  }
  for (CGDef* def : std::initializer_list<CGDef*>{creatureDef, vehicleDef, locationDef, itemDef}) DiscardDef(def);
}

}  // namespace
