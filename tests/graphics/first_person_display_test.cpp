// The first-person display: view map by facing, cells beyond the map, placement by distance, the far-to-near
// render with its keys, border modes, overlay map, animation, the window blit and the sample cellar.
#include "graphics/first_person_display.h"

#include <gtest/gtest.h>

#include <tuple>

#include <filesystem>
#include <string>

#include "framework/window.h"
#include "graphics/map_set.h"
#include "graphics/vector_test_util.h"
#include "graphics/vector_tile_file.h"
#include "support/console_capture.h"
#include "support/headless.h"
#include "support/temp_dir.h"
#include "support/work_folder.h"

namespace {

using vectortest::Art;

// A map whose cell (x, y) holds base + x + y * width, or the IDs of rows (one character per cell, '.' 1,
// '#' 2) when given.
std::unique_ptr<CGMap> MakeMap(int w, int h, int base, const std::vector<std::string>& rows = {}) {
  auto map = std::make_unique<CGMap>();
  map->cells = std::make_unique<CBArray>();
  map->cells->Create(w, h, 2);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int v = base + x + y * w;
      if (!rows.empty()) v = rows[y][x] == '#' ? 2 : 1;
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
      map->cells->SetCell(bytes, x, y);
    }
  }
  map->startX = 0;
  map->startY = 0;
  map->startFacing = 0;
  return map;
}

void SetBorder(CGMap* map, int side, std::uint8_t viewKind, std::uint16_t fill = 0) {
  CGMapBorder* b = map->CreateBorder();
  b->viewKind = viewKind;
  b->fillTile = fill;
  map->borders[side] = b;
}

class FirstPersonDisplayTest : public ::testing::Test {
 protected:
  CMVDisplay display;
};

TEST_F(FirstPersonDisplayTest, FacingsMapSlotsAndDistancesToCells) {
  auto map = MakeMap(20, 20, 1);
  ASSERT_EQ(display.Init(0, 0, 1), 1);
  ASSERT_EQ(display.SetMap(map.get()), 1);
  auto cell = [](int x, int y) { return 1 + x + y * 20; };
  struct Case {
    std::uint8_t facing;
    int slot, distance, x, y;
  };
  const Case cases[] = {
      {0, 0, 0, 9, 10}, {0, 2, 3, 11, 7},  {0, 1, 5, 10, 5},  {1, 0, 3, 13, 9},  {1, 2, 0, 10, 11},
      {2, 0, 2, 11, 12}, {2, 2, 1, 9, 11}, {3, 0, 4, 6, 11},  {3, 2, 1, 9, 9},   {3, 1, 0, 10, 10},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(display.SetPosition(10, 10, c.facing), 1);
    ASSERT_EQ(display.CreateSTMap(), 1);
    EXPECT_EQ(display.GetViewTile(c.slot, c.distance), cell(c.x, c.y))
        << int(c.facing) << " " << c.slot << " " << c.distance;
  }
  // Facing east at (5, 5): slot 0 covers row 4, slot 2 row 6; distance 3 covers column 8.
  display.SetPosition(5, 5, 1);
  display.CreateSTMap();
  EXPECT_EQ(display.GetViewTile(0, 3), cell(8, 4));
  EXPECT_EQ(display.GetViewTile(2, 3), cell(8, 6));
  // 255 keeps the facing; other facings and cells off the map are refused.
  EXPECT_EQ(display.SetPosition(6, 6, 255), 1);
  std::uint8_t facing = 9;
  display.GetPosition(nullptr, nullptr, &facing);
  EXPECT_EQ(facing, 1);
  EXPECT_EQ(display.SetPosition(6, 6, 4), 0);
  EXPECT_EQ(display.SetPosition(20, 6, 0), 0);
  EXPECT_EQ(display.SetPosition(-1, 6, 0), 0);
}

