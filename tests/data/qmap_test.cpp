// The per-cell object index: stacks, unlinking, pool growth, triggers and bounds.
#include "data/qmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The (kind, index) pairs of a cell from the top down.
std::vector<std::pair<int, int>> Stack(const CQMap& qmap, int x, int y) {
  std::vector<std::pair<int, int>> out;
  const CQMapCell* cell = qmap.GetQMapCell(x, y);
  for (std::uint16_t h = cell ? cell->top : 0; h != 0 && out.size() < 100;) {
    const CQMapNode* node = const_cast<CQMap&>(qmap).GetQMapEntry(h, 0, 0);
    out.emplace_back(node->kind, node->index);
    h = node->next;
  }
  return out;
}

using Entries = std::vector<std::pair<int, int>>;

TEST(QMapTest, PushedEntriesStackTopFirstAndUnlinkReportsDepth) {
  CQMap qmap;
  ASSERT_EQ(qmap.SetupQMap(8, 6, 4), 1);
  CQMapNode* a = qmap.AddQMapEntry(3, 2, 4, 1);
  CQMapNode* b = qmap.AddQMapEntry(3, 2, 1, 2);
  ASSERT_NE(qmap.AddQMapEntry(3, 2, 2, 3), nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Stack(qmap, 3, 2), (Entries{{2, 3}, {1, 2}, {4, 1}}));
  EXPECT_EQ(qmap.GetQMapTopEntry(3, 2, 2)->index, 3);
  EXPECT_EQ(qmap.GetQMapTopEntry(3, 2, 1), nullptr);

  int depth = -1;
  EXPECT_NE(qmap.UnlinkQMapEntry(&depth, 3, 2, b, 1), 0);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(Stack(qmap, 3, 2), (Entries{{2, 3}, {4, 1}}));
  EXPECT_NE(qmap.UnlinkQMapEntry(&depth, 3, 2, a, 0), 0);
  EXPECT_EQ(depth, 1);
  delete qmap.GetQMapEntry(1, 0, 1);  // a was left in the pool; take and free it

  EXPECT_EQ(qmap.PopFreeQMapEntry(3, 2), 1);
  EXPECT_EQ(qmap.IsQMapCellEmpty(3, 2), 1);
  EXPECT_EQ(qmap.PopFreeQMapEntry(3, 2), 0);
  EXPECT_EQ(qmap.IsQMapCellEmpty(9, 2), 0);  // outside the map is not "empty"
}

TEST(QMapTest, UnlinkObjectWithKindZeroTakesTheFirstMatchingIndexFromTheTop) {
  CQMap qmap;
  ASSERT_EQ(qmap.SetupQMap(4, 4, 8), 1);
  qmap.AddQMapEntry(1, 1, 4, 5);
  qmap.AddQMapEntry(1, 1, 1, 5);
  qmap.AddQMapEntry(1, 1, 3, 7);
  int depth = -1;
  EXPECT_NE(qmap.UnlinkQMapObject(&depth, 1, 1, 0, 5, 1), 0);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(Stack(qmap, 1, 1), (Entries{{3, 7}, {4, 5}}));
  EXPECT_EQ(qmap.UnlinkQMapObject(&depth, 1, 1, 1, 5, 1), 0);  // no creature 5 left
}

TEST(QMapTest, PoolGrowsByItsStepAndStopsAtTheLargestHandle) {
  struct Case {
    int initial;
    int grownTo;
  } cases[] = {{1000, 1256}, {10, 20}, {0, 1}};
  for (const Case& c : cases) {
    CQMap qmap;
    ASSERT_EQ(qmap.SetupQMap(2, 2, c.initial), 1);
    for (int i = 0; i <= c.initial; ++i) ASSERT_NE(qmap.AddQMapEntry(0, 0, 4, 1), nullptr);
    EXPECT_EQ(qmap.GetPoolSize(), c.grownTo) << c.initial;
  }
  CQMap full;
  ASSERT_EQ(full.SetupQMap(1, 1, 70000), 1);
  EXPECT_EQ(full.GetPoolSize(), kMaxQMapNodes);
  std::uint16_t handle = 0;
  for (int i = 0; i < kMaxQMapNodes; ++i) ASSERT_NE(full.NewQMapEntry(&handle, 1, 1), nullptr);
  EXPECT_EQ(handle, kMaxQMapNodes);
  EXPECT_EQ(full.NewQMapEntry(&handle, 1, 1), nullptr);
  // A freed position is taken again.
  ASSERT_NE(full.PushQMapEntry(0, 0, 17, nullptr), 0);
  EXPECT_EQ(full.PopFreeQMapEntry(0, 0), 1);
  ASSERT_NE(full.NewQMapEntry(&handle, 1, 1), nullptr);
  EXPECT_EQ(handle, 17);
}

TEST(QMapTest, DetachedNodeGivenBackTakesItsPositionAgain) {
  CQMap qmap;
  ASSERT_EQ(qmap.SetupQMap(4, 4, 4), 1);
  std::uint16_t handle = 0;
  ASSERT_NE(qmap.NewQMapEntry(&handle, 2, 9), nullptr);
  std::unique_ptr<CQMapNode> node = qmap.DetachQMapEntry(handle);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(qmap.GetQMapEntry(handle, 0, 0), nullptr);
  EXPECT_EQ(qmap.PushQMapEntry(2, 2, handle, nullptr), 0);  // nothing at the handle
  ASSERT_EQ(qmap.PushQMapEntry(2, 2, handle, node.get()), 1);
  static_cast<void>(node.release());
  EXPECT_EQ(qmap.GetQMapTopEntry(2, 2, 2)->index, 9);
  // A handle that names another node is refused.
  CQMapNode stranger;
  EXPECT_EQ(qmap.PushQMapEntry(1, 1, handle, &stranger), 0);
  EXPECT_EQ(qmap.GetQMapEntry(handle, 3, 0), nullptr);  // kind mismatch
}

