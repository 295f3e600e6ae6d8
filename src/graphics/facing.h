// Facings of a figure, a view or a link target: 0 to 3, and the value that stands for none.
#pragma once

#include <cstdint>

constexpr std::uint8_t kNoFacing = 255;
