// Party movement: one step of the party on the map, with its wind, obstacles, screen lock and slow ground.
#include <algorithm>

#include "data/map_objects.h"
#include "data/object_tiles.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "graphics/overhead_display.h"
#include "world/direction_keys.h"
#include "world/game.h"

namespace {

// Wind kinds of a vehicle: kind 2 sails and cannot go against the wind; 1 and 3 row, slower into it.
constexpr int kWindKindSlow = 1;
constexpr int kWindKindSail = 2;
constexpr int kWindKindSlowAlt = 3;
// The turn delay and short-wait count are bytes.
constexpr int kMaxDelay = 255;

std::uint8_t AddDelay(std::uint8_t counter, int delay) {
  return static_cast<std::uint8_t>(std::min(kMaxDelay, counter + delay));
}

}  // namespace

int CGame::DisplayMoveFailed() {
  PrintMessage("ERROR: Display move failed");
  return kMoveError;
}

int CGame::GetDirectionCode(int dx, int dy) {
  if (dy < 0) return 0;
  if (dx > 0) return 1;
  if (dy > 0) return 2;
  if (dx < 0) return 3;
  return 255;
}

int CGame::GetPartyMovementClass() const {
  if (!activeChar) return kMoveClassNone;
  if (activeChar->vehicle && activeChar->vehicle->def) return activeChar->vehicle->def->movement;
  const CGCreatureObj* figure = activeChar->figure;
  return figure && figure->def ? figure->def->movement : kMoveClassNone;
}

int CGame::IsWindBlocked(int windKind, int direction) const {
  if (windKind == kWindKindSlow || windKind == kWindKindSlowAlt) return currentWind == kWindCalm ? 1 : 0;
  if (windKind == kWindKindSail) return currentWind == kWindCalm || currentWind == direction + 1 ? 1 : 0;
  return 0;
}

int CGame::GetWindDelay(int windKind, int direction) const {
  const bool slowKind = windKind == kWindKindSlow || windKind == kWindKindSlowAlt;
  return slowKind && currentWind == direction + 1 ? 1 : 0;
}

int CGame::EdgeSideOf(int x, int y) const {
  if (x < 0) return kDirectionWest;
  if (x >= mapWidth) return kDirectionEast;
  if (y < 0) return kDirectionNorth;
  if (y >= mapHeight) return kDirectionSouth;
  return -1;
}

int CGame::IsLocationOwnDelayAt(int x, int y) const {
  const CQMapNode* top = qmap ? qmap->GetQMapTopEntry(x, y, 0) : nullptr;
  if (!top || top->kind != kObjectKindLocation || !locationObjs) return 0;
  const auto* location = static_cast<const CGLocationObj*>(locationObjs->Find(top->index));
  const CGLocationDef* def = location ? location->def.get() : nullptr;
  return def && (def->locFlags & kLocationFlagNoBaseTile) ? 1 : 0;
}

int CGame::ShiftLockedView(int x, int y, int dx, int dy, int column) {
  int viewX = 0, viewY = 0, centreColumn = 0, centreRow = 0;
  overheadDisplay->GetViewPos(&viewX, &viewY);
  overheadDisplay->GetCenter(&centreColumn, &centreRow);
  // One axis at a time: the party keeps its cell and the view catches up with it.
  const bool columnLeft = column < 0 || column > screenLock.lastColumn;
  if (columnLeft) {
    viewX = x;
  } else {
    viewY = y;
  }
  if (!overheadDisplay->SetViewPos(viewX, viewY)) return DisplayMoveFailed();
  if (columnLeft) {
    screenLock.partyColumn = static_cast<std::uint8_t>(centreColumn - dx);
  } else {
    screenLock.partyRow = static_cast<std::uint8_t>(centreRow - dy);
  }
  PrintMessage(" VIEW SHIFT");
  if (!RedrawAll()) return kMoveError;
  ShowCmdPrompt();
  return kMoveHandled;
}

int CGame::MoveParty(int dx, int dy) {
  int x = partyX + dx, y = partyY + dy;
  const int direction = GetDirectionCode(dx, dy);
  int delay = 0;
  const CGVehicleObj* vehicle = activeChar ? activeChar->vehicle : nullptr;
  const int windKind = vehicle && vehicle->def ? vehicle->def->wind : 0;
  if (currentWind != 0 && windKind != 0) {
    if (IsWindBlocked(windKind, direction)) return kMoveBlocked;
    delay = GetWindDelay(windKind, direction);
  }
  if (direction != 255) lastMoveDirection = static_cast<std::uint8_t>(direction);

  const int side = EdgeSideOf(x, y);
  if (side >= 0) {
    const int result = BorderMove(&x, &y, GetMapBorder(side), side, 1);
    if (result != kMoveMoved) return result;
    // A diagonal step may wrap one axis and still stand off the other edge.
    if (EdgeSideOf(x, y) >= 0) return kMoveBlocked;
  }

  const int movementClass = GetPartyMovementClass();
  std::uint16_t objectTerrain = 0, groundTerrain = 0;
  const int blocked = IsPosBlockedWithTerrains(movementClass, x, y, &objectTerrain, &groundTerrain);
  // Another member of a split party on the cell blocks it here once splitting exists.

  if (screenLock.on && displayKind != kDisplayTypeFirstPerson && overheadDisplay) {
    const int column = screenLock.partyColumn + dx, row = screenLock.partyRow + dy;
    if (!screenLock.Holds(column, row)) return ShiftLockedView(x, y, dx, dy, column);
    if (blocked) return kMoveBlocked;
    screenLock.partyColumn = static_cast<std::uint8_t>(column);
    screenLock.partyRow = static_cast<std::uint8_t>(row);
  } else {
    if (blocked) return kMoveBlocked;
    if (!MoveDisplayView(x, y)) return DisplayMoveFailed();
  }

  partyX = x;
  partyY = y;
  lastMoveAction = static_cast<std::uint8_t>(direction + 1);
  redrawPending = 1;

  if (terrainInfo) {
    const auto capability = [this, movementClass](std::uint16_t terrain) {
      return static_cast<int>(
          GetTerrainCapability(terrainInfo.get(), static_cast<std::uint16_t>(movementClass), terrain));
    };
    int terrainDelay = capability(groundTerrain);
    if (objectTerrain != 0) {
      // An object slows as its own terrain does; a faster one only counts when it is a location that replaces
      // the ground under it.
      const int objectDelay = capability(objectTerrain);
      if (objectDelay >= terrainDelay || IsLocationOwnDelayAt(x, y)) terrainDelay = objectDelay;
    }
    delay += terrainDelay;
  }
  if (delay != 0) {
    turnDelay = AddDelay(turnDelay, delay);
    shortWaitCount = AddDelay(shortWaitCount, delay);
    PrintMessageInline("--SLOW MOVEMENT!");
  }
  // The terrain counters are carried over here (CarryTerrainWait) once the terrain rates exist.
  return kMoveMoved;
}

int CGame::MovePartyFlying(int dx, int dy) {
  int x = partyX + dx, y = partyY + dy;
  const int side = EdgeSideOf(x, y);
  if (side >= 0) {
    const int result = BorderMove(&x, &y, GetMapBorder(side), side, 0);
    if (result != kMoveMoved) return result;
    if (EdgeSideOf(x, y) >= 0) return 0;
  }
  if (!MoveDisplayView(x, y)) return DisplayMoveFailed();
  partyX = x;
  partyY = y;
  return RedrawAll() ? 1 : 0;
}
