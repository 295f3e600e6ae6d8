// Vector tiles: grids of frame IDs, names, conditions and the choice of the row a position shows.
#include "graphics/vector_tile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "graphics/tile_name.h"

// Stores each tile as a grid of frame IDs and picks the one to show for a position key, distance,
// facing and step. A lookup first turns the key into a row, through the condition list when the
// tile has one, and then wraps the step into a column. The grid has to be made before frames are
// set, since a new tile has no rows or columns and each write is checked against them. Conditions
// are allocated blank, filled in place through the returned pointers and tried in index order.
int CVTile::InitVTileGrid(int rows, int columns) {
  if (rows < 0 || rows > kMaxVTileRows || columns < 0 || columns > kMaxVTileColumns) return 0;
  std::unique_ptr<std::uint16_t[]> grid(
      new (std::nothrow) std::uint16_t[static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) + 1]());
  if (!grid) return 0;
  // The old grid stays until the new one exists, so a failed allocation leaves the tile as it was.
  grid_ = std::move(grid);
  rows_ = rows;
  columns_ = columns;
  return 1;
}

int CVTile::SetVTileFrame(int row, int column, std::uint16_t frameID) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return 0;
  // Rows lie one after another: with 4 columns, row 2, column 1 is cell 9.
  grid_[static_cast<std::size_t>(row) * columns_ + column] = frameID;
  return 1;
}

// Needs columns_ above 0, which GetVTileFrame checks first. The remainder keeps the sign of the
// step, so with 4 columns step 6 gives 2, while step -1 gives -1 and is moved up to 3.
int CVTile::WrapStep(int step) const {
  const int column = step % columns_;
  return column < 0 ? column + columns_ : column;
}

int CVTile::SetVTileName(const char* text) {
  return SetTileName(&name_, text);
}

int CVTile::AllocVTileConditions(int n) {
  // The old list goes before n is checked, so a refused count leaves the tile without one, and
  // lookups then use the key as the row.
  conditions_.reset();
  conditionCount_ = 0;
  if (n < 0 || n > kMaxVTileConditions) return 0;
  conditions_.reset(new (std::nothrow) CVTCondition[static_cast<std::size_t>(n) + 1]());
  if (!conditions_) return 0;
  conditionCount_ = n;
  return 1;
}

int CVTile::ReallocVTileConditions(int n) { return AllocVTileConditions(n); }

CVTCondition* CVTile::GetVTileCondition(int index) const {
  if (!conditions_ || index < 0 || index >= conditionCount_) return nullptr;
  return &conditions_[index];
}

// The first record that passes all its tests wins, so a narrow condition must stand before a
// broader one for the same key.
int CVTile::MatchVTileCondition(std::uint8_t* row, std::uint8_t key, std::uint8_t distance,
                                std::uint8_t facing) const {
  if (!conditions_) return kVTileMatchNoList;
  for (int i = 0; i < conditionCount_; ++i) {
    const CVTCondition& c = conditions_[i];
    if (c.key != key) continue;
    if (c.distanceKind == kVTileDistanceExact && distance != c.low) continue;
    if (c.distanceKind == kVTileDistanceRange && (distance < c.low || distance > c.high)) continue;
    // Facings number the mask bits: mask 5 accepts facings 0 and 2. A facing above 3 passes only a
    // condition without a mask.
    if (c.directionMask != 0 && (facing > 3 || !(c.directionMask & (1 << facing)))) continue;
    if (row) *row = c.row;
    return kVTileMatchRow;
  }
  if (defaultMode == kVTileDefaultEmpty) return kVTileMatchNothing;
  if (defaultMode == kVTileDefaultPos) {
    if (row) *row = key;
    return kVTileMatchRow;
  }
  return 0;
}

int CVTile::GetVTileViewFrameByConditions(std::uint16_t* frameID, int step, std::uint8_t key,
                                          std::uint8_t distance, std::uint8_t facing) const {
  std::uint8_t row = 0;
  switch (MatchVTileCondition(&row, key, distance, facing)) {
    case kVTileMatchNoList:
      row = key;
      break;
    case kVTileMatchRow:
      break;
    case kVTileMatchNothing:
      *frameID = 0;
      return 1;
    default:
      return 0;
  }
  *frameID = GetVTileFrame(row, step);
  return 1;
}

int CopyVTile(CVTile* target, const CVTile* source, int minRows, int minColumns) {
  if (!target || !source || target == source) return 0;
  const int rows = std::max(minRows, source->GetRows());
  const int columns = std::max(minColumns, source->GetColumns());
  if (!target->InitVTileGrid(rows, columns)) return 0;
  for (int r = 0; r < source->GetRows(); ++r) {
    for (int c = 0; c < source->GetColumns(); ++c) target->SetVTileFrame(r, c, source->GetVTileFrame(r, c));
  }
  // Without this test a source with no list would give the target an empty one, and its default
  // mode would then decide instead of the key.
  if (source->HasVTileConditions()) {
    if (!target->AllocVTileConditions(source->GetVTileConditionCount())) return 0;
    for (int i = 0; i < source->GetVTileConditionCount(); ++i) {
      *target->GetVTileCondition(i) = *source->GetVTileCondition(i);
    }
  }
  if (!target->SetVTileName(source->GetVTileName())) return 0;
  target->blocking = source->blocking;
  target->terrain = source->terrain;
  target->number = source->number;
  target->defaultMode = source->defaultMode;
  return 1;
}

int ParseVTileDefaultMode(const char* word, std::uint8_t* mode) {
  if (!word || !mode) return 0;
  if (std::strcmp(word, "EMPTY") == 0) {
    *mode = kVTileDefaultEmpty;
    return 1;
  }
  if (std::strcmp(word, "POS") == 0) {
    *mode = kVTileDefaultPos;
    return 1;
  }
  return 0;
}

int ParseVTileDirection(const char* word, std::uint8_t* mask) {
  struct Row {
    const char* word;
    std::uint8_t bit;
  };
  static constexpr Row kDirections[] = {{"N", 1}, {"E", 2}, {"S", 4}, {"W", 8}};
  if (!word || !mask) return 0;
  for (const Row& r : kDirections) {
    // The bit is added to the mask, so N and then W leave 9.
    if (std::strcmp(word, r.word) == 0) {
      *mask = static_cast<std::uint8_t>(*mask | r.bit);
      return 1;
    }
  }
  return 0;
}

void DeleteVTileSet(CVTileSet* set) { delete set; }

int DeleteVTileByID(CVTileSet* set, std::uint16_t id) {
  int index = 0;
  if (!set || id == 0 || !set->FindPos(id, &index)) return 0;
  return set->RemoveAt(index);
}
