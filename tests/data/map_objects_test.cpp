// Map objects: binding defaults, names, holds on definitions, private definitions and freeing attachments.
#include "data/map_objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/item_container.h"
#include "support/console_capture.h"

namespace {

// Definitions are made as their lists make them (on the heap, let go of through DiscardDef), so a test sees
// whether an object still holds one.
class MapObjectsTest : public ::testing::Test {
 protected:
  // TearDown runs after the test body has returned, so objects made as locals have already dropped
  // their holds. Each definition must be discarded once, and this is the place.
  void TearDown() override {
    for (CGDef* def : defs_) DiscardDef(def);
  }
  // The fixture keeps the definition until TearDown, so a test may read its hold count after the
  // objects are gone, but must not discard it or give it to a list that will.
  template <class T>
  T* MakeDef(std::uint16_t id, const char* name = nullptr) {
    T* def = new T;
    def->id = id;
    def->name.Set(name);
    defs_.push_back(def);
    return def;
  }
  // The type goes into kind, which BindItemObjDef compares with what the item has attached, so it
  // decides whether an attachment survives binding.
  CGItemDef* MakeItemDef(std::uint16_t id, std::uint16_t type, const char* name = nullptr) {
    CGItemDef* def = MakeDef<CGItemDef>(id, name);
    def->kind = type;
    return def;
  }

