// The shared queue and window bookkeeping, through the headless platform: order, timers, destroy, keys, drawing, caret.
#include "platform/queued_platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "support/headless.h"

namespace {

// Runs the shared queue and window code on the headless platform's virtual clock. The fixture
// registers a class served by TestProc and opens a window with a client area of 8 by 4, and the
// tests then push input, post messages or set timers and take the results back through GetMessage,
// mostly by way of Next. The globals carry the platform and the destroy bookkeeping into TestProc,
// which receives only the message itself, and SetUp resets them before each test. Drawing tests
// read the pixels back instead.
plat::Platform* g_platform = nullptr;
int g_destroys = 0;
// When set, TestProc calls DestroyWindow again on the window that is already being destroyed.
bool g_destroyAgain = false;
// Starts true, so it turns false only if the nested call really ran and was refused.
bool g_nestedDestroyResult = true;

// Everything but WM_DESTROY goes on to DefWindowProc, which the erase test needs for its
// background fill.
plat::LParam TestProc(plat::WindowHandle window, std::uint32_t message, plat::WParam wParam, plat::LParam lParam) {
  if (message == plat::WM_DESTROY) {
    ++g_destroys;
    if (g_destroyAgain) g_nestedDestroyResult = g_platform->DestroyWindow(window);
    return 0;
  }
  return g_platform->DefWindowProc(window, message, wParam, lParam);
}

class QueuedPlatformTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_platform = &Headless();
    g_destroys = 0;
    g_destroyAgain = false;
    g_nestedDestroyResult = true;
    ASSERT_TRUE(Headless().RegisterClass(nullptr, "Q", TestProc, true));
    // The frame takes 16 pixels of width and 39 of height, which leaves the 8 by 4 client area
    // that the drawing tests count on.
    window_ = Headless().CreateWindow(nullptr, "Q", "q", false, 16 + 8, 39 + 4);
    ASSERT_NE(window_, 0u);
  }

  // Drops GetMessage's result, so a test that cares about the false returned for WM_QUIT calls
  // GetMessage itself.
  plat::Message Next() {
    plat::Message m;
    Headless().GetMessage(&m);
    return m;
  }

  plat::WindowHandle window_ = 0;
};

TEST_F(QueuedPlatformTest, PostedThenInputThenQuitThenPaintThenTimer) {
  // Set first but expected last: the timer has to wait until posted messages, input, quit and
  // paint have all gone by.
  ASSERT_TRUE(Headless().SetTimer(window_, 7, 10));
  Headless().PushKeyDown('A', 'a');
  ASSERT_TRUE(Headless().PostMessage(window_, plat::WM_SETFOCUS, 0, 0));
  Headless().PostQuitMessage(0);

  EXPECT_EQ(Next().message, plat::WM_SETFOCUS);
  plat::Message key = Next();
  EXPECT_EQ(key.message, plat::WM_KEYDOWN);
  EXPECT_EQ(key.window, window_);
  // The typed character goes ahead of everything still waiting.
  ASSERT_TRUE(Headless().TranslateMessage(key));
  plat::Message ch = Next();
  EXPECT_EQ(ch.message, plat::WM_CHAR);
  EXPECT_EQ(ch.wParam, static_cast<plat::WParam>('a'));

  plat::Message m;
  // False marks the quit message, yet the message is still filled in.
  EXPECT_FALSE(Headless().GetMessage(&m));
  EXPECT_EQ(m.message, plat::WM_QUIT);
  // A new window is invalid until it is painted; it keeps asking for paint until validated.
  EXPECT_EQ(Next().message, plat::WM_PAINT);
  EXPECT_EQ(Next().message, plat::WM_PAINT);
  Headless().ValidateWindow(window_);
  // Without the validation above, another WM_PAINT would come before the tick.
  plat::Message tick = Next();
  EXPECT_EQ(tick.message, plat::WM_TIMER);
  EXPECT_EQ(tick.wParam, 7u);
  // Nothing else was waiting, so taking the tick moved the virtual clock on to the timer's due
  // time.
  EXPECT_EQ(Headless().Now(), 10u);
}

