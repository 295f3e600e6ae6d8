// Walks over map cells: the rings around a centre and the straight line from a start.
#include "world/map_iterators.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "world/game_utilities.h"

namespace {

using Cell = std::pair<int, int>;

TEST(CircleIteratorTest, RingOneIsTheFullSquareSideBySideClockwise) {
  CCircleIterator it;
  EXPECT_EQ(it.InitCircleIterator(1, 1), 1);
  it.SetCircleIteratorCentre(10, 20);
  std::vector<Cell> cells;
  int x = 0, y = 0;
  while (it.NextCircleIteratorPos(&x, &y) == kIteratorCell && cells.size() < 100) cells.emplace_back(x, y);
  const std::vector<Cell> expected = {{9, 19},  {10, 19},   // north, west to east
                                      {11, 19}, {11, 20},   // east, north to south
                                      {11, 21}, {10, 21},   // south, east to west
                                      {9, 21},  {9, 20}};   // west, south to north
  EXPECT_EQ(cells, expected);
  // Done stays done.
  EXPECT_EQ(it.NextCircleIteratorPos(&x, &y), kIteratorRingsDone);
  int cx = 0, cy = 0;
  it.GetCircleIteratorCentre(&cx, &cy);
  EXPECT_EQ(Cell(cx, cy), Cell(10, 20));
}

TEST(CircleIteratorTest, RingsGrowToTheMaximumEachAtItsGridDistance) {
  struct Case {
    int start, maximum;
    std::vector<int> ringSizes;  // from the start ring on
  };
  const Case cases[] = {
      {1, 4, {8, 12, 16, 24}},
      {1, 2, {8, 12}},
      {0, 1, {0, 8}},  // ring 0 yields nothing, not the centre
      {0, 0, {0}},
      {3, 1, {16}},  // a start beyond the maximum walks its own ring only
  };
  for (const Case& c : cases) {
    CCircleIterator it;
    it.InitCircleIterator(c.start, c.maximum);
    it.SetCircleIteratorCentre(0, 0);
    std::vector<int> sizes(c.ringSizes.size(), 0);
    std::set<Cell> seen;
    int x = 0, y = 0, guard = 0;
    while (it.NextCircleIteratorPos(&x, &y) == kIteratorCell && ++guard < 1000) {
      const int ring = it.GetCircleIteratorRadius();
      ASSERT_GE(ring - c.start, 0);
      ASSERT_LT(static_cast<std::size_t>(ring - c.start), sizes.size()) << c.start << "-" << c.maximum;
      ++sizes[static_cast<std::size_t>(ring - c.start)];
      EXPECT_EQ(GetDistance(std::abs(x), std::abs(y)), ring) << x << "," << y;
      EXPECT_TRUE(seen.insert({x, y}).second) << "twice: " << x << "," << y;
    }
    EXPECT_EQ(sizes, c.ringSizes) << c.start << "-" << c.maximum;
  }
}

TEST(CircleIteratorTest, RadiiAreClampedToASignedByte) {
  struct Case {
    int radius, maximum;
    int keptRadius, keptMaximum;
  };
  // A CIRCLE power passes its 16-bit value.
  const Case cases[] = {{200, 200, 127, 127}, {65535, 65535, 127, 127}, {-3, -1, 0, 0}, {2, 128, 2, 127}};
  for (const Case& c : cases) {
    CCircleIterator it;
    it.InitCircleIterator(c.radius, c.maximum);
    EXPECT_EQ(it.GetCircleIteratorRadius(), c.keptRadius) << c.radius;
    EXPECT_EQ(it.maximumRadius, c.keptMaximum) << c.maximum;
  }
  // The outermost ring is walked and ends.
  CCircleIterator it;
  it.InitCircleIterator(127, 127);
  int x = 0, y = 0, cells = 0;
  while (it.NextCircleIteratorPos(&x, &y) == kIteratorCell && cells < 10000) ++cells;
  EXPECT_GT(cells, 0);
  EXPECT_LT(cells, 10000);
  it.ClearCircleIterator();
  EXPECT_EQ(it.NextCircleIteratorPos(&x, &y), kIteratorRingsDone);
}

TEST(SLineIteratorTest, TheLineStartsAtItsStartAndStepsInItsDirection) {
  struct Case {
    int direction;
    std::vector<Cell> cells;
  };
  const Case cases[] = {
      {0, {{5, 5}, {5, 4}, {5, 3}}},
      {1, {{5, 5}, {6, 5}, {7, 5}}},
      {2, {{5, 5}, {5, 6}, {5, 7}}},
      {3, {{5, 5}, {4, 5}, {3, 5}}},
  };
  for (const Case& c : cases) {
    CSLineIterator it;
    EXPECT_EQ(it.InitSLineIterator(c.direction, 3), 1);
    it.SetSLineIteratorStart(5, 5);
    std::vector<Cell> cells;
    int x = 0, y = 0;
    while (it.NextSLineIteratorPos(&x, &y) == kIteratorCell && cells.size() < 10) cells.emplace_back(x, y);
    EXPECT_EQ(cells, c.cells) << c.direction;
    EXPECT_EQ(it.NextSLineIteratorPos(&x, &y), kIteratorLineDone);
  }
}

TEST(SLineIteratorTest, ABadDirectionFailsAndInitKeepsTheCount) {
  CSLineIterator it;
  int x = 0, y = 0;
  it.InitSLineIterator(4, 3);
  EXPECT_EQ(it.NextSLineIteratorPos(&x, &y), 0);
  // A length of 0 is done before the direction counts.
  it.InitSLineIterator(4, 0);
  EXPECT_EQ(it.NextSLineIteratorPos(&x, &y), kIteratorLineDone);

  it.InitSLineIterator(1, 2);
  it.SetSLineIteratorStart(0, 0);
  while (it.NextSLineIteratorPos(&x, &y) == kIteratorCell) {
  }
  // A longer line goes on from the cells already returned.
  it.InitSLineIterator(1, 4);
  EXPECT_EQ(it.NextSLineIteratorPos(&x, &y), kIteratorCell);
  EXPECT_EQ(Cell(x, y), Cell(2, 0));
  it.ClearSLineIterator();
  it.InitSLineIterator(2, 1);
  EXPECT_EQ(it.NextSLineIteratorPos(&x, &y), kIteratorCell);
  EXPECT_EQ(Cell(x, y), Cell(0, 0));
}

}  // namespace
