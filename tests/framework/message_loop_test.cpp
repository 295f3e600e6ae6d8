// The message loop, the pump of every wait, timed pauses, the game timer and the quit flag.
#include "framework/message_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "framework/last_error.h"
#include "framework/window.h"
#include "support/headless.h"

namespace {

// Records every message the window procedure hands over, and can act on one.
class RecordingHandler : public CWindowMessageHandler {
 public:
  // Records first and calls the test's hook afterwards, so a hook that pumps messages itself still
  // leaves them in order of arrival. Only the destroy message is reported as handled; it also asks
  // for the quit, which is how a pushed close ends the loops below.
  int HandleMessage(plat::WindowHandle, std::uint32_t message, plat::WParam wParam, plat::LParam,
                    std::int32_t*) override {
    seen.push_back({message, wParam});
    if (message == plat::WM_TIMER) {
      timerTicks.push_back(wParam);
      depthAtTick.push_back(GetASleepDepth());
    }
    if (message == plat::WM_DESTROY) RequestQuit();
    if (onMessage) onMessage(message, wParam);
    return message == plat::WM_DESTROY;
  }
  struct Seen {
    std::uint32_t message;
    plat::WParam wParam;
  };
  std::vector<Seen> seen;
  std::vector<plat::WParam> timerTicks;
  std::vector<int> depthAtTick;
  std::function<void(std::uint32_t, plat::WParam)> onMessage;
};

class MessageLoopTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(CreateMainWindow(0, 0, 416, 339), 1);
    // Start from a painted window, so only the messages a test makes arrive.
    plat::Get().ValidateWindow(GetMainWindow());
    // Set last, so that the messages of creating the window are not recorded.
    SetWindowMessageHandler(&handler);
  }
  void TearDown() override {
    // Taken out before the base class tears down, so nothing sent from then on reaches the
    // recorder.
    SetWindowMessageHandler(nullptr);
    HeadlessTest::TearDown();
  }
  RecordingHandler handler;
};

// Game ticks fall due at 100 and 200 within the 250 ms, the next only at 300, hence two. The
// pause's own timer must not show up among them. Each tick sees a depth of 1, which tells a
// handler that it runs inside a pause.
TEST_F(MessageLoopTest, PauseDispatchesGameTicksButNeverItsOwn) {
  ASSERT_EQ(StartGameTimer(100), 1);
  EXPECT_EQ(GetASleepDepth(), 0);
  EXPECT_EQ(ASleep(250), 1);
  EXPECT_EQ(GetASleepDepth(), 0);
  ASSERT_EQ(handler.timerTicks.size(), 2u);
  for (std::size_t i = 0; i < handler.timerTicks.size(); ++i) {
    EXPECT_EQ(handler.timerTicks[i], kGameTimerId);
    EXPECT_EQ(handler.depthAtTick[i], 1);
  }
  EXPECT_FALSE(Headless().HasTimer(GetMainWindow(), kSleepTimerId));
  EXPECT_EQ(Headless().Now(), 250u);
}

// Without a timer nothing would end the wait, so the pause must give up before it starts: the
// clock stays at 0 and the depth is back at 0.
TEST_F(MessageLoopTest, PauseWithTimerRefusedReturnsAtOnce) {
  Headless().FailNext(plat::Failure::SetTimer);
  EXPECT_EQ(ASleep(250), 0);
  EXPECT_EQ(GetASleepDepth(), 0);
  EXPECT_EQ(Headless().Now(), 0u);
}

// The depth must come down on this path too, or the program would seem to be in a pause from then
// on.
TEST_F(MessageLoopTest, PauseThatCannotStopItsTimerReportsIt) {
  Headless().FailNext(plat::Failure::KillTimer);
  EXPECT_EQ(ASleep(50), 0);
  EXPECT_EQ(GetASleepDepth(), 0);
  EXPECT_STREQ(GetLastErrorText(), "ERROR (ASleep): Failed to kill timer");
}

