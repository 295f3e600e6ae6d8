// A character's inventory lines ("INV:" and "INVEX:"): the item list by slot, one slot per item definition.
#include "data/inventory_entries.h"

#include <memory>
#include <new>

#include "data/container_entries.h"
#include "framework/console.h"
#include "framework/token_reader.h"

namespace {

// Reads a character's inventory line into a list where an item's slot number is its definition ID,
// and writes such a list back. LoadInventoryList settles the slot count, swaps the new list in and
// leaves the rest of the line to LoadInventoryEntry, which also works on a list made earlier. The
// list holds plain pointers, so an item that gives up its slot has to go through FreeItem.
void FreeItem(CGItemObj* item) {
  DestroyItemObj(item);
  delete item;
}

}  // namespace

int LoadInventoryList(std::FILE* file, CGInventory* inventory, CGItemObj** last, const std::uint16_t* minSize) {
  if (last) *last = nullptr;
  if (!file || !inventory || !last) {
    PrintMessage("ERROR (LoadInventoryList): Missing parameter(s)");
    return 0;
  }
  std::int64_t count = 0;
  if (!NumberFollowsOnLineOpenFile(file) || !ReadNumberOpenFile(file, &count)) {
    PrintMessage("ERROR (LoadInventoryList): Missing slot count");
    return 0;
  }
  if (count < 0 || count > kMaxInventorySlots) {
    PrintMessage("ERROR (LoadInventoryList): Invalid slot count %lld (at most %d)", static_cast<long long>(count),
                 kMaxInventorySlots);
    return 0;
  }
  // A count of 5 with a minimum of 8 makes 8 slots; a count of 10 stays 10.
  if (minSize && count < *minSize) count = *minSize;
  std::unique_ptr<CVPList> items(new (std::nothrow) CVPList);
  if (!items || !items->Init(static_cast<int>(count))) {
    PrintMessage("ERROR (LoadInventoryList): Could not create the item list of %d slots", static_cast<int>(count));
    return 0;
  }
  // The old items go only now, when the new list exists, so every failure above leaves the
  // inventory as it was.
  FreeItemObjList(inventory->items.release());
  inventory->items = std::move(items);
  return LoadInventoryEntry(file, inventory->items.get(), last);
}

int LoadInventoryEntry(std::FILE* file, CVPList* items, CGItemObj** last) {
  if (last) *last = nullptr;
  if (!file || !items || !last) return 0;
  CGItemObj* lineLast = nullptr;
  while (const char* text = ReadListEntryOpenFile(file)) {
    std::unique_ptr<CGItemObj> item(new (std::nothrow) CGItemObj);
    if (!item) {
      PrintMessage("ERROR (LoadInventoryEntry): Could not create object");
      return 0;
    }
    // A 0 from the parser skips just this entry; the line goes on with the next one.
    if (ParseInventoryEntry(text, item.get()) == 0) continue;
    if (item->defID == 0) {
      PrintMessage("ERROR: Must define type ID");
      return 0;
    }
    const int listed = item->gameID;
    const int slot = item->defID;
    if (slot > items->GetCount()) {
      PrintMessage("ERROR (LoadInventoryEntry): Could not load item %d", listed);
      continue;
    }
    auto* held = static_cast<CGItemObj*>(items->Get(slot));
    if (listed != slot) {
      // The inventory finds an item by its definition ID alone, so an item anywhere else could never be used.
      if (held) {
        PrintMessage("WARNING (LoadInventoryEntry): Item %d listed at %d, and its slot is taken; dropped", slot,
                     listed);
        continue;
      }
      PrintMessage("WARNING (LoadInventoryEntry): Item %d listed at %d; stored at %d", slot, listed, slot);
      item->gameID = static_cast<std::uint16_t>(slot);
    }
    // An item is held here only when the new entry is listed at its own slot: the later entry
    // wins, even over one that was moved here.
    if (held) FreeItem(held);
    items->SetAt(slot, item.get());
    lineLast = item.release();
  }
  *last = lineLast;
  return 1;
}

int SaveInventoryList(std::FILE* file, const CVPList* items) {
  if (!file) return 0;
  if (!items) return 1;
  if (std::fprintf(file, "INV: %d", items->GetCount()) < 0) return 0;
  int lineOpen = 1;
  for (int slot = 1; slot <= items->GetCount(); ++slot) {
    const auto* item = static_cast<const CGItemObj*>(items->Get(slot));
    // The entry writer gets the flag's address because it may end the line itself; the line end
    // below is written only while the flag is still set.
    if (item && !SaveInventoryEntry(&lineOpen, file, item)) return 0;
  }
  if (lineOpen && std::fputc('\n', file) == EOF) return 0;
  return 1;
}