// The display keeps the map it shows when it refuses another: a start facing or position it cannot take.
TEST_F(FirstPersonDisplayTest, ARefusedMapLeavesTheShownOneInPlace) {
  auto shown = MakeMap(8, 8, 1);
  ASSERT_EQ(display.Init(0, 0, 1), 1);
  ASSERT_EQ(display.SetMap(shown.get()), 1);
  std::vector<std::unique_ptr<CGMap>> refusedMaps;
  for (auto [x, y, facing] : {std::tuple{2, 2, 7}, {8, 2, 0}, {2, -1, 0}}) {
    refusedMaps.push_back(MakeMap(8, 8, 1000));
    CGMap* refused = refusedMaps.back().get();
    refused->startX = static_cast<std::int16_t>(x);
    refused->startY = static_cast<std::int16_t>(y);
    refused->startFacing = static_cast<std::uint8_t>(facing);
    EXPECT_EQ(display.SetMap(refused), 0);
    ASSERT_EQ(display.CreateSTMap(), 1) << "still draws the map it had";
    EXPECT_EQ(display.GetViewTile(1, 0), 1) << x << " " << y;
  }
}

TEST_F(FirstPersonDisplayTest, CellsBeyondTheMapComeFromItsBorders) {
  auto map = MakeMap(10, 20, 1);
  for (int side = 0; side < kBorderCount; ++side) SetBorder(map.get(), side, kBorderViewWrap);
  ASSERT_EQ(display.Init(0, 0, 1), 1);
  ASSERT_EQ(display.SetMap(map.get()), 1);
  display.CreateOverlayMap();
  display.SetOverlayCell(9, 5, 77);
  display.SetPosition(0, 5, 3);
  display.CreateSTMap();
  const int expected[] = {0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 9};
  for (int d = 0; d < 12; ++d) EXPECT_EQ(display.GetViewTile(1, d), 1 + expected[d] + 5 * 10) << d;
  EXPECT_EQ(display.GetViewOverlay(1, 1), 77);
  EXPECT_EQ(display.GetViewOverlay(1, 11), 77);

  // Which side a cell beyond the map belongs to: only that side's record answers.
  struct Case {
    int column, row;
    int side;
  };
  const Case sides[] = {{-1, -1, kBorderNW}, {-1, 15, kBorderW}, {-1, 20, kBorderSW}, {10, -3, kBorderNE},
                        {12, 19, kBorderE},  {10, 25, kBorderSE}, {4, -1, kBorderN},  {4, 20, kBorderS}};
  for (const Case& c : sides) {
    auto m = MakeMap(10, 20, 1);
    SetBorder(m.get(), c.side, kBorderViewFill, 500 + c.side);
    CMVDisplay d;
    ASSERT_EQ(d.SetMap(m.get()), 1);
    std::uint16_t tile = 0, overlay = 9;
    d.GetBorderTile(&tile, &overlay, c.column, c.row);
    EXPECT_EQ(tile, 500 + c.side) << c.column << "," << c.row;
    EXPECT_EQ(overlay, 0);
  }

  // ECHO repeats the nearest edge cell; corners show nothing; no record shows nothing.
  auto echo = MakeMap(10, 20, 1);
  for (int side = 0; side < kBorderCount; ++side) SetBorder(echo.get(), side, kBorderViewEcho);
  CMVDisplay e;
  ASSERT_EQ(e.SetMap(echo.get()), 1);
  e.CreateOverlayMap();
  e.SetOverlayCell(3, 0, 5);
  std::uint16_t tile = 0, overlay = 9;
  e.GetBorderTile(&tile, &overlay, 3, -4);
  EXPECT_EQ(tile, 1 + 3);
  EXPECT_EQ(overlay, 0);
  e.GetBorderTile(&tile, &overlay, 12, 7);
  EXPECT_EQ(tile, 1 + 9 + 70);
  e.GetBorderTile(&tile, &overlay, -1, -1);
  EXPECT_EQ(tile, 0);
  auto bare = MakeMap(10, 20, 1);
  CMVDisplay b;
  b.SetMap(bare.get());
  b.GetBorderTile(&tile, &overlay, -1, 3);
  EXPECT_EQ(tile, 0);
}

