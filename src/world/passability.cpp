// Passability: whether a terrain stops a movement class.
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

// STUB: built by the party-movement task.
int CGame::IsCellTerrainBlocked(int x, int y, int movementClass, std::uint16_t* terrain) const {
  const std::uint16_t ground = GetTileTerrain(GetMapTile(x, y));
  if (terrain) *terrain = ground;
  return IsTerrainBlocked(ground, movementClass);
}
int CGame::IsPosBlocked(int movementClass, int x, int y) const {
  return IsCellTerrainBlocked(x, y, movementClass, nullptr);
}
int CGame::FindPassableNeighbour(int, int, int, std::uint16_t*, std::uint16_t*) const { return 0; }
