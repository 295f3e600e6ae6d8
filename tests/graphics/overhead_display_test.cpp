// The overhead display: borders, frames for the step, view blocking, overlays, drawing modes, animation and the
// sample scenario on the headless window.
#include "graphics/overhead_display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/window.h"
#include "graphics/frame_set.h"
#include "graphics/frame_test_util.h"
#include "graphics/map_set.h"
#include "graphics/tile_set.h"
#include "graphics/tile_set_file.h"
#include "support/console_capture.h"
#include "support/headless.h"
#include "support/work_folder.h"

namespace {

using frametest::FillCells;
using frametest::GetCell;
using frametest::MakeTile;
using frametest::SetCell;

namespace fs = std::filesystem;

constexpr int kFrameW = 3, kFrameH = 2;
constexpr std::uint16_t kWall = 40, kWork = 41, kNoFrames = 13, kMissingFrame = 14, kTwoFrames = 20,
                        kThreeFrames = 21, kMarker = 99;

// Frame f's pixel (fx, fy), fy = 0 the bottom row, as the window holds it: 0x00RRGGBB.
std::uint32_t FramePixel(std::uint16_t f, int fx, int fy) {
  return static_cast<std::uint32_t>(f & 0xff) << 16 | static_cast<std::uint32_t>(fy + 1) << 8 |
         static_cast<std::uint32_t>(fx + 1);
}

// Frame id drawn by FramePixel, of the fixture's size unless a test says.
void AddFrame(CBArraySet* set, std::uint16_t id, int w = kFrameW, int h = kFrameH) {
  frametest::AddFrame(set, id, w, h, FramePixel);
}

// Frames 3 x 2; tiles 1-12, 50-58 and 99 show the frame of their own ID; a map 4 x 3 whose cell (x, y) holds
// tile 1 + x + 4y.
class OverheadDisplayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(CreateMainWindow(0, 0, 200 + 16, 150 + 39), 1);
    ASSERT_EQ(frames.Init(kFrameW, kFrameH, 4, 128, 0), 1);
    ASSERT_EQ(tiles.Init(128, 0, 0), 1);
    std::vector<std::uint16_t> plain;
    for (std::uint16_t id = 1; id <= 12; ++id) plain.push_back(id);
    for (std::uint16_t id = 50; id <= 58; ++id) plain.push_back(id);
    plain.push_back(kMarker);
    for (std::uint16_t id : plain) {
      AddFrame(&frames, id);
      ASSERT_EQ(tiles.Add(id, MakeTile({id})), 1);
    }
    for (std::uint16_t f : {20, 21, 30, 31, 32, 40, 41}) AddFrame(&frames, f);
    tiles.Add(kNoFrames, MakeTile({}));
    tiles.Add(kMissingFrame, MakeTile({77}));
    tiles.Add(kTwoFrames, MakeTile({20, 21}));
    tiles.Add(kThreeFrames, MakeTile({30, 31, 32}));
    tiles.Add(kWall, MakeTile({40}, kBlockingBlocked));
    tiles.Add(kWork, MakeTile({41}, kBlockingOverlayWork));
    MakeMap(&map, 4, 3);
    ASSERT_EQ(d.SetTileAndFrameSets(&tiles, &frames), 1);
  }
  static void MakeMap(CGMap* m, int w, int h) {
    CBArray* cells = m->CreateMapObjectArray();
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->Create(w, h, 2), 1);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) SetCell(cells, x, y, static_cast<std::uint16_t>(1 + x + w * y));
    }
    m->startX = 1;
    m->startY = 1;
  }
  void Border(int slot, std::uint8_t kind, std::uint16_t fill = 0) {
    CGMapBorder* b = map.CreateBorder();
    b->viewKind = kind;
    b->fillTile = fill;
    map.borders[slot] = b;
  }
  std::vector<int> ScreenTiles() const {
    std::vector<int> out;
    int columns = 0, rows = 0;
    d.GetScreenSize(&columns, &rows);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) out.push_back(GetCell(d.GetSTMap(), c, r));
    }
    return out;
  }
  // Whether the window shows frame f at screen cell (c, r) of d.
  ::testing::AssertionResult ShowsFrame(int c, int r, std::uint16_t f) {
    int sx = 0, sy = 0;
    d.GetScreenPos(&sx, &sy);
    const int s = d.GetScale();
    for (int fy = 0; fy < kFrameH; ++fy) {
      for (int fx = 0; fx < kFrameW; ++fx) {
        const int px = sx + (c * kFrameW + fx) * s + s - 1;
        const int py = sy + (r * kFrameH + (kFrameH - 1 - fy)) * s;
        const std::uint32_t want = f ? FramePixel(f, fx, fy) : 0;
        if (Headless().Pixel(px, py) != want) {
          return ::testing::AssertionFailure() << "cell " << c << "," << r << " pixel " << fx << "," << fy << ": "
                                               << std::hex << Headless().Pixel(px, py) << " != " << want;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  CBArraySet frames;
  CTileSet tiles;
  CGMap map;
  CMDisplay d;
};

TEST_F(OverheadDisplayTest, NewDisplayAndGeometry) {
  CMDisplay fresh;
  int c = -1, r = -1;
  fresh.GetScreenSize(&c, &r);
  EXPECT_EQ(c * 10 + r, 11);
  EXPECT_EQ(fresh.GetAnimation(), 1);
  EXPECT_EQ(fresh.GetAnimRate(), 1);
  EXPECT_EQ(fresh.GetScale(), 1);
  EXPECT_EQ(fresh.GetSTMap(), nullptr);
  // The present size with no arrays yet still makes them.
  EXPECT_EQ(fresh.SetGeometry(-1, -1, 1, 1, 0), 1);
  EXPECT_NE(fresh.GetSTMap(), nullptr);
  EXPECT_EQ(fresh.SetTileAndFrameSets(nullptr, nullptr), 0);

  struct Case {
    int columns, rows, wantColumns, wantRows, centreColumn, centreRow;
  } cases[] = {{9, 7, 9, 7, 4, 3}, {10, 8, 10, 8, 5, 4}, {0, 5, 10, 5, 5, 2}, {-1, -1, 10, 5, 5, 2}};
  for (const Case& k : cases) {
    EXPECT_EQ(d.SetGeometry(4, -1, k.columns, k.rows, 0), 1);
    d.GetScreenSize(&c, &r);
    EXPECT_EQ(c, k.wantColumns);
    EXPECT_EQ(r, k.wantRows);
    d.GetCenter(&c, &r);
    EXPECT_EQ(c, k.centreColumn);
    EXPECT_EQ(r, k.centreRow);
    EXPECT_EQ(d.GetSTMap()->Width() * 100 + d.GetSTMap()->Height(), k.wantColumns * 100 + k.wantRows);
  }
  d.GetScreenPos(&c, &r);
  EXPECT_EQ(c * 100 + r, 400);
}

TEST_F(OverheadDisplayTest, BordersFillWrapAndEchoOnEverySide) {
  constexpr std::uint8_t F = kBorderViewFill, W = kBorderViewWrap, E = kBorderViewEcho, N = 0;
  struct Case {
    const char* name;
    std::uint8_t kinds[8];  // N NE E SE S SW W NW; N = no record
    int viewX, viewY;
    int overlayX, overlayY;  // a marker tile in the overlay, -1 for none
    int want[25];
  } cases[] = {
      {"fill at 0,0", {F, F, F, F, F, F, F, F}, 0, 0, -1, -1,
       {58, 58, 51, 51, 51, 58, 58, 51, 51, 51, 57, 57, 1, 2, 3, 57, 57, 5, 6, 7, 57, 57, 9, 10, 11}},
      {"fill at 3,2", {F, F, F, F, F, F, F, F}, 3, 2, -1, -1,
       {2, 3, 4, 53, 53, 6, 7, 8, 53, 53, 10, 11, 12, 53, 53, 55, 55, 55, 54, 54, 55, 55, 55, 54, 54}},
      {"fill at 0,2: below the map is SW, not W", {F, F, F, F, F, F, F, F}, 0, 2, -1, -1,
       {57, 57, 1, 2, 3, 57, 57, 5, 6, 7, 57, 57, 9, 10, 11, 56, 56, 55, 55, 55, 56, 56, 55, 55, 55}},
      {"wrap with overlay", {W, W, W, W, W, W, W, W}, 0, 0, 3, 2,
       {7, 8, 5, 6, 7, 11, 99, 9, 10, 11, 3, 4, 1, 2, 3, 7, 8, 5, 6, 7, 11, 99, 9, 10, 11}},
      {"echo shows no overlay, corners 0", {E, E, E, E, E, E, E, E}, 0, 0, 0, 0,
       {0, 0, 1, 2, 3, 0, 0, 1, 2, 3, 1, 1, 99, 2, 3, 5, 5, 5, 6, 7, 9, 9, 9, 10, 11}},
      {"mixed at 3,2", {F, F, W, W, E, E, N, N}, 3, 2, -1, -1,
       {2, 3, 4, 1, 2, 6, 7, 8, 5, 6, 10, 11, 12, 9, 10, 10, 11, 12, 1, 2, 10, 11, 12, 5, 6}},
      {"mixed at 0,0", {F, F, W, W, E, E, N, N}, 0, 0, -1, -1,
       {0, 0, 51, 51, 51, 0, 0, 51, 51, 51, 0, 0, 1, 2, 3, 0, 0, 5, 6, 7, 0, 0, 9, 10, 11}},
      {"mixed at 0,2", {F, F, W, W, E, E, N, N}, 0, 2, -1, -1,
       {0, 0, 1, 2, 3, 0, 0, 5, 6, 7, 0, 0, 9, 10, 11, 0, 0, 9, 10, 11, 0, 0, 9, 10, 11}},
      {"mixed at 3,0", {F, F, W, W, E, E, N, N}, 3, 0, -1, -1,
       {51, 51, 51, 52, 52, 51, 51, 51, 52, 52, 2, 3, 4, 1, 2, 6, 7, 8, 5, 6, 10, 11, 12, 9, 10}},
  };
  ASSERT_EQ(d.SetGeometry(0, 0, 5, 5, 1), 1);
  for (const Case& k : cases) {
    CGMap m;
    MakeMap(&m, 4, 3);
    for (int slot = 0; slot < kBorderCount; ++slot) {
      if (!k.kinds[slot]) continue;
      CGMapBorder* b = m.CreateBorder();
      b->viewKind = k.kinds[slot];
      b->fillTile = static_cast<std::uint16_t>(51 + slot);
      m.borders[slot] = b;
    }
    ASSERT_EQ(d.SetMap(&m), 1);
    ASSERT_EQ(d.SetViewPos(k.viewX, k.viewY), 1);
    if (k.overlayX >= 0) {
      ASSERT_NE(d.CreateOverlayMap(), nullptr);
      ASSERT_EQ(d.SetOverlayCell(k.overlayX, k.overlayY, kMarker), 1);
    }
    ASSERT_EQ(d.CreateSTMap(), 1);
    EXPECT_EQ(ScreenTiles(), std::vector<int>(k.want, k.want + 25)) << k.name;
    d.SetMap(&map);  // forgets m before it goes
  }
  // A blank display shows nothing; the next map clears the flag.
  d.SetBlank(1);
  ASSERT_EQ(d.CreateSTMap(), 1);
  EXPECT_EQ(ScreenTiles(), std::vector<int>(25, 0));
  ASSERT_EQ(d.SetMap(&map), 1);
  ASSERT_EQ(d.CreateSTMap(), 1);
  EXPECT_EQ(ScreenTiles()[12], 6);
  // Unknown kinds and no record give 0.
  CGMapBorder odd;
  odd.viewKind = 9;
  EXPECT_EQ(d.GetBorderTile(-1, 0, &odd, kSideW), 0);
  EXPECT_EQ(d.GetBorderTile(-1, 0, nullptr, kSideW), 0);
}

TEST_F(OverheadDisplayTest, MapAndScreenPositions) {
  CGMap bad;
  MakeMap(&bad, 4, 3);
  bad.startX = bad.startY = -1;
  EXPECT_EQ(d.SetMap(&bad), 0);
  EXPECT_EQ(d.SetMap(nullptr), 0);
  CGMap noCells;
  EXPECT_EQ(d.SetMap(&noCells), 0);

  Border(kBorderW, kBorderViewWrap);
  ASSERT_EQ(d.SetGeometry(0, 0, 5, 5, 1), 1);
  ASSERT_EQ(d.SetMap(&map), 1);
  int x = 0, y = 0;
  d.GetViewPos(&x, &y);
  EXPECT_EQ(x * 10 + y, 11);
  EXPECT_EQ(d.SetViewPos(4, 0), 0);
  int c = -1, r = -1;
  // Seen from the east edge, the map's west column lies right of the view through the wrapping W border...
  ASSERT_EQ(d.SetViewPos(3, 2), 1);
  EXPECT_EQ(d.MapToScreen(&c, &r, 0, 0), 1);
  EXPECT_EQ(c * 10 + r, 30);
  // ...but the E border does not wrap, so from the west edge the east column is off the screen.
  ASSERT_EQ(d.SetViewPos(0, 0), 1);
  EXPECT_EQ(d.MapToScreen(&c, &r, 3, 0), 0);
  EXPECT_EQ(d.MapToScreen(&c, &r, 2, 2), 1);
  EXPECT_EQ(c * 10 + r, 44);
  // ScreenToMap writes the position even off the map.
  EXPECT_EQ(d.ScreenToMap(&x, &y, 0, 0), 0);
  EXPECT_EQ(x, -2);
  EXPECT_EQ(y, -2);
  EXPECT_EQ(d.ScreenToMap(&x, &y, 3, 4), 1);
  EXPECT_EQ(x * 10 + y, 12);

  ASSERT_EQ(d.CreateSTMap(), 1);
  EXPECT_EQ(d.SetMapCell(1, 1, kMarker), 1);
  EXPECT_EQ(GetCell(d.GetSTMap(), 3, 3), kMarker);
  EXPECT_EQ(d.SetMapCell(3, 0, kMarker), 0);  // no wrapping here
  EXPECT_EQ(d.SetCenterRelCell(-2, 2, kMarker), 1);
  EXPECT_EQ(GetCell(d.GetSTMap(), 0, 4), kMarker);
  EXPECT_EQ(d.SetCenterRelCell(3, 0, kMarker), 0);
  EXPECT_EQ(d.SetSTMapCell(5, 0, kMarker), 0);

  d.ShiftView(-1, 4);
  d.GetViewPos(&x, &y);
  EXPECT_EQ(x * 10 + y, 31);
  d.SetViewByFraction(0.5f, 0.99f);
  d.GetViewPos(&x, &y);
  EXPECT_EQ(x * 10 + y, 22);
}

TEST_F(OverheadDisplayTest, FramesForTheStep) {
  ASSERT_EQ(d.SetGeometry(0, 0, 3, 2, 1), 1);
  ASSERT_EQ(d.SetMap(&map), 1);
  const std::uint16_t shown[6] = {0, kNoFrames, kMissingFrame, kTwoFrames, kThreeFrames, 200};  // 200: unknown
  for (int i = 0; i < 6; ++i) d.SetSTMapCell(i % 3, i / 3, shown[i]);
  d.SetAnimStep(5);
  ASSERT_EQ(d.CreateSFMap(), 1);
  const std::uint8_t* blank = d.GetBlankFrame();
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(d.GetCellImage(0, 0), blank);
  EXPECT_EQ(d.GetCellTile(0, 0), nullptr);
  EXPECT_EQ(d.GetCellImage(1, 0), blank);
  EXPECT_NE(d.GetCellTile(1, 0), nullptr);
  EXPECT_EQ(d.GetCellImage(2, 0), blank);
  EXPECT_EQ(d.GetCellImage(0, 1), frames.Get(21));  // step 5 of two frames: the second
  EXPECT_EQ(d.GetCellImage(1, 1), frames.Get(32));  // of three: the third
  EXPECT_EQ(d.GetCellImage(2, 1), blank);           // no default tile in this set
  EXPECT_EQ(d.GetCellImage(3, 0), nullptr);
  EXPECT_EQ(d.GetCellTile(-1, 0), nullptr);

  // With a default tile, an unknown ID shows it.
  CTileSet withDefault;
  withDefault.Init(4, 0, 5);
  withDefault.Add(5, MakeTile({5}));
  ASSERT_EQ(d.SetTileAndFrameSets(&withDefault, nullptr), 1);
  ASSERT_EQ(d.CreateSFMap(), 1);
  EXPECT_EQ(d.GetCellImage(2, 1), frames.Get(5));
  d.SetTileAndFrameSets(&tiles, nullptr);
}

TEST_F(OverheadDisplayTest, ChangedSetsRebuildTheCellMapsBeforeUse) {
  ASSERT_EQ(d.SetGeometry(0, 0, 5, 5, 1), 1);
  ASSERT_EQ(d.SetMap(&map), 1);
  ASSERT_EQ(d.CreateSTMap(), 1);
  ASSERT_EQ(d.Refresh(), 1);
  ASSERT_EQ(d.GetCellImage(2, 2), frames.Get(6));
  const std::uint32_t frameChanges = frames.GetChangeCount(), tileChanges = tiles.GetChangeCount();

  // The frame shown at the centre is freed: the display must not hand out or draw the freed block.
  ASSERT_EQ(frames.Remove(6, 1), 1);
  EXPECT_NE(frames.GetChangeCount(), frameChanges);
  EXPECT_EQ(d.GetCellImage(2, 2), d.GetBlankFrame());
  EXPECT_EQ(d.DisplayCells(), 1);
  EXPECT_TRUE(ShowsFrame(2, 2, 0));
  EXPECT_TRUE(ShowsFrame(3, 2, 7));

  // The tile is destroyed: its pointer goes from the tile map.
  ASSERT_NE(d.GetCellTile(3, 2), nullptr);
  ASSERT_EQ(tiles.Remove(7, 1), 1);
  EXPECT_NE(tiles.GetChangeCount(), tileChanges);
  EXPECT_EQ(d.GetCellTile(3, 2), nullptr);
  EXPECT_EQ(d.GetCellImage(3, 2), d.GetBlankFrame());

  // A new frame set of another size: blank frame, buffer and frames all follow it, and the old set may go.
  {
    auto bigger = std::make_unique<CBArraySet>();
    ASSERT_EQ(bigger->Init(4, 4, 4, 16, 0), 1);
    AddFrame(bigger.get(), 8, 4, 4);
    ASSERT_EQ(d.SetFSBMode(1), 1);
    ASSERT_EQ(d.SetTileAndFrameSets(nullptr, bigger.get()), 1);
    ASSERT_NE(d.GetFSBuffer(), nullptr);
    EXPECT_EQ(d.GetFSBuffer()->Width(), 20);
    EXPECT_EQ(d.GetCellImage(4, 2), bigger->Get(8));
    EXPECT_EQ(d.RenderFSBuffer(), 1);
    ASSERT_EQ(d.SetTileAndFrameSets(nullptr, &frames), 1);
  }
  EXPECT_EQ(d.GetCellImage(4, 2), frames.Get(8));
  EXPECT_EQ(d.Refresh(), 1);
  EXPECT_EQ(d.GetFSBuffer()->Width(), 5 * kFrameW);
}

TEST_F(OverheadDisplayTest, CellModeAndBufferModeDrawTheSamePixels) {
  ASSERT_EQ(d.SetGeometry(3, 5, 5, 4, 2), 1);
  ASSERT_EQ(d.SetMap(&map), 1);
  ASSERT_EQ(d.CreateSTMap(), 1);
  d.SetSTMapCell(0, 0, kMissingFrame);
  int blits = Headless().BlitCount();
  ASSERT_EQ(d.Refresh(), 1);
  EXPECT_EQ(Headless().BlitCount() - blits, 20);
  // Cell (c, r) shows map cell (c - 1, r - 1) from the view (1, 1), the rest is outside (no borders: blank).
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 5; ++c) {
      const bool inside = c >= 1 && r >= 1 && c <= 4 && r <= 3;
      EXPECT_TRUE(ShowsFrame(c, r, inside ? static_cast<std::uint16_t>(c + 4 * (r - 1)) : 0));
    }
  }
  std::vector<std::uint32_t> cellPixels;
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) cellPixels.push_back(Headless().Pixel(x, y));
  }
  // Clearing keeps the screen tile map.
  ASSERT_EQ(d.ClearScreen(), 1);
  EXPECT_TRUE(ShowsFrame(2, 2, 0));
  EXPECT_EQ(GetCell(d.GetSTMap(), 2, 2), 6);

  ASSERT_EQ(d.SetFSBMode(1), 1);
  EXPECT_EQ(d.GetFSBMode(), 1);
  ASSERT_EQ(d.GetFSBuffer()->Width() * 100 + d.GetFSBuffer()->Height(), 15 * 100 + 8);
  // Display shows the buffer as last composed (still black).
  ASSERT_EQ(d.Display(), 1);
  EXPECT_TRUE(ShowsFrame(2, 2, 0));
  blits = Headless().BlitCount();
  ASSERT_EQ(d.Refresh(), 1);
  EXPECT_EQ(Headless().BlitCount() - blits, 1);
  std::vector<std::uint32_t> bufferPixels;
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) bufferPixels.push_back(Headless().Pixel(x, y));
  }
  EXPECT_EQ(cellPixels, bufferPixels);
  // Screen row 0 lies in the buffer's last band.
  std::uint8_t pixel[4] = {};
  d.GetFSBuffer()->GetCell(pixel, kFrameW, 7);  // screen cell (1, 0): outside the map
  EXPECT_EQ(pixel[2], 0);
  d.GetFSBuffer()->GetCell(pixel, kFrameW, 5);  // (1, 1): tile 1
  EXPECT_EQ(pixel[2], 1);
  d.GetFSBuffer()->GetCell(pixel, kFrameW, 1);  // (1, 3): tile 9
  EXPECT_EQ(pixel[2], 9);
  ASSERT_EQ(d.ClearScreen(), 1);
  EXPECT_TRUE(ShowsFrame(2, 2, 0));

  // The view map changes its size while in buffer mode: the buffer follows.
  ASSERT_EQ(d.SetGeometry(-1, -1, 6, 3, 0), 1);
  ASSERT_EQ(d.GetFSBuffer()->Width() * 100 + d.GetFSBuffer()->Height(), 18 * 100 + 6);
  ASSERT_EQ(d.CreateSTMap(), 1);
  ASSERT_EQ(d.Refresh(), 1);
  EXPECT_TRUE(ShowsFrame(2, 1, 5));
  ASSERT_EQ(d.SetFSBMode(0), 1);
  ASSERT_EQ(d.Refresh(), 1);
  EXPECT_TRUE(ShowsFrame(5, 2, 12));
}

