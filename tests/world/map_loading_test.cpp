// Map loading: where a map's settings come from, the party's start, what a load sets up, and the refusals that
// leave the present map as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/first_person_display.h"
#include "world/map_files_fixture.h"

namespace worldtest {
namespace {

using MapLoadingTest = MapFilesTest;

// Each source holds its own FOOD number, so the value after the load names the file that was read.
// Every row of the table drops the strongest source of the row before, which brings the next one
// into view: 10 from the save, 20 from the named file, 30 from the map's own file, and -1 when no
// file is left.
TEST_F(MapLoadingTest, SettingsComeFromTheSaveThenTheNamedFileThenTheMapFileElseDefaults) {
  struct Case {
    bool save, named, dataMap;
    int food;
  };
  const Case cases[] = {
      {true, true, true, 10}, {false, true, true, 20}, {false, false, true, 30}, {false, false, false, -1}};
  // The extra text follows the map's M line in the set and names g.dat as its settings file. The
  // facing has to be spelled out only to reach that last parameter.
  AddMap(5, 6, 4, 1, 1, 2, "GAMEDAT: g\n");
  for (const Case& c : cases) {
    // Files of the row before must go first, or a stronger source left over would answer for a
    // weaker one.
    std::filesystem::remove_all(dir.Path("save"));
    std::filesystem::remove(dir.Path("DATA1/g.dat"));
    std::filesystem::remove(dir.Path("DATA1/map5.dat"));
    if (c.save) WriteMapFile("save/Default1/map5.dat", "FOOD: 10\n");
    if (c.named) WriteMapFile("DATA1/g.dat", "FOOD: 20\n");
    if (c.dataMap) WriteMapData(5, "FOOD: 30\n");
    ASSERT_EQ(game.LoadMap(5), 1);
    ASSERT_NE(game.mapGameData, nullptr);
    EXPECT_EQ(game.mapGameData->food, c.food) << c.save << c.named << c.dataMap;
    // Holds in the last row too, where no settings file exists and the defaults are used.
    EXPECT_NE(game.mapGameData->flags & kMapFlagInitDone, 0);
  }
}

TEST_F(MapLoadingTest, AStartFacingOf255GivesNorthOverheadAndKeepsTheFacingInFirstPerson) {
  CMVDisplay fp;
  ASSERT_EQ(fp.Init(0, 0, 1), 1);
  game.SetFPDisplay(&fp);
  struct Case {
    std::uint8_t displayType, facing, expected;
  };
  // With the party facing 3 beforehand, a kept facing reads 3 and a reset one 0. Valid start
  // facings such as 1 and 2 are taken as they are, while 7 and 9 end up like 255 in their kind of
  // display.
  const Case cases[] = {{kDisplayTypeOverhead, 255, 0},
                        {kDisplayTypeFirstPerson, 255, 3},
                        {kDisplayTypeFirstPerson, 1, 1},
                        {kDisplayTypeOverhead, 2, 2},
                        // No direction: taken as none (the display would refuse the map).
                        {kDisplayTypeFirstPerson, 7, 3},
                        {kDisplayTypeOverhead, 9, 0}};
  for (const Case& c : cases) {
    auto m = std::make_unique<CGMap>();
    frametest::FillMap(m.get(), 5, 5, kGrass);
    m->id = 7;
    m->displayType = c.displayType;
    m->startFacing = c.facing;
    // Set again for every row, because the install before it may have changed the facing.
    game.partyFacing = 3;
    ASSERT_EQ(game.InstallLoadedMap(std::move(m)), 1);
    EXPECT_EQ(game.partyFacing, c.expected) << int(c.displayType) << " " << int(c.facing);
    EXPECT_EQ(game.displayKind, c.displayType);
    EXPECT_EQ(game.RedrawAll(), 1);
  }
  // The display is local to this test and the game is a fixture member that outlives it, so the
  // pointer is taken back here.
  game.SetFPDisplay(nullptr);
}

TEST_F(MapLoadingTest, AStartOutsideTheMapIsBroughtOntoIt) {
  // On 6 x 4 cells the last column is 5 and the last row 3, so a start of 9 7 is cut to 5 3, each
  // axis on its own.
  AddMap(2, 6, 4, 9, 7);
  ConsoleCapture capture;
  ASSERT_EQ(game.LoadMap(2), 1);
  EXPECT_EQ(game.partyX, 5);
  EXPECT_EQ(game.partyY, 3);
  EXPECT_NE(capture.Take().find("WARNING (InstallLoadedMap): Start 9 7 of map 2 is outside the map, moved to 5 3"),
            std::string::npos);
}

TEST_F(MapLoadingTest, ALoadSetsTheMapsFieldsAndClearsTheCommandsTargets) {
  AddMap(2, 6, 4, 1, 2);
  WriteMapData(2,
               "EXITMAP: 9 4 5\nAIMOVETYPE: 3\nAIATTACKTYPE: CLOSEST\nCRTURN: 6\nDOTRIGGERS\nDARK: 1\nWIND: 2\n");
  // The fields below start with values that differ from the ones expected later, so a field the
  // load fails to set or clear shows up. The map's WIND of 2 also has to win over this 1.
  game.wind = 1;
  game.kills = 4;
  game.targetX = 3;
  game.selectedAmount = 8;
  game.rememberedTargetX = 2;
  game.screenLock.on = 1;
  // The map file gives no such distance, so the game's own 5 has to reach currentFindEnemyDist.
  game.findEnemyDist = 5;
  ASSERT_EQ(game.LoadMap(2), 1);
  EXPECT_EQ(game.returnStack[0].map, 9);
  EXPECT_EQ(game.returnStack[0].x, 4);
  EXPECT_EQ(game.returnStack[0].y, 5);
  EXPECT_EQ(game.currentAIMoveType, 3);
  EXPECT_EQ(game.closestTarget, 1);
  EXPECT_EQ(game.zoomAttack, 0);
  EXPECT_EQ(game.npcPassResume, 6);
  EXPECT_NE(game.mapOptionFlags & kMapOptionDoTriggers, 0);
  EXPECT_EQ(game.mapOptionFlags & kMapOptionFromBuffer, 0);
  EXPECT_EQ(game.darkness, 1);  // no light left
  EXPECT_EQ(game.currentWind, 2);
  EXPECT_EQ(game.kills, 0);
  EXPECT_EQ(game.currentFindEnemyDist, 5);
  EXPECT_EQ(game.targetX, 0);
  EXPECT_EQ(game.selectedAmount, 0);
  // The cleared value is -1 here and not 0, which is a real column.
  EXPECT_EQ(game.rememberedTargetX, -1);
  EXPECT_EQ(game.screenLock.on, 0);
  EXPECT_EQ(game.freshArrival, 1);
  EXPECT_EQ(game.arrivalKind, 0);
  EXPECT_NE(game.qmap, nullptr);
  EXPECT_NE(game.creatureObjs, nullptr);
  EXPECT_NE(game.locationObjs, nullptr);
  EXPECT_NE(display.GetOverlayMap(), nullptr);
}

TEST_F(MapLoadingTest, GoingToAMissingMapOrOffTheTargetChangesNothing) {
  AddMap(1, 6, 4, 1, 1);
  AddMap(2, 8, 5, 2, 2);
  AddMap(7, 4, 4, 1, 1, 2, "FP\n");  // no first-person display to show it
  // Leaving a memory-buffered map takes it out of game.map, so a map left too early fails the
  // pointer comparison in the loop.
  WriteMapData(1, "GROUP: 3\nMBUFFER: 1\nEXITSCRIPT: 4\n");
  WriteMapData(2, "GROUP: 3\n");
  ASSERT_EQ(game.LoadMap(1), 1);
  // Away from the start column 1, so a refusal that puts the party back on the start is noticed.
  game.partyX = 4;
  const CGMap* before = game.map.get();
  struct Case {
    std::uint16_t map;
    int x, y;
    const char* error;
  };
  // Positions are checked against the target map's size: column 8 is one past the 8 columns of map
  // 2, row 5 one past its 5 rows. The fourth row shows that going to the current map is checked as
  // well.
  const Case cases[] = {
      {9, 0, 0, "ERROR (GoToMap): Could not load map 9"},
      {2, 8, 0, "ERROR (GoToMap): Position 8 0 out of range"},
      {2, 0, 5, "ERROR (GoToMap): Position 0 5 out of range"},
      {1, 6, 0, "ERROR (GoToMap): Position 6 0 out of range"},
      {7, 1, 1, "ERROR (GoToMap): No display for map 7"},
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    EXPECT_EQ(game.GoToMap(c.map, c.x, c.y, 1), 0);
    EXPECT_NE(capture.Take().find(c.error), std::string::npos) << c.error;
    // Not left: still current, not buffered, the party where it stood.
    EXPECT_EQ(game.map.get(), before);
    EXPECT_NE(game.mapGameData, nullptr);
    EXPECT_EQ(game.partyX, 4);
  }
  // The target is fine: the map is left (and buffered) and the party stands where it was sent.
  ASSERT_EQ(game.GoToMap(2, 7, 4, 1), 1);
  // 7 4 is the last cell of the 8 x 5 map, the closest accepted neighbour of the refused 8 0 and 0
  // 5.
  EXPECT_EQ(game.map->id, 2);
  EXPECT_EQ(game.partyX, 7);
  EXPECT_EQ(game.arrivalKind, 3);
  int slot = -1;
  EXPECT_EQ(game.bufferedMaps->FindPos(1, &slot), 1);
}

TEST_F(MapLoadingTest, AfterAFailedBuildNothingOfThePreviousMapStaysAndReadersSeeAnEmptyMap) {
  AddMap(1, 6, 4, 1, 1);
  // Gives map 1 triggers and a creature at 2 2, so there is something that could wrongly stay
  // behind.
  WriteMapData(1, "TRIGGERLIST: 0\nCLIST: 4\nC: 0 1 2 2; 4 0 HOSTILE\nEND\n");
  AddCreatureDef(1, kFigure);
  ASSERT_EQ(game.LoadMap(1), 1);
  ASSERT_EQ(game.creatureObjs->Find(1) != nullptr, true);
  // The first step of the build after the install is where a failed load stops.
  auto next = std::make_unique<CGMap>();
  frametest::FillMap(next.get(), 3, 3, kWater);
  next->id = 2;
  ASSERT_EQ(game.InstallLoadedMap(std::move(next)), 1);
  EXPECT_EQ(game.map->id, 2);
  EXPECT_EQ(game.qmap, nullptr);
  EXPECT_EQ(game.creatureObjs, nullptr);
  EXPECT_EQ(game.mapGameData, nullptr);
  EXPECT_EQ(game.triggers, nullptr);
  EXPECT_EQ(display.GetOverlayMap(), nullptr);
  EXPECT_EQ(game.RedrawAll(), 1);
  // 2 2 is where the creature of map 1 stood and is also inside the new 3 x 3 map, so a leftover
  // list or entry would be found here.
  EXPECT_EQ(game.GetCreatureAtPos(2, 2, 0), nullptr);
  EXPECT_EQ(game.GetQMapObjAtPos(2, 2, 0, 0), nullptr);
  // These three have no result to compare; they must simply get through without a cell map or
  // creature list.
  game.RedrawMapCell(2, 2);
  game.RemoveAllCreatures();
  game.VerifyCreatureList();
  EXPECT_EQ(game.LeaveMap(0), 1);
}

TEST_F(MapLoadingTest, PlayStartsOnTheStartMapAndLoadsNoMapWhenOneIsCurrent) {
  AddMap(3, 6, 4, 2, 1);
  game.startMap = 3;
  ASSERT_EQ(game.StartPlay(), 1);
  EXPECT_EQ(game.map->id, 3);
  EXPECT_EQ(game.gameRunning, 1);
  // A bare LoadMap leaves this at 1; by the time StartPlay returns the arrival has been dealt
  // with.
  EXPECT_EQ(game.freshArrival, 0);
  EXPECT_EQ(game.partyShown, 1);
  // Off the start column 2, so a second load of the start map would show as a moved party.
  game.partyX = 5;
  const CGMap* current = game.map.get();
  ASSERT_EQ(game.StartPlay(), 1);
  EXPECT_EQ(game.map.get(), current);
  EXPECT_EQ(game.partyX, 5);
  game.map.reset();
  // Map 8 is not in the map set, so with no current map to fall back on the start fails.
  game.startMap = 8;
  EXPECT_EQ(game.StartPlay(), 0);
}

}  // namespace
}  // namespace worldtest
