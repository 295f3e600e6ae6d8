// Cell-array drawing: lines, runs, boxes, fills from a line, scaled and keyed copies, dot patterns, circles, diagonals.
// Positions and scales come from data files, so everything that could reach outside an array is clipped.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "graphics/cell_array.h"

namespace {

// Truncates toward zero into a range where coordinate sums cannot overflow; far values stay far outside.
std::int64_t TruncBounded(double v) {
  constexpr double kFar = 1e12;
  if (v > kFar) return static_cast<std::int64_t>(kFar);
  if (v < -kFar) return static_cast<std::int64_t>(-kFar);
  return static_cast<std::int64_t>(v);
}

// Block side of a scale: the scale truncated, at least 1, never wider than limit.
int BlockSide(float scale, int limit) {
  if (!(scale >= 2.0f)) return 1;
  if (scale >= static_cast<float>(limit)) return std::max(limit, 1);
  return static_cast<int>(scale);
}

// A coordinate for the checked runs: values outside int's range become one that fails the check.
int RunCoord(std::int64_t v) {
  if (v < 0 || v > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(v);
}

// Images hold 4-byte pixels, the only cells drawn in bulk: their loops work on whole pixels, with the size known
// to the compiler, and other cell sizes keep the byte-wise path.
constexpr int kPixelBytes = 4;

std::uint32_t LoadPixel(const std::uint8_t* cell) {
  std::uint32_t pixel;
  std::memcpy(&pixel, cell, kPixelBytes);
  return pixel;
}

void StorePixel(std::uint8_t* cell, std::uint32_t pixel) { std::memcpy(cell, &pixel, kPixelBytes); }

void FillPixels(std::uint8_t* cells, std::int64_t count, std::uint32_t pixel) {
  for (std::int64_t i = 0; i < count; ++i) StorePixel(cells + i * kPixelBytes, pixel);
}

// The columns' walks of a vertical fill of pixels, all at once a row at a time: a walk down one column strides a
// whole row per cell and keeps missing the cache, while a row is read in order. Each column only ever reads and
// writes its own cells, so the cells written are the same as walking the columns one by one.
// column0 is the first column's cell in row 0.
void FillColumnsByRows(std::uint8_t* column0, std::ptrdiff_t rowBytes, int height, const std::vector<int>& startRows,
                       int dy, std::uint32_t pixel, std::uint32_t stop) {
  const auto [lowest, highest] = std::minmax_element(startRows.begin(), startRows.end());
  const int first = dy > 0 ? *lowest : *highest, lastStart = dy > 0 ? *highest : *lowest;
  static std::vector<std::uint32_t> walking;
  walking.assign(startRows.size(), 0);
  const int* starts = startRows.data();
  std::uint32_t* going = walking.data();
  const int count = static_cast<int>(startRows.size());
  for (int y = first; y >= 0 && y < height; y += dy) {
    std::uint8_t* cells = column0 + y * rowBytes;
    std::uint32_t anyGoing = 0;
    for (int i = 0; i < count; ++i) {
      // A walk writes its first cell whatever it holds, and stops before the first boundary cell after it.
      // Written without branches, so the compiler can do many columns at once.
      const std::uint32_t cell = LoadPixel(cells + i * kPixelBytes);
      const std::uint32_t go = static_cast<std::uint32_t>(starts[i] == y) | (going[i] & (cell != stop));
      const std::uint32_t mask = 0u - go;
      going[i] = go;
      StorePixel(cells + i * kPixelBytes, (pixel & mask) | (cell & ~mask));
      anyGoing |= go;
    }
    if (!anyGoing && (y - lastStart) * dy >= 0) break;
  }
}

// A fill of this many columns or fewer walks each column on its own: a pass by rows pays for the whole fill's
// bookkeeping on every row, which a narrow fill (a far wall's edge) does not earn back.
constexpr std::size_t kMaxColumnsWalked = 4;

// One column's walk of a vertical fill of pixels: its first cell whatever it holds, then on until the edge or the
// first boundary cell. cell is the walk's first cell.
void WalkPixelColumn(std::uint8_t* cell, std::ptrdiff_t rowBytes, int height, int start, int dy, std::uint32_t pixel,
                     std::uint32_t stop) {
  StorePixel(cell, pixel);
  const std::ptrdiff_t step = dy * rowBytes;
  for (int y = start + dy; y >= 0 && y < height; y += dy) {
    cell += step;
    if (LoadPixel(cell) == stop) return;
    StorePixel(cell, pixel);
  }
}

// Neighbouring columns of a narrow vertical fill of pixels are walked together a row at a time, as the lanes of one
// vector of a row's cells: the lanes' cells are next to each other, so each row costs one load and one store for
// all of them where walking the columns one by one costs one of each per column.
constexpr int kWalkLanes = 4;
using PixelLanes = std::uint32_t __attribute__((vector_size(kWalkLanes * sizeof(std::uint32_t))));

// The walks of up to kWalkLanes columns from column0 (the first column's cell in row 0), whose kWalkLanes cells of a
// row are all inside the array. A lane past the fill's columns never starts: its cell is read and written back as
// it was. Each lane reads and writes only its own column, as the column walks one by one do.
void WalkPixelLanes(std::uint8_t* column0, std::ptrdiff_t rowBytes, int height, const int* startRows, int count,
                    int dy, std::uint32_t pixel, std::uint32_t stop) {
  PixelLanes starts;
  int first = startRows[0], lastStart = startRows[0];
  for (int i = 0; i < kWalkLanes; ++i) {
    starts[i] = i < count ? static_cast<std::uint32_t>(startRows[i]) : ~0u;
    if (i < count && (startRows[i] - first) * dy < 0) first = startRows[i];
    if (i < count && (startRows[i] - lastStart) * dy > 0) lastStart = startRows[i];
  }
  const PixelLanes fill = PixelLanes{} + pixel, boundary = PixelLanes{} + stop;
  PixelLanes going = {};
  for (int y = first; y >= 0 && y < height; y += dy) {
    std::uint8_t* cells = column0 + y * rowBytes;
    PixelLanes cell;
    std::memcpy(&cell, cells, sizeof(cell));
    // Comparisons give all ones or all zeros per lane.
    going = reinterpret_cast<PixelLanes>(starts == static_cast<std::uint32_t>(y)) |
            (going & reinterpret_cast<PixelLanes>(cell != boundary));
    const PixelLanes written = (fill & going) | (cell & ~going);
    std::memcpy(cells, &written, sizeof(written));
    std::uint64_t halves[2];
    std::memcpy(halves, &going, sizeof(halves));
    if (!(halves[0] | halves[1]) && (y - lastStart) * dy >= 0) break;
  }
}

}  // namespace

bool CBArray::CellEquals(int x, int y, const std::uint8_t* value) const {
  if (bytesPerCell_ == kPixelBytes) return LoadPixel(CellPtr(x, y)) == LoadPixel(value);
  return std::memcmp(CellPtr(x, y), value, static_cast<std::size_t>(bytesPerCell_)) == 0;
}

void CBArray::Put(int x, int y, const std::uint8_t* value) {
  if (!Inside(x, y)) return;
  if (bytesPerCell_ == kPixelBytes) {
    std::memcpy(CellPtr(x, y), value, kPixelBytes);
  } else {
    std::memcpy(CellPtr(x, y), value, static_cast<std::size_t>(bytesPerCell_));
  }
}

// A block of w × h cells at (x, y), cut to the array.
void CBArray::PutBlock(int x, int y, int w, int h, const std::uint8_t* value) {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, width_));
  int y1 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, height_));
  if (x1 <= x0) return;
  if (bytesPerCell_ == kPixelBytes) {
    const std::uint32_t pixel = LoadPixel(value);
    for (int row = y0; row < y1; ++row) FillPixels(CellPtr(x0, row), x1 - x0, pixel);
    return;
  }
  const std::size_t bpc = static_cast<std::size_t>(bytesPerCell_);
  for (int row = y0; row < y1; ++row) {
    for (int col = x0; col < x1; ++col) std::memcpy(CellPtr(col, row), value, bpc);
  }
}

