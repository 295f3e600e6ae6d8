// The creatures of the current map: their list, their place on the map and in the object index, new ones made
// in play, and their removal.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <new>

#include "data/definition_list.h"
#include "data/object_lists.h"
#include "framework/console.h"
#include "world/game.h"
#include "world/game_utilities.h"

namespace {

// A full list grows by this many slots, up to the most a 16-bit list index can name.
constexpr int kCreatureListGrowth = 10;
constexpr int kMaxCreatureSlots = 65535;

// A creature that is hostile when first placed attacks the party unless its targets were given.
void MarkIfHostile(CGCreatureObj* creature) {
  if (creature->attackTargets == 0 && !IsCreaturePeaceful(creature)) {
    creature->attackTargets |= kAttackTargetsPCs;
  }
}

void SetFlag(std::uint8_t* flags, std::uint8_t bit, bool on) {
  *flags = static_cast<std::uint8_t>(on ? *flags | bit : *flags & ~bit);
}

bool HasStepOnScript(const CGCreatureDef* def) { return def && (def->flags2 & kCreatureFlag2MoveEffect); }

}  // namespace

int CGame::ReloadCreatureList() {
  // The old creatures leave the index with their list.
  for (int position = 1; creatureObjs && position <= creatureObjs->GetCount(); ++position) {
    const auto* creature = static_cast<const CGCreatureObj*>(creatureObjs->Find(position));
    if (creature) UnlinkCreatureEntry(creature, position);
    ForgetScriptObject(creature);
  }
  creatureObjs.reset();
  CVPList* list = nullptr;
  const CGameMapState state = MapState();
  if (!LoadMapObjectList(&state, &list, kCreatureListLetter)) return 0;
  creatureObjs.reset(list);
  return 1;
}

int CGame::UnlinkCreatureEntry(const CGCreatureObj* creature, int position) {
  if (creature->state == kObjStateOffMap) return 1;
  return RemoveQMapObject(creature->x, creature->y, kObjectKindCreature, position);
}

int CGame::DeleteCreatureAt(int position) {
  auto* creature = creatureObjs ? static_cast<CGCreatureObj*>(creatureObjs->Find(position)) : nullptr;
  if (!creature || !creatureObjs->SetAt(position, nullptr)) return 0;
  ForgetScriptObject(creature);
  delete creature;
  return 1;
}

// A creature of a temporary definition keeps its slot but stays off the map until its definition is made again.
int CGame::ApplyCreatureList() {
  if (!creatureObjs || !creatureDefs) return 1;
  const CCreatureDefList defs(creatureDefs.get());
  for (int i = 1; i <= creatureObjs->GetCount(); ++i) {
    auto* creature = static_cast<CGCreatureObj*>(creatureObjs->Find(i));
    if (!creature) continue;
    if (creature->objFlags & kCreatureObjFlagTempDef) {
      creature->state = kObjStateOffMap;
      continue;
    }
    CGCreatureDef* def = defs.Get(creature->defID);
    if (!def) {
      PrintMessage("ERROR (ApplyCreatureList): Could not get definition %d", creature->defID);
      continue;
    }
    ApplyCreature(creature, def, i);
  }
  return 1;
}

int CGame::ApplyCreature(CGCreatureObj* creature, CGCreatureDef* definition, int index) {
  if (!creature || !definition || index < 1 || index > kMaxCreatureSlots) return 0;
  if (!ApplyNPCDef(creature)) return 0;
  BindCreatureObjDef(creature, static_cast<std::uint16_t>(index), definition);
  MarkIfHostile(creature);
  const std::uint16_t tile = GetObjectTile(definition->tile, definition->vtile);
  SetFlag(&creature->objFlags, kCreatureObjFlagInvisible, tile == 0);
  if (creature->state == kObjStateOffMap) return 0;
  // The two steps report apart: an overlay that cannot take the cell leaves the index untouched.
  if (!qmap || !qmap->IsOnQMap(creature->x, creature->y) ||
      !SetObjectOverlayTile(creature->x, creature->y, tile, tile)) {
    PrintMessage("ERROR (ApplyCreatureList): Could not add game object %d to overlay map at %d,%d", index, creature->x,
                 creature->y);
    return 0;
  }
  if (!PushCreatureToMap(creature)) {
    PrintMessage("ERROR (ApplyCreatureList): Could not add game object %d to qmap at %d,%d", index, creature->x,
                 creature->y);
    return 0;
  }
  return 1;
}

// Binds the NPC definition of the ID; its default behaviour becomes the creature's when that has none.
static bool BindNPCDef(CGCreatureObj* creature, const CVPList* defs, std::uint16_t id, const char* operation) {
  CGNPCDef* def = CNPCDefList(defs).Get(id);
  if (!def) {
    PrintMessage("ERROR (%s): Could not get definition %d", operation, id);
    return false;
  }
  creature->npcDef.reset(def);
  if (creature->behavior == 0) creature->behavior = def->behavior;
  return true;
}

