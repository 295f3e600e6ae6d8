// WAV sounds on the shared device: the headless device pulled by its sleep (so waits take virtual time), and
// one run through SDL's disk driver, whose file holds what the mixer gave it.
#include "framework/wave_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "framework/session_state.h"
#include "framework/sound_test_files.h"
#include "platform/sdl_platform.h"
#include "support/headless.h"

namespace {

class WaveSoundTest : public HeadlessTest {
 protected:
  // A sound of seconds' length at the mixer's rate.
  std::unique_ptr<CWaveSound> MakeSound(const std::string& name, double seconds) {
    auto sound = std::make_unique<CWaveSound>();
    EXPECT_EQ(sound->Load(WriteRampWave(dir_, name, static_cast<int>(seconds * kMixerRate)).c_str()), 1);
    return sound;
  }
  TempDir dir_;
};

TEST_F(WaveSoundTest, WaitsAnswerDoneOrTimeOutInVirtualTime) {
  auto sound = MakeSound("half.wav", 0.5);
  // Nothing playing: done at once.
  EXPECT_EQ(sound->Wait(60000, 100), 1);
  EXPECT_EQ(Headless().Now(), 0u);

  ASSERT_EQ(sound->Play(1, 0), 1);
  EXPECT_EQ(sound->ReleaseIfDone(), 0);
  EXPECT_EQ(sound->Wait(0, 100), 0);
  EXPECT_EQ(sound->Wait(60000, 100), 1);
  EXPECT_GE(Headless().Now(), 500u);
  EXPECT_LE(Headless().Now(), 600u);
  EXPECT_EQ(sound->CountBuffers(), 0);

  // A loop never finishes: the wait runs out after its total.
  ASSERT_EQ(sound->Play(0, 1), 1);
  const std::uint64_t before = Headless().Now();
  EXPECT_EQ(sound->Wait(500, 100), 0);
  EXPECT_EQ(Headless().Now() - before, 500u);
  EXPECT_EQ(sound->Stop(), 1);

  // A play nobody keeps ends the wait when it is over.
  ASSERT_EQ(sound->Play(0, 0), 1);
  EXPECT_EQ(sound->Wait(60000, 100), 1);
  EXPECT_LT(Headless().Now() - before, 1200u);
}

// The callback waits for every lock the UI thread takes: a wait looks once per poll, a release once.
TEST_F(WaveSoundTest, AWaitTakesTheAudioLockOncePerPoll) {
  auto sound = MakeSound("half.wav", 0.5);
  ASSERT_EQ(sound->Play(0, 1), 1);
  int locks = Headless().AudioLockCount();
  // One release before the polls, then five polls.
  EXPECT_EQ(sound->Wait(500, 100), 0);
  EXPECT_EQ(Headless().AudioLockCount() - locks, 1 + 5);
  locks = Headless().AudioLockCount();
  EXPECT_EQ(sound->ReleaseIfDone(), 0);
  EXPECT_EQ(Headless().AudioLockCount() - locks, 1);
  sound->Stop();
}

TEST_F(WaveSoundTest, SoundsShareOneDeviceThatClosesWithTheLast) {
  Headless().CaptureSleptAudio(true);
  auto a = MakeSound("a.wav", 0.01);
  auto b = MakeSound("b.wav", 0.01);
  EXPECT_FALSE(Headless().AudioOpen());
  ASSERT_EQ(a->Play(0, 0), 1);
  ASSERT_EQ(b->Play(0, 0), 1);
  EXPECT_EQ(Headless().AudioOpenCount(), 1);
  const plat::AudioFormat format = Headless().OpenedAudioFormat();
  EXPECT_EQ(format.rate, kMixerRate);
  EXPECT_EQ(format.channels, kMixerChannels);
  EXPECT_EQ(format.bitsPerSample, kMixerBits);
  Headless().Sleep(20);
  const std::vector<std::uint8_t>& heard = Headless().SleptAudio();
  ASSERT_GE(heard.size(), 3u * kMixerFrameBytes);
  // Both sounds at once: each frame twice the ramp.
  EXPECT_EQ(LeftChannel(heard.data(), 3), (std::vector<int>{2, 4, 6}));

  // Destroying a playing sound ends its buffers under the audio lock.
  a->Play(0, 1);
  const int locks = Headless().AudioLockCount();
  a.reset();
  EXPECT_GT(Headless().AudioLockCount(), locks);
  EXPECT_EQ(Headless().AudioLockDepth(), 0);
  EXPECT_TRUE(Headless().AudioOpen());
  b->Close();
  EXPECT_FALSE(Headless().AudioOpen());
}

// A session that ends with a sound still playing (a failed test, say) must not leave the next one a device
// that is marked open on a platform that is gone.
TEST_F(WaveSoundTest, ANewSessionStartsWithNoVoicesAndTheDeviceClosed) {
  auto left = MakeSound("a.wav", 0.5);
  ASSERT_EQ(left->Play(0, 1), 1);
  // On the same platform (as ExeMain starts): the device closes and reopens for the next play.
  ResetFrameworkSession();
  EXPECT_FALSE(Headless().AudioOpen());
  EXPECT_EQ(SharedSoundMixer().CountVoices(), 0);
  EXPECT_FALSE(left->IsOpen());
  EXPECT_EQ(left->CountBuffers(), 0);
  ASSERT_EQ(left->Play(0, 1), 1);
  EXPECT_EQ(Headless().AudioOpenCount(), 2);

  // After the platform has gone (as the next test starts): the new platform's device opens.
  plat::Uninstall();
  ResetFrameworkSession();
  ReplacePlatform();
  EXPECT_EQ(SharedSoundMixer().CountVoices(), 0);
  auto next = MakeSound("b.wav", 0.01);
  ASSERT_EQ(next->Play(0, 0), 1);
  EXPECT_TRUE(Headless().AudioOpen());
  left.reset();
  EXPECT_TRUE(Headless().AudioOpen());
  next.reset();
  EXPECT_FALSE(Headless().AudioOpen());
}

TEST_F(WaveSoundTest, WithoutADeviceNothingOpens) {
  Headless().RefuseAudio(true);
  auto sound = MakeSound("a.wav", 0.01);
  EXPECT_EQ(sound->Open(), 0);
  EXPECT_EQ(sound->Play(0, 0), 0);
  Headless().RefuseAudio(false);
  EXPECT_EQ(sound->Play(0, 0), 1);
}

// The SDL platform on the disk driver writing to file, for as long as it lives: however the test leaves, the
// platform is taken down and the driver settings are put back, so no later test runs on them.
class DiskAudioSession {
 public:
  explicit DiskAudioSession(const std::string& file) : driver_("SDL_AUDIODRIVER"), file_("SDL_DISKAUDIOFILE") {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    plat::Install(plat::MakeSdlPlatform());
  }
  ~DiskAudioSession() { End(); }
  DiskAudioSession(const DiskAudioSession&) = delete;
  DiskAudioSession& operator=(const DiskAudioSession&) = delete;