int CBArray::DrawLineCore(const std::uint8_t* value, int x0, int y0, int x1, int y1, double rounding,
                          float shift) {
  if (!value || !data_ || !Inside(x0, y0) || !Inside(x1, y1) || !std::isfinite(shift)) return 0;
  const bool alongX = std::abs(x1 - x0) >= std::abs(y1 - y0);
  if (!alongX) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  // Walk from the smaller walking coordinate; u walks, v follows by the slope.
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const double slope = x1 == x0 ? 0.0 : static_cast<double>(y1 - y0) / static_cast<double>(x1 - x0);
  const float offset = static_cast<float>(slope * shift);
  double v = y0;
  for (int u = x0; u <= x1; ++u) {
    std::int64_t cell = TruncBounded(v + offset + rounding);
    if (cell >= std::numeric_limits<int>::min() && cell <= std::numeric_limits<int>::max()) {
      if (alongX) {
        Put(u, static_cast<int>(cell), value);
      } else {
        Put(static_cast<int>(cell), u, value);
      }
    }
    v += slope;
  }
  return 1;
}

int CBArray::DrawLine(const std::uint8_t* value, int x0, int y0, int x1, int y1) {
  return DrawLineCore(value, x0, y0, x1, y1, 0.5, 0.0f);
}

int CBArray::DrawLineEx(const std::uint8_t* value, int x0, int y0, int x1, int y1, int roundingFlag) {
  return DrawLineCore(value, x0, y0, x1, y1, roundingFlag == 1 ? 0.0 : 0.5, 0.0f);
}

