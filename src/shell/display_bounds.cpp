// Checked pixel arithmetic for the window and display sizes that "main.cfg" sets.
#include "shell/display_bounds.h"

#include <cmath>

bool PixelExtent(std::initializer_list<std::int32_t> factors, std::int32_t* out) {
  // The running product stays within the bound before each step, so one more 32-bit factor cannot overflow.
  std::int64_t product = 1;
  for (std::int32_t factor : factors) {
    product *= factor;
    if (product > kMaxWindowSide || product < -kMaxWindowSide) return false;
  }
  *out = static_cast<std::int32_t>(product);
  return true;
}

bool TruncatedPixels(float value, std::int32_t* out) {
  if (!(std::fabs(value) <= static_cast<float>(kMaxWindowSide))) return false;
  *out = static_cast<std::int32_t>(value);
  return true;
}
