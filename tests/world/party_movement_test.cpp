// Party movement: what stops a step, the wind of a boarded vehicle, slow ground and the locked screen.
#include <gtest/gtest.h>

#include <string>

#include "data/pc_record.h"
#include "data/terrain_groups.h"
#include "data/terrain_info.h"
#include "support/console_capture.h"
#include "support/work_folder.h"
#include "world/world_fixture.h"

namespace worldtest {
namespace {

// Slow ground of the scenario's own terrains, for the group class below.
constexpr std::uint16_t kMud = 10, kSand = 11;
constexpr std::uint16_t kMudTerrain = 150, kSandTerrain = 160;
// The class that the slow ground test defines in its Terrain.dat as the group of terrains 150 and
// 160, so that the party can enter both.
constexpr int kWalkerClass = 1000;

// A 20 x 20 field with the party in its middle, the view centred on it.
class PartyMovementTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    AddTile(kMud, kBlockingUnblocked, kMudTerrain);
    AddTile(kSand, kBlockingUnblocked, kSandTerrain);
    InstallMap(20, 20);
    // The view centre and the party's position are separate values and must start out equal, since
    // the tests expect the view to move along with the party.
    ASSERT_EQ(display.SetViewPos(10, 10), 1);
    game.partyX = 10;
    game.partyY = 10;
    game.activeChar = InitPC(new CGPC());
    // The parts must be made before SetClass, which writes through the character's figure and its
    // definition.
    ASSERT_EQ(CreatePCParts(game.activeChar), 1);
    SetClass(kMoveClassLand);
  }
  void SetClass(int movementClass) {
    game.activeChar->figure->def->movement = static_cast<std::uint16_t>(movementClass);
  }
  // An item of the tile on the cell; each item has a list position of its own.
  void PutItem(int x, int y, std::uint16_t tile) {
    // The tile doubles as the definition's ID, so a definition is made at the first use of a tile
    // and shared by later items of it.
    if (!game.itemDefs || !game.itemDefs->Find(tile)) AddItemDef(tile, tile);
    // Counting up before use makes 1 the first position. Reset does not set the counter back, so
    // items of earlier cases stay listed while their entries go with the old index.
    ++objects_;
    AddItem(objects_, tile, x, y);
    ASSERT_EQ(game.SetObjectOverlayAndQMap(x, y, tile, tile, kObjectKindItem, objects_), 1);
  }
  // A location of the tile on the cell, whose definition may replace the ground under it.
  void PutLocation(int x, int y, std::uint16_t tile, std::uint8_t flags) {
    // The lists are made at the first location, as few cases need any. The counter is shared with
    // PutItem, and its value serves as definition ID, object ID and list position at once.
    if (!game.locationDefs) {
      game.locationDefs.reset(new CVPList);
      game.locationDefs->Init(8);
      game.locationObjs.reset(new CVPList);
      game.locationObjs->Init(20);
    }
    auto* def = new CGLocationDef;
    ++objects_;
    def->id = static_cast<std::uint16_t>(objects_);
    def->tile = def->vtile = tile;
    def->locFlags = flags;
    game.locationDefs->SetAt(objects_, def);
    auto* location = new CGLocationObj;
    location->gameID = static_cast<std::uint16_t>(objects_);
    location->defID = def->id;
    location->x = static_cast<std::int16_t>(x);
    location->y = static_cast<std::int16_t>(y);
    location->def.reset(def);
    game.locationObjs->SetAt(objects_, location);
    ASSERT_EQ(game.SetObjectOverlayAndQMap(x, y, tile, tile, kObjectKindLocation, objects_), 1);
  }
  // The party back in the middle of a fresh field.
  void Reset() {
    // Restores the ground, index, view, position and turn counters. A boarded vehicle and the
    // screen lock are left as they are, so a test that uses them has to set them again in each
    // case.
    frametest::FillCells(game.mapCells, kGrass);
    ASSERT_EQ(game.CreateQMap(), 1);
    ASSERT_EQ(display.SetViewPos(10, 10), 1);
    game.partyX = 10;
    game.partyY = 10;
    game.turnDelay = 0;
    game.shortWaitCount = 0;
    game.redrawPending = 0;
  }
  void Board(std::uint8_t windKind) {
    if (!game.vehicleDefs) {
      game.vehicleDefs.reset(new CVPList);
      game.vehicleDefs->Init(16);
    }
    auto* def = new CGVehicleDef;
    def->id = static_cast<std::uint16_t>(++vehicles_);
    // The land class passes the grass of the field, which leaves the wind as the only thing that
    // can stop the step.
    def->movement = kMoveClassLand;
    def->wind = windKind;
    ASSERT_EQ(game.vehicleDefs->SetAt(vehicles_, def), 1);
    // The vehicle of the case before is replaced, while its definition stays listed at its own
    // position. The nine cases of the wind test fit the list's 16 places.
    delete game.activeChar->vehicle;
    game.activeChar->vehicle = new CGVehicleObj;
    game.activeChar->vehicle->def.reset(def);
  }
  int ViewX() const {
    int x = 0, y = 0;
    display.GetViewPos(&x, &y);
    return x;
  }
  int ViewY() const {
    int x = 0, y = 0;
    display.GetViewPos(&x, &y);
    return y;
  }