int CGame::ApplyNPCDef(CGCreatureObj* creature) {
  if (!creature) return 0;
  if (creature->npcDefID == 0) return 1;
  return BindNPCDef(creature, npcDefs.get(), creature->npcDefID, "ApplyNPCDef") ? 1 : 0;
}

int CGame::SetUpNPC(CGCreatureObj* creature, std::uint16_t npcDefinitionId) {
  if (!creature) return 0;
  if (npcDefinitionId == 0) {
    creature->npcDefID = 0;
    creature->npcDef.reset();
    return 1;
  }
  if (!npcDefs) {
    PrintMessage("ERROR (SetUpNPC): Undefined NPC definition list");
    return 0;
  }
  if (!BindNPCDef(creature, npcDefs.get(), npcDefinitionId, "SetUpNPC")) return 0;
  creature->npcDefID = npcDefinitionId;
  return 1;
}

int CGame::SetUpCreature(CGCreatureObj* creature, std::uint16_t definitionId) {
  if (!creatureDefs) {
    PrintMessage("ERROR (SetUpCreature): Undefined creature definition list");
    return 0;
  }
  CGCreatureDef* def = CCreatureDefList(creatureDefs.get()).Get(definitionId);
  if (!def) {
    PrintMessage("ERROR (SetUpCreature): Could not get definition %d", definitionId);
    return 0;
  }
  if (!BindCreatureObjDef(creature, creature ? creature->gameID : 0, def)) {
    PrintMessage("ERROR (SetUpCreature): Init failed");
    return 0;
  }
  MarkIfHostile(creature);
  SetFlag(&creature->objFlags, kCreatureObjFlagInvisible, GetObjectTile(def->tile, def->vtile) == 0);
  return 1;
}

CGCreatureObj* CGame::CreateCreature(std::uint16_t definitionId, std::uint16_t npcDefinitionId) {
  std::unique_ptr<CGCreatureObj> creature(new (std::nothrow) CGCreatureObj);
  if (!creature) {
    PrintMessage("ERROR (CreateCreature): Could not create creature object");
    return nullptr;
  }
  if (npcDefinitionId != 0 && !SetUpNPC(creature.get(), npcDefinitionId)) return nullptr;
  if (!SetUpCreature(creature.get(), definitionId)) return nullptr;
  return creature.release();
}

CGCreatureObj* CGame::CreateApplyCreature(std::uint16_t definitionId, int x, int y, std::uint16_t npcDefinitionId) {
  std::unique_ptr<CGCreatureObj> creature(CreateCreature(definitionId, npcDefinitionId));
  if (!creature) return nullptr;
  // A position no map can hold leaves the creature nowhere, so the push below refuses it.
  SetCreaturePos(creature.get(), x, y);
  if (!creatureObjs) {
    PrintMessage("ERROR (CreateApplyCreature): Undefined creature list");
    return nullptr;
  }
  int position = 0;
  const int growth = std::min(kCreatureListGrowth, kMaxCreatureSlots - creatureObjs->GetCount());
  if (!creatureObjs->Add(&position, creature.get(), growth) || position > kMaxCreatureSlots) {
    if (position > 0) creatureObjs->SetAt(position, nullptr);
    PrintMessage("ERROR (CreateApplyCreature): Could not add creature to list");
    return nullptr;
  }
  CGCreatureObj* placed = creature.release();
  placed->gameID = static_cast<std::uint16_t>(position);
  if (!PushCreatureToMap(placed)) {
    PrintMessage("ERROR (CreateApplyCreature): Could not push creature to map");
    DeleteCreatureAt(position);
    return nullptr;
  }
  return placed;
}

int CGame::SetCreaturePos(CGCreatureObj* creature, int x, int y) {
  if (!creature) return 0;
  // Positions are 16-bit: one beyond that would wrap onto a cell it never named.
  constexpr int kLow = std::numeric_limits<std::int16_t>::min(), kHigh = std::numeric_limits<std::int16_t>::max();
  if (x < kLow || y < kLow || x > kHigh || y > kHigh) return 0;
  creature->x = creature->anchorX = static_cast<std::int16_t>(x);
  creature->y = creature->anchorY = static_cast<std::int16_t>(y);
  return 1;
}

int CGame::PushCreatureToMap(CGCreatureObj* creature) {
  if (!creature || !creature->def) return 0;
  const CGCreatureDef* def = creature->def.get();
  const std::uint16_t tile =
      (creature->objFlags & kCreatureObjFlagInvisible) ? 0 : GetObjectTile(def->tile, def->vtile);
  CQMapNode* entry = nullptr;
  if (!SetObjectOverlayAndQMap(creature->x, creature->y, tile, tile, kObjectKindCreature, creature->gameID, &entry)) {
    return 0;
  }
  if (HasStepOnScript(def)) entry->attribute = kQMapStepOnMark;
  return 1;
}

