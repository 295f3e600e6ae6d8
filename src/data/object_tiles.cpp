// The tiles that show a map object, looked up through the object lists of the current map.
#include "data/object_tiles.h"

#include "data/game_map_state.h"
#include "data/map_objects.h"
#include "framework/pointer_lists.h"

namespace {

const CGDef* ObjectDef(const CGameMapState& game, int kind, std::uint16_t id, bool* known) {
  *known = true;
  CVPList* list = nullptr;
  switch (kind) {
    case kObjectKindCreature: list = game.creatures; break;
    case kObjectKindVehicle: list = game.vehicles; break;
    case kObjectKindLocation: list = game.locations; break;
    case kObjectKindItem: list = game.items; break;
    default: *known = false; return nullptr;
  }
  // Positions outside the list are no object, not an error worth a line.
  void* object = list ? list->Find(id) : nullptr;
  if (!object) return nullptr;
  switch (kind) {
    case kObjectKindCreature: return static_cast<CGCreatureObj*>(object)->def.get();
    case kObjectKindVehicle: return static_cast<CGVehicleObj*>(object)->def.get();
    case kObjectKindLocation: return static_cast<CGLocationObj*>(object)->def.get();
    default: return static_cast<CGItemObj*>(object)->def.get();
  }
}

}  // namespace

int GetObjectTiles(const CGameMapState& game, std::uint16_t* tile, std::uint16_t* vtile, int kind,
                   std::uint16_t id) {
  bool known = false;
  const CGDef* def = ObjectDef(game, kind, id, &known);
  if (!known) {
    if (tile) *tile = 0;
    if (vtile) *vtile = 0;
    return 1;
  }
  if (!def) return 0;
  if (tile) *tile = def->tile;
  if (vtile) *vtile = def->vtile;
  return 1;
}

int GetObjectDisplayTile(const CGameMapState& game, std::uint16_t* tile, int kind, std::uint16_t id) {
  std::uint16_t overhead = 0;
  std::uint16_t vector = 0;
  if (!GetObjectTiles(game, &overhead, &vector, kind, id)) {
    if (tile) *tile = 0;
    return 0;
  }
  if (tile) *tile = game.displayType == kDisplayTypeFirstPerson ? vector : overhead;
  return 1;
}
