// Test support for the sound tests: WAV files of known samples, and the mixer's output read as 16-bit frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/sound_mixer.h"
#include "framework/wav_file.h"
#include "support/temp_dir.h"

// A mono 16-bit file at the mixer's rate whose frame i holds first + i, written to dir/name; its path.
inline std::string WriteRampWave(const TempDir& dir, const std::string& name, int frames, int first = 1) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < frames; ++i) {
    const int v = first + i;
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  const std::vector<std::uint8_t> file = MakeWaveFile(CWaveFormat{kWaveTagPcm, 1, kMixerRate, 16}, bytes);
  dir.Write(name, std::string(file.begin(), file.end()));
  return dir.Path(name);
}

// The left channel of frames frames of the mixer's output bytes.
inline std::vector<int> LeftChannel(const std::uint8_t* bytes, std::size_t frames) {
  std::vector<int> out;
  for (std::size_t i = 0; i < frames; ++i) {
    const std::uint8_t* f = bytes + i * kMixerFrameBytes;
    out.push_back(static_cast<std::int16_t>(f[0] | (f[1] << 8)));
  }
  return out;
}

// The left channel of the next frames frames the mixer renders.
inline std::vector<int> RenderLeft(CSoundMixer& mixer, int frames) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frames) * kMixerFrameBytes);
  mixer.Render(bytes.data(), static_cast<int>(bytes.size()));
  return LeftChannel(bytes.data(), static_cast<std::size_t>(frames));
}

// first, first + 1, ... first + count - 1.
inline std::vector<int> Ramp(int first, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(first + i);
  return out;
}

inline std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
