// Static zoom-map definitions: which map of the map set a battle is fought on, chosen by what lies under the
// party and the enemy, and the start cell and exits every zoom map gets ("zoommapdef%d.dat").
#pragma once

#include <cstdint>
#include <memory>

#include "framework/pointer_lists.h"

class CGMap;

// "DATA%d/zoommapdef%d.dat".
constexpr const char* kZoomMapDefFilePattern = "zoommapdef%d.dat";
// The definition applies only when the caller's condition flag is set ("EBMCOL").
constexpr std::uint8_t kZoomMapDefFlagCondition = 1;

// One static definition; a zero criterion matches anything.
struct CGZoomMapDef {
  std::uint16_t partyTerrain = 0;
  std::uint16_t enemyTerrain = 0;
  std::uint16_t partyTile = 0;
  std::uint16_t enemyTile = 0;
  // A third tile criterion the caller chooses.
  std::uint16_t thirdTile = 0;
  std::uint16_t enemyDef = 0;
  std::uint8_t vehicleType = 0;
  std::uint8_t enemyType = 0;
  std::uint8_t flags = 0;
  // Percent chance that the definition is taken once its criteria match; 0 always.
  std::uint8_t random = 0;
  std::uint16_t map = 0;
  // The enemy group placed instead of the encounter's own; 0 the encounter's own.
  std::uint16_t enemyGroup = 0;
};

void InitZoomMapDef(CGZoomMapDef* def);
// Frees every definition and empties the list; the list object stays the caller's. Null does nothing.
void DestroyZoomMapDefs(CVPList* list);
// DestroyZoomMapDefs, then the list itself.
void FreeZoomMapDefs(CVPList* list);
struct CZoomMapDefsDelete {
  void operator()(CVPList* list) const { FreeZoomMapDefs(list); }
};
using ZoomMapDefsPtr = std::unique_ptr<CVPList, CZoomMapDefsDelete>;

// The definitions of "DATA<dataSet>/zoommapdef<fileNumber>.dat", each at the first free position in file
// order, owned by the caller (FreeZoomMapDefs); null when the file does not open or is faulty (with a line).
CVPList* LoadZoomMapDefs(int dataSet, int fileNumber);
// The first definition in list order whose nonzero criteria all equal the given values, whose condition bit is
// clear or condition set, and whose random chance succeeds (0 always does); null when none.
CGZoomMapDef* FindZoomMapDef(const CVPList* list, std::uint16_t partyTerrain, std::uint16_t enemyTerrain,
                             std::uint16_t partyTile, std::uint16_t enemyTile, std::uint16_t thirdTile,
                             std::uint16_t enemyDef, std::uint8_t vehicleType, std::uint8_t enemyType,
                             bool condition);

// When the map's start x or y is negative the start becomes the middle of the side; then one new EXIT border
// record goes on all eight sides. 1 ok, 0 on failure.
int SetZoomMapStart(CGMap* map, int side);
