// A game on a 4 x 4-cell overhead display of 4 x 4-pixel frames, on a headless platform that lets the test look
// at the screen while an effect waits: the fixture of the tile effects and of the commands that show them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/pointer_lists.h"
#include "framework/session_state.h"
#include "framework/sound_mixer.h"
#include "framework/sound_test_files.h"
#include "framework/message_loop.h"
#include "framework/window.h"
#include "graphics/frame_set.h"
#include "graphics/frame_test_util.h"
#include "graphics/map_set.h"
#include "graphics/overhead_display.h"
#include "graphics/sound_set.h"
#include "graphics/tile_set.h"
#include "platform/headless_platform.h"
#include "support/temp_dir.h"
#include "world/game.h"

namespace effectstest {

// Every wait of the game (a timed pause, a sound's polling) comes through GetMessage as a jump of the virtual
// clock: each one is recorded and shown to the test. The sound device plays on through the waits unless
// audible is cleared (the device is then held, as a stuck device would be, so a sound never ends).
class WaitWatchingPlatform : public plat::HeadlessPlatform {
 public:
  bool GetMessage(plat::Message* out) override {
    const std::uint64_t before = Now();
    if (!audible) LockAudio();
    const bool got = HeadlessPlatform::GetMessage(out);
    if (!audible) UnlockAudio();
    const std::uint64_t waited = Now() - before;
    if (waited > 0) {
      waits.push_back(waited);
      if (onWait) onWait();
    }
    return got;
  }

  std::vector<std::uint64_t> waits;
  std::function<void()> onWait;
  bool audible = true;
};

// The tiles: ground is black in its left half and grey in its right half, the wall is the ground but BLOCKED,
// the effect tiles are green (one frame) and blue then red (two frames).
constexpr std::uint16_t kGround = 1, kWall = 2, kGreenFX = 3, kTwoFrameFX = 4;
constexpr std::uint16_t kBlueFrame = 10, kRedFrame = 11;
constexpr std::uint32_t kBlack = 0, kGrey = 0x404040, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00,
                        kBlue = 0x0000FF;
constexpr int kCells = 4, kCellPixels = 4;
// A sound of 250 ms: longer than two passes of 100 ms, shorter than three.
constexpr std::uint16_t kSound = 7;
constexpr int kSoundMs = 250;

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrameworkSession();
    auto platform = std::make_unique<WaitWatchingPlatform>();
    watch = platform.get();
    plat::Install(std::move(platform));
    ASSERT_EQ(CreateMainWindow(0, 0, kCells * kCellPixels + 16, kCells * kCellPixels + 39), 1);
    // The window's own start-up messages are handled before anything is drawn on it.
    ASSERT_EQ(ASleep(1), 1);
    ASSERT_EQ(frames.Init(kCellPixels, kCellPixels, 4, 32, 0), 1);
    ASSERT_EQ(tiles.Init(16, 0, 0), 1);
    auto halves = [](std::uint16_t, int x, int) { return x < kCellPixels / 2 ? kBlack : kGrey; };
    frametest::AddFrame(&frames, kGround, kCellPixels, kCellPixels, halves);
    frametest::AddFrame(&frames, kWall, kCellPixels, kCellPixels, halves);
    frametest::AddFrame(&frames, kGreenFX, kCellPixels, kCellPixels, [](std::uint16_t, int, int) { return kGreen; });
    frametest::AddFrame(&frames, kBlueFrame, kCellPixels, kCellPixels, [](std::uint16_t, int, int) { return kBlue; });
    frametest::AddFrame(&frames, kRedFrame, kCellPixels, kCellPixels, [](std::uint16_t, int, int) { return kRed; });
    ASSERT_EQ(tiles.Add(kGround, frametest::MakeTile({kGround})), 1);
    ASSERT_EQ(tiles.Add(kWall, frametest::MakeTile({kWall}, kBlockingBlocked)), 1);
    ASSERT_EQ(tiles.Add(kGreenFX, frametest::MakeTile({kGreenFX})), 1);
    ASSERT_EQ(tiles.Add(kTwoFrameFX, frametest::MakeTile({kBlueFrame, kRedFrame})), 1);
    ASSERT_EQ(display.SetGeometry(0, 0, kCells, kCells, 1), 1);
    ASSERT_EQ(display.SetTileAndFrameSets(&tiles, &frames), 1);
    game.overheadDisplay = &display;
    game.tileSet = &tiles;
    game.displayKind = kDisplayTypeOverhead;
  }

  void TearDown() override {
    // Sounds stop their plays on the device, so they go before the platform does.
    game.soundSet.reset();
    plat::Uninstall();
  }

  // A width x height map of ground, its view centred on (viewX, viewY), drawn once.
  void InstallMap(int width, int height, int viewX, int viewY) {
    game.map.reset(new CGMap);
    frametest::FillMap(game.map.get(), width, height, kGround);
    game.ReadMapCells();
    ASSERT_NE(game.mapTileData, nullptr);
    ASSERT_EQ(display.SetMap(game.map.get()), 1);
    ASSERT_EQ(display.SetViewPos(viewX, viewY), 1);
    ASSERT_EQ(game.RedrawAll(), 1);
    watch->waits.clear();
  }

  // Every side of the map shows (and lets lines cross to) the other side.
  void WrapAllSides() {
    CGMapBorder* border = game.map->CreateBorder();
    border->viewKind = kBorderViewWrap;
    border->action = kBorderActionWrap;
    for (CGMapBorder*& slot : game.map->borders) slot = border;
  }

  void SetTile(int x, int y, std::uint16_t tile) { frametest::SetCell(game.mapCells, x, y, tile); }

  // The framebuffer pixel (px, py) of the screen cell showing map cell (x, y).
  std::uint32_t CellPixel(int x, int y, int px, int py) const {
    int column = 0, row = 0;
    EXPECT_EQ(display.MapToScreen(&column, &row, x, y), 1) << x << "," << y;
    return watch->Pixel(column * kCellPixels + px, row * kCellPixels + py);
  }

  // The tile the screen shows at map cell (x, y) (through a wrap when it lies beyond the edge); 0 off screen.
  std::uint16_t ShownTile(int x, int y) const {
    int column = 0, row = 0;
    if (!display.MapToScreen(&column, &row, x, y)) return 0;
    return frametest::GetCell(display.GetSTMap(), column, row);
  }

  // Sound kSound in the game's set, loaded from a WAV file of kSoundMs.
  void AddSound() {
    game.soundSet.reset(new CVPIList);
    ASSERT_EQ(game.soundSet->Init(8, 0), 1);
    WriteRampWave(soundDir, std::to_string(kSound) + ".wav", kMixerRate * kSoundMs / 1000);
    ASSERT_EQ(LoadSoundIntoSet(game.soundSet.get(), kSound, soundDir.Path().c_str()), 1);
  }

  WaitWatchingPlatform* watch = nullptr;
  TempDir soundDir;
  CBArraySet frames;
  CTileSet tiles;
  CMDisplay display;
  CGame game;
};

}  // namespace effectstest
