// The display glue on a small overhead display: redraws with the party and sight, the screen lock keys on a
// first-person map, when the view map is offered, and where pictures go and which names they may have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts/ui_control.h"
#include "framework/window.h"
#include "graphics/cell_array.h"
#include "graphics/frame_set.h"
#include "graphics/frame_test_util.h"
#include "graphics/overhead_display.h"
#include "graphics/picture_display.h"
#include "graphics/tile_set.h"
#include "support/console_capture.h"
#include "support/headless.h"
#include "support/work_folder.h"
#include "world/game.h"

namespace {

using frametest::GetCell;
using frametest::MakeTile;
using frametest::SetCell;

// Nine by seven cells of 2 pixels make the 18 x 14 pixel map area from which the picture positions
// are worked out.
constexpr int kColumns = 9, kRows = 7, kFrameSide = 2;
// Each number serves as both a frame ID and a tile ID. None is 0, which the tests read as a cell
// with nothing shown.
constexpr std::uint16_t kFloor = 1, kWall = 2, kParty = 3;
constexpr int kPartyX = 4, kPartyY = 3;

// A 9 x 7 map of floor shown whole on a 9 x 7 display, with a wall just north of the party at its middle.
class DisplayGlueTest : public HeadlessTest {
 protected:
  // Frames and tiles are filled before the display receives them, and the map is built before the
  // display is given it and a view position. The game is connected last. Nothing is drawn here, so
  // a test has to trigger its own redraw.
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(CreateMainWindow(0, 0, 200 + 16, 150 + 39), 1);
    ASSERT_EQ(frames.Init(kFrameSide, kFrameSide, 4, 16, 0), 1);
    ASSERT_EQ(tiles.Init(16, 0, 0), 1);
    for (std::uint16_t id : {kFloor, kWall, kParty}) {
      frametest::AddFrame(&frames, id, kFrameSide, kFrameSide, [](std::uint16_t f, int, int) { return f * 0x10u; });
    }
    tiles.Add(kFloor, MakeTile({kFloor}));
    // The blocking flag is what lets the wall cut off sight to the cells north of it.
    tiles.Add(kWall, MakeTile({kWall}, kBlockingBlocked));
    tiles.Add(kParty, MakeTile({kParty}));
    game.map.reset(new CGMap);
    frametest::FillMap(game.map.get(), kColumns, kRows, kFloor);
    SetCell(game.map->cells.get(), kPartyX, kPartyY - 1, kWall);
    ASSERT_EQ(display.SetGeometry(0, 0, kColumns, kRows, 1), 1);
    ASSERT_EQ(display.SetTileAndFrameSets(&tiles, &frames), 1);
    ASSERT_EQ(display.SetMap(game.map.get()), 1);
    // Centring the view on the party, in the middle of a map as large as the display, makes screen
    // column and row equal map x and y. The tests rely on this when they use map coordinates on
    // the screen.
    ASSERT_EQ(display.SetViewPos(kPartyX, kPartyY), 1);
    game.uiControl = &control;
    game.overheadDisplay = &display;
    game.displayKind = kDisplayTypeOverhead;
    game.mapWidth = kColumns;
    game.mapHeight = kRows;
    game.partyX = kPartyX;
    game.partyY = kPartyY;
    game.partyTile = kParty;
    game.partyShown = 1;
    game.visibility = 1;
  }
  // Cells come out row by row, so (c, r) is at c + r * kColumns; the party at (4, 3) is entry 4 +
  // 3 * 9 = 31.
  std::vector<int> ScreenTiles() const {
    std::vector<int> out;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) out.push_back(GetCell(display.GetSTMap(), c, r));
    }
    return out;
  }
  // The order is the same as in ScreenTiles, so the two vectors can be compared directly.
  std::vector<int> MapTiles() const {
    std::vector<int> out;
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) out.push_back(GetCell(game.map->cells.get(), x, y));
    }
    return out;
  }

  // Members are destroyed in reverse order, so the game, declared last, goes before the display,
  // control and sets it points to.
  CBArraySet frames;
  CTileSet tiles;
  CMDisplay display;
  CGameUIControl control;
  CGame game;
};

