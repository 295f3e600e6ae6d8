// Map loading: how a map becomes current (from the memory buffer or its files), what is set up after every
// load, and how the party goes to another map.
#include <utility>

#include "data/enc_table.h"
#include "data/keyword_tables.h"
#include "data/map_game_data.h"
#include "data/object_lists.h"
#include "data/pc_record.h"
#include "data/qmap_stack_order.h"
#include "data/trigger_save.h"
#include "data/triggers.h"
#include "data/zm_encounter_list.h"
#include "framework/console.h"
#include "graphics/first_person_display.h"
#include "graphics/overhead_display.h"
#include "world/game.h"

namespace {

// Script context bit: the command's targets outlive the next load.
constexpr std::uint8_t kScriptContextKeepTargets = 1;
// Party flag: the whole party's state is tested after each member's turn.
constexpr std::uint8_t kPartyFlagTestAfterTurn = 4;

int Fail(const char* text) {
  PrintMessage("%s", text);
  return 0;
}

bool PositionFits(const CGMap* map, int x, int y) {
  const CBArray* cells = map ? map->cells.get() : nullptr;
  if (!cells) return false;
  return x < cells->Width() && y < cells->Height();
}

}  // namespace

// --- Loading ---

int CGame::LoadMap(std::uint16_t mapId) {
  if (mapId == 0) {
    PrintMessage("ERROR (LoadMap): Invalid map ID 0");
    return 0;
  }
  int slot = -1;
  std::unique_ptr<CGBufferedMap> record;
  std::unique_ptr<CGMap> loaded;
  if (!FetchMap(mapId, &record, &slot, &loaded)) return 0;
  return MakeMapCurrent(mapId, std::move(record), slot, std::move(loaded));
}

bool CGame::FetchMapChangeTarget(const char* operation, std::uint16_t mapId, std::unique_ptr<CGBufferedMap>* record,
                                 int* slot, std::unique_ptr<CGMap>* loaded) {
  if (!FetchMap(mapId, record, slot, loaded)) {
    PrintMessage("ERROR (%s): Could not load map %d", operation, mapId);
    return false;
  }
  const CGMap* target = *record ? (*record)->map.get() : loaded->get();
  if (!(target->displayType == kDisplayTypeFirstPerson ? fpDisplay != nullptr : overheadDisplay != nullptr)) {
    PutBackBufferedMap(std::move(*record), *slot);
    loaded->reset();
    PrintMessage("ERROR (%s): No display for map %d", operation, mapId);
    return false;
  }
  return true;
}

void CGame::UpdateItemSecurityFlag() {
  // A map just memory-buffered holds no game data any more, so its NOEXITMAPISC no longer spares the items.
  itemSecurity = mapGameData && (mapGameData->flags & kMapFlagNoExitMapISC) ? 0 : 1;
}

bool CGame::FetchMap(std::uint16_t mapId, std::unique_ptr<CGBufferedMap>* record, int* slot,
                     std::unique_ptr<CGMap>* loaded) {
  *record = TakeBufferedMap(mapId, slot);
  if (*record) return true;
  PrintDebug("Loading map %d", mapId);
  return LoadCreateMap(loaded, dataSet, mapId) != 0;
}

int CGame::MakeMapCurrent(std::uint16_t mapId, std::unique_ptr<CGBufferedMap> record, int slot,
                          std::unique_ptr<CGMap> loaded) {
  const bool buffered = record != nullptr;
  if (record) {
    PrintDebug("Loading from memory buffer map %d", mapId);
    if (!RestoreBufferedMap(record.get())) {
      PutBackBufferedMap(std::move(record), slot);
      return 0;
    }
    record.reset();
  } else if (!InstallLoadedMap(std::move(loaded)) || !BuildMapState()) {
    return 0;
  }
  if (buffered) {
    mapOptionFlags |= kMapOptionFromBuffer;
  } else {
    mapOptionFlags &= static_cast<std::uint8_t>(~kMapOptionFromBuffer);
  }
  return 1;
}