 private:
  std::vector<CGDef*> defs_;
};

// Binding depends on these values: it reads an anchor of -1 as not given and replaces it. Index 0
// of attached is the empty state that destroying an item returns to.
TEST_F(MapObjectsTest, NewObjectsHaveTheirDefaults) {
  CGCreatureObj creature;
  EXPECT_EQ(creature.x, -1);
  EXPECT_EQ(creature.y, -1);
  EXPECT_EQ(creature.facing, 255);
  EXPECT_EQ(creature.anchorX, -1);
  EXPECT_EQ(creature.anchorY, -1);
  CGLocationObj location;
  EXPECT_EQ(location.targetX, -1);
  EXPECT_EQ(location.targetY, -1);
  EXPECT_EQ(location.targetFacing, 255);
  CGItemObj item;
  EXPECT_EQ(item.x, -1);
  EXPECT_EQ(item.y, -1);
  EXPECT_EQ(item.attached.index(), 0u);
}

// Hit points of 0, an anchor of -1 and a behaviour of 0 count as unset. The anchors are judged one
// by one: (3, -1) on an object at (7, 8) becomes (3, 8), while an anchor y of 0 is a real
// coordinate and stays. Flags are added to the bits the object has, so a defender that starts with
// kCreatureObjAgroLOS ends with both.
TEST_F(MapObjectsTest, BindingACreatureFillsOnlyWhatIsUnset) {
  struct Case {
    const char* what;
    std::uint16_t hp;
    std::int16_t anchorX, anchorY;
    std::uint8_t behavior, defFlags, defDefFlags, objCreatureFlags;
    std::uint16_t wantHP;
    std::int16_t wantAnchorX, wantAnchorY;
    std::uint8_t wantBehavior, wantCreatureFlags, wantObjFlags;
  };
  // The object stands at (7, 8); the definition has 12 hit points and behaviour 5.
  const Case cases[] = {
      {"new", 0, -1, -1, 0, 0, 0, 0, 12, 7, 8, 5, 0, 0},
      {"saved hit points", 5, -1, -1, 0, 0, 0, 0, 5, 7, 8, 5, 0, 0},
      {"anchor x given", 0, 3, -1, 0, 0, 0, 0, 12, 3, 8, 5, 0, 0},
      {"anchor y given", 0, -1, 0, 0, 0, 0, 0, 12, 7, 0, 5, 0, 0},
      {"own behaviour", 0, -1, -1, 2, 0, 0, 0, 12, 7, 8, 2, 0, 0},
      {"defender", 0, -1, -1, 0, kCreatureFlagDefender, 0, kCreatureObjAgroLOS, 12, 7, 8, 5,
       kCreatureObjDefender | kCreatureObjAgroLOS, 0},
      {"defender already set", 0, -1, -1, 0, 0, 0, kCreatureObjDefender, 12, 7, 8, 5, kCreatureObjDefender, 0},
      {"temporary", 0, -1, -1, 0, 0, kDefFlagTemporary, 0, 12, 7, 8, 5, 0, kCreatureObjFlagTempDef},
      {"replacing", 0, -1, -1, 0, 0, kDefFlagReplacement, 0, 12, 7, 8, 5, 0, kCreatureObjFlagTempRepDef},
      {"both", 0, -1, -1, 0, 0, kDefFlagReplacement | kDefFlagTemporary, 0, 12, 7, 8, 5, 0,
       kCreatureObjFlagTempDef | kCreatureObjFlagTempRepDef},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* def = MakeDef<CGCreatureDef>(4);
    def->maxHP = 12;
    def->behavior = 5;
    def->flags = c.defFlags;
    def->defFlags = c.defDefFlags;
    // objFlags is not assigned for the case, so only a fresh object lets wantObjFlags show what
    // this one binding added.
    CGCreatureObj obj;
    obj.x = 7;
    obj.y = 8;
    obj.hp = c.hp;
    obj.anchorX = c.anchorX;
    obj.anchorY = c.anchorY;
    obj.behavior = c.behavior;
    obj.creatureFlags = c.objCreatureFlags;
    // Position and saved values must be in place before this call, because it takes the anchor
    // from x and y and decides from the present values what to fill.
    ASSERT_EQ(BindCreatureObjDef(&obj, 9, def), 1);
    EXPECT_EQ(obj.gameID, 9);
    EXPECT_EQ(obj.defID, 4);
    EXPECT_EQ(obj.def.get(), def);
    EXPECT_EQ(def->holds.count, 1);
    EXPECT_EQ(obj.hp, c.wantHP);
    EXPECT_EQ(obj.anchorX, c.wantAnchorX);
    EXPECT_EQ(obj.anchorY, c.wantAnchorY);
    EXPECT_EQ(obj.behavior, c.wantBehavior);
    EXPECT_EQ(obj.creatureFlags, c.wantCreatureFlags);
    EXPECT_EQ(obj.objFlags, c.wantObjFlags);
  }
}

// Binding to another definition releases the old hold and takes a new one; binding to the same
// definition again must leave its count at 1, not 2.
TEST_F(MapObjectsTest, BindingTheOtherKindsAndRebindingMoveTheHold) {
  auto* vehicleDef = MakeDef<CGVehicleDef>(2);
  vehicleDef->hp = 40;
  CGVehicleObj vehicle;
  ASSERT_EQ(BindVehicleObjDef(&vehicle, 3, vehicleDef), 1);
  EXPECT_EQ(vehicle.hp, 40);
  // Zero makes the hit points count as unset again, which lets the next binding take 7 from the
  // new definition.
  vehicle.hp = 0;
  auto* other = MakeDef<CGVehicleDef>(6);
  other->hp = 7;
  ASSERT_EQ(BindVehicleObjDef(&vehicle, 3, other), 1);
  EXPECT_EQ(vehicle.hp, 7);
  EXPECT_EQ(vehicleDef->holds.count, 0);
  EXPECT_EQ(other->holds.count, 1);
  other->hp = 65535;  // the widest count is taken whole
  vehicle.hp = 0;
  ASSERT_EQ(BindVehicleObjDef(&vehicle, 3, other), 1);
  EXPECT_EQ(vehicle.hp, 65535);
  EXPECT_EQ(other->holds.count, 1);

  auto* itemDef = MakeItemDef(5, 1);
  itemDef->charges = 3;
  CGItemObj item;
  ASSERT_EQ(BindItemObjDef(&item, 1, itemDef), 1);
  EXPECT_EQ(item.charges, 3);
  // A partly used item must not be refilled: 1 is not zero, so rebinding does not take the
  // definition's 3 again.
  item.charges = 1;
  ASSERT_EQ(BindItemObjDef(&item, 1, itemDef), 1);
  EXPECT_EQ(item.charges, 1);
  EXPECT_EQ(itemDef->holds.count, 1);

  auto* locationDef = MakeDef<CGLocationDef>(8);
  locationDef->linkType = 2;
  CGLocationObj location;
  ASSERT_EQ(BindLocationObjDef(&location, 4, locationDef), 1);
  EXPECT_EQ(location.defID, 8);
  // The link type is not copied as charges are: the definition has 2 and the location keeps its 0.
  EXPECT_EQ(location.linkType, 0);

  EXPECT_EQ(BindCreatureObjDef(nullptr, 1, MakeDef<CGCreatureDef>(1)), 0);
  // A refused binding returns 0 and leaves the item's game ID at 1 instead of the 2 passed in.
  EXPECT_EQ(BindItemObjDef(&item, 2, nullptr), 0);
  EXPECT_EQ(item.gameID, 1);
}

// The NPC's name comes before the creature definition's, unless it is missing, or hidden while the
// creature has not been met. The true name ignores the hiding, so a hidden, unmet Mara is shown as
// "rat" but still has the true name "Mara".
TEST_F(MapObjectsTest, NamesFollowHideNameMetAndOwnNames) {
  struct Case {
    const char* what;
    const char* npcName;  // null: no NPC definition
    std::uint8_t npcFlags, objFlags;
    const char* shown;
    const char* debug;
  };
  const Case cases[] = {
      {"no NPC", nullptr, 0, 0, "rat", "rat"},
      {"NPC", "Mara", 0, 0, "Mara", "Mara"},
      {"hidden, not met", "Mara", kNPCFlagHideName, 0, "rat", "Mara"},
      {"hidden, met", "Mara", kNPCFlagHideName, kCreatureObjFlagMet, "Mara", "Mara"},
      {"NPC without a name", "", kNPCFlagHideName, kCreatureObjFlagMet, "rat", "rat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGCreatureObj obj;
    ASSERT_EQ(BindCreatureObjDef(&obj, 1, MakeDef<CGCreatureDef>(1, "rat")), 1);
    if (c.npcName) {
      // An empty string in the table means an NPC definition without a name, so it becomes null
      // here; a null string means no NPC definition at all.
      auto* npc = MakeDef<CGNPCDef>(2, *c.npcName ? c.npcName : nullptr);
      npc->npcFlags = c.npcFlags;
      // The pointer takes a hold, not ownership: the fixture still discards the NPC definition.
      obj.npcDef.reset(npc);
    }
    obj.objFlags = c.objFlags;
    EXPECT_STREQ(GetCreatureObjName(&obj), c.shown);
    EXPECT_STREQ(GetCreatureObjTrueName(&obj), c.debug);
  }

  CGVehicleObj vehicle;
  EXPECT_STREQ(GetVehicleObjName(&vehicle), "");  // unbound: printable all the same
  ASSERT_EQ(BindVehicleObjDef(&vehicle, 1, MakeDef<CGVehicleDef>(1, "raft")), 1);
  EXPECT_STREQ(GetVehicleObjName(&vehicle), "raft");
  vehicle.ownName.Set("Gull");
  EXPECT_STREQ(GetVehicleObjName(&vehicle), "Gull");
  CGLocationObj location;
  ASSERT_EQ(BindLocationObjDef(&location, 1, MakeDef<CGLocationDef>(1, "door")), 1);
  EXPECT_STREQ(GetLocationObjName(&location), "door");
  location.ownName.Set("cellar door");
  EXPECT_STREQ(GetLocationObjName(&location), "cellar door");
}

// A vehicle holding cargo (one item of the given definition) and linking its definition.
std::unique_ptr<CGVehicleObj> LoadedVehicle(CGVehicleDef* def, CGItemDef* cargoItem) {
  auto vehicle = std::make_unique<CGVehicleObj>();
  // A null def leaves the vehicle unbound, yet it still gets its cargo and its own name.
  if (def) BindVehicleObjDef(vehicle.get(), 1, def);
  vehicle->cargo.reset(new CIContainer);
  vehicle->cargo->Init();
  auto* item = new CGItemObj;
  BindItemObjDef(item, 1, cargoItem);
  item->quantity = 1;
  // The container takes over the item and the vehicle owns the container, so freeing the vehicle
  // must also drop the item's hold on cargoItem.
  vehicle->cargo->AddItem(item, 0);
  vehicle->ownName.Set("Gull");
  return vehicle;
}

TEST_F(MapObjectsTest, DestroyingFreesEveryAttachmentByWhatItHolds) {
  auto* crate = MakeItemDef(1, 3);  // what cargo and containers hold; its holds show they were freed
  auto* raft = MakeDef<CGVehicleDef>(1, "raft");  // no cargo capacity: the cargo goes all the same
  struct Case {
    const char* what;
    std::uint16_t type;
    int attach;  // 1 treasure table, 2 vehicle, 3 container
  };
  // Each type is one that admits its attachment; otherwise binding would drop it and leave nothing
  // for DestroyItemObj to free. The attach number is also the expected index of attached, so the
  // table depends on the order of its alternatives.
  const Case cases[] = {{"treasure", kItemTypeContainer, 1},
                        {"vehicle", kItemTypeVehicle, 2},
                        {"container", kItemTypeIContainer, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* def = MakeItemDef(9, c.type);
    CGItemObj item;
    if (c.attach == 1) {
      auto table = std::make_unique<CGTreasureExTable>();
      AllocTreasureExTable(table.get(), 3);
      item.attached = std::move(table);
    } else if (c.attach == 2) {
      item.attached = LoadedVehicle(raft, crate);
    } else {
      CContainerPtr box(new CIContainer);
      box->Init();
      auto* inside = new CGItemObj;
      BindItemObjDef(inside, 1, crate);
      box->AddItem(inside, 0);
      item.attached = std::move(box);
    }
    ConsoleCapture capture;
    ASSERT_EQ(BindItemObjDef(&item, 1, def), 1);
    EXPECT_EQ(capture.Take(), "");
    EXPECT_EQ(item.attached.index(), static_cast<std::size_t>(c.attach));
    // The definition changes its type afterwards (a script replaced it): the attachment still goes by its tag.
    def->kind = 1;
    DestroyItemObj(&item);
    EXPECT_EQ(item.attached.index(), 0u);
    // In the vehicle case the chain is item, attached vehicle, cargo, crate. A count left above 0
    // shows where the freeing stopped.
    EXPECT_EQ(crate->holds.count, 0);
    EXPECT_EQ(raft->holds.count, 0);
    EXPECT_EQ(def->holds.count, 0);
  }
}

// The mismatch does not make binding fail: it returns 1, prints the warning and frees the vehicle
// with its cargo, so both counts are 0 while the item itself is still alive.
TEST_F(MapObjectsTest, BindingDropsAnAttachmentThatDoesNotFitTheType) {
  auto* crate = MakeItemDef(1, 3);
  auto* raft = MakeDef<CGVehicleDef>(1);
  CGItemObj item;
  item.attached = LoadedVehicle(raft, crate);
  ConsoleCapture capture;
  ASSERT_EQ(BindItemObjDef(&item, 1, MakeItemDef(4, kItemTypeContainer)), 1);
  EXPECT_EQ(capture.Take(), "WARNING (BindItemObjDef): Item 4 of type 12 cannot carry its attached object; dropped\n");
  EXPECT_EQ(item.attached.index(), 0u);
  EXPECT_EQ(raft->holds.count, 0);
  EXPECT_EQ(crate->holds.count, 0);
}

TEST_F(MapObjectsTest, AnUnboundVehicleFreesItsCargo) {
  auto* crate = MakeItemDef(1, 3);
  std::unique_ptr<CGVehicleObj> vehicle = LoadedVehicle(nullptr, crate);
  EXPECT_EQ(crate->holds.count, 1);
  // This empties the vehicle but does not delete it: the unique_ptr still owns the memory, and the
  // fields are read afterwards.
  DestroyVehicleObj(vehicle.get());
  EXPECT_FALSE(vehicle->cargo);
  EXPECT_FALSE(vehicle->ownName);
  EXPECT_EQ(crate->holds.count, 0);
}

TEST_F(MapObjectsTest, ADiscardedDefinitionLivesUntilItsObjectsGo) {
  auto* list = new CVPList;
  ASSERT_EQ(list->Init(1), 1);
  // This definition and the item's come from plain new because the test lets go of them itself;
  // through MakeDef they would be discarded a second time in TearDown.
  auto* def = new CGCreatureDef;
  def->id = 1;
  def->name.Set("wolf");
  list->SetAt(1, def);
  auto* item = new CGItemDef;
  item->name.Set("bone");
  CGCreatureObj obj;
  ASSERT_EQ(BindCreatureObjDef(&obj, 1, def), 1);
  CGItemObj bone;
  ASSERT_EQ(BindItemObjDef(&bone, 1, item), 1);
  FreeCreatureDefList(list);
  DiscardDef(item);
  // Read under the sanitizers: freed memory would be reported here, a missed free at the end.
  EXPECT_STREQ(GetCreatureObjName(&obj), "wolf");
  EXPECT_STREQ(bone.def->name.get(), "bone");
  // The last hold goes here and takes the definition with it, so def must not be read any more;
  // the test looks only at the cleared pointer in the object.
  DestroyCreatureObj(&obj);
  DestroyItemObj(&bone);
  EXPECT_FALSE(obj.def);
}

TEST_F(MapObjectsTest, APrivateDefinitionBelongsToItsCreatureAloneAndCopiesOnlyHoldIt) {
  auto* shared = MakeDef<CGCreatureDef>(1, "guard");
  {
    // The block ends the creature's life. Without the private flag its destructor only drops the
    // hold and leaves the shared definition undiscarded.
    CGCreatureObj obj;
    ASSERT_EQ(BindCreatureObjDef(&obj, 1, shared), 1);
  }
  EXPECT_EQ(shared->holds.count, 0);
  EXPECT_FALSE(shared->holds.discarded);

  auto* owned = new CGCreatureDef;  // a party member's private definition: in no list
  owned->name.Set("Ayla");
  auto* npc = MakeDef<CGNPCDef>(3, "Ayla the Bold");
  auto source = std::make_unique<CGCreatureObj>();
  ASSERT_EQ(BindCreatureObjDef(source.get(), 2, owned), 1);
  source->npcDef.reset(npc);
  source->objFlags = kCreatureObjFlagPrivateDef | kCreatureObjFlagMet;
  source->hp = 17;
  CGCreatureObj copy;
  // Because the copy is already bound, CopyCreatureObj has to release a hold as well as take one:
  // shared falls to 0 while owned rises to 2.
  ASSERT_EQ(BindCreatureObjDef(&copy, 5, shared), 1);
  ASSERT_EQ(CopyCreatureObj(source.get(), &copy), 1);
  // The private flag must not be copied, or both creatures would discard the same definition.
  EXPECT_EQ(copy.objFlags, kCreatureObjFlagMet);
  EXPECT_EQ(copy.hp, 17);
  EXPECT_EQ(copy.gameID, 2);
  EXPECT_EQ(copy.def.get(), owned);
  EXPECT_EQ(owned->holds.count, 2);
  EXPECT_EQ(npc->holds.count, 2);
  EXPECT_EQ(shared->holds.count, 0);

  // The owner destroys its definition; the copy's hold keeps it readable until the copy goes too.
  source.reset();
  EXPECT_EQ(owned->holds.count, 1);
  EXPECT_TRUE(owned->holds.discarded);
  EXPECT_STREQ(GetCreatureObjTrueName(&copy), "Ayla the Bold");
  EXPECT_STREQ(copy.def->name.get(), "Ayla");
  // This drops the last hold on owned, which is already discarded, so it is gone afterwards. The
  // count of npc can still be read because the fixture keeps it.
  InitCreatureObj(&copy);
  EXPECT_FALSE(copy.def);
  EXPECT_EQ(copy.hp, 0);
  EXPECT_EQ(npc->holds.count, 0);
}

TEST_F(MapObjectsTest, FreeingAListDestroysEveryObjectAndSkipsHoles) {
  auto* def = MakeItemDef(1, kItemTypeVehicle);
  auto* raft = MakeDef<CGVehicleDef>(2);
  auto* creatureDef = MakeDef<CGCreatureDef>(1);
  auto* locationDef = MakeDef<CGLocationDef>(1);
  auto* items = new CVPList;
  auto* vehicles = new CVPList;
  auto* creatures = new CVPList;
  auto* locations = new CVPList;
  for (CVPList* list : {items, vehicles, creatures, locations}) ASSERT_EQ(list->Init(3), 1);
  auto* item = new CGItemObj;
  BindItemObjDef(item, 1, def);
  // Here def is the item's own definition and also that of the cargo. With the second loaded
  // vehicle it has three holds and raft has two before the lists are freed.
  item->attached = LoadedVehicle(raft, def);
  items->SetAt(3, item);
  // release() hands the vehicle to the list, which deletes it; a unique_ptr that kept it would
  // free it twice.
  vehicles->SetAt(1, LoadedVehicle(raft, def).release());
  auto* creature = new CGCreatureObj;
  BindCreatureObjDef(creature, 2, creatureDef);
  creatures->SetAt(2, creature);
  auto* location = new CGLocationObj;
  BindLocationObjDef(location, 1, locationDef);
  location->message.Set("Mind the step");
  locations->SetAt(1, location);
  FreeItemObjList(items);
  FreeVehicleObjList(vehicles);
  FreeCreatureObjList(creatures);
  FreeLocationObjList(locations);
  FreeItemObjList(nullptr);
  // The element type is written out because the four pointers differ in type, and a bare braced
  // list could not deduce one.
  for (CGDef* held : std::initializer_list<CGDef*>{def, raft, creatureDef, locationDef}) {
    EXPECT_EQ(held->holds.count, 0);
  }
}

}  // namespace
