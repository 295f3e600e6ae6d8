// The object index of the current map: which objects stand on a cell, in stacking order, and the overlay cell
// that shows the top one.
#include "data/object_tiles.h"
#include "graphics/tile_set.h"
#include "world/game.h"

namespace {
// A new map's index starts with room for this many entries and grows as objects are pushed.
constexpr int kQMapPoolStart = 256;
}  // namespace

int CGameOverlaySink::SetOverlayTile(int x, int y, std::uint16_t tile) {
  return game_->SetActiveOverlayCell("SetOverlayTile", x, y, tile, tile);
}

CGameMapState CGame::MapState() {
  CGameMapState state;
  state.dataSet = dataSet;
  state.defaultListSize = defaultListSize;
  state.displayType = displayKind == kDisplayTypeFirstPerson ? kDisplayTypeFirstPerson : kDisplayTypeOverhead;
  state.map = map.get();
  state.qmap = qmap.get();
  state.creatures = creatureObjs.get();
  state.locations = locationObjs.get();
  state.vehicles = vehicleObjs.get();
  state.items = itemObjs.get();
  state.gameData = mapGameData.get();
  state.bufferGroup = static_cast<std::uint16_t>(bufferGroup > 0 ? bufferGroup : 0);
  state.overlay = &overlaySink;
  return state;
}

int CGame::CreateQMap() {
  qmap.reset();
  auto index = std::make_unique<CQMap>();
  if (!index->SetupQMap(mapWidth, mapHeight, qmapPoolSize > 0 ? qmapPoolSize : kQMapPoolStart)) return 0;
  qmap = std::move(index);
  return 1;
}

CQMapNode* CGame::GetQMapObjAtPos(int x, int y, int kind, int viaBorder) const {
  if (!qmap) return nullptr;
  if (viaBorder && ResolveMapPos(&x, &y, nullptr) != 0) return nullptr;
  return qmap->GetQMapTopEntry(x, y, static_cast<std::uint16_t>(kind));
}

int CGame::SetObjectOverlayAndQMap(int x, int y, std::uint16_t overheadTile, std::uint16_t firstPersonTile, int kind,
                                   int index, CQMapNode** entry) {
  if (entry) *entry = nullptr;
  if (!qmap || !qmap->IsOnQMap(x, y)) return 0;
  if (!SetObjectOverlayTile(x, y, overheadTile, firstPersonTile)) return 0;
  CQMapNode* node = qmap->AddQMapEntry(x, y, static_cast<std::uint16_t>(kind), static_cast<std::uint16_t>(index));
  if (!node) return 0;
  if (entry) *entry = node;
  return 1;
}

int CGame::RedrawMapCell(int x, int y) {
  const CQMapNode* top = qmap ? qmap->GetQMapTopEntry(x, y, 0) : nullptr;
  if (!top) return SetObjectOverlayTile(x, y, 0, 0);
  std::uint16_t overheadTile = 0, firstPersonTile = 0;
  GetObjectTiles(MapState(), &overheadTile, &firstPersonTile, top->kind, top->index);
  const std::uint16_t tile = GetObjectTile(overheadTile, firstPersonTile);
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

// STUB: built by the object-index task.
int CGame::CheckQMapBlock(int* empty, int, int, int, int, std::uint16_t*) const {
  if (empty) *empty = 1;
  return 0;
}
int CGame::CheckTriggerBlock(int, int, int) const { return 0; }
int CGame::ShowMapObject(int, int) { return UnbuiltService("ShowMapObject"); }
int CGame::RemoveMapObject(int, int, int) { return UnbuiltService("RemoveMapObject"); }
