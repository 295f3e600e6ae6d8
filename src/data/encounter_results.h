// Encounter results: what a rolled encounter group gives ({creature ID, amount} pairs), shared by the group
// roller, the zoom-map placement and the stored survivors of zoom battles.
#pragma once

#include <cstdint>

#include "framework/pointer_lists.h"

// The most slots a result list, and so an encounter group, may have: a group names a few kinds of creature,
// and a count from a file is checked against this before it sizes a list.
constexpr int kMaxEncSpecs = 1024;

struct CGEncSpec {
  std::uint16_t creatureID = 0;
  std::int16_t amount = 0;
};

// A result list is a CVPList of CGEncSpec pointers that owns them.
// Frees every pair and empties the list (the list object itself stays the caller's); nothing for null.
void DestroyEncSpecList(CVPList* list);
// DestroyEncSpecList, then the list object itself (made with new); nothing for null.
void FreeEncSpecList(CVPList* list);
// The first pair with the creature ID, or null.
CGEncSpec* FindEncSpec(const CVPList* list, std::uint16_t creatureID);
// The number of filled positions.
int CountEncSpecs(const CVPList* list);
// Prints "Spec %d: %d" (creature ID, amount) for each filled position.
void DebugListEncSpecs(const CVPList* list);