std::unique_ptr<CGBufferedMap> CGame::TakeBufferedMap(std::uint16_t mapId, int* slot) {
  *slot = -1;
  if (!bufferedMaps || !bufferedMaps->FindPos(mapId, slot)) return nullptr;
  std::unique_ptr<CGBufferedMap> record(static_cast<CGBufferedMap*>(bufferedMaps->GetAt(*slot)));
  bufferedMaps->RemoveAt(*slot);
  return record;
}

void CGame::PutBackBufferedMap(std::unique_ptr<CGBufferedMap> record, int slot) {
  if (!record || !bufferedMaps || !record->map) return;
  // Leaving the present map may have buffered it into that slot meanwhile: the record then takes a free one.
  const std::uint16_t id = record->map->id;
  const bool stored = bufferedMaps->GetAt(slot) == nullptr ? bufferedMaps->SetAt(slot, id, record.get()) != 0
                                                           : bufferedMaps->AddFirstFree(id, record.get()) != 0;
  if (stored) static_cast<void>(record.release());
}

int CGame::InstallLoadedMap(std::unique_ptr<CGMap> newMap) { return AttachMap(newMap); }

int CGame::AttachMap(std::unique_ptr<CGMap>& newMap) {
  if (!newMap || !newMap->cells || newMap->cells->Width() <= 0 || newMap->cells->Height() <= 0) {
    PrintMessage("ERROR (InstallLoadedMap): No map to install");
    return 0;
  }
  CGMap* m = newMap.get();
  // A facing the views cannot show is none: the party keeps its own.
  if (m->startFacing > 3 && m->startFacing != kNoFacing) {
    PrintMessage("WARNING (InstallLoadedMap): Start facing %d of map %d is not a direction", m->startFacing, m->id);
    m->startFacing = kNoFacing;
  }
  if (!SetMapDisplayKind(m->displayType)) return 0;
  const int width = m->cells->Width(), height = m->cells->Height();
  if (m->startX < 0) m->startX = 0;
  if (m->startY < 0) m->startY = 0;
  // A start outside the map is brought onto its last row or column, as a border arrival is.
  if (m->startX >= width || m->startY >= height) {
    const int x = m->startX < width ? m->startX : width - 1;
    const int y = m->startY < height ? m->startY : height - 1;
    PrintMessage("WARNING (InstallLoadedMap): Start %d %d of map %d is outside the map, moved to %d %d", m->startX,
                 m->startY, m->id, x, y);
    m->startX = static_cast<std::int16_t>(x);
    m->startY = static_cast<std::int16_t>(y);
  }
  if (!SetDisplayMap(m)) {
    PrintMessage("ERROR (InstallLoadedMap): Could not show map %d", m->id);
    return 0;
  }
  // The display has let go of the previous map's overlay; the rest of that map goes now.
  DropOwnedOverlay();
  ReleaseMapState();
  map = std::move(newMap);
  ReadMapCells();
  partyX = map->startX;
  partyY = map->startY;
  if (map->startFacing != kNoFacing) {
    partyFacing = map->startFacing;
  } else if (displayKind != kDisplayTypeFirstPerson) {
    partyFacing = 0;  // north
  }
  return 1;
}

void CGame::ReadMapCells() {
  mapCells = map ? map->cells.get() : nullptr;
  std::uint8_t* data = nullptr;
  if (mapCells) mapCells->GetData(&data);
  mapTileData = reinterpret_cast<std::uint16_t*>(data);
  mapWidth = mapCells ? mapCells->Width() : 0;
  mapHeight = mapCells ? mapCells->Height() : 0;
}

void CGame::ReleaseMapState() {
  CGBufferedMap released;
  SwapMapState(&released);
}

void CGame::SwapMapState(CGBufferedMap* record) {
  ForgetListedObjects();
  std::swap(qmap, record->qmap);
  std::swap(mapGameData, record->gameData);
  std::swap(creatureObjs, record->creatures);
  std::swap(vehicleObjs, record->vehicles);
  std::swap(locationObjs, record->locations);
  std::swap(itemObjs, record->items);
  std::swap(encTable, record->encTable);
  std::swap(triggers, record->triggers);
  std::swap(triggerZones, record->triggerZones);
  std::swap(zoomSurvivors, record->zoomSurvivors);
  std::swap(saveMapCells, record->saveMapCells);
}

