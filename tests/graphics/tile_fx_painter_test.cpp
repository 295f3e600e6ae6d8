// The tile effect painter: each type and post-pass on a 4 x 4 frame as the window shows it, failures that draw
// nothing, the display's animation flag, and a frame too large for a 16-bit byte count.
#include "graphics/tile_fx_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/window.h"
#include "graphics/cell_array.h"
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

constexpr int kSide = 4;
constexpr std::uint16_t kFigureTile = 1, kFigureFrame = 1, kDotsFX = 30, kCornerFX = 31, kMissingFX = 77;

using Picture = std::vector<std::string>;

// Picture letters: k black, w white, c the painter's colour (red), f the figure, x the effect frame's green.
std::uint32_t LetterPixel(char letter) {
  switch (letter) {
    case 'w': return Rgb(255, 255, 255);
    case 'c': return Rgb(255, 0, 0);
    case 'f': return Rgb(200, 100, 50);
    case 'x': return Rgb(0, 255, 0);
    default: return 0;
  }
}

// Row 0 (the frame's first row) first.
void AddPicture(CBArraySet* set, std::uint16_t id, const Picture& picture) {
  frametest::AddFrame(set, id, kSide, kSide,
                      [&picture](std::uint16_t, int x, int y) { return LetterPixel(picture[y][x]); });
}

const Picture kFigure = {"kkkk", "kffk", "kfkk", "kkkk"};
// Black at (1, 1), green at (0, 0) and (3, 1).
const Picture kDots = {"xkkk", "kkkx", "kkkk", "kkkk"};
// Green at (0, 0) and (1, 1), where the figure is.
const Picture kCorner = {"xkkk", "kxkk", "kkkk", "kkkk"};

// Frames 4 x 4; a 3 x 3 screen at (0, 0), scale 1, over a 3 x 3 map of the figure tile; the painted cell is (1, 1).
class TileFXPainterTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(CreateMainWindow(0, 0, 200 + 16, 150 + 39), 1);
    ASSERT_EQ(frames.Init(kSide, kSide, 4, 8, 0), 1);
    AddPicture(&frames, kFigureFrame, kFigure);
    AddPicture(&frames, kDotsFX, kDots);
    AddPicture(&frames, kCornerFX, kCorner);
    ASSERT_EQ(tiles.Init(8, 0, 0), 1);
    ASSERT_EQ(tiles.Add(kFigureTile, MakeTile({kFigureFrame})), 1);
    FillMap(&map, 3, 3, kFigureTile);
    ASSERT_EQ(d.SetTileAndFrameSets(&tiles, &frames), 1);
    ASSERT_EQ(d.SetGeometry(0, 0, 3, 3, 1), 1);
    ASSERT_EQ(d.SetMap(&map), 1);
    ASSERT_EQ(d.CreateSTMap(), 1);
    ASSERT_EQ(d.Refresh(), 1);
  }
  // The window's cell (1, 1) as letters; '?' for a pixel no letter stands for.
  Picture Shown() {
    Picture out(kSide, std::string(kSide, '?'));
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const std::uint32_t p = Headless().Pixel(kSide + x, kSide + kSide - 1 - y);
        for (char letter : std::string("kwcfx")) {
          if (LetterPixel(letter) == p) out[y][x] = letter;
        }
      }
    }
    return out;
  }

  CBArraySet frames;
  CTileSet tiles;
  CGMap map;
  CMDisplay d;
};

