// The tiles that show a map object: the tile and vector tile of its definition, and the one the display wants.
#pragma once

#include <cstdint>

struct CGameMapState;
class CVPList;

// Object kinds of the tile lookups (the per-cell index uses the same numbers).
constexpr int kObjectKindCreature = 1;
constexpr int kObjectKindVehicle = 2;
constexpr int kObjectKindLocation = 3;
constexpr int kObjectKindItem = 4;

// Whether kind is one of the four above.
bool IsObjectKind(int kind);
// The current map's list of the kind's objects; null for another kind or a list not made.
CVPList* GetObjectList(const CGameMapState& game, int kind);

// 1 with the definition's tile and vector tile (either address may be null); 0 when the current map has no
// such object or it has no definition. Any other kind gives 0 and 0 with result 1.
int GetObjectTiles(const CGameMapState& game, std::uint16_t* tile, std::uint16_t* vtile, int kind,
                   std::uint16_t id);
// The vector tile in the first-person view, else the tile; 0 with the tile set to 0 when the lookup fails.
int GetObjectDisplayTile(const CGameMapState& game, std::uint16_t* tile, int kind, std::uint16_t id);
