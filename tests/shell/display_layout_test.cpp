// The window's layout: map display area, scale from ratios, text displays beside it, centring and F9.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "graphics/frame_set.h"
#include "shell/game_ui.h"
#include "support/headless.h"
#include "support/game/recording_game.h"
#include "support/temp_dir.h"

namespace {

// Starts a user-interface object from configuration text and checks where the map display area,
// the text displays and the sidebar end up. Start writes the text to a temporary file, lets Init
// read it and installs a frame set, whose frame size times scale and grid gives the map area.
// SetPosition comes before the text, sidebar and centring calls, which build on the area it
// stores.
class DisplayLayoutTest : public HeadlessTest {
 protected:
  // A user-interface object started from the given configuration, with a frame set of w x h frames.
  void Start(const std::string& config, int frameWidth, int frameHeight) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Init reads it.
    std::ofstream(dir.Path() + "/main.cfg") << config;
    ui = std::make_unique<CGameUI>();
    path = dir.Path() + "/main.cfg";
    ui->SetConfigPath(path.c_str());
    ASSERT_EQ(ui->Init(), 1);
    ui->frameSet = std::make_unique<CBArraySet>();
    ASSERT_EQ(ui->frameSet->Init(frameWidth, frameHeight, 4, 4, 0), 1);
  }
  // Whether a line of either text display holds the text.
  bool Printed(const std::string& text) const {
    for (const CTextDisplay* display : {ui->mainText.get(), ui->fsText.get()}) {
      for (int line = 0; line < display->ringLines; ++line) {
        if (std::string(display->RingLine(line), static_cast<std::size_t>(display->columns)).find(text) != std::string::npos) {
          return true;
        }
      }
    }
    return false;
  }
  void TearDown() override {
    // The interface object goes first, while the headless platform it runs on is still set up.
    ui.reset();
    HeadlessTest::TearDown();
  }
  TempDir dir;
  std::string path;
  std::unique_ptr<CGameUI> ui;
};

TEST_F(DisplayLayoutTest, MapAreaAndMainTextDisplayBelowIt) {
  Start("WINDOWSIZE: 816 900\nSCREENSIZE: 11 11\nSCALE: 2\n", 32, 32);
  // 11 cells of 32 pixels at scale 2 make 704 in both directions; the text display then starts 2
  // pixels below, at 706.
  ASSERT_EQ(ui->SetPosition(), 1);
  EXPECT_EQ(ui->mdWidth, 704);
  EXPECT_EQ(ui->mdHeight, 704);
  ui->TextAutoPosition();
  EXPECT_EQ(ui->autoTdY, 706);
  EXPECT_EQ(ui->tdY, 706);
}

TEST_F(DisplayLayoutTest, RelativePositionTruncates) {
  // 3 x 5 frames of 47 pixels: an area 705 wide in a client area 800 wide.
  Start("WINDOWSIZE: 816 650\nSCREENSIZE: 5 1\nSCALE: 3\nSCREENPOSREL: 0.5 -1\nSCREENPOS: 9 9\n", 47, 10);
  // Half of the 95 pixels left over, 800 - 705, is 47.5 and is cut to 47. The negative ratio
  // leaves the vertical position to SCREENPOS, hence 9.
  ASSERT_EQ(ui->SetPosition(), 1);
  EXPECT_EQ(ui->mdWidth, 705);
  EXPECT_EQ(ui->screenX, 47);
  EXPECT_EQ(ui->screenY, 9);
}

TEST_F(DisplayLayoutTest, ARelativePositionOutsideAnyWindowKeepsScreenPos) {
  Start("WINDOWSIZE: 816 650\nSCREENSIZE: 5 1\nSCALE: 3\nSCREENPOSREL: 1e30 -1e30\nSCREENPOS: 9 9\n", 47, 10);
  ASSERT_EQ(ui->SetPosition(), 1);
  EXPECT_EQ(ui->screenX, 9);
  EXPECT_EQ(ui->screenY, 9);
  EXPECT_TRUE(Printed("ERROR (SetPosition): Relative"));
}

TEST_F(DisplayLayoutTest, AMapAreaNoWindowCanShowIsRefused) {
  // The product 2048 * 32 * 2147483647 would overflow 32 bits; the refusal has to leave the area
  // at 0, not at a wrapped size.
  Start("SCREENSIZE: 2048 2048\nSCALE: 2147483647\n", 32, 32);
  EXPECT_EQ(ui->SetPosition(), 0);
  EXPECT_TRUE(Printed("ERROR (MapAreaSize):"));
  EXPECT_EQ(ui->mdWidth, 0);
  EXPECT_EQ(ui->mdHeight, 0);
  // The widest area that fits is taken.
  ui->scale = 1;
  ui->screenCols = 512;
  ui->screenRows = 1;
  ASSERT_EQ(ui->SetPosition(), 1);
  EXPECT_EQ(ui->mdWidth, 16384);
  EXPECT_EQ(ui->mdHeight, 32);
}

