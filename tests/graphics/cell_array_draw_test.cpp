// Cell-array drawing: lines, runs, fills, scaled and keyed copies, patterns, circles, diagonals, clipped at each edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "graphics/cell_array.h"

namespace {

// One-byte cells shown as text: rows[0] is row 0, one character per cell.
CBArray Make(const std::vector<std::string>& rows) {
  CBArray a;
  // The first row sets the width, so there must be at least one row, and no row may be longer than
  // the first or its cells would run into the next.
  a.Create(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 1);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) a.Data()[y * rows[0].size() + x] = rows[y][x];
  }
  return a;
}

CBArray Blank(int w, int h) {
  CBArray a;
  a.Create(w, h, 1);
  a.Fill('.');
  return a;
}

// The inverse of Make, for one-byte cells only, since the width is used as the byte length of a
// row. Row 0 comes first in the list although the drawing code treats it as the bottom, so these
// pictures read upside down.
std::vector<std::string> Rows(const CBArray& a) {
  std::vector<std::string> rows;
  for (int y = 0; y < a.Height(); ++y) {
    rows.emplace_back(reinterpret_cast<const char*>(a.Data()) + y * a.Width(), a.Width());
  }
  return rows;
}

const std::uint8_t kX = 'X';
const std::uint8_t kB = '#';
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(CellArrayDrawTest, LinesRoundAsTold) {
  CBArray a = Blank(5, 3);
  // The slope is 1/2, so y passes through 0, 0.5, 1, 1.5, 2. DrawLine takes the halves up, giving
  // rows 0, 1, 1, 2, 2; the last argument of DrawLineEx below takes them down, giving 0, 0, 1, 1,
  // 2.
  ASSERT_EQ(a.DrawLine(&kX, 0, 0, 4, 2), 1);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{"X....", ".XX..", "...XX"}));
  CBArray b = Blank(5, 3);
  ASSERT_EQ(b.DrawLineEx(&kX, 0, 0, 4, 2, 1), 1);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"XX...", "..XX.", "....X"}));

  // Swapping the ends must not change which cells are drawn.
  CBArray c = Blank(4, 4), d = Blank(4, 4);
  c.DrawLine(&kX, 3, 3, 0, 0);
  d.DrawLine(&kX, 0, 0, 3, 3);
  EXPECT_EQ(Rows(c), Rows(d));
  EXPECT_EQ(Rows(c), (std::vector<std::string>{"X...", ".X..", "..X.", "...X"}));

  CBArray e = Blank(3, 3);
  e.DrawLine(&kX, 2, 2, 2, 2);
  EXPECT_EQ(Rows(e), (std::vector<std::string>{"...", "...", "..X"}));
  // Steep lines walk along y.
  CBArray f = Blank(2, 4);
  // Walking along y gives one cell per row: x is 0, 0.33, 0.67, 1, which rounds to 0, 0, 1, 1.
  // Walking along x would leave two rows empty.
  f.DrawLine(&kX, 0, 0, 1, 3);
  EXPECT_EQ(Rows(f), (std::vector<std::string>{"X.", "X.", ".X", ".X"}));
}

TEST(CellArrayDrawTest, LinesWithAnEndOutsideFailAndDrawNothing) {
  CBArray a = Blank(3, 3);
  // Column 3 is the first one outside a width of 3. Such a line is refused whole, not clipped,
  // which is why the single check at the end expects a blank array.
  EXPECT_EQ(a.DrawLine(&kX, 0, 0, 3, 0), 0);
  EXPECT_EQ(a.DrawLine(&kX, -1, 0, 2, 0), 0);
  EXPECT_EQ(a.DrawLineEx(&kX, 0, 0, 0, 3, 0), 0);
  EXPECT_EQ(a.DrawLine(nullptr, 0, 0, 1, 1), 0);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{"...", "...", "..."}));
}

