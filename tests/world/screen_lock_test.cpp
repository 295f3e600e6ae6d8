// Tests of the screen lock: a map held still on a larger screen while the party walks, a larger map followed
// and clamped at its edges, the refusals, and the lock a map asks for on arrival.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/key_input.h"
#include "support/console_capture.h"
#include "support/key_router.h"
#include "world/map_files_fixture.h"

namespace worldtest {
namespace {

constexpr int kScreenCells = 15;

// The maps are seen on a 15 x 15 screen, whose centre is cell (7, 7).
class ScreenLockTest : public MapFilesTest {
 protected:
  void SetUp() override {
    MapFilesTest::SetUp();
    ASSERT_EQ(display.SetGeometry(0, 0, kScreenCells, kScreenCells, 1), 1);
  }

  std::pair<int, int> View() const {
    int x = 0, y = 0;
    display.GetViewPos(&x, &y);
    return {x, y};
  }
  std::pair<int, int> LockedPartyCell() const { return {game.screenLock.partyColumn, game.screenLock.partyRow}; }
  void PlaceParty(int x, int y) {
    game.partyX = x;
    game.partyY = y;
  }
};

TEST_F(ScreenLockTest, ASmallMapStaysCentredWhileThePartyWalksAcrossTheScreen) {
  InstallMap(10, 10);
  game.activeChar = InitPC(new CGPC());
  ASSERT_EQ(CreatePCParts(game.activeChar), 1);
  game.activeChar->figure->def->movement = kMoveClassAll;
  PlaceParty(2, 8);
  ASSERT_EQ(game.SetScreenLockingByMap(), 1);
  EXPECT_EQ(View(), std::make_pair(5, 5));
  EXPECT_EQ(LockedPartyCell(), std::make_pair(4, 10));
  EXPECT_EQ(game.screenLock.lastColumn, kScreenCells - 1);
  EXPECT_EQ(game.screenLock.lastRow, kScreenCells - 1);
  EXPECT_EQ(game.partyOffCentre, 1);
  // Steps and following the lock alike leave the view where it is; the party's screen cell goes with it.
  const std::pair<int, int> steps[] = {{1, 0}, {1, 0}, {0, -1}, {-1, -1}};
  for (const auto& [dx, dy] : steps) {
    ASSERT_EQ(game.MoveParty(dx, dy), CGame::kMoveMoved) << dx << "," << dy;
    EXPECT_EQ(game.UpdateScreenLock(), 1);
    EXPECT_EQ(View(), std::make_pair(5, 5));
    EXPECT_EQ(LockedPartyCell(), std::make_pair(game.partyX - 5 + 7, game.partyY - 5 + 7));
  }
  EXPECT_EQ(std::make_pair(game.partyX, game.partyY), std::make_pair(3, 6));
}

TEST_F(ScreenLockTest, ALargeMapFollowsThePartyButStopsAtItsEdges) {
  InstallMap(40, 40);
  PlaceParty(20, 20);
  ASSERT_EQ(game.SetScreenLockingByMap(), 1);
  struct Case {
    int x, y;
    std::pair<int, int> view, cell;
  };
  // The centre keeps 7 cells of map on each side: from 7 to 40 - 7 - 1 = 32.
  const Case cases[] = {
      {20, 20, {20, 20}, {7, 7}}, {3, 30, {7, 30}, {3, 7}},    {39, 0, {32, 7}, {14, 0}},
      {36, 39, {32, 32}, {11, 14}}, {7, 32, {7, 32}, {7, 7}}, {0, 0, {7, 7}, {0, 0}},
  };
  for (const Case& c : cases) {
    PlaceParty(c.x, c.y);
    EXPECT_EQ(game.UpdateScreenLock(), 1) << c.x << "," << c.y;
    EXPECT_EQ(View(), c.view) << c.x << "," << c.y;
    EXPECT_EQ(LockedPartyCell(), c.cell) << c.x << "," << c.y;
  }
}

// One axis may follow while the other is held: a map wider than the screen but not as tall.
TEST_F(ScreenLockTest, EachAxisFollowsOnlyWhenTheMapIsLargerThanTheScreen) {
  InstallMap(40, 12);
  PlaceParty(25, 1);
  ASSERT_EQ(game.SetScreenLockingByMap(), 1);
  PlaceParty(30, 1);
  EXPECT_EQ(game.UpdateScreenLock(), 1);
  EXPECT_EQ(View(), std::make_pair(30, 6));
  EXPECT_EQ(LockedPartyCell(), std::make_pair(7, 2));
}

TEST_F(ScreenLockTest, LockingFailsOnATinyScreenOrWhenTheMiddleHidesTheParty) {
  ConsoleCapture capture;
  InstallMap(40, 40);
  PlaceParty(1, 1);
  ASSERT_EQ(display.SetViewPos(3, 3), 1);
  // The middle of the map leaves the party off the screen: the view goes back to the party.
  EXPECT_EQ(game.SetScreenLockingByMap(), 0);
  EXPECT_EQ(View(), std::make_pair(1, 1));
  EXPECT_EQ(game.screenLock.on, 0);
  EXPECT_EQ(game.partyOffCentre, 0);
  EXPECT_EQ(capture.Take(), "ERROR (SetScreenLockingByMap): Failed\n");
  ASSERT_EQ(display.SetGeometry(-1, -1, 2, kScreenCells, -1), 1);
  PlaceParty(20, 20);
  EXPECT_EQ(game.SetScreenLockingByMap(), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SetScreenLockingByMap): Failed\n");
  game.overheadDisplay = nullptr;
  EXPECT_EQ(game.SetScreenLockingByMap(), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SetScreenLockingByMap): Failed\n");
  EXPECT_EQ(game.screenLock.on, 0);
}

TEST_F(ScreenLockTest, TheViewFollowsOnlyWhileLockedAndClearingUnlocks) {
  InstallMap(40, 40);
  PlaceParty(30, 30);
  ASSERT_EQ(display.SetViewPos(30, 30), 1);
  EXPECT_EQ(game.UpdateScreenLock(), 0);
  EXPECT_EQ(View(), std::make_pair(30, 30));
  PlaceParty(20, 20);
  ASSERT_EQ(game.SetScreenLockingByMap(), 1);
  game.ClearScreenLocking();
  EXPECT_EQ(game.screenLock.on, 0);
  EXPECT_EQ(game.partyOffCentre, 0);
  PlaceParty(39, 39);
  EXPECT_EQ(game.UpdateScreenLock(), 0);
  EXPECT_EQ(View(), std::make_pair(20, 20));
}

// A map marked to lock the screen locks it when the party arrives; the next map unlocks it.
TEST_F(ScreenLockTest, AMapThatAsksForTheLockGetsItOnArrival) {
  AddMap(3, 30, 30, 15, 15);
  AddMap(4, 10, 10, 5, 9, 2, "DR\n");
  ASSERT_EQ(game.LoadMap(3), 1);
  ASSERT_EQ(game.GoToMap(4, -1, -1, 1), 1);
  EXPECT_EQ(game.screenLock.on, 1);
  EXPECT_EQ(game.partyOffCentre, 1);
  EXPECT_EQ(View(), std::make_pair(5, 5));
  EXPECT_EQ(LockedPartyCell(), std::make_pair(7, 11));
  ASSERT_EQ(game.GoToMap(3, 20, 20, 1), 1);
  EXPECT_EQ(game.screenLock.on, 0);
  EXPECT_EQ(game.partyOffCentre, 0);
  EXPECT_EQ(View(), std::make_pair(20, 20));
}

// A map too big for the screen that asks for the lock is still arrived on; the view follows the party there.
TEST_F(ScreenLockTest, ALockingMapBiggerThanTheScreenIsArrivedOnAndFollowsTheParty) {
  AddMap(3, 10, 10, 5, 5);
  AddMap(5, 40, 40, 30, 30, 2, "DR\n");
  ASSERT_EQ(game.LoadMap(3), 1);
  ConsoleCapture capture;
  ASSERT_EQ(game.GoToMap(5, -1, -1, 1), 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(game.screenLock.on, 0);
  EXPECT_EQ(View(), std::make_pair(30, 30));
}

// The key's lock holds the party where it stands and keeps its screen cells in bytes: a wider display is refused.
TEST_F(ScreenLockTest, TheLockKeyRefusesADisplayWiderThanItsCellsHold) {
  InstallMap(40, 40);
  PlaceParty(20, 20);
  ConsoleCapture capture;
  EXPECT_EQ(game.ToggleScreenLock(), 1);
  EXPECT_EQ(capture.Take(), "Screen locked\nCMD: ");
  EXPECT_EQ(game.screenLock.on, 1);
  EXPECT_EQ(game.screenLock.lastColumn, kScreenCells - 1);
  EXPECT_EQ(game.ToggleScreenLock(), 1);
  EXPECT_EQ(game.screenLock.on, 0);
  capture.Take();
  ASSERT_EQ(display.SetGeometry(-1, -1, 300, kScreenCells, -1), 1);
  EXPECT_EQ(game.ToggleScreenLock(), 0);
  EXPECT_EQ(capture.Take(), "ERROR (ToggleScreenLock): The map display cannot be locked\n");
  EXPECT_EQ(game.screenLock.on, 0);
  EXPECT_EQ(game.partyOffCentre, 0);
}

// The screen-lock options lock to the map and fit the view by map and party.
class ScreenLockOptionsTest : public ScreenLockTest {
 protected:
  void SetUp() override {
    ScreenLockTest::SetUp();
    SetWindowMessageHandler(&router);
    SetConsoleInput(&input);
  }
  void TearDown() override {
    ClearConsole();
    SetWindowMessageHandler(nullptr);
    ScreenLockTest::TearDown();
  }
  CKeyInput input{nullptr};
  KeyRouter router{&input};
};

TEST_F(ScreenLockOptionsTest, MapLocksTheScreenAndFitFollowsTheParty) {
  const std::string menu =
      "Screen locking options\nC: Center\nM: Set/reset map default position\nF: Fit by map and position\n? ";
  ConsoleCapture capture;
  InstallMap(12, 12);
  PlaceParty(1, 2);
  Headless().PushKey('M');
  EXPECT_EQ(game.ScreenLockOptions(), 1);
  EXPECT_EQ(capture.Take(), menu + "MAP\nCMD: ");
  EXPECT_EQ(game.screenLock.on, 1);
  EXPECT_EQ(View(), std::make_pair(6, 6));
  EXPECT_EQ(LockedPartyCell(), std::make_pair(2, 3));

  InstallMap(40, 40);
  PlaceParty(38, 2);
  ASSERT_EQ(display.SetViewPos(20, 20), 1);
  Headless().PushKey('F');
  EXPECT_EQ(game.ScreenLockOptions(), 1);
  EXPECT_EQ(capture.Take(), menu + "FIT\nCMD: ");
  EXPECT_EQ(View(), std::make_pair(32, 7));
  EXPECT_EQ(LockedPartyCell(), std::make_pair(13, 2));
}

}  // namespace
}  // namespace worldtest
