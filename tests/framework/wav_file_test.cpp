// WAV reading: the chunk walk, every sample kind converted to the mixer's layout, rates and channel counts,
// and the files that are refused.
#include "framework/wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Le16(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  return out;
}

Bytes Float32(std::initializer_list<float> values) {
  // The list holds its floats side by side, so one copy gives all their bytes in order.
  Bytes out(values.size() * sizeof(float));
  std::memcpy(out.data(), values.begin(), out.size());
  return out;
}

std::vector<std::int16_t> Decode(const Bytes& file, int rate = 22050, int channels = 2) {
  std::vector<std::int16_t> out;
  std::string problem;
  EXPECT_TRUE(DecodeWaveBytes(file.data(), file.size(), rate, channels, &out, &problem)) << problem;
  return out;
}

TEST(WavFileTest, EverySampleKindConvertsToSigned16BitFrames) {
  struct Case {
    const char* name;
    CWaveFormat format;
    Bytes samples;
    std::vector<std::int16_t> mono;  // the expected values, before they are doubled to stereo
  };
  const Case cases[] = {
      {"8-bit", {kWaveTagPcm, 1, 22050, 8}, {128, 255, 0, 192}, {0, 32512, -32768, 16384}},
      {"16-bit", {kWaveTagPcm, 1, 22050, 16}, Le16({0, 32767, -32768, -2}), {0, 32767, -32768, -2}},
      {"24-bit", {kWaveTagPcm, 1, 22050, 24}, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x34, 0x12},
       {-32768, 32767, 0x1234}},
      {"32-bit", {kWaveTagPcm, 1, 22050, 32}, {0, 0, 0x34, 0x12, 0, 0, 0, 0x80}, {0x1234, -32768}},
      {"float", {kWaveTagFloat, 1, 22050, 32}, Float32({1.0f, -1.0f, 2.0f, 0.5f, NAN}), {32767, -32767, 32767, 16384, 0}},
  };
  for (const Case& c : cases) {
    const std::vector<std::int16_t> got = Decode(MakeWaveFile(c.format, c.samples));
    std::vector<std::int16_t> want;
    for (std::int16_t v : c.mono) want.insert(want.end(), {v, v});
    EXPECT_EQ(got, want) << c.name;
  }
}

TEST(WavFileTest, ChannelsAreMixedDownOrSpreadAndRatesInterpolated) {
  // Stereo stays as it is; four channels give left the mean of 0 and 2, right the mean of 1 and 3.
  EXPECT_EQ(Decode(MakeWaveFile({kWaveTagPcm, 2, 22050, 16}, Le16({100, -100, 7, 9}))),
            (std::vector<std::int16_t>{100, -100, 7, 9}));
  EXPECT_EQ(Decode(MakeWaveFile({kWaveTagPcm, 4, 22050, 16}, Le16({100, 10, 300, 30}))),
            (std::vector<std::int16_t>{200, 20}));
  // Half the rate: each frame twice as long, the frames between interpolated, the last one held.
  EXPECT_EQ(Decode(MakeWaveFile({kWaveTagPcm, 1, 11025, 16}, Le16({0, 1000})), 22050, 1),
            (std::vector<std::int16_t>{0, 500, 1000, 1000}));
  // Twice the rate: every other frame.
  EXPECT_EQ(Decode(MakeWaveFile({kWaveTagPcm, 1, 44100, 16}, Le16({1, 2, 3, 4})), 22050, 1),
            (std::vector<std::int16_t>{1, 3}));
}

TEST(WavFileTest, ChunksAreFoundByNameAndTheDataClampedToTheFile) {
  Bytes file = MakeWaveFile({kWaveTagPcm, 1, 22050, 16}, Le16({5, 6, 7}));
  // A LIST chunk of odd size (padded) before "data".
  const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  file.insert(file.begin() + 36, list.begin(), list.end());
  EXPECT_EQ(Decode(file, 22050, 1), (std::vector<std::int16_t>{5, 6, 7}));

  // A data size past the end of the file reads what the file holds.
  Bytes cut = MakeWaveFile({kWaveTagPcm, 1, 22050, 16}, Le16({5, 6, 7}));
  cut[40] = 0xFF;
  cut[41] = 0xFF;
  EXPECT_EQ(Decode(cut, 22050, 1), (std::vector<std::int16_t>{5, 6, 7}));

  // The extensible form names its real format in its sub-format.
  Bytes extensible = MakeWaveFile({kWaveTagExtensible, 1, 22050, 16}, Le16({9}));
  const Bytes extra = {22, 0, 16, 0, 4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  extensible[16] = 40;
  extensible.insert(extensible.begin() + 36, extra.begin(), extra.end());
  EXPECT_EQ(Decode(extensible, 22050, 1), (std::vector<std::int16_t>{9}));
}

TEST(WavFileTest, FilesItCannotConvertAreRefusedWithAReason) {
  const Bytes good = MakeWaveFile({kWaveTagPcm, 1, 22050, 16}, Le16({1, 2}));
  Bytes adpcm = good;
  adpcm[20] = 2;
  Bytes twelveBit = good;
  twelveBit[34] = 12;
  Bytes noChannels = good;
  noChannels[22] = 0;
  Bytes slowRate = MakeWaveFile({kWaveTagPcm, 1, 8, 16}, Le16({1, 2}));
  Bytes noData = good;
  noData[36] = 'x';
  Bytes notRiff = good;
  notRiff[0] = 'X';
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"30 bytes", Bytes(good.begin(), good.begin() + 30)},
      {"ADPCM", adpcm},
      {"12-bit", twelveBit},
      {"no channels", noChannels},
      {"rate 8", slowRate},
      {"no data", noData},
      {"not RIFF", notRiff},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::int16_t> out = {1};
    std::string problem;
    EXPECT_FALSE(DecodeWaveBytes(c.file.data(), c.file.size(), 22050, 2, &out, &problem)) << c.name;
    EXPECT_FALSE(problem.empty()) << c.name;
    EXPECT_TRUE(out.empty()) << c.name;
  }
}

TEST(WavFileTest, ReadingAFileTellsMissingFromUnreadable) {
  TempDir dir;
  const Bytes good = MakeWaveFile({kWaveTagPcm, 1, 22050, 8}, {128, 128});
  dir.Write("good.wav", std::string(good.begin(), good.end()));
  dir.Write("odd.wav", "not a sound at all, only some text");
  std::vector<std::int16_t> out;
  std::string problem;
  EXPECT_EQ(ReadWaveFile(dir.Path("good.wav").c_str(), 22050, 2, &out, &problem), WaveRead::kConverted);
  EXPECT_EQ(out.size(), 4u);
  EXPECT_EQ(ReadWaveFile(dir.Path("odd.wav").c_str(), 22050, 2, &out, &problem), WaveRead::kUnreadable);
  EXPECT_EQ(problem, "no RIFF WAVE head");
  EXPECT_EQ(ReadWaveFile(dir.Path("missing.wav").c_str(), 22050, 2, &out, &problem), WaveRead::kNoFile);
  // A folder opens but cannot be read.
  dir.MakeDir("folder.wav");
  EXPECT_NE(ReadWaveFile(dir.Path("folder.wav").c_str(), 22050, 2, &out, &problem), WaveRead::kConverted);
}

}  // namespace