void CGame::ForgetListedObjects() {
  for (int kind : {kObjectKindCreature, kObjectKindVehicle, kObjectKindLocation, kObjectKindItem}) {
    const CVPList* list = GetObjectList(MapState(), kind);
    for (int position = 1; list && position <= list->GetCount(); ++position) {
      const void* object = list->Find(position);
      if (!object) continue;
      ForgetScriptObject(object);
    }
  }
}

int CGame::SetMapDisplayKind(std::uint8_t kind) {
  if (kind != kDisplayTypeFirstPerson) kind = kDisplayTypeOverhead;
  if (kind == displayKind) return 1;
  // Refused before anything changes, so the map shown stays usable.
  if (kind == kDisplayTypeFirstPerson && !fpDisplay) return Fail("ERROR: FP map display undefined");
  if (kind == kDisplayTypeOverhead && !overheadDisplay) return Fail("ERROR: OH map display undefined");
  // Before the first map there is no display of a kind to blank.
  if (displayKind == kDisplayTypeOverhead || displayKind == kDisplayTypeFirstPerson) ClearMapDisplay();
  displayKind = kind;
  SetPlayMode();
  currentAIDiagonal = kind == kDisplayTypeFirstPerson ? 0 : aiDiagonal;
  // A boarded vehicle keeps its own step sound once vehicles exist.
  ResetStepSound();
  if (!viewMapDisplay || !viewMapTileSet || !viewMapAltTileSet || vmType == 1 || vmType == 2) return 1;
  if (viewMapAltFrames) VMSetAltDisplay();
  if (!viewMapMainFrames) viewMapMainFrames = viewMapDisplay->GetFrameSet();
  const int set = kind == kDisplayTypeFirstPerson
                      ? viewMapDisplay->SetTileAndFrameSets(viewMapAltTileSet,
                                                            viewMapAltFrames ? viewMapAltFrames : viewMapMainFrames)
                      : viewMapDisplay->SetTileAndFrameSets(viewMapTileSet, viewMapMainFrames);
  if (!set) PrintMessage("ERROR: Could not set view map tileset");
  return 1;
}

int CGame::BuildMapState() {
  if (!map) return Fail("ERROR (BuildMapState): No current map");
  if (!CreateQMap()) return Fail("ERROR: Could not create quality map");
  if (!CreateOverlayMap()) return Fail("ERROR: Could not create overlay map");
  if (!CreateMapGameData()) return Fail("ERROR: Could not create map game data");
  SetBufferGroup();
  // A playback that fails has printed its lines; the load goes on.
  ProcessTCRevListOnMapLoad();
  struct ListStep {
    char letter;
    bool dataOnly;  // locations come from the scenario alone
    const char* failure;
    void (*store)(CGame& game, CVPList* list);
  };
  static constexpr ListStep kLists[] = {
      {kCreatureListLetter, false, "ERROR: Could not create creature list",
       [](CGame& g, CVPList* l) { g.creatureObjs.reset(l); }},
      {kLocationListLetter, true, "ERROR: Could not create location list",
       [](CGame& g, CVPList* l) { g.locationObjs.reset(l); }},
      {kVehicleListLetter, false, "ERROR: Could not create vehicle list",
       [](CGame& g, CVPList* l) { g.vehicleObjs.reset(l); }},
      {kItemListLetter, false, "ERROR: Could not create item list", [](CGame& g, CVPList* l) { g.itemObjs.reset(l); }},
  };
  for (const ListStep& step : kLists) {
    const CGameMapState state = MapState();
    CVPList* list = nullptr;
    const int loaded = step.dataOnly ? LoadMapDataObjectList(&state, &list, step.letter)
                                     : LoadMapObjectList(&state, &list, step.letter);
    if (!loaded) return Fail(step.failure);
    step.store(*this, list);
  }
  // The locations, items and vehicles are applied here, in that order, once their rules exist.
  if (!ApplyCreatureList()) return Fail("ERROR: Could not apply creature list");
  if (!LoadQMapStackOrder(MapState())) PrintMessage("WARNING: Could not load stack order");
  // The item security check runs here once the item rules exist.
  if (!LoadMapEncTable()) PrintMessage("WARNING: Could not create random encounter table");
  if (!LoadMapTriggerList()) PrintMessage("WARNING: Could not create trigger list");
  zoomSurvivors.reset(LoadZMEncList(dataSet, map->id));
  saveMapCells = 0;
  return FinishMapLoad();
}