TEST_F(TileFXPainterTest, TypesAndPostPasses) {
  CGFXPainter painter;
  ASSERT_EQ(painter.AttachTileFXPainter(&d), 1);
  painter.SetTileFXPainterColor(255, 0, 0);
  struct Case {
    std::uint8_t type, postPass;
    std::uint16_t fx;
    Picture shown;
  };
  // In order on one painter: the work image keeps what the last paint left where nothing paints over it.
  const Case cases[] = {
      {1, 0, 0, {"wwww", "wkkw", "wkww", "wwww"}},  // the shape in black on white
      {3, 0, 0, {"cccc", "ckkc", "ckcc", "cccc"}},  // the shape in black on the colour
      {1, 4, 0, {"cccc", "ckkc", "ckcc", "cccc"}},  // not painted: only the figure blackened
      {3, 3, 0, {"cccc", "cffc", "cfcc", "cccc"}},  // the tile over the colour
      {4, 0, 0, {"ckkc", "kcck", "kcck", "ckkc"}},  // diagonals over the frame
      {5, 0, 0, {"kkkk", "kcfc", "kfkk", "kckc"}},  // odd columns of odd rows
      {5, 2, 0, {"wwww", "wkkw", "wkww", "wwww"}},  // a nonzero override replaces the type's none
      {6, 0, kCornerFX, {"xkkk", "kxfk", "kfkk", "kkkk"}},  // the effect over the tile
      {7, 0, kCornerFX, {"xkkk", "kffk", "kfkk", "kkkk"}},  // the effect under the tile
      {8, 0, kDotsFX, {"kkkk", "kffx", "kfkk", "kkkk"}},    // black effect cells keep the frame's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << int{c.type} << " post-pass " << int{c.postPass});
    painter.SetTileFXPainterType(c.type);
    painter.SetTileFXPainterPostPass(c.postPass);
    painter.SetTileFXPainterFrame(static_cast<std::int16_t>(c.fx));
    ASSERT_EQ(painter.PaintTileFX(1, 1), 1);
    EXPECT_EQ(Shown(), c.shown);
  }
  // The frame set and the map are untouched: a redraw shows the frame again.
  ASSERT_EQ(d.Refresh(), 1);
  EXPECT_EQ(Shown(), kFigure);
}

TEST_F(TileFXPainterTest, TypeTwoShowsTheTileOnAWhiteDisc) {
  CGFXPainter painter;
  ASSERT_EQ(painter.AttachTileFXPainter(&d), 1);
  painter.SetTileFXPainterColor(255, 0, 0);
  painter.SetTileFXPainterType(3);
  ASSERT_EQ(painter.PaintTileFX(1, 1), 1);
  painter.SetTileFXPainterType(2);
  ASSERT_EQ(painter.PaintTileFX(1, 1), 1);
  // The disc as the circle primitive draws it on black, the figure over it; nothing of the last paint shows.
  CBArray disc;
  ASSERT_EQ(disc.Create(kSide, kSide, 4), 1);
  disc.Fill(0);
  ASSERT_EQ(CBAFillWhiteCircle(&disc), 1);
  Picture expected(kSide, std::string(kSide, 'k'));
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      std::uint8_t cell[4] = {};
      disc.GetCell(cell, x, y);
      if (kFigure[y][x] == 'f') {
        expected[y][x] = 'f';
      } else if (cell[0] == 255) {
        expected[y][x] = 'w';
      }
    }
  }
  EXPECT_EQ(Shown(), expected);
  EXPECT_NE(expected, kFigure);  // the disc shows somewhere
}

TEST_F(TileFXPainterTest, FailuresAndUnknownTypesDrawNothing) {
  CGFXPainter painter;
  EXPECT_EQ(painter.PaintTileFX(1, 1), 0);  // not attached
  ASSERT_EQ(painter.AttachTileFXPainter(&d), 1);
  const int blits = Headless().BlitCount();
  for (std::uint8_t type : {6, 7, 8}) {
    painter.SetTileFXPainterType(type);
    painter.SetTileFXPainterFrame(kMissingFX);
    EXPECT_EQ(painter.PaintTileFX(1, 1), 0) << int{type};
  }
  painter.SetTileFXPainterType(3);
  EXPECT_EQ(painter.PaintTileFX(3, 1), 0);  // off the screen
  painter.SetTileFXPainterType(9);
  EXPECT_EQ(painter.PaintTileFX(1, 1), 1);
  painter.SetTileFXPainterType(0);
  EXPECT_EQ(painter.PaintTileFX(1, 1), 1);
  EXPECT_EQ(Headless().BlitCount(), blits);
  EXPECT_EQ(Shown(), kFigure);
}