TEST_F(OverheadDisplayTest, AnimationStepsOnEveryRateTick) {
  ASSERT_EQ(d.SetGeometry(0, 0, 3, 3, 1), 1);
  ASSERT_EQ(d.SetMap(&map), 1);
  ASSERT_EQ(d.CreateSTMap(), 1);
  d.SetSTMapCell(0, 0, kTwoFrames);
  ASSERT_EQ(d.SetAnimRate(3), 1);
  EXPECT_EQ(d.SetAnimRate(0), 0);
  EXPECT_EQ(d.SetAnimRate(65536), 0);
  EXPECT_EQ(d.GetAnimRate(), 3);
  const int wantStep[7] = {1, 1, 1, 2, 2, 2, 3};
  for (std::uint32_t tick = 0; tick <= 6; ++tick) {
    ASSERT_EQ(d.Animate(tick), 1);
    EXPECT_EQ(d.GetAnimStep(), wantStep[tick]) << tick;
    // The tile the game set into the screen survives, showing the step's frame.
    EXPECT_TRUE(ShowsFrame(0, 0, wantStep[tick] % 2 ? 21 : 20)) << tick;
  }
  d.SetAnimation(0);
  const int blits = Headless().BlitCount();
  EXPECT_EQ(d.Animate(9), 1);
  EXPECT_EQ(d.GetAnimStep(), 3);
  EXPECT_EQ(Headless().BlitCount(), blits);

  struct Case {
    int set, advance, want;
  } steps[] = {{23, 1, 0}, {-1, 0, 23}, {49, 0, 1}, {0, -25, 23}};
  for (const Case& k : steps) {
    d.SetAnimStep(k.set);
    d.AdvanceAnimStep(k.advance);
    EXPECT_EQ(d.GetAnimStep(), k.want) << k.set << " + " << k.advance;
  }
  d.SetAnimation(1);
  d.SetAnimRate(1);
  d.SetAnimStep(23);
  ASSERT_EQ(d.Animate(1), 1);
  EXPECT_EQ(d.GetAnimStep(), 0);
}