TEST_F(DisplayLayoutTest, ScaleFromRatios) {
  Headless().SetScreenSize(1024, 768);
  struct Case {
    float rx, ry;
    int scale;
  };
  // A ratio that would give a scale beyond any window is refused and the scale kept.
  for (Case c : {Case{0.5f, 0.5f, 12}, Case{0, 0.5f, 12}, Case{0.5f, 0, 1}, Case{0, 0, 1}, Case{1e30f, 0.5f, 1},
                 Case{0.5f, -1e30f, 1}}) {
    SCOPED_TRACE(testing::Message() << c.rx << " " << c.ry);
    Start("", 32, 32);
    ui->scaleRatioX = c.rx;
    ui->scaleRatioY = c.ry;
    // The height decides here: half of 768 is 384, which is 12 frames of 32, with or without a
    // width ratio. A width ratio alone keeps scale 1.
    ui->TileRationScale();
    EXPECT_EQ(ui->scale, c.scale);
  }
}

TEST_F(DisplayLayoutTest, SidebarAtTheRightEdge) {
  // A 16-pixel font is 8 pixels wide on the headless platform.
  Start("WINDOWSIZE: 816 650\nFONT: \"Courier New\" 16 0\nFONTSIZE: 1\nSBFONTSIZE: 1\nSBSIZE: 10 4\n", 32, 32);
  ASSERT_EQ(ui->CreateSidebar(), 1);
  ui->SetPosition();
  ui->TextAutoPosition();
  // 10 columns of 8 pixels take 80, so the sidebar starts at 800 - 80 = 720. Its top is the
  // autoTdY that TextAutoPosition has just set.
  ASSERT_EQ(ui->TDSBAutoPosition(), 1);
  EXPECT_EQ(ui->autoSbX, 720);
  EXPECT_EQ(ui->sbX, 720);
  EXPECT_EQ(ui->sbY, ui->autoTdY);
}

TEST_F(DisplayLayoutTest, CentringNeverGoesNegative) {
  Start("SCREENSIZE: 5 5\n", 32, 32);
  int x = -1, y = -1;
  EXPECT_EQ(ui->GetDisplayPosition(&x, &y, 10, 10), 0);
  EXPECT_EQ(x, -1);
  ui->SetPosition();
  // The area is 5 * 32 = 160 pixels square: (160 - 100) / 2 = 30 and (160 - 60) / 2 = 50. A size
  // of 500 would give -170, which becomes 0.
  ASSERT_EQ(ui->GetDisplayPosition(&x, &y, 100, 60), 1);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 50);
  ASSERT_EQ(ui->GetDisplayPosition(&x, &y, 500, 500), 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(DisplayLayoutTest, TextOnlyScreenNeedsAGameAndComesBack) {
  Start("TDPOS: 4 400\n", 32, 32);
  ui->ToggleTextScreen();
  EXPECT_EQ(ui->textOnly, 0);

  auto game = std::make_unique<RecordingGame>();
  RecordingGame* raw = game.get();
  ui->game = std::move(game);
  ui->uiControl->mode = kModeMainMenu;
  ui->ToggleTextScreen();
  EXPECT_EQ(ui->textOnly, 0);
  EXPECT_TRUE(raw->calls.empty());

  ui->uiControl->mode = kModeOverhead;
  // Taken before the switch, to show that coming back restores the size as well as the origin from
  // TDPOS.
  int columns = ui->mainText->columns, rows = ui->mainText->rows;
  ui->ToggleTextScreen();
  EXPECT_EQ(ui->textOnly, 1);
  EXPECT_EQ(ui->mapDisplaysOn, 0);
  ui->ToggleTextScreen();
  EXPECT_EQ(ui->textOnly, 0);
  EXPECT_EQ(ui->mapDisplaysOn, 1);
  EXPECT_EQ(ui->mainText->originX, 4);
  EXPECT_EQ(ui->mainText->originY, 400);
  EXPECT_EQ(ui->mainText->columns, columns);
  EXPECT_EQ(ui->mainText->rows, rows);
  EXPECT_EQ(raw->calls, (std::vector<std::string>{"SetMapDisplayOn", "ApplyAnimation", "SetMapDisplayOn",
                                                  "ApplyAnimation"}));
}

}  // namespace
