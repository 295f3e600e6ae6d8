// A ring of owned objects under 16-bit IDs: the vector frame set and the vector tile set.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "graphics/id_slot_index.h"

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
    if (capacity < 0 || capacity > kMaxSlots || items_) return 0;
    items_.reset(new (std::nothrow) std::unique_ptr<T>[static_cast<std::size_t>(capacity)]);
    ids_.reset(new (std::nothrow) std::uint16_t[static_cast<std::size_t>(capacity)]());
    if (!items_ || !ids_) {
      items_.reset();
      ids_.reset();
      return 0;
    }
    capacity_ = capacity;
    next_ = 0;
    return 1;
  }

  // Takes the object on success only.
  int AddCircular(std::uint16_t id, std::unique_ptr<T>* item) {
    if (next_ >= capacity_) next_ = 0;
    if (next_ >= capacity_ || !item || !*item) return 0;
    if (!Store(next_, id, item)) return 0;
    ++next_;
    return 1;
  }

  // Stores at a slot, destroying what it held; the object is taken on success only.
  int SetAt(int index, std::uint16_t id, std::unique_ptr<T>* item) {
    if (!InRange(index) || !item || !*item) return 0;
    return Store(index, id, item);
  }

  // The object the next circular add will replace, or null.
  T* NextCircularItem() const {
    const int slot = next_ >= capacity_ ? 0 : next_;
    return slot < capacity_ ? items_[slot].get() : nullptr;
  }
  // Whether a slot holds exactly this object.
  bool Holds(const T* item) const {
    for (int i = 0; item && i < capacity_; ++i) {
      if (items_[i].get() == item) return true;
    }
    return false;
  }

  T* GetByID(std::uint16_t id) const {
    const int slot = index_.Find(id);
    return slot >= 0 ? items_[slot].get() : nullptr;
  }
  int FindPos(std::uint16_t id, int* index) const {
    const int slot = index_.Find(id);
    if (slot < 0) return 0;
    if (index) *index = slot;
    return 1;
  }
  T* GetAt(int index) const { return InRange(index) ? items_[index].get() : nullptr; }
  std::uint16_t GetIDAt(int index) const { return InRange(index) ? ids_[index] : 0; }
  int GetCount() const { return capacity_; }

  // Empties a slot and destroys its object; an empty slot counts as success.
  int RemoveAt(int index) {
    std::unique_ptr<T> gone = ReleaseAt(index);
    return InRange(index) ? 1 : 0;
  }
  // Empties a slot and hands its object to the caller.
  std::unique_ptr<T> ReleaseAt(int index) {
    if (!InRange(index) || !items_[index]) return nullptr;
    const std::uint16_t id = ids_[index];
    std::unique_ptr<T> out = std::move(items_[index]);
    ids_[index] = 0;
    if (id != 0) index_.Erase(id, index, ids_.get(), capacity_);
    return out;
  }

 private:
  bool InRange(int index) const { return index >= 0 && index < capacity_; }

  int Store(int index, std::uint16_t id, std::unique_ptr<T>* item) {
    if (id != 0 && !index_.Insert(id, index)) return 0;
    const std::uint16_t oldID = ids_[index];
    std::unique_ptr<T> old = std::move(items_[index]);
    items_[index] = std::move(*item);
    ids_[index] = id;
    // The old ID goes after the new one is in place, so a slot keeping its ID stays indexed.
    if (oldID != 0) index_.Erase(oldID, index, ids_.get(), capacity_);
    return 1;
  }

  std::unique_ptr<std::unique_ptr<T>[]> items_;
  std::unique_ptr<std::uint16_t[]> ids_;
  int capacity_ = 0;
  int next_ = 0;
  CIDSlotIndex index_;
};