TEST_F(OverheadDisplayTest, ViewBlockingOnANineBySevenScreen) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> walls;
    const char* want[7];  // '.' seen, '#' wall, 'x' blanked
  } cases[] = {
      {"north", {{4, 2}}, {"xxxxxxxxx", "xxxxxxxxx", "....#....", ".........", ".........", ".........", "........."}},
      {"west", {{3, 3}}, {"xxx......", "xxx......", "xxx......", "xxx#.....", "xxx......", "xxx......", "xxx......"}},
      {"north-east", {{6, 1}}, {".......xx", "......#..", ".........", ".........", ".........", ".........", "........."}},
      {"next to the viewer", {{5, 2}}, {"......xxx", "......xxx", ".....#...", ".........", ".........", ".........", "........."}},
      {"south and east", {{4, 5}, {6, 3}},
       {".......xx", ".......xx", ".......xx", "......#xx", ".......xx", "....#..xx", "xxxxxxxxx"}},
      {"outermost ring is not scanned", {{0, 0}, {8, 3}, {4, 6}},
       {"#........", ".........", ".........", "........#", ".........", ".........", "....#...."}},
  };
  CGMap big;
  CBArray* cells = big.CreateMapObjectArray();
  ASSERT_EQ(cells->Create(9, 7, 2), 1);
  big.startX = 4;
  big.startY = 3;
  ASSERT_EQ(d.SetGeometry(0, 0, 9, 7, 1), 1);
  for (const Case& k : cases) {
    FillCells(cells, 1);
    for (auto [x, y] : k.walls) SetCell(cells, x, y, kWall);
    ASSERT_EQ(d.SetMap(&big), 1);
    ASSERT_EQ(d.CreateSTMap(), 1);
    ASSERT_EQ(d.CreateSFMap(), 1);
    ASSERT_EQ(d.BlockViewAll(), 1);
    for (int r = 0; r < 7; ++r) {
      std::string row;
      for (int c = 0; c < 9; ++c) {
        const std::uint16_t t = GetCell(d.GetSTMap(), c, r);
        row += t == 0 ? 'x' : (t == kWall ? '#' : '.');
        EXPECT_EQ(t == 0, d.GetCellTile(c, r) == nullptr);
      }
      EXPECT_EQ(row, k.want[r]) << k.name << " row " << r;
    }
  }
  EXPECT_EQ(d.BlockViewFrom(9, 0), 0);
  EXPECT_EQ(d.BlockViewFrom(4, 3), 1);
}

