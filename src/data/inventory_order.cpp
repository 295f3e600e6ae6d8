// The inventory order list: made from the definitions, read from a line, repaired after a load and reordered.
#include "data/inventory_order.h"

#include <algorithm>
#include <new>
#include <vector>

#include "data/definition_records.h"
#include "data/inventory.h"
#include "framework/console.h"
#include "framework/token_reader.h"
#include "framework/utilities.h"

namespace {

// Keeps the player's display order as a flat list of 16-bit definition IDs, with 0 for an empty
// place. CreateInvOrderList fills it from the definitions, LoadInvOrder reads it from a line,
// CheckInvOrderList makes it match the definitions again, and ReorderInventory moves entries on
// the player's request. Both ways of making the list take its size from CountDefinedItems, which
// gives CheckInvOrderList one place for each defined item.
constexpr int kMaxOrderSize = 65535;

bool IsDefined(const CVPList* itemDefs, int id) { return GetItemDef(itemDefs, static_cast<std::uint16_t>(id)) != nullptr; }

// A missing definition list counts as 0 items. Gaps between IDs do not count: with only 1, 3 and 4
// defined in ten slots the result is 3.
int CountDefinedItems(const CVPList* itemDefs) {
  const int slots = itemDefs ? std::min(itemDefs->GetCount(), kMaxOrderSize) : 0;
  int defined = 0;
  for (int id = 1; id <= slots; ++id) defined += IsDefined(itemDefs, id) ? 1 : 0;
  return defined;
}

// Reads a place number and finds the held item's place; false for an empty answer (the player is done).
// *place is -1 when the number names no held item.
bool AskPlace(const char* prompt, const CGInventory* inventory, const CWList* order, int* place) {
  PrintMessageInline("%s", prompt);
  std::uint16_t number = 0;
  if (!InputUShort(&number)) return false;
  GetOrderedInvItemPos(inventory, number, nullptr, order, place);
  return true;
}

}  // namespace

CWList* CreateInvOrderList(const CVPList* itemDefs) {
  if (!itemDefs) {
    PrintMessage("ERROR (CreateInvOrderList): Missing param(s)");
    return nullptr;
  }
  CWList* order = new (std::nothrow) CWList;
  if (!order) {
    PrintMessage("ERROR (CreateInvOrderList): Failed to create object");
    return nullptr;
  }
  const int size = CountDefinedItems(itemDefs);
  try {
    order->Words().assign(static_cast<std::size_t>(size), 0);
  } catch (...) {
    PrintMessage("ERROR (CreateInvOrderList): Could not allocate list size %d", size);
    delete order;
    return nullptr;
  }
  std::size_t place = 0;
  const int slots = std::min(itemDefs->GetCount(), kMaxOrderSize);
  // IDs 1, 3 and 4 give the list 1, 3, 4: the place moves on only for a defined ID, and its bound
  // keeps the writes inside the size counted above.
  for (int id = 1; id <= slots && place < order->Words().size(); ++id) {
    if (IsDefined(itemDefs, id)) order->Words()[place++] = static_cast<std::uint16_t>(id);
  }
  return order;
}

CWList* LoadInvOrder(CDataFileReader* reader, const CVPList* itemDefs) {
  CWList* order = nullptr;
  // A size of 0 would make the list reader take the line's first ID for the size.
  const int size = CountDefinedItems(itemDefs);
  if (reader && reader->GetFile() && size > 0) {
    order = LoadCreateWListSWOpenFile(reader->GetFile(), static_cast<std::uint16_t>(size));
  }
  if (!order) PrintMessage("ERROR (LoadInvOrder): Failed to load or create list");
  return order;
}

