// Map object lists: the places the current map's lists are looked for, in order.
#include <memory>
#include <new>

#include "data/map_game_data.h"
#include "data/object_lists.h"
#include "framework/console.h"
#include "graphics/map_set.h"

namespace {

// Tries the places in turn with the same list pointer until one fills it, so a copy that is absent
// or refused costs only the next attempt. The last resort is the empty list made here, which the
// smart pointer frees when Init fails; *list is written only once both steps have succeeded.
int MakeEmptyList(CVPList** list, int capacity) {
  std::unique_ptr<CVPList> empty(new (std::nothrow) CVPList);
  if (!empty || !empty->Init(capacity)) {
    PrintMessage("ERROR (LoadMapDataObjectList): Could not create list");
    return 0;
  }
  *list = empty.release();
  return 1;
}

}  // namespace

int LoadMapDataObjectList(const CGameMapState* game, CVPList** list, char letter) {
  if (!game || !game->map || !list) {
    PrintMessage("ERROR (LoadMapDataObjectList): No current map");
    return 0;
  }
  const CGMap* map = game->map;
  const int loaded = map->gameDataName ? LoadObjectListFromDataFile(list, letter, game->dataSet, map->gameDataName)
                                       : LoadObjectListFromDataMap(list, letter, game->dataSet, map->id);
  return loaded ? 1 : MakeEmptyList(list, game->defaultListSize);
}

int LoadMapObjectList(const CGameMapState* game, CVPList** list, char letter) {
  if (!game || !game->map || !list) {
    PrintMessage("ERROR (LoadMapObjectList): No current map");
    return 0;
  }
  const std::uint16_t mapId = game->map->id;
  // Without fBuffer the buffer group is not looked at. A failed load falls through to the next
  // place, since *list is still as the caller left it.
  if (game->gameData && game->gameData->fBuffer &&
      LoadObjectListFromBuffer(list, letter, game->bufferGroup, mapId))
    return 1;
  if (LoadObjectListFromDefault(list, letter, game->dataSet, mapId)) return 1;
  return LoadMapDataObjectList(game, list, letter);
}

