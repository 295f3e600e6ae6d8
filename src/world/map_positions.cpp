// Map positions: the tile at a position, also beyond the map's edges, what its tile definition says in the
// current display kind, the border a position lies in and the target cell of a command.
#include <iterator>

#include "framework/console.h"
#include "graphics/tile_set.h"
#include "graphics/vector_tile.h"
#include "world/direction_keys.h"
#include "world/game.h"

void ClearTileInfo(CGTileInfo* info) {
  if (info) *info = CGTileInfo{};
}


// --- Tile definitions ---

// The four values of a tile in the current kind's set; false when the set does not hold the tile.
static bool LookUpTile(const CGame& game, std::uint16_t tile, CGTileInfo* info) {
  // Each display kind has its own tile set, so one tile number can have different values in the
  // two views. The effect ID comes from the tile's number in first person but from its effect
  // field overhead. A missing set counts as a missing tile, and info is then left untouched.
  if (game.displayKind == kDisplayTypeFirstPerson) {
    const CVTile* vtile = game.fpTileSet ? game.fpTileSet->GetByID(tile) : nullptr;
    if (!vtile) return false;
    info->name = vtile->GetVTileName();
    info->blocking = vtile->blocking;
    info->terrain = vtile->terrain;
    info->effectID = vtile->number;
    return true;
  }
  CTile* found = nullptr;
  if (!game.tileSet || !game.tileSet->Find(tile, &found) || !found) return false;
  info->name = found->GetName();
  info->blocking = found->blocking;
  info->terrain = found->terrain;
  info->effectID = found->effect;
  return true;
}

const char* CGame::GetTileName(std::uint16_t tile) const {
  CGTileInfo info;
  return LookUpTile(*this, tile, &info) ? info.name : nullptr;
}

// 0 also stands for a tile the current set lacks; GetTileInfo tells the two apart by its result.
std::uint16_t CGame::GetTileTerrain(std::uint16_t tile) const {
  CGTileInfo info;
  return LookUpTile(*this, tile, &info) ? info.terrain : 0;
}

std::uint16_t CGame::GetTileEffectID(std::uint16_t tile) const {
  CGTileInfo info;
  return LookUpTile(*this, tile, &info) ? info.effectID : 0;
}

std::uint8_t CGame::GetTileBlockKind(std::uint16_t tile) const {
  CGTileInfo info;
  return LookUpTile(*this, tile, &info) ? info.blocking : 0;
}

int CGame::GetTileInfo(std::uint16_t tile, CGTileInfo* info) const {
  if (!info) return 0;
  // Cleared first, so a failed lookup leaves default values and not those of an earlier tile.
  ClearTileInfo(info);
  return LookUpTile(*this, tile, info) ? 1 : 0;
}

std::uint16_t CGame::GetObjectTile(std::uint16_t overheadTile, std::uint16_t firstPersonTile) const {
  const auto tile = static_cast<std::uint16_t>(ChooseByDisplayKind(overheadTile, firstPersonTile));
  CGTileInfo info;
  // A tile defined as clear becomes 0. One the set does not hold has no definition to judge by and
  // is returned unchanged.
  if (LookUpTile(*this, tile, &info) && info.blocking == kBlockingClear) return 0;
  return tile;
}

// --- Cells and borders ---

std::uint16_t CGame::GetMapTile(int x, int y) const { return ReadMapCell(mapCells, x, y); }

// Returns 0 when the tile was read from the position's own or wrapped cell, 1 when a border
// supplies it or is absent. Only a wrapping view changes x and y. An echo repeats the nearest edge
// cell: on a map 20 wide, (20, 5) shows the tile of (19, 5), while a corner keeps tile 0.
int CGame::ResolveMapPos(int* x, int* y, std::uint16_t* tile) const {
  std::uint16_t shown = 0;
  int result = 1;
  const int side = GetBorderSlot(*x, *y, mapWidth, mapHeight);
  const CGMapBorder* border = side < 0 || !map ? nullptr : map->borders[side];
  if (side < 0) {
    shown = GetMapTile(*x, *y);
    result = 0;
  } else if (!border) {
    shown = 0;
  } else if (border->viewKind == kBorderViewFill) {
    shown = border->fillTile;
  } else if (border->viewKind == kBorderViewWrap) {
    *x = WrapInto(*x, mapWidth);
    *y = WrapInto(*y, mapHeight);
    shown = GetMapTile(*x, *y);
    result = 0;
  } else if (border->viewKind == kBorderViewEcho) {
    // The corners have no edge cell of their own.
    if (side == kBorderN) shown = GetMapTile(*x, 0);
    else if (side == kBorderE) shown = GetMapTile(mapWidth - 1, *y);
    else if (side == kBorderS) shown = GetMapTile(*x, mapHeight - 1);
    else if (side == kBorderW) shown = GetMapTile(0, *y);
  } else {
    // Any other view kind gives tile 0 with result 0, so a 0 result alone does not prove the
    // position is on the map.
    result = 0;
  }
  if (tile) *tile = shown;
  return result;
}

