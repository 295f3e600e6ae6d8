// Tests of the line stepping between map cells and of the map's line of sight on it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "world/world_fixture.h"

namespace {

using worldtest::kWall;

class LineOfSightTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InstallMap(10, 6);
  }

  void WrapEastAndWest() {
    CGMapBorder* border = game.map->CreateBorder();
    border->viewKind = kBorderViewWrap;
    game.map->borders[kBorderE] = border;
    game.map->borders[kBorderW] = border;
  }

  std::vector<std::pair<int, int>> Cells(int x1, int y1, int x2, int y2) const {
    CGame::CGMapLine line(game, x1, y1, x2, y2);
    std::vector<std::pair<int, int>> cells;
    int x = 0, y = 0;
    while (line.Next(&x, &y)) cells.emplace_back(x, y);
    return cells;
  }

  int Sight(int x1, int y1, int x2, int y2) const {
    int result = 0;
    EXPECT_EQ(game.CheckMapLOS(&result, x1, y1, x2, y2), 1);
    return result;
  }
};

using CellList = std::vector<std::pair<int, int>>;

TEST_F(LineOfSightTest, ALineAcrossAWrappingSideGoesTheShortWay) {
  EXPECT_EQ(Cells(1, 2, 8, 2), (CellList{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}));
  WrapEastAndWest();
  EXPECT_EQ(Cells(1, 2, 8, 2), (CellList{{0, 2}, {9, 2}, {8, 2}}));
  EXPECT_EQ(Cells(8, 2, 1, 2), (CellList{{9, 2}, {0, 2}, {1, 2}}));
  // Half the width either way goes round the side, as a creature's step does: east from 7, west from 2.
  EXPECT_EQ(Cells(7, 2, 2, 2), (CellList{{8, 2}, {9, 2}, {0, 2}, {1, 2}, {2, 2}}));
  EXPECT_EQ(Cells(2, 2, 7, 2), (CellList{{1, 2}, {0, 2}, {9, 2}, {8, 2}, {7, 2}}));
  // The rows do not wrap: a line of more than half the height still goes straight.
  EXPECT_EQ(Cells(0, 0, 0, 4), (CellList{{0, 1}, {0, 2}, {0, 3}, {0, 4}}));
}

// The shorter axis moves its share each step; a cell is its position rounded half up.
TEST_F(LineOfSightTest, ALineRoundsItsShorterAxisHalfUp) {
  EXPECT_EQ(Cells(0, 0, 2, 1), (CellList{{1, 1}, {2, 1}}));
  EXPECT_EQ(Cells(0, 0, 3, 1), (CellList{{1, 0}, {2, 1}, {3, 1}}));
  EXPECT_EQ(Cells(4, 4, 4, 4), CellList{});
}

TEST_F(LineOfSightTest, ALineEndsWhereItLeavesTheMapOnASideThatDoesNotWrap) {
  EXPECT_EQ(Cells(1, 2, -2, 2), (CellList{{0, 2}}));
  WrapEastAndWest();
  EXPECT_EQ(Cells(1, 2, -2, 2), (CellList{{0, 2}, {9, 2}, {8, 2}}));
}

// Walls on the map at the cells given; 1 clear, 2 blocked.
TEST_F(LineOfSightTest, OnlyAWallBetweenTheEndsBlocksTheSight) {
  struct Case {
    const char* what;
    bool wrap;
    std::vector<std::pair<int, int>> walls;
    int x1, y1, x2, y2;
    int sight;
  };
  const Case cases[] = {
      {"open ground", false, {}, 1, 2, 8, 2, 1},
      {"a wall between", false, {{5, 2}}, 1, 2, 8, 2, 2},
      {"walls at both ends", false, {{1, 2}, {8, 2}}, 1, 2, 8, 2, 1},
      {"the same cell, a wall", false, {{3, 3}}, 3, 3, 3, 3, 1},
      {"a wall the short way round", true, {{9, 2}}, 1, 2, 8, 2, 2},
      {"a wall the long way round", true, {{5, 2}}, 1, 2, 8, 2, 1},
      {"a wall where the diagonal rounds to", false, {{1, 1}}, 0, 0, 2, 1, 2},
      {"a wall beside the diagonal", false, {{1, 0}}, 0, 0, 2, 1, 1},
      {"beyond a closed side", false, {}, 1, 2, -2, 2, 2},
      {"beyond a wrapping side", true, {}, 1, 2, -2, 2, 1},
  };
  for (const Case& c : cases) {
    InstallMap(10, 6);
    if (c.wrap) WrapEastAndWest();
    for (const auto& [x, y] : c.walls) SetTile(x, y, kWall);
    EXPECT_EQ(Sight(c.x1, c.y1, c.x2, c.y2), c.sight) << c.what;
  }
}

}  // namespace

namespace {

// Going round crosses the side opposite the way to the end: west for a line going east, so only that side's
// wrapping lets the line round.
TEST_F(LineOfSightTest, ALineGoesRoundOnlyAcrossTheSideItCrosses) {
  CGMapBorder* wrap = game.map->CreateBorder();
  wrap->viewKind = kBorderViewWrap;
  game.map->borders[kBorderW] = wrap;
  EXPECT_EQ(Cells(1, 2, 8, 2), (CellList{{0, 2}, {9, 2}, {8, 2}}));
  EXPECT_EQ(Cells(8, 2, 1, 2), (CellList{{7, 2}, {6, 2}, {5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 2}}));
  game.map->borders[kBorderW] = nullptr;
  game.map->borders[kBorderE] = wrap;
  EXPECT_EQ(Cells(1, 2, 8, 2), (CellList{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}));
  EXPECT_EQ(Cells(8, 2, 1, 2), (CellList{{9, 2}, {0, 2}, {1, 2}}));
  EXPECT_EQ(Sight(1, 2, 8, 2), 1);
}

}  // namespace
