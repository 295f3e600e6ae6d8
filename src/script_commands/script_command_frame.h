// What every game command shares: reading sounds, numbers, ranges, positions and tags from a line's arguments.
#pragma once

#include <cstdint>

// A sound argument: its number, or, when the number reads 0, a sound name ("STEP" 2, ...); no name is 0.
std::uint16_t ReadScriptSound(const char* text);
