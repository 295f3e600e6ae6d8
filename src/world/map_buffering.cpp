// Leaving a map: whether the game is saved, and how the map is kept until the party comes back (held in memory,
// or its object lists written to its group's buffer folder); the map's state in the current game's save.
#include "data/enc_table.h"
#include "data/map_game_data.h"
#include "data/object_lists.h"
#include "data/save_folders.h"
#include "framework/console.h"
#include "graphics/first_person_display.h"
#include "graphics/overhead_display.h"
#include "world/game.h"

namespace {
// USECBUFFERING: an ordinary exit buffers the map only at this value.
constexpr std::uint8_t kUseCBufferingAlways = 2;
}  // namespace

void CGame::ChooseLeaveActions(int forceSave, int* save, int* buffer) const {
  const CGMapGameData* data = mapGameData.get();
  int allowed = 1, buffering = 1;
  if (data && data->useCBuffering) {
    if (controlledExit) {
      allowed = 0;
    } else {
      buffering = data->useCBuffering == kUseCBufferingAlways ? 1 : 0;
    }
  }
  *save = data && data->save && (forceSave == 1 || allowed) ? 1 : 0;
  *buffer = data ? buffering : 0;
}

int CGame::LeaveMap(int forceSave) {
  ++mapsLeft;
  if (!mapGameData) return 1;
  int save = 0, buffer = 0;
  ChooseLeaveActions(forceSave, &save, &buffer);
  if (save && !SaveCurrentGame()) {
    PrintMessage("ERROR: Failed to save game");
    return 0;
  }
  if (!buffer) return 1;
  // A map that could not be buffered is left all the same: each step has printed why.
  MemoryBufferMap();
  GroupBufferMap();
  return 1;
}

CVPIList* CGame::EnsureBufferedMapList() {
  if (bufferedMaps) return bufferedMaps.get();
  auto* list = new (std::nothrow) CVPIList();
  if (!list || !list->Init(kBufferedMapCapacity, 0)) {
    delete list;
    return nullptr;
  }
  bufferedMaps.reset(list);
  return list;
}

int CGame::MemoryBufferMap() {
  if (!map || !mapGameData || !mapGameData->mBuffer || bufferGroup == 0) return 1;
  CVPIList* list = EnsureBufferedMapList();
  if (!list) {
    PrintMessage("ERROR (MemoryBufferMap): Could not create the buffered-map list");
    return 0;
  }
  const std::uint16_t mapId = map->id;
  PrintDebug("Memory buffering map %d", mapId);
  mapGameData->crTurn = npcPassResume;
  auto record = std::make_unique<CGBufferedMap>();
  record->overlay = TakeActiveOverlay();
  record->map = std::move(map);
  SwapMapState(record.get());
  ReadMapCells();
  // The ring's next slot may still hold the oldest record: it goes, or it would be lost with what it holds.
  const int next = list->NextCircularSlot();
  if (next >= 0 && list->GetAt(next)) {
    delete static_cast<CGBufferedMap*>(list->GetAt(next));
    list->RemoveAt(next);
  }
  if (!list->AddCircular(mapId, record.get())) {
    PrintMessage("ERROR (MemoryBufferMap): Could not buffer map %d", mapId);
    return 0;
  }
  static_cast<void>(record.release());
  return 1;
}

int CGame::GroupBufferMap() {
  if (!map || !mapGameData || !mapGameData->fBuffer || bufferGroup <= 0) return 1;
  const auto group = static_cast<std::uint16_t>(bufferGroup);
  const std::uint16_t mapId = map->id;
  if (!CreateOLBufferFile(group, mapId) ||
      !SaveObjectListToBuffer(creatureObjs.get(), kCreatureListLetter, group, mapId) ||
      !SaveObjectListToBuffer(vehicleObjs.get(), kVehicleListLetter, group, mapId) ||
      !SaveObjectListToBuffer(itemObjs.get(), kItemListLetter, group, mapId)) {
    PrintMessage("ERROR: Failed to buffer map");
    return 0;
  }
  return 1;
}

int CGame::SetBufferGroup() {
  if (controlledExit) {
    controlledExit = 0;
    return 1;
  }
  const CGMapGameData* data = mapGameData.get();
  const auto group = static_cast<std::int16_t>(data ? data->bufferGroup : 0);
  PrintDebug("Group buffer: %d", group);
  if (group != bufferGroup && bufferGroup != 0) {
    PrintDebug("Deleting group buffer %d", bufferGroup);
    FreeMapBufferList(bufferedMaps.get());
    if (groupFolder) {
      DeleteBufferDir(static_cast<std::uint16_t>(bufferGroup));
      groupFolder = 0;
    }
  }
  // The folder is made for the group's first map with FBUFFER, which need not be the first of the group the
  // party entered; until then what an earlier game left in it is stale.
  if (data && data->fBuffer && group != 0 && !groupFolder) {
    PrintDebug("Deleting group buffer %d", group);
    PrintDebug("Creating group buffer %d", group);
    const auto folder = static_cast<std::uint16_t>(group);
    DeleteBufferDir(folder);
    if (VerifyCreateBaseDirs() && CreateBufferDir(folder)) {
      groupFolder = 1;
    } else {
      PrintMessage("WARNING (SetBufferGroup): Could not create group buffer %d", group);
    }
  }
  bufferGroup = group;
  return 1;
}

int CGame::SaveMapState(const char* folder) {
  if (!map || !mapGameData) {
    PrintMessage("ERROR (SaveMapState): No current map");
    return 0;
  }
  mapGameData->encCount = GetEncCount(encTable.get());
  mapGameData->crTurn = npcPassResume;
  if (currentWind != 0) mapGameData->wind = currentWind;
  const std::uint16_t mapId = map->id;
  if (!SaveMapGameDatToFolder(mapGameData.get(), folder, mapId) ||
      !SaveObjectListToFolder(creatureObjs.get(), kCreatureListLetter, folder, mapId) ||
      !SaveObjectListToFolder(vehicleObjs.get(), kVehicleListLetter, folder, mapId) ||
      !SaveObjectListToFolder(itemObjs.get(), kItemListLetter, folder, mapId)) {
    return 0;
  }
  // The characters carried by creatures are saved here once the party's files exist.
  return 1;
}
