// The main window, the window procedure and the small window services.
#include "framework/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/last_error.h"
#include "support/headless.h"

namespace {

// Adds nothing to HeadlessTest. The tests reach the platform through its Headless() and create a
// main window themselves where they need one.
class WindowTest : public HeadlessTest {};

TEST_F(WindowTest, MainWindowHasClassTitleAndClientArea) {
  ASSERT_EQ(CreateMainWindow(0, 0, 800, 650), 1);
  EXPECT_NE(GetMainWindow(), 0u);
  EXPECT_TRUE(Headless().IsClassRegistered(nullptr, kMainWindowClass));
  int w = 0, h = 0;
  // The size passed in is the outer one. The frame takes 16 columns and 39 rows, so 800 x 650
  // leaves 784 x 611, and the 116 x 139 used by later tests leaves a 100 x 100 client area.
  EXPECT_EQ(GetClientSize(&w, &h), 1);
  EXPECT_EQ(w, 784);
  EXPECT_EQ(h, 611);
}

TEST_F(WindowTest, FullScreenIgnoresTheGivenSize) {
  Headless().SetScreenSize(1280, 1024);
  ASSERT_EQ(CreateMainWindow(0, 1, 300, 200), 1);
  int w = 0, h = 0;
  // A full-screen window has no frame to subtract, so the client area is the whole 1280 x 1024
  // screen and 300 x 200 plays no part.
  GetClientSize(&w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
}

TEST_F(WindowTest, ClassFailureStillTriesTheWindowAndItsTextWins) {
  Headless().FailNext(plat::Failure::RegisterClass);
  plat::WindowHandle out = 0;
  EXPECT_EQ(CreateWindow(nullptr, "X", "t", 0, 0, 100, 100, &out), 0);
  EXPECT_STREQ(GetLastErrorText(), "ERROR (CreateWindow): Could not create window");

  // Cleared so that the text left by the first failure cannot satisfy the second check.
  ClearLastErrorText();
  Headless().FailNext(plat::Failure::CreateWindow);
  EXPECT_EQ(CreateWindow(nullptr, "Y", "t", 0, 0, 100, 100, &out), 0);
  EXPECT_STREQ(GetLastErrorText(), "ERROR (CreateWindow): Could not create window");
}

TEST_F(WindowTest, UnhandledMessagesReachTheDefaultProcedure) {
  ASSERT_EQ(CreateMainWindow(1, 0, 116, 139), 1);
  // No handler: the erase fills with the class colour (white) and the paint validates.
  plat::Get().InvalidateWindow(GetMainWindow(), true);
  // The procedure is called directly, without a message loop. A paint that did not validate would
  // leave the window invalid.
  FrameworkWndProc(GetMainWindow(), plat::WM_PAINT, 0, 0);
  EXPECT_FALSE(Headless().IsWindowInvalid());
  EXPECT_EQ(Headless().Pixel(5, 5), 0x00FFFFFFu);
}

// Bottom-up 2 x 2: the first row of data is the bottom row on screen.
TEST_F(WindowTest, ScaledBitmapIsReplicatedAndFlipped) {
  ASSERT_EQ(CreateMainWindow(0, 0, 116, 139), 1);
  const std::uint32_t bits[4] = {0x000000A1, 0x000000A2,   // bottom row
                                 0x000000B1, 0x000000B2};  // top row
  struct Case {
    int sx, sy;
  };
  for (Case c : {Case{2, 2}, Case{3, 3}, Case{2, 3}}) {
    SCOPED_TRACE(testing::Message() << c.sx << "x" << c.sy);
    ASSERT_EQ(DisplayScaledBitmap(bits, 2, 2, 10, 20, c.sx, c.sy), 1);
    for (int y = 0; y < 2 * c.sy; ++y) {
      for (int x = 0; x < 2 * c.sx; ++x) {
        // Undoes the scaling. At 2x3, the pixel x = 3, y = 4 belongs to column 1 of the second row
        // on screen, which is the first row of data, so 0xA2 is expected.
        int row = y / c.sy, col = x / c.sx;
        std::uint32_t want = (row == 0 ? 0xB1u : 0xA1u) + static_cast<std::uint32_t>(col);
        EXPECT_EQ(Headless().Pixel(10 + x, 20 + y), want) << "at " << x << "," << y;
      }
    }
    // Nothing outside the destination rectangle.
    EXPECT_EQ(Headless().Pixel(10 + 2 * c.sx, 20), 0u);
    EXPECT_EQ(Headless().Pixel(10, 20 + 2 * c.sy), 0u);
    // Blackens the whole client area between cases. Otherwise the 6-pixel-wide block of the 3x3
    // case would still cover x = 14, which the 2x3 case expects to be untouched.
    plat::Get().FillRect(GetMainWindow(), 0, 0, 100, 100, 0);
  }
}

TEST_F(WindowTest, ScaledBitmapFailures) {
  const std::uint32_t bits[1] = {1};
  EXPECT_EQ(DisplayScaledBitmap(nullptr, 1, 1, 0, 0, 1, 1), 0);
  // Must run before the window is created, since having no window is what makes the DC fail.
  EXPECT_EQ(DisplayScaledBitmap(bits, 1, 1, 0, 0, 1, 1), 0);
  EXPECT_STREQ(GetLastErrorText(), "ERROR (DisplayScaledBitmap): Failed to get DC from given Window handle");
  ASSERT_EQ(CreateMainWindow(0, 0, 116, 139), 1);
  Headless().FailNext(plat::Failure::Draw);
  EXPECT_EQ(DisplayScaledBitmap(bits, 1, 1, 0, 0, 1, 1), 0);
  EXPECT_STREQ(GetLastErrorText(), "ERROR (DisplayScaledBitmap): Failed to draw bitmap");
  EXPECT_EQ(Headless().BlitCount(), 0);
}

TEST_F(WindowTest, ClipboardCopyIsBounded) {
  // Junk start values show that a failed call resets both outputs instead of leaving them alone.
  // An empty clipboard text counts as a failure too.
  char* text = reinterpret_cast<char*>(1);
  int length = -1;
  EXPECT_EQ(GetClipboardText(&text, &length), 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(length, 0);

  Headless().SetClipboard("");
  EXPECT_EQ(GetClipboardText(&text, &length), 0);
  EXPECT_EQ(text, nullptr);

  Headless().SetClipboard(std::string(5000, 'x'));
  ASSERT_EQ(GetClipboardText(&text, &length), 1);
  EXPECT_EQ(length, 1023);
  EXPECT_EQ(std::string(text), std::string(1023, 'x'));
  // The text is the caller's to release, with free.
  std::free(text);

  EXPECT_EQ(GetClipboardText(nullptr, &length), 0);
}

TEST_F(WindowTest, MessageBoxHasTheFrameworkCaption) {
  ShowMessageBox("hello");
  ASSERT_EQ(Headless().MessageBoxes().size(), 1u);
  EXPECT_EQ(Headless().MessageBoxes()[0].caption, "MESSAGE, Orvanel Framework (v2.0)");
  EXPECT_EQ(Headless().MessageBoxes()[0].text, "hello");
}

TEST_F(WindowTest, SystemErrorTextFallsBackToLookupFailed) {
  char buffer[64];
  // Library calls may leave a value in errno, so it is set here to make the answer depend on
  // nothing earlier.
  errno = 0;
  GetSystemErrorText(buffer, sizeof(buffer));
  EXPECT_STREQ(buffer, "(Error message lookup failed)");
}

}  // namespace