TEST_F(FirstPersonDisplayTest, EachDistanceStepMovesByAHalvingSideOffset) {
  struct Case {
    int distance, x, y;
    float scale;
  };
  const Case cases[] = {{0, 0, 0, 1.0f},     {1, 64, 32, 0.5f},       {2, 96, 48, 0.25f},
                        {3, 112, 56, 0.125f}, {7, 127, 63, 0.0078125f}, {11, 127, 63, 0.00048828125f}};
  for (const Case& c : cases) {
    int x = -1, y = -1;
    float k = 0;
    display.GetDistancePlacement(c.distance, &x, &y, &k);
    EXPECT_EQ(x, c.x) << c.distance;
    EXPECT_EQ(y, c.y) << c.distance;
    EXPECT_EQ(k, c.scale) << c.distance;
  }
  display.SetRenderOffset(10, 4);
  display.SetSideOffset(7, 3);
  int x = 0, y = 0;
  display.GetDistancePlacement(2, &x, &y, nullptr);
  EXPECT_EQ(x, 10 + 7 + 3);
  EXPECT_EQ(y, 4 + 3 + 1);
  EXPECT_EQ(display.SetRenderOffset(-1, 0), 0);
  EXPECT_EQ(display.SetSideOffset(0, -1), 0);
}

// Frames that mark what was drawn: the frame of tile t and key k puts one pixel at row k (overlay: row 7) in
// the column where its distance is drawn (0, 4, 6, 7 for distances 0 to 3), white for floor, red for wall,
// green for the overlay.
class FirstPersonRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string frames = "FS: 40\n";
    const char* colours[] = {"255 255 255", "255 0 0"};
    for (int t = 0; t < 2; ++t) {
      for (int k = 0; k < 7; ++k) {
        frames += "F: " + std::to_string(10 * (t + 1) + k) + " 3\nCOLOR " + colours[t] + "\nOFFSET 0 " +
                  std::to_string(k) + "\nBOX 0 0 0 0\n";
      }
    }
    frames += "F: 30 3\nCOLOR 0 255 0\nOFFSET 0 7\nBOX 0 0 0 0\nF: 31 1\nLINE 0 0 3 0\n";
    frameSet = vectortest::LoadFrames(dir, frames, &log);
    ASSERT_TRUE(frameSet) << log;
    dir.Write("VTSET.dat",
              "TS: 3\nT: 1 7 1 UNBLOCKED 0 0 \"floor\"\nP: 0 10\nP: 1 11\nP: 2 12\nP: 3 13\nP: 4 14\nP: 5 15\n"
              "P: 6 16\nT: 2 7 1 BLOCKED 0 0 \"wall\"\nP: 0 20\nP: 1 21\nP: 2 22\nP: 3 23\nP: 4 24\nP: 5 25\n"
              "P: 6 26\nT: 3 1 1 UNBLOCKED 0 0 \"marker\"\nP: 0 30\n");
    tileSet.reset(LoadCreateVTileSet(dir.Path().c_str(), "VTSET.dat"));
    ASSERT_TRUE(tileSet);
    display.SetTargetSize(8, 8);
    display.SetDepth(4);
    display.SetSideOffset(4, 0);
    display.SetBorder(kFPBorderNone, 0);
    ASSERT_EQ(display.Init(0, 0, 1), 1);
    display.SetTileAndFrameSets(tileSet.get(), frameSet.get());
  }
  // The view from the bottom centre cell of a 3 x 6 map, facing north.
  std::string View(const std::vector<std::string>& rows, int overlayRow = -1) {
    map = MakeMap(3, 6, 0, rows);
    map->startX = 1;
    map->startY = 5;
    EXPECT_EQ(display.SetMap(map.get()), 1);
    if (overlayRow >= 0) {
      display.CreateOverlayMap();
      display.SetOverlayCell(1, overlayRow, 3);
    }
    EXPECT_EQ(display.CreateSTMap(), 1);
    EXPECT_EQ(display.Render(), 1);
    return Art(*display.GetTarget());
  }

  TempDir dir;
  std::string log;
  std::unique_ptr<CVFrameSet> frameSet;
  std::unique_ptr<CVTileSet> tileSet;
  std::unique_ptr<CGMap> map;
  CMVDisplay display;
};

