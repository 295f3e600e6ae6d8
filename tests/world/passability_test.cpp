// Passability: every rule of terrain against movement class, with and without the scenario's terrain groups, and
// what a cell's ground and objects make of it.
#include <gtest/gtest.h>

#include <string>

#include "data/terrain_groups.h"
#include "support/work_folder.h"
#include "world/game.h"
#include "world/world_fixture.h"

namespace {

// Terrains of the table: none, BLOCKED, UNBLOCKED, LAND, WATER and one of the scenario's own.
constexpr int kTerrains[] = {0, 1, 2, 5, 6, 101};

TEST(PassabilityTest, EachClassPassesItsTerrainsAndIsStoppedByTheOthers) {
  WorkFolder folder;
  folder.Write("Terrain.dat", "VORANTHIELKOSS DATA V1\nLIST: 4\nTG: 1000 5 101\n");
  CGame game;
  game.terrainGroups.reset(LoadTerrainDefs(folder.Path("Terrain.dat").c_str()));
  ASSERT_TRUE(game.terrainGroups);

  struct Case {
    int movementClass;
    bool groups;           // the terrain-group table is loaded
    const char* blocked;   // per terrain of kTerrains, '1' blocked
  };
  const Case cases[] = {
      {0, true, "111111"},     // never moves
      {1, true, "111111"},     // never moves
      {2, true, "010000"},     // passes everything but BLOCKED
      {3, true, "000000"},     // passes everything
      {5, true, "010011"},     // its own terrain only
      {6, true, "010101"},
      {1000, true, "010010"},  // its group's terrains
      {1001, true, "010111"},  // a class without a group passes only none and UNBLOCKED
      {1000, false, "010111"}, // without the table a group class is a plain number
  };
  for (const Case& c : cases) {
    CVPIList* saved = nullptr;
    if (!c.groups) saved = game.terrainGroups.release();
    std::string blocked;
    for (int terrain : kTerrains) blocked += game.IsTerrainBlocked(terrain, c.movementClass) ? '1' : '0';
    EXPECT_EQ(blocked, c.blocked) << "class " << c.movementClass << (c.groups ? "" : " without groups");
    if (saved) game.terrainGroups.reset(saved);
  }
}

// A cell of the fixture's map: its ground, and an item lying on it when the object tile is nonzero.
class CellPassabilityTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InstallMap(5, 5);
    // Each item definition's ID is its tile.
    AddItemDef(worldtest::kGrass, worldtest::kGrass);
    AddItemDef(worldtest::kWall, worldtest::kWall);
  }
  // A new item at a list position of its own; a fresh object index forgets the earlier ones.
  void PutItem(int x, int y, std::uint16_t tile) {
    ++items_;
    AddItem(items_, tile, x, y);
    ASSERT_EQ(game.SetObjectOverlayAndQMap(x, y, tile, tile, kObjectKindItem, items_), 1);
  }

 private:
  int items_ = 0;
};

TEST_F(CellPassabilityTest, TheGroundDecidesAnEmptyCellAndTheObjectsACellThatHoldsAny) {
  using namespace worldtest;
  constexpr std::uint16_t kMissing = 99;  // a tile the set does not hold
  struct Case {
    std::uint8_t displayKind;
    std::uint16_t ground, object;
    int movementClass;
    int cellBlocked, terrain, posBlocked;
  };
  const Case cases[] = {
      {kDisplayTypeOverhead, kGrass, 0, kMoveClassLand, 0, 0, 0},
      {kDisplayTypeOverhead, kWall, 0, kMoveClassLand, 1, kWallTerrain, 1},
      {kDisplayTypeOverhead, kWater, 0, kWaterTerrain, 0, kWaterTerrain, 0},
      {kDisplayTypeOverhead, kWater, 0, 6, 1, kWaterTerrain, 1},
      {kDisplayTypeOverhead, 0, 0, kMoveClassLand, 1, 0, 1},       // the void beyond the world
      {kDisplayTypeOverhead, 0, 0, kMoveClassAll, 0, 0, 0},
      {kDisplayTypeOverhead, kMissing, 0, kMoveClassAll, 1, 0, 1},  // not the set's fallback tile
      {kDisplayTypeFirstPerson, 0, 0, kMoveClassLand, 0, 0, 0},    // open floor
      {kDisplayTypeFirstPerson, kGrass, 0, kMoveClassAll, 1, 0, 1},  // no first-person set holds it
      {kDisplayTypeOverhead, kWall, kGrass, kMoveClassLand, 1, kWallTerrain, 0},
      {kDisplayTypeOverhead, kGrass, kWall, kMoveClassLand, 0, 0, 1},
      {kDisplayTypeOverhead, kGrass, kGrass, kMoveClassEmpty, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ground " << c.ground << " object " << c.object << " class "
                                    << c.movementClass << " kind " << int{c.displayKind});
    game.displayKind = kDisplayTypeOverhead;
    ASSERT_EQ(game.CreateQMap(), 1);
    SetTile(2, 2, c.ground);
    if (c.object) PutItem(2, 2, c.object);
    game.displayKind = c.displayKind;
    std::uint16_t terrain = 77;
    EXPECT_EQ(game.IsCellTerrainBlocked(2, 2, c.movementClass, &terrain), c.cellBlocked);
    EXPECT_EQ(terrain, c.terrain);
    EXPECT_EQ(game.IsPosBlocked(c.movementClass, 2, 2), c.posBlocked);
  }
  game.displayKind = kDisplayTypeOverhead;
  EXPECT_EQ(game.IsCellTerrainBlocked(-1, 2, kMoveClassAll, nullptr), 1) << "outside the map";
  EXPECT_EQ(game.IsCellTerrainBlocked(2, 5, kMoveClassAll, nullptr), 1) << "outside the map";
}

TEST_F(CellPassabilityTest, APassableNeighbourIsLookedForNorthEastSouthWest) {
  using namespace worldtest;
  struct Case {
    int x, y;
    std::uint16_t north, east, south, west;
    int movementClass;
    int found;
    std::uint16_t tile, terrain;
  };
  const Case cases[] = {
      {2, 2, kGrass, kGrass, kGrass, kGrass, kMoveClassLand, 1, kGrass, 0},
      {2, 2, kWall, kWater, kGrass, kGrass, kWaterTerrain, 1, kWater, kWaterTerrain},
      {2, 2, kWall, kWall, kWall, kWater, kMoveClassLand, 1, kWater, kWaterTerrain},
      {2, 2, kWall, kWall, kWall, kWall, kMoveClassLand, 0, 0, 0},
      {2, 2, kWater, kWater, kWater, kWater, 6, 0, 0, 0},
      {2, 0, kGrass, kWall, kWall, kWall, kMoveClassLand, 0, 0, 0},  // north lies beyond a closed edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << " " << c.y << " class " << c.movementClass);
    frametest::FillCells(game.mapCells, kWall);
    if (c.y > 0) SetTile(c.x, c.y - 1, c.north);
    SetTile(c.x + 1, c.y, c.east);
    SetTile(c.x, c.y + 1, c.south);
    SetTile(c.x - 1, c.y, c.west);
    std::uint16_t tile = 0, terrain = 0;
    EXPECT_EQ(game.FindPassableNeighbour(c.x, c.y, c.movementClass, &tile, &terrain), c.found);
    EXPECT_EQ(tile, c.tile);
    EXPECT_EQ(terrain, c.terrain);
  }
}

}  // namespace
