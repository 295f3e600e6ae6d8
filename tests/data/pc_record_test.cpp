// The character record: initial values, its parts, freeing all it owns, and the creators' finishing step.
#include "data/pc_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "data/inventory.h"
#include "data/item_container.h"
#include "data/map_objects.h"
#include "data/pc_resistances.h"
#include "data/point_counter_mods.h"
#include "support/console_capture.h"

namespace {

// A record with one of everything it can own, so the leak checker sees anything DestroyPC forgets.
void FillOwnedParts(CGPC* pc) {
  pc->spells = new CWordArray;
  AppendWordArray(pc->spells, 3);
  pc->morale = new CCountedArray;
  InitCountedArray(pc->morale, 2, sizeof(std::int16_t));
  pc->pointMods = new CPointCounterModList;
  pc->pointMods->AddOrReplace(kPointCMAC, 1, 4, 1);
  pc->resistances = new CPCResList;
  AddPCResPool(pc->resistances, 5);
  pc->flags = new CBList;
  InitBList(pc->flags, 8);
  pc->inventory->items.reset(new CVPList);
  pc->inventory->items->Init(4);
  auto* item = new CGItemObj;
  item->attached = std::make_unique<CGVehicleObj>();
  pc->inventory->items->SetAt(2, item);
  pc->vehicle = new CGVehicleObj;
  pc->vehicle->cargo.reset(new CIContainer);
  pc->vehicle->cargo->Init();
  pc->vehicle->cargo->AddItem(new CGItemObj, 0);
  pc->figure->def->name.Set("Teodric");
}

TEST(PCRecordTest, InitAndParts) {
  CGPC pc;
  pc.level = 4;
  pc.statusFlags = kPCStatusAsleep;
  ASSERT_EQ(InitPC(&pc), &pc);
  EXPECT_EQ(pc.level, 0);
  EXPECT_EQ(pc.statusFlags, 0);
  EXPECT_EQ(pc.vehicleAC, kNotAboard);
  EXPECT_EQ(pc.figure, nullptr);
  EXPECT_EQ(pc.inventory, nullptr);

  ASSERT_EQ(CreatePCParts(&pc), 1);
  ASSERT_NE(pc.figure, nullptr);
  ASSERT_NE(pc.figure->def.get(), nullptr);
  EXPECT_EQ(pc.figure->def->behavior, kBehaviorPartyMember);
  EXPECT_EQ(pc.figure->gameID, 0);
  EXPECT_TRUE(pc.figure->objFlags & kCreatureObjFlagPrivateDef);
  ASSERT_NE(pc.inventory, nullptr);
  EXPECT_EQ(pc.inventory->items, nullptr);
  EXPECT_EQ(pc.inventory->itemDefs, nullptr);
  // Made again, the old parts are freed.
  ASSERT_EQ(CreatePCParts(&pc), 1);

  FillOwnedParts(&pc);
  // InitPC on a record in use frees what it owned.
  InitPC(&pc);
  EXPECT_EQ(pc.figure, nullptr);
  ASSERT_EQ(CreatePCParts(&pc), 1);
  FillOwnedParts(&pc);
  DestroyPC(&pc);
  EXPECT_EQ(pc.spells, nullptr);
  EXPECT_EQ(pc.inventory, nullptr);
  EXPECT_EQ(pc.morale, nullptr);
  EXPECT_EQ(pc.pointMods, nullptr);
  EXPECT_EQ(pc.resistances, nullptr);
  EXPECT_EQ(pc.figure, nullptr);
  EXPECT_EQ(pc.vehicle, nullptr);
  EXPECT_EQ(pc.flags, nullptr);
  DestroyPC(&pc);
  DestroyPC(nullptr);
}

TEST(PCRecordTest, CreatureDefinitionThatOwnsARecordFreesIt) {
  auto* pc = new CGPC;
  InitPC(pc);
  ASSERT_EQ(CreatePCParts(pc), 1);
  FillOwnedParts(pc);
  auto* def = new CGCreatureDef;
  def->pc = pc;
  def->defFlags |= kDefFlagOwnsPC;
  // The record and all it owns go with the definition; the leak checker fails the run otherwise.
  DiscardDef(def);
}

TEST(PCRecordTest, FinishingGivesTheListsACharacterNeeds) {
  CGPC pc;
  InitPC(&pc);
  ASSERT_EQ(CreatePCParts(&pc), 1);
  ASSERT_EQ(FinishPCParts(&pc, 30, nullptr, nullptr), 1);
  ASSERT_NE(pc.flags, nullptr);
  EXPECT_EQ(pc.flags->GetSize(), 0);
  ASSERT_NE(pc.inventory->items, nullptr);
  EXPECT_EQ(pc.inventory->items->GetCount(), 30);
  // A list read from the file is kept, and grown to the minimum when smaller.
  CBList* flags = pc.flags;
  ASSERT_EQ(FinishPCParts(&pc, 50, nullptr, nullptr), 1);
  EXPECT_EQ(pc.flags, flags);
  EXPECT_EQ(pc.inventory->items->GetCount(), 50);
  ASSERT_EQ(FinishPCParts(&pc, 10, nullptr, nullptr), 1);
  EXPECT_EQ(pc.inventory->items->GetCount(), 50);

  // With definitions the items, the boarded vehicle and its cargo are bound.
  auto* itemDefs = new CVPList;
  itemDefs->Init(50);
  auto* rope = new CGItemDef;
  rope->id = 7;
  rope->charges = 4;
  ReplaceDefAt(itemDefs, 7, rope);
  auto* vehicleDefs = new CVPList;
  vehicleDefs->Init(3);
  auto* cart = new CGVehicleDef;
  cart->id = 2;
  ReplaceDefAt(vehicleDefs, 2, cart);
  auto* item = new CGItemObj;
  item->gameID = item->defID = 7;
  item->quantity = 1;
  pc.inventory->items->SetAt(7, item);
  pc.vehicle = new CGVehicleObj;
  pc.vehicle->defID = 2;
  pc.vehicle->hp = 13;
  pc.vehicle->cargo.reset(new CIContainer);
  pc.vehicle->cargo->Init();
  auto* cargoItem = new CGItemObj;
  cargoItem->defID = 7;
  pc.vehicle->cargo->AddItem(cargoItem, 0);
  ASSERT_EQ(FinishPCParts(&pc, 0, itemDefs, vehicleDefs), 1);
  EXPECT_EQ(item->def.get(), rope);
  EXPECT_EQ(cargoItem->def.get(), rope);
  EXPECT_EQ(pc.vehicle->def.get(), cart);
  // Binding the loaded vehicle keeps its own values.
  EXPECT_EQ(pc.vehicle->hp, 13);
  DestroyPC(&pc);
  FreeItemDefList(itemDefs);
  FreeVehicleDefList(vehicleDefs);

  ConsoleCapture capture;
  EXPECT_EQ(FinishPCParts(nullptr, 5, nullptr, nullptr), 0);
  CGPC bare;
  EXPECT_EQ(FinishPCParts(&bare, 5, nullptr, nullptr), 0);
  EXPECT_NE(capture.Take().find("ERROR (FinishPCParts)"), std::string::npos);
}

}  // namespace
