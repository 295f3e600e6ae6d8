// Encounter groups: the creatures a single met creature stands for in a zoom battle, read from
// "DATA%d/egroup%d.dat" and rolled into a result list of {creature ID, amount} pairs.
#pragma once

#include <cstdint>

#include "framework/pointer_lists.h"

// How many "FILEIDREF:" references a group may pass through, so a file that names itself ends.
constexpr int kMaxEGroupNesting = 8;

// Entry kinds.
constexpr std::uint8_t kEGroupFixed = 1;
constexpr std::uint8_t kEGroupDice = 2;
constexpr std::uint8_t kEGroupPercent = 3;

struct CGEGroupEntry {
  std::uint8_t kind = 0;
  // Takes its creatures out of the primary's number instead of adding to the group.
  std::uint8_t subtractive = 0;
  // Percent chance of a secondary entry; 0 and 100 or more mean always.
  std::int16_t chance = 0;
  // In the primary entry 0 means the creature that was met.
  std::uint16_t creatureID = 0;
  // The fixed amount, the dice bonus, or the fixed percentage of a percent entry.
  std::int16_t value = 0;
  std::int16_t diceCount = 0;
  std::int16_t diceSides = 0;
};

// The entries sit at positions 1 to the entry count, the primary at position 1; the group owns them and frees
// them when it is destroyed. A total adjustment whose value and dice count are both 0 is absent.
struct CGEGroup {
  CGEGroup() = default;
  CGEGroup(const CGEGroup&) = delete;
  CGEGroup& operator=(const CGEGroup&) = delete;
  ~CGEGroup();

  CVPList entries;
  std::int16_t adjValue = 0;
  std::uint16_t adjDiceCount = 0;
  std::uint16_t adjDiceSides = 0;
};

void InitEGroupEntry(CGEGroupEntry* entry);
void InitEGroup(CGEGroup* group);
// Frees every entry and the entry array; the group object stays.
void DestroyEGroup(CGEGroup* group);

// Reads group groupID from "DATA<dataSet>/egroup<fileNumber>.dat", following "FILEIDREF:" references (depth
// counts them from 0). A new group (delete frees it all), or null when the file is missing (no message), the
// group is not there, or the file is bad (with its error line).
CGEGroup* LoadEGroup(std::uint16_t dataSet, std::uint16_t fileNumber, std::uint16_t groupID, int depth = 0);

// The amount of one entry into *amount, within the signed 16-bit range. A secondary may miss its chance (amount
// 0). The primary's amount (kinds 1 and 2) is also kept in *primaryAmount, which percent entries are taken of.
// 1 ok, 0 after an error.
int GetAmount(int* primaryAmount, const CGEGroupEntry* entry, int primary, int* amount);

// Rolls the group into a new result list (FreeEncSpecList frees it) and the total of the group (total may be
// null). creatureMet stands in for a primary entry without a creature ID. 1 with a list of at least one
// creature; 0 with nothing handed over.
int ProcessEGroup(CVPList** result, std::int16_t* total, const CGEGroup* group, std::uint16_t creatureMet);
