// The object index of the current map: which objects stand on a cell, in stacking order, and the overlay cell
// that shows the top one.
#include "data/object_tiles.h"
#include "graphics/tile_set.h"
#include "world/game.h"

namespace {
// The void pointer carries no type, so T must be the object's real class; the kind table below is
// what pairs the two.
template <class T>
void PositionOf(const void* object, int* x, int* y) {
  *x = static_cast<const T*>(object)->x;
  *y = static_cast<const T*>(object)->y;
}

template <class T>
void HideObject(void* object) {
  // The object stays in its list and keeps its position, so ShowMapObject can find it again by the
  // same index.
  static_cast<T*>(object)->state = kObjStateOffMap;
}

// Taking Destroy as a template argument gives each kind a function of the same plain signature,
// which the table can hold. Destroy needs a live object and therefore runs before the delete.
template <class T, void (*Destroy)(T*)>
void DeleteObject(void* object) {
  auto* typed = static_cast<T*>(object);
  Destroy(typed);
  delete typed;
}

// What showing and removing do with an object of each kind. Creatures are deleted through the creature list's
// own operation, which forgets them in the game's fields too.
struct CMapObjectKindRow {
  int kind;
  const char* pushName;
  void (*position)(const void* object, int* x, int* y);
  void (*hide)(void* object);
  // Null for creatures, so RemoveMapObject must branch off to DeleteCreatureAt before it reaches
  // this call.
  void (*destroy)(void* object);
};
constexpr CMapObjectKindRow kMapObjectKinds[] = {
    {kObjectKindCreature, "PushCreatureToMap", PositionOf<CGCreatureObj>, HideObject<CGCreatureObj>, nullptr},
    {kObjectKindVehicle, "PushVehicleToMap", PositionOf<CGVehicleObj>, HideObject<CGVehicleObj>,
     DeleteObject<CGVehicleObj, DestroyVehicleObj>},
    {kObjectKindLocation, "PushLocationToMap", PositionOf<CGLocationObj>, HideObject<CGLocationObj>,
     DeleteObject<CGLocationObj, DestroyLocationObj>},
    {kObjectKindItem, "PushItemToMap", PositionOf<CGItemObj>, HideObject<CGItemObj>,
     DeleteObject<CGItemObj, DestroyItemObj>},
};

const CMapObjectKindRow* FindMapObjectKind(int kind) {
  for (const CMapObjectKindRow& row : kMapObjectKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

}  // namespace

int CGameOverlaySink::SetOverlayTile(int x, int y, std::uint16_t tile) {
  return game_->SetOverlayTile(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), tile);
}

// The state holds plain pointers into what the game owns. Build it afresh for each use, because
// replacing a list or the map leaves an older copy pointing at freed objects.
CGameMapState CGame::MapState() const {
  CGameMapState state;
  state.dataSet = dataSet;
  state.defaultListSize = defaultListSize;
  // Any display kind other than first person is treated as overhead.
  state.displayType = displayKind == kDisplayTypeFirstPerson ? kDisplayTypeFirstPerson : kDisplayTypeOverhead;
  state.map = map.get();
  state.qmap = qmap.get();
  state.creatures = creatureObjs.get();
  state.locations = locationObjs.get();
  state.vehicles = vehicleObjs.get();
  state.items = itemObjs.get();
  state.gameData = mapGameData.get();
  // A negative group becomes 0; cast directly, -1 would turn into 65535.
  state.bufferGroup = static_cast<std::uint16_t>(bufferGroup > 0 ? bufferGroup : 0);
  state.overlay = &overlaySink;
  return state;
}

int CGame::CreateQMap() {
  // The old index goes first, so after a failure there is none at all, and the methods here that
  // use it test for null. The new one is handed over only once its setup has succeeded.
  qmap.reset();
  auto index = std::make_unique<CQMap>();
  if (!index->SetupQMap(mapWidth, mapHeight, qmapPoolSize)) return 0;
  qmap = std::move(index);
  return 1;
}

CQMapNode* CGame::GetQMapObjAtPos(int x, int y, int kind, int viaBorder) const {
  if (!qmap) return nullptr;
  // The position is passed by address, so the lookup below uses the cell that ResolveMapPos leaves
  // in x and y.
  if (viaBorder && ResolveMapPos(&x, &y, nullptr) != 0) return nullptr;
  return qmap->GetQMapTopEntry(x, y, static_cast<std::uint16_t>(kind));
}

int CGame::SetObjectOverlayAndQMap(int x, int y, std::uint16_t overheadTile, std::uint16_t firstPersonTile, int kind,
                                   int index, CQMapNode** entry) {
  if (entry) *entry = nullptr;
  // Checked before anything is drawn, so a cell outside the index does not get a tile without an
  // entry behind it.
  if (!qmap || !qmap->IsOnQMap(x, y)) return 0;
  if (!SetObjectOverlayTile(x, y, overheadTile, firstPersonTile)) return 0;
  CQMapNode* node = qmap->AddQMapEntry(x, y, static_cast<std::uint16_t>(kind), static_cast<std::uint16_t>(index));
  if (!node) {
    // The cell shows again what the index holds.
    RedrawMapCell(x, y);
    return 0;
  }
  if (entry) *entry = node;
  return 1;
}

// Rebuilds the overlay cell from the index alone, so it must run after the stack has changed. An
// empty stack, or no index, clears the cell with tile 0.
int CGame::RedrawMapCell(int x, int y) {
  const CQMapNode* top = qmap ? qmap->GetQMapTopEntry(x, y, 0) : nullptr;
  if (!top) return SetObjectOverlayTile(x, y, 0, 0);
  std::uint16_t overheadTile = 0, firstPersonTile = 0;
  GetObjectTiles(MapState(), &overheadTile, &firstPersonTile, top->kind, top->index);
  const std::uint16_t tile = GetObjectTile(overheadTile, firstPersonTile);
  // The tile is already chosen for the current display, so it is given for both views.
  return SetObjectOverlayTile(x, y, tile, tile);
}

int CGame::RemoveTopObjectAt(int x, int y) {
  if (!qmap || !qmap->PopQMapEntry(x, y, 1)) return 0;
  RedrawMapCell(x, y);
  return 1;
}

int CGame::RemoveQMapEntry(int x, int y, const CQMapNode* entry) {
  if (!qmap || !entry) return 0;
  int depth = -1;
  if (!qmap->UnlinkQMapEntry(&depth, x, y, entry, 1)) return 0;
  // Only the loss of the top entry changes what the cell shows; taking out one at depth 1 leaves
  // the same object visible.
  if (depth == 0) RedrawMapCell(x, y);
  return 1;
}

int CGame::RemoveQMapObject(int x, int y, int kind, int index) {
  if (!qmap) return 0;
  int depth = -1;
  if (!qmap->UnlinkQMapObject(&depth, x, y, static_cast<std::uint16_t>(kind), static_cast<std::uint16_t>(index), 1)) {
    return 0;
  }
  if (depth == 0) RedrawMapCell(x, y);
  return 1;
}

// Only the top object is judged, not those beneath it. Without an index the cell reports itself
// empty, which sends IsPosBlockedWithTerrains on to the ground tile.
int CGame::CheckQMapBlock(int* empty, int x, int y, int movementClass, int creaturesBlock,
                          std::uint16_t* terrain) const {
  if (terrain) *terrain = 0;
  const CQMapNode* top = qmap ? qmap->GetQMapTopEntry(x, y, 0) : nullptr;
  if (empty) *empty = top ? 0 : 1;
  if (!top) return 0;
  if (movementClass == kMoveClassEmpty) return 1;
  // With creaturesBlock at 0, as IsPosBlockedWithTerrains passes it, a creature on top is judged
  // by the terrain of its tile like any other object.
  if (creaturesBlock && top->kind == kObjectKindCreature) return 1;
  // The tile itself, CLEAR or not: an undrawn object still stands in the way by its terrain. An entry naming
  // no object (a stale stacking order) has no tile and stops nothing.
  std::uint16_t tile = 0;
  GetObjectDisplayTile(MapState(), &tile, top->kind, top->index);
  if (tile == 0) return 0;
  const std::uint16_t objectTerrain = GetTileTerrain(tile);
  if (terrain) *terrain = objectTerrain;
  return IsTerrainBlocked(objectTerrain, movementClass);
}

int CGame::CheckTriggerBlock(int x, int y, int movementClass) const {
  if (!triggers || !qmap) return 0;
  const std::uint16_t id = qmap->GetQMapTrigger(x, y);
  const CGTrigger* trigger = id ? GetTriggerByID(triggers.get(), id) : nullptr;
  // A trigger restricts movement only if it sets a terrain of its own; with 0, or no trigger on
  // the cell, the step is free as far as this check goes.
  if (!trigger || trigger->npcTerrain == 0) return 0;
  return IsTerrainBlocked(static_cast<std::uint16_t>(trigger->npcTerrain), movementClass);
}

int CGame::ShowMapObject(int kind, int index) {
  const CMapObjectKindRow* row = FindMapObjectKind(kind);
  // An unknown kind is passed over as success, while a known kind with no object at the index
  // returns 0.
  if (!row) return 1;
  CVPList* list = GetObjectList(MapState(), kind);
  void* object = list ? list->Find(index) : nullptr;
  if (!object) return 0;
  if (kind != kObjectKindCreature) return UnbuiltService(row->pushName);
  auto* creature = static_cast<CGCreatureObj*>(object);
  // Clears the off-map state that RemoveMapObject leaves on a hidden creature before it is put
  // back.
  creature->state = 0;
  return PushCreatureToMap(creature);
}

int CGame::RemoveMapObject(int kind, int index, int deleteObject) {
  const CMapObjectKindRow* row = FindMapObjectKind(kind);
  CVPList* list = row ? GetObjectList(MapState(), kind) : nullptr;
  void* object = list ? list->Find(index) : nullptr;
  if (!object) return 0;
  int x = 0, y = 0;
  // Read now, because the object may be deleted by the time its index entry is looked up by cell.
  row->position(object, &x, &y);
  if (!deleteObject) {
    row->hide(object);
  } else if (kind == kObjectKindCreature) {
    if (!DeleteCreatureAt(index)) return 0;
  } else {
    // The slot is emptied first, so the list no longer leads to the object when it is freed; if
    // that fails, the object is left untouched.
    if (!list->SetAt(index, nullptr)) return 0;
    // Must come before the destroy, so that the script and power slots are not left holding a
    // freed address.
    ForgetScriptObject(object);
    row->destroy(object);
  }
  // A 0 from here means that no entry was unlinked; the object itself has already been hidden or
  // deleted.
  return RemoveQMapObject(x, y, kind, index);
}
