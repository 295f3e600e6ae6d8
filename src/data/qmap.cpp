// The per-cell object index: set-up, the node pool, the stacks and the cell triggers.
#include "data/qmap.h"

#include <algorithm>
#include <new>
#include <utility>

int CQMap::SetupQMap(int width, int height, int poolSize) {
  // Comes before the size check, so a refused size drops the old index too.
  DestroyQMap();
  if (width < 1 || height < 1 || width > kMaxQMapSide || height > kMaxQMapSide || poolSize < 0) return 0;
  // The growth step follows the capped size: 0 gives 1, 100 gives 100, 1000 gives 256.
  poolSize = std::min(poolSize, kMaxQMapNodes);
  // An index that could never grow would refuse its first entry.
  growthStep_ = static_cast<std::int16_t>(std::clamp(poolSize, 1, kMaxQMapGrowth));
  try {
    cells_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    pool_.resize(static_cast<std::size_t>(poolSize));
  } catch (const std::bad_alloc&) {
    // The grid may already have its size when the pool fails, so both go.
    DestroyQMap();
    return 0;
  }
  // Set last: IsOnQMap refuses every cell while the sides are 0, so nothing reaches a half-made
  // grid.
  width_ = static_cast<std::int16_t>(width);
  height_ = static_cast<std::int16_t>(height);
  return 1;
}

void CQMap::DestroyQMap() {
  FreeQMapPool();
  // Assigning a new vector gives the memory back, which clear() would not.
  cells_ = decltype(cells_)();
  cellBlocks_ = decltype(cellBlocks_)();
  // Counts as a full block, so the next MakeCell allocates one before it calls back().
  lastBlockUsed_ = kCellBlock;
  width_ = height_ = 0;
  growthStep_ = 0;
}

// The grid and the growth step stay, so NewQMapEntry can fill the emptied pool again from handle
// 1.
void CQMap::FreeQMapPool() {
  pool_ = decltype(pool_)();
  firstFree_ = 0;
  // A top left behind would name a node of the next pool that was never pushed there.
  // The blocks hold every record (and unused ones, which are zero), without a walk over the grid.
  for (std::unique_ptr<CQMapCell[]>& block : cellBlocks_) {
    for (std::size_t i = 0; i < kCellBlock; ++i) block[i].top = 0;
  }
}

void CQMap::GetQMapSize(int* width, int* height) const {
  if (width) *width = width_;
  if (height) *height = height_;
}

// Touches no stack: the callers here take the handle off its cell first, or never got it onto one.
void CQMap::FreeAt(std::uint16_t handle) {
  if (handle == 0 || handle > pool_.size()) return;
  pool_[handle - 1u].reset();
  firstFree_ = std::min(firstFree_, static_cast<std::size_t>(handle - 1u));
}

