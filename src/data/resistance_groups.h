// Resistance groups: the numbered tables of (resistance type, chance) that creatures and items name, and their
// file "resistance.dat".
#pragma once

#include <cstdint>
#include <type_traits>

#include "framework/byte_word_lists.h"
#include "framework/pointer_lists.h"

constexpr const char* kResistanceFileName = "resistance.dat";
// A group holds at most one entry per 16-bit resistance type worth having.
constexpr int kMaxResGroupSize = 65535;
// Entry slots of all the groups of one file together (replaced groups included), so that a short file of "RG:"
// lines cannot make the loader reserve gigabytes.
constexpr int kMaxResGroupSlotsPerFile = 1 << 20;
// Percent; a chance of this size always resists.
constexpr std::uint8_t kAlwaysResists = 100;

// Kept in a zeroed counted array, so it stays a plain record.
struct CGResGroupEntry {
  // Never 0 in a loaded group; 0 marks a slot the file did not fill.
  std::uint16_t type;
  std::uint8_t chance;
};
static_assert(std::is_trivially_copyable_v<CGResGroupEntry>);

// Reads "DATA<dataSet>/resistance.dat" with LoadResistanceList.
CVPList* LoadResistanceListFile(int dataSet);
// The groups (slot n holds group n as a CCountedArray of CGResGroupEntry), or null: a missing file gives null
// without a message, any error in the file discards every group read.
CVPList* LoadResistanceList(const char* path);
// Frees every group and the list; null is allowed.
void FreeResistanceList(CVPList* groups);

// The group with that ID, or null (no list, ID 0, outside the list, an empty slot).
const CCountedArray* GetResistanceGroup(const CVPList* groups, std::uint16_t groupID);
void ClearResGroupEntries(CGResGroupEntry* entries, int count);
// Prints the group's entries as "type: chance" on one line; 0 and nothing printed when there is no such group.
int DisplayResistanceGroup(const CVPList* groups, std::uint16_t groupID);
// The group's first entry of that type, or null.
const CGResGroupEntry* FindResistanceGroupEntry(const CVPList* groups, std::uint16_t groupID, std::uint16_t type);
// 1 when the entry resists this time: always at a chance of 100 (without a roll), else a roll of 1 to 100 at
// most the chance; 0 for none.
int RollResistanceChance(const CGResGroupEntry* entry);