TEST_F(OverheadDisplayTest, SmallScreensNeverBlockBackOverTheViewer) {
  // The viewer stands on a blocking tile (a door it is in): nothing may be hidden on any screen size.
  CGMap m;
  CBArray* cells = m.CreateMapObjectArray();
  ASSERT_EQ(cells->Create(8, 8, 2), 1);
  FillCells(cells, 1);
  SetCell(cells, 4, 4, kWall);
  m.startX = m.startY = 4;
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {4, 3}, {3, 5}, {5, 4}, {5, 5}};
  for (auto [columns, rows] : sizes) {
    ASSERT_EQ(d.SetGeometry(0, 0, columns, rows, 1), 1);
    ASSERT_EQ(d.SetMap(&m), 1);
    ASSERT_EQ(d.CreateSTMap(), 1);
    const std::vector<int> before = ScreenTiles();
    ASSERT_EQ(d.CreateSFMap(), 1);
    ASSERT_EQ(d.BlockViewAll(), 1);
    EXPECT_EQ(ScreenTiles(), before) << columns << " x " << rows;
  }
}

TEST_F(OverheadDisplayTest, WallNextToTheViewerOnEveryScreenSize) {
  // The eight neighbours of the viewer in scan order, each the first cell of its own ray.
  struct Way {
    const char* name;
    int dc, dr;
  } ways[] = {{"north", 0, -1}, {"north-east", 1, -1}, {"east", 1, 0},  {"south-east", 1, 1},
              {"south", 0, 1},  {"south-west", -1, 1}, {"west", -1, 0}, {"north-west", -1, -1}};
  CGMap m;
  CBArray* cells = m.CreateMapObjectArray();
  ASSERT_EQ(cells->Create(11, 11, 2), 1);
  CMDisplay oracle;
  ASSERT_EQ(oracle.SetTileAndFrameSets(&tiles, &frames), 1);
  auto shown = [](CMDisplay& display, int columns, int rows) {
    std::string out;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) out += GetCell(display.GetSTMap(), c, r) == 0 ? 'x' : '.';
      out += '/';
    }
    return out;
  };
  auto build = [&](CMDisplay& display, int columns, int rows) {
    ASSERT_EQ(display.SetGeometry(0, 0, columns, rows, 1), 1);
    ASSERT_EQ(display.SetMap(&m), 1);
    ASSERT_EQ(display.CreateSTMap(), 1);
    ASSERT_EQ(display.CreateSFMap(), 1);
  };
  for (int rows = 3; rows <= 11; ++rows) {
    for (int columns = 3; columns <= 11; ++columns) {
      const int cx = columns / 2, cy = rows / 2;
      for (const Way& w : ways) {
        FillCells(cells, 1);
        // The viewer stands on screen cell (cx, cy), which is map cell (5, 5).
        const int wc = cx + w.dc, wr = cy + w.dr;
        SetCell(cells, 5 + w.dc, 5 + w.dr, kWall);
        m.startX = m.startY = 5;
        build(d, columns, rows);
        ASSERT_EQ(d.BlockViewAll(), 1);
        const std::string got = shown(d, columns, rows);
        const std::string where = std::to_string(columns) + " x " + std::to_string(rows) + " " + w.name;
        EXPECT_NE(GetCell(d.GetSTMap(), cx, cy), 0) << where;
        // Everything straight on beyond the wall is hidden.
        for (int c = wc + w.dc, r = wr + w.dr; c >= 0 && r >= 0 && c < columns && r < rows; c += w.dc, r += w.dr) {
          EXPECT_EQ(GetCell(d.GetSTMap(), c, r), 0) << where << " at " << c << ", " << r;
        }
        // A ray that is more than its first cell blanks what it always did: the ray alone, as one scan draws it.
        // It is left out where it would run back over the viewer.
        auto inside = [](int v, int way, int n) { return way < 0 ? v >= 1 : (way > 0 ? v <= n - 2 : true); };
        const int farC = w.dc > 0 ? columns - 2 : (w.dc < 0 ? 1 : cx);
        const int farR = w.dr > 0 ? rows - 2 : (w.dr < 0 ? 1 : cy);
        const bool scanned = inside(wc, w.dc, columns) && inside(wr, w.dr, rows);
        if (scanned && wc == farC && wr == farR) {
          // A ray of one cell hides the sector beyond it, in its own direction.
          std::string want;
          auto beyond = [](int v, int wall, int way) { return way > 0 ? v > wall : (way < 0 ? v < wall : true); };
          for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) want += beyond(c, wc, w.dc) && beyond(r, wr, w.dr) ? 'x' : '.';
            want += '/';
          }
          EXPECT_EQ(got, want) << where;
          continue;
        }
        build(oracle, columns, rows);
        if (scanned) {
          ASSERT_EQ(oracle.BlockViewRay(wc, wr, farC, farR), 1);
        }
        EXPECT_EQ(got, shown(oracle, columns, rows)) << where;
      }
    }
  }
}