TEST_F(QueuedPlatformTest, EarliestTimerTicksOnceHoweverLate) {
  Headless().ValidateWindow(window_);
  ASSERT_TRUE(Headless().SetTimer(window_, 1, 100));
  ASSERT_TRUE(Headless().SetTimer(window_, 2, 30));
  EXPECT_EQ(Next().wParam, 2u);
  EXPECT_EQ(Headless().Now(), 30u);

  // Far behind both: each ticks once, and the next tick is a full period after the late one.
  Headless().Sleep(1000);
  // Braced initializers are evaluated left to right, so the first id is the first tick taken.
  // Timer 2 was due at 60 and timer 1 at 100, hence 2 before 1, both at time 1030.
  std::vector<plat::WParam> ids{Next().wParam, Next().wParam};
  EXPECT_EQ(ids, (std::vector<plat::WParam>{2, 1}));
  EXPECT_EQ(Headless().Now(), 1030u);
  // Periods restart from the late tick at 1030: timer 2 is next due at 1060 and timer 1 at 1130.
  EXPECT_EQ(Next().wParam, 2u);
  EXPECT_EQ(Headless().Now(), 1060u);

  ASSERT_TRUE(Headless().KillTimer(window_, 2));
  EXPECT_FALSE(Headless().KillTimer(window_, 2));
  EXPECT_EQ(Next().wParam, 1u);
  EXPECT_EQ(Headless().Now(), 1130u);
}

TEST_F(QueuedPlatformTest, DestroyForgetsTimersAndCaretAndDoesNotRecurse) {
  ASSERT_TRUE(Headless().SetTimer(window_, 1, 10));
  ASSERT_TRUE(Headless().CreateCaret(window_, 1, 2));
  g_destroyAgain = true;
  // The outer call succeeds and WM_DESTROY arrives once, although TestProc asks for a second
  // destroy while handling it.
  EXPECT_TRUE(Headless().DestroyWindow(window_));
  EXPECT_EQ(g_destroys, 1);
  EXPECT_FALSE(g_nestedDestroyResult);
  EXPECT_EQ(Headless().TimerCount(), 0);
  EXPECT_FALSE(Headless().Caret().exists);
  EXPECT_FALSE(Headless().DestroyWindow(window_));
  EXPECT_FALSE(Headless().SetTimer(window_, 1, 10));
}

TEST_F(QueuedPlatformTest, KeyStateFollowsInputAsItIsTaken) {
  Headless().PushKeyDown(plat::VK_CONTROL);
  Headless().PushKeyDown('C');
  Headless().PushKeyUp(plat::VK_CONTROL);
  // Pushing input does not change the key state; each event counts only once it is taken from the
  // queue, so Control still reads as up here.
  EXPECT_FALSE(Headless().IsKeyDown(plat::VK_CONTROL));
  Next();
  EXPECT_TRUE(Headless().IsKeyDown(plat::VK_CONTROL));
  plat::Message c = Next();
  ASSERT_TRUE(Headless().TranslateMessage(c));
  // Control is still down because its release is waiting in the queue, so C becomes character 3,
  // the low five bits of 'C' (67). That character is taken ahead of the release, which the
  // following Next picks up.
  EXPECT_EQ(Next().wParam, 3u);
  Next();
  EXPECT_FALSE(Headless().IsKeyDown(plat::VK_CONTROL));
  // A posted key message is not input: it leaves the key state alone.
  Headless().PostMessage(window_, plat::WM_KEYDOWN, plat::VK_SHIFT, 0);
  Next();
  EXPECT_FALSE(Headless().IsKeyDown(plat::VK_SHIFT));
}

TEST_F(QueuedPlatformTest, BlitIsBottomUpReplicatedAndClipped) {
  // A 2 x 2 image: bottom row first.
  const std::uint32_t bits[] = {0x000001, 0x000002, 0x000003, 0xFF000004};
  // Scaled to 8 x 4 at x 2, so its right quarter falls outside the 8-pixel-wide window.
  ASSERT_TRUE(Headless().StretchBits(window_, bits, 2, 2, 2, 0, 8, 4));
  // Each source pixel covers 4 by 2 screen pixels. Screen rows 0 and 1 show the second data row: 3
  // at x 2 to 5, then 4 from x 6 up to the window's edge.
  EXPECT_EQ(Headless().Pixel(2, 0), 0x000003u);
  EXPECT_EQ(Headless().Pixel(5, 1), 0x000003u);
  EXPECT_EQ(Headless().Pixel(6, 1), 0x000004u);  // the top byte is dropped
  EXPECT_EQ(Headless().Pixel(2, 2), 0x000001u);
  EXPECT_EQ(Headless().Pixel(7, 3), 0x000002u);
  EXPECT_EQ(Headless().Pixel(1, 0), 0u);
  EXPECT_EQ(Headless().BlitCount(), 1);
  EXPECT_FALSE(Headless().StretchBits(window_, bits, 2, 2, 0, 0, 0, 4));
  EXPECT_FALSE(Headless().StretchBits(window_, nullptr, 2, 2, 0, 0, 8, 4));
}