CQMapNode* CQMap::NewQMapEntry(std::uint16_t* handle, std::uint16_t kind, std::uint16_t index) {
  // Starting here finds the lowest free position, since none lies below firstFree_.
  std::size_t position = firstFree_;
  while (position < pool_.size() && pool_[position]) ++position;
  if (position == pool_.size()) {
    if (pool_.size() >= static_cast<std::size_t>(kMaxQMapNodes)) return nullptr;
    // A full pool of 100 with step 100 grows to 200, and the new node gets position 100, handle
    // 101. Near the limit the step is cut short: 65500 with step 256 becomes 65535.
    const std::size_t grown =
        std::min(pool_.size() + static_cast<std::size_t>(std::max<int>(growthStep_, 1)),
                 static_cast<std::size_t>(kMaxQMapNodes));
    try {
      pool_.resize(grown);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  CQMapNode* node = new (std::nothrow) CQMapNode();
  if (!node) return nullptr;
  node->kind = kind;
  node->index = index;
  pool_[position].reset(node);
  firstFree_ = position + 1;
  if (handle) *handle = static_cast<std::uint16_t>(position + 1);
  return node;
}

// Detaching leaves the cell's chain alone. A stack that still links the handle breaks off at a
// missing node, and NewQMapEntry may give the same handle to another node.
CQMapNode* CQMap::GetQMapEntry(std::uint16_t handle, std::uint16_t kind, int detach) {
  CQMapNode* node = NodeAt(handle);
  if (!node || (kind != 0 && node->kind != kind)) return nullptr;
  if (detach) {
    static_cast<void>(pool_[handle - 1u].release());
    firstFree_ = std::min(firstFree_, static_cast<std::size_t>(handle - 1u));
  }
  return node;
}

std::unique_ptr<CQMapNode> CQMap::DetachQMapEntry(std::uint16_t handle) {
  return std::unique_ptr<CQMapNode>(GetQMapEntry(handle, 0, 1));
}

// The grid points into the blocks, whose arrays stay in place when cellBlocks_ itself grows, so a
// record's address holds until DestroyQMap.
CQMapCell* CQMap::MakeCell(int x, int y) {
  if (!IsOnQMap(x, y)) return nullptr;
  CQMapCell*& cell = cells_[static_cast<std::size_t>(x + y * width_)];
  if (cell) return cell;
  if (lastBlockUsed_ == kCellBlock) {
    std::unique_ptr<CQMapCell[]> block(new (std::nothrow) CQMapCell[kCellBlock]);
    if (!block) return nullptr;
    try {
      cellBlocks_.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    // Only after the block is stored; after a failure the count still reads full and the next call
    // tries again.
    lastBlockUsed_ = 0;
  }
  cell = &cellBlocks_.back()[lastBlockUsed_++];
  return cell;
}

// The pool takes over a node given back only on success; after a 0 it still belongs to the caller.
// A node still linked on a cell must be unlinked first, because its next is overwritten here.
int CQMap::PushQMapEntry(int x, int y, std::uint16_t handle, CQMapNode* node) {
  if (!IsOnQMap(x, y) || handle == 0 || handle > pool_.size()) return 0;
  CQMapNode* held = pool_[handle - 1u].get();
  if (!node) node = held;
  if (!node) return 0;
  // A handle must name its node, or a later lookup would find another one.
  if (held && held != node) return 0;
  CQMapCell* cell = MakeCell(x, y);
  if (!cell) return 0;
  if (!held) pool_[handle - 1u].reset(node);
  node->next = cell->top;
  cell->top = handle;
  return 1;
}

CQMapNode* CQMap::AddQMapEntry(int x, int y, std::uint16_t kind, std::uint16_t index) {
  if (!IsOnQMap(x, y)) return nullptr;
  std::uint16_t handle = 0;
  CQMapNode* node = NewQMapEntry(&handle, kind, index);
  if (!node) return nullptr;
  if (!PushQMapEntry(x, y, handle, node)) {
    // NewQMapEntry already put the node in the pool, so a failed push must free it there.
    FreeAt(handle);
    return nullptr;
  }
  return node;
}

// A kept node stays in the pool under its handle, ready for PushQMapEntry. With freeNode the
// returned handle only tells that something was taken.
std::uint16_t CQMap::PopQMapEntry(int x, int y, int freeNode) {
  CQMapCell* cell = GetQMapCell(x, y);
  if (!cell || cell->top == 0) return 0;
  const std::uint16_t handle = cell->top;
  CQMapNode* node = NodeAt(handle);
  // Read before FreeAt destroys the node; a top without a node empties the stack.
  cell->top = node ? node->next : 0;
  if (freeNode) FreeAt(handle);
  return handle;
}

int CQMap::PopFreeQMapEntry(int x, int y) { return PopQMapEntry(x, y, 1) != 0 ? 1 : 0; }

template <class Match>
std::uint16_t CQMap::Unlink(int* depth, int x, int y, Match match, int freeNode) {
  CQMapCell* cell = GetQMapCell(x, y);
  if (!cell) return 0;
  CQMapNode* above = nullptr;
  // A stack never holds more nodes than the pool; the count stops a broken chain from looping.
  for (int level = 0, handle = cell->top; handle != 0 && level <= kMaxQMapNodes; ++level) {
    CQMapNode* node = NodeAt(static_cast<std::uint16_t>(handle));
    if (!node) return 0;
    if (match(*node)) {
      if (above) {
        above->next = node->next;
      } else {
        cell->top = node->next;
      }
      node->next = 0;
      if (depth) *depth = level;
      if (freeNode) FreeAt(static_cast<std::uint16_t>(handle));
      return static_cast<std::uint16_t>(handle);
    }
    above = node;
    handle = node->next;
  }
  return 0;
}

// Compares addresses, so a twin with the same kind and index is not taken.
std::uint16_t CQMap::UnlinkQMapEntry(int* depth, int x, int y, const CQMapNode* node, int freeNode) {
  if (!node) return 0;
  return Unlink(depth, x, y, [node](const CQMapNode& n) { return &n == node; }, freeNode);
}

std::uint16_t CQMap::UnlinkQMapObject(int* depth, int x, int y, std::uint16_t kind, std::uint16_t index,
                                      int freeNode) {
  return Unlink(
      depth, x, y, [kind, index](const CQMapNode& n) { return n.index == index && (kind == 0 || n.kind == kind); },
      freeNode);
}

// 0 off the map as well, so 0 alone does not prove that an object lies there.
int CQMap::IsQMapCellEmpty(int x, int y) const {
  if (!IsOnQMap(x, y)) return 0;
  const CQMapCell* cell = GetQMapCell(x, y);
  return !cell || cell->top == 0 ? 1 : 0;
}

int CQMap::SetQMapTriggers(std::uint16_t triggerID, int x0, int y0, int x1, int y1) {
  if (!IsOnQMap(x0, y0) || x1 >= width_ || y1 >= height_) return 0;
  // Replaced before the loops: x0 = 4 with x1 = -1 covers column 4 only. An x1 from 0 to below x0
  // sets nothing and still returns 1.
  if (x1 < 0) x1 = x0;
  if (y1 < 0) y1 = y0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      CQMapCell* cell = MakeCell(x, y);
      // Cells already passed keep the new trigger.
      if (!cell) return 0;
      cell->triggerID = triggerID;
    }
  }
  return 1;
}

std::uint16_t CQMap::GetQMapTrigger(int x, int y) const {
  const CQMapCell* cell = GetQMapCell(x, y);
  return cell ? cell->triggerID : 0;
}

// Cells without a record already read as 0, and the stacks in the records stay.
void CQMap::ClearQMapTriggers() {
  for (CQMapCell* cell : cells_) {
    if (cell) cell->triggerID = 0;
  }
}
