// The headless platform: virtual clock, timers and the bottom-up blit.
#include "platform/headless_platform.h"

#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

plat::LParam NullProc(plat::WindowHandle, std::uint32_t, plat::WParam, plat::LParam) { return 0; }

class HeadlessPlatformTest : public HeadlessTest {
 protected:
  plat::WindowHandle MakeWindow() {
    Headless().RegisterClass(nullptr, "T", NullProc, false);
    return Headless().CreateWindow(nullptr, "T", "t", false, 116, 139);
  }
};

TEST_F(HeadlessPlatformTest, ClientAreaIsOuterSizeLessFrame) {
  MakeWindow();
  EXPECT_EQ(Headless().ClientWidth(), 100);
  EXPECT_EQ(Headless().ClientHeight(), 100);
}

TEST_F(HeadlessPlatformTest, StarvesInsteadOfHanging) {
  MakeWindow();
  Headless().ValidateWindow(Headless().MainWindow());
  plat::Message m;
  EXPECT_FALSE(Headless().GetMessage(&m));
  EXPECT_TRUE(Headless().Starved());
}

}  // namespace
