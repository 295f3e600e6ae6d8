// Passability: whether a terrain, or a cell with its ground and objects, stops a movement class.
#include "data/terrain_groups.h"
#include "world/game.h"

int CGame::IsTerrainBlocked(int terrain, int movementClass) const {
  if (movementClass == kMoveClassNone || movementClass == kMoveClassBlocked) return 1;
  if (movementClass == kMoveClassAll) return 0;
  if (terrain == 0 || terrain == 2) return 0;
  if (terrain == 1) return 1;
  if (movementClass == kMoveClassLand) return 0;
  if (movementClass >= kMoveClassFirstGroup && terrainGroups) {
    const CCountedArray* group = GetTerrainGroup(terrainGroups.get(), static_cast<std::uint16_t>(movementClass));
    if (!group || !group->data) return 1;
    const auto* terrains = static_cast<const std::uint16_t*>(group->data);
    for (int i = 0; i < group->count; ++i) {
      if (terrains[i] == terrain) return 0;
    }
    return 1;
  }
  return terrain == movementClass ? 0 : 1;
}

int CGame::IsCellTerrainBlocked(int x, int y, int movementClass, std::uint16_t* terrain) const {
  if (terrain) *terrain = 0;
  if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return 1;
  const std::uint16_t tile = GetMapTile(x, y);
  // An unpainted overhead cell is the void beyond the world; in first person it is open floor.
  if (tile == 0) return displayKind == kDisplayTypeFirstPerson || movementClass == kMoveClassAll ? 0 : 1;
  // Only a tile the set holds says what it is: the set's fallback tile would make unknown ground passable.
  CGTileInfo info;
  if (!GetTileInfo(tile, &info)) return 1;
  if (terrain) *terrain = info.terrain;
  return IsTerrainBlocked(info.terrain, movementClass);
}

int CGame::IsPosBlocked(int movementClass, int x, int y) const {
  return IsPosBlockedWithTerrains(movementClass, x, y, nullptr, nullptr);
}

int CGame::IsPosBlockedWithTerrains(int movementClass, int x, int y, std::uint16_t* objectTerrain,
                                    std::uint16_t* groundTerrain) const {
  int empty = 1;
  std::uint16_t ground = 0;
  const int objectsBlock = CheckQMapBlock(&empty, x, y, movementClass, 0, objectTerrain);
  // Objects that let the class pass carry it whatever the ground under them.
  int blocked = objectsBlock;
  if (empty) {
    blocked = IsCellTerrainBlocked(x, y, movementClass, &ground);
  } else {
    ground = GetTileTerrain(GetMapTile(x, y));
  }
  if (groundTerrain) *groundTerrain = ground;
  return blocked;
}

int CGame::FindPassableNeighbour(int x, int y, int movementClass, std::uint16_t* tile, std::uint16_t* terrain) const {
  for (const CFacingStep& step : kFacingSteps) {  // north, east, south, west
    const std::uint16_t found = GetTileAtPos(x + step.dx, y + step.dy);
    if (found == 0) continue;
    const std::uint16_t foundTerrain = GetTileTerrain(found);
    if (IsTerrainBlocked(foundTerrain, movementClass)) continue;
    if (tile) *tile = found;
    if (terrain) *terrain = foundTerrain;
    return 1;
  }
  return 0;
}
