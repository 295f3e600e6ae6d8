// The per-cell object index of the current map: a stack of entries per cell (top first, the shown object) and
// the cell's trigger.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Handles are 16-bit, so the pool never holds more nodes than this.
constexpr int kMaxQMapNodes = 65535;
constexpr int kMaxQMapGrowth = 256;
// A map side is a signed 16-bit number.
constexpr int kMaxQMapSide = 32767;

// One entry of a stack; all zero when made (ZeroSevenBytes).
struct CQMapNode {
  // The object kinds of the tile lookups (kObjectKindCreature ..., data/object_tiles.h).
  std::uint16_t kind = 0;
  std::uint16_t index = 0;
  // Handle of the node below; 0 at the bottom.
  std::uint16_t next = 0;
  // Set by whoever makes the entry; kept by the stacking-order file.
  std::uint8_t attribute = 0;
};

// Made on the first push or trigger on its cell.
struct CQMapCell {
  std::uint16_t top = 0;
  std::uint16_t triggerID = 0;
};

class CQMap {
 public:
  CQMap() = default;  // InitQMap
  ~CQMap() = default;  // DestroyQMap
  CQMap(const CQMap&) = delete;
  CQMap& operator=(const CQMap&) = delete;

  // A grid of width x height empty cells and a pool of poolSize free positions; 1 ok, 0 for a size outside
  // 1 to kMaxQMapSide or a failed allocation (the index is then empty).
  int SetupQMap(int width, int height, int poolSize);
  void DestroyQMap();
  // Frees every node and the pool and empties every stack; the cell records stay with their triggers.
  void FreeQMapPool();
  void GetQMapSize(int* width, int* height) const;

  // A new zeroed node at the first free pool position, growing the pool when full; null past kMaxQMapNodes.
  CQMapNode* NewQMapEntry(std::uint16_t* handle, std::uint16_t kind, std::uint16_t index);
  // Kind 0 matches every kind. Detaching empties the node's position: the node then belongs to the caller.
  CQMapNode* GetQMapEntry(std::uint16_t handle, std::uint16_t kind, int detach);
  std::unique_ptr<CQMapNode> DetachQMapEntry(std::uint16_t handle);

  // Puts the node on top of the cell. Without a node it is looked up by its handle; a detached node given back
  // with its handle takes its empty position again.
  int PushQMapEntry(int x, int y, std::uint16_t handle, CQMapNode* node);
  CQMapNode* AddQMapEntry(int x, int y, std::uint16_t kind, std::uint16_t index);
  // The handle of the taken top node, 0 when the cell is empty.
  std::uint16_t PopQMapEntry(int x, int y, int freeNode);
  int PopFreeQMapEntry(int x, int y);
  // The handle of the unlinked node and its depth (0 = top); 0 when it is not on the cell.
  std::uint16_t UnlinkQMapEntry(int* depth, int x, int y, const CQMapNode* node, int freeNode);
  std::uint16_t UnlinkQMapObject(int* depth, int x, int y, std::uint16_t kind, std::uint16_t index,
                                 int freeNode);
  int IsQMapCellEmpty(int x, int y) const;
  // Inline: the displays and the movement checks ask it for every cell they look at.
  CQMapNode* GetQMapTopEntry(int x, int y, std::uint16_t kind) const {
    const CQMapCell* cell = GetQMapCell(x, y);
    if (!cell) return nullptr;
    CQMapNode* node = NodeAt(cell->top);
    if (!node || (kind != 0 && node->kind != kind)) return nullptr;
    return node;
  }

  // Negative x1 or y1: only column x0 or row y0.
  int SetQMapTriggers(std::uint16_t triggerID, int x0, int y0, int x1, int y1);
  std::uint16_t GetQMapTrigger(int x, int y) const;
  // The caller guarantees that the cell lies on the map.
  std::uint16_t GetQMapTriggerFast(int x, int y) const {
    const CQMapCell* cell = cells_[static_cast<std::size_t>(x + y * width_)];
    return cell ? cell->triggerID : 0;
  }
  void ClearQMapTriggers();

  // The cell's record, null when it has none or lies outside the map.
  CQMapCell* GetQMapCell(int x, int y) const {
    return IsOnQMap(x, y) ? cells_[static_cast<std::size_t>(x + y * width_)] : nullptr;
  }
  bool IsOnQMap(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  int GetPoolSize() const { return static_cast<int>(pool_.size()); }

 private:
  CQMapCell* MakeCell(int x, int y);
  CQMapNode* NodeAt(std::uint16_t handle) const {
    return handle == 0 || handle > pool_.size() ? nullptr : pool_[handle - 1u].get();
  }
  void FreeAt(std::uint16_t handle);
  template <class Match>
  std::uint16_t Unlink(int* depth, int x, int y, Match match, int freeNode);

  // One record pointer per cell, x + y * width; null until the cell gets its record.
  std::vector<CQMapCell*> cells_;
  // The records, made a block at a time: filling a map costs a few allocations rather than one per cell, and
  // freeing the index frees the blocks without a walk over the grid.
  static constexpr std::size_t kCellBlock = 256;
  std::vector<std::unique_ptr<CQMapCell[]>> cellBlocks_;
  // Records of the last block already given to a cell.
  std::size_t lastBlockUsed_ = kCellBlock;
  // Position handle - 1 holds the node of that handle.
  std::vector<std::unique_ptr<CQMapNode>> pool_;
  // No free position lies below this one.
  std::size_t firstFree_ = 0;
  std::int16_t width_ = 0;
  std::int16_t height_ = 0;
  std::int16_t growthStep_ = 0;
};