TEST_F(OverheadDisplayTest, BorrowedOverlayIsNeverDestroyed) {
  ASSERT_EQ(d.SetGeometry(0, 0, 5, 5, 1), 1);
  ASSERT_EQ(d.SetMap(&map), 1);
  CBArray* own = d.CreateOverlayMap();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(d.CreateOverlayMap(), own);
  EXPECT_TRUE(d.OwnsOverlayMap());
  ASSERT_EQ(d.SetOverlayCell(1, 1, kMarker), 1);
  EXPECT_EQ(d.SetOverlayCell(4, 0, kMarker), 0);
  ASSERT_EQ(d.MoveOverlayCell(1, 1, 2, 1), 1);
  EXPECT_EQ(d.MoveOverlayCell(2, 1, 2, 3), 0);
  EXPECT_EQ(GetCell(own, 1, 1), 0);
  EXPECT_EQ(GetCell(own, 2, 1), kMarker);

  {
    // The view map borrows the play display's overlay; the window closes while it is open.
    CMDisplay viewMap;
    viewMap.SetTileAndFrameSets(&tiles, &frames);
    viewMap.SetGeometry(0, 0, 5, 5, 1);
    ASSERT_EQ(viewMap.SetMap(&map), 1);
    ASSERT_EQ(viewMap.SetOverlayMap(own), 1);
    EXPECT_FALSE(viewMap.OwnsOverlayMap());
    ASSERT_EQ(viewMap.CreateSTMap(), 1);
    EXPECT_EQ(GetCell(viewMap.GetSTMap(), 3, 2), kMarker);
    // A new map forgets the borrowed overlay without destroying it.
    ASSERT_EQ(viewMap.SetMap(&map), 1);
    EXPECT_EQ(viewMap.GetOverlayMap(), nullptr);
    viewMap.SetOverlayMap(own);
  }
  EXPECT_EQ(GetCell(own, 2, 1), kMarker);
  {
    CMDisplay viewMap;
    viewMap.SetOverlayMap(own);
    EXPECT_EQ(viewMap.DetachOverlayMap(), own);
    EXPECT_EQ(viewMap.DetachOverlayMap(), nullptr);
  }
  // A borrowed overlay of another size than the map is not read.
  CBArray small;
  ASSERT_EQ(small.Create(2, 2, 2), 1);
  small.Fill(1);
  CMDisplay other;
  other.SetTileAndFrameSets(&tiles, &frames);
  other.SetGeometry(0, 0, 5, 5, 1);
  other.SetMap(&map);
  other.SetOverlayMap(&small);
  ASSERT_EQ(other.CreateSTMap(), 1);
  EXPECT_EQ(GetCell(other.GetSTMap(), 2, 2), 6);
  EXPECT_EQ(other.SetOverlayCell(0, 0, 5), 0);
  // Replacing an owned overlay destroys it (the sanitizers see a leak otherwise); a detached one is the caller's.
  ASSERT_NE(other.SetOverlayMap(nullptr), 0);
  ASSERT_NE(other.CreateOverlayMap(), nullptr);
  other.SetOverlayMap(nullptr);
  EXPECT_EQ(other.GetOverlayMap(), nullptr);
  std::unique_ptr<CBArray> taken(d.DetachOverlayMap());
  EXPECT_EQ(taken.get(), own);
  EXPECT_EQ(d.GetOverlayMap(), nullptr);
}

