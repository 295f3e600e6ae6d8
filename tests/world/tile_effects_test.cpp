// Tests of the tile effects: what a flash, an effect tile or a ring shows while it waits, how long it waits, and
// that the display is as the map describes it afterwards.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <utility>

#include "framework/wave_sound.h"
#include "graphics/tile_fx_painter.h"
#include "graphics/tile_overlay.h"
#include "support/console_capture.h"
#include "world/effects_fixture.h"

namespace {

using namespace effectstest;

// The pixels of row 1 of a cell, column by column.
using Row = std::array<std::uint32_t, kCellPixels>;

class TileEffectsTest : public EffectsTest {
 protected:
  // Map cell (1, 1) of a 4 x 4 map is screen cell (1, 1).
  void SetUp() override {
    EffectsTest::SetUp();
    InstallMap(4, 4, 2, 2);
  }

  Row CellRow(int x, int y) const {
    Row row{};
    for (int px = 0; px < kCellPixels; ++px) row[px] = CellPixel(x, y, px, 1);
    return row;
  }
};

constexpr std::uint32_t kAny = 0xFFFFFFFF;

void ExpectRow(const Row& expected, const Row& seen, const char* what) {
  for (int px = 0; px < kCellPixels; ++px) {
    if (expected[px] != kAny) {
      EXPECT_EQ(seen[px], expected[px]) << what << " pixel " << px;
    }
  }
}

// Ground is black in columns 0-1 and grey in 2-3: where the shape shows, where the tile's own pixels stay and
// where they are cut out.
TEST_F(TileEffectsTest, ACellEffectShowsItsShapeForTheDelayThenTheCellAgain) {
  struct Case {
    const char* what;
    int shape, mode;
    std::uint32_t colour;
    Row during;
  };
  const Case cases[] = {
      {"fill behind the tile", 3, 0, kRed, {kRed, kRed, kGrey, kGrey}},
      {"fill, plain", 3, 1, kRed, {kRed, kRed, kRed, kRed}},
      {"fill, tile cut out", 3, 3, kWhite, {kWhite, kWhite, kBlack, kBlack}},
      {"box over the tile", 4, 0, kGreen, {kGreen, kBlack, kGrey, kGreen}},
      {"box behind the tile", 4, 2, kGreen, {kGreen, kBlack, kGrey, kGrey}},
      {"box, tile cut out", 4, 3, kGreen, {kGreen, kBlack, kBlack, kBlack}},
      {"white disc, tile cut out", 2, 0, kRed, {kAny, kWhite, kBlack, kAny}},
      {"white disc, plain", 2, 1, kRed, {kAny, kWhite, kWhite, kAny}},
  };
  game.fxDelay = 700;
  const Row before = CellRow(1, 1);
  for (const Case& c : cases) {
    Row during{};
    std::uint8_t animationDuring = 1;
    watch->waits.clear();
    watch->onWait = [&] {
      during = CellRow(1, 1);
      animationDuring = display.GetAnimation();
    };
    display.SetAnimation(1);
    EXPECT_EQ(game.ShowCellFX(c.shape, 0, 1, 1, c.mode, static_cast<std::uint8_t>(c.colour >> 16),
                              static_cast<std::uint8_t>(c.colour >> 8), static_cast<std::uint8_t>(c.colour)),
              1)
        << c.what;
    ExpectRow(c.during, during, c.what);
    EXPECT_EQ(watch->waits, std::vector<std::uint64_t>{700}) << c.what;
    EXPECT_EQ(animationDuring, 0) << c.what;
    EXPECT_EQ(display.GetAnimation(), 1) << c.what;
    EXPECT_EQ(CellRow(1, 1), before) << c.what;
  }
}

// The hit kinds choose shape, mode and colour.
TEST_F(TileEffectsTest, EachHitKindShowsItsOwnCellEffect) {
  struct Case {
    int kind;
    Row during;
  };
  const Case cases[] = {
      {2, {kAny, kWhite, kBlack, kAny}},      {3, {kWhite, kWhite, kGrey, kGrey}},
      {4, {kRed, kRed, kGrey, kGrey}},        {5, {kGreen, kGreen, kGrey, kGrey}},
      {6, {kBlue, kBlue, kGrey, kGrey}},      {7, {kWhite, kWhite, kBlack, kBlack}},
      {8, {kWhite, kBlack, kGrey, kWhite}},
  };
  for (const Case& c : cases) {
    Row during{};
    watch->onWait = [&] { during = CellRow(1, 1); };
    EXPECT_EQ(game.ShowTileFX(c.kind, 0, 1, 1), 1) << c.kind;
    ExpectRow(c.during, during, "kind");
  }
}

TEST_F(TileEffectsTest, ANegativeFXDelayWaitsNothing) {
  game.fxDelay = -5;
  EXPECT_EQ(game.ShowTileFX(4, 0, 1, 1), 1);
  EXPECT_EQ(game.ShowTileFX(9, 0, 1, 1), 1);
  EXPECT_TRUE(watch->waits.empty());
}

TEST_F(TileEffectsTest, KindZeroIsOnlyTheSoundAndTheFirstPersonViewWithoutSoundShowsNothing) {
  const Row before = CellRow(1, 1);
  bool drawn = false;
  watch->onWait = [&] { drawn = CellRow(1, 1) != before; };
  EXPECT_EQ(game.ShowTileFX(0, 0, 1, 1), 1);
  game.displayKind = kDisplayTypeFirstPerson;
  // No first-person display exists: showing anything on it would fail.
  EXPECT_EQ(game.ShowTileFX(4, 0, 1, 1), 1);
  EXPECT_TRUE(watch->waits.empty());
  EXPECT_FALSE(drawn);
}

// Kind 1 and the kinds above 8 turn every cell into its silhouette, then redraw.
TEST_F(TileEffectsTest, ScreenKindsShowEveryCellAsItsSilhouette) {
  for (int kind : {1, 9, 200}) {
    Row nearCell{}, farCell{};
    watch->onWait = [&] {
      nearCell = CellRow(1, 1);
      farCell = CellRow(3, 0);
    };
    display.SetAnimation(1);
    EXPECT_EQ(game.ShowTileFX(kind, 0, 1, 1), 1) << kind;
    EXPECT_EQ(nearCell, (Row{kWhite, kWhite, kBlack, kBlack})) << kind;
    EXPECT_EQ(farCell, (Row{kWhite, kWhite, kBlack, kBlack})) << kind;
    EXPECT_EQ(CellRow(3, 0), (Row{kBlack, kBlack, kGrey, kGrey})) << kind;
    EXPECT_EQ(display.GetAnimation(), 1) << kind;
  }
}

TEST_F(TileEffectsTest, ACellOffScreenOrASwitchedOffDisplayOnlyPlaysTheSound) {
  const Row before = CellRow(1, 1);
  bool drawn = false;
  watch->onWait = [&] { drawn = CellRow(1, 1) != before; };
  EXPECT_EQ(game.ShowCellFX(3, 0, 40, 40, 0, 255, 0, 0), 1);
  game.mapDisplayOn = 0;
  EXPECT_EQ(game.ShowCellFX(3, 0, 1, 1, 0, 255, 0, 0), 1);
  EXPECT_EQ(game.ShowScreenFX(0), 1);
  EXPECT_TRUE(watch->waits.empty());
  EXPECT_FALSE(drawn);
}

// --- Effect tiles over a cell ---

// The passes are counted by the frame delays waited: one per frame of the effect tile.
TEST_F(TileEffectsTest, AnEffectTileRunsItsPassesWithItsFrameDelay) {
  struct Case {
    const char* what;
    std::uint16_t tile;
    int count;
    std::int16_t delay;  // 0x7FFF: no options record
    std::size_t waits;
    std::uint64_t each;
  };
  const Case cases[] = {
      {"one pass by default", kGreenFX, 1, 0x7FFF, 1, 100},
      {"a negative delay is the default", kGreenFX, 2, -1, 2, 100},
      {"the delay given", kGreenFX, 3, 30, 3, 30},
      {"every frame of every pass", kTwoFrameFX, 2, 40, 4, 40},
      {"a count of 0 still runs one pass", kGreenFX, 0, 0x7FFF, 1, 100},
  };
  for (const Case& c : cases) {
    watch->waits.clear();
    CGTileOLFXOpts options;
    InitTileOLFXOptions(&options);
    options.delay = c.delay;
    EXPECT_EQ(game.TileOLFX(1, 1, c.tile, c.count, 0, c.delay == 0x7FFF ? nullptr : &options), 1) << c.what;
    EXPECT_EQ(watch->waits, std::vector<std::uint64_t>(c.waits, c.each)) << c.what;
  }
}

TEST_F(TileEffectsTest, AnEffectTileShowsItsFramesOverTheCellThenTheMapAgain) {
  const Row before = CellRow(1, 1);
  std::vector<std::uint32_t> shown;
  display.SetAnimation(1);
  watch->onWait = [&] { shown.push_back(CellPixel(1, 1, 0, 1)); };
  EXPECT_EQ(game.TileOLFX(1, 1, kTwoFrameFX, 1, 0, nullptr), 1);
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{kBlue, kRed}));
  EXPECT_EQ(CellRow(1, 1), before);
  EXPECT_EQ(CellRow(2, 1), before);
  EXPECT_EQ(display.GetAnimation(), 1);
}

