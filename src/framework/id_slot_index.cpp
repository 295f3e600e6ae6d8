// The paged index from 16-bit ID to the lowest slot holding it.
#include "framework/id_slot_index.h"

#include <new>

int CIDSlotIndex::Insert(std::uint16_t id, int slot) {
  if (id == 0) return 1;
  std::unique_ptr<Page>& page = pages_[id >> 8];
  if (!page) {
    page.reset(new (std::nothrow) Page);
    if (!page) return 0;
  }
  int& lowest = page->lowest[id & 0xff];
  int& count = page->count[id & 0xff];
  if (count == 0 || slot < lowest) lowest = slot;
  ++count;
  return 1;
}

void CIDSlotIndex::Erase(std::uint16_t id, int slot, const std::uint16_t* ids, int count) {
  if (id == 0) return;
  Page* page = pages_[id >> 8].get();
  if (!page) return;
  int& lowest = page->lowest[id & 0xff];
  int& held = page->count[id & 0xff];
  if (held == 0) return;
  if (--held == 0) {
    lowest = -1;
    return;
  }
  if (lowest != slot) return;
  // Only a duplicate ID (rare) costs a scan, and only when its lowest slot goes.
  lowest = -1;
  for (int i = slot; i < count; ++i) {
    if (ids[i] == id) {
      lowest = i;
      return;
    }
  }
}

void CIDSlotIndex::Clear() {
  for (auto& page : pages_) page.reset();
}