TEST_F(OverheadDisplayTest, OverlayWindow) {
  ASSERT_EQ(d.SetGeometry(0, 0, 5, 4, 1), 1);
  ASSERT_EQ(d.SetMap(&map), 1);
  ASSERT_EQ(d.CreateSTMap(), 1);
  CTile* work = tiles.Get(kWork);
  CTile* marker = tiles.Get(kMarker);
  CTile* noImage = tiles.Get(kMissingFrame);
  CTile* list[4] = {marker, nullptr, noImage, work};
  EXPECT_EQ(d.SetOverlayWindow(list, 4, 3, 5, 3, nullptr), 0);  // runs off the screen
  EXPECT_EQ(d.SetOverlayWindow(list, 2, 2, 1, 3, nullptr), 0);
  ASSERT_EQ(d.SetOverlayWindow(list, 1, 1, 2, 2, nullptr), 1);
  ASSERT_EQ(d.Animate(0), 1);
  EXPECT_EQ(d.GetCellImage(1, 1), frames.Get(kMarker));
  EXPECT_EQ(d.GetCellTile(1, 1), marker);
  EXPECT_EQ(d.GetCellImage(2, 1), frames.Get(2));  // null entry: the map
  EXPECT_EQ(d.GetCellImage(1, 2), frames.Get(5));  // no image: the map
  EXPECT_EQ(d.GetCellImage(2, 2), frames.Get(41));
  EXPECT_EQ(d.GetCellTile(2, 2), nullptr);  // a work tile stands for no tile
  EXPECT_TRUE(ShowsFrame(1, 1, kMarker));
  // A refresh lays the window over the frames it builds again, cell by cell and in buffer mode.
  for (std::uint8_t mode : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "buffer mode " << int{mode});
    ASSERT_EQ(d.SetFSBMode(mode), 1);
    ASSERT_EQ(d.ClearScreen(), 1);
    ASSERT_EQ(d.Refresh(), 1);
    EXPECT_EQ(d.GetCellImage(1, 1), frames.Get(kMarker));
    EXPECT_EQ(d.GetCellTile(2, 2), nullptr);
    EXPECT_TRUE(ShowsFrame(1, 1, kMarker));
    EXPECT_TRUE(ShowsFrame(2, 2, 41));
  }
  ASSERT_EQ(d.SetFSBMode(0), 1);

  // A window frame set of another frame size is not used.
  CBArraySet odd;
  ASSERT_EQ(odd.Init(1, 1, 4, 4, 0), 1);
  odd.Add(kMarker, new std::uint8_t[4]());
  ASSERT_EQ(d.SetOverlayWindow(list, 1, 1, 2, 2, &odd), 1);
  ASSERT_EQ(d.Animate(0), 1);
  EXPECT_EQ(d.GetCellImage(1, 1), frames.Get(1));

  // A window set of its own, freed once the window is cleared: the frames it gave are not drawn again.
  {
    CBArraySet own;
    ASSERT_EQ(own.Init(kFrameW, kFrameH, 4, 4, 0), 1);
    AddFrame(&own, kMarker);
    ASSERT_EQ(d.SetOverlayWindow(list, 1, 1, 2, 2, &own), 1);
    ASSERT_EQ(d.DrawOverlayWindow(), 1);
    EXPECT_EQ(d.GetCellImage(1, 1), own.Get(kMarker));
    ASSERT_EQ(d.SetOverlayWindow(nullptr, 0, 0, 0, 0, nullptr), 1);
  }
  EXPECT_EQ(d.DisplayCells(), 1);
  EXPECT_EQ(d.GetCellImage(1, 1), frames.Get(1));
  // A screen made smaller than the window drops it.
  ASSERT_EQ(d.SetOverlayWindow(list, 3, 2, 4, 3, nullptr), 1);
  ASSERT_EQ(d.SetGeometry(-1, -1, 3, 3, 0), 1);
  ASSERT_EQ(d.CreateSTMap(), 1);
  EXPECT_EQ(d.Animate(0), 1);
}

