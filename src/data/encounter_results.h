// Encounter results: what a rolled encounter group gives ({creature ID, amount} pairs), shared by the group
// roller, the zoom-map placement and the stored survivors of zoom battles.
#pragma once

#include <cstdint>

#include "framework/pointer_lists.h"

struct CGEncSpec {
  std::uint16_t creatureID = 0;
  std::int16_t amount = 0;
};

// A result list is a CVPList of CGEncSpec pointers that owns them.
// Frees every pair and empties the list (the list object itself stays the caller's); nothing for null.
void DestroyEncSpecList(CVPList* list);
// The first pair with the creature ID, or null.
CGEncSpec* FindEncSpec(const CVPList* list, std::uint16_t creatureID);
// The number of filled positions.
int CountEncSpecs(const CVPList* list);
// Prints "Spec %d: %d" (creature ID, amount) for each filled position.
void DebugListEncSpecs(const CVPList* list);