TEST(CellArrayDrawTest, OffsetLinesAreClippedToTheArray) {
  CBArray a = Blank(4, 4);
  // Slope 1 shifted by 2 cells: (0,2) (1,3), and the rest falls outside.
  ASSERT_EQ(a.DrawLineOffset(&kX, 0, 0, 3, 3, 1, 2.0f), 1);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{"....", "....", "X...", ".X.."}));
  CBArray b = Blank(4, 4);
  // Offsets far beyond the range of int are still valid requests: every cell falls outside,
  // nothing is drawn and the answer is 1. Only the NaN offset below is refused.
  ASSERT_EQ(b.DrawLineOffset(&kX, 0, 3, 3, 0, 1, 1e30f), 1);
  ASSERT_EQ(b.DrawLineOffset(&kX, 0, 3, 3, 0, 1, -1e30f), 1);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"....", "....", "....", "...."}));
  EXPECT_EQ(b.DrawLineOffset(&kX, 0, 0, 3, 3, 0, kNaN), 0);
}

TEST(CellArrayDrawTest, RunsAndBoxes) {
  CBArray a = Blank(4, 3);
  // A run with its ends reversed is empty and still succeeds, unlike FillBox below, which takes
  // its corners in either order.
  EXPECT_EQ(a.DrawHRun(&kX, 2, 1, 0), 1);
  EXPECT_EQ(a.DrawVRun(&kX, 0, 2, 1), 1);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{"....", "....", "...."}));
  // Ends outside the array are refused, even by a single cell.
  EXPECT_EQ(a.DrawHRun(&kX, 0, 4, 0), 0);
  EXPECT_EQ(a.DrawVRun(&kX, 0, -1, 1), 0);
  ASSERT_EQ(a.DrawHRun(&kX, 1, 3, 0), 1);
  ASSERT_EQ(a.DrawVRun(&kB, 0, 0, 2), 1);
  // Corners (3,2) and (2,1) cover columns 2 to 3 and rows 1 to 2, both ends included.
  ASSERT_EQ(a.FillBox(&kX, 3, 2, 2, 1), 1);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{"#XXX", "#.XX", "#.XX"}));
  EXPECT_EQ(a.FillBox(&kX, 0, 0, 4, 0), 0);
}

TEST(CellArrayDrawTest, VerticalFillStopsAtTheBoundaryOrTheEdge) {
  CBArray a = Blank(2, 7);
  a.Data()[2 * 2 + 0] = kB;  // column 0, row 2
  // The 1 after the line's ends fills toward row 0. Column 0 paints rows 5, 4 and 3 and stops at
  // the boundary in row 2, which keeps its colour; column 1 meets none and runs down to row 0. Row
  // 6, behind the line, stays blank.
  ASSERT_EQ(a.VFillFromLine(&kX, &kB, 0, 5, 1, 5, 1, 0), 1);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{".X", ".X", "#X", "XX", "XX", "XX", ".."}));
  CBArray b = Blank(3, 3);
  // The direction 0 fills toward higher rows. The line is given right to left and starts at rows
  // 2, 1 and 0 in columns 0, 1 and 2, so the filled part is a triangle.
  ASSERT_EQ(b.VFillFromLine(&kX, &kB, 2, 0, 0, 2, 0, 0), 1);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"..X", ".XX", "XXX"}));
  // The boundary colour is required, and a line end outside the array is refused as for plain
  // lines.
  EXPECT_EQ(b.VFillFromLine(&kX, nullptr, 0, 0, 1, 1, 0, 0), 0);
  EXPECT_EQ(b.VFillFromLine(&kX, &kB, 0, 0, 3, 1, 0, 0), 0);
}

TEST(CellArrayDrawTest, HorizontalFills) {
  CBArray a = Blank(5, 2);
  a.Data()[4] = kB;  // row 0, column 4
  // Direction 0 fills toward higher columns: row 0 stops before the boundary in column 4, row 1
  // runs to the edge, and column 0 behind the line is untouched.
  ASSERT_EQ(a.HFillFromLine(&kX, &kB, 1, 0, 1, 1, 0, 0), 1);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{".XXX#", ".XXXX"}));
  CBArray b = Blank(5, 1);
  // Direction 2 fills to both sides of the start column, while the 1 used below fills only toward
  // column 0.
  ASSERT_EQ(b.HFillFromVLine(&kX, &kB, 2, 0, 0, 2), 1);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"XXXXX"}));
  CBArray c = Make({"#...#"});
  ASSERT_EQ(c.HFillFromVLine(&kX, &kB, 2, 0, 0, 1), 1);
  EXPECT_EQ(Rows(c), (std::vector<std::string>{"#XX.#"}));
  EXPECT_EQ(c.HFillFromVLine(&kX, &kB, 5, 0, 0, 0), 0);
}

