// A creature's single step: borders, blocking, wind and the terrain's delay.
#include <algorithm>
#include <cstdint>

#include "data/object_tiles.h"
#include "data/terrain_info.h"
#include "framework/console.h"
#include "graphics/map_set.h"
#include "world/game.h"
#include "world/game_utilities.h"

namespace {

bool HasMoveEffect(const CGCreatureDef* def) { return (def->flags2 & kCreatureFlag2MoveEffect) != 0; }

}  // namespace

int CGame::NPCMove(CGCreatureObj* creature, int x, int y) {
  if (!creature || !creature->def) return 0;
  CGCreatureDef* def = creature->def.get();
  const int fromX = creature->x, fromY = creature->y;
  if (x == fromX && y == fromY) return 0;
  const int movementClass = def->movement;

  int windDelay = 0;
  if (currentWind != 0 && def->wind != 0) {
    const int direction = GetDirectionCode(x - fromX, y - fromY);
    if (IsWindBlocked(def->wind, direction)) return 0;
    windDelay = GetWindDelay(def->wind, direction);
  }

  const int side = EdgeSideOf(x, y);
  if (side >= 0) {
    const CGMapBorder* border = GetMapBorder(side);
    if (!border) return 0;
    if (border->action == kBorderActionWrap) {
      x = WrapInto(x, mapWidth);
      y = WrapInto(y, mapHeight);
    } else {
      if (creature->behavior != kBehaviorRetreat) return 0;
      // A fleeing creature at an edge it cannot cross stays; under the leaving rule it is gone at the pass's end.
      if (aiRetreatType == 1) creature->behavior = kBehaviorFled;
      return 1;
    }
  }

  int empty = 1;
  std::uint16_t objectTerrain = 0;
  bool entersParty = false;
  if (HasMoveEffect(def)) {
    if (IsCellTerrainBlocked(x, y, movementClass, nullptr)) return 0;
    CheckQMapBlock(&empty, x, y, movementClass, 0, &objectTerrain);
    if (QMapCollisionMoveEffect(x, y)) return 0;
    // A vehicle it ran down is gone: the cell may be empty now.
    CheckQMapBlock(&empty, x, y, movementClass, 0, &objectTerrain);
    entersParty = x == partyX && y == partyY;
  } else if (CreatureCellBlocked(movementClass, x, y, &empty, &objectTerrain)) {
    return 0;
  }

  // The creature's own entry moves, whatever lies on it: an item dropped on the creature stays where it was.
  const auto kind = static_cast<std::uint16_t>(kObjectKindCreature);
  int depth = -1;
  const std::uint16_t handle = qmap ? qmap->UnlinkQMapObject(&depth, fromX, fromY, kind, creature->gameID, 0) : 0;
  bool placed = false;
  if (handle) {
    placed = qmap->PushQMapEntry(x, y, handle, nullptr) != 0;
    if (!placed) qmap->PushQMapEntry(fromX, fromY, handle, nullptr);
  } else if (qmap) {
    // A creature on the map that lost its entry gets one again where it goes, but only under a number that
    // still names it: a stale one would give another creature's slot a second cell.
    if (!creatureObjs || creatureObjs->Find(creature->gameID) != creature) {
      PrintMessage("ERROR (NPCMove): Creature %d is not in the creature list", creature->gameID);
      return 0;
    }
    placed = qmap->AddQMapEntry(x, y, kind, creature->gameID) != nullptr;
  }
  if (!placed) {
    PrintMessage("ERROR (NPCMove): Could not move creature %d in the object index", creature->gameID);
    return 0;
  }
  creature->x = static_cast<std::int16_t>(x);
  creature->y = static_cast<std::int16_t>(y);
  RedrawMapCell(fromX, fromY);
  if (!(creature->objFlags & kCreatureObjFlagInvisible)) {
    const std::uint16_t tile = GetObjectTile(def->tile, def->vtile);
    SetObjectOverlayTile(x, y, tile, tile);
  }
  redrawPending = 1;

  int delay = windDelay;
  if (terrainInfo) {
    const auto capability = [this, movementClass](std::uint16_t terrain) {
      return static_cast<int>(
          GetTerrainCapability(terrainInfo.get(), static_cast<std::uint16_t>(movementClass), terrain));
    };
    int terrainDelay = capability(GetTileTerrain(GetMapTile(x, y)));
    if (!empty) terrainDelay = std::max(terrainDelay, capability(objectTerrain));
    delay += terrainDelay;
  }
  creature->delay = static_cast<std::uint8_t>(std::min(255, creature->delay + delay));

  if (entersParty) {
    const std::uint16_t script = def->refID;
    RedrawAll();
    // The script may remove the creature: nothing of it is touched afterwards.
    if (script == 0) {
      PrintMessage("ERROR (NPCMove): Move effect undefined script");
    } else if (!RunScriptByNumber(script, kScriptTypeNone)) {
      PrintMessage("ERROR (NPCMove): Failed to run move effect script %d", script);
    }
  }
  return 1;
}

int CGame::IsCreaturePosBlocked(int movementClass, int x, int y) const {
  int empty = 1;
  return CreatureCellBlocked(movementClass, x, y, &empty, nullptr);
}

int CGame::CreatureCellBlocked(int movementClass, int x, int y, int* empty, std::uint16_t* objectTerrain) const {
  if (CheckQMapBlock(empty, x, y, movementClass, 1, objectTerrain)) return 1;
  if (CheckTriggerBlock(x, y, movementClass)) return 1;
  if (*empty && IsCellTerrainBlocked(x, y, movementClass, nullptr)) return 1;
  if (x == partyX && y == partyY) return 1;
  // A split party's other members block their cells here once splitting exists.
  return 0;
}

int CGame::QMapCollisionMoveEffect(int x, int y) {
  const CQMapNode* top = qmap ? qmap->GetQMapTopEntry(x, y, 0) : nullptr;
  if (!top) return 0;
  if (!IsObjectKind(top->kind)) {
    PrintMessage("ERROR (QMapCollisionMoveEffect): Invalid object type %d", top->kind);
    return 0;
  }
  if (top->kind != kObjectKindVehicle) return 1;
  const std::uint16_t index = top->index;
  hitSound = kSoundNPCHit;
  ShowHitAt(x, y);
  const auto* vehicle = vehicleObjs ? static_cast<const CGVehicleObj*>(vehicleObjs->Find(index)) : nullptr;
  if (!vehicle) {
    PrintMessage("ERROR (QMapCollisionMoveEffect): Could not get vehicle object at %d %d", x, y);
    return 0;
  }
  PrintMessage("%s has been destroyed!", GetVehicleObjName(vehicle));
  // The effect rolls on over the wreck.
  RemoveMapObject(kObjectKindVehicle, index, 1);
  return 0;
}
