// WAV files: the RIFF chunks read byte by byte, and their samples converted once to the mixer's format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Format tags of the "fmt " chunk this reader converts.
constexpr std::uint16_t kWaveTagPcm = 1;
constexpr std::uint16_t kWaveTagFloat = 3;
constexpr std::uint16_t kWaveTagExtensible = 0xFFFE;

// Bounds on what a file may ask for, so a damaged head never sizes a huge block.
constexpr std::int64_t kMaxWaveFileBytes = 256LL * 1024 * 1024;
constexpr std::uint32_t kMinWaveRate = 100;
constexpr std::uint32_t kMaxWaveRate = 768000;
constexpr int kMaxWaveChannels = 64;
// The longest sound kept after conversion, in seconds.
constexpr int kMaxWaveSeconds = 600;

// The sample layout a "fmt " chunk gives.
struct CWaveFormat {
  std::uint16_t tag = kWaveTagPcm;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
};

// The samples of a file as interleaved signed 16-bit values of channels channels at rate; false with the reason
// in *problem when the bytes are no WAV file this reader can convert.
bool DecodeWaveBytes(const std::uint8_t* bytes, std::size_t size, int rate, int channels,
                     std::vector<std::int16_t>* samples, std::string* problem);

enum class WaveRead { kNoFile, kConverted, kUnreadable };
// Reads a whole file and converts it (DecodeWaveBytes); kNoFile when it cannot be opened.
WaveRead ReadWaveFile(const char* path, int rate, int channels, std::vector<std::int16_t>* samples,
                      std::string* problem);

// A file of the canonical layout ("RIFF", "fmt " of 16 bytes, "data") around sample bytes as given; the generator
// of the sample sounds and the tests write theirs with it.
std::vector<std::uint8_t> MakeWaveFile(const CWaveFormat& format, const std::vector<std::uint8_t>& sampleBytes);
