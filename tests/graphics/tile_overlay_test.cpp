// Tile overlay effects: the marks of each mode as changed cells of 8 x 8 frames, the all-cells build, buffer mode,
// and detaching, on the headless window.
#include "graphics/tile_overlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/window.h"
#include "graphics/frame_set.h"
#include "graphics/frame_test_util.h"
#include "graphics/map_set.h"
#include "graphics/overhead_display.h"
#include "graphics/tile_set.h"
#include "support/headless.h"

namespace {

using frametest::FillMap;
using frametest::MakeTile;
using frametest::Rgb;
using frametest::SetCell;

constexpr int kSide = 8;
constexpr std::uint16_t kPlain = 1, kTwoFrames = 2, kWhiteFrame = 4, kWhiteThenPlain = 5, kPlainThenWhite = 6,
                        kEffect = 9;
// Frame IDs.
constexpr std::uint16_t kFrameA = 1, kFrameB = 2, kFrameC = 3, kFrameWhite = 4;

using Picture = std::vector<std::string>;

std::uint32_t PixelOf(const std::uint8_t* image, int x, int y) {
  const std::uint8_t* p = image + (x + y * kSide) * 4;
  return Rgb(p[2], p[1], p[0]);
}

// Frames whose every pixel differs from every mark colour: blue and green by position, red by frame.
std::uint32_t PlainPixel(std::uint16_t frame, int x, int y) {
  return Rgb(static_cast<std::uint8_t>(100 + frame), static_cast<std::uint8_t>(10 * y + 1),
             static_cast<std::uint8_t>(10 * x + 1));
}

constexpr std::uint8_t kKeyR = 255, kKeyG = 0, kKeyB = 255;
const std::uint32_t kEffectColour = Rgb(0, 255, 255);

// A frame of the fixture's size.
void AddFrame(CBArraySet* set, std::uint16_t id, std::uint32_t (*pixel)(std::uint16_t, int, int)) {
  frametest::AddFrame(set, id, kSide, kSide, pixel);
}

// '#' where the image differs from the original, row 0 (the frame's first row) first.
Picture Changed(const std::uint8_t* image, const std::uint8_t* original) {
  Picture out(kSide, std::string(kSide, '.'));
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (PixelOf(image, x, y) != PixelOf(original, x, y)) out[y][x] = '#';
    }
  }
  return out;
}

