// The engine's random numbers: one generator that every roll of the game goes through, seedable for tests.
#include "framework/random.h"

#include "framework/console.h"
#include "framework/utilities.h"

namespace {

// The state a run has before it is seeded, so an unseeded run repeats too.
constexpr std::uint32_t kUnseededState = 1;
std::uint32_t g_state = kUnseededState;

}  // namespace

int RandomDraw() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void SetRandomSeed(std::uint32_t seed) { g_state = seed; }

std::uint32_t GetRandomState() { return g_state; }

void ResetRandom() { g_state = kUnseededState; }

void SeedRandom() { SetRandomSeed(static_cast<std::uint32_t>(GetTimeSeed())); }

int RandomInt(int min, int max) {
  if (max < min) {
    PrintMessage("ERROR (RandomInt): Min %d > Max %d", min, max);
    return 0;
  }
  // The range is taken in 64 bits: (INT_MIN, INT_MAX) spans 2^32 values.
  std::int64_t range = static_cast<std::int64_t>(max) - min + 1;
  int result = static_cast<int>(min + RandomDraw() % range);
  PrintDebug("Modified random number = %u", static_cast<unsigned>(result));
  return result;
}
