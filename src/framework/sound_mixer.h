// The sound mixer: every sound's queue of buffers summed into the one shared audio device.
//
// The device's callback runs on the audio thread. It plays each sound's buffers one after another, sums the
// sounds with clipping, gives a looping buffer back to its queue the moment it ends (so a loop has no gap) and
// marks finished buffers done; it never frees anything. The UI thread frees what is done, under the audio
// lock, in every operation of a sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

// The one format the device is opened in; every sound is converted to it once, when it is loaded.
constexpr int kMixerRate = 22050;
constexpr int kMixerChannels = 2;
constexpr int kMixerBits = 16;
constexpr int kMixerFrameBytes = kMixerChannels * kMixerBits / 8;
plat::AudioFormat MixerFormat();

// A buffer's marks.
enum : unsigned {
  kBufferLoop = 1,  // when it has played it goes to the end of its queue again
  kBufferKeep = 2,  // when it has played it is marked done and kept for a wait or a release
  kBufferDone = 4,  // it has finished, or was stopped
};

// One play of a sound: its marks and how far it has played. It is in its sound's play queue exactly while it
// is not done.
struct CMixerBuffer {
  unsigned marks = 0;
  std::size_t position = 0;  // frames played in this pass
  CMixerBuffer* next = nullptr;
};

// One sound on the mixer: its samples in the mixer's format and every buffer it has queued and not released.
struct CMixerVoice {
  std::vector<std::int16_t> samples;
  // The play queue: the head sounds, the others wait behind it.
  CMixerBuffer* head = nullptr;
  CMixerBuffer* tail = nullptr;
  std::vector<std::unique_ptr<CMixerBuffer>> buffers;
  // The buffer last played; the callback clears it when that very buffer ends unkept.
  CMixerBuffer* current = nullptr;
  bool attached = false;

  std::size_t Frames() const { return samples.size() / kMixerChannels; }
};

class CSoundMixer {
 public:
  // kDevice opens the installed platform's audio device while any voice is attached; kByHand has no device
  // and is rendered by its owner (tests).
  enum class Output { kDevice, kByHand };
  explicit CSoundMixer(Output output);
  ~CSoundMixer();
  CSoundMixer(const CSoundMixer&) = delete;
  CSoundMixer& operator=(const CSoundMixer&) = delete;

  // Attaches a voice, opening the device for the first one; 0 when the device cannot be opened.
  int Attach(CMixerVoice* voice);
  // Ends and frees every buffer of the voice under the audio lock and lets it go; the device closes after the
  // last voice.
  void Detach(CMixerVoice* voice);
  // Lets every voice go, its buffers ended and freed, and closes the device: a session starts with no sound a
  // former one left behind, and with the device opened again on the platform it runs on.
  void Reset();
  // Replaces the voice's samples, ending its buffers first.
  void SetSamples(CMixerVoice* voice, std::vector<std::int16_t> samples);

  // A new buffer at the end of the voice's queue; it becomes the current one. Null when memory fails.
  CMixerBuffer* Queue(CMixerVoice* voice, unsigned marks);
  // Every buffer of the voice ends and is freed; no current buffer.
  void StopAll(CMixerVoice* voice);
  // Frees the done buffers: those no one can ask about any more, and the current one too when withCurrent
  // (there is then no current buffer). True when the current one went.
  bool ReleaseDone(CMixerVoice* voice, bool withCurrent);
  // What a wait sees of the current buffer, in one look under the lock; a done one is freed.
  enum class CurrentPlay { kNone, kPlaying, kDone };
  CurrentPlay TakeCurrentIfDone(CMixerVoice* voice);
  bool HasCurrent(CMixerVoice* voice);
  // Buffers not yet freed.
  int CountBuffers(CMixerVoice* voice);

  // Fills length bytes of the device format with the sum of the playing buffers; the callback's body.
  void Render(std::uint8_t* stream, int length);
  static void Callback(void* user, std::uint8_t* stream, int length);
  int CountVoices() const { return static_cast<int>(voices_.size()); }

 private:
  void Lock();
  void Unlock();
  void MixVoice(CMixerVoice& voice, std::int32_t* sum, std::size_t frames);
  // What happens to a buffer that has played to its end (the done call-back).
  static void Finished(CMixerVoice& voice, CMixerBuffer* buffer);
  static void Unqueue(CMixerVoice& voice);
  // Every buffer of the voice ends and is freed, and none is current; under the lock.
  static void EndAll(CMixerVoice& voice);

  Output output_;
  bool deviceOpen_ = false;
  std::vector<CMixerVoice*> voices_;
};

// The mixer of the shared device, used by every sound.
CSoundMixer& SharedSoundMixer();