int CGame::CreateMapGameData() {
  mapGameData.reset();
  // The current game's state first, then the scenario's own file, then the map's default file.
  CGMapGameData* data = LoadMapGameDatFromDefault(dataSet, map->id);
  if (!data && map->gameDataName && *map->gameDataName) data = LoadMapGameDatFromDataFile(dataSet, map->gameDataName);
  if (!data) data = LoadMapGameDatFromDataMap(dataSet, map->id);
  if (!data) data = InitMapGameData();
  mapGameData.reset(data);
  return data ? 1 : 0;
}

int CGame::LoadMapEncTable() {
  encTable.reset();
  if (!mapGameData || mapGameData->encTable == 0) return 1;
  CGEncTable* table = nullptr;
  if (!LoadEncTableFile(&table, dataSet, mapGameData->encTable)) return 0;
  encTable.reset(table);
  if (mapGameData->encCount != 0) SetEncCount(table, mapGameData->encCount);
  // A FILL table's first encounters are placed here once random encounters exist.
  return 1;
}

int CGame::LoadMapTriggerList() {
  triggers.reset();
  triggerZones.reset();
  if (!mapGameData || mapGameData->triggerList == 0) return 1;
  CVPList* zones = nullptr;
  CVPIList* list = LoadTriggerListFile(dataSet, mapGameData->triggerList, qmap.get(), &zones);
  if (!list) return 0;
  triggers.reset(list);
  triggerZones.reset(zones);
  return LoadSavedTriggerList(dataSet, mapGameData->triggerList, triggers.get(), qmap.get());
}

int CGame::RestoreBufferedMap(CGBufferedMap* record) {
  if (!record->gameData || !AttachMap(record->map)) return 0;
  SwapMapState(record);
  bufferGroup = static_cast<std::int16_t>(mapGameData->bufferGroup);
  // A map left through a location comes back through one: the next exit is an ordinary one again.
  controlledExit = 0;
  GiveActiveOverlay(std::move(record->overlay));
  if (!qmap && !CreateQMap()) return Fail("ERROR: Could not create quality map");
  if (!GetActiveOverlay() && !CreateOverlayMap()) {
    return Fail("ERROR: Could not create overlay map");
  }
  ProcessTCRevListOnMapLoad();
  return FinishMapLoad();
}

int CGame::FinishMapLoad() {
  if (!SetTurnScript(mapGameData ? mapGameData->turnScript : 0)) PrintMessage("WARNING: Could not set turn script");
  if (!(scriptContextFlags & kScriptContextKeepTargets)) {
    currentCreature = nullptr;
    targetX = 0;
    targetY = 0;
    targetNumber = 0;
    selectedAmount = 0;
  }
  scriptContextFlags &= static_cast<std::uint8_t>(~kScriptContextKeepTargets);
  CGMapGameData* data = mapGameData.get();
  if (!data) return Fail("ERROR (FinishMapLoad): No map game data");
  if ((data->darkness != 0 && lightLeft < 1) || (data->darkness > 1 && lightStrength < data->darkness)) {
    SetDarkness(1);
  }
  // The food, light, poison and terrain rates are recomputed here once the rates exist.
  if (wind) {
    if (data->wind == 0) {
      currentWind = 0;
    } else if (currentWind == 0) {
      currentWind = data->wind;
    }
  }
  if (data->exitMap != 0) {
    returnStack[0].map = data->exitMap;
    returnStack[0].x = static_cast<std::int16_t>(data->exitX);
    returnStack[0].y = static_cast<std::int16_t>(data->exitY);
  }
  currentAIMoveType = data->aiMoveType != 0 ? data->aiMoveType : aiMoveType;
  SetAIAttackType();
  currentFindEnemyDist = findEnemyDist;
  kills = 0;
  const bool zoomMap = (map->flags & kMapFlagZoom) != 0;
  // A threshold left from another map means nothing here; a zoom battle's group sets its own.
  groupRetreatThreshold = 0;
  if (zoomMap && !(data->flags & kMapFlagNoGroupRetreat)) SetGroupRetreatThreshold();
  mapOptionFlags &= static_cast<std::uint8_t>(~kMapOptionNPCPassOnArrival);
  npcPassResume = data->crTurn;
  if (data->flags & kMapFlagDoTriggers) {
    mapOptionFlags |= kMapOptionDoTriggers;
  } else {
    mapOptionFlags &= static_cast<std::uint8_t>(~kMapOptionDoTriggers);
  }
  rememberedTargetX = -1;
  rememberedTargetY = -1;
  arrivalKind = 0;
  freshArrival = 1;
  // The terrain counters are carried over here once the terrain rates exist.
  ClearScreenLocking();
  // A split party is joined again here once splitting exists.
  if (zoomMap && data->partySplit == 0) data->partySplit = kPartySplitAlways;
  splitExitKind = 0;
  partyFlags &= static_cast<std::uint8_t>(~kPartyFlagTestAfterTurn);
  data->flags |= kMapFlagInitDone;
  return 1;
}