  ConsoleCapture capture;

 private:
  int objects_ = 0;
  int vehicles_ = 0;
};

TEST_F(PartyMovementTest, TheObjectsOfACellDecideOverItsGround) {
  struct Case {
    const char* what;
    std::uint16_t ground, item;  // item 0: none
    int movementClass;
    int result;
  };
  const Case cases[] = {
      {"open ground", kGrass, 0, kMoveClassLand, CGame::kMoveMoved},
      {"a wall", kWall, 0, kMoveClassLand, CGame::kMoveBlocked},
      {"water for its class", kWater, 0, kWaterTerrain, CGame::kMoveMoved},
      {"water for another class", kWater, 0, 6, CGame::kMoveBlocked},
      {"an object of wall on open ground", kGrass, kWall, kMoveClassLand, CGame::kMoveBlocked},
      {"an open object on a wall", kWall, kGrass, kMoveClassLand, CGame::kMoveMoved},
      {"any object for the EMPTY class", kGrass, kGrass, kMoveClassEmpty, CGame::kMoveBlocked},
  };
  for (const Case& c : cases) {
    Reset();
    SetClass(c.movementClass);
    // The step goes east from (10, 10), so only cell (11, 10) matters.
    SetTile(11, 10, c.ground);
    if (c.item) PutItem(11, 10, c.item);
    // An item takes the decision over from the ground in both directions: a wall item stops the
    // party on grass, and a grass item lets it cross a wall.
    EXPECT_EQ(game.MoveParty(1, 0), c.result) << c.what;
    const bool moved = c.result == CGame::kMoveMoved;
    EXPECT_EQ(game.partyX, moved ? 11 : 10) << c.what;
    EXPECT_EQ(ViewX(), moved ? 11 : 10) << c.what << ": the view follows the party";
    EXPECT_EQ(game.redrawPending, moved ? 1 : 0) << c.what;
    EXPECT_EQ(game.lastMoveDirection, 1) << c.what << ": stored before the step is tried";
    // Reset does not clear the last action, so after a blocked step it may still hold the value of
    // an earlier case.
    if (moved) {
      EXPECT_EQ(game.lastMoveAction, 2) << c.what;
    }
  }
  EXPECT_EQ(capture.Take(), "") << "a blocked step is the caller's to report";
}

