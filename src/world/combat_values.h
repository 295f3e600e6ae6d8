// The character's 16-bit combat values (AC, to-hit, damage bonus, saves, VAC): signed numbers in 16-bit fields,
// worked out wide and held at the ends of their range instead of wrapping.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace combatvalue {

inline constexpr std::int64_t kLowest = std::numeric_limits<std::int16_t>::min();
inline constexpr std::int64_t kHighest = std::numeric_limits<std::int16_t>::max();

// The signed number a 16-bit field holds, whichever signedness the field was declared with.
template <class T>
std::int64_t Read(T field) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(field));
}

// value held at the ends of the signed 16-bit range, in the field's own type.
template <class T>
T Held(std::int64_t value) {
  return static_cast<T>(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(value, kLowest, kHighest))));
}

// *field + change, held.
template <class T>
void Add(T* field, std::int64_t change) {
  *field = Held<T>(Read(*field) + change);
}

// value x factor in single precision, held in the 16-bit range before it is truncated, so a huge or undefined
// product never truncates out of range.
inline std::int64_t TruncatedProduct(std::int64_t value, float factor) {
  const float product = static_cast<float>(value) * factor;
  if (std::isnan(product)) return 0;
  return static_cast<std::int64_t>(std::clamp(product, static_cast<float>(kLowest), static_cast<float>(kHighest)));
}

}  // namespace combatvalue