TEST(CellArrayDrawTest, ScaledBlitsMakeBlocks) {
  CBArray src = Make({"ab", "cd"});
  CBArray a = Blank(5, 4);
  ASSERT_EQ(a.BlitScaled(src, 1, 0, 2.0f, 2.0f, nullptr), 1);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{".aabb", ".aabb", ".ccdd", ".ccdd"}));

  CBArray b = Blank(3, 1);
  CBArray row = Make({"abcd"});
  // At half scale two source cells share each target cell and the later one shows: a and b give b,
  // c and d give d. The single row, though half a cell high, is still drawn.
  ASSERT_EQ(b.BlitScaled(row, 0, 0, 0.5f, 0.5f, nullptr), 1);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"bd."}));

  const std::uint8_t key = 'b';
  CBArray c = Blank(2, 2);
  // Source cells equal to the key are skipped, so the target keeps its own cell where b would go.
  ASSERT_EQ(c.BlitScaled(src, 0, 0, 1.0f, 1.0f, &key), 1);
  EXPECT_EQ(Rows(c), (std::vector<std::string>{"a.", "cd"}));

  CBArray d = Blank(2, 2);
  // The last argument mirrors the source left to right within the same place.
  ASSERT_EQ(d.BlitScaledEx(src, 0, 0, 1.0f, 1.0f, nullptr, 1), 1);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"ba", "dc"}));
}

TEST(CellArrayDrawTest, ScaledBlitsAreClippedAtEveryEdge) {
  CBArray src = Make({"ab", "cd"});
  struct Case {
    const char* what;
    int x, y;
    float sx, sy;
    std::vector<std::string> expected;
  };
  // Each case succeeds, even where no cell lands inside. For "scaled over the left", x = -3 at
  // scale 2 puts a on columns -3 and -2 and b on -1 and 0, so only half of b is seen. With
  // negative scales the cells run from (x, y) toward lower columns and rows.
  const Case cases[] = {
      {"left and bottom", -1, -1, 1, 1, {"d..", "...", "..."}},
      {"right and top", 2, 2, 1, 1, {"...", "...", "..a"}},
      {"scaled over the left", -3, 0, 2, 1, {"b..", "d..", "..."}},
      {"scaled over the top", 0, 1, 1, 2, {"...", "ab.", "ab."}},
      {"far away", 1000000, -1000000, 1, 1, {"...", "...", "..."}},
      {"huge scale", 0, 0, 1e30f, 1e30f, {"aaa", "aaa", "aaa"}},
      {"negative scales mirror", 2, 2, -1, -1, {"...", ".dc", ".ba"}},
      {"negative scale, left of the target", -1, 0, -1, 1, {"...", "...", "..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBArray a = Blank(3, 3);
    EXPECT_EQ(a.BlitScaled(src, c.x, c.y, c.sx, c.sy, nullptr), 1);
    EXPECT_EQ(Rows(a), c.expected);
  }
  CBArray a = Blank(3, 3);
  // A scale must be finite; the 1e30 above is, so it was accepted.
  EXPECT_EQ(a.BlitScaled(src, 0, 0, kNaN, 1, nullptr), 0);
  EXPECT_EQ(a.BlitScaled(src, 0, 0, 1, kInf, nullptr), 0);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{"...", "...", "..."}));
  CBArray wide;
  // Source and target need the same cell size, and an array that was never created cannot be a
  // source.
  wide.Create(1, 1, 2);
  EXPECT_EQ(a.BlitScaled(wide, 0, 0, 1, 1, nullptr), 0);
  CBArray none;
  EXPECT_EQ(a.BlitScaled(none, 0, 0, 1, 1, nullptr), 0);
}

