// The mixer without a device: its output rendered by hand shows how plays, loops, stops and the done
// call-back treat each sound's buffers.
#include "framework/sound_mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/sound_test_files.h"
#include "framework/wave_sound.h"
#include "support/console_capture.h"

namespace {

class SoundMixerTest : public ::testing::Test {
 protected:
  // A sound of frames frames holding first, first + 1, ... on the by-hand mixer.
  void LoadRamp(CWaveSound& sound, int frames, int first = 1) {
    ASSERT_EQ(sound.Load(WriteRampWave(dir_, std::string("s").append(std::to_string(first)).append(".wav"), frames, first).c_str()), 1);
    ASSERT_EQ(sound.Open(), 1);
  }

  TempDir dir_;
  CSoundMixer mixer_{CSoundMixer::Output::kByHand};
};

TEST_F(SoundMixerTest, APlayOnceEndsAndIsReleased) {
  CWaveSound sound(&mixer_);
  LoadRamp(sound, 100);
  ASSERT_EQ(sound.Play(0, 0), 1);
  EXPECT_TRUE(sound.HasCurrentBuffer());
  EXPECT_EQ(RenderLeft(mixer_, 150), Concat(Ramp(1, 100), std::vector<int>(50, 0)));
  // The call-back only marks it; the next operation of the sound frees it.
  EXPECT_FALSE(sound.HasCurrentBuffer());
  EXPECT_EQ(sound.CountBuffers(), 1);
  EXPECT_EQ(sound.ReleaseIfDone(), 0);
  EXPECT_EQ(sound.CountBuffers(), 0);
  EXPECT_EQ(sound.Stop(), 1);
}

TEST_F(SoundMixerTest, ALoopRepeatsWithNoGapAndStopSilencesIt) {
  CWaveSound sound(&mixer_);
  LoadRamp(sound, 40);
  ASSERT_EQ(sound.Play(0, 1), 1);
  // Rendered in pieces that never meet the loop's end.
  std::vector<int> heard;
  for (int piece : {37, 1, 50, 12, 60}) heard = Concat(heard, RenderLeft(mixer_, piece));
  std::vector<int> want;
  while (want.size() < heard.size()) want = Concat(want, Ramp(1, 40));
  want.resize(heard.size());
  EXPECT_EQ(heard, want);
  EXPECT_EQ(sound.Stop(), 1);
  EXPECT_EQ(RenderLeft(mixer_, 80), std::vector<int>(80, 0));
  EXPECT_EQ(sound.CountBuffers(), 0);
}

TEST_F(SoundMixerTest, StopEndsALoopBehindAOneShotAndTwoLoops) {
  struct Case {
    const char* name;
    int firstLoop;  // the first play loops too
  };
  for (const Case c : {Case{"one-shot then loop", 0}, Case{"loop then loop", 1}}) {
    CWaveSound sound(&mixer_);
    LoadRamp(sound, 30);
    ASSERT_EQ(sound.Play(0, c.firstLoop), 1);
    ASSERT_EQ(sound.Play(0, 1), 1);
    // The plays follow one another on the sound's queue.
    EXPECT_EQ(RenderLeft(mixer_, 90), Concat(Concat(Ramp(1, 30), Ramp(1, 30)), Ramp(1, 30))) << c.name;
    // The first play ending leaves the newer loop current: a wait for it still runs out.
    EXPECT_TRUE(sound.HasCurrentBuffer()) << c.name;
    EXPECT_EQ(sound.ReleaseIfDone(), 0) << c.name;
    EXPECT_EQ(sound.Stop(), 1) << c.name;
    EXPECT_EQ(RenderLeft(mixer_, 100), std::vector<int>(100, 0)) << c.name;
    EXPECT_EQ(sound.CountBuffers(), 0) << c.name;
  }
}

TEST_F(SoundMixerTest, AKeptPlayThatIsNoLongerCurrentIsReleasedOnceDone) {
  CWaveSound sound(&mixer_);
  LoadRamp(sound, 20);
  ASSERT_EQ(sound.Play(1, 0), 1);
  ASSERT_EQ(sound.Play(0, 1), 1);
  RenderLeft(mixer_, 30);
  EXPECT_EQ(sound.ReleaseIfDone(), 0);
  // Only the loop is left: nobody can wait for the kept play any more.
  EXPECT_EQ(sound.CountBuffers(), 1);
  sound.Stop();
}

TEST_F(SoundMixerTest, AKeptPlayIsHeldUntilReleased) {
  CWaveSound sound(&mixer_);
  LoadRamp(sound, 20);
  ASSERT_EQ(sound.Play(1, 0), 1);
  RenderLeft(mixer_, 10);
  EXPECT_EQ(sound.ReleaseIfDone(), 0);
  RenderLeft(mixer_, 10);
  EXPECT_TRUE(sound.HasCurrentBuffer());
  // A wait of no time answers the time-out even for a finished play; a release takes it.
  EXPECT_EQ(sound.Wait(0, 100), 0);
  EXPECT_EQ(sound.ReleaseIfDone(), 1);
  EXPECT_FALSE(sound.HasCurrentBuffer());
  EXPECT_EQ(sound.CountBuffers(), 0);
  // Nothing playing: a wait is over at once.
  EXPECT_EQ(sound.Wait(0, 100), 1);
}

TEST_F(SoundMixerTest, SoundsAreSummedWithClipping) {
  CWaveSound high(&mixer_), low(&mixer_), other(&mixer_), deep(&mixer_);
  LoadRamp(high, 4, 30000);
  LoadRamp(low, 4, 3000);
  LoadRamp(other, 2, -20);
  LoadRamp(deep, 2, -30000);
  high.Play(0, 0);
  low.Play(0, 0);
  other.Play(0, 0);
  EXPECT_EQ(RenderLeft(mixer_, 5), (std::vector<int>{32767, 32767, 32767, 32767, 0}));
  high.Play(0, 0);
  other.Play(0, 0);
  EXPECT_EQ(RenderLeft(mixer_, 4), (std::vector<int>{29980, 29982, 30002, 30003}));
  deep.Play(0, 0);
  deep.Play(0, 0);
  other.Play(0, 0);
  // One sound's plays follow one another; only different sounds add up.
  EXPECT_EQ(RenderLeft(mixer_, 4), (std::vector<int>{-30020, -30018, -30000, -29999}));
  CWaveSound deeper(&mixer_);
  LoadRamp(deeper, 2, -5000);
  deep.Play(0, 0);
  deeper.Play(0, 0);
  EXPECT_EQ(RenderLeft(mixer_, 2), (std::vector<int>{-32768, -32768}));
}

TEST_F(SoundMixerTest, ClosingOrDestroyingASoundEndsItsBuffersAndLetsItGo) {
  {
    CWaveSound sound(&mixer_);
    LoadRamp(sound, 20);
    sound.Play(1, 1);
    sound.Play(0, 0);
    EXPECT_EQ(mixer_.CountVoices(), 1);
  }
  EXPECT_EQ(mixer_.CountVoices(), 0);
  EXPECT_EQ(RenderLeft(mixer_, 20), std::vector<int>(20, 0));
  CWaveSound sound(&mixer_);
  LoadRamp(sound, 20);
  sound.Play(0, 1);
  sound.Close();
  EXPECT_FALSE(sound.IsOpen());
  EXPECT_EQ(sound.CountBuffers(), 0);
  // A play opens it again.
  EXPECT_EQ(sound.Play(0, 0), 1);
  EXPECT_EQ(RenderLeft(mixer_, 2), (std::vector<int>{1, 2}));
}

TEST_F(SoundMixerTest, OddFilesLoadAndPlay) {
  // 24-bit samples behind a LIST chunk.
  std::vector<std::uint8_t> samples = {0x00, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0xFF, 0xFF};
  std::vector<std::uint8_t> file = MakeWaveFile(CWaveFormat{kWaveTagPcm, 1, kMixerRate, 24}, samples);
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
  file.insert(file.begin() + 36, list.begin(), list.end());
  dir_.Write("odd.wav", std::string(file.begin(), file.end()));
  CWaveSound sound(&mixer_);
  ASSERT_EQ(sound.Load(dir_.Path("odd.wav").c_str()), 1);
  EXPECT_EQ(sound.Play(0, 0), 1);
  EXPECT_EQ(RenderLeft(mixer_, 4), (std::vector<int>{1, 2, -1, 0}));

  // Thirty bytes open but are no sound: silence, with a warning, that still plays, waits and loops.
  const std::vector<std::uint8_t> whole = MakeWaveFile(CWaveFormat{kWaveTagPcm, 1, kMixerRate, 16}, {1, 0, 2, 0});
  dir_.Write("short.wav", std::string(whole.begin(), whole.begin() + 30));
  CWaveSound silent(&mixer_);
  ConsoleCapture console;
  ASSERT_EQ(silent.Load(dir_.Path("short.wav").c_str()), 1);
  EXPECT_NE(console.Take().find("WARNING (CWaveSound::Load): " + dir_.Path("short.wav")), std::string::npos);
  EXPECT_EQ(silent.GetFrameCount(), 0u);
  ASSERT_EQ(silent.Play(1, 0), 1);
  RenderLeft(mixer_, 1);
  EXPECT_EQ(silent.ReleaseIfDone(), 1);
  ASSERT_EQ(silent.Play(0, 1), 1);
  EXPECT_EQ(RenderLeft(mixer_, 3), std::vector<int>(3, 0));
  EXPECT_EQ(silent.Stop(), 1);

  // A file that is not there loads nothing, and nothing plays.
  CWaveSound missing(&mixer_);
  EXPECT_EQ(missing.Load(dir_.Path("none.wav").c_str()), 0);
  EXPECT_EQ(missing.Play(0, 0), 0);
}

}  // namespace
