// Space locations: the places in space of "space.dat" (coordinates, kind, name, map), which the space-flight
// command finds by the map it launches from and by the coordinates it warps to.
#pragma once

#include <cstdint>

#include "data/definition_records.h"
#include "framework/pointer_lists.h"

constexpr const char* kSpaceDefsFileName = "space.dat";

// Kinds read by the space-flight rule.
constexpr std::uint16_t kSpaceLocOrbit = 1;
constexpr std::uint16_t kSpaceLocCollision = 2;

struct CGSpaceLoc {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
  // None for "<NULL>"; empty when the line gives no name.
  CDefText name;
  std::uint16_t kind = 0;
  // 0 = no map to land on.
  std::uint16_t mapID = 0;
};

void InitSpaceLoc(CGSpaceLoc* place);
// Frees the name; the place itself stays the caller's.
void DestroySpaceLoc(CGSpaceLoc* place);

// The places of a file, each at the first free position of a list sized by "LIST:" (0 to 65535); the caller
// frees it with FreeSpaceDefs. Null when the file does not open, has no "LIST:" line or holds more places than
// the list has positions (then nothing read is kept). An "E:" line without three coordinates and a kind is
// dropped.
CVPList* LoadSpaceDefs(const char* path);
// LoadSpaceDefs on "DATA<dataSet>/space.dat".
CVPList* LoadSpaceDefsFile(int dataSet);
// Destroys every place and the list; nothing for null.
void FreeSpaceDefs(CVPList* list);
// The first place in list order with the map ID, or null.
CGSpaceLoc* FindSpaceLocByMap(const CVPList* list, std::uint16_t mapID);
// The first place in list order at exactly these coordinates, or null.
CGSpaceLoc* FindSpaceLocAt(const CVPList* list, std::int32_t x, std::int32_t y, std::int32_t z);
