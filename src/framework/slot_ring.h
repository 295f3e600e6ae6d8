// Slots under 16-bit IDs with a ring of reusable slots: the one container behind the ID list, the frame and
// tile sets and the vector sets, so their slot, lookup and removal rules live in one place.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/id_slot_index.h"

// The deleter of a container that only points at its items (their owner frees them).
struct CNotOwned {
  void operator()(void*) const {}
};

enum class CSlotMake { kMade, kNoItemRoom, kNoIDRoom };

// Slots 0 to count - 1 each hold an item and an ID; ID 0 and no item is an empty slot. IDs may repeat: a
// lookup answers the lowest slot that holds the ID. The slots from the ring start on are the ring that the
// adds go round; the slots below it are filled only by position.
//
// The rules on which the users differ are chosen here:
// - Deleter: what a slot does with an item it lets go of (std::default_delete: the slot owns it; CNotOwned).
// - Lookup: CIDSlotIndex (a table; ID 0 is never found) or CIDSlotScan (no table; ID 0 finds a free slot).
// - Which add: Append (the next slot, up to the end), AddCircular (the next slot, back to the ring start past
//   the end, replacing what it holds), AddInRing (the next slot without an item, once round the ring), or
//   AddFirstFreeID (the first slot with ID 0 from slot 0).
// A slot given an item takes it on success only; storing the item a slot already holds keeps it alive.
template <class T, class Deleter = std::default_delete<T>, class Lookup = CIDSlotIndex>
class CSlotRing {
 public:
  using Owned = std::unique_ptr<T, Deleter>;
  using Pointer = typename Owned::pointer;

  CSlotRing() = default;
  CSlotRing(const CSlotRing&) = delete;
  CSlotRing& operator=(const CSlotRing&) = delete;

  // Empties the container and makes count empty slots (count and ring start are the caller's to check).
  CSlotMake Make(int count, int ringStart) {
    Reset();
    try {
      items_.resize(static_cast<std::size_t>(count));
    } catch (...) {
      return CSlotMake::kNoItemRoom;
    }
    try {
      ids_.assign(static_cast<std::size_t>(count), 0);
    } catch (...) {
      items_.clear();
      return CSlotMake::kNoIDRoom;
    }
    ringStart_ = next_ = ringStart;
    firstFree_ = 0;
    made_ = true;
    return CSlotMake::kMade;
  }
  // No slots; owned items are freed.
  void Reset() {
    items_.clear();
    ids_.clear();
    lookup_.Clear();
    ringStart_ = next_ = 0;
    firstFree_ = 0;
    made_ = false;
  }
  // count more empty slots at the end.
  int Grow(int count) {
    if (count < 0) return 0;
    const std::size_t size = items_.size() + static_cast<std::size_t>(count);
    try {
      items_.reserve(size);
      ids_.reserve(size);
    } catch (...) {
      return 0;
    }
    items_.resize(size);
    ids_.resize(size, 0);
    return 1;
  }

