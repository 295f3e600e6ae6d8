// The tiles that show a map object, looked up through the object lists of the current map.
#include "data/object_tiles.h"

#include "data/game_map_state.h"
#include "data/map_objects.h"
#include "framework/pointer_lists.h"

namespace {

template <class T>
const CGDef* DefOf(const void* object) {
  return static_cast<const T*>(object)->def.get();
}

// Each kind's list in the current map and the definition of one of its objects.
struct CKindListRow {
  int kind;
  CVPList* CGameMapState::*list;
  const CGDef* (*def)(const void* object);
};
constexpr CKindListRow kKindLists[] = {
    {kObjectKindCreature, &CGameMapState::creatures, DefOf<CGCreatureObj>},
    {kObjectKindVehicle, &CGameMapState::vehicles, DefOf<CGVehicleObj>},
    {kObjectKindLocation, &CGameMapState::locations, DefOf<CGLocationObj>},
    {kObjectKindItem, &CGameMapState::items, DefOf<CGItemObj>},
};

const CKindListRow* FindKind(int kind) {
  for (const CKindListRow& row : kKindLists) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

const CGDef* ObjectDef(const CGameMapState& game, const CKindListRow& row, std::uint16_t id) {
  const CVPList* list = game.*row.list;
  // Positions outside the list are no object, not an error worth a line.
  const void* object = list ? list->Find(id) : nullptr;
  return object ? row.def(object) : nullptr;
}

}  // namespace

bool IsObjectKind(int kind) { return FindKind(kind) != nullptr; }

CVPList* GetObjectList(const CGameMapState& game, int kind) {
  const CKindListRow* row = FindKind(kind);
  return row ? game.*row->list : nullptr;
}

int GetObjectTiles(const CGameMapState& game, std::uint16_t* tile, std::uint16_t* vtile, int kind,
                   std::uint16_t id) {
  const CKindListRow* row = FindKind(kind);
  if (!row) {
    if (tile) *tile = 0;
    if (vtile) *vtile = 0;
    return 1;
  }
  const CGDef* def = ObjectDef(game, *row, id);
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
