// Placement on a zoom map: the start cell of a side, and the enemy group set out in rows along a side or at a
// template's offsets from a corner, appended to a creature list.
#include "data/zoom_map_placement.h"

#include <algorithm>
#include <new>

#include "data/encounter_results.h"
#include "data/map_objects.h"
#include "framework/console.h"

namespace {

// Positions are 16-bit and so are game IDs: no map is wider and no list longer, so no more creatures are tried.
constexpr int kMaxZMCoordinate = 32767;
constexpr int kMaxZMPlacements = 65535;
// Every side's start lies one cell in from that side's own edge.
constexpr int kSideStartDepth = 1;

// A side's start as (size * half) / 2 + add on each axis, so halves round down as the sides expect.
struct SideStartRow {
  int xHalves, xAdd, yHalves, yAdd;
};
constexpr SideStartRow kSideStarts[kZMSideCount] = {
    {1, 0, 0, 1},   // top: (width/2, 1)
    {2, -2, 1, 0},  // right: (width - 2, height/2)
    {1, 0, 2, -2},  // bottom: (width/2, height - 2)
    {0, 1, 1, 0},   // left: (1, height/2)
};

// Which corner a side's template starts from: the far column and/or the far row.
struct CornerRow {
  bool farX, farY;
};
constexpr CornerRow kCorners[kZMSideCount] = {{false, false}, {true, false}, {true, true}, {false, true}};

// An offset (a, b) seen from the top side, turned for a side: x = a * xa + b * xb, y = a * ya + b * yb. Rows use
// it with (offset in the row, row index), templates with (dx, dy).
struct TurnRow {
  int xa, xb, ya, yb;
};
constexpr TurnRow kTurns[kZMSideCount] = {
    {1, 0, 0, 1},    // top: (+a, +b)
    {0, -1, 1, 0},   // right: (-b, +a)
    {-1, 0, 0, -1},  // bottom: (-a, -b)
    {0, 1, -1, 0},   // left: (+b, -a)
};

bool ValidSide(int side) { return side >= 0 && side < kZMSideCount; }

void Turn(int side, int baseX, int baseY, int a, int b, int* x, int* y) {
  const TurnRow& t = kTurns[side];
  *x = baseX + a * t.xa + b * t.xb;
  *y = baseY + a * t.ya + b * t.yb;
}

// The kind of each creature in turn: the single definition, or the result list amount by amount.
class KindSource {
 public:
  KindSource(const CVPList* results, std::uint16_t defID) : results_(results), defID_(defID) {}

  // False when the result list has run out.
  bool Next(std::uint16_t* kind) {
    if (!results_) {
      *kind = defID_;
      return true;
    }
    while (left_ < 1) {
      if (position_ >= results_->GetCount()) return false;
      const auto* pair = static_cast<const CGEncSpec*>(results_->Find(++position_));
      // A pair with no creatures gives none (taking it as one would place a creature the roll never gave).
      if (!pair || pair->amount < 1) continue;
      PrintDebug("Creating %d of type %d", pair->amount, pair->creatureID);
      current_ = pair->creatureID;
      left_ = pair->amount;
    }
    --left_;
    *kind = current_;
    return true;
  }

 private:
  const CVPList* results_;
  std::uint16_t defID_;
  int position_ = 0;
  int left_ = 0;
  std::uint16_t current_ = 0;
};

// A creature whose place lies outside the map is not placed; it still counts as one of the group's (its kind
// and its place in the pattern are used up), so the others keep the places the pattern gives them.
bool PlaceInside(CVPList* list, std::uint16_t kind, int x, int y, int width, int height) {
  if (x < 0 || y < 0 || x >= width || y >= height) return true;
  return AddZMPlacement(list, kind, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) != 0;
}

bool SizeFits(int width, int height) { return width <= kMaxZMCoordinate && height <= kMaxZMCoordinate; }

}  // namespace

