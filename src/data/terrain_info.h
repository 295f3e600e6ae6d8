// Terrain information: the capability bytes of "TerrainInfo.dat" by movement class and terrain, which the
// movement rules take as delays.
#pragma once

#include <cstdint>
#include <memory>

constexpr const char* kTerrainInfoFileName = "TerrainInfo.dat";
// Entries of all the groups of one file together, so that a short file of "T:" lines cannot make the loader
// reserve gigabytes (65535 groups of 65535 entries each would be).
constexpr int kMaxTerrainCapsPerFile = 1 << 20;
// Capabilities answer only for movement classes and terrains from these on; lower ones are the fixed classes
// and terrains that the passability rules decide by themselves.
constexpr std::uint16_t kMinCapabilityClass = 1000;
constexpr std::uint16_t kMinCapabilityTerrain = 100;
// What an entry the file left unfilled, or an "E:" line without a value, gives.
constexpr std::uint8_t kUnsetCapability = 255;

struct CGTerrainCap {
  // 0 matches every terrain.
  std::uint16_t terrainID = 0;
  std::uint8_t value = kUnsetCapability;
};

struct CGTerrainGroup {
  std::int32_t entryCount = 0;
  std::unique_ptr<CGTerrainCap[]> entries;
  // The movement class the group answers for; 0 answers for every class.
  std::uint16_t groupID = 0;
};

// The groups of one file, in file order.
struct CGTerrainGroupInfo {
  std::int32_t count = 0;
  std::unique_ptr<CGTerrainGroup[]> groups;
};

// The groups of "DATA<dataSet>/TerrainInfo.dat", owned by the caller (FreeTerrainGroupInfo); null when the
// file does not open (silently) or holds any fault (with an error line).
CGTerrainGroupInfo* LoadTerrainGroupInfo(int dataSet);

void InitTerrainCapEntry(CGTerrainCap* entry);
// Back to construction defaults; entries it held are freed.
void InitTerrainGroup(CGTerrainGroup* group);
void DestroyTerrainGroup(CGTerrainGroup* group);
// n entries (0 to 65535) at their defaults in place of any held; 0 when n is out of range or the memory is not
// there, leaving the group with none.
int InitTerrainGroupEntries(CGTerrainGroup* group, int n);
// n groups (0 to 65535) at construction defaults in place of any held; 0 as above.
int AllocTerrainGroups(CGTerrainGroupInfo* info, int n);
// Destroys every group and the record; null is allowed.
void FreeTerrainGroupInfo(CGTerrainGroupInfo* info);

// The group's first entry, in file order, for that terrain or for every terrain (ID 0); null when none.
const CGTerrainCap* FindTerrainCapEntry(const CGTerrainGroup* group, std::uint16_t terrainID);
// Over the groups for that movement class or for every class (ID 0), in file order, the first entry found by
// FindTerrainCapEntry; null when none.
const CGTerrainCap* FindTerrainCapInGroups(const CGTerrainGroupInfo* info, std::uint16_t movementClass,
                                           std::uint16_t terrainID);
// The capability of the entry found, for movement classes from kMinCapabilityClass and terrains from
// kMinCapabilityTerrain only; 0 otherwise and when none is found.
std::uint8_t GetTerrainCapability(const CGTerrainGroupInfo* info, std::uint16_t movementClass,
                                  std::uint16_t terrainID);
