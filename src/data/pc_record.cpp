// The player character record: creation, destruction and the finishing every creator of a character shares.
#include "data/pc_record.h"

#include <memory>
#include <new>

#include "data/inventory.h"
#include "data/item_container.h"
#include "data/map_objects.h"
#include "data/pc_resistances.h"
#include "data/point_counter_mods.h"
#include "framework/console.h"

CGPC* InitPC(CGPC* pc) {
  if (!pc) return nullptr;
  // Every record passes through here before it can be owned by a creature definition, which then frees it.
  SetPCRecordDeleter(DeletePC);
  DestroyPC(pc);
  *pc = CGPC();
  return pc;
}

int CreatePCParts(CGPC* pc) {
  if (!pc) return 0;
  std::unique_ptr<CGCreatureDef> def(new (std::nothrow) CGCreatureDef);
  std::unique_ptr<CGCreatureObj> figure(new (std::nothrow) CGCreatureObj);
  std::unique_ptr<CGInventory> inventory(new (std::nothrow) CGInventory);
  if (!def || !figure || !inventory) {
    PrintMessage("ERROR (CreatePCParts): Could not create the character's figure or inventory");
    return 0;
  }
  def->behavior = kBehaviorPartyMember;
  if (!BindCreatureObjDef(figure.get(), 0, def.get())) return 0;
  // The figure owns the definition from here on: it is discarded when the figure is destroyed.
  figure->objFlags |= kCreatureObjFlagPrivateDef;
  def.release();
  if (pc->figure) {
    DestroyCreatureObj(pc->figure);
    delete pc->figure;
  }
  delete pc->inventory;
  pc->figure = figure.release();
  pc->inventory = inventory.release();
  return 1;
}

void DestroyPC(CGPC* pc) {
  if (!pc) return;
  delete pc->spells;
  pc->spells = nullptr;
  // Its destructor frees every item object with the list.
  delete pc->inventory;
  pc->inventory = nullptr;
  delete pc->morale;
  pc->morale = nullptr;
  delete pc->pointMods;
  pc->pointMods = nullptr;
  delete pc->resistances;
  pc->resistances = nullptr;
  if (pc->figure) {
    // Discards the private definition too.
    DestroyCreatureObj(pc->figure);
    delete pc->figure;
    pc->figure = nullptr;
  }
  if (pc->vehicle) {
    DestroyVehicleObj(pc->vehicle);
    delete pc->vehicle;
    pc->vehicle = nullptr;
  }
  delete pc->flags;
  pc->flags = nullptr;
}

void DeletePC(CGPC* pc) {
  DestroyPC(pc);
  delete pc;
}

int FinishPCParts(CGPC* pc, std::uint16_t minInvSize, const CVPList* itemDefs, const CVPList* vehicleDefs) {
  if (!pc || !pc->inventory) {
    PrintMessage("ERROR (FinishPCParts): Missing character or inventory");
    return 0;
  }
  if (!pc->flags) {
    pc->flags = new (std::nothrow) CBList;
    if (!pc->flags || !InitBList(pc->flags, 0)) {
      PrintMessage("ERROR (FinishPCParts): Could not create the flag list");
      return 0;
    }
  }
  // Without an item list the character could never gain an item.
  CGInventory* inventory = pc->inventory;
  if (!inventory->items) {
    inventory->items.reset(new (std::nothrow) CVPList);
    if (!inventory->items || !inventory->items->Init(minInvSize)) {
      inventory->items.reset();
      PrintMessage("ERROR (FinishPCParts): Could not create the item list of %d slots", minInvSize);
      return 0;
    }
  } else if (inventory->items->GetCount() < minInvSize && !inventory->items->Resize(minInvSize)) {
    PrintMessage("ERROR (FinishPCParts): Could not grow the item list to %d slots", minInvSize);
    return 0;
  }
  if (itemDefs) inventory->InitList(itemDefs, vehicleDefs);
  if (CGVehicleObj* vehicle = pc->vehicle) {
    if (vehicleDefs) {
      if (CGVehicleDef* def = GetVehicleDef(vehicleDefs, vehicle->defID)) {
        vehicle->def.reset(def);
      } else {
        PrintMessage("ERROR (FinishPCParts): No vehicle definition for %d", static_cast<int>(vehicle->defID));
      }
    }
    if (vehicle->cargo && vehicle->cargo->items && itemDefs) {
      InitLLInv(vehicle->cargo->items.get(), itemDefs, vehicleDefs);
    }
  }
  return 1;
}