// Whether every changed cell holds the colour.
::testing::AssertionResult ChangedCellsAre(const std::uint8_t* image, const Picture& changed, std::uint32_t colour) {
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (changed[y][x] == '#' && PixelOf(image, x, y) != colour) {
        return ::testing::AssertionFailure() << "cell " << x << "," << y << " is " << std::hex << PixelOf(image, x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

const Picture kNone(kSide, std::string(kSide, '.'));
const Picture kBox = {"########", "#......#", "#......#", "#......#", "#......#", "#......#", "#......#", "########"};
const Picture kBoxAndDiagonals = {"########", "##....##", "#.#..#.#", "#..##..#",
                                  "#..##..#", "#.#..#.#", "##....##", "########"};
const Picture kCross = {"........", "........", "........", "....#...", "...###..", "....#...", "........", "........"};
const Picture kEffectSquare = {"........", "........", "..##....", "..##....",
                               "........", "........", "........", "........"};

// Frames 8 x 8; screen 5 x 3 at (0, 0), scale 1, over a 3 x 3 map viewed from (1, 1): screen cell (c, r) shows
// map cell (c - 1, r), so columns 0 and 4 show no tile. Every map cell holds the plain tile unless a test says.
class TileOverlayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(CreateMainWindow(0, 0, 200 + 16, 150 + 39), 1);
    ASSERT_EQ(frames.Init(kSide, kSide, 4, 32, 0), 1);
    for (std::uint16_t f : {kFrameA, kFrameB, kFrameC}) AddFrame(&frames, f, PlainPixel);
    AddFrame(&frames, kFrameWhite, [](std::uint16_t, int, int) { return Rgb(255, 255, 255); });
    // The effect: the key colour but for a cyan square.
    AddFrame(&frames, kEffect, [](std::uint16_t, int x, int y) {
      return x >= 2 && x <= 3 && y >= 2 && y <= 3 ? kEffectColour : Rgb(kKeyR, kKeyG, kKeyB);
    });
    ASSERT_EQ(tiles.Init(32, 0, 0), 1);
    tiles.Add(kPlain, MakeTile({kFrameA}));
    tiles.Add(kTwoFrames, MakeTile({kFrameB, kFrameC}));
    tiles.Add(kWhiteFrame, MakeTile({kFrameWhite}));
    tiles.Add(kWhiteThenPlain, MakeTile({kFrameWhite, kFrameA}));
    tiles.Add(kPlainThenWhite, MakeTile({kFrameA, kFrameWhite}));
    ASSERT_NO_FATAL_FAILURE(FillMap(&map, 3, 3, kPlain));
    ASSERT_EQ(d.SetTileAndFrameSets(&tiles, &frames), 1);
    ASSERT_EQ(d.SetGeometry(0, 0, 5, 3, 1), 1);
    ASSERT_EQ(d.SetMap(&map), 1);
    ASSERT_EQ(d.CreateSTMap(), 1);
    ASSERT_EQ(d.Refresh(), 1);
    InitTileOverlayParams(&params);
    params.red = kKeyR;
    params.green = kKeyG;
    params.blue = kKeyB;
    params.fxFrameID = kEffect;
  }
  void PutTile(int column, int row, std::uint16_t tile) {
    SetCell(map.cells.get(), column - 1, row, tile);
    ASSERT_EQ(d.CreateSTMap(), 1);
    ASSERT_EQ(d.Refresh(), 1);
  }
  // The image the display shows at a cell at an animation step.
  const std::uint8_t* ImageAt(int column, int row, int step = 0) {
    d.SetAnimStep(step);
    d.CreateSFMap();
    d.DrawOverlayWindow();
    return d.GetCellImage(column, row);
  }
  // The window's pixels of a screen cell, in the frame's cell order (row 0 is the bottom row on the screen).
  std::vector<std::uint32_t> WindowCell(int column, int row) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) out.push_back(Headless().Pixel(column * kSide + x, row * kSide + kSide - 1 - y));
    }
    return out;
  }
  static std::vector<std::uint32_t> ImagePixels(const std::uint8_t* image) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) out.push_back(image ? PixelOf(image, x, y) : 0);
    }
    return out;
  }
  // Whether the window shows the plain frame A at a cell, with a red centre when marked.
  bool WindowShowsRedCross(int column, int row) {
    return WindowCell(column, row)[kSide / 2 + kSide / 2 * kSide] == Rgb(255, 0, 0);
  }

  CBArraySet frames;
  CTileSet tiles;
  CGMap map;
  CMDisplay d;
  CGTileOLFXParams params;
};

TEST_F(TileOverlayTest, EachModeMarksItsCellsInItsColour) {
  struct Case {
    std::uint16_t mode;
    bool withParams;
    const Picture* changed;
    std::uint32_t colour;
  };
  const std::uint32_t white = Rgb(255, 255, 255), key = Rgb(kKeyR, kKeyG, kKeyB);
  const Case cases[] = {
      {0, false, &kNone, 0},
      {1, false, &kBox, white},
      {1, true, &kBox, key},
      {2, false, &kBoxAndDiagonals, white},
      {2, true, &kBoxAndDiagonals, key},
      {3, false, &kCross, white},
      {3, true, &kCross, key},
      {4, false, &kCross, Rgb(255, 0, 0)},
      {5, false, &kCross, Rgb(0, 255, 0)},
      {6, false, &kCross, Rgb(0, 0, 255)},
      {7, true, &kEffectSquare, kEffectColour},
      {8, false, &kCross, Rgb(127, 127, 127)},
      {9, true, &kCross, Rgb(63, 63, 63)},
      {10, false, &kCross, Rgb(1, 1, 1)},
      {11, false, &kCross, Rgb(0, 0, 0)},
      {12, true, &kNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << (c.withParams ? " with parameters" : ""));
    CGTileOLFX overlay;
    ASSERT_EQ(overlay.AttachTileOverlay(&d), 1);
    ASSERT_EQ(overlay.OverlayTileFrames(2, 1, c.mode, c.withParams ? &params : nullptr), 1);
    EXPECT_EQ(overlay.GetCurrentTile(), tiles.Get(kPlain));
    const std::uint8_t* image = d.GetCellImage(2, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, frames.Get(kFrameA));  // a copy, the frame set untouched
    EXPECT_EQ(Changed(image, frames.Get(kFrameA)), *c.changed);
    EXPECT_TRUE(ChangedCellsAre(image, *c.changed, c.colour));
    EXPECT_EQ(WindowCell(2, 1), ImagePixels(image));
    // The cell's neighbour keeps its own frame.
    EXPECT_EQ(d.GetCellImage(1, 1), frames.Get(kFrameA));
    EXPECT_EQ(overlay.DetachTileOverlay(), 1);
  }
  // The effect needs the parameters' transparent colour.
  CGTileOLFX overlay;
  ASSERT_EQ(overlay.AttachTileOverlay(&d), 1);
  EXPECT_EQ(overlay.OverlayTileFrames(2, 1, 7, nullptr), 0);
  EXPECT_EQ(overlay.OverlayTileFrames(5, 1, 4, nullptr), 0);  // off the screen
  EXPECT_EQ(CGTileOLFX().OverlayTileFrames(2, 1, 4, nullptr), 0);  // no display
}