TEST_F(FirstPersonRenderTest, OpenViewDrawsEverySideKeyAndTheCentre) {
  // Distance 3 (column 7) has no nearer step behind it, so no key 3 or 4 there.
  EXPECT_EQ(View({"...", "...", "...", "...", "...", "..."}, 4),
            "W...W.WW\n"
            "W...W.WW\n"
            "W...W.WW\n"
            "W...W.W.\n"
            "W...W.W.\n"
            "W...W.WW\n"
            "W...W.WW\n"
            "....G...\n");
}

// Offsets set after Init move the next render: distances 0 to 3 land on columns 1, 3, 4 and 4.
TEST_F(FirstPersonRenderTest, OffsetsSetAfterInitPlaceTheNextRender) {
  View({"...", "...", "...", "...", "...", "..."});
  ASSERT_EQ(display.SetRenderOffset(1, 0), 1);
  ASSERT_EQ(display.SetSideOffset(2, 0), 1);
  EXPECT_EQ(View({"...", "...", "...", "...", "...", "..."}),
            ".W.WW...\n"
            ".W.WW...\n"
            ".W.WW...\n"
            ".W.WW...\n"
            ".W.WW...\n"
            ".W.WW...\n"
            ".W.WW...\n"
            "........\n");
}

TEST_F(FirstPersonRenderTest, WallAheadEndsTheViewAndHidesTheSidesThere) {
  EXPECT_EQ(View({"...", "...", "...", "...", "...", "..."}), View({"...", "...", "...", "...", "...", "..."}));
  EXPECT_EQ(View({"...", "...", "...", ".#.", "...", "..."}),
            "W...W.R.\n"
            "W...W...\n"
            "W...W...\n"
            "W...W...\n"
            "W...W...\n"
            "W...W...\n"
            "W...W...\n"
            "........\n");
}

TEST_F(FirstPersonRenderTest, SideWallDrawsItsFarFaceOverTheNextCell) {
  // The left wall at distance 1: its keys 1 and 5 in red there, and no key 3 of the cell behind it; at
  // distance 0 its key 3 frame (red) and the floor's key 1, but no key 5 behind a wall.
  EXPECT_EQ(View({"...", "...", "...", "...", "#..", "..."}),
            "W...W.WW\n"
            "W...R.WW\n"
            "W...W.WW\n"
            "R.....W.\n"
            "W...W.W.\n"
            "....R.WW\n"
            "W...W.WW\n"
            "........\n");
}

TEST_F(FirstPersonRenderTest, StandingInAWallHidesTheSideFramesAtDistanceZero) {
  EXPECT_EQ(View({"...", "...", "...", "...", "...", ".#."}),
            "R...W.WW\n"
            "....W.WW\n"
            "....W.WW\n"
            "W...W.W.\n"
            "W...W.W.\n"
            "....W.WW\n"
            "....W.WW\n"
            "........\n");
}

