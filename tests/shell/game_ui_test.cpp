// The user-interface object: message routing, animation ticks, starting play and quitting.
#include "shell/game_ui.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/message_loop.h"
#include "support/headless.h"
#include "support/game/recording_game.h"

namespace {

// Drives the user-interface object with window messages and direct calls on the headless platform.
// SetUp starts it with a missing configuration, so ui is in the main menu and has no game until
// AttachGame gives it a RecordingGame. That game notes the calls made on it and returns what a
// test puts in results. Send returns whether a message was handled and drops the separate result
// value.
class GameUITest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ui = std::make_unique<CGameUI>();
    ui->SetConfigPath("no-such-folder/main.cfg");
    // Dismisses the start-up's report of the missing configuration.
    Headless().PushKey(plat::VK_SPACE);
    ASSERT_EQ(ui->Init(), 1);
  }
  void TearDown() override {
    ui.reset();
    HeadlessTest::TearDown();
  }
  int Send(std::uint32_t message, plat::WParam wParam = 0) {
    std::int32_t result = 0;
    return ui->HandleMessage(GetMainWindow(), message, wParam, 0, &result);
  }
  RecordingGame* AttachGame() {
    auto game = std::make_unique<RecordingGame>();
    RecordingGame* raw = game.get();
    // ui owns the game from here; the returned pointer lasts only while ui keeps it.
    ui->game = std::move(game);
    return raw;
  }
  std::unique_ptr<CGameUI> ui;
};

TEST_F(GameUITest, InitRegistersTheHandlerAndShowsTheMainMenuMode) {
  EXPECT_EQ(GetWindowMessageHandler(), ui.get());
  ASSERT_NE(ui->uiControl, nullptr);
  EXPECT_EQ(ui->uiControl->mode, kModeMainMenu);
  EXPECT_EQ(ui->uiControl->saveAllowed, 1);
  // Destroying the object has to take it out as handler, or later messages would go to a dead
  // object.
  ui.reset();
  EXPECT_EQ(GetWindowMessageHandler(), nullptr);
}

TEST_F(GameUITest, EveryTimerIdAdvancesTheAnimationCounterWhichWraps) {
  // 24 ticks run through 0 to 23 and end at 0 again; the ids alternate between 7 and kGameTimerId
  // to show that both count.
  for (int tick = 0; tick < 24; ++tick) {
    EXPECT_EQ(ui->animCounter, tick);
    EXPECT_EQ(Send(plat::WM_TIMER, tick % 2 ? kGameTimerId : 7), 1);
  }
  EXPECT_EQ(ui->animCounter, 0);
  // With a maximum of 0 the counter must stay at 0.
  ui->timerCountMax = 0;
  Send(plat::WM_TIMER, kGameTimerId);
  EXPECT_EQ(ui->animCounter, 0);
}

TEST_F(GameUITest, DestroyQuitsAndF9IsTakenBeforeAnythingElse) {
  EXPECT_EQ(Send(plat::WM_KEYDOWN, plat::VK_F9), 1);
  EXPECT_EQ(IsQuitting(), 0);
  EXPECT_EQ(Send(plat::WM_DESTROY), 1);
  EXPECT_EQ(IsQuitting(), 1);
}

TEST_F(GameUITest, APauseSwallowsWhatTheKeyInputDoesNotTake) {
  // Outside a pause a key goes on to the mode handler and the default procedure (B means nothing in the main
  // menu).
  EXPECT_EQ(Send(plat::WM_KEYDOWN, 'B'), 0);
  int duringPause = -1;
  // Stands in front of ui as the window's handler and hands each message on, keeping the result of
  // WM_CLOSE so that the test can see it.
  struct Probe : CWindowMessageHandler {
    CGameUI* ui;
    int* out;
    int HandleMessage(plat::WindowHandle w, std::uint32_t m, plat::WParam wp, plat::LParam lp,
                      std::int32_t* r) override {
      int handled = ui->HandleMessage(w, m, wp, lp, r);
      if (m == plat::WM_CLOSE) *out = handled;
      return handled;
    }
  } probe;
  probe.ui = ui.get();
  probe.out = &duringPause;
  SetWindowMessageHandler(&probe);
  // A close during a pause is lost: reported as handled, so the window stays.
  Headless().PushClose();
  EXPECT_EQ(ASleep(100), 1);
  EXPECT_EQ(duringPause, 1);
  EXPECT_NE(Headless().MainWindow(), 0u);
  // probe is a local object, so ui has to be the handler again before the test body ends.
  SetWindowMessageHandler(ui.get());
}

TEST_F(GameUITest, StartGameAsksTheGameToStartPlay) {
  EXPECT_EQ(ui->StartGame(), 0);
  RecordingGame* game = AttachGame();
  EXPECT_EQ(ui->StartGame(), 1);
  EXPECT_TRUE(game->Called("StartPlay"));
  game->results["StartPlay"] = 0;
  EXPECT_EQ(ui->StartGame(), 0);
}

TEST_F(GameUITest, QuitAndSaveStopsWhenTheSaveFails) {
  RecordingGame* game = AttachGame();
  // A 0 from AskSaveOnQuit stops the quit: the program runs on, and Quit passes the 0 back.
  game->results["AskSaveOnQuit"] = 0;
  EXPECT_EQ(ui->Quit(0), 0);
  EXPECT_EQ(IsQuitting(), 0);
  EXPECT_FALSE(game->Called("ReturnToPrompt"));
}

TEST_F(GameUITest, ReadingAMissingConfigFails) {
  EXPECT_EQ(ui->ReadMainConfig("no-such-folder/main.cfg"), 0);
  EXPECT_EQ(ui->ReadMainConfig(nullptr), 0);
}

TEST_F(GameUITest, ARelativeWindowBeyondAnyDisplayKeepsTheSizeBefore) {
  Headless().SetScreenSize(40000, 1024);
  ui->relWindowWidth = 1;
  ui->relWindowHeight = 1;
  ui->windowWidth = 300;
  ui->configWarnings.clear();
  // Width and height are judged apart: the full width of 40000 is refused and 300 stays, while the
  // height of 1024 is taken.
  ui->ApplyRelWindowSize();
  EXPECT_EQ(ui->windowWidth, 300);
  EXPECT_EQ(ui->windowHeight, 1024);
  ASSERT_EQ(ui->configWarnings.size(), 1u);
  EXPECT_EQ(ui->configWarnings[0].rfind("WARNING (ApplyRelWindowSize):", 0), 0u);
}

TEST_F(GameUITest, RelativeWindowSizeTruncates) {
  Headless().SetScreenSize(1280, 1024);
  ui->relWindowWidth = 0.5f;
  ui->relWindowHeight = 0.5f;
  ui->windowWidth = 10;
  ui->ApplyRelWindowSize();
  EXPECT_EQ(ui->windowWidth, 640);
  EXPECT_EQ(ui->windowHeight, 512);
  // A ratio of 0 leaves its side alone, so the height stays 7. The width is 1280 * 0.333 = 426.24,
  // cut to 426.
  ui->relWindowHeight = 0;
  ui->windowHeight = 7;
  ui->relWindowWidth = 0.333f;
  ui->ApplyRelWindowSize();
  EXPECT_EQ(ui->windowWidth, 426);
  EXPECT_EQ(ui->windowHeight, 7);
}

}  // namespace
