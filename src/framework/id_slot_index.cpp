// The paged index from 16-bit ID to the lowest slot holding it.
#include "framework/id_slot_index.h"

#include <new>

int CIDSlotIndex::Insert(std::uint16_t id, int slot) {
  if (id == 0) return 1;
  std::unique_ptr<Entry[]>& page = pages_[id >> 8];
  if (!page) {
    page.reset(new (std::nothrow) Entry[256]);
    if (!page) return 0;
  }
  Entry& e = page[id & 0xff];
  if (e.count == 0 || slot < e.lowest) e.lowest = slot;
  ++e.count;
  return 1;
}

void CIDSlotIndex::Erase(std::uint16_t id, int slot, const std::uint16_t* ids, int count) {
  if (id == 0) return;
  Entry* page = pages_[id >> 8].get();
  if (!page) return;
  Entry& e = page[id & 0xff];
  if (e.count == 0) return;
  if (--e.count == 0) {
    e.lowest = -1;
    return;
  }
  if (e.lowest != slot) return;
  // Only a duplicate ID (rare) costs a scan, and only when its lowest slot goes.
  e.lowest = -1;
  for (int i = slot; i < count; ++i) {
    if (ids[i] == id) {
      e.lowest = i;
      return;
    }
  }
}

void CIDSlotIndex::Clear() {
  for (auto& page : pages_) page.reset();
}