// A sound of 250 ms paces passes of 100 ms: the third pass is the first after which it has ended.
TEST_F(TileEffectsTest, AnEffectTileRepeatsUntilItsSoundEnds) {
  AddSound();
  watch->audible = true;
  EXPECT_EQ(game.TileOLFX(1, 1, kGreenFX, 1, kSound, nullptr), 1);
  EXPECT_EQ(watch->waits.size(), 3u);
  // A sound that has not ended is still a pass's end, and sound off leaves the passes to the count.
  watch->waits.clear();
  game.soundOn = 0;
  EXPECT_EQ(game.TileOLFX(1, 1, kGreenFX, 2, kSound, nullptr), 1);
  EXPECT_EQ(watch->waits.size(), 2u);
}

TEST_F(TileEffectsTest, AnEffectTileWhoseSoundNeverEndsStopsAfter99Passes) {
  AddSound();
  // The device never plays, so the sound never ends.
  watch->audible = false;
  EXPECT_EQ(game.TileOLFX(1, 1, kGreenFX, 1, kSound, nullptr), 1);
  EXPECT_EQ(watch->waits.size(), 99u);
}

// Passes that end before a kept sound has would leave its play running for good: the 99-pass cap and a quit
// stop it, a sound that ends is released, and a count beyond its end runs to the count.
TEST_F(TileEffectsTest, AnEffectTileLeavesNoKeptSoundBehind) {
  AddSound();
  CWaveSound* sound = GetSoundByID(game.soundSet.get(), kSound);
  ASSERT_NE(sound, nullptr);
  watch->audible = false;
  EXPECT_EQ(game.TileOLFX(1, 1, kGreenFX, 1, kSound, nullptr), 1);
  EXPECT_EQ(sound->CountBuffers(), 0);

  watch->waits.clear();
  watch->audible = true;
  EXPECT_EQ(game.TileOLFX(1, 1, kGreenFX, 5, kSound, nullptr), 1);
  EXPECT_EQ(watch->waits.size(), 5u);
  EXPECT_EQ(sound->CountBuffers(), 0);

  watch->waits.clear();
  watch->audible = false;
  watch->onWait = [] { RequestQuit(); };
  EXPECT_EQ(game.TileOLFX(1, 1, kGreenFX, 5, kSound, nullptr), 1);
  EXPECT_EQ(watch->waits.size(), 1u);
  EXPECT_EQ(sound->CountBuffers(), 0);
}