int CheckInvOrderList(CWList* order, const CVPList* itemDefs) {
  if (!order) return 1;
  if (!itemDefs) {
    PrintMessage("ERROR (CheckInvOrderList): Missing parameter(s)");
    return 0;
  }
  // A list of our own always has data when it has places, so no size is the only way it can be unusable.
  if (order->GetCount() == 0) {
    PrintMessage("ERROR (CheckInvOrderList): Invalid order list size 0");
    return 0;
  }
  const int slots = itemDefs->GetCount();
  if (slots < 1) {
    PrintMessage("ERROR (CheckInvOrderList): Invalid definitions list size %d", slots);
    return 0;
  }
  std::vector<bool> met;
  try {
    // Indexed by the ID itself, so it is one longer than the slots; entry 0 stays unused.
    met.assign(static_cast<std::size_t>(slots) + 1, false);
  } catch (...) {
    return 0;
  }
  std::vector<std::uint16_t>& places = order->Words();
  // First pass: only the first valid occurrence of an ID keeps its place, later ones turn into
  // empty places. The range test has to come first, since it keeps met[id] inside the vector.
  for (std::uint16_t& id : places) {
    if (id == 0) continue;
    if (id > slots) {
      PrintMessage("ERROR (CheckInvOrderList): Item ID %d invalid (out of range 0-%d); removing from order",
                   static_cast<int>(id), slots);
      id = 0;
    } else if (met[id]) {
      PrintMessage("WARNING (CheckInvOrderList): Item ID %d order already defined; removing duplicate entry from "
                   "order",
                   static_cast<int>(id));
      id = 0;
    } else if (!IsDefined(itemDefs, id)) {
      PrintMessage("ERROR (CheckInvOrderList): Item ID %d undefined; removing from order", static_cast<int>(id));
      id = 0;
    } else {
      met[id] = true;
    }
  }
  // Second pass. With 1, 2 and 4 defined in five slots, the list 4, 4, 9 is now 4, 0, 0 and
  // becomes 4, 1, 2. The search index never goes back, because a place once filled stays filled.
  std::size_t open = 0;
  // Only 16-bit IDs can stand in the list.
  const int ids = std::min(slots, kMaxOrderSize);
  for (int id = 1; id <= ids; ++id) {
    if (met[static_cast<std::size_t>(id)] || !IsDefined(itemDefs, id)) continue;
    while (open < places.size() && places[open] != 0) ++open;
    // Happens when the list has fewer places than there are defined items, such as 3 places for 4
    // items.
    if (open == places.size()) {
      PrintMessage("ERROR (CheckInvOrderList): No open positions in the order list to automatically define item "
                   "ID %d",
                   id);
      return 0;
    }
    places[open] = static_cast<std::uint16_t>(id);
  }
  return 1;
}

int ReorderInventory(const CGInventory* inventory, CWList** order, const CVPList* itemDefs) {
  if (!order || !itemDefs) {
    PrintMessage("ERROR (ReorderInventory): Missing parameter(s)");
    return 0;
  }
  if (!inventory || !inventory->items) {
    PrintMessage("Not allowed; no inventory");
    return 1;
  }
  bool changed = false;
  if (!*order) {
    PrintMessageInline("No user list defined; create? ");
    if (!GetYesNo()) return 1;
    *order = CreateInvOrderList(itemDefs);
    if (!*order) return 0;
    changed = true;
  }
  CWList* list = *order;
  if (list->GetCount() == 0) {
    PrintMessage("ERROR (ReorderInventory): Invalid order list size 0");
    return 0;
  }
  for (;;) {
    // Shown again in each round, so the player sees the last move before choosing the next.
    ListOrderedInvItems(inventory, list);
    PrintMessage("(<RETURN> to exit");
    int from = -1;
    if (!AskPlace("Move which? ", inventory, list, &from)) break;
    if (from < 0) continue;
    int to = -1;
    // An empty answer here ends the whole dialogue and drops the item chosen first; a number that
    // names no held item only starts the round again.
    if (!AskPlace("To where? ", inventory, list, &to)) break;
    if (to < 0) continue;
    if (!MoveShortArrayItem(list->GetData(), list->GetCount(), static_cast<std::uint16_t>(from),
                            static_cast<std::uint16_t>(to))) {
      PrintMessage("ERROR (ReorderInventory): Reordering failed");
      return 0;
    }
    changed = true;
  }
  // A list that was just made counts as changed even when nothing was moved, so the caller can
  // tell that there is something new.
  return changed ? 2 : 1;
}