TEST_F(TileOverlayTest, AutoGreyTurnsGreyAtTheFirstWhiteFrameAndStaysGrey) {
  params.autoGrey = 1;
  const std::uint32_t white = Rgb(255, 255, 255), grey = Rgb(127, 127, 127);
  struct Case {
    std::uint16_t tile;
    std::uint32_t firstFrame, secondFrame;
  };
  // One frame each way round, and a plain tile (white marks: the frame is not white there).
  const Case cases[] = {{kWhiteThenPlain, grey, grey}, {kPlainThenWhite, white, grey}, {kPlain, white, white}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tile " << c.tile);
    PutTile(2, 1, c.tile);
    CGTileOLFX overlay;
    ASSERT_EQ(overlay.AttachTileOverlay(&d), 1);
    ASSERT_EQ(overlay.OverlayTileFrames(2, 1, 2, &params), 1);
    CTile* tile = tiles.Get(c.tile);
    const std::uint32_t expected[2] = {c.firstFrame, c.secondFrame};
    for (int step = 0; step < tile->GetFrameCount(); ++step) {
      std::uint16_t id = 0;
      tile->GetFrame(step, &id);
      const std::uint8_t* image = ImageAt(2, 1, step);
      EXPECT_EQ(Changed(image, frames.Get(id)), kBoxAndDiagonals);
      EXPECT_TRUE(ChangedCellsAre(image, kBoxAndDiagonals, expected[step]));
    }
    overlay.DetachTileOverlay();
  }
}

TEST_F(TileOverlayTest, SameTileAndModeShowTheLastCopiesWhenAsked) {
  CGTileOLFX overlay;
  ASSERT_EQ(overlay.AttachTileOverlay(&d), 1);
  params.singleFrame = 1;
  ASSERT_EQ(overlay.OverlayTileFrames(2, 1, 3, &params), 1);
  const std::uint32_t key = Rgb(kKeyR, kKeyG, kKeyB);
  // Another colour, the single-frame flag set, another cell of the same tile: the first copies again.
  params.red = 0;
  ASSERT_EQ(overlay.OverlayTileFrames(3, 2, 3, &params), 1);
  EXPECT_TRUE(ChangedCellsAre(d.GetCellImage(3, 2), kCross, key));
  EXPECT_EQ(d.GetCellImage(2, 1), frames.Get(kFrameA));  // the window moved
  // Without the flag the copies are made again.
  params.singleFrame = 0;
  ASSERT_EQ(overlay.OverlayTileFrames(3, 2, 3, &params), 1);
  EXPECT_TRUE(ChangedCellsAre(d.GetCellImage(3, 2), kCross, Rgb(0, kKeyG, kKeyB)));
  // Another mode, too.
  params.singleFrame = 1;
  ASSERT_EQ(overlay.OverlayTileFrames(3, 2, 4, &params), 1);
  EXPECT_TRUE(ChangedCellsAre(d.GetCellImage(3, 2), kCross, Rgb(255, 0, 0)));
}