TEST_F(TileEffectsTest, EveryShownCellTakesTheEffectTileAtOnce) {
  std::vector<std::uint32_t> corners;
  watch->onWait = [&] {
    corners.push_back(CellPixel(0, 0, 0, 1));
    corners.push_back(CellPixel(3, 3, 3, 1));
  };
  EXPECT_EQ(game.TileOLFXMulti(kGreenFX, 1, 0, nullptr), 1);
  EXPECT_EQ(corners, (std::vector<std::uint32_t>{kGreen, kGreen}));
  EXPECT_EQ(CellPixel(3, 3, 3, 1), kGrey);
}

TEST_F(TileEffectsTest, AnEffectTileOffScreenDoesNothingAndAMissingTileFails) {
  EXPECT_EQ(game.TileOLFX(40, 40, kGreenFX, 1, 0, nullptr), 1);
  EXPECT_TRUE(watch->waits.empty());
  ConsoleCapture console;
  EXPECT_EQ(game.TileOLFX(1, 1, 99, 1, 0, nullptr), 0);
  EXPECT_EQ(console.Take(), "ERROR (TileOLFX): No effect tile to show\n");
}

// --- Rings ---

class RingEffectsTest : public EffectsTest {
 protected:
  // The ring is looked at while its sound plays.
  void RunRing(int x, int y, int radius, int withCentre) {
    AddSound();
    watch->audible = true;
    watch->onWait = [&] {
      if (!seen.empty()) return;
      for (int cy = y - 3; cy <= y + 3; ++cy) {
        for (int cx = x - 3; cx <= x + 3; ++cx) seen[{cx, cy}] = ShownTile(cx, cy);
      }
    };
    ASSERT_EQ(game.FXCircleIterator(x, y, radius, withCentre, kGreenFX, kSound), 1);
  }
  std::uint16_t Seen(int x, int y) { return seen.at({x, y}); }