int CBArray::DrawLineOffset(const std::uint8_t* value, int x0, int y0, int x1, int y1, int roundingFlag,
                            float shift) {
  return DrawLineCore(value, x0, y0, x1, y1, roundingFlag == 1 ? 0.0 : 0.5, shift);
}

int CBArray::DrawHRun(const std::uint8_t* value, int x0, int x1, int y) {
  if (!value || !data_ || !Inside(x0, y) || !Inside(x1, y)) return 0;
  for (int x = x0; x <= x1; ++x) Put(x, y, value);
  return 1;
}

int CBArray::DrawVRun(const std::uint8_t* value, int x, int y0, int y1) {
  if (!value || !data_ || !Inside(x, y0) || !Inside(x, y1)) return 0;
  for (int y = y0; y <= y1; ++y) Put(x, y, value);
  return 1;
}

int CBArray::FillBox(const std::uint8_t* value, int x0, int y0, int x1, int y1) {
  if (!value || !data_ || !Inside(x0, y0) || !Inside(x1, y1)) return 0;
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  PutBlock(x0, y0, x1 - x0 + 1, y1 - y0 + 1, value);
  return 1;
}

// Writes (x, y), then steps by (dx, dy) until the edge of the array or a boundary cell.
void CBArray::WalkFill(int x, int y, int dx, int dy, const std::uint8_t* value, const std::uint8_t* boundary) {
  if (bytesPerCell_ == kPixelBytes && dy == 0 && (dx == 1 || dx == -1) && Inside(x, y)) {
    // Every cell of the walk is visited once, so finding where it stops and then filling up to there writes the
    // same cells, as one run of the row.
    const int steps = dx > 0 ? width_ - 1 - x : x;
    const std::uint32_t stop = LoadPixel(boundary);
    std::uint8_t* start = CellPtr(x, y);
    int count = 1;
    while (count <= steps && LoadPixel(start + count * dx * kPixelBytes) != stop) ++count;
    FillPixels(dx < 0 ? start - static_cast<std::ptrdiff_t>(count - 1) * kPixelBytes : start, count, LoadPixel(value));
    return;
  }
  for (;;) {
    Put(x, y, value);
    int nx = x + dx, ny = y + dy;
    if (!Inside(nx, ny) || CellEquals(nx, ny, boundary)) return;
    x = nx;
    y = ny;
  }
}

