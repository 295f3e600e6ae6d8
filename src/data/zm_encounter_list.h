// The zoom-map encounter list: the survivors of zoom battles, kept per map under the encounter's ID and saved
// in the current game as "egsave%d.dat" so that a group met again has only its survivors; also the values a
// zoom-map start hands to its scripts.
#pragma once

#include <cstdint>
#include <string>

#include "framework/pointer_lists.h"

constexpr const char* kZMEncSaveHeader = "VORANTHIELKOSS DATA V1";
// Result-list slots of all the entries of one file together, far beyond the survivors of any map, so a short
// file of "SL:" lines cannot make the loader reserve gigabytes.
constexpr int kMaxZMEncSlotsPerFile = 1 << 16;
// Entries of one file, so a long file of "EI:" lines cannot make the loader hold an unbounded list.
constexpr int kMaxZMEncEntriesPerFile = 8192;

// The survivors of one group: a result list of CGEncSpec pairs (owned; may be null) and the total the group
// had when it was first met. Deleting the record destroys its list.
struct CGZMEncInfo {
  CGZMEncInfo() = default;
  CGZMEncInfo(const CGZMEncInfo&) = delete;
  CGZMEncInfo& operator=(const CGZMEncInfo&) = delete;
  ~CGZMEncInfo();

  CVPList* specList = nullptr;
  std::int16_t origTotal = 0;
};

// Destroys the record's result list; the record stays.
void DestroyZMEncEntry(CGZMEncInfo* info);
// Destroys every record, frees every node and the list itself; null is allowed.
void FreeZMEncList(CVPILinkedList* list);
// Unlinks the first entry with the ID and destroys its record; 0 when there is none.
int RemoveZMEncEntry(CVPILinkedList* list, std::uint16_t encounterID);
// Prints "List:", then "Empty" without a list, else each entry's "%d:", "Orig Total: %d" and its pairs.
void DebugListZMEncList(const CVPILinkedList* list);

// "<folder>/egsave<mapID>.dat".
std::string ZMEncSavePathInFolder(const char* folder, std::uint16_t mapID);
// Writes the list into folder, whole or not at all (a temporary renamed over the old file once every write and
// the close succeeded). No list: 1 and nothing is written, so an older file stays. Entries the reader would
// refuse (ID 0, an original total below 1) and pairs with creature ID 0 or an amount below 1 are left out.
// 0 with an error line on any I/O failure, the old file kept.
int SaveZMEncListToFolder(const char* folder, std::uint16_t mapID, const CVPILinkedList* list);
// The same into the current game's folder of the data set.
int SaveZMEncList(std::uint16_t dataSet, std::uint16_t mapID, const CVPILinkedList* list);

// The list read from "<folder>/egsave<mapID>.dat" (free it with FreeZMEncList), or null when the file does not
// open (a debug line: the map has no stored survivors) or the list cannot be made. A bad entry is dropped with
// its error line and a bad pair of an entry likewise; the others are kept. Entries past the bound are dropped.
CVPILinkedList* LoadZMEncListFromFolder(const char* folder, std::uint16_t mapID);
CVPILinkedList* LoadZMEncList(std::uint16_t dataSet, std::uint16_t mapID);

// The three values a zoom-map start fills and leaves for the scripts it runs to read.
struct CGZMStartValues {
  std::uint16_t values[3] = {0, 0, 0};
};
void ZeroThreeShorts(CGZMStartValues* values);
