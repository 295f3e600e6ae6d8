// Party movement: one step of the party on the map, with its wind, obstacles, screen lock and slow ground.
#include "data/pc_record.h"
#include "world/game.h"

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

// STUB: built by the party-movement task. A stand-in step inside the map, so the commands can be tried.
int CGame::MoveParty(int dx, int dy) {
  const int x = partyX + dx, y = partyY + dy;
  if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return kMoveBlocked;
  if (IsPosBlocked(GetPartyMovementClass(), x, y)) return kMoveBlocked;
  if (!MoveDisplayView(x, y)) return kMoveError;
  partyX = x;
  partyY = y;
  redrawPending = 1;
  return kMoveMoved;
}
int CGame::MovePartyFlying(int, int) { return UnbuiltService("MovePartyFlying"); }
int CGame::IsWindBlocked(int, int) const { return 0; }
int CGame::GetWindDelay(int, int) const { return 0; }
