// Random free cells: whatever the rolls, the one free cell of a map is found, a full map has none, and a map of
// one cell is tested too.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "framework/random.h"
#include "support/console_capture.h"
#include "world/world_fixture.h"

namespace {

using worldtest::kGrass;
using worldtest::kWall;

class RandomPlacementTest : public worldtest::WorldTest {
 protected:
  // A width x height map of walls with grass at the given cells; the party stands off the map.
  void WallsWithGrassAt(int width, int height, std::initializer_list<std::pair<int, int>> grass) {
    InstallMap(width, height, kWall);
    for (const auto& [x, y] : grass) SetTile(x, y, kGrass);
    game.partyX = -1;
    game.partyY = -1;
  }
  // The answer and the cell found ((-1, -1) when none).
  std::pair<int, std::pair<int, int>> Find(int movementClass) {
    int x = -1, y = -1;
    const int found = game.FindRandomFreePos(movementClass, &x, &y);
    return {found, {x, y}};
  }
};

TEST_F(RandomPlacementTest, TheOnlyFreeCellIsFoundWhateverTheRolls) {
  struct Case {
    const char* name;
    int width, height;
    std::pair<int, int> free;
  } cases[] = {
      {"first cell", 6, 5, {0, 0}},
      {"last cell", 6, 5, {5, 4}},
      {"middle", 6, 5, {3, 2}},
      {"one row", 7, 1, {4, 0}},
      {"one cell", 1, 1, {0, 0}},
  };
  for (const Case& c : cases) {
    WallsWithGrassAt(c.width, c.height, {c.free});
    for (std::uint32_t seed : {1u, 7u, 12345u}) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      SetRandomSeed(seed);
      // Class 0 stands for EMPTY.
      for (int movementClass : {kMoveClassNone, kMoveClassLand}) {
        EXPECT_EQ(Find(movementClass), std::make_pair(1, c.free));
      }
    }
  }
}

TEST_F(RandomPlacementTest, ABlockedMapHasNoFreeCell) {
  struct Case {
    const char* name;
    int width, height;
    bool partyOnTheGrass;
  } cases[] = {
      {"walls only", 6, 5, false},
      {"the party on the only grass", 6, 5, true},
      {"one wall", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WallsWithGrassAt(c.width, c.height, {});
    if (c.partyOnTheGrass) {
      SetTile(2, 2, kGrass);
      game.partyX = 2;
      game.partyY = 2;
    }
    EXPECT_EQ(Find(kMoveClassLand), std::make_pair(0, std::make_pair(-1, -1)));
  }
  ConsoleCapture capture;
  EXPECT_EQ(game.FindRandomFreePos(kMoveClassLand, nullptr, nullptr), 0);
  EXPECT_EQ(capture.Take(), "ERROR (FindRandomFreePos): Missing param(s)\n");
  // No map: nothing to look at.
  game.mapWidth = 0;
  int x = -1, y = -1;
  EXPECT_EQ(game.FindRandomFreePos(kMoveClassLand, &x, &y), 0);
}

}  // namespace
