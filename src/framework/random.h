// The engine's random numbers: one generator that every roll of the game goes through, seedable for tests.
#pragma once

#include <cstdint>

// The next draw of the generator: state = state * 214013 + 2531011, yielding bits 16 to 30 (0 to 32767).
int RandomDraw();
// Sets the generator state; tests use it to repeat a run.
void SetRandomSeed(std::uint32_t seed);
std::uint32_t GetRandomState();
// Seeds the generator from the local time (GetTimeSeed).
void SeedRandom();
// Back to the state of an unseeded run.
void ResetRandom();
// min + draw modulo (max - min + 1); 0 with an error line when max < min.
int RandomInt(int min, int max);