TEST_F(DisplayGlueTest, RedrawWaitsForTheMapDisplayAndThenClearsThePendingRedraw) {
  game.mapDisplayOn = 0;
  game.redrawPending = 1;
  // A redraw asked for while the display is off still reports success, but it leaves the request
  // pending.
  EXPECT_EQ(game.RedrawAll(), 1);
  EXPECT_EQ(game.redrawPending, 1);
  EXPECT_EQ(ScreenTiles(), std::vector<int>(kColumns * kRows, 0)) << "nothing was built while the display was off";
  // Switching the display on carries out the pending redraw by itself; the test makes no second
  // RedrawAll call.
  EXPECT_EQ(game.SetMapDisplayOn(1), 1);
  EXPECT_EQ(game.redrawPending, 0);
  EXPECT_EQ(GetCell(display.GetSTMap(), kPartyX, kPartyY), kParty);
}

TEST_F(DisplayGlueTest, CheatModeShowsTheMapAsItIs) {
  ASSERT_EQ(game.RedrawAll(), 1);
  // This is a copy of the cells, so the checks below describe the first redraw only.
  std::vector<int> seen = ScreenTiles();
  EXPECT_EQ(seen[kPartyX + kPartyY * kColumns], kParty);
  // The wall hides the cells behind it in the party's column.
  EXPECT_EQ(seen[kPartyX + 1 * kColumns], 0);
  EXPECT_EQ(seen[kPartyX + (kPartyY - 1) * kColumns], kWall);

  // As the cheat key leaves the game: cheat mode on, the party tile taken off.
  game.cheatMode = 1;
  // The party is drawn over the floor on the screen but is not stored in the map cells. Left on,
  // it would make entry 31 differ from MapTiles.
  game.partyShown = 0;
  ASSERT_EQ(game.RedrawAll(), 1);
  // Full equality also covers the cells behind the wall, such as (4, 1), which the first redraw
  // left at 0.
  EXPECT_EQ(ScreenTiles(), MapTiles());
}

TEST_F(DisplayGlueTest, ScreenLockKeysRefuseFirstPersonMaps) {
  // Only the display kind changes while the overhead display stays attached, so the refusal has to
  // come from the kind.
  game.displayKind = kDisplayTypeFirstPerson;
  ConsoleCapture capture;
  // A refused key still returns 1 and prints the command prompt again.
  EXPECT_EQ(game.ToggleScreenLock(), 1);
  EXPECT_EQ(capture.Take(), "NOT HERE!\nCMD: ");
  EXPECT_EQ(game.ScreenLockOptions(), 1);
  EXPECT_EQ(capture.Take(), "NOT HERE!\nCMD: ");
  EXPECT_EQ(game.screenLock.on, 0);
  EXPECT_EQ(game.partyOffCentre, 0);
}

TEST_F(DisplayGlueTest, ViewMapIsOfferedByMapKindAndVMType) {
  CMDisplay viewMap;
  CTileSet altTiles;
  struct Case {
    bool viewMap;
    std::uint8_t kind;
    std::uint8_t vmType;
    bool altTiles;
    int want;
  } cases[] = {
      {false, kDisplayTypeOverhead, 0, true, 0},     {true, kDisplayTypeOverhead, 0, false, 1},
      {true, kDisplayTypeOverhead, 1, false, 1},     {true, kDisplayTypeOverhead, 2, true, 0},
      {true, kDisplayTypeOverhead, 3, false, 1},     {true, kDisplayTypeFirstPerson, 0, false, 0},
      {true, kDisplayTypeFirstPerson, 1, false, 1},  {true, kDisplayTypeFirstPerson, 2, false, 1},
      {true, kDisplayTypeFirstPerson, 3, false, 0},  {true, kDisplayTypeFirstPerson, 0, true, 1},
      {false, kDisplayTypeFirstPerson, 1, true, 0},
  };
  // Without a view map the answer is 0 in both rows that try it. With one, an overhead map refuses
  // only type 2, while a first-person map accepts types 1 and 2 and accepts type 0 only when there
  // is an alternative tile set.
  for (const Case& k : cases) {
    game.viewMapDisplay = k.viewMap ? &viewMap : nullptr;
    game.viewMapAltTileSet = k.altTiles ? &altTiles : nullptr;
    game.displayKind = k.kind;
    game.vmType = k.vmType;
    EXPECT_EQ(game.IsViewMapAvailable(), k.want)
        << "view map " << k.viewMap << " kind " << int{k.kind} << " VMTYPE " << int{k.vmType} << " alt "
        << k.altTiles;
  }
  game.viewMapDisplay = nullptr;
}