int CGame::GetTileAtPosEx(std::int16_t* x, std::int16_t* y, std::uint16_t* tile) const {
  int wideX = *x, wideY = *y;
  const int result = ResolveMapPos(&wideX, &wideY, tile);
  *x = static_cast<std::int16_t>(wideX);
  *y = static_cast<std::int16_t>(wideY);
  return result;
}

// x and y are copies here, so the caller never sees a wrapped position.
std::uint16_t CGame::GetTileAtPos(int x, int y) const {
  std::uint16_t tile = 0;
  ResolveMapPos(&x, &y, &tile);
  return tile;
}

// Follows the border's action, where ResolveMapPos follows its view kind: a border may look
// wrapped without carrying anyone across. On the map the result is 1 with a null border and side
// 0.
int CGame::GetBorderForPos(CGMapBorder** border, int* side, int* x, int* y) const {
  if (border) *border = nullptr;
  if (side) *side = 0;
  if (!x || !y) return 0;
  const int slot = GetBorderSlot(*x, *y, mapWidth, mapHeight);
  if (slot < 0) return 1;
  // Sides count from 1 (north) clockwise, in the order of the map's border slots.
  if (side) *side = slot + 1;
  CGMapBorder* found = map ? map->borders[slot] : nullptr;
  if (border) *border = found;
  // The side is already stored, so the caller still learns which edge has no border.
  if (!found) return 0;
  if (found->action == kBorderActionWrap) {
    *x = WrapInto(*x, mapWidth);
    *y = WrapInto(*y, mapHeight);
  }
  return 1;
}

CGMapBorder* CGame::GetMapBorder(int direction) const {
  // Directions skip the corner slots that lie between the sides, hence the table.
  static constexpr int kDirectionSlots[] = {kBorderN, kBorderE, kBorderS, kBorderW};
  if (!map || direction < 0 || direction >= static_cast<int>(std::size(kDirectionSlots))) return nullptr;
  return map->borders[kDirectionSlots[direction]];
}

int CGame::PromptTargetPos(int* x, int* y) {
  if (!x || !y) return 0;
  int dx = 0, dy = 0;
  if (displayKind == kDisplayTypeFirstPerson) {
    GetFacingOffset(&dx, &dy, 1);
  } else {
    PrintMessageInline("-");
    int invalid = 0;
    ReadDirectionKey(&dx, &dy, &invalid, 0);
    if (invalid) return 0;
  }
  int targetX = partyX + dx, targetY = partyY + dy;
  // Must come before the range test, since a wrapping border brings the target back onto the map.
  // With width 20 and the party at x 19, a step east gives 20, which wraps to 0 and counts as on
  // the map.
  GetBorderForPos(nullptr, nullptr, &targetX, &targetY);
  const bool onMap = targetX >= 0 && targetY >= 0 && targetX < mapWidth && targetY < mapHeight;
  if (!onMap && displayKind != kDisplayTypeFirstPerson) {
    PrintMessage("NOT HERE!");
    return 0;
  }
  *x = targetX;
  *y = targetY;
  // 2 is a target beyond the edge, possible only in first person; x and y are written only for 1
  // and 2.
  return onMap ? 1 : 2;
}

void CGame::GetFacingOffset(int* dx, int* dy, int distance) const {
  int stepX = 0, stepY = 0;
  GetDirectionOffset(partyFacing, &stepX, &stepY);
  if (dx) *dx = stepX * distance;
  if (dy) *dy = stepY * distance;
}