  // 0 outside the slots or when the lookup cannot take the ID (then nothing changes).
  int StoreAt(int slot, std::uint16_t id, Pointer item) {
    if (!InRange(slot) || !lookup_.Insert(id, slot)) return 0;
    ++changeCount_;
    if (items_[slot].get() == item) static_cast<void>(items_[slot].release());
    const std::uint16_t old = ids_[slot];
    ids_[slot] = id;
    if (id == 0 && slot < firstFree_) firstFree_ = slot;
    // The old ID goes after the new one is in, so a slot keeping its ID stays found.
    lookup_.Erase(old, slot, ids_.data(), GetCount());
    items_[slot].reset(item);
    return 1;
  }
  int Append(std::uint16_t id, Pointer item) {
    if (next_ >= GetCount() || !StoreAt(next_, id, item)) return 0;
    ++next_;
    return 1;
  }
  int AddCircular(std::uint16_t id, Pointer item) {
    if (next_ >= GetCount()) next_ = ringStart_;
    // A ring start at or past the end leaves no ring to store into.
    return Append(id, item);
  }
  // Once the next slot has run past the end (after an Append), there is no ring position to start from.
  int AddInRing(std::uint16_t id, Pointer item) {
    if (next_ >= GetCount()) return 0;
    for (int probe = 0; probe < GetCount() - ringStart_; ++probe) {
      const int slot = next_;
      if (++next_ >= GetCount()) next_ = ringStart_;
      if (!items_[slot]) return StoreAt(slot, id, item);
    }
    return 0;
  }
  int AddFirstFreeID(std::uint16_t id, Pointer item, int* slot) {
    for (int i = firstFree_; i < GetCount(); ++i) {
      if (ids_[i] != 0) continue;
      firstFree_ = i;
      if (!StoreAt(i, id, item)) return 0;
      if (id != 0) firstFree_ = i + 1;
      if (slot) *slot = i;
      return 1;
    }
    firstFree_ = GetCount();
    return 0;
  }

  // Empties the slot and hands its item to the caller (null for an empty slot or one outside).
  Pointer TakeAt(int slot) {
    if (!InRange(slot) || (!items_[slot] && ids_[slot] == 0)) return nullptr;
    ++changeCount_;
    const std::uint16_t old = ids_[slot];
    Pointer item = items_[slot].release();
    ids_[slot] = 0;
    if (slot < firstFree_) firstFree_ = slot;
    lookup_.Erase(old, slot, ids_.data(), GetCount());
    return item;
  }
  // Empties the slot, freeing an owned item; an empty slot counts as success, one outside does not.
  int RemoveAt(int slot) {
    if (!InRange(slot)) return 0;
    Owned gone(TakeAt(slot));
    return 1;
  }

  // The lowest slot of the ID, -1 when none.
  int Find(std::uint16_t id) const { return lookup_.Find(id, ids_.data(), GetCount()); }
  // The item of the ID's lowest slot; null for ID 0 whatever the lookup.
  Pointer GetByID(std::uint16_t id) const {
    if (id == 0) return nullptr;
    const int slot = Find(id);
    return slot >= 0 ? items_[slot].get() : nullptr;
  }
  // From a start inside the slots, up or down; -1 when none.
  int ScanForward(std::uint16_t id, int start) const {
    for (int i = start; i < GetCount(); ++i) {
      if (ids_[i] == id) return i;
    }
    return -1;
  }
  int ScanBackward(std::uint16_t id, int start) const {
    for (int i = start; i >= 0; --i) {
      if (ids_[i] == id) return i;
    }
    return -1;
  }

  Pointer GetAt(int slot) const { return InRange(slot) ? items_[slot].get() : nullptr; }
  std::uint16_t GetIDAt(int slot) const { return InRange(slot) ? ids_[slot] : 0; }
  // The slot the next AddCircular stores into, -1 when there is no ring.
  int NextCircularSlot() const {
    const int slot = next_ >= GetCount() ? ringStart_ : next_;
    return slot < GetCount() ? slot : -1;
  }
  int GetCount() const { return static_cast<int>(ids_.size()); }
  int GetNext() const { return next_; }
  bool IsMade() const { return made_; }
  bool InRange(int slot) const { return slot >= 0 && slot < GetCount(); }
  // Moves on with every change of a slot, so holders of item pointers can tell theirs may be stale.
  std::uint32_t GetChangeCount() const { return changeCount_; }

 private:
  std::vector<Owned> items_;
  std::vector<std::uint16_t> ids_;
  int ringStart_ = 0;
  int next_ = 0;
  // No slot below it is free, so a search for the first free slot starts there: filling a large list one by
  // one stays linear.
  int firstFree_ = 0;
  bool made_ = false;
  std::uint32_t changeCount_ = 0;
  Lookup lookup_;
};
