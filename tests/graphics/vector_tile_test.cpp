// Vector tiles: grids, the condition match table, the frame a tile shows and copies.
#include "graphics/vector_tile.h"

#include <gtest/gtest.h>

namespace {

// Follows a CVTile from its grid to the frame it shows. InitVTileGrid has to come before frames
// are set, and AllocVTileConditions before a condition is filled in. MatchVTileCondition turns a
// key, distance and facing into a row, and GetVTileViewFrame goes on from that row to a frame. The
// calls that can refuse answer 1 for done and 0 for refused, while the match has result codes of
// its own. The last tests copy a whole tile, parse the words for modes and directions, and delete
// a tile from a set by ID.
TEST(VectorTileTest, GridRepeatsRowsOverTheAnimationSteps) {
  CVTile tile;
  ASSERT_EQ(tile.InitVTileGrid(2, 2), 1);
  EXPECT_EQ(tile.SetVTileFrame(1, 0, 10), 1);
  EXPECT_EQ(tile.SetVTileFrame(1, 1, 11), 1);
  // Valid indexes end at 1 in a 2 by 2 grid, so row 2 and column 2 are each refused.
  EXPECT_EQ(tile.SetVTileFrame(2, 0, 1), 0);
  EXPECT_EQ(tile.SetVTileFrame(0, 2, 1), 0);
  // Step 5 over two columns leaves remainder 1, which holds 11; step 4 leaves 0, which holds 10.
  EXPECT_EQ(tile.GetVTileFrame(1, 5), 11);
  EXPECT_EQ(tile.GetVTileFrame(1, 4), 10);
  // Steps inside the columns are taken as they are; steps below 0 wrap from the last column.
  EXPECT_EQ(tile.GetVTileFrame(1, 1), 11);
  // In C++ -1 % 2 is -1, so a bare remainder would not give a column; the expected column is 1,
  // and -4 lands on column 0.
  EXPECT_EQ(tile.GetVTileFrame(1, -1), 11);
  EXPECT_EQ(tile.GetVTileFrame(1, -4), 10);
  EXPECT_EQ(tile.GetVTileFrame(2, 0), 0);
  EXPECT_EQ(tile.InitVTileGrid(kMaxVTileRows + 1, 1), 0);
  CVTile noColumns;
  // With zero columns there is nothing to take a remainder by, so the read must answer 0 before
  // dividing.
  noColumns.InitVTileGrid(3, 0);
  EXPECT_EQ(noColumns.GetVTileFrame(0, 0), 0);
}

TEST(VectorTileTest, ConditionMatchTable) {
  struct Case {
    const char* name;
    CVTCondition condition;
    std::uint8_t defaultMode;
    std::uint8_t key, distance, facing;
    int result;
    int row;  // when the result is 2
  };
  // Each condition lists row, key, distance mode, low, high and facing mask. Facing f needs bit 1
  // << f, so facing 3 passes mask 8, and mask 0 accepts any facing. Result 2 is a row, 3 is
  // nothing to show and 0 is an unknown default mode. On a miss, POS makes the key itself the row,
  // so key 4 gives row 4.
  const Case cases[] = {
      {"exact distance hit", {5, 0, kVTileDistanceExact, 2, 0, 0}, kVTileDefaultEmpty, 0, 2, 0, 2, 5},
      {"exact distance miss", {5, 0, kVTileDistanceExact, 2, 0, 0}, kVTileDefaultEmpty, 0, 3, 0, 3, 0},
      {"other key, empty", {5, 0, kVTileDistanceExact, 2, 0, 0}, kVTileDefaultEmpty, 1, 2, 0, 3, 0},
      {"miss with POS", {5, 0, kVTileDistanceExact, 2, 0, 0}, kVTileDefaultPos, 4, 3, 0, 2, 4},
      {"range low end", {6, 1, kVTileDistanceRange, 1, 3, 0}, kVTileDefaultEmpty, 1, 1, 0, 2, 6},
      {"range high end", {6, 1, kVTileDistanceRange, 1, 3, 0}, kVTileDefaultEmpty, 1, 3, 0, 2, 6},
      {"range beyond", {6, 1, kVTileDistanceRange, 1, 3, 0}, kVTileDefaultEmpty, 1, 4, 0, 3, 0},
      {"any distance", {7, 2, kVTileDistanceAny, 9, 9, 0}, kVTileDefaultEmpty, 2, 200, 3, 2, 7},
      {"north mask, north", {8, 0, 0, 0, 0, 1}, kVTileDefaultEmpty, 0, 0, 0, 2, 8},
      {"north mask, east", {8, 0, 0, 0, 0, 1}, kVTileDefaultEmpty, 0, 0, 1, 3, 0},
      {"west mask, west", {8, 0, 0, 0, 0, 8}, kVTileDefaultEmpty, 0, 0, 3, 2, 8},
      {"mask, no facing", {8, 0, 0, 0, 0, 15}, kVTileDefaultEmpty, 0, 0, 255, 3, 0},
      {"bad default mode", {8, 0, 0, 0, 0, 1}, 7, 0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    CVTile tile;
    ASSERT_EQ(tile.AllocVTileConditions(1), 1);
    *tile.GetVTileCondition(0) = c.condition;
    tile.defaultMode = c.defaultMode;
    // No case expects row 99, so a match that forgot to write the row would fail.
    std::uint8_t row = 99;
    EXPECT_EQ(tile.MatchVTileCondition(&row, c.key, c.distance, c.facing), c.result) << c.name;
    if (c.result == kVTileMatchRow) {
      EXPECT_EQ(row, c.row) << c.name;
    }
  }
  CVTile plain;
  EXPECT_EQ(plain.MatchVTileCondition(nullptr, 3, 0, 0), kVTileMatchNoList);
  EXPECT_EQ(plain.GetVTileCondition(0), nullptr);
}

TEST(VectorTileTest, ViewFrameFollowsTheMatch) {
  CVTile tile;
  tile.InitVTileGrid(3, 1);
  tile.SetVTileFrame(0, 0, 100);
  tile.SetVTileFrame(2, 0, 102);
  std::uint16_t frame = 9;
  // Without conditions the key is the row: key 2 reads the 102 stored in row 2.
  EXPECT_EQ(tile.GetVTileViewFrame(&frame, 0, 2, 0, 0), 1);
  EXPECT_EQ(frame, 102);
  // A key beyond the grid shows nothing.
  EXPECT_EQ(tile.GetVTileViewFrame(&frame, 0, 5, 0, 0), 1);
  EXPECT_EQ(frame, 0);
  tile.AllocVTileConditions(1);
  *tile.GetVTileCondition(0) = {2, 0, kVTileDistanceExact, 1, 0, 0};
  EXPECT_EQ(tile.GetVTileViewFrame(&frame, 0, 0, 1, 0), 1);
  EXPECT_EQ(frame, 102);
  frame = 9;
  EXPECT_EQ(tile.GetVTileViewFrame(&frame, 0, 0, 2, 0), 1);
  EXPECT_EQ(frame, 0);
  tile.defaultMode = 5;
  EXPECT_EQ(tile.GetVTileViewFrame(&frame, 0, 0, 2, 0), 0);
}

TEST(VectorTileTest, CopyWidensTheGridAndTakesEverything) {
  CVTile source;
  source.InitVTileGrid(2, 3);
  source.SetVTileFrame(1, 2, 12);
  source.AllocVTileConditions(2);
  *source.GetVTileCondition(1) = {4, 1, kVTileDistanceRange, 1, 2, 3};
  source.SetVTileName("door");
  source.blocking = 2;
  source.terrain = 5;
  source.number = 6;
  source.defaultMode = kVTileDefaultPos;
  CVTile target;
  // Each dimension ends as the larger of source and request: 2 by 3 copied with 4 by 1 gives 4 by
  // 3, and the added rows read 0.
  ASSERT_EQ(CopyVTile(&target, &source, 4, 1), 1);
  EXPECT_EQ(target.GetRows(), 4);
  EXPECT_EQ(target.GetColumns(), 3);
  EXPECT_EQ(target.GetVTileFrame(1, 2), 12);
  EXPECT_EQ(target.GetVTileFrame(3, 0), 0);
  EXPECT_EQ(target.GetVTileConditionCount(), 2);
  EXPECT_EQ(target.GetVTileCondition(1)->high, 2);
  EXPECT_STREQ(target.GetVTileName(), "door");
  EXPECT_EQ(target.blocking, 2);
  EXPECT_EQ(target.terrain, 5);
  EXPECT_EQ(target.number, 6);
  EXPECT_EQ(target.defaultMode, kVTileDefaultPos);
}

TEST(VectorTileTest, WordsAndDeletion) {
  std::uint8_t mode = 9, mask = 0;
  EXPECT_EQ(ParseVTileDefaultMode("POS", &mode), 1);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(ParseVTileDefaultMode("pos", &mode), 0);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(ParseVTileDirection("E", &mask), 1);
  EXPECT_EQ(ParseVTileDirection("W", &mask), 1);
  EXPECT_EQ(ParseVTileDirection("X", &mask), 0);
  // Directions add up in the mask: E sets 2 and W sets 8, making 10, and the refused X changes
  // nothing.
  EXPECT_EQ(mask, 10);
  CVTileSet set;
  set.Init(1);
  auto tile = std::make_unique<CVTile>();
  set.AddCircular(3, &tile);
  EXPECT_EQ(DeleteVTileByID(&set, 0), 0);
  EXPECT_EQ(DeleteVTileByID(&set, 4), 0);
  EXPECT_EQ(DeleteVTileByID(&set, 3), 1);
  EXPECT_EQ(set.GetByID(3), nullptr);
}

}  // namespace
