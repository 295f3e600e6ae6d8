// Generator of the sample scenario's sounds: short tones and noise bursts (run by hand; its output lives in
// game/DATA1). Usage: make_sample_sounds <folder>
//
// Only plain arithmetic, no library sine, so every machine writes the same bytes as the committed files.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/random.h"
#include "framework/wav_file.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// sin(x) by its series after folding x into [-pi/2, pi/2].
double Sine(double x) {
  const double turn = 2 * kPi;
  x -= turn * static_cast<double>(static_cast<long long>(x / turn));
  if (x > kPi) x -= turn;
  if (x < -kPi) x += turn;
  if (x > kPi / 2) x = kPi - x;
  if (x < -kPi / 2) x = -kPi - x;
  const double x2 = x * x;
  return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72))));
}

// White noise from the engine's own generator, in [-1, 1].
double Noise() { return RandomDraw() / 16383.5 - 1.0; }

// A fade in and out of fade seconds at both ends, so no sound starts or stops with a click.
double Edges(double t, double length, double fade) {
  if (t < fade) return t / fade;
  if (length - t < fade) return (length - t) / fade;
  return 1.0;
}

struct SoundArt {
  const char* name;
  int rate;
  int bits;
  double seconds;
  double (*sample)(double t, double length);
};

// The refused step: a low, rough buzz.
double Buzz(double t, double length) {
  const double square = Sine(2 * kPi * 110 * t) > 0 ? 0.5 : -0.5;
  return (square + 0.3 * Sine(2 * kPi * 165 * t)) * Edges(t, length, 0.01);
}

// A step: a dull thud of filtered noise that dies at once.
double g_lowPass = 0;
double Step(double t, double length) {
  g_lowPass += 0.25 * (Noise() - g_lowPass);
  const double fall = 1 - t / length;
  return 1.8 * g_lowPass * fall * fall * Edges(t, length, 0.003);
}

// A miss: noise swelling and fading, softened.
double Whoosh(double t, double length) {
  g_lowPass += 0.12 * (Noise() - g_lowPass);
  const double swell = Sine(kPi * t / length);
  return 2.2 * g_lowPass * swell * swell;
}

// A hit: a crack of noise over a falling thump.
double Hit(double t, double length) {
  const double fall = 1 - t / length;
  const double crack = t < 0.03 ? Noise() * (1 - t / 0.03) : 0;
  return (0.5 * crack + 0.6 * Sine(2 * kPi * (90 - 120 * t) * t) * fall * fall) * Edges(t, length, 0.002);
}

// A chime: two bells a fifth apart, ringing out.
double Chime(double t, double length) {
  const double fall = 1 - t / length;
  return (0.45 * Sine(2 * kPi * 880 * t) + 0.25 * Sine(2 * kPi * 1320 * t)) * fall * fall * fall *
         Edges(t, length, 0.004);
}

const SoundArt kSounds[] = {
    {"1.wav", 11025, 8, 0.25, Buzz},  {"2.wav", 11025, 8, 0.08, Step}, {"4.wav", 11025, 8, 0.30, Whoosh},
    {"5.wav", 11025, 8, 0.20, Hit},   {"8.wav", 22050, 16, 0.60, Chime},
};

std::vector<std::uint8_t> Samples(const SoundArt& art) {
  std::vector<std::uint8_t> out;
  const int frames = static_cast<int>(art.seconds * art.rate);
  for (int i = 0; i < frames; ++i) {
    double v = art.sample(static_cast<double>(i) / art.rate, art.seconds);
    v = v > 1 ? 1 : (v < -1 ? -1 : v);
    if (art.bits == 8) {
      out.push_back(static_cast<std::uint8_t>(128 + static_cast<int>(v * 127)));
    } else {
      const int s = static_cast<int>(v * 32767);
      out.push_back(static_cast<std::uint8_t>(s & 0xFF));
      out.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
  }
  return out;
}

bool WriteSound(const SoundArt& art, const std::string& folder) {
  SetRandomSeed(1);
  g_lowPass = 0;
  const CWaveFormat format{kWaveTagPcm, 1, static_cast<std::uint32_t>(art.rate), static_cast<std::uint16_t>(art.bits)};
  const std::vector<std::uint8_t> file = MakeWaveFile(format, Samples(art));
  const std::string path = folder + "/" + art.name;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "Could not open %s\n", path.c_str());
    return false;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "Could not write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_sample_sounds <folder>\n");
    return 2;
  }
  for (const SoundArt& art : kSounds) {
    if (!WriteSound(art, argv[1])) return 1;
  }
  return 0;
}
