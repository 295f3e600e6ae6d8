// The index from 16-bit ID to the lowest slot holding it, shared by the frame set and the tile set.
#pragma once

#include <cstdint>
#include <memory>

// Lookups by ID run for every screen cell of every redraw, so they go through this table instead of a scan
// over the slots. The table answers the lowest slot that holds an ID, as a scan from slot 0 would. ID 0 (none)
// is never indexed.
class CIDSlotIndex {
 public:
  // The lowest slot of the ID, -1 when none.
  int Find(std::uint16_t id) const {
    if (id == 0) return -1;
    const Entry* page = pages_[id >> 8].get();
    return page ? page[id & 0xff].lowest : -1;
  }
  // Records that slot now holds id. 0 when the table could not grow (nothing recorded).
  int Insert(std::uint16_t id, int slot);
  // Records that slot no longer holds id; ids and capacity are the set's slots after the change (the slot may
  // hold id again when it was stored anew).
  void Erase(std::uint16_t id, int slot, const std::uint16_t* ids, int capacity);
  void Clear();

 private:
  struct Entry {
    int lowest = -1;
    int count = 0;
  };
  std::unique_ptr<Entry[]> pages_[256];
};
