// The sound mixer: every sound's queue of buffers summed into the one shared audio device.
#include "framework/sound_mixer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Frames mixed per pass of the callback: the sum is kept on the stack, so the audio thread never allocates.
constexpr std::size_t kMixChunkFrames = 512;

}  // namespace

plat::AudioFormat MixerFormat() { return plat::AudioFormat{kMixerRate, kMixerChannels, kMixerBits}; }

CSoundMixer::CSoundMixer(Output output) : output_(output) {}

CSoundMixer::~CSoundMixer() {
  // Sounds outlive no mixer in normal use; one still attached is let go of without a device call.
  for (CMixerVoice* voice : voices_) voice->attached = false;
  if (deviceOpen_ && plat::IsInstalled()) plat::Get().CloseAudio();
}

void CSoundMixer::Lock() {
  if (output_ == Output::kDevice && deviceOpen_ && plat::IsInstalled()) plat::Get().LockAudio();
}

void CSoundMixer::Unlock() {
  if (output_ == Output::kDevice && deviceOpen_ && plat::IsInstalled()) plat::Get().UnlockAudio();
}

int CSoundMixer::Attach(CMixerVoice* voice) {
  if (!voice) return 0;
  if (voice->attached) return 1;
  if (output_ == Output::kDevice && !deviceOpen_) {
    if (!plat::IsInstalled() || !plat::Get().OpenAudio(MixerFormat(), Callback, this)) return 0;
    deviceOpen_ = true;
  }
  // The callback walks the voices: the list may only grow (and move) under the lock.
  Lock();
  bool added = true;
  try {
    voices_.push_back(voice);
  } catch (const std::bad_alloc&) {
    added = false;
  }
  voice->attached = added;
  Unlock();
  if (!added && voices_.empty() && deviceOpen_) {
    plat::Get().CloseAudio();
    deviceOpen_ = false;
  }
  return added ? 1 : 0;
}

void CSoundMixer::Detach(CMixerVoice* voice) {
  if (!voice || !voice->attached) return;
  Lock();
  EndAll(*voice);
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
  voice->attached = false;
  Unlock();
  // Closing waits for a running callback, so it comes after the lock is given back.
  if (voices_.empty() && deviceOpen_) {
    if (plat::IsInstalled()) plat::Get().CloseAudio();
    deviceOpen_ = false;
  }
}

void CSoundMixer::Reset() {
  Lock();
  for (CMixerVoice* voice : voices_) {
    EndAll(*voice);
    voice->attached = false;
  }
  voices_.clear();
  Unlock();
  // The platform the device was opened on may be gone already; then its device went with it.
  if (deviceOpen_ && plat::IsInstalled()) plat::Get().CloseAudio();
  deviceOpen_ = false;
}

void CSoundMixer::SetSamples(CMixerVoice* voice, std::vector<std::int16_t> samples) {
  if (!voice) return;
  Lock();
  EndAll(*voice);
  voice->samples.swap(samples);
  Unlock();
}