TEST_F(PartyMovementTest, TheWindStopsASailingVehicleAndSlowsARowingOne) {
  struct Case {
    std::uint8_t windKind, wind;  // wind: 1-4 from north, east, south, west; 5 calm; 0 none
    int dx, dy;
    int result, turnDelay;
  };
  // A step is against the wind when it heads for the side the wind comes from: wind 1 is north and
  // (0, -1) goes north, wind 4 is west and (-1, 0) goes west. Kind 2 is then stopped, while kinds
  // 1 and 3 move at the price of one turn. Across the wind there is no penalty, and a calm stops
  // both kinds tried in it.
  const Case cases[] = {
      {2, 1, 0, -1, CGame::kMoveBlocked, 0},  // sailing into the wind
      {2, 1, 1, 0, CGame::kMoveMoved, 0},
      {2, 5, 1, 0, CGame::kMoveBlocked, 0},   // becalmed
      {2, 0, 0, -1, CGame::kMoveMoved, 0},    // a map without wind
      {1, 1, 0, -1, CGame::kMoveMoved, 1},    // rowing into it: one turn slower
      {3, 4, -1, 0, CGame::kMoveMoved, 1},
      {1, 2, 0, -1, CGame::kMoveMoved, 0},
      {1, 5, 0, 1, CGame::kMoveBlocked, 0},
      {0, 1, 0, -1, CGame::kMoveMoved, 0},    // no sails at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int{c.windKind} << " wind " << int{c.wind} << " step " << c.dx
                                    << " " << c.dy);
    Reset();
    Board(c.windKind);
    game.currentWind = c.wind;
    EXPECT_EQ(game.MoveParty(c.dx, c.dy), c.result);
    // A blocked step must leave the party in column 10; the row is not compared here.
    EXPECT_EQ(game.partyX, c.result == CGame::kMoveMoved ? 10 + c.dx : 10);
    EXPECT_EQ(game.turnDelay, c.turnDelay);
    EXPECT_EQ(game.shortWaitCount, c.turnDelay);
    EXPECT_EQ(capture.Take(), c.turnDelay ? "--SLOW MOVEMENT!" : "");
  }
}

TEST_F(PartyMovementTest, SlowGroundDelaysTheTurnByItsOwnOrItsObjectsTerrain) {
  WorkFolder folder;
  // Within group 1000, mud (terrain 150) costs 2 turns and sand (160) costs 1. The file must lie
  // under DATA1 of the work folder, because the loader is given just the number 1 and no path.
  folder.Write("DATA1/TerrainInfo.dat", "VORANTHIELKOSS DATA V1\nLIST: 1\nT: 1000 2\nE: 150 2\nE: 160 1\n");
  folder.Write("DATA1/Terrain.dat", "VORANTHIELKOSS DATA V1\nLIST: 4\nTG: 1000 150 160\n");
  game.terrainGroups.reset(LoadTerrainDefs(folder.Path("DATA1/Terrain.dat").c_str()));
  ASSERT_TRUE(game.terrainGroups);
  SetClass(kWalkerClass);
  enum Object { kNone, kItem, kReplacingLocation, kLocation };
  struct Case {
    const char* what;
    bool info;  // "TerrainInfo.dat" is loaded
    std::uint16_t ground;
    Object object;
    std::uint16_t objectTile;
    int delay;
  };
  // Where ground and object both slow the party, the larger delay counts and they are not added:
  // sand (1) on mud (2) gives 2. A location flagged to replace its ground leaves the mud out, so
  // the same pair gives 1.
  const Case cases[] = {
      {"mud", true, kMud, kNone, 0, 2},
      {"grass", true, kGrass, kNone, 0, 0},
      {"mud without the file", false, kMud, kNone, 0, 0},
      {"sand lying on mud", true, kMud, kItem, kSand, 2},
      {"mud lying on sand", true, kSand, kItem, kMud, 2},
      {"sand lying on grass", true, kGrass, kItem, kSand, 1},
      {"a sand location on mud, replacing the ground", true, kMud, kReplacingLocation, kSand, 1},
      {"a sand location on mud", true, kMud, kLocation, kSand, 2},
  };
  for (const Case& c : cases) {
    Reset();
    game.terrainInfo.reset(c.info ? LoadTerrainGroupInfo(1) : nullptr);
    // Checks that the table is there exactly when the case wants it; otherwise a failed load would
    // look like ground without delay.
    ASSERT_EQ(c.info, game.terrainInfo != nullptr);
    SetTile(10, 11, c.ground);
    if (c.object == kItem) PutItem(10, 11, c.objectTile);
    if (c.object == kReplacingLocation) PutLocation(10, 11, c.objectTile, kLocationFlagNoBaseTile);
    if (c.object == kLocation) PutLocation(10, 11, c.objectTile, 0);
    // Starting from 1 shows that the delay is added and not assigned: mud makes it 1 + 2 = 3,
    // while shortWaitCount, starting from 0, becomes 2.
    game.turnDelay = 1;
    EXPECT_EQ(game.MoveParty(0, 1), CGame::kMoveMoved) << c.what;
    EXPECT_EQ(game.turnDelay, 1 + c.delay) << c.what;
    EXPECT_EQ(game.shortWaitCount, c.delay) << c.what;
    EXPECT_EQ(capture.Take(), c.delay ? "--SLOW MOVEMENT!" : "") << c.what;
  }
}

