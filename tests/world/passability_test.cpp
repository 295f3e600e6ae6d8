// Passability: every rule of terrain against movement class, with and without the scenario's terrain groups.
#include <gtest/gtest.h>

#include <string>

#include "data/terrain_groups.h"
#include "support/work_folder.h"
#include "world/game.h"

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

}  // namespace