  std::map<std::pair<int, int>, std::uint16_t> seen;
};

// The centre (0, 4) with a wall east of it: ring 1 always shows; further cells the wall hides keep their tiles.
TEST_F(RingEffectsTest, CellsBehindAWallKeepTheirTiles) {
  InstallMap(8, 8, 2, 4);
  SetTile(1, 4, kWall);
  ASSERT_EQ(game.RedrawAll(), 1);
  RunRing(0, 4, 3, 0);
  EXPECT_EQ(Seen(0, 4), kGround);   // the centre, left out
  EXPECT_EQ(Seen(1, 4), kGreenFX);  // ring 1: the wall itself
  EXPECT_EQ(Seen(2, 4), kGround);   // ring 2, behind the wall
  EXPECT_EQ(Seen(3, 4), kGround);   // ring 3, behind the wall
  EXPECT_EQ(Seen(0, 2), kGreenFX);  // ring 2 in plain sight
  EXPECT_EQ(Seen(2, 5), kGreenFX);  // ring 2 beside the wall
  EXPECT_EQ(ShownTile(1, 4), kWall);
  EXPECT_EQ(ShownTile(0, 2), kGround);
}

// On the left edge of the map the screen shows beyond it: across a wrapping side the cells there take the tile.
TEST_F(RingEffectsTest, ARingFoldsAcrossAWrappingSide) {
  InstallMap(8, 8, 0, 4);
  WrapAllSides();
  ASSERT_EQ(game.RedrawAll(), 1);
  RunRing(0, 4, 1, 1);
  EXPECT_EQ(Seen(-1, 4), kGreenFX);
  EXPECT_EQ(Seen(-1, 3), kGreenFX);
  EXPECT_EQ(Seen(0, 4), kGreenFX);
  EXPECT_EQ(Seen(1, 5), kGreenFX);
  EXPECT_EQ(Seen(-2, 4), kGround);
  EXPECT_EQ(ShownTile(-1, 4), kGround);
}

TEST_F(RingEffectsTest, ARingSkipsCellsBeyondAClosedSide) {
  InstallMap(8, 8, 0, 4);
  RunRing(0, 4, 1, 0);
  EXPECT_EQ(Seen(1, 4), kGreenFX);
  EXPECT_NE(Seen(-1, 4), kGreenFX);
  EXPECT_NE(Seen(-1, 3), kGreenFX);
}

// A side that neither shows nor wraps leaves the position off the map: the ring does not reach past it.
TEST_F(RingEffectsTest, ARingSkipsCellsBeyondASideWithoutAView) {
  InstallMap(8, 8, 0, 4);
  CGMapBorder* border = game.map->CreateBorder();
  border->viewKind = 0;
  border->action = kBorderActionExit;
  for (CGMapBorder*& slot : game.map->borders) slot = border;
  ASSERT_EQ(game.RedrawAll(), 1);
  RunRing(0, 4, 1, 0);
  EXPECT_EQ(Seen(1, 4), kGreenFX);
  EXPECT_NE(Seen(-1, 4), kGreenFX);
  EXPECT_NE(Seen(-1, 3), kGreenFX);
  EXPECT_NE(Seen(-1, 5), kGreenFX);
}

// The painted form marks the ring's cells on the screen only; the redraw takes the marks away.
TEST_F(RingEffectsTest, APaintedRingPaintsItsCellsAndGivesTheAnimationBack) {
  InstallMap(8, 8, 2, 4);
  AddSound();
  watch->audible = true;
  std::uint32_t ringPixel = 0, farPixel = 0;
  watch->onWait = [&] {
    ringPixel = CellPixel(1, 4, 0, 1);
    farPixel = CellPixel(3, 4, 0, 1);
  };
  CGFXCircleParams params;
  InitFXCircleOptions(&params);
  params.kind = 1;
  params.painterType = 3;
  params.red = 255;
  params.green = 0;
  params.blue = 0;
  params.sound = kSound;
  display.SetAnimation(1);
  ASSERT_EQ(game.FXCircleIteratorDef(0, 4, 1, 0, &params), 1);
  EXPECT_EQ(ringPixel, kRed);
  EXPECT_EQ(farPixel, kBlack);
  EXPECT_EQ(CellPixel(1, 4, 0, 1), kBlack);
  EXPECT_EQ(display.GetAnimation(), 1);
  ConsoleCapture console;
  EXPECT_EQ(game.FXCircleIteratorDef(0, 4, 1, 0, nullptr), 0);
  EXPECT_EQ(console.Take(), "ERROR (FXCircleIterator): FX definition param missing\n");
}

}  // namespace