TEST(QMapTest, TriggersCoverTheirRectangleAndRefuseOffMapCorners) {
  struct Case {
    int x0, y0, x1, y1;
    int result;
    int cells;
  } cases[] = {
      {3, 4, -1, -1, 1, 1}, {2, 2, 4, 3, 1, 6}, {3, 4, 6, -1, 1, 4}, {5, 5, 4, 4, 1, 0},
      {-1, 0, 2, 2, 0, 0},  {0, 0, 10, 2, 0, 0}, {0, 0, 2, 8, 0, 0},
  };
  for (const Case& c : cases) {
    CQMap qmap;
    ASSERT_EQ(qmap.SetupQMap(10, 8, 4), 1);
    EXPECT_EQ(qmap.SetQMapTriggers(7, c.x0, c.y0, c.x1, c.y1), c.result);
    int set = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 10; ++x) {
        set += qmap.GetQMapTrigger(x, y) == 7;
        EXPECT_EQ(qmap.GetQMapTriggerFast(x, y), qmap.GetQMapTrigger(x, y));
      }
    }
    EXPECT_EQ(set, c.cells) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    qmap.ClearQMapTriggers();
    EXPECT_EQ(qmap.GetQMapTrigger(c.x0 < 0 ? 0 : c.x0, c.y0), 0);
  }
}

// Freeing the pool empties every stack, so a node of the next pool never shows on a cell it was not pushed
// on; the cells' triggers stay.
TEST(QMapTest, FreeingThePoolEmptiesTheStacksAndKeepsTheTriggers) {
  CQMap qmap;
  ASSERT_EQ(qmap.SetupQMap(4, 4, 4), 1);
  ASSERT_NE(qmap.AddQMapEntry(1, 1, 1, 7), nullptr);
  ASSERT_EQ(qmap.SetQMapTriggers(9, 1, 1, -1, -1), 1);
  qmap.FreeQMapPool();
  EXPECT_EQ(qmap.IsQMapCellEmpty(1, 1), 1);
  EXPECT_EQ(qmap.GetQMapTrigger(1, 1), 9);
  ASSERT_NE(qmap.AddQMapEntry(2, 2, 4, 3), nullptr);  // takes the first handle again
  EXPECT_EQ(qmap.GetQMapTopEntry(1, 1, 0), nullptr);
  EXPECT_EQ(qmap.PopQMapEntry(1, 1, 1), 0);
  EXPECT_NE(qmap.GetQMapTopEntry(2, 2, 4), nullptr);
}

TEST(QMapTest, CellsOutsideTheMapAndBadSizesAreRefused) {
  CQMap qmap;
  EXPECT_EQ(qmap.SetupQMap(0, 5, 4), 0);
  EXPECT_EQ(qmap.SetupQMap(5, 40000, 4), 0);
  EXPECT_EQ(qmap.AddQMapEntry(0, 0, 1, 1), nullptr);
  ASSERT_EQ(qmap.SetupQMap(5, 3, 4), 1);
  int w = 0, h = 0;
  qmap.GetQMapSize(&w, &h);
  EXPECT_EQ(w * 100 + h, 503);
  for (auto [x, y] : {std::pair{5, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(qmap.AddQMapEntry(x, y, 1, 1), nullptr);
    EXPECT_EQ(qmap.GetQMapTrigger(x, y), 0);
    EXPECT_EQ(qmap.PopQMapEntry(x, y, 1), 0);
  }
  // A refused push leaves no node behind in the pool.
  std::uint16_t handle = 0;
  ASSERT_NE(qmap.NewQMapEntry(&handle, 1, 1), nullptr);
  EXPECT_EQ(handle, 1);
  qmap.FreeQMapPool();
  EXPECT_EQ(qmap.GetPoolSize(), 0);
  EXPECT_NE(qmap.AddQMapEntry(1, 1, 1, 1), nullptr);  // the pool grows again from nothing
}

// Every cell of a large map keeps its own record (entry and trigger), however many records the map holds;
// a second set-up starts from empty cells, and its cells are filled again.
TEST(QMapTest, EveryCellOfALargeMapKeepsItsOwnRecord) {
  constexpr int kSide = 40;
  CQMap qmap;
  for (int setup = 0; setup < 2; ++setup) {
    ASSERT_EQ(qmap.SetupQMap(kSide, kSide, 16), 1);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        ASSERT_TRUE(qmap.IsQMapCellEmpty(x, y));
        ASSERT_EQ(qmap.GetQMapTrigger(x, y), 0);
      }
    }
    // Column by column, so the records are made in another order than the cells lie in.
    for (int x = 0; x < kSide; ++x) {
      for (int y = 0; y < kSide; ++y) {
        const auto cell = static_cast<std::uint16_t>(1 + x + y * kSide);
        if (cell % 3 != 0) {
          ASSERT_NE(qmap.AddQMapEntry(x, y, 4, cell), nullptr);
        }
        if (cell % 2 == 0) {
          ASSERT_EQ(qmap.SetQMapTriggers(cell, x, y, -1, -1), 1);
        }
      }
    }
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const auto cell = static_cast<std::uint16_t>(1 + x + y * kSide);
        const CQMapNode* top = qmap.GetQMapTopEntry(x, y, 0);
        EXPECT_EQ(top ? top->index : 0, cell % 3 != 0 ? cell : 0) << x << "," << y;
        EXPECT_EQ(qmap.GetQMapTriggerFast(x, y), cell % 2 == 0 ? cell : 0) << x << "," << y;
      }
    }
  }
}

}  // namespace