int CBArray::VFillFromLine(const std::uint8_t* value, const std::uint8_t* boundary, int x0, int y0, int x1, int y1,
                           std::uint8_t towardRow0, int roundingFlag) {
  if (!value || !boundary || !data_ || !Inside(x0, y0) || !Inside(x1, y1)) return 0;
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const double rounding = roundingFlag == 1 ? 0.0 : 0.5;
  const int dy = towardRow0 ? -1 : 1;
  if (x0 == x1 && bytesPerCell_ == kPixelBytes) {
    // One column (a far wall's fill): its walk starts at its own row, with none of the many columns' set-up.
    const int start = static_cast<int>(std::clamp<std::int64_t>(TruncBounded(y0 + rounding), 0, height_ - 1));
    WalkPixelColumn(CellPtr(x0, start), static_cast<std::ptrdiff_t>(width_) * kPixelBytes, height_, start, dy,
                    LoadPixel(value), LoadPixel(boundary));
    return 1;
  }
  const double slope = x1 == x0 ? 0.0 : static_cast<double>(y1 - y0) / static_cast<double>(x1 - x0);
  // Where each column's walk starts; worked out in column order, as the sum of slopes must be.
  static std::vector<int> startRows;
  startRows.resize(static_cast<std::size_t>(x1 - x0 + 1));
  double row = y0;
  for (int& start : startRows) {
    start = static_cast<int>(std::clamp<std::int64_t>(TruncBounded(row + rounding), 0, height_ - 1));
    row += slope;
  }
  // One column walks faster on its own; the lanes need a whole vector of cells inside each row.
  const std::size_t columns = startRows.size();
  if (bytesPerCell_ == kPixelBytes && columns >= 2 && columns <= static_cast<std::size_t>(kWalkLanes) &&
      x0 + kWalkLanes <= width_) {
    WalkPixelLanes(CellPtr(x0, 0), static_cast<std::ptrdiff_t>(width_) * kPixelBytes, height_, startRows.data(),
                   static_cast<int>(columns), dy, LoadPixel(value), LoadPixel(boundary));
    return 1;
  }
  if (bytesPerCell_ == kPixelBytes && startRows.size() <= kMaxColumnsWalked) {
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width_) * kPixelBytes;
    for (int x = x0; x <= x1; ++x) {
      const int start = startRows[static_cast<std::size_t>(x - x0)];
      WalkPixelColumn(CellPtr(x, start), rowBytes, height_, start, dy, LoadPixel(value), LoadPixel(boundary));
    }
    return 1;
  }
  if (bytesPerCell_ == kPixelBytes) {
    FillColumnsByRows(CellPtr(x0, 0), static_cast<std::ptrdiff_t>(width_) * kPixelBytes, height_, startRows, dy,
                      LoadPixel(value), LoadPixel(boundary));
    return 1;
  }
  for (int x = x0; x <= x1; ++x) WalkFill(x, startRows[static_cast<std::size_t>(x - x0)], 0, dy, value, boundary);
  return 1;
}