// Pictures are centred in the map display's 18 x 14 pixels, never pushed left of or above it.
TEST_F(DisplayGlueTest, PicturesAreCentredInTheMapAreaAndOversizedOnesStartAtItsCorner) {
  WorkFolder work;
  CPictureDisplay picture;
  ASSERT_EQ(picture.InitPicture(0, 0, 2), 1);
  game.pictureDisplay = &picture;
  struct Case {
    int width, height;
    int wantX, wantY;  // in window pixels, at the picture's scale of 2
  } cases[] = {{30, 20, 0, 0}, {30, 6, 0, 8}, {10, 4, 8, 10}, {18, 14, 0, 0}};
  // Half the spare map area is multiplied by the scale: 10 x 4 gives (18 - 10) / 2 * 2 = 8 and (14
  // - 4) / 2 * 2 = 10. For 30 x 6 the width exceeds 18, so x stops at 0 while y is (14 - 6) / 2 *
  // 2 = 8.
  for (const Case& k : cases) {
    CBArray source;
    ASSERT_EQ(source.Create(k.width, k.height, 4), 1);
    source.Fill(0x40);
    // The file is saved under DATA1 but asked for by its bare name, and each pass overwrites it
    // with the next size.
    ASSERT_EQ(source.Save("DATA1/pic.til"), 1);
    CBArray shown;
    // The mode is put back on each pass, so the later check proves that this call switched it.
    control.mode = kModeOverhead;
    ASSERT_EQ(game.ShowPicture("pic.til", &shown), 1) << k.width << " x " << k.height;
    // Width and height are packed into one number, 30 x 20 as 3020, which is unambiguous while
    // heights stay below 100.
    EXPECT_EQ(shown.Width() * 100 + shown.Height(), k.width * 100 + k.height);
    EXPECT_EQ(picture.x, k.wantX) << k.width << " x " << k.height;
    EXPECT_EQ(picture.y, k.wantY) << k.width << " x " << k.height;
    EXPECT_EQ(picture.image, &shown);
    EXPECT_EQ(control.mode, kModePicture);
    // The display holds a pointer to shown, which dies at the end of the pass, so it is detached
    // first.
    picture.SetPictureImage(nullptr);
  }
  // The picture display is local to the test while the game belongs to the fixture and outlives
  // it.
  game.pictureDisplay = nullptr;
}

TEST_F(DisplayGlueTest, PictureNamesStayInsideTheDataSet) {
  WorkFolder work;
  CBArray source;
  ASSERT_EQ(source.Create(4, 4, 4), 1);
  source.Fill(0);
  // A real picture has to exist, or the names that lead out of the data set would fail merely
  // because no file is there.
  ASSERT_EQ(source.Save("DATA1/pic.til"), 1);
  CPictureDisplay picture;
  ASSERT_EQ(picture.InitPicture(0, 0, 1), 1);
  game.pictureDisplay = &picture;
  control.mode = kModeOverhead;
  // The first two reach the existing picture by a way out of the data set; the others name nothing there.
  const std::string refused[] = {"../DATA1/pic.til", work.Path("DATA1/pic.til"), "", "missing.til"};
  ConsoleCapture capture;
  for (const std::string& name : refused) {
    // A fresh array on each pass lets the zero width below show that a refused name loaded
    // nothing.
    CBArray shown;
    EXPECT_EQ(game.ShowPicture(name.c_str(), &shown), 0) << name;
    // Searching backwards from position 0 makes this a starts-with test, so the rest of the
    // message is left open.
    EXPECT_EQ(capture.Take().rfind("ERROR (ShowPicture): ", 0), 0u) << name;
    EXPECT_EQ(shown.Width(), 0) << name;
    EXPECT_EQ(picture.image, nullptr) << name;
    // A refusal must leave the screen mode alone, or the game would be in picture mode with no
    // picture to show.
    EXPECT_EQ(control.mode, kModeOverhead) << name;
  }
  game.pictureDisplay = nullptr;
}

}  // namespace