TEST_F(FirstPersonRenderTest, BordersBlankingAndMissingFrames) {
  View({"...", "...", "...", "...", "...", "..."});
  display.SetBlank(1);
  display.SetBorder(kFPBorderLineBox, 0);
  ASSERT_EQ(display.Render(), 1);
  EXPECT_EQ(Art(*display.GetTarget()),
            "WWWWWWWW\n?......?\n?......?\n?......?\n?......?\n?......?\n?......?\nWWWWWWWW\n");
  std::uint8_t left[4] = {}, right[4] = {};
  display.GetTarget()->GetCell(left, 0, 1);
  display.GetTarget()->GetCell(right, 7, 6);
  EXPECT_EQ(left[0] | left[1] << 8 | left[2] << 16, 0x1fbf00);
  EXPECT_EQ(right[0] | right[1] << 8 | right[2] << 16, 0x9f00ff);
  display.SetBorder(kFPBorderFrame, 31);
  ASSERT_EQ(display.Render(), 1);
  EXPECT_EQ(Art(*display.GetTarget()).substr(0, 9), "WWWW....\n");
  // A tile the set lacks draws only the black background.
  display.SetBorder(kFPBorderTile, 99);
  ASSERT_EQ(display.Render(), 1);
  EXPECT_EQ(Art(*display.GetTarget()), "........\n........\n........\n........\n........\n........\n"
                                           "........\n........\n");
  display.SetBorder(kFPBorderTile, 1);
  ASSERT_EQ(display.Render(), 1);
  EXPECT_EQ(Art(*display.GetTarget()).substr(0, 9), "W.......\n");
  // A frame the set does not hold fails the render.
  display.SetBorder(kFPBorderFrame, 99);
  EXPECT_EQ(display.Render(), 0);
  display.SetBorder(kFPBorderNone, 0);
  display.SetBlank(0);
  frameSet->RemoveAt(0);  // frame 10: the floor's centre frame
  EXPECT_EQ(display.Render(), 0);
}

TEST_F(FirstPersonRenderTest, DepthOneShowsOnlyTheOwnCell) {
  CMVDisplay shallow;
  shallow.SetTargetSize(8, 8);
  ASSERT_EQ(shallow.SetDepth(1), 1);
  shallow.SetBorder(kFPBorderNone, 0);
  ASSERT_EQ(shallow.Init(0, 0, 1), 1);
  shallow.SetTileAndFrameSets(tileSet.get(), frameSet.get());
  auto m = MakeMap(3, 6, 0, {"...", "...", "...", "...", "...", "..."});
  m->startX = 1;
  m->startY = 5;
  ASSERT_EQ(shallow.SetMap(m.get()), 1);
  shallow.CreateSTMap();
  ASSERT_EQ(shallow.Render(), 1);
  EXPECT_EQ(Art(*shallow.GetTarget()), "W.......\nW.......\nW.......\n........\n........\nW.......\nW.......\n........\n");
}

