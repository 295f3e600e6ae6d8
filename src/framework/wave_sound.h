// One sound of the game: a WAV file converted once to the mixer's format, played through the shared device.
#pragma once

#include <cstddef>

#include "framework/sound_mixer.h"

// Plays are buffers on the sound's queue: several plays of one sound follow one another, a looping one coming
// back after the others; different sounds sound at once.
class CWaveSound {
 public:
  // The sound plays through the shared mixer, or through the one given (tests render theirs by hand).
  CWaveSound() = default;
  explicit CWaveSound(CSoundMixer* mixer) : mixer_(mixer) {}
  // Stops every buffer under the audio lock before the samples go.
  ~CWaveSound();
  CWaveSound(const CWaveSound&) = delete;
  CWaveSound& operator=(const CWaveSound&) = delete;

  // Reads and converts the file; 0 when it cannot be opened. A file that opens but is no WAV file this engine
  // reads loads as a silent sound with a warning line, so one odd file never keeps a whole set from loading.
  int Load(const char* path);
  // 1 when open already or when the mixer takes the sound (the device opens with the first sound).
  int Open();
  void Close();
  // Opens the sound if needed and queues a new buffer, kept for a wait and/or looping, which becomes the
  // current one; 0 when nothing is loaded or opening fails.
  int Play(int keep, int loop);
  // Waits up to total milliseconds, looking every poll, for the current buffer to be done; 1 done or nothing
  // playing, 0 on the time-out.
  int Wait(int total, int poll);
  // 1 and the current buffer freed when it is done; else 0.
  int ReleaseIfDone();
  // Ends every buffer of the sound at once and frees them; 1.
  int Stop();

  // Slots (and revert entries) that hold the sound: it is destroyed only when the last one lets it go.
  void Hold() { ++holders_; }
  // The holders left.
  int Unhold() { return holders_ > 0 ? --holders_ : 0; }
  int GetHolderCount() const { return holders_; }

  bool IsOpen() const { return voice_.attached; }
  bool HasCurrentBuffer();
  // Buffers queued and not yet freed.
  int CountBuffers();
  std::size_t GetFrameCount() const { return voice_.Frames(); }

 private:
  CSoundMixer& Mixer() { return mixer_ ? *mixer_ : SharedSoundMixer(); }

  CSoundMixer* mixer_ = nullptr;
  CMixerVoice voice_;
  bool loaded_ = false;
  int holders_ = 0;
};
