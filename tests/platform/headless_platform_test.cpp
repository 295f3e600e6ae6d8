// The headless platform: virtual clock, timers, the bottom-up blit and the sound device pulled by hand.
#include "platform/headless_platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

// A callback that writes a running byte count, so each pull shows where the last one ended.
void CountingMixer(void* user, std::uint8_t* stream, int length) {
  int& bytes = *static_cast<int*>(user);
  for (int i = 0; i < length; ++i) stream[i] = static_cast<std::uint8_t>(bytes++);
}

// Both devices open the same formats: the check is shared, so the headless device refuses what SDL would.
TEST_F(HeadlessPlatformTest, TheSoundDeviceOpensTheSharedFormats) {
  struct Case {
    plat::AudioFormat format;
    bool opens;
  };
  const Case cases[] = {
      {{22050, 1, 8}, true},  {{1, 8, 16}, true},     {{0, 2, 16}, false},     {{-5, 2, 16}, false},
      {{22050, 0, 16}, false}, {{22050, 9, 16}, false}, {{22050, 2, 24}, false}, {{22050, 2, 0}, false},
  };
  int bytes = 0;
  for (const Case& c : cases) {
    const plat::AudioFormat& f = c.format;
    EXPECT_EQ(plat::IsSupportedAudioFormat(f), c.opens) << f.rate << " " << f.channels << " " << f.bitsPerSample;
    EXPECT_EQ(Headless().OpenAudio(f, CountingMixer, &bytes), c.opens) << f.rate << " " << f.channels;
    Headless().CloseAudio();
  }
}

TEST_F(HeadlessPlatformTest, TheSoundDevicePlaysOnlyWhatIsPulled) {
  int bytes = 0;
  std::uint8_t out[8] = {};
  EXPECT_FALSE(Headless().PullAudio(out, 8));
  EXPECT_FALSE(Headless().OpenAudio(plat::AudioFormat{22050, 2, 12}, CountingMixer, &bytes));
  Headless().RefuseAudio(true);
  EXPECT_FALSE(Headless().OpenAudio(plat::AudioFormat{22050, 2, 16}, CountingMixer, &bytes));
  Headless().RefuseAudio(false);
  ASSERT_TRUE(Headless().OpenAudio(plat::AudioFormat{1000, 2, 16}, CountingMixer, &bytes));
  EXPECT_TRUE(Headless().AudioOpen());
  EXPECT_EQ(Headless().OpenedAudioFormat().rate, 1000);

  ASSERT_TRUE(Headless().PullAudio(out, 8));
  EXPECT_EQ(out[7], 7);
  // A pull waits for the lock on a real device; here it is refused.
  Headless().LockAudio();
  EXPECT_FALSE(Headless().PullAudio(out, 8));
  Headless().UnlockAudio();
  EXPECT_EQ(Headless().AudioLockCount(), 1);
  EXPECT_EQ(Headless().AudioLockDepth(), 0);

  // Sleep pulls what its time covers: 1000 frames a second of 4 bytes, split sleeps adding up exactly.
  Headless().CaptureSleptAudio(true);
  for (int i = 0; i < 4; ++i) Headless().Sleep(1);
  Headless().Sleep(1000);
  EXPECT_EQ(bytes, 8 + 4 * 4 + 4000);
  ASSERT_EQ(Headless().SleptAudio().size(), 4016u);
  EXPECT_EQ(Headless().SleptAudio()[0], 8);

  Headless().CloseAudio();
  EXPECT_FALSE(Headless().AudioOpen());
  Headless().Sleep(1000);
  EXPECT_EQ(bytes, 4024);
  EXPECT_EQ(Headless().AudioOpenCount(), 1);
}

}  // namespace