TEST_F(TileOverlayTest, CellWithoutATileMarksACopyOfTheBlankFrame) {
  CGTileOLFX overlay;
  ASSERT_EQ(overlay.AttachTileOverlay(&d), 1);
  ASSERT_EQ(overlay.OverlayTileFrames(0, 1, 4, nullptr), 1);
  EXPECT_EQ(overlay.GetCurrentTile(), nullptr);
  const std::uint8_t* image = d.GetCellImage(0, 1);
  ASSERT_NE(image, d.GetBlankFrame());
  EXPECT_EQ(Changed(image, d.GetBlankFrame()), kCross);
  EXPECT_TRUE(ChangedCellsAre(image, kCross, Rgb(255, 0, 0)));
  EXPECT_TRUE(WindowShowsRedCross(0, 1));
  // The work tile stands for no tile of the map.
  EXPECT_EQ(d.GetCellTile(0, 1), nullptr);
  // Detaching frees the work tile: a cell without a tile cannot be marked until the next attach.
  ASSERT_EQ(overlay.DetachTileOverlay(), 1);
  EXPECT_EQ(overlay.OverlayTileFrames(0, 1, 4, nullptr), 0);
  ASSERT_EQ(overlay.AttachTileOverlay(&d), 1);
  EXPECT_EQ(overlay.OverlayTileFrames(0, 1, 4, nullptr), 1);
}

TEST_F(TileOverlayTest, AllCellsBuildCopiesEachShownFrameOnce) {
  // Eight cells of one two-frame tile, the rest of the screen without a tile.
  for (int r = 0; r < 3; ++r) {
    for (int c = 1; c <= 3; ++c) SetCell(map.cells.get(), c - 1, r, c == 2 && r == 1 ? 0 : kTwoFrames);
  }
  ASSERT_EQ(d.CreateSTMap(), 1);
  ASSERT_EQ(d.Refresh(), 1);
  EXPECT_EQ(CountDisplayedFrames(&d), 3);
  EXPECT_EQ(CountDisplayedFrames(nullptr), 0);
  CMDisplay bare;
  EXPECT_EQ(CountDisplayedFrames(&bare), 0);

  CGTileOLFX overlay;
  ASSERT_EQ(overlay.AttachTileOverlay(&d), 1);
  EXPECT_EQ(overlay.OverlayAllTileFrames(7, 0, nullptr), 0);
  // Room for two frames only: the third has no slot.
  EXPECT_EQ(overlay.OverlayAllTileFrames(11, 2, nullptr), 0);
  ASSERT_EQ(overlay.OverlayAllTileFrames(11, 0, nullptr), 1);
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    const std::uint16_t id = step == 0 ? kFrameB : kFrameC;
    const std::uint8_t* tileCopy = ImageAt(1, 0, step);
    const std::uint8_t* emptyCopy = d.GetCellImage(0, 0);
    EXPECT_EQ(Changed(tileCopy, frames.Get(id)), kCross);
    EXPECT_TRUE(ChangedCellsAre(tileCopy, kCross, Rgb(255, 255, 255)));
    EXPECT_EQ(Changed(emptyCopy, d.GetBlankFrame()), kCross);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 5; ++c) {
        const bool empty = c == 0 || c == 4 || (c == 2 && r == 1);
        EXPECT_EQ(d.GetCellImage(c, r), empty ? emptyCopy : tileCopy) << c << "," << r;
      }
    }
    // The copies animate with the display's step.
    ASSERT_EQ(d.DisplayCells(), 1);
    EXPECT_EQ(WindowCell(3, 2), ImagePixels(tileCopy));
  }
  // Mode 7 lays the effect over each copy; cells without a tile can be left out.
  params.skipEmpty = 1;
  ASSERT_EQ(overlay.OverlayAllTileFrames(7, 0, &params), 1);
  EXPECT_EQ(Changed(ImageAt(1, 0), frames.Get(kFrameB)), kEffectSquare);
  EXPECT_EQ(d.GetCellImage(0, 0), d.GetBlankFrame());
  EXPECT_EQ(d.GetCellImage(2, 1), d.GetBlankFrame());
  // Any other mode: plain copies.
  ASSERT_EQ(overlay.OverlayAllTileFrames(4, 0, nullptr), 1);
  EXPECT_EQ(Changed(ImageAt(1, 0), frames.Get(kFrameB)), kNone);
  EXPECT_NE(d.GetCellImage(1, 0), frames.Get(kFrameB));
  ASSERT_EQ(overlay.DetachTileOverlay(), 1);
  EXPECT_EQ(ImageAt(1, 0), frames.Get(kFrameB));
}

