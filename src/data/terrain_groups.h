// Terrain groups: the numbered lists of tile IDs of "Terrain.dat", so that a rule can ask whether a tile belongs
// to a group.
#pragma once

#include <cstdint>

#include "framework/byte_word_lists.h"
#include "framework/pointer_lists.h"

constexpr const char* kTerrainDefsFileName = "Terrain.dat";
// The most tile IDs one "TG:" line may give; a longer line is refused whole rather than cut short.
constexpr int kMaxTerrainGroupTiles = 256;

// The groups of "DATA<dataSet>/Terrain.dat" (LoadTerrainDefs).
CVPIList* LoadTerrainDefsFile(int dataSet);
// A list keyed by group ID; each item is a CCountedArray of the group's tile IDs (std::uint16_t, in file order).
// More "TG:" lines than the list has slots go round the slots again, each replacing the earliest group still
// held. Null when the file does not open (silently) or holds any fault (with a debug line); the caller frees
// the list with FreeTerrainDefs.
CVPIList* LoadTerrainDefs(const char* path);
void FreeTerrainDefs(CVPIList* groups);
// The tile IDs of the group, or null (no list, no such group).
const CCountedArray* GetTerrainGroup(const CVPIList* groups, std::uint16_t groupID);
