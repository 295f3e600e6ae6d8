// Line of sight between map cells: the line stepping that follows wrapping borders the short way.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/map_set.h"
#include "graphics/tile_set.h"
#include "world/direction_keys.h"
#include "world/game.h"
#include "world/line_of_sight.h"

namespace {

bool Wraps(const CGame& game, int direction) { return SideWraps(game, direction, WrapKind::kView); }

// Positions may come from scripts: a difference is kept within 16-bit map coordinates, so a line round a
// wrapping map never runs on for billions of steps.
int BoundedDelta(int from, int to) {
  constexpr long long kLimit = 0xFFFF;
  return static_cast<int>(std::clamp(static_cast<long long>(to) - from, -kLimit, kLimit));
}

}  // namespace

bool SideWraps(const CGame& game, int direction, WrapKind kind) {
  const CGMapBorder* border = game.GetMapBorder(direction);
  if (!border) return false;
  return kind == WrapKind::kView ? border->viewKind == kBorderViewWrap : border->action == kBorderActionWrap;
}

int ShortWay(int delta, int size, bool wrapLow, bool wrapHigh) {
  if (delta > 0 && delta >= size / 2 && wrapLow) return delta - size;
  if (delta < 0 && delta <= -(size / 2) && wrapHigh) return delta + size;
  return delta;
}

CGame::CGMapLine::CGMapLine(const CGame& game, int x1, int y1, int x2, int y2) {
  x_.size = game.mapWidth;
  y_.size = game.mapHeight;
  x_.wrapLow = Wraps(game, kDirectionWest);
  x_.wrapHigh = Wraps(game, kDirectionEast);
  y_.wrapLow = Wraps(game, kDirectionNorth);
  y_.wrapHigh = Wraps(game, kDirectionSouth);
  Start(x1, y1, x2, y2);
}

CGame::CGMapLine::CGMapLine(int columns, int rows, int x1, int y1, int x2, int y2) {
  x_.size = columns;
  y_.size = rows;
  Start(x1, y1, x2, y2);
}

void CGame::CGMapLine::Start(int x1, int y1, int x2, int y2) {
  const int dx = ShortWay(BoundedDelta(x1, x2), x_.size, x_.wrapLow, x_.wrapHigh);
  const int dy = ShortWay(BoundedDelta(y1, y2), y_.size, y_.wrapLow, y_.wrapHigh);
  steps_ = std::max(std::abs(dx), std::abs(dy));
  x_.position = static_cast<float>(x1);
  y_.position = static_cast<float>(y1);
  if (steps_ == 0) return;
  // The longer axis moves one cell a step, the other its share of it.
  x_.step = static_cast<float>(dx) / static_cast<float>(steps_);
  y_.step = static_cast<float>(dy) / static_cast<float>(steps_);
}

bool CGame::CGMapLine::Place(Axis* axis, int* cell) {
  axis->position += axis->step;
  // A position that rounds to a cell beyond a wrapping side continues on the other side of the map.
  if (std::floor(axis->position + 0.5f) < 0.0f) {
    if (!axis->wrapLow) return false;
    axis->position += static_cast<float>(axis->size);
  } else if (std::floor(axis->position + 0.5f) >= static_cast<float>(axis->size)) {
    if (!axis->wrapHigh) return false;
    axis->position -= static_cast<float>(axis->size);
  }
  // On the map the position is at least -0.5, where truncating rounds as the floor does.
  *cell = static_cast<int>(axis->position + 0.5f);
  return *cell >= 0 && *cell < axis->size;
}

bool CGame::CGMapLine::Next(int* x, int* y) {
  if (taken_ >= steps_) return false;
  ++taken_;
  int cellX = 0, cellY = 0;
  const bool onX = Place(&x_, &cellX);
  const bool onY = Place(&y_, &cellY);
  if (!onX || !onY) {
    // Nothing lies beyond the side: the line ends here.
    taken_ = steps_;
    return false;
  }
  if (x) *x = cellX;
  if (y) *y = cellY;
  return true;
}

int CGame::CheckMapLOS(int* result, int x1, int y1, int x2, int y2) const {
  CGMapLine line(*this, x1, y1, x2, y2);
  const int sight = SightAlong(line, [this](int x, int y) { return tileSet ? tileSet->Get(GetMapTile(x, y)) : nullptr; });
  if (result) *result = sight;
  return 1;
}
