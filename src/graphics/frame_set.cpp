// Frame sets: slots of cell blocks by 16-bit ID, with the ring of slots that adds reuse.
#include "graphics/frame_set.h"

#include <new>

#include "framework/last_error.h"
#include "graphics/cell_array.h"

int CBArraySet::Init(int width, int height, int bytesPerCell, int capacity, int ringStart) {
  if (width <= 0 || height <= 0 || bytesPerCell <= 0 || capacity <= 0) return 0;
  if (ringStart < 0 || ringStart >= capacity) return 0;
  // A set is made once; making it again would lose the blocks it holds.
  if (blocks_ || ids_) return 0;
  if (static_cast<std::int64_t>(width) * height * bytesPerCell > kMaxCellArrayBytes) return 0;
  blocks_.reset(new (std::nothrow) std::unique_ptr<std::uint8_t[]>[static_cast<std::size_t>(capacity)]);
  if (!blocks_) {
    SetLastErrorText("ERROR (CBArraySet::Init): Failed to create container array");
    return 0;
  }
  ids_.reset(new (std::nothrow) std::uint16_t[static_cast<std::size_t>(capacity)]());
  if (!ids_) {
    blocks_.reset();
    SetLastErrorText("ERROR (CBArraySet::Init): Failed to create IDs array");
    return 0;
  }
  width_ = width;
  height_ = height;
  bytesPerCell_ = bytesPerCell;
  capacity_ = capacity;
  ringStart_ = ringStart;
  next_ = ringStart;
  return 1;
}

void CBArraySet::GetSize(int* width, int* height, int* bytesPerCell) const {
  if (width) *width = width_;
  if (height) *height = height_;
  if (bytesPerCell) *bytesPerCell = bytesPerCell_;
}

int CBArraySet::FindIDIndex(std::uint16_t id, int* index) const {
  if (!index || capacity_ <= 0) return 0;
  const int slot = index_.Find(id);
  if (slot < 0) return 0;
  *index = slot;
  return 1;
}

std::uint8_t* CBArraySet::Clear(int index, bool freeBlock) {
  ++changeCount_;
  const std::uint16_t old = ids_[index];
  std::uint8_t* block = blocks_[index].release();
  ids_[index] = 0;
  index_.Erase(old, index, ids_.get(), capacity_);
  if (freeBlock) {
    delete[] block;
    return nullptr;
  }
  return block;
}

int CBArraySet::Store(int index, std::uint16_t id, std::uint8_t* block) {
  if (!index_.Insert(id, index)) return 0;
  ++changeCount_;
  // Storing the block a slot already holds must not free it.
  if (blocks_[index].get() == block) blocks_[index].release();
  const std::uint16_t old = ids_[index];
  ids_[index] = id;
  index_.Erase(old, index, ids_.get(), capacity_);
  blocks_[index].reset(block);
  return 1;
}

int CBArraySet::Add(std::uint16_t id, std::uint8_t* block) {
  if (!block || next_ >= capacity_) return 0;
  for (int probe = 0; probe < capacity_ - ringStart_; ++probe) {
    const int slot = next_;
    if (++next_ >= capacity_) next_ = ringStart_;
    if (!blocks_[slot]) return Store(slot, id, block);
  }
  return 0;
}

int CBArraySet::Append(std::uint16_t id, std::uint8_t* block) {
  if (!block || next_ >= capacity_) return 0;
  if (!Store(next_, id, block)) return 0;
  ++next_;
  return 1;
}

int CBArraySet::SetAt(int index, std::uint16_t id, std::uint8_t* block) {
  if (!InRange(index)) return 0;
  return Store(index, id, block);
}

int CBArraySet::Find(std::uint16_t id, std::uint8_t** out) const {
  if (!out) return 0;
  const int slot = index_.Find(id);
  if (slot < 0) return 0;
  *out = blocks_[slot].get();
  return 1;
}

int CBArraySet::Remove(std::uint16_t id, std::uint8_t freeFlag) {
  const int slot = index_.Find(id);
  if (slot >= 0) Clear(slot, freeFlag != 0);
  return 1;
}

std::uint8_t* CBArraySet::GetAt(int index) const { return InRange(index) ? blocks_[index].get() : nullptr; }

int CBArraySet::RemoveAt(int index, std::uint8_t freeFlag) {
  if (!InRange(index)) return 0;
  if (blocks_[index] || ids_[index]) Clear(index, freeFlag != 0);
  return 1;
}

bool CBArraySet::FitsSet(const CBArray& array) const {
  return array.OwnsData() && array.Width() == width_ && array.Height() == height_ &&
         array.BytesPerCell() == bytesPerCell_;
}

int CBArraySet::AddArray(std::uint16_t id, CBArray* array, std::uint8_t append) {
  // A block of another size would be read past its end through BindArrayAt and the displays.
  if (!array || !array->Data() || !FitsSet(*array)) return 0;
  std::uint8_t* cells = array->Data();
  if (!(append ? Append(id, cells) : Add(id, cells))) return 0;
  array->Detach();
  return 1;
}

int CBArraySet::SetArrayAt(int index, std::uint16_t id, CBArray* array) {
  if (!InRange(index) || !array) return 0;
  if (array->Data() && !FitsSet(*array)) return 0;
  if (blocks_[index] || ids_[index]) Clear(index, true);
  if (!array->Data()) return 0;
  if (!Store(index, id, array->Data())) return 0;
  array->Detach();
  return 1;
}

int CBArraySet::BindArrayAt(int index, CBArray* array) const {
  if (!InRange(index) || !blocks_[index] || !array || array->Data()) return 0;
  if (!array->SetSize(width_, height_, bytesPerCell_)) return 0;
  return array->Attach(blocks_[index].get());
}
