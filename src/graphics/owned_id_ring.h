// A ring of owned objects under 16-bit IDs: the vector frame set and the vector tile set.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/slot_ring.h"

// Slots 0 to capacity - 1 hold objects under IDs; an empty slot holds nothing. The circular add fills the
// slots in turn and, once all are used, starts at slot 0 again: the object it replaces is destroyed, since
// nothing can reach it any more. Lookups by ID answer the lowest slot holding it; ID 0 is never found.
template <class T>
class COwnedIDRing {
 public:
  // The most slots a ring may have: one per 16-bit ID.
  static constexpr int kMaxSlots = 65536;

  COwnedIDRing() = default;
  COwnedIDRing(const COwnedIDRing&) = delete;
  COwnedIDRing& operator=(const COwnedIDRing&) = delete;

  int Init(int capacity) {
    if (capacity < 0 || capacity > kMaxSlots || slots_.IsMade()) return 0;
    return slots_.Make(capacity, 0) == CSlotMake::kMade ? 1 : 0;
  }

  // Takes the object on success only.
  int AddCircular(std::uint16_t id, std::unique_ptr<T>* item) {
    if (!item || !*item || !slots_.AddCircular(id, item->get())) return 0;
    static_cast<void>(item->release());
    return 1;
  }

  // Stores at a slot, destroying what it held; the object is taken on success only.
  int SetAt(int index, std::uint16_t id, std::unique_ptr<T>* item) {
    if (!item || !*item || !slots_.StoreAt(index, id, item->get())) return 0;
    static_cast<void>(item->release());
    return 1;
  }

  // The object the next circular add will replace, or null.
  T* NextCircularItem() const { return slots_.GetAt(slots_.NextCircularSlot()); }
  // Whether a slot holds exactly this object.
  bool Holds(const T* item) const {
    for (int i = 0; item && i < slots_.GetCount(); ++i) {
      if (slots_.GetAt(i) == item) return true;
    }
    return false;
  }

  T* GetByID(std::uint16_t id) const { return slots_.GetByID(id); }
  int FindPos(std::uint16_t id, int* index) const {
    const int slot = slots_.Find(id);
    if (slot < 0) return 0;
    if (index) *index = slot;
    return 1;
  }
  T* GetAt(int index) const { return slots_.GetAt(index); }
  std::uint16_t GetIDAt(int index) const { return slots_.GetIDAt(index); }
  int GetCount() const { return slots_.GetCount(); }

  // Empties a slot and destroys its object; an empty slot counts as success.
  int RemoveAt(int index) { return slots_.RemoveAt(index); }
  // Empties a slot and hands its object to the caller.
  std::unique_ptr<T> ReleaseAt(int index) { return std::unique_ptr<T>(slots_.TakeAt(index)); }

 private:
  CSlotRing<T> slots_;
};
