// Vector tiles: the frame IDs a map cell shows in the first-person view, by position key and animation step,
// with conditions on distance and facing; and the set that finds them by ID.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/owned_id_ring.h"

// Default modes: what a tile shows when no condition matches.
constexpr std::uint8_t kVTileDefaultEmpty = 0;
constexpr std::uint8_t kVTileDefaultPos = 1;
// Distance kinds of a condition.
constexpr std::uint8_t kVTileDistanceAny = 0;
constexpr std::uint8_t kVTileDistanceExact = 1;
constexpr std::uint8_t kVTileDistanceRange = 2;
// Grids and condition lists read from files stay within these.
constexpr int kMaxVTileRows = 256;
constexpr int kMaxVTileColumns = 256;
constexpr int kMaxVTileConditions = 65535;

// Results of MatchVTileCondition.
constexpr int kVTileMatchNoList = 1;
constexpr int kVTileMatchRow = 2;
constexpr int kVTileMatchNothing = 3;

struct CVTCondition {
  std::uint8_t row = 0;
  std::uint8_t key = 0;
  std::uint8_t distanceKind = kVTileDistanceAny;
  std::uint8_t low = 0;
  std::uint8_t high = 0;
  std::uint8_t directionMask = 0;  // bit 0 north, 1 east, 2 south, 3 west; 0 any facing
};

class CVTile {
 public:
  CVTile() = default;  // InitVTile
  ~CVTile() = default;  // FreeVTile
  CVTile(const CVTile&) = delete;
  CVTile& operator=(const CVTile&) = delete;

  // Replaces the grid with a zeroed one; 0 for sizes outside 0 to the bounds or when it cannot be allocated.
  int InitVTileGrid(int rows, int columns);
  int SetVTileFrame(int row, int column, std::uint16_t frameID);
  // Inline, with the steps below the column count taken as they are: a first-person render looks up several
  // frames per distance.
  std::uint16_t GetVTileFrame(int row, int step) const {
    if (row < 0 || row >= rows_ || columns_ <= 0) return 0;
    const int column = static_cast<unsigned>(step) < static_cast<unsigned>(columns_) ? step : WrapStep(step);
    return grid_[static_cast<std::size_t>(row) * columns_ + column];
  }
  int SetVTileName(const char* text);
  const char* GetVTileName() const { return name_.get(); }
  int AllocVTileConditions(int n);
  int ReallocVTileConditions(int n);
  CVTCondition* GetVTileCondition(int index) const;
  int GetVTileConditionCount() const { return conditionCount_; }
  bool HasVTileConditions() const { return conditions_ != nullptr; }
  int MatchVTileCondition(std::uint8_t* row, std::uint8_t key, std::uint8_t distance, std::uint8_t facing) const;
  // A tile without conditions shows the row of its key, found without the condition walk.
  int GetVTileViewFrame(std::uint16_t* frameID, int step, std::uint8_t key, std::uint8_t distance,
                        std::uint8_t facing) const {
    if (!frameID) return 0;
    if (!conditions_) {
      *frameID = GetVTileFrame(key, step);
      return 1;
    }
    return GetVTileViewFrameByConditions(frameID, step, key, distance, facing);
  }
  int GetRows() const { return rows_; }
  int GetColumns() const { return columns_; }

  std::uint8_t blocking = 1;
  std::uint16_t terrain = 0;
  std::uint16_t number = 0;
  std::uint8_t defaultMode = kVTileDefaultEmpty;

 private:
  // The column of a step outside 0 to columns_ - 1.
  int WrapStep(int step) const;
  int GetVTileViewFrameByConditions(std::uint16_t* frameID, int step, std::uint8_t key, std::uint8_t distance,
                                    std::uint8_t facing) const;

  std::unique_ptr<std::uint16_t[]> grid_;
  int columns_ = 0;
  int rows_ = 0;
  std::unique_ptr<char[]> name_;
  std::unique_ptr<CVTCondition[]> conditions_;
  int conditionCount_ = 0;
};

// The vector tiles of a data set by the IDs the map cells hold; it owns its tiles.
class CVTileSet : public COwnedIDRing<CVTile> {};

// target must be a new tile.
int CopyVTile(CVTile* target, const CVTile* source, int minRows, int minColumns);
int ParseVTileDefaultMode(const char* word, std::uint8_t* mode);
int ParseVTileDirection(const char* word, std::uint8_t* mask);
void DeleteVTileSet(CVTileSet* set);
int DeleteVTileByID(CVTileSet* set, std::uint16_t id);
