// Frame sets: equal-sized blocks of cells (tile frame images) in a fixed number of slots, looked up by 16-bit ID.
#pragma once

#include <cstdint>

#include "framework/slot_ring.h"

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
  // The block is taken on success only: a refused one (no free slot, or ID 0) stays the caller's to free.
  int Add(std::uint16_t id, std::uint8_t* block);
  int SetAt(int index, std::uint16_t id, std::uint8_t* block);
  std::uint8_t* Get(std::uint16_t id) const { return blocks_.GetByID(id); }
  int Find(std::uint16_t id, std::uint8_t** out) const;
  // A block that is not freed goes back to the caller.
  int Remove(std::uint16_t id, std::uint8_t freeFlag);
  std::uint8_t* GetAt(int index) const;
  int RemoveAt(int index, std::uint8_t freeFlag);
  // Moves the array's cells into the set (append: at the next slot without wrapping; else as Add). The array
  // must own its cells and have the set's size; a refused array (ID 0 among the reasons) keeps its cells.
  int AddArray(std::uint16_t id, CBArray* array, std::uint8_t append);
  int SetArrayAt(int index, std::uint16_t id, CBArray* array);
  // Lends the slot's block to an empty array; the array must be detached before the set lets the block go.
  int BindArrayAt(int index, CBArray* array) const;

  int GetCapacity() const { return blocks_.GetCount(); }
  std::uint16_t GetIDAt(int index) const { return blocks_.GetIDAt(index); }
  int GetNext() const { return blocks_.GetNext(); }
  // Moves on with every change of a slot, so holders of block pointers can tell theirs may be stale.
  std::uint32_t GetChangeCount() const { return blocks_.GetChangeCount(); }

 private:
  // Empties a slot; a block that is not freed is the caller's.
  void Clear(int index, bool freeBlock);
  bool FitsSet(const CBArray& array) const;

  // Adds go round the ring to a slot without a block; the index answers the lookups of every redraw.
  CSlotRing<std::uint8_t[]> blocks_;
  int width_ = 0;
  int height_ = 0;
  int bytesPerCell_ = 0;
};