CMixerBuffer* CSoundMixer::Queue(CMixerVoice* voice, unsigned marks) {
  if (!voice || !voice->attached) return nullptr;
  std::unique_ptr<CMixerBuffer> made(new (std::nothrow) CMixerBuffer());
  if (!made) return nullptr;
  made->marks = marks;
  CMixerBuffer* buffer = made.get();
  try {
    voice->buffers.reserve(voice->buffers.size() + 1);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  Lock();
  voice->buffers.push_back(std::move(made));
  if (voice->tail) {
    voice->tail->next = buffer;
  } else {
    voice->head = buffer;
  }
  voice->tail = buffer;
  voice->current = buffer;
  Unlock();
  return buffer;
}

void CSoundMixer::StopAll(CMixerVoice* voice) {
  if (!voice) return;
  Lock();
  // Every buffer ends, not only the current one: a loop queued behind it would otherwise come round again.
  EndAll(*voice);
  Unlock();
}

bool CSoundMixer::ReleaseDone(CMixerVoice* voice, bool withCurrent) {
  if (!voice) return false;
  Lock();
  CMixerBuffer* current = voice->current;
  const bool currentGoes = withCurrent && current && (current->marks & kBufferDone);
  // A done buffer is out of the queue, so the callback no longer reaches it.
  auto& all = voice->buffers;
  all.erase(std::remove_if(all.begin(), all.end(),
                           [current, currentGoes](const std::unique_ptr<CMixerBuffer>& b) {
                             return (b->marks & kBufferDone) && (b.get() != current || currentGoes);
                           }),
            all.end());
  if (currentGoes) voice->current = nullptr;
  Unlock();
  return currentGoes;
}

CSoundMixer::CurrentPlay CSoundMixer::TakeCurrentIfDone(CMixerVoice* voice) {
  if (!voice) return CurrentPlay::kNone;
  Lock();
  CMixerBuffer* current = voice->current;
  CurrentPlay play = CurrentPlay::kNone;
  if (current && !(current->marks & kBufferDone)) {
    play = CurrentPlay::kPlaying;
  } else if (current) {
    play = CurrentPlay::kDone;
    voice->current = nullptr;
    auto& all = voice->buffers;
    const auto at = std::find_if(all.begin(), all.end(),
                                 [current](const std::unique_ptr<CMixerBuffer>& b) { return b.get() == current; });
    if (at != all.end()) all.erase(at);
  }
  Unlock();
  return play;
}

bool CSoundMixer::HasCurrent(CMixerVoice* voice) {
  if (!voice) return false;
  Lock();
  const bool has = voice->current != nullptr;
  Unlock();
  return has;
}

int CSoundMixer::CountBuffers(CMixerVoice* voice) {
  if (!voice) return 0;
  Lock();
  const int n = static_cast<int>(voice->buffers.size());
  Unlock();
  return n;
}

void CSoundMixer::Unqueue(CMixerVoice& voice) {
  for (CMixerBuffer* b = voice.head; b;) {
    CMixerBuffer* next = b->next;
    b->marks = kBufferDone;
    b->next = nullptr;
    b = next;
  }
  voice.head = voice.tail = nullptr;
}

void CSoundMixer::EndAll(CMixerVoice& voice) {
  Unqueue(voice);
  voice.buffers.clear();
  voice.current = nullptr;
}

void CSoundMixer::Finished(CMixerVoice& voice, CMixerBuffer* buffer) {
  voice.head = buffer->next;
  if (!voice.head) voice.tail = nullptr;
  buffer->next = nullptr;
  buffer->position = 0;
  if (buffer->marks & kBufferLoop) {
    if (voice.tail) {
      voice.tail->next = buffer;
    } else {
      voice.head = buffer;
    }
    voice.tail = buffer;
  } else if (buffer->marks & kBufferKeep) {
    buffer->marks |= kBufferDone;
  } else {
    // A play nobody waits for: done, freed by the UI thread. It stops being current only when it is the
    // current one; a newer play stays current (and stoppable).
    buffer->marks |= kBufferDone;
    if (voice.current == buffer) voice.current = nullptr;
  }
}

void CSoundMixer::MixVoice(CMixerVoice& voice, std::int32_t* sum, std::size_t frames) {
  const std::size_t total = voice.Frames();
  std::size_t done = 0;
  while (done < frames && voice.head) {
    CMixerBuffer* buffer = voice.head;
    if (total == 0) {
      // A silent sound: a loop of it stays queued and sounds nothing; anything else ends at once.
      if (buffer->marks & kBufferLoop) break;
      Finished(voice, buffer);
      continue;
    }
    const std::size_t take = std::min(frames - done, total - buffer->position);
    const std::int16_t* from = voice.samples.data() + buffer->position * kMixerChannels;
    std::int32_t* to = sum + done * kMixerChannels;
    for (std::size_t i = 0; i < take * kMixerChannels; ++i) to[i] += from[i];
    buffer->position += take;
    done += take;
    if (buffer->position >= total) Finished(voice, buffer);
  }
}

void CSoundMixer::Render(std::uint8_t* stream, int length) {
  if (!stream || length <= 0) return;
  std::int32_t sum[kMixChunkFrames * kMixerChannels];
  std::size_t left = static_cast<std::size_t>(length) / kMixerFrameBytes;
  std::uint8_t* out = stream;
  while (left > 0) {
    const std::size_t frames = std::min(left, kMixChunkFrames);
    std::fill(sum, sum + frames * kMixerChannels, 0);
    for (CMixerVoice* voice : voices_) MixVoice(*voice, sum, frames);
    for (std::size_t i = 0; i < frames * kMixerChannels; ++i) {
      const std::int32_t v = std::clamp<std::int32_t>(sum[i], -32768, 32767);
      out[0] = static_cast<std::uint8_t>(v & 0xFF);
      out[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
      out += 2;
    }
    left -= frames;
  }
  // A length that is no whole number of frames ends in silence.
  std::memset(out, 0, static_cast<std::size_t>(stream + length - out));
}

void CSoundMixer::Callback(void* user, std::uint8_t* stream, int length) {
  static_cast<CSoundMixer*>(user)->Render(stream, length);
}

CSoundMixer& SharedSoundMixer() {
  static CSoundMixer mixer(CSoundMixer::Output::kDevice);
  return mixer;
}