TEST_F(OverheadDisplayTest, BenchmarkMenuEndsWithoutAChoice) {
  ConsoleCapture capture;
  EXPECT_EQ(d.UIBenchmark(), 1);
  const std::string out = capture.Take();
  EXPECT_EQ(out,
            "*** CMDisplay Benchmarks ***\n1) CreateSTMap\n2) CreateSFMap\n3) Display\n4) FS buffer\n"
            "5) FSB display test\nChoice: ");
}

// The sample scenario's first map, loaded as the game will load it, appears in the headless window.
class SampleMapTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dir.CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
  }
  WorkFolder dir;
};

TEST_F(SampleMapTest, TheFirstMapAppearsInTheWindow) {
  constexpr int kColumns = 15, kRows = 11, kScale = 2, kX = 8, kY = 4;
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CTileSet> tiles;
  ASSERT_EQ(LoadDataSetFSTS(1, nullptr, &frames, &tiles), 1);
  std::unique_ptr<CGMap> map;
  ASSERT_EQ(LoadCreateMap(&map, 1, 1), 1);
  int fw = 0, fh = 0;
  frames->GetSize(&fw, &fh, nullptr);
  ASSERT_EQ(CreateMainWindow(0, 0, kX + kColumns * fw * kScale + 16, kY + kRows * fh * kScale + 39), 1);

  for (std::uint8_t mode : {0, 1}) {
    CMDisplay d;
    ASSERT_EQ(d.SetTileAndFrameSets(tiles.get(), frames.get()), 1);
    ASSERT_EQ(d.SetGeometry(kX, kY, kColumns, kRows, kScale), 1);
    ASSERT_EQ(d.SetFSBMode(mode), 1);
    ASSERT_EQ(d.SetMap(map.get()), 1);
    ASSERT_EQ(d.CreateSTMap(), 1);
    ASSERT_EQ(d.Refresh(), 1);
    // The centre shows the start cell; beyond the west edge lies the lake of the FILL border.
    EXPECT_EQ(GetCell(d.GetSTMap(), kColumns / 2, kRows / 2), GetCell(map->cells.get(), map->startX, map->startY));
    EXPECT_EQ(GetCell(d.GetSTMap(), 0, kRows / 2), map->borders[kBorderW]->fillTile);
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const CTile* tile = tiles->Get(GetCell(d.GetSTMap(), c, r));
        ASSERT_NE(tile, nullptr);
        std::uint16_t frame = 0;
        ASSERT_EQ(tile->GetFrame(0, &frame), 1);
        const std::uint8_t* image = frames->Get(frame);
        ASSERT_NE(image, nullptr);
        for (int fy = 0; fy < fh; ++fy) {
          for (int fx = 0; fx < fw; ++fx) {
            const std::uint8_t* p = image + (fx + fy * fw) * 4;
            const std::uint32_t want = static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
            const int px = kX + (c * fw + fx) * kScale + 1, py = kY + (r * fh + fh - 1 - fy) * kScale + 1;
            ASSERT_EQ(Headless().Pixel(px, py), want) << "mode " << int(mode) << " cell " << c << "," << r;
          }
        }
      }
    }
  }
}

}  // namespace
