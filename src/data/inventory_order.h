// The player's own display order of the inventory: made, read, repaired against the definitions and reordered.
#pragma once

#include <cstdint>

#include "framework/byte_word_lists.h"

class CDataFileReader;
class CGInventory;
class CVPList;

// The list holds item definition IDs in display order, 0 = an empty place; its size is the number of defined
// items (at most 65535).
// The IDs of all defined items in increasing order; none on failure.
CWList* CreateInvOrderList(const CVPList* itemDefs);
// The list from the rest of the reader's current line, padded with zeros to the number of defined items; none
// on failure.
CWList* LoadInvOrder(CDataFileReader* reader, const CVPList* itemDefs);
// Clears places that name no defined item or repeat one, then writes every defined item that is missing into
// the first empty places, so each stands exactly once. 1 (also for no list); 0 when the list or the
// definitions are unusable, or when the list has no room left (the repairs made so far stay).
int CheckInvOrderList(CWList* order, const CVPList* itemDefs);
// Lets the player move held items within the order, making the list first when asked. 2 when the list was
// made or changed, 1 when not, 0 on an error.
int ReorderInventory(const CGInventory* inventory, CWList** order, const CVPList* itemDefs);