int CBArray::HFillFromLine(const std::uint8_t* value, const std::uint8_t* boundary, int x0, int y0, int x1, int y1,
                           std::uint8_t towardColumn0, int roundingFlag) {
  if (!value || !boundary || !data_ || !Inside(x0, y0) || !Inside(x1, y1)) return 0;
  if (y1 < y0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const double rounding = roundingFlag == 1 ? 0.0 : 0.5;
  const double slope = y1 == y0 ? 0.0 : static_cast<double>(x1 - x0) / static_cast<double>(y1 - y0);
  double column = x0;
  for (int y = y0; y <= y1; ++y) {
    int x = static_cast<int>(std::clamp<std::int64_t>(TruncBounded(column + rounding), 0, width_ - 1));
    WalkFill(x, y, towardColumn0 ? -1 : 1, 0, value, boundary);
    column += slope;
  }
  return 1;
}

int CBArray::HFillFromVLine(const std::uint8_t* value, const std::uint8_t* boundary, int x, int y0, int y1,
                            std::uint8_t side) {
  if (!value || !boundary || !data_ || !Inside(x, y0) || !Inside(x, y1)) return 0;
  if (y1 < y0) std::swap(y0, y1);
  if (side == 0 || side == 2) {
    for (int y = y0; y <= y1; ++y) WalkFill(x, y, 1, 0, value, boundary);
  }
  if (side != 0) {
    for (int y = y0; y <= y1; ++y) WalkFill(x, y, -1, 0, value, boundary);
  }
  return 1;
}

int CBArray::BlitCore(const CBArray& source, int x, int y, float xScale, float yScale, const std::uint8_t* key,
                      bool mirror) {
  if (!source.data_ || source.ByteSize() <= 0 || source.bytesPerCell_ != bytesPerCell_) return 0;
  if (!data_ || !std::isfinite(xScale) || !std::isfinite(yScale)) return 0;
  const std::size_t bpc = static_cast<std::size_t>(bytesPerCell_);
  const int sw = source.width_, sh = source.height_;

  if (xScale == 1.0f && yScale == 1.0f && !key && !mirror) {
    // One cell per cell: whole clipped rows at a time.
    const std::int64_t c0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x));
    const std::int64_t c1 = std::min<std::int64_t>(sw, static_cast<std::int64_t>(width_) - x);
    if (c1 <= c0) return 1;
    for (int i = 0; i < sh; ++i) {
      const std::int64_t row = static_cast<std::int64_t>(y) + i;
      if (row < 0 || row >= height_) continue;
      std::memmove(CellPtr(static_cast<int>(x + c0), static_cast<int>(row)),
                   source.CellPtr(static_cast<int>(c0), i), static_cast<std::size_t>(c1 - c0) * bpc);
    }
    return 1;
  }

  const int bw = BlockSide(xScale, width_), bh = BlockSide(yScale, height_);
  for (int i = 0; i < sh; ++i) {
    const std::int64_t py = static_cast<std::int64_t>(y) + TruncBounded(yScale * static_cast<float>(i));
    if (py + bh <= 0 || py >= height_) continue;
    for (int j = 0; j < sw; ++j) {
      const std::uint8_t* cell = source.CellPtr(mirror ? sw - 1 - j : j, i);
      if (key && std::memcmp(cell, key, bpc) == 0) continue;
      const std::int64_t px = static_cast<std::int64_t>(x) + TruncBounded(xScale * static_cast<float>(j));
      if (px + bw <= 0 || px >= width_) continue;
      PutBlock(static_cast<int>(px), static_cast<int>(py), bw, bh, cell);
    }
  }
  return 1;
}

int CBArray::BlitScaled(const CBArray& source, int x, int y, float xScale, float yScale, const std::uint8_t* key) {
  return BlitCore(source, x, y, xScale, yScale, key, false);
}

int CBArray::BlitScaledEx(const CBArray& source, int x, int y, float xScale, float yScale, const std::uint8_t* key,
                          std::uint8_t mirror) {
  return BlitCore(source, x, y, xScale, yScale, key, mirror == 1);
}

int CBArray::CopyNonKeyCells(const std::uint8_t* source, const std::uint8_t* key) {
  if (!source || !key || !data_) return 0;
  const std::size_t bpc = static_cast<std::size_t>(bytesPerCell_);
  const std::int64_t count = static_cast<std::int64_t>(width_) * height_;
  for (std::int64_t n = 0; n < count; ++n) {
    const std::uint8_t* cell = source + n * bpc;
    if (std::memcmp(cell, key, bpc) != 0) std::memcpy(data_ + n * bpc, cell, bpc);
  }
  return 1;
}