// A quit cuts the pause short but is no failure, so the result is still 1. The pause takes the
// quit message off the queue and has to post it again, or the outer loop would not end.
TEST_F(MessageLoopTest, QuitDuringPauseEndsItEarlyAndIsPassedOn) {
  Headless().PushClose();
  EXPECT_EQ(ASleep(10000), 1);
  EXPECT_EQ(GetASleepDepth(), 0);
  EXPECT_EQ(IsQuitting(), 1);
  EXPECT_LT(Headless().Now(), 10000u);
  // The outer loop sees the quit message again.
  plat::Message m;
  EXPECT_FALSE(plat::Get().GetMessage(&m));
}

// Ticks missed while a handler is busy merge into a single one. Of the periods that pass between
// 100 and 1100 one tick is left, and the following one comes at 1200.
TEST_F(MessageLoopTest, SlowTickHandlerLeavesOnePendingTickNotABurst) {
  ASSERT_EQ(StartGameTimer(100), 1);
  bool slept = false;
  handler.onMessage = [&](std::uint32_t message, plat::WParam) {
    // The flag makes only the first tick slow; the later ones show how the timer recovers.
    if (message == plat::WM_TIMER && !slept) {
      slept = true;
      SleepMs(1000);
    }
  };
  // Tick at 100 (sleeps to 1100); the next tick comes at once, the one after a full period later.
  PumpMessage();
  EXPECT_EQ(Headless().Now(), 1100u);
  PumpMessage();
  EXPECT_EQ(handler.timerTicks.size(), 2u);
  EXPECT_EQ(Headless().Now(), 1100u);
  PumpMessage();
  EXPECT_EQ(handler.timerTicks.size(), 3u);
  EXPECT_EQ(Headless().Now(), 1200u);
}

// The 'A' is queued first but belongs to window 999. One call drops it and goes on to 'B', so the
// caller does not get an empty round.
TEST_F(MessageLoopTest, PumpDropsMessagesOfOtherWindows) {
  Headless().PushMessage(plat::WM_KEYDOWN, 'A', 0, 999);
  Headless().PushKeyDown('B');
  EXPECT_EQ(PumpMessage(), 1);
  ASSERT_FALSE(handler.seen.empty());
  EXPECT_EQ(handler.seen.front().message, static_cast<std::uint32_t>(plat::WM_KEYDOWN));
  EXPECT_EQ(handler.seen.front().wParam, static_cast<plat::WParam>('B'));
}

// The first key's handler pumps the second, and that one the third, so three waits are open when
// the close arrives in the innermost. Each loop then sees the quit flag and returns, which the
// equal counts of 3 prove.
TEST_F(MessageLoopTest, CloseDuringNestedWaitsUnwindsEveryLevel) {
  // Each key starts a wait one level deeper, as a command waiting for input does.
  int depth = 0, deepest = 0, unwound = 0;
  handler.onMessage = [&](std::uint32_t message, plat::WParam) {
    // Other messages must pass without a wait, or the close itself would open a further level.
    if (message != plat::WM_KEYDOWN) return;
    ++depth;
    deepest = std::max(deepest, depth);
    while (!IsQuitting()) PumpMessage();
    ++unwound;
    --depth;
  };
  for (int i = 0; i < 3; ++i) Headless().PushKeyDown('K');
  Headless().PushClose();
  RunMessageLoop();
  EXPECT_EQ(deepest, 3);
  EXPECT_EQ(unwound, 3);
  EXPECT_EQ(IsQuitting(), 1);
  EXPECT_FALSE(Headless().Starved());
}

// The timer belongs to the main window under its own id, and stopping it must remove it there.
TEST_F(MessageLoopTest, GameTimerStartsAndStops) {
  EXPECT_EQ(StartGameTimer(500), 1);
  EXPECT_TRUE(Headless().HasTimer(GetMainWindow(), kGameTimerId));
  EXPECT_EQ(StopGameTimer(), 1);
  EXPECT_FALSE(Headless().HasTimer(GetMainWindow(), kGameTimerId));
}

}  // namespace