int GetZMSideStart(int* x, int* y, int width, int height, int side) {
  if (!x || !y || !ValidSide(side)) return 0;
  const SideStartRow& s = kSideStarts[side];
  *x = width * s.xHalves / 2 + s.xAdd;
  *y = height * s.yHalves / 2 + s.yAdd;
  return 1;
}

int GetZMCornerStart(int* x, int* y, int width, int height, int side) {
  if (!x || !y || !ValidSide(side)) return 0;
  *x = kCorners[side].farX ? width - 1 : 0;
  *y = kCorners[side].farY ? height - 1 : 0;
  return 1;
}

int AddZMPlacement(CVPList* list, std::uint16_t defID, std::int16_t x, std::int16_t y) {
  if (!list) return 0;
  auto* creature = new (std::nothrow) CGCreatureObj();
  if (!creature) return 0;
  creature->defID = defID;
  creature->x = x;
  creature->y = y;
  int position = 0;
  if (!list->AddFirstFree(&position, creature)) {
    delete creature;
    return 0;
  }
  creature->gameID = static_cast<std::uint16_t>(position);
  return 1;
}

int PlaceZMRows(CVPList* list, int width, int height, int count, std::uint16_t defID, const CVPList* results,
                int side, const CGZMRowOptions* options) {
  if (!list || width < 4 || height < 4 || count < 1 || !SizeFits(width, height)) return 0;
  count = std::min(count, kMaxZMPlacements);
  int rowLength = width - 2;
  if (options && options->widthAdjust != 0) rowLength += 2 * options->widthAdjust;
  // A negative adjustment as wide as the map would leave rows of no creature (and divide by zero below).
  rowLength = std::max(rowLength, 1);
  const int rows = (count - 1) / rowLength + 1;
  int startX = 0;
  int startY = 0;
  if (!GetZMSideStart(&startX, &startY, width, height, side)) return 0;
  // Shifted back, the rows move toward the side's own edge so that the deepest lies at the start's depth, as far
  // as the edge allows: the nearest row stops on the edge row. A row index is a depth from the side's edge on
  // every side, so the shift is one on the row index and goes through the side's turn.
  int rowShift = 0;
  if (options && options->shift) {
    rowShift = (kSideStartDepth >= rows - 1 ? kSideStartDepth + 1 - rows : 0) - kSideStartDepth;
  }

  KindSource kinds(results, defID);
  // The deepest row first; each row fills from the middle out, 0, -1, +1, -2, +2 ... or mirrored, by the
  // parity of the total placed.
  int row = rows - 1;
  int offset = 0;
  int inRow = 0;
  for (int placed = 0; placed < count;) {
    std::uint16_t kind = 0;
    if (!kinds.Next(&kind)) return 1;
    int x = 0;
    int y = 0;
    Turn(side, startX, startY, offset, row + rowShift, &x, &y);
    if (!PlaceInside(list, kind, x, y, width, height)) return 0;
    ++placed;
    ++inRow;
    if (inRow == rowLength) {
      --row;
      offset = 0;
      inRow = 0;
    } else {
      offset += placed % 2 == 1 ? -inRow : inRow;
    }
  }
  return 1;
}

int PlaceZMTemplate(CVPList* list, int width, int height, const CGZMTemplate* pattern, int count,
                    std::uint16_t defID, const CVPList* results, int side) {
  if (!list || count < 1 || (!results && defID == 0) || !pattern || pattern->offsets.empty() ||
      !SizeFits(width, height)) {
    return 0;
  }
  int cornerX = 0;
  int cornerY = 0;
  if (!GetZMCornerStart(&cornerX, &cornerY, width, height, side)) return 0;
  KindSource kinds(results, defID);
  int placed = 0;
  for (const CGZMOffset& o : pattern->offsets) {
    if (placed >= count) break;
    std::uint16_t kind = 0;
    if (!kinds.Next(&kind)) break;
    int x = 0;
    int y = 0;
    Turn(side, cornerX, cornerY, o.dx, o.dy, &x, &y);
    if (!PlaceInside(list, kind, x, y, width, height)) return 0;
    ++placed;
  }
  return 1;
}
