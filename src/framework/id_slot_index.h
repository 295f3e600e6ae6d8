// How a slot container finds the lowest slot holding a 16-bit ID: a paged index, or a plain scan.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

// Both lookups answer what a scan from slot 0 would. The container tells them of every change: Insert when a
// slot takes an ID, Erase when it lets one go (ids and count are the slots after the change; the slot may
// hold the ID again when it was stored anew), Clear when every slot is emptied.

// Lookups by ID run for every screen cell of every redraw, so the frame and tile sets go through this table
// instead of a scan over the slots. ID 0 (none) is never indexed, so it is never found.
class CIDSlotIndex {
 public:
  // The lowest slot of the ID, -1 when none.
  int Find(std::uint16_t id, const std::uint16_t* /*ids*/, int /*count*/) const {
    if (id == 0) return -1;
    const Page* page = pages_[id >> 8].get();
    return page ? page->lowest[id & 0xff] : -1;
  }
  // 0 when the table could not grow (nothing recorded).
  int Insert(std::uint16_t id, int slot);
  void Erase(std::uint16_t id, int slot, const std::uint16_t* ids, int count);
  void Clear();

 private:
  // The lowest slots lie together, apart from the counts that only changes read, so a redraw's lookups in a
  // large set touch as little memory as they can.
  struct Page {
    Page() { std::fill(std::begin(lowest), std::end(lowest), -1); }
    int lowest[256];
    int count[256] = {};
  };
  std::unique_ptr<Page> pages_[256];
};

// The scan, for small lists that are made often (every script program is one), which a table would
// outweigh. ID 0 is found too: it answers the first free slot. The last ID found is remembered until the
// slots change, because a running script asks for the same line again and again.
class CIDSlotScan {
 public:
  int Find(std::uint16_t id, const std::uint16_t* ids, int count) const {
    if (id != 0 && id == cachedID_) return cachedSlot_;
    for (int i = 0; i < count; ++i) {
      if (ids[i] != id) continue;
      if (id != 0) {
        cachedID_ = id;
        cachedSlot_ = i;
      }
      return i;
    }
    return -1;
  }
  int Insert(std::uint16_t, int) {
    Clear();
    return 1;
  }
  void Erase(std::uint16_t, int, const std::uint16_t*, int) { Clear(); }
  void Clear() { cachedID_ = 0; }

 private:
  mutable std::uint16_t cachedID_ = 0;
  mutable int cachedSlot_ = -1;
};
