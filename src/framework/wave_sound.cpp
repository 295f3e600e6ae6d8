// One sound of the game: a WAV file converted once to the mixer's format, played through the shared device.
#include "framework/wave_sound.h"

#include <string>
#include <utility>
#include <vector>

#include "framework/console.h"
#include "framework/wav_file.h"
#include "platform/platform.h"

CWaveSound::~CWaveSound() { Close(); }

int CWaveSound::Load(const char* path) {
  std::vector<std::int16_t> samples;
  std::string problem;
  const WaveRead read = ReadWaveFile(path, kMixerRate, kMixerChannels, &samples, &problem);
  if (read == WaveRead::kNoFile) return 0;
  if (read == WaveRead::kUnreadable) {
    PrintMessage("WARNING (CWaveSound::Load): %s: %s; it plays as silence", path, problem.c_str());
    samples.clear();
  }
  Mixer().SetSamples(&voice_, std::move(samples));
  loaded_ = true;
  return 1;
}

int CWaveSound::Open() { return Mixer().Attach(&voice_); }

void CWaveSound::Close() { Mixer().Detach(&voice_); }

int CWaveSound::Play(int keep, int loop) {
  if (!loaded_ || !Open()) return 0;
  Mixer().ReleaseDone(&voice_, false);
  const unsigned marks = (loop ? kBufferLoop : 0u) | (keep ? kBufferKeep : 0u);
  return Mixer().Queue(&voice_, marks) ? 1 : 0;
}

int CWaveSound::Wait(int total, int poll) {
  CSoundMixer& mixer = Mixer();
  mixer.ReleaseDone(&voice_, false);
  // Without time to wait in, only nothing playing is over; a finished kept play waits for its release.
  if (total <= 0 || !plat::IsInstalled()) return mixer.HasCurrent(&voice_) ? 0 : 1;
  // A poll of 0 would never let time pass.
  if (poll < 1) poll = 1;
  for (int elapsed = 0; elapsed < total; elapsed += poll) {
    // A play nobody keeps stops being current when it ends.
    if (mixer.TakeCurrentIfDone(&voice_) != CSoundMixer::CurrentPlay::kPlaying) return 1;
    plat::Get().Sleep(static_cast<std::uint32_t>(poll));
  }
  return 0;
}

int CWaveSound::ReleaseIfDone() { return Mixer().ReleaseDone(&voice_, true) ? 1 : 0; }

int CWaveSound::Stop() {
  Mixer().StopAll(&voice_);
  return 1;
}

bool CWaveSound::HasCurrentBuffer() { return Mixer().HasCurrent(&voice_); }

int CWaveSound::CountBuffers() { return Mixer().CountBuffers(&voice_); }