TEST(CellArrayDrawTest, KeyedCopyAndReplacement) {
  CBArray a = Make({"abc"});
  // The source is a bare pointer with no size, so it must hold as many cells as the array, here 3.
  const std::uint8_t source[3] = {'x', 'k', 'y'};
  const std::uint8_t key = 'k';
  ASSERT_EQ(a.CopyNonKeyCells(source, &key), 1);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{"xby"}));
  EXPECT_EQ(a.CopyNonKeyCells(nullptr, &key), 0);
  const std::uint8_t from = 'x', to = 'z';
  // Replaces matching cells in place; the kept b and the copied y do not match and stay.
  ASSERT_EQ(a.ReplaceCells(&from, &to), 1);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{"zby"}));
  EXPECT_EQ(a.ReplaceCells(&from, nullptr), 0);
}

TEST(CellArrayDrawTest, RectangleCopiesAreClipped) {
  CBArray src = Make({"abcd", "efgh"});
  struct Case {
    const char* what;
    int dx, dy, x0, y0, x1, y1;
    std::vector<std::string> expected;
  };
  // The source corners are both included and may come in either order. The destination is where
  // the lower corner goes, so cutting cells off the left must not shift the rest: at dx = -2, a
  // and b are lost and c lands in column 0.
  const Case cases[] = {
      {"corners in either order", 0, 0, 2, 1, 1, 0, {"bc.", "fg.", "..."}},
      {"cut at the right edge", 1, 2, 0, 0, 3, 0, {"...", "...", ".ab"}},
      {"destination left of the target", -2, 0, 0, 0, 3, 1, {"cd.", "gh.", "..."}},
      {"source rectangle beyond the source", 0, 0, 2, 0, 9, 5, {"cd.", "gh.", "..."}},
      {"destination beyond the target", 3, 0, 0, 0, 3, 1, {"...", "...", "..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBArray a = Blank(3, 3);
    EXPECT_EQ(a.CopyRect(src, c.dx, c.dy, c.x0, c.y0, c.x1, c.y1), 1);
    EXPECT_EQ(Rows(a), c.expected);
  }
  // With a source corner at (-1, -1), only source cell (0, 0) has a place: destination (2, 2).
  CBArray a = Blank(3, 3);
  a.CopyRect(src, 1, 1, -1, -1, 0, 0);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{"...", "...", "..a"}));
}

TEST(CellArrayDrawTest, DotPatterns) {
  CBArray a = Blank(5, 5);
  // The arguments are origin, size, colour, gaps and start offsets. A gap of 1 makes a step of 2,
  // so dots fall at 0 and 2; 4 is already outside the 4-cell size.
  ASSERT_EQ(a.DrawPattern(0, 0, 4, 4, &kX, 1, 1, 0, 0), 1);
  EXPECT_EQ(Rows(a), (std::vector<std::string>{"X.X..", ".....", "X.X..", ".....", "....."}));
  CBArray b = Blank(5, 3);
  // The column offset 1 from origin 1 puts the first dot at x = 2, and a gap of 2 puts the next at
  // 5, outside the rectangle. Rows start at 1 and have no gap.
  ASSERT_EQ(b.DrawPattern(1, 0, 4, 3, &kX, 2, 0, 1, 1), 1);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{".....", "..X..", "..X.."}));
  // Columns 1 to 5 do not fit a width of 5, and a pattern that does not fit is refused, not
  // clipped.
  EXPECT_EQ(b.DrawPattern(1, 0, 5, 3, &kX, 0, 0, 0, 0), 0);
  EXPECT_EQ(b.DrawPattern(0, 0, -1, 1, &kX, 0, 0, 0, 0), 0);

  CBArray c = Blank(4, 4);
  // Size, gaps and offsets count unscaled cells. With size 2 and gap 1 only the dot at (0, 0)
  // fits, and scale 2 makes it a 2 x 2 block.
  ASSERT_EQ(c.DrawPatternScaled(0, 0, 2, 2, &kX, 1, 1, 0, 0, 2.0f, 2.0f), 1);
  EXPECT_EQ(Rows(c), (std::vector<std::string>{"XX..", "XX..", "....", "...."}));
  CBArray d = Blank(4, 4);
  ASSERT_EQ(d.DrawPatternScaled(3, 3, 2, 2, &kX, 0, 0, 0, 0, -2.0f, -2.0f), 1);
    // Negative scales place the dots leftward and downward, each one cell (the block side is at least 1).
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"....", ".X.X", "....", ".X.X"}));
  // Three cells at scale 2 need 6 columns where only 4 exist.
  EXPECT_EQ(d.DrawPatternScaled(0, 0, 3, 1, &kX, 0, 0, 0, 0, 2.0f, 1.0f), 0);
  EXPECT_EQ(d.DrawPatternScaled(0, 0, 1, 1, &kX, 0, 0, 0, 0, kNaN, 1.0f), 0);
  // A tiny scale admits a vast rectangle; it is refused rather than walked dot by dot.
  EXPECT_EQ(d.DrawPatternScaled(0, 0, 1 << 30, 1 << 30, &kX, 0, 0, 0, 0, 1e-12f, 1e-12f), 0);
  // About 4 million dots are still walked. 2^20 columns at 1e-9 shrink to about 0.001 of a cell,
  // so they all land in column 0; cell 0 was blank before, so finding it drawn proves the call
  // painted.
  EXPECT_EQ(d.DrawPatternScaled(0, 0, 1 << 20, 4, &kX, 0, 0, 0, 0, 1e-9f, 1.0f), 1);
  EXPECT_EQ(d.Data()[0], kX);
}