TEST_F(TileOverlayTest, BufferModeShowsTheMarksAtOnceAndDetachingRemovesThem) {
  ASSERT_EQ(d.SetFSBMode(1), 1);
  ASSERT_EQ(d.Refresh(), 1);
  const std::vector<std::uint32_t> plain = WindowCell(2, 1);
  EXPECT_EQ(plain, ImagePixels(frames.Get(kFrameA)));
  CGTileOLFX overlay;
  ASSERT_EQ(overlay.AttachTileOverlay(&d), 1);
  ASSERT_EQ(overlay.OverlayTileFrames(2, 1, 4, nullptr), 1);
  EXPECT_EQ(WindowCell(2, 1), ImagePixels(d.GetCellImage(2, 1)));
  EXPECT_TRUE(WindowShowsRedCross(2, 1));
  ASSERT_EQ(overlay.OverlayAllTileFrames(11, 0, nullptr), 1);
  EXPECT_EQ(WindowCell(3, 1), ImagePixels(d.GetCellImage(3, 1)));
  EXPECT_NE(WindowCell(3, 1), plain);
  ASSERT_EQ(overlay.DetachTileOverlay(), 1);
  EXPECT_EQ(WindowCell(2, 1), plain);
  EXPECT_EQ(WindowCell(3, 1), plain);
}

TEST_F(TileOverlayTest, DetachForgetsTheLastTileAndMode) {
  CGTileOLFX overlay;
  ASSERT_EQ(overlay.AttachTileOverlay(&d), 1);
  ASSERT_EQ(overlay.OverlayTileFrames(2, 1, 4, nullptr), 1);
  ASSERT_TRUE(WindowShowsRedCross(2, 1));
  ASSERT_EQ(overlay.DetachTileOverlay(), 1);
  EXPECT_EQ(WindowCell(2, 1), ImagePixels(frames.Get(kFrameA)));
  EXPECT_EQ(overlay.GetCurrentTile(), nullptr);
  // The same tile and mode again: marked afresh, not the copies that are gone.
  ASSERT_EQ(overlay.AttachTileOverlay(&d), 1);
  ASSERT_EQ(overlay.OverlayTileFrames(2, 1, 4, nullptr), 1);
  EXPECT_TRUE(WindowShowsRedCross(2, 1));
  EXPECT_EQ(Changed(d.GetCellImage(2, 1), frames.Get(kFrameA)), kCross);
  // An all-cells build replaces the copies too.
  ASSERT_EQ(overlay.OverlayAllTileFrames(11, 0, nullptr), 1);
  ASSERT_EQ(overlay.OverlayTileFrames(2, 1, 4, nullptr), 1);
  EXPECT_TRUE(WindowShowsRedCross(2, 1));
  EXPECT_EQ(d.GetCellImage(3, 1), frames.Get(kFrameA));
}

TEST_F(TileOverlayTest, AnOverlayLeavingItsDisplayTakesItsWindowOff) {
  CMDisplay other;
  ASSERT_EQ(other.SetTileAndFrameSets(&tiles, &frames), 1);
  ASSERT_EQ(other.SetGeometry(0, 0, 5, 3, 1), 1);
  ASSERT_EQ(other.SetMap(&map), 1);
  ASSERT_EQ(other.CreateSTMap(), 1);
  {
    CGTileOLFX overlay;
    ASSERT_EQ(overlay.AttachTileOverlay(&d), 1);
    ASSERT_EQ(overlay.OverlayTileFrames(2, 1, 4, nullptr), 1);
    // Moving to another display: the first one's window goes, and the same tile there is marked afresh.
    ASSERT_EQ(overlay.AttachTileOverlay(&other), 1);
    ASSERT_EQ(d.Animate(0), 1);
    EXPECT_EQ(d.GetCellImage(2, 1), frames.Get(kFrameA));
    ASSERT_EQ(overlay.OverlayTileFrames(2, 1, 4, nullptr), 1);
    EXPECT_EQ(Changed(other.GetCellImage(2, 1), frames.Get(kFrameA)), kCross);
    ASSERT_EQ(overlay.AttachTileOverlay(&d), 1);
    ASSERT_EQ(overlay.OverlayAllTileFrames(11, 0, nullptr), 1);
  }
  // The display never draws from the freed copies.
  ASSERT_EQ(d.Animate(0), 1);
  EXPECT_EQ(d.GetCellImage(2, 1), frames.Get(kFrameA));
  EXPECT_EQ(WindowCell(2, 1), ImagePixels(frames.Get(kFrameA)));
}

}  // namespace