TEST_F(TileFXPainterTest, AttachingSwitchesTheAnimationOffAndDetachingGivesItBack) {
  CGFXPainter painter;
  EXPECT_EQ(painter.AttachTileFXPainter(nullptr), 0);
  CMDisplay bare;
  EXPECT_EQ(painter.AttachTileFXPainter(&bare), 0);
  EXPECT_EQ(bare.GetAnimation(), 1);
  struct Case {
    std::uint8_t before;
    int attaches;
  };
  for (const Case& c : {Case{1, 1}, Case{0, 1}, Case{1, 2}}) {
    SCOPED_TRACE(::testing::Message() << "animation " << int{c.before} << ", attached " << c.attaches << " times");
    d.SetAnimation(c.before);
    for (int i = 0; i < c.attaches; ++i) ASSERT_EQ(painter.AttachTileFXPainter(&d), 1);
    EXPECT_EQ(d.GetAnimation(), 0);
    EXPECT_EQ(painter.DetachTileFXPainter(), 1);
    EXPECT_EQ(d.GetAnimation(), c.before);
  }
  // A painter that goes while attached gives the flag back as well.
  d.SetAnimation(1);
  {
    CGFXPainter attached;
    ASSERT_EQ(attached.AttachTileFXPainter(&d), 1);
    EXPECT_EQ(d.GetAnimation(), 0);
  }
  EXPECT_EQ(d.GetAnimation(), 1);
}

TEST_F(TileFXPainterTest, FramesBeyondSixteenBitByteCountsArePaintedWhole) {
  // 128 x 96 x 4 = 49152 bytes.
  constexpr int kW = 128, kH = 96;
  CBArraySet big;
  ASSERT_EQ(big.Init(kW, kH, 4, 4, 0), 1);
  ASSERT_NO_FATAL_FAILURE(frametest::AddFrame(&big, kFigureFrame, kW, kH, [](std::uint16_t, int x, int y) {
    return Rgb(7, static_cast<std::uint8_t>(y + 1), static_cast<std::uint8_t>(x));
  }));
  CMDisplay one;
  ASSERT_EQ(one.SetTileAndFrameSets(&tiles, &big), 1);
  ASSERT_EQ(one.SetGeometry(0, 0, 1, 1, 1), 1);
  ASSERT_EQ(one.SetMap(&map), 1);
  ASSERT_EQ(one.CreateSTMap(), 1);
  CGFXPainter painter;
  ASSERT_EQ(painter.AttachTileFXPainter(&one), 1);
  painter.SetTileFXPainterType(5);
  painter.SetTileFXPainterColor(255, 0, 0);
  ASSERT_EQ(painter.PaintTileFX(0, 0), 1);
  int wrong = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t want = x % 2 && y % 2 ? Rgb(255, 0, 0) : Rgb(7, static_cast<std::uint8_t>(y + 1), x);
      if (Headless().Pixel(x, kH - 1 - y) != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // A display given frames of another size since the attach is refused, not read past.
  CBArraySet small;
  ASSERT_EQ(small.Init(kSide, kSide, 4, 4, 0), 1);
  AddPicture(&small, kFigureFrame, kFigure);
  ASSERT_EQ(one.SetTileAndFrameSets(nullptr, &small), 1);
  EXPECT_EQ(painter.PaintTileFX(0, 0), 0);
}

TEST(FXCircleParamsTest, InitialValues) {
  CGFXCircleParams params;
  params.kind = 1;
  params.red = 3;
  params.sound = 9;
  InitFXCircleOptions(&params);
  EXPECT_EQ(params.kind, 0);
  EXPECT_EQ(params.painterType, 0);
  EXPECT_EQ(params.red + params.green + params.blue, 3 * 255);
  EXPECT_EQ(params.fxFrameOrTile, 0);
  EXPECT_EQ(params.sound, 0);
  EXPECT_EQ(params.postPass, 0);
}

}  // namespace