TEST_F(PartyMovementTest, ALockedScreenMovesThePartyOnItUntilTheEdgeThenShiftsTheView) {
  // The view shows columns 0-8 and rows 0-6 with its centre (4, 3) over map cell (10, 10).
  struct Case {
    const char* what;
    int column, row;  // the party's screen cell; its map cell follows from the view
    int dx, dy;
    bool wall;
    int result, partyX, partyY, viewX, viewY, lockColumn, lockRow;
    const char* printed;
  };
  // At the edge the party keeps its map cell and the view's centre moves to the cell it was
  // heading for. From column 8 the party is at 10 + 8 - 4 = 14, the centre goes to 15, the first
  // column shown is 11, and the party is now in column 3. The wall in the last case does not
  // matter, since nobody steps on it.
  const Case cases[] = {
      {"a step on the screen", 4, 3, 1, 0, false, CGame::kMoveMoved, 11, 10, 10, 10, 5, 3, ""},
      {"a wall on the screen", 4, 3, 0, 1, true, CGame::kMoveBlocked, 10, 10, 10, 10, 4, 3, ""},
      {"off the right column", 8, 3, 1, 0, false, CGame::kMoveHandled, 14, 10, 15, 10, 3, 3, " VIEW SHIFT\nCMD: "},
      {"off the top row", 4, 0, 0, -1, false, CGame::kMoveHandled, 10, 7, 10, 6, 4, 4, " VIEW SHIFT\nCMD: "},
      {"a wall off the left column", 0, 3, -1, 0, true, CGame::kMoveHandled, 6, 10, 5, 10, 5, 3,
       " VIEW SHIFT\nCMD: "},
  };
  for (const Case& c : cases) {
    Reset();
    // The last two numbers are the highest column and row of the view, the edges at which it has
    // to shift.
    game.screenLock = CGScreenLock{1, static_cast<std::uint8_t>(c.column), static_cast<std::uint8_t>(c.row), 8, 6};
    // The inverse of the view's mapping: screen cell (4, 3) lies over map cell (10, 10), so the
    // lock and the map position agree before the step.
    game.partyX = 10 + c.column - 4;
    game.partyY = 10 + c.row - 3;
    if (c.wall) SetTile(game.partyX + c.dx, game.partyY + c.dy, kWall);
    EXPECT_EQ(game.MoveParty(c.dx, c.dy), c.result) << c.what;
    EXPECT_EQ(game.partyX, c.partyX) << c.what;
    EXPECT_EQ(game.partyY, c.partyY) << c.what;
    EXPECT_EQ(ViewX(), c.viewX) << c.what;
    EXPECT_EQ(ViewY(), c.viewY) << c.what;
    EXPECT_EQ(game.screenLock.partyColumn, c.lockColumn) << c.what;
    EXPECT_EQ(game.screenLock.partyRow, c.lockRow) << c.what;
    int column = -1, row = -1;
    // Asks the display itself where the party is now, so a lock that drifted away from the view
    // would be caught.
    ASSERT_TRUE(display.MapToScreen(&column, &row, game.partyX, game.partyY));
    EXPECT_EQ(column, c.lockColumn) << c.what << ": the lock names the party's cell on the screen";
    EXPECT_EQ(row, c.lockRow) << c.what;
    EXPECT_EQ(capture.Take(), c.printed) << c.what;
  }
}

}  // namespace
}  // namespace worldtest
