// Frame sets: slots of cell blocks by 16-bit ID, with the ring of slots that adds reuse.
#include "graphics/frame_set.h"

#include "framework/console.h"
#include "framework/last_error.h"
#include "graphics/cell_array.h"

namespace {

// ID 0 means none: no lookup finds it, so a frame stored under it could be neither drawn nor removed.
bool UsableID(std::uint16_t id, const char* operation) {
  if (id != 0) return true;
  PrintMessage("ERROR (%s): Frame ID 0 means none", operation);
  return false;
}

}  // namespace

// The sizes are recorded last, once the slots exist, so a refused call leaves them as they were.
// ringStart must name a real slot: with a capacity of 10 it may be 0 to 9.
int CBArraySet::Init(int width, int height, int bytesPerCell, int capacity, int ringStart) {
  if (width <= 0 || height <= 0 || bytesPerCell <= 0 || capacity <= 0) return 0;
  if (ringStart < 0 || ringStart >= capacity) return 0;
  // A set is made once; making it again would lose the blocks it holds.
  if (blocks_.IsMade()) return 0;
  // Widening the first factor makes the product 64-bit: 65536 × 65536 × 1 compares as 4294967296,
  // where int arithmetic would overflow before the test.
  if (static_cast<std::int64_t>(width) * height * bytesPerCell > kMaxCellArrayBytes) return 0;
  switch (blocks_.Make(capacity, ringStart)) {
    case CSlotMake::kMade:
      break;
    case CSlotMake::kNoItemRoom:
      SetLastErrorText("ERROR (CBArraySet::Init): Failed to create container array");
      return 0;
    case CSlotMake::kNoIDRoom:
      SetLastErrorText("ERROR (CBArraySet::Init): Failed to create IDs array");
      return 0;
  }
  width_ = width;
  height_ = height;
  bytesPerCell_ = bytesPerCell;
  return 1;
}

void CBArraySet::GetSize(int* width, int* height, int* bytesPerCell) const {
  if (width) *width = width_;
  if (height) *height = height_;
  if (bytesPerCell) *bytesPerCell = bytesPerCell_;
}

// On a miss the caller's index keeps its old value, so the result must be tested before it is
// used.
int CBArraySet::FindIDIndex(std::uint16_t id, int* index) const {
  if (!index) return 0;
  const int slot = blocks_.Find(id);
  if (slot < 0) return 0;
  *index = slot;
  return 1;
}

void CBArraySet::Clear(int index, bool freeBlock) {
  if (freeBlock) {
    blocks_.RemoveAt(index);
  } else {
    // The pointer is dropped on purpose and the block stays allocated; a caller that wants it must
    // have fetched it beforehand.
    static_cast<void>(blocks_.TakeAt(index));
  }
}

int CBArraySet::Add(std::uint16_t id, std::uint8_t* block) {
  if (!block || !UsableID(id, "CBArraySet::Add")) return 0;
  return blocks_.AddInRing(id, block);
}

int CBArraySet::SetAt(int index, std::uint16_t id, std::uint8_t* block) { return blocks_.StoreAt(index, id, block); }

int CBArraySet::Find(std::uint16_t id, std::uint8_t** out) const {
  if (!out) return 0;
  const int slot = blocks_.Find(id);
  if (slot < 0) return 0;
  *out = blocks_.GetAt(slot);
  return 1;
}

// An unknown ID still gives 1. With ID 7 in slots 2 and 5, one call empties slot 2 and the next
// lookup answers slot 5.
int CBArraySet::Remove(std::uint16_t id, std::uint8_t freeFlag) {
  const int slot = blocks_.Find(id);
  if (slot >= 0) Clear(slot, freeFlag != 0);
  return 1;
}

std::uint8_t* CBArraySet::GetAt(int index) const { return blocks_.GetAt(index); }

int CBArraySet::RemoveAt(int index, std::uint8_t freeFlag) {
  if (!blocks_.InRange(index)) return 0;
  Clear(index, freeFlag != 0);
  return 1;
}

// An array that merely borrows its cells is refused, since the set would later free them. Each
// dimension is compared because 16 × 8 and 8 × 16 have equal byte totals but different rows.
bool CBArraySet::FitsSet(const CBArray& array) const {
  return array.OwnsData() && array.Width() == width_ && array.Height() == height_ &&
         array.BytesPerCell() == bytesPerCell_;
}

int CBArraySet::AddArray(std::uint16_t id, CBArray* array, std::uint8_t append) {
  // A block of another size would be read past its end through BindArrayAt and the displays.
  if (!array || !array->Data() || !FitsSet(*array)) return 0;
  if (!UsableID(id, "CBArraySet::AddArray")) return 0;
  std::uint8_t* cells = array->Data();
  if (!(append ? blocks_.Append(id, cells) : Add(id, cells))) return 0;
  // Until this call both the array and the set hold the block; without it both would free it.
  array->Detach();
  return 1;
}

int CBArraySet::SetArrayAt(int index, std::uint16_t id, CBArray* array) {
  if (!blocks_.InRange(index) || !array) return 0;
  // Checked before the slot is emptied, so a misfit array leaves the old block in place.
  if (array->Data() && !FitsSet(*array)) return 0;
  blocks_.RemoveAt(index);
  // An array without cells just empties the slot, and the result is 0.
  if (!array->Data()) return 0;
  if (!blocks_.StoreAt(index, id, array->Data())) return 0;
  array->Detach();
  return 1;
}

int CBArraySet::BindArrayAt(int index, CBArray* array) const {
  std::uint8_t* block = blocks_.GetAt(index);
  if (!block || !array || array->Data()) return 0;
  if (!array->SetSize(width_, height_, bytesPerCell_)) return 0;
  return array->Attach(block);
}