int CBArray::CopyRect(const CBArray& source, int destX, int destY, int sourceX0, int sourceY0, int sourceX1,
                      int sourceY1) {
  if (!source.data_ || source.ByteSize() <= 0 || source.bytesPerCell_ != bytesPerCell_ || !data_) return 0;
  const std::int64_t sx = std::min(sourceX0, sourceX1), sy = std::min(sourceY0, sourceY1);
  const std::int64_t cols = static_cast<std::int64_t>(std::max(sourceX0, sourceX1)) - sx + 1;
  const std::int64_t rows = static_cast<std::int64_t>(std::max(sourceY0, sourceY1)) - sy + 1;
  // Offsets (c, r) into the rectangle that are inside both the source and the target.
  const std::int64_t c0 = std::max<std::int64_t>({0, -sx, -static_cast<std::int64_t>(destX)});
  const std::int64_t c1 = std::min<std::int64_t>({cols, source.width_ - sx, width_ - static_cast<std::int64_t>(destX)});
  const std::int64_t r0 = std::max<std::int64_t>({0, -sy, -static_cast<std::int64_t>(destY)});
  const std::int64_t r1 =
      std::min<std::int64_t>({rows, source.height_ - sy, height_ - static_cast<std::int64_t>(destY)});
  if (c1 <= c0 || r1 <= r0) return 1;
  const std::size_t bytes = static_cast<std::size_t>(c1 - c0) * static_cast<std::size_t>(bytesPerCell_);
  for (std::int64_t r = r0; r < r1; ++r) {
    std::memmove(CellPtr(static_cast<int>(destX + c0), static_cast<int>(destY + r)),
                 source.CellPtr(static_cast<int>(sx + c0), static_cast<int>(sy + r)), bytes);
  }
  return 1;
}

int CBArray::PatternCore(int x, int y, int w, int h, const std::uint8_t* value, int columnGap, int rowGap,
                         int columnOffset, int rowOffset, float xScale, float yScale) {
  const int bw = BlockSide(xScale, width_), bh = BlockSide(yScale, height_);
  const bool plain = xScale == 1.0f && yScale == 1.0f;
  for (int j = rowOffset; j < h; j += rowGap + 1) {
    for (int l = columnOffset; l < w; l += columnGap + 1) {
      if (plain) {
        Put(x + l, y + j, value);
        continue;
      }
      const std::int64_t px = static_cast<std::int64_t>(x) + TruncBounded(xScale * static_cast<float>(l));
      const std::int64_t py = static_cast<std::int64_t>(y) + TruncBounded(yScale * static_cast<float>(j));
      if (px + bw <= 0 || px >= width_ || py + bh <= 0 || py >= height_) continue;
      PutBlock(static_cast<int>(px), static_cast<int>(py), bw, bh, value);
    }
  }
  return 1;
}

int CBArray::DrawPattern(int x, int y, int w, int h, const std::uint8_t* value, std::uint8_t columnGap,
                         std::uint8_t rowGap, std::uint8_t columnOffset, std::uint8_t rowOffset) {
  if (!value || !data_ || !Inside(x, y) || w < 0 || h < 0) return 0;
  if (static_cast<std::int64_t>(x) + w - 1 >= width_ || static_cast<std::int64_t>(y) + h - 1 >= height_) return 0;
  return PatternCore(x, y, w, h, value, columnGap, rowGap, columnOffset, rowOffset, 1.0f, 1.0f);
}

int CBArray::DrawPatternScaled(int x, int y, int w, int h, const std::uint8_t* value, std::uint8_t columnGap,
                               std::uint8_t rowGap, std::uint8_t columnOffset, std::uint8_t rowOffset, float xScale,
                               float yScale) {
  if (!value || !data_ || !Inside(x, y) || w < 0 || h < 0) return 0;
  if (!std::isfinite(xScale) || !std::isfinite(yScale)) return 0;
  if (!(static_cast<double>(width_) > static_cast<double>(w) * xScale + x - 1) ||
      !(static_cast<double>(height_) > static_cast<double>(h) * yScale + y - 1)) {
    return 0;
  }
  // Small scales let the rectangle be far larger than the target; its dot count is bounded instead.
  constexpr std::int64_t kMaxDots = std::int64_t{1} << 26;
  const std::int64_t columns = w > columnOffset ? (w - columnOffset + columnGap) / (columnGap + 1) : 0;
  const std::int64_t rows = h > rowOffset ? (h - rowOffset + rowGap) / (rowGap + 1) : 0;
  if (columns * rows > kMaxDots) return 0;
  return PatternCore(x, y, w, h, value, columnGap, rowGap, columnOffset, rowOffset, xScale, yScale);
}