TEST(CellArrayDrawTest, WhiteCircleOnA4x4Image) {
  CBArray a;
  ASSERT_EQ(a.Create(4, 4, 4), 1);
  // Fill sets every byte of a cell, so untouched cells read 1 in the first and the fourth byte
  // alike.
  a.Fill(1);
  ASSERT_EQ(CBAFillWhiteCircle(&a), 1);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      std::uint8_t cell[4];
      a.GetCell(cell, x, y);
      const bool corner = (x == 0 || x == 3) && (y == 0 || y == 3);
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(cell[0], corner ? 1 : 255);
      // White is written with a zero fourth byte, so all four bytes of the cell are replaced.
      EXPECT_EQ(cell[3], corner ? 1 : 0);
    }
  }
}

TEST(CellArrayDrawTest, DiagonalsCrossTheArrayCornerToCorner) {
  CBArray square = Blank(4, 4), wide = Blank(5, 3);
  ASSERT_EQ(CBADrawDiagonals(&square, &kX), 1);
  EXPECT_EQ(Rows(square), (std::vector<std::string>{"X..X", ".XX.", ".XX.", "X..X"}));
  // On 5 x 3 the slopes are 1/2 and both diagonals take halves up: the rising one visits rows 0,
  // 1, 1, 2, 2 and the falling one 2, 2, 1, 1, 0. Together they give the uneven bottom and top
  // rows below.
  ASSERT_EQ(CBADrawDiagonals(&wide, &kX), 1);
  EXPECT_EQ(Rows(wide), (std::vector<std::string>{"X...X", ".XXX.", "XX.XX"}));
  CBArray empty;
  EXPECT_EQ(CBADrawDiagonals(&empty, &kX), 0);
  EXPECT_EQ(CBADrawDiagonals(nullptr, &kX), 0);
  EXPECT_EQ(CBADrawDiagonals(&square, nullptr), 0);
}

TEST(CellArrayDrawTest, CirclesOfTallAndWideArraysMatchTurned) {
  CBArray tall = Blank(6, 10), wide = Blank(10, 6);
  // The two arrays and their last two arguments are the same with x and y exchanged, so cell (x,
  // y) of one must equal (y, x) of the other.
  ASSERT_EQ(CBAFillCircle(&tall, &kX, 3, 5), 1);
  ASSERT_EQ(CBAFillCircle(&wide, &kX, 5, 3), 1);
  int filled = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(tall.Data()[y * 6 + x], wide.Data()[x * 10 + y]);
      filled += tall.Data()[y * 6 + x] == kX;
    }
  }
  // More than half of the 60 cells must be filled, or two blank arrays would pass the comparison.
  // The corner check rules out a completely filled one.
  EXPECT_GT(filled, 30);
  EXPECT_EQ(tall.Data()[0], '.');
  CBArray small = Blank(3, 3);
  // Values far larger than the array are accepted up to some limit: 2^20 works, while 2^30 and
  // negative ones are refused.
  EXPECT_EQ(CBAFillCircle(&small, &kX, 1 << 20, 1 << 20), 1);
  EXPECT_EQ(CBAFillCircle(&small, &kX, -1, 2), 0);
  EXPECT_EQ(CBAFillCircle(&small, &kX, 1 << 30, 1), 0);
}