TEST_F(FirstPersonDisplayTest, SizeAndDepthAreFixedByInit) {
  EXPECT_EQ(display.SetTargetSize(0, 5), 0);
  EXPECT_EQ(display.SetTargetSize(4097, 5), 0);
  EXPECT_EQ(display.SetDepth(0), 0);
  EXPECT_EQ(display.SetDepth(256), 0);
  ASSERT_EQ(display.SetTargetSize(16, 8), 1);
  ASSERT_EQ(display.SetDepth(255), 1);
  ASSERT_EQ(display.Init(1, 2, 3), 1);
  EXPECT_EQ(display.Init(1, 2, 3), 0);
  EXPECT_EQ(display.SetTargetSize(32, 8), 0);
  EXPECT_EQ(display.SetDepth(3), 0);
  int w = 0, h = 0;
  display.GetTargetSize(&w, &h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(display.GetTarget()->Width(), 16);
  EXPECT_EQ(display.GetDepth(), 255);
}

TEST_F(FirstPersonDisplayTest, OverlayMapIsOwnedAndReplaced) {
  auto map = MakeMap(4, 3, 1);
  EXPECT_EQ(display.CreateOverlayMap(), nullptr);
  EXPECT_EQ(display.SetOverlayCell(0, 0, 1), 0);
  ASSERT_EQ(display.SetMap(map.get()), 1);
  ASSERT_NE(display.CreateOverlayMap(), nullptr);
  EXPECT_EQ(display.SetOverlayCell(3, 2, 9), 1);
  EXPECT_EQ(display.SetOverlayCell(4, 2, 9), 0);
  EXPECT_EQ(display.MoveOverlayCell(3, 2, 0, 1), 1);
  EXPECT_EQ(display.MoveOverlayCell(0, 1, 0, 3), 0);
  std::uint8_t cell[2] = {};
  display.GetOverlayMap()->GetCell(cell, 0, 1);
  EXPECT_EQ(cell[0], 9);
  // A second overlay map frees the first; a detached one is the caller's.
  ASSERT_NE(display.CreateOverlayMap(), nullptr);
  auto replacement = std::make_unique<CBArray>();
  replacement->Create(4, 3, 2);
  replacement->Fill(0);
  CBArray* raw = replacement.get();
  EXPECT_EQ(display.SetOverlayMap(std::move(replacement)), 1);
  EXPECT_EQ(display.GetOverlayMap(), raw);
  std::unique_ptr<CBArray> detached = display.DetachOverlayMap();
  EXPECT_EQ(detached.get(), raw);
  EXPECT_EQ(display.GetOverlayMap(), nullptr);
  // An overlay of another size is never read.
  auto small = std::make_unique<CBArray>();
  small->Create(1, 1, 2);
  small->Fill(7);
  display.SetOverlayMap(std::move(small));
  EXPECT_EQ(display.SetOverlayCell(2, 2, 1), 0);
  display.Init(0, 0, 1);
  EXPECT_EQ(display.CreateSTMap(), 1);
  EXPECT_EQ(display.GetViewOverlay(1, 0), 0);
  // A new map drops the overlay map and the blank flag; a refused start keeps them.
  display.CreateOverlayMap();
  display.SetBlank(1);
  auto other = MakeMap(2, 2, 1);
  other->startX = 5;
  EXPECT_EQ(display.SetMap(other.get()), 0);
  EXPECT_NE(display.GetOverlayMap(), nullptr);
  EXPECT_EQ(display.GetBlank(), 1);
  other->startX = 1;
  EXPECT_EQ(display.SetMap(other.get()), 1);
  EXPECT_EQ(display.GetOverlayMap(), nullptr);
  EXPECT_EQ(display.GetBlank(), 0);
  EXPECT_EQ(display.SetMap(nullptr), 0);
}

TEST_F(FirstPersonDisplayTest, AnimationStepsWrapAndFollowTheRate) {
  display.SetAnimStep(-1);
  EXPECT_EQ(display.GetAnimStep(), 23);
  display.AdvanceAnimStep(2);
  EXPECT_EQ(display.GetAnimStep(), 1);
  display.SetAnimStep(49);
  EXPECT_EQ(display.GetAnimStep(), 1);
  EXPECT_EQ(display.SetAnimRate(0), 0);
  ASSERT_EQ(display.SetAnimRate(3), 1);
  display.SetAnimStep(0);
  for (std::uint32_t tick = 1; tick <= 9; ++tick) display.Animate(tick);
  EXPECT_EQ(display.GetAnimStep(), 3);
  display.SetAnimation(0);
  EXPECT_EQ(display.Animate(12), 1);
  EXPECT_EQ(display.GetAnimStep(), 3);
}

class FirstPersonWindowTest : public HeadlessTest {};

TEST_F(FirstPersonWindowTest, TargetIsShownBottomUpAtItsPositionAndScale) {
  ASSERT_EQ(CreateMainWindow(0, 0, 416, 339), 1);
  CMVDisplay display;
  display.SetTargetSize(4, 2);
  display.SetBorder(kFPBorderLineBox, 0);
  ASSERT_EQ(display.Init(10, 20, 2), 1);
  display.SetBlank(1);
  ConsoleCapture capture;
  EXPECT_EQ(display.FullRedraw(), 1);
  EXPECT_EQ(capture.Take(), "");
  // Both rows are white lines; row 0 is the lower one on the screen.
  EXPECT_EQ(Headless().Pixel(10, 20), 0xffffffu);
  EXPECT_EQ(Headless().Pixel(17, 23), 0xffffffu);
  EXPECT_EQ(Headless().Pixel(18, 23), 0u);
  display.GetTarget()->Fill(0);
  std::uint8_t red[4] = {0, 0, 255, 0};
  display.GetTarget()->SetCell(red, 0, 0);
  EXPECT_EQ(display.Display(), 1);
  EXPECT_EQ(Headless().Pixel(10, 22), 0xff0000u);
  EXPECT_EQ(Headless().Pixel(10, 20), 0u);
  EXPECT_EQ(display.ClearAndDisplay(), 1);
  EXPECT_EQ(Headless().Pixel(10, 22), 0u);
  // Without a map or frames a render still draws the border; a failed render is reported.
  display.SetBlank(0);
  display.SetBorder(kFPBorderFrame, 5);
  capture.Take();
  EXPECT_EQ(display.FullRedraw(), 0);
  EXPECT_EQ(capture.Take(), "ERROR (FullRedraw vector): Render failed\n");
}

namespace fs = std::filesystem;

std::uint32_t PixelAt(const CBArray& image, int x, int y) {
  const std::uint8_t* p = image.Data() + 4 * (x + y * image.Width());
  return static_cast<std::uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
}

TEST(FirstPersonSampleTest, TheCellarIsSeenFromEveryCellAndFacing) {
  WorkFolder dir;
  dir.CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
  ConsoleCapture capture;
  std::unique_ptr<CVTileSet> tiles;
  std::unique_ptr<CVFrameSet> frames;
  ASSERT_EQ(LoadDataSetVSets(&tiles, &frames, 1), 1);
  CMVDisplay display;
  ASSERT_EQ(LoadCVMDisplayConfig(&display, 1), 1);
  std::unique_ptr<CGMap> map;
  ASSERT_EQ(LoadCreateMap(&map, 1, 3), 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(map->displayType, kMapDisplayFirstPerson);
  EXPECT_EQ(display.GetDepth(), 6);

  ASSERT_EQ(display.Init(0, 0, 1), 1);
  display.SetTileAndFrameSets(tiles.get(), frames.get());
  ASSERT_EQ(display.SetMap(map.get()), 1);
  ASSERT_EQ(display.CreateSTMap(), 1);
  ASSERT_EQ(display.Render(), 1);
  const CBArray& view = *display.GetTarget();
  // From the start: the floor at the bottom centre, the ceiling at the top, the door three cells ahead and
  // its wall around it.
  EXPECT_EQ(PixelAt(view, 128, 2), 0x5a5a64u);
  EXPECT_EQ(PixelAt(view, 128, 125), 0x2d2837u);
  EXPECT_EQ(PixelAt(view, 128, 58), 0x643c1eu);
  EXPECT_EQ(PixelAt(view, 113, 70), 0x786450u);
  // The torch flickers with the animation step.
  const std::uint32_t flame = PixelAt(view, 117, 65);
  display.AdvanceAnimStep(1);
  ASSERT_EQ(display.Render(), 1);
  EXPECT_NE(PixelAt(view, 117, 65), flame);

  for (int y = 0; y < map->cells->Height(); ++y) {
    for (int x = 0; x < map->cells->Width(); ++x) {
      for (std::uint8_t facing = 0; facing < 4; ++facing) {
        ASSERT_EQ(display.SetPosition(x, y, facing), 1);
        ASSERT_EQ(display.CreateSTMap(), 1);
        EXPECT_EQ(display.Render(), 1) << x << "," << y << " facing " << int(facing);
      }
    }
  }
}

}  // namespace
