// Map object lists: a map's creatures, locations, items and vehicles read from its list sections in the data
// set, the current game or a buffer group, and the saved copies they are written to.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/game_map_state.h"
#include "framework/pointer_lists.h"

// A list is a CVPList of map objects at positions 1 to its capacity, at most kMaxListCount (the position is
// the object's ID, and IDs are 16-bit; 0 is an empty list); the kinds are named by their letter: 'C'
// creatures, 'L' locations, 'I' items, 'V' vehicles.
constexpr char kCreatureListLetter = 'C';
constexpr char kLocationListLetter = 'L';
constexpr char kItemListLetter = 'I';
constexpr char kVehicleListLetter = 'V';

// The key that begins a list section: any letter before "LIST:" ("CLIST:", "VLIST:"). It also ends a map
// file's head and a section cut off before its "END".
inline bool IsObjectListKey(const char* token) {
  return token && token[0] != '\0' && std::strcmp(token + 1, "LIST:") == 0;
}

// Loading. Each gives 1 and a new list in *list (the caller's: free it with FreeObjectList), or 0 and leaves
// *list as it was: the file does not open, has no section of the kind, or the section is refused.
int LoadObjectList(CVPList** list, char letter, const char* path);
// "DATA%d\map%d.dat".
int LoadObjectListFromDataMap(CVPList** list, char letter, std::uint16_t dataSet, std::uint16_t mapId);
// "DATA%d\%s.dat"; a name that would leave the data set's folder is refused with an error line.
int LoadObjectListFromDataFile(CVPList** list, char letter, std::uint16_t dataSet, const char* name);
// "<folder>\map%d.dat".
int LoadObjectListFromFolder(CVPList** list, char letter, const char* folder, std::uint16_t mapId);
// "save\Default%d\map%d.dat".
int LoadObjectListFromDefault(CVPList** list, char letter, std::uint16_t dataSet, std::uint16_t mapId);
// "save\Buffer%d\map%d.dat".
int LoadObjectListFromBuffer(CVPList** list, char letter, std::uint16_t group, std::uint16_t mapId);

// The current map's list from its data-set file (its own file when the map names one), else an empty list of
// the game's default size; 0 only when not even that can be made. Locations come from here alone.
int LoadMapDataObjectList(const CGameMapState* game, CVPList** list, char letter);
// The current map's list from the first place that has it: the buffer group's copy when the map's game data
// has folder buffering, the current game's copy, then LoadMapDataObjectList.
int LoadMapObjectList(const CGameMapState* game, CVPList** list, char letter);

// Saving. Each writer checks every write and the close and gives 0 with an error line on any failure. A
// file is never changed in place: the new bytes go to a temporary beside it that replaces it only when all
// were written, so a failed save leaves the file as it was (never with a cut section that would read as a
// whole one). A whole saved map is several steps (head, then sections): a staged save writes them into a
// new folder (the "InFolder"/"ToFolder" forms) and keeps it only when every step succeeded.
//
// Creates (or replaces) the file with the header line alone (a buffer copy holds no game data).
int CreateOLSaveFile(const char* path);
int CreateOLSaveFileInFolder(const char* folder, std::uint16_t mapId);
// "save\Buffer%d\map%d.dat".
int CreateOLBufferFile(std::uint16_t group, std::uint16_t mapId);
// Appends one section ("%cLIST: capacity", the objects, "END"); a null list writes nothing and gives 1.
// Locations are never saved: their section holds the capacity and "END" only.
int SaveObjectList(const char* path, const CVPList* list, char letter);
int SaveObjectListToFolder(const CVPList* list, char letter, const char* folder, std::uint16_t mapId);
int SaveObjectListToDefault(const CVPList* list, char letter, std::uint16_t dataSet, std::uint16_t mapId);
int SaveObjectListToBuffer(const CVPList* list, char letter, std::uint16_t group, std::uint16_t mapId);
// The section on an open file; 1 when every write succeeded.
int SaveObjectListOpenFile(std::FILE* file, const CVPList* list, char letter);

// Destroys every object by the list's kind and deletes the list; null does nothing.
void FreeObjectList(CVPList* list, char letter);