// Every blit, whatever its scale and clip, shows the pixel a plain per-pixel reading gives, and nothing else changes.
TEST_F(QueuedPlatformTest, BlitsOfEveryScaleAndClipMatchAPerPixelReading) {
  constexpr int kW = 40, kH = 30;
  constexpr std::uint32_t kBackground = 0x123456;
  const plat::WindowHandle window = Headless().CreateWindow(nullptr, "Q", "big", false, 16 + kW, 39 + kH);
  ASSERT_NE(window, 0u);
  Headless().ValidateWindow(window);
  // A fixed seed gives the same numbers on each run, so a failing case can be repeated.
  std::mt19937 random(5);
  // Repaints the whole window before the blit, so pixels left by an earlier case cannot pass for
  // correct ones and a write outside the target rectangle shows up.
  auto check = [&](int w, int h, int dx, int dy, int dw, int dh) {
    SCOPED_TRACE(testing::Message() << w << "x" << h << " to " << dw << "x" << dh << " at " << dx << "," << dy);
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(w) * h);
    for (std::uint32_t& b : bits) b = static_cast<std::uint32_t>(random());  // top bytes too
    ASSERT_TRUE(Headless().FillRect(window, 0, 0, kW, kH, plat::MakeColor(0x12, 0x34, 0x56)));
    ASSERT_TRUE(Headless().StretchBits(window, bits.data(), w, h, dx, dy, dw, dh));
    int wrong = 0;
    for (int py = 0; py < kH; ++py) {
      for (int px = 0; px < kW; ++px) {
        std::uint32_t expected = kBackground;
        if (px >= dx && px < dx + dw && py >= dy && py < dy + dh) {
          // The source column is the target offset scaled down and truncated: with w 3 and dw 7,
          // offset 3 gives 9 / 7 = 1. Rows work the same way and are then flipped, because the
          // data starts with the bottom row.
          const long long sx = static_cast<long long>(px - dx) * w / dw, sy = static_cast<long long>(py - dy) * h / dh;
          expected = bits[static_cast<std::size_t>((h - 1 - sy) * w + sx)] & 0x00FFFFFFu;
        }
        const std::uint32_t got = Headless().FramebufferPixel(window, px, py);
        // The count rises only on a mismatch, and no more than three are reported per blit, so one
        // bad case cannot flood the output.
        if (got != expected && ++wrong <= 3) ADD_FAILURE() << px << "," << py << ": " << got << " not " << expected;
      }
    }
  };
  struct Case {
    int w, h, dx, dy, dw, dh;
  };
  // Covers whole multiples, uneven scales, shrinking and targets that hang over the edges. The one
  // at x 40 lies wholly outside, yet StretchBits must still return true and leave the background
  // alone.
  const Case cases[] = {
      {7, 5, 3, 2, 7, 5},      {7, 5, 1, 1, 14, 10},   {5, 4, 0, 0, 15, 12},  {3, 3, 2, 2, 15, 15},
      {3, 5, 0, 0, 7, 11},     {16, 12, 0, 0, 5, 4},   {9, 6, -3, -5, 18, 12}, {9, 6, -4, -1, 27, 12},
      {8, 8, 30, 25, 16, 16},  {8, 8, -7, -7, 24, 24}, {4, 4, 39, 29, 8, 8},  {4, 4, 40, 0, 8, 8},
      {30, 20, -100, 5, 300, 20}, {1, 1, 0, 0, kW, kH},
  };
  for (const Case& c : cases) check(c.w, c.h, c.dx, c.dy, c.dw, c.dh);
  for (int n = 0; n < 200; ++n) {
    const int w = 1 + static_cast<int>(random() % 12), h = 1 + static_cast<int>(random() % 12);
    const bool whole = random() % 2 == 0;
    // About half the cases use whole multiples from 1 to 5 on both axes, such as 6 pixels to 18;
    // the others take any size, so shrinking and uneven steps are covered too.
    const int dw = whole ? w * (1 + static_cast<int>(random() % 5)) : 1 + static_cast<int>(random() % 50);
    const int dh = whole ? h * (1 + static_cast<int>(random() % 5)) : 1 + static_cast<int>(random() % 40);
    check(w, h, static_cast<int>(random() % 60) - 20, static_cast<int>(random() % 46) - 16, dw, dh);
  }
}

