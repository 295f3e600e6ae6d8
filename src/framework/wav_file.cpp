// WAV files: the RIFF chunks read byte by byte, and their samples converted once to the mixer's format.
#include "framework/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/files.h"

namespace {

// Turns the bytes of a RIFF WAVE file into interleaved 16-bit samples at the caller's rate and
// channel count, and builds such files from raw sample bytes. ReadWaveFile loads the whole file
// and passes it to DecodeWaveBytes, which locates the chunks, picks a sample reader by tag and bit
// depth, and interpolates between frames that CFrameSource has already fitted to the target
// channels. Numbers are assembled byte by byte, low byte first, so neither the host's byte order
// nor alignment matters. Nothing is kept between calls.
constexpr std::size_t kRiffHeadBytes = 12;
constexpr std::size_t kChunkHeadBytes = 8;
constexpr std::size_t kFmtBytes = 16;
// WAVE_FORMAT_EXTENSIBLE keeps the real tag in the first two bytes of its sub-format, 24 bytes into "fmt ".
constexpr std::size_t kExtensibleFmtBytes = 40;
constexpr std::size_t kSubFormatOffset = 24;

// Bytes 0x22 0x56 give 0x5622, which is 22050.
std::uint32_t U16At(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32At(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool IsChunk(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
void PutId(std::vector<std::uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

// Where the chunks the reader needs lie.
struct CWaveChunks {
  // Both pointers point into the caller's bytes and own nothing. Null means the chunk was not
  // found, while a found but empty chunk has a pointer and size 0.
  const std::uint8_t* fmt = nullptr;
  std::size_t fmtSize = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
};

// Walks the chunks after the RIFF head; a chunk running past the file's end is cut to it (the last one of a
// file cut short), and the walk stops there.
CWaveChunks FindChunks(const std::uint8_t* bytes, std::size_t size) {
  CWaveChunks found;
  std::size_t pos = kRiffHeadBytes;
  while (pos + kChunkHeadBytes <= size) {
    const std::uint8_t* head = bytes + pos;
    const std::uint64_t declared = U32At(head + 4);
    const std::size_t body = pos + kChunkHeadBytes;
    // Cannot wrap below zero, because the loop condition has already shown that the chunk head
    // fits.
    const std::size_t available = size - body;
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(declared, available));
    // The first chunk of each kind wins; later duplicates are stepped over like unknown chunks.
    if (IsChunk(head, "fmt ") && !found.fmt) {
      found.fmt = bytes + body;
      found.fmtSize = length;
    } else if (IsChunk(head, "data") && !found.data) {
      found.data = bytes + body;
      found.dataSize = length;
    }
    if (declared > available) break;
    // Chunks are padded to an even size.
    pos = body + length + (length & 1);
  }
  return found;
}

// One source sample as a signed 16-bit value, kept in 32 bits.
using SampleReader = std::int32_t (*)(const std::uint8_t* p);
// 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
// 32512.
std::int32_t ReadU8(const std::uint8_t* p) { return (static_cast<std::int32_t>(p[0]) - 128) * 256; }
std::int32_t ReadS16(const std::uint8_t* p) { return static_cast<std::int16_t>(U16At(p)); }
// The three bytes go into the top of the word so that their sign bit lands in bit 31; the shift
// then carries the sign down and drops the lowest source byte. Bytes 00 00 80 give -32768.
std::int32_t ReadS24(const std::uint8_t* p) {
  const std::uint32_t v = (static_cast<std::uint32_t>(p[0]) << 8) | (static_cast<std::uint32_t>(p[1]) << 16) |
                          (static_cast<std::uint32_t>(p[2]) << 24);
  return static_cast<std::int32_t>(v) >> 16;
}
std::int32_t ReadS32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32At(p)) >> 16; }
std::int32_t ReadF32(const std::uint8_t* p) {
  const std::uint32_t bits = U32At(p);
  float f;
  std::memcpy(&f, &bits, sizeof(f));
  // Only NaN differs from itself. It becomes silence here because neither the clamp nor the
  // rounding could give it a usable value.
  if (!(f == f)) return 0;
  // Louder values are limited to full scale, so 1.0 gives 32767 and -1.0 gives -32767.
  f = std::clamp(f, -1.0f, 1.0f);
  return static_cast<std::int32_t>(std::lround(f * 32767.0f));
}

struct CSampleKind {
  std::uint16_t tag;
  std::uint16_t bits;
  SampleReader read;
};
// Tag and depth must both match a row, so this table alone decides which sample formats are
// accepted.
constexpr CSampleKind kSampleKinds[] = {
    {kWaveTagPcm, 8, ReadU8},     {kWaveTagPcm, 16, ReadS16},   {kWaveTagPcm, 24, ReadS24},
    {kWaveTagPcm, 32, ReadS32},   {kWaveTagFloat, 32, ReadF32},
};

const CSampleKind* FindSampleKind(std::uint16_t tag, std::uint16_t bits) {
  for (const CSampleKind& k : kSampleKinds) {
    if (k.tag == tag && k.bits == bits) return &k;
  }
  return nullptr;
}

// Returns false so that a caller can set the reason and leave in one statement; problem may be
// null.
bool Refuse(std::string* problem, const char* text) {
  if (problem) *problem = text;
  return false;
}

// The source frames, each mixed down (or spread out) to the target's channels: target channel c takes the
// mean of the source channels s with s % target == c, or source channel c % source when there are fewer.
class CFrameSource {
 public:
  CFrameSource(const std::uint8_t* data, std::size_t stride, int channels, int bytes, SampleReader read, int target)
      : data_(data), stride_(stride), channels_(channels), bytes_(bytes), read_(read), target_(target) {}

  void Frame(std::size_t index, std::int32_t* out) const {
    const std::uint8_t* frame = data_ + index * stride_;
    if (channels_ <= target_) {
      // Mono to stereo reads channel 0 twice; stereo to four channels gives 0, 1, 0, 1.
      for (int c = 0; c < target_; ++c) out[c] = read_(frame + (c % channels_) * bytes_);
      return;
    }
    for (int c = 0; c < target_; ++c) {
      std::int64_t sum = 0;
      int n = 0;
      // Six channels to two average 0, 2, 4 into the first and 1, 3, 5 into the second. n is at
      // least 1, as c is below target_, which is below channels_ here.
      for (int s = c; s < channels_; s += target_, ++n) sum += read_(frame + s * bytes_);
      out[c] = static_cast<std::int32_t>(sum / n);
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t stride_;
  int channels_;
  int bytes_;
  SampleReader read_;
  int target_;
};

}  // namespace

// The head and format are checked before any sample memory is sized. Once the target arguments
// pass, a refusal leaves samples empty.
bool DecodeWaveBytes(const std::uint8_t* bytes, std::size_t size, int rate, int channels,
                     std::vector<std::int16_t>* samples, std::string* problem) {
  if (!samples || rate <= 0 || channels < 1 || channels > kMaxWaveChannels) return Refuse(problem, "bad target");
  samples->clear();
  if (!bytes || size < kRiffHeadBytes || !IsChunk(bytes, "RIFF") || !IsChunk(bytes + 8, "WAVE")) {
    return Refuse(problem, "no RIFF WAVE head");
  }
  const CWaveChunks chunks = FindChunks(bytes, size);
  if (!chunks.fmt || chunks.fmtSize < kFmtBytes) return Refuse(problem, "no complete \"fmt \" chunk");
  if (!chunks.data) return Refuse(problem, "no \"data\" chunk");
  std::uint16_t tag = static_cast<std::uint16_t>(U16At(chunks.fmt));
  // An extensible chunk too short to hold the sub-format keeps its own tag, which matches no
  // sample kind and is refused below.
  if (tag == kWaveTagExtensible && chunks.fmtSize >= kExtensibleFmtBytes) {
    tag = static_cast<std::uint16_t>(U16At(chunks.fmt + kSubFormatOffset));
  }
  const int sourceChannels = static_cast<int>(U16At(chunks.fmt + 2));
  const std::uint32_t sourceRate = U32At(chunks.fmt + 4);
  const std::size_t blockAlign = U16At(chunks.fmt + 12);
  const std::uint16_t bits = static_cast<std::uint16_t>(U16At(chunks.fmt + 14));
  const CSampleKind* kind = FindSampleKind(tag, bits);
  if (!kind) return Refuse(problem, "samples are neither 8, 16, 24 or 32-bit PCM nor 32-bit float");
  if (sourceChannels < 1 || sourceChannels > kMaxWaveChannels) return Refuse(problem, "bad channel count");
  if (sourceRate < kMinWaveRate || sourceRate > kMaxWaveRate) return Refuse(problem, "bad sample rate");
  const int sampleBytes = bits / 8;
  // A block size of 0 or below one frame is raised to the frame's true size, which keeps the
  // division below valid: 16-bit stereo with block size 0 uses 4. A larger block size is kept, and
  // its extra bytes are skipped.
  const std::size_t stride =
      std::max(blockAlign, static_cast<std::size_t>(sourceChannels) * static_cast<std::size_t>(sampleBytes));
  const std::size_t frames = chunks.dataSize / stride;
  // An empty data chunk, or one with less than a frame, succeeds with no samples.
  if (frames == 0) return true;

  // The minimum keeps a very short sound from vanishing: one frame at 44100 converted to 22050
  // would round down to none.
  const std::uint64_t outFrames =
      std::max<std::uint64_t>(1, static_cast<std::uint64_t>(frames) * static_cast<std::uint64_t>(rate) / sourceRate);
  // Tested before the resize, so the length limit also bounds the memory asked for.
  if (outFrames > static_cast<std::uint64_t>(rate) * kMaxWaveSeconds) return Refuse(problem, "sound too long");
  try {
    samples->resize(static_cast<std::size_t>(outFrames) * static_cast<std::size_t>(channels));
  } catch (const std::bad_alloc&) {
    samples->clear();
    return Refuse(problem, "out of memory");
  }
  const CFrameSource source(chunks.data, stride, sourceChannels, sampleBytes, kind->read, channels);
  std::vector<std::int32_t> a(static_cast<std::size_t>(channels)), b(a.size());
  const auto dst = static_cast<std::uint64_t>(rate);
  for (std::uint64_t i = 0; i < outFrames; ++i) {
    // Linear interpolation between the two source frames around the output frame's time.
    const std::uint64_t position = i * sourceRate;
    // Position counts in units of 1/rate of a source frame. From 22050 to 44100, i = 3 gives
    // 66150, so j = 1 and fraction = 22050, halfway between frames 1 and 2. j stays below frames
    // because outFrames was rounded down.
    const std::size_t j = static_cast<std::size_t>(position / dst);
    const auto fraction = static_cast<std::int64_t>(position % dst);
    source.Frame(j, a.data());
    if (fraction != 0 && j + 1 < frames) {
      source.Frame(j + 1, b.data());
    } else {
      // On an exact hit, or at the last frame with no successor, both ends are equal and the
      // interpolation returns a unchanged.
      b = a;
    }
    std::int16_t* out = samples->data() + i * static_cast<std::uint64_t>(channels);
    for (int c = 0; c < channels; ++c) {
      // The product is formed in 64 bits, since a sample difference times a fraction can exceed
      // 32. Halfway between 100 and 200 gives 150.
      const std::int64_t v = a[c] + (static_cast<std::int64_t>(b[c] - a[c]) * fraction) / static_cast<std::int64_t>(dst);
      out[c] = static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
    }
  }
  return true;
}

WaveRead ReadWaveFile(const char* path, int rate, int channels, std::vector<std::int16_t>* samples,
                      std::string* problem) {
  if (samples) samples->clear();
  std::FILE* file = FOpenChecked(path, "rb");
  // Kept apart from kUnreadable because CWaveSound::Load fails on a missing file but loads an
  // unreadable one as silence.
  if (!file) return WaveRead::kNoFile;
  std::vector<std::uint8_t> bytes;
  bool read = false;
  if (fseeko(file, 0, SEEK_END) == 0) {
    const off_t length = ftello(file);
    if (length > kMaxWaveFileBytes) {
      std::fclose(file);
      if (problem) *problem = "file too large";
      return WaveRead::kUnreadable;
    }
    if (length >= 0 && fseeko(file, 0, SEEK_SET) == 0) {
      try {
        bytes.resize(static_cast<std::size_t>(length));
        // An empty file passes this test with 0 bytes equal to 0, and is then refused by
        // DecodeWaveBytes for its missing head.
        read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
      } catch (const std::bad_alloc&) {
        read = false;
      }
    }
  }
  std::fclose(file);
  if (!read) {
    if (problem) *problem = "file could not be read";
    return WaveRead::kUnreadable;
  }
  return DecodeWaveBytes(bytes.data(), bytes.size(), rate, channels, samples, problem) ? WaveRead::kConverted
                                                                                      : WaveRead::kUnreadable;
}

std::vector<std::uint8_t> MakeWaveFile(const CWaveFormat& format, const std::vector<std::uint8_t>& sampleBytes) {
  std::vector<std::uint8_t> out;
  const std::uint32_t frameBytes = static_cast<std::uint32_t>(format.channels) * (format.bits / 8u);
  const auto dataSize = static_cast<std::uint32_t>(sampleBytes.size());
  out.reserve(44 + sampleBytes.size() + 1);
  PutId(out, "RIFF");
  // Counts everything after this field, including the pad byte: 3 sample bytes give 4 + 24 + 8 + 3
  // + 1 = 40 in a file of 48 bytes.
  PutU32(out, 4 + (kChunkHeadBytes + kFmtBytes) + kChunkHeadBytes + dataSize + (dataSize & 1));
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  PutU32(out, kFmtBytes);
  PutU16(out, format.tag);
  PutU16(out, format.channels);
  PutU32(out, format.rate);
  PutU32(out, format.rate * frameBytes);
  PutU16(out, frameBytes);
  PutU16(out, format.bits);
  PutId(out, "data");
  PutU32(out, dataSize);
  out.insert(out.end(), sampleBytes.begin(), sampleBytes.end());
  // The pad byte is left out of the data chunk's own size, and FindChunks steps over it in the
  // same way.
  if (dataSize & 1) out.push_back(0);
  return out;
}