  // Closes the device, so the file holds everything written.
  void End() {
    if (ended_) return;
    ended_ = true;
    plat::Uninstall();
    driver_.Restore();
    file_.Restore();
  }

 private:
  // An environment setting as it was before the session.
  class SavedSetting {
   public:
    explicit SavedSetting(const char* name) : name_(name) {
      const char* value = std::getenv(name);
      had_ = value != nullptr;
      if (had_) value_ = value;
    }
    void Restore() const {
      if (had_) {
        setenv(name_, value_.c_str(), 1);
      } else {
        unsetenv(name_);
      }
    }

   private:
    const char* name_;
    bool had_ = false;
    std::string value_;
  };

  SavedSetting driver_;
  SavedSetting file_;
  bool ended_ = false;
};

// SDL's disk driver writes what the callback gives it to a file, at the device's pace.
TEST(WaveSoundSdlTest, APlayReachesTheDiskDriverFileByteForByte) {
  TempDir dir;
  DiskAudioSession session(dir.Path("out.raw"));
  const std::string path = WriteRampWave(dir, "ramp.wav", 2205, 1);
  {
    CWaveSound sound;
    ASSERT_EQ(sound.Load(path.c_str()), 1);
    ASSERT_EQ(sound.Play(1, 0), 1);
    EXPECT_EQ(sound.Wait(5000, 10), 1);
  }
  session.End();
  std::ifstream in(dir.Path("out.raw"), std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<int> left = LeftChannel(bytes.data(), bytes.size() / kMixerFrameBytes);
  const std::vector<int> ramp = Ramp(1, 2205);
  const auto found = std::search(left.begin(), left.end(), ramp.begin(), ramp.end());
  ASSERT_NE(found, left.end()) << bytes.size() << " bytes written";
  // Silence before and after.
  EXPECT_TRUE(std::all_of(left.begin(), found, [](int v) { return v == 0; }));
  EXPECT_TRUE(std::all_of(found + 2205, left.end(), [](int v) { return v == 0; }));
  // Both channels carry it.
  const std::size_t at = static_cast<std::size_t>(found - left.begin()) * kMixerFrameBytes;
  EXPECT_EQ(bytes[at + 2], 1);
  EXPECT_EQ(bytes[at + 3], 0);
}

}  // namespace