TEST_F(QueuedPlatformTest, EraseFillsTheBackgroundAndDrawingClearsText) {
  plat::FontHandle font = Headless().StockFont(plat::kStockSystemFixedFont);
  // Four pixels from -2 reach only 0 and 1 on each axis, so pixel (2, 2) stays untouched.
  ASSERT_TRUE(Headless().FillRect(window_, -2, -2, 4, 4, plat::MakeColor(0x12, 0x34, 0x56)));
  EXPECT_EQ(Headless().Pixel(1, 1), 0x123456u);
  EXPECT_EQ(Headless().Pixel(2, 2), 0u);
  ASSERT_TRUE(Headless().TextOut(window_, font, 0, 0, "x", 1, 0, 0));
  EXPECT_EQ(Headless().ScreenText(0, 0, 1, 1), "x");
  // The pending erase of a new window sends WM_ERASEBKGND, whose default fills with the class background.
  Headless().ValidateWindow(window_);
  EXPECT_EQ(Headless().Pixel(1, 1), 0xFFFFFFu);
  EXPECT_EQ(Headless().ScreenText(0, 0, 1, 1), " ");
  EXPECT_FALSE(Headless().IsWindowInvalid());
  Headless().InvalidateWindow(window_, false);
  EXPECT_TRUE(Headless().IsWindowInvalid());
}

TEST_F(QueuedPlatformTest, FillIsClippedToTheWindowWhereverItStarts) {
  // The window's client area is 8 x 4; each fill paints only the part that lies inside it.
  constexpr int kMax = std::numeric_limits<int>::max();
  // The painted ranges leave out their end value, and equal ends mean nothing is painted. In the
  // row that starts at x 6 with width kMax, the right edge does not fit in an int, yet columns 6
  // and 7 must still be filled.
  struct Case {
    int x, y, width, height;
    int paintedX0, paintedX1, paintedY0, paintedY1;
  } cases[] = {
      {8, 0, 4, 4, 0, 0, 0, 0},              // starts at the right edge
      {20, 1, 3, 2, 0, 0, 0, 0},             // starts right of it
      {0, 4, 8, 2, 0, 0, 0, 0},              // starts at the bottom edge
      {-10, 0, 5, 4, 0, 0, 0, 0},            // ends left of it
      {6, -3, kMax, kMax, 6, 8, 0, 4},       // runs past the range of int
      {kMax - 1, kMax - 1, kMax, kMax, 0, 0, 0, 0},
      {2, 1, 3, 2, 2, 5, 1, 3},
  };
  const plat::Color colour = plat::MakeColor(0x12, 0x34, 0x56);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
    // Clears to black first, so every pixel outside the expected part has to read 0.
    ASSERT_TRUE(Headless().FillRect(window_, 0, 0, 8, 4, plat::MakeColor(0, 0, 0)));
    ASSERT_TRUE(Headless().FillRect(window_, c.x, c.y, c.width, c.height, colour));
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x) {
        bool inside = x >= c.paintedX0 && x < c.paintedX1 && y >= c.paintedY0 && y < c.paintedY1;
        EXPECT_EQ(Headless().Pixel(x, y), inside ? 0x123456u : 0u) << x << "," << y;
      }
    }
  }
}

TEST_F(QueuedPlatformTest, CaretHideCountNests) {
  EXPECT_FALSE(Headless().ShowCaret(window_));
  ASSERT_TRUE(Headless().CreateCaret(window_, 2, 3));
  // A new caret starts out hidden, and one ShowCaret brings it up; a second has no hide left to
  // undo and returns false.
  EXPECT_FALSE(Headless().Caret().Visible());
  EXPECT_TRUE(Headless().ShowCaret(window_));
  EXPECT_TRUE(Headless().Caret().Visible());
  EXPECT_FALSE(Headless().ShowCaret(window_));
  EXPECT_TRUE(Headless().HideCaret(window_));
  EXPECT_TRUE(Headless().HideCaret(window_));
  // Two hides need two shows: this one succeeds, but the caret stays hidden.
  EXPECT_TRUE(Headless().ShowCaret(window_));
  EXPECT_FALSE(Headless().Caret().Visible());
  EXPECT_FALSE(Headless().HideCaret(window_ + 1));
  EXPECT_TRUE(Headless().SetCaretPos(5, 6));
  EXPECT_EQ(Headless().Caret().x, 5);
  EXPECT_TRUE(Headless().DestroyCaret());
  EXPECT_FALSE(Headless().SetCaretPos(1, 1));
}

}  // namespace