CGCreatureObj* CGame::GetCreatureAtPos(int x, int y, int viaBorder) const {
  return GetQMapCreature(GetQMapObjAtPos(x, y, kObjectKindCreature, viaBorder));
}

CGCreatureObj* CGame::GetQMapCreature(const CQMapNode* entry) const {
  // An entry left over from a stale stacking order may name an empty or missing slot: no creature then.
  if (!entry || entry->kind != kObjectKindCreature || !creatureObjs) return nullptr;
  return static_cast<CGCreatureObj*>(creatureObjs->Find(entry->index));
}

int CGame::RunCreatureStepScript() {
  const CGCreatureObj* creature = GetCreatureAtPos(partyX, partyY, 1);
  if (!creature || !creature->def || creature->def->refID == 0) return 0;
  RedrawAll();
  return RunScriptByNumber(creature->def->refID, kScriptTypeNone);
}

int CGame::RemoveCreature(CGCreatureObj* creature) {
  if (!creature || !creatureObjs) return 0;
  int position = creature->gameID;
  if (creatureObjs->Find(position) != creature) {
    // A stale list index: the creature is found by itself; one that is not in the list is not ours to free.
    position = 0;
    for (int i = 1; i <= creatureObjs->GetCount() && position == 0; ++i) {
      if (creatureObjs->Find(i) == creature) position = i;
    }
    if (position == 0) return 0;
  }
  // Its own entry goes, not the cell's top one: an item dropped on it keeps its entry and tile.
  const int cellRemoved = UnlinkCreatureEntry(creature, position);
  if (zoomSurvivors) RemoveZMEncEntry(zoomSurvivors.get(), static_cast<std::uint16_t>(position));
  const int listRemoved = DeleteCreatureAt(position);
  DecEncCount(encTable.get());
  return cellRemoved && listRemoved ? 1 : 0;
}

std::uint16_t CGame::VehicleHullLeft(std::uint16_t fullHull, int hp, int maxHP) {
  if (maxHP <= 0) return fullHull;
  // The share is single precision and the product is truncated: 7 of 10 hit points leave 6 of a 10-point hull.
  const float share = static_cast<float>(hp) / static_cast<float>(maxHP);
  const double hull = static_cast<double>(fullHull) * static_cast<double>(share);
  if (hull <= 0.0) return 0;
  return hull >= 65535.0 ? std::uint16_t{65535} : static_cast<std::uint16_t>(hull);
}

int CGame::RemoveCreatureLeavingVehicle(CGCreatureObj* creature, CGVehicleObj** vehicle) {
  if (vehicle) *vehicle = nullptr;
  if (!creature) return 0;
  const CGCreatureDef* def = creature->def.get();
  const bool leavesVehicle = def && (def->boardFlags & kBoardFlagVehicle);
  const std::uint16_t vehicleId = def ? def->boardValues[0] : 0;
  const int maxHP = def ? def->maxHP : 0;
  const int hp = static_cast<std::int16_t>(creature->hp);
  if (!RemoveCreature(creature)) return 0;
  if (!leavesVehicle || hp <= 0) return 1;
  const CGVehicleDef* vehicleDef = CVehicleDefList(vehicleDefs.get()).Get(vehicleId);
  const std::uint16_t hull = VehicleHullLeft(vehicleDef ? vehicleDef->hp : 0, hp, maxHP);
  PrintDebug("DBG (RemoveCreatureLeavingVehicle): Vehicle %d left with %d hit points", vehicleId, hull);
  // The vehicle is made on the creature's cell with that hull once vehicles can be created.
  return UnbuiltService("CreateApplyVehicle");
}

int CGame::RemoveAllCreatures() {
  if (!creatureObjs) return 0;
  int result = 1;
  for (int i = 1; i <= creatureObjs->GetCount(); ++i) {
    auto* creature = static_cast<CGCreatureObj*>(creatureObjs->Find(i));
    if (creature && !RemoveCreature(creature)) {
      PrintMessage("ERROR (RemoveAllCreatures): Could not remove object %d", i);
      result = 0;
    }
  }
  redrawPending = 1;
  return result;
}

int CGame::VerifyCreatureList() {
  if (!creatureObjs) return 1;
  for (int i = 1; i <= creatureObjs->GetCount(); ++i) {
    auto* creature = static_cast<CGCreatureObj*>(creatureObjs->Find(i));
    if (!creature || creature->def) continue;
    PrintMessage("ERROR (VerifyCreatureList): Creature %d missing definition; deleting creature", i);
    RemoveCreature(creature);
  }
  return 1;
}