int CBArray::ReplaceCells(const std::uint8_t* oldValue, const std::uint8_t* newValue) {
  if (!oldValue || !newValue) return 0;
  if (!data_) return 1;
  const std::size_t bpc = static_cast<std::size_t>(bytesPerCell_);
  const std::int64_t count = static_cast<std::int64_t>(width_) * height_;
  for (std::int64_t n = 0; n < count; ++n) {
    std::uint8_t* cell = data_ + n * bpc;
    if (std::memcmp(cell, oldValue, bpc) == 0) std::memcpy(cell, newValue, bpc);
  }
  return 1;
}

int CBAFillCircle(CBArray* array, const std::uint8_t* value, int xRadius, int yRadius) {
  // Radii far beyond any array would only spin through runs that are all dropped.
  constexpr int kMaxRadius = 1 << 20;
  if (!array || !value || xRadius < 0 || yRadius < 0 || xRadius > kMaxRadius || yRadius > kMaxRadius) return 0;
  // The steps are laid out for a shape at least as tall as wide; a wider one is drawn the same way on its side.
  const bool turned = xRadius > yRadius;
  const std::int64_t rx = turned ? yRadius : xRadius;
  const std::int64_t ry = turned ? xRadius : yRadius;
  auto across = [&](std::int64_t from, std::int64_t to, std::int64_t line) {
    if (turned) {
      array->DrawVRun(value, RunCoord(line), RunCoord(from), RunCoord(to));
    } else {
      array->DrawHRun(value, RunCoord(from), RunCoord(to), RunCoord(line));
    }
  };
  auto along = [&](std::int64_t line, std::int64_t from, std::int64_t to) {
    if (turned) {
      array->DrawHRun(value, RunCoord(from), RunCoord(to), RunCoord(line));
    } else {
      array->DrawVRun(value, RunCoord(line), RunCoord(from), RunCoord(to));
    }
  };
  const std::int64_t m = rx;
  const std::int64_t v = 2 * (ry - rx);
  if (m > 1) {
    for (std::int64_t i = 1; i <= m; ++i) {
      const std::int64_t g = static_cast<std::int64_t>(std::sqrt(static_cast<double>(m * m - i * i)) + 0.5);
      across(rx - g, rx - 1 + g, rx - i);
      across(rx - g, rx - 1 + g, rx + v + i - 1);
      if (!(g > i + 1)) break;
    }
    for (std::int64_t i = 1; i <= m; ++i) {
      const std::int64_t e = static_cast<std::int64_t>(std::sqrt(static_cast<double>(m * m - i * i)) + 0.5);
      along(rx - i, rx - e, rx - 1 + v + e);
      along(rx + i - 1, rx - e, rx - 1 + v + e);
      if (!(e > i + 1)) break;
    }
  }
  for (std::int64_t i = 1; i <= v - 1; ++i) {
    across(0, 2 * rx - 1, rx + v - 1 - i);
    across(0, 2 * rx - 1, rx + (v + i) / 2);
  }
  return 1;
}

int CBAFillWhiteCircle(CBArray* array) {
  static const std::uint8_t kWhite[4] = {255, 255, 255, 0};
  // The value is one 4-byte pixel; it cannot stand for a larger cell.
  if (!array || array->BytesPerCell() > 4) return 0;
  return CBAFillCircle(array, kWhite, array->Width() / 2, array->Height() / 2);
}

int CBADrawDiagonals(CBArray* array, const std::uint8_t* value) {
  if (!array) return 0;
  const int w = array->Width(), h = array->Height();
  const int down = array->DrawLine(value, 0, 0, w - 1, h - 1);
  const int up = array->DrawLine(value, w - 1, 0, 0, h - 1);
  return down && up ? 1 : 0;
}
