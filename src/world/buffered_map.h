// A map held in memory after the party left it: everything the current map owned, moved out of the game
// object, until the map is loaded again or its buffer group is given up.
#pragma once

#include <cstdint>
#include <memory>

#include "data/enc_table.h"
#include "data/map_game_data.h"
#include "data/map_objects.h"
#include "data/qmap.h"
#include "data/triggers.h"
#include "data/zm_encounter_list.h"
#include "framework/owned_ptr.h"
#include "framework/pointer_lists.h"
#include "graphics/cell_array.h"
#include "graphics/map_set.h"

// Every field is empty when made; the record owns what it holds and frees it with itself.
struct CGBufferedMap {
  std::unique_ptr<CGMap> map;
  MapGameDataPtr gameData;
  std::unique_ptr<CQMap> qmap;
  // The active display's overlay, taken from it when the map was buffered.
  std::unique_ptr<CBArray> overlay;
  COwnedPtr<CVPList, FreeCreatureObjList> creatures;
  COwnedPtr<CVPList, FreeVehicleObjList> vehicles;
  COwnedPtr<CVPList, FreeLocationObjList> locations;
  COwnedPtr<CVPList, FreeItemObjList> items;
  std::unique_ptr<CGEncTable> encTable;
  CTriggerListPtr triggers;
  CTriggerZoneListPtr triggerZones;
  COwnedPtr<CVPILinkedList, FreeZMEncList> zoomSurvivors;
  std::uint8_t saveMapCells = 0;
};

// Frees every record of the buffered-map list (CGBufferedMap pointers by map ID) and empties its slots; the
// list itself stays. Null does nothing.
void FreeMapBufferList(CVPIList* list);
// FreeMapBufferList, then the list.
void DeleteMapBufferList(CVPIList* list);
