// Test support for the treasure rolls: a generator state whose next roll in a range is the one a test wants.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "framework/random.h"

// Searches a seed whose next RandomInt(low, high) gives want and leaves the generator there; false when none is
// found among the first million seeds.
inline bool ForceNextRoll(int low, int high, int want) {
  for (std::uint32_t seed = 1; seed < 1000000; ++seed) {
    SetRandomSeed(seed);
    if (RandomInt(low, high) != want) continue;
    SetRandomSeed(seed);
    return true;
  }
  ADD_FAILURE() << "no seed rolls " << want << " in " << low << ".." << high;
  return false;
}
