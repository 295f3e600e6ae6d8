// Frame sets: equal-sized blocks of cells (tile frame images) in a fixed number of slots, looked up by 16-bit ID.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/id_slot_index.h"

class CBArray;

// A block is width × height × bytesPerCell bytes allocated with new[] (as a CBArray's cells); the set owns
// the blocks it holds. An empty slot has a null block and ID 0; ID 0 means none and is never found by ID.
// When two slots hold one ID, lookups answer the lower slot.
class CBArraySet {
 public:
  CBArraySet() = default;
  ~CBArraySet() = default;
  CBArraySet(const CBArraySet&) = delete;
  CBArraySet& operator=(const CBArraySet&) = delete;

  int Init(int width, int height, int bytesPerCell, int capacity, int ringStart);
  void GetSize(int* width, int* height, int* bytesPerCell) const;
  int FindIDIndex(std::uint16_t id, int* index) const;
  // The block is taken on success only.
  int Add(std::uint16_t id, std::uint8_t* block);
  int SetAt(int index, std::uint16_t id, std::uint8_t* block);
  std::uint8_t* Get(std::uint16_t id) const {
    const int slot = index_.Find(id);
    return slot >= 0 ? blocks_[slot].get() : nullptr;
  }
  int Find(std::uint16_t id, std::uint8_t** out) const;
  // A block that is not freed goes back to the caller.
  int Remove(std::uint16_t id, std::uint8_t freeFlag);
  std::uint8_t* GetAt(int index) const;
  int RemoveAt(int index, std::uint8_t freeFlag);
  // Moves the array's cells into the set (append: at the next slot without wrapping; else as Add). The array
  // must own its cells and have the set's size.
  int AddArray(std::uint16_t id, CBArray* array, std::uint8_t append);
  int SetArrayAt(int index, std::uint16_t id, CBArray* array);
  // Lends the slot's block to an empty array; the array must be detached before the set lets the block go.
  int BindArrayAt(int index, CBArray* array) const;

  int GetCapacity() const { return capacity_; }
  std::uint16_t GetIDAt(int index) const { return InRange(index) ? ids_[index] : 0; }
  int GetNext() const { return next_; }
  // Moves on with every change of a slot, so holders of block pointers can tell theirs may be stale.
  std::uint32_t GetChangeCount() const { return changeCount_; }

 private:
  bool InRange(int index) const { return index >= 0 && index < capacity_; }
  int Append(std::uint16_t id, std::uint8_t* block);
  // Puts block and id into a slot, freeing what it held, and keeps the index; 0 when the index cannot grow.
  int Store(int index, std::uint16_t id, std::uint8_t* block);
  // Empties a slot; the block is freed or handed out.
  std::uint8_t* Clear(int index, bool freeBlock);
  bool FitsSet(const CBArray& array) const;

  std::unique_ptr<std::unique_ptr<std::uint8_t[]>[]> blocks_;
  std::unique_ptr<std::uint16_t[]> ids_;
  int capacity_ = 0;
  int ringStart_ = 0;
  int next_ = 0;
  int width_ = 0;
  int height_ = 0;
  int bytesPerCell_ = 0;
  std::uint32_t changeCount_ = 0;
  CIDSlotIndex index_;
};