// Pixels are drawn through whole-pixel loops, other cell sizes byte by byte. The same random drawing on a 4-byte
// image and on a 1-byte array of palette indices must give the same picture and the same answers. Two of the
// colours differ only in their fourth byte, so a boundary or key must match all four bytes.
TEST(CellArrayDrawTest, PixelsAndOneByteCellsDrawAlike) {
  constexpr int kColours = 5;
  const std::uint8_t palette[kColours][4] = {
      {0, 0, 0, 0}, {9, 8, 7, 0}, {9, 8, 7, 1}, {255, 255, 255, 0}, {1, 2, 3, 4}};
  // The fixed seed repeats the same rounds on each run, so the round named in a failure can be
  // found again.
  std::mt19937 random(11);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // The two forms of one array, filled with random colours.
  struct Pair {
    // Cell i of pixels must hold the palette entry whose number is in cell i of indices. make sets
    // this up and same checks it after each drawing.
    CBArray pixels, indices;
  };
  auto make = [&](int w, int h) {
    Pair p;
    p.pixels.Create(w, h, 4);
    p.indices.Create(w, h, 1);
    for (int i = 0; i < w * h; ++i) {
      // Mostly one colour, so fills run a while before they meet a boundary.
      const int c = pick(4) ? 0 : pick(kColours);
      // The index is 0 for three picks in four and for a fifth of the rest, so about 80 percent of
      // the cells share one colour.
      p.indices.Data()[i] = static_cast<std::uint8_t>(c);
      std::memcpy(p.pixels.Data() + 4 * i, palette[c], 4);
    }
    return p;
  };
  auto same = [&](const Pair& p) {
    for (int i = 0; i < p.indices.Width() * p.indices.Height(); ++i) {
      if (std::memcmp(p.pixels.Data() + 4 * i, palette[p.indices.Data()[i]], 4) != 0) return false;
    }
    return true;
  };
  for (int round = 0; round < 1000; ++round) {
    const int w = 1 + pick(40), h = 1 + pick(70);
    Pair p = make(w, h);
    const Pair source = make(1 + pick(6), 1 + pick(6));
    // The drawing colour and the boundary or key may come out equal, which tests fills that stop
    // on their own colour.
    const int v = pick(kColours), b = pick(kColours);
    const std::uint8_t vi = static_cast<std::uint8_t>(v), bi = static_cast<std::uint8_t>(b);
    // Coordinates mostly inside, sometimes just outside, so the refusals are compared too.
    auto x = [&] { return pick(w + 2) - 1; };
    // Gives -1 to h, one row too far on either side.
    auto y = [&] { return pick(h + 2) - 1; };
    const int x0 = x(), y0 = y(), x1 = x(), y1 = y();
    // One value from 0 to 2 stands in for direction, rounding, key and mirror, depending on the
    // operation.
    const std::uint8_t flag = static_cast<std::uint8_t>(pick(3));
    // Scales run from -2 to 4 in steps of a half, so zero and mirroring scales occur as well.
    const float sx = static_cast<float>(pick(13) - 4) / 2.0f, sy = static_cast<float>(pick(13) - 4) / 2.0f;
    const int pw = pick(5), ph = pick(5);
    const int op = pick(10);
    SCOPED_TRACE(testing::Message() << "round " << round << " op " << op);
    // Runs the same drawing on both forms, each with its own kind of colour, and compares the
    // answers. The pictures are compared after the switch.
    auto both = [&](auto draw) { EXPECT_EQ(draw(p.pixels, palette[v], palette[b]), draw(p.indices, &vi, &bi)); };
    switch (op) {
      case 0: both([&](CBArray& a, auto* c, auto*) { return a.DrawLineEx(c, x0, y0, x1, y1, flag); }); break;
      case 1: both([&](CBArray& a, auto* c, auto*) { return a.FillBox(c, x0, y0, x1, y1); }); break;
      case 2: both([&](CBArray& a, auto* c, auto* k) { return a.VFillFromLine(c, k, x0, y0, x1, y1, flag, flag); });
        break;
      case 3: both([&](CBArray& a, auto* c, auto* k) { return a.HFillFromLine(c, k, x0, y0, x1, y1, flag, flag); });
        break;
      case 4: both([&](CBArray& a, auto* c, auto* k) { return a.HFillFromVLine(c, k, x0, y0, y1, flag); }); break;
      case 5:
        both([&](CBArray& a, auto*, auto* k) {
          // The source must have the target's cell size or the blit is refused. Flag 0 copies
          // without a key, 1 with a key, and 2 with a key and mirrored.
          const CBArray& from = a.BytesPerCell() == 4 ? source.pixels : source.indices;
          return a.BlitScaledEx(from, x0, y0, sx, sy, flag ? k : nullptr, flag == 2);
        });
        break;
      case 6: both([&](CBArray& a, auto* c, auto*) { return a.DrawHRun(c, x0, x1, y0) + a.DrawVRun(c, x0, y0, y1); });
        break;
      case 7:
        both([&](CBArray& a, auto* c, auto*) {
          // The absolute scales run from 0 to 4, and the pattern sizes from 0 to 4 include empty
          // ones.
          return a.DrawPatternScaled(x0, y0, pw, ph, c, flag, 1, 0, flag, std::abs(sx), std::abs(sy));
        });
        break;
      case 8: both([&](CBArray& a, auto* c, auto*) { return CBAFillCircle(&a, c, w / 2, h / 2); }); break;
      default: both([&](CBArray& a, auto* c, auto*) { return a.DrawLineOffset(c, x0, y0, x1, y1, flag, sx); }); break;
    }
    ASSERT_TRUE(same(p));
  }
  // A steep wide fill on the boundary colour: each walk stops after its first cell, and rows lie between starts.
  Pair steep = make(16, 40);
  // Palette entry 0 is four zero bytes, so clearing both forms keeps them equal and makes the
  // whole array the boundary colour.
  steep.pixels.Fill(0);
  steep.indices.Fill(0);
  const std::uint8_t one = 1, zero = 0;
  // The line climbs 39 rows over 15 columns, 2.6 per column, so neighbouring walks start 2 or 3
  // rows apart.
  ASSERT_EQ(steep.pixels.VFillFromLine(palette[1], palette[0], 0, 0, 15, 39, 0, 0), 1);
  ASSERT_EQ(steep.indices.VFillFromLine(&one, &zero, 0, 0, 15, 39, 0, 0), 1);
  EXPECT_TRUE(same(steep));
  // Narrow fills (far walls) from every column, the right edge included: up and down, both roundings, on the
  // boundary colour and off it.
  constexpr int kNarrowWidth = 9, kNarrowHeight = 50;
  for (int x0 = 0; x0 < kNarrowWidth; ++x0) {
    // Widths run from 1 to 5 and stop at the right edge: from column 7 only 1 and 2 are tried.
    for (int n = 1; n <= 5 && x0 + n <= kNarrowWidth; ++n) {
      for (int round = 0; round < 8; ++round) {
        Pair q = make(kNarrowWidth, kNarrowHeight);
        // The 8 rounds combine three switches: odd rounds make the boundary the drawing colour,
        // the next bit is the direction and the highest the rounding. Round 5 is thus boundary on
        // the colour, direction 0, rounding 1.
        const int v = pick(kColours), b = round % 2 ? v : pick(kColours);
        const std::uint8_t vi = static_cast<std::uint8_t>(v), bi = static_cast<std::uint8_t>(b);
        const std::uint8_t toward = static_cast<std::uint8_t>(round / 2 % 2);
        const int rounding = round / 4, y0 = pick(kNarrowHeight), y1 = pick(kNarrowHeight), x1 = x0 + n - 1;
        SCOPED_TRACE(testing::Message() << "narrow " << x0 << "+" << n << " round " << round);
        // All coordinates here lie inside, so both forms must succeed outright, not merely agree.
        EXPECT_EQ(q.pixels.VFillFromLine(palette[v], palette[b], x0, y0, x1, y1, toward, rounding), 1);
        EXPECT_EQ(q.indices.VFillFromLine(&vi, &bi, x0, y0, x1, y1, toward, rounding), 1);
        ASSERT_TRUE(same(q));
      }
    }
  }
}

}  // namespace