// --- Going to a map ---

int CGame::GoToMap(std::uint16_t mapId, int x, int y, int takeMapFacing) {
  const std::uint8_t facing = partyFacing;
  const bool change = mapId != 0 && (!map || mapId != map->id);
  if (change) {
    // The target is had before anything of the present map changes: a missing map or a position off it leaves
    // the party where it is.
    int slot = -1;
    std::unique_ptr<CGBufferedMap> record;
    std::unique_ptr<CGMap> loaded;
    if (!FetchMapChangeTarget("GoToMap", mapId, &record, &slot, &loaded)) return 0;
    const CGMap* target = record ? record->map.get() : loaded.get();
    if (!PositionFits(target, x, y)) {
      PutBackBufferedMap(std::move(record), slot);
      PrintMessage("ERROR (GoToMap): Position %d %d out of range", x, y);
      return 0;
    }
    if (!RunExitScript()) {
      PutBackBufferedMap(std::move(record), slot);
      return 1;
    }
    if (!LeaveMap(0)) {
      PutBackBufferedMap(std::move(record), slot);
      return 0;
    }
    UpdateItemSecurityFlag();
    if (!MakeMapCurrent(mapId, std::move(record), slot, std::move(loaded))) return 0;
    arrivalKind = 3;
  } else if (!map) {
    PrintMessage("ERROR (GoToMap): No current map");
    return 0;
  } else if (!PositionFits(map.get(), x, y)) {
    PrintMessage("ERROR (GoToMap): Position %d %d out of range", x, y);
    return 0;
  }
  if (x >= 0) partyX = x;
  if (y >= 0) partyY = y;
  if (!takeMapFacing) partyFacing = facing;
  if (change) {
    // Only the overhead view locks, and only where the screen holds the whole map (a lock on the middle of a
    // bigger one would leave the party off screen); elsewhere the view just follows the party.
    if ((map->flags & kMapFlagLockScreen) && displayKind != kDisplayTypeFirstPerson && ScreenHoldsMap()) {
      if (!SetScreenLockingByMap()) return 0;
    } else if (!MoveDisplayView(partyX, partyY)) {
      return 0;
    }
    if (mapGameData) RunMapScript(mapGameData->startScript, kScriptTypeStart);
  } else if (!MoveDisplayViewLocked(partyX, partyY)) {
    return 0;
  }
  redrawPending = 1;
  // The terrain counters are carried over here once the terrain rates exist.
  CopyPartyToFigure();
  return 1;
}

void CGame::CopyPartyToFigure() {
  CGCreatureObj* figure = activeChar ? activeChar->figure : nullptr;
  if (!figure) return;
  figure->x = static_cast<std::int16_t>(partyX);
  figure->y = static_cast<std::int16_t>(partyY);
  figure->facing = partyFacing;
}
