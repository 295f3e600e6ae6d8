// A character's inventory lines ("INV:" and "INVEX:"): the item list by slot, one slot per item definition.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/inventory.h"
#include "data/map_objects.h"
#include "framework/pointer_lists.h"

// Item definition IDs are 16-bit, so no item list needs more slots; the bound also keeps a damaged count from
// allocating.
constexpr int kMaxInventorySlots = 65535;

// "INV: slots" and the entries of the rest of the line. The slot count is raised to minSize (null: no
// minimum); the new list replaces the inventory's (the old one is freed with its items). *last becomes the
// line's last stored item. 0 with an error line for a missing or out-of-range count or a failed entry.
int LoadInventoryList(std::FILE* file, CGInventory* inventory, CGItemObj** last, const std::uint16_t* minSize);
// The entries of the rest of the line ("; "-separated). An item is kept in the slot of its definition ID: an
// entry listed at another position is moved there with a warning, or dropped with one when that slot is
// already taken; a position outside the list is dropped with an error line. An item repeated at its own slot
// replaces (and frees) the earlier one. *last becomes the line's last stored item (none when none was).
// 0 for a missing list, an entry without a definition ID, or no memory.
int LoadInventoryEntry(std::FILE* file, CVPList* items, CGItemObj** last);
// "INV: slots", every held slot's entry with its secondary lines, and the line end. No list writes nothing.
// 1; 0 for no file or a failed write.
int SaveInventoryList(std::FILE* file, const CVPList* items);
