// The one decimal parser of the text readers and the reductions of its value to a field's width.
#include "framework/decimal.h"

#include <limits>

#include "framework/text_chars.h"

namespace {

// Numbers stop growing here: the value is already far outside every width a caller keeps.
constexpr std::int64_t kSaturation = 1000000000000000000LL;
// Tested before the multiplication, so a held value can lie past the limit: the last step that
// still grows ends below ten times 2^40, far inside 64 bits.
constexpr std::int64_t kHoldLimit = std::int64_t{1} << 40;

// One more digit of a signed value under kClamp64, so a negative number reaches the range's very end.
std::int64_t AddClampedDigit(std::int64_t value, int digit, bool negative) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // The bound is worked out before multiplying, so nothing overflows. With digit 8 it is
  // -922337203685477580, and that value steps exactly to -9223372036854775808; with digit 9 it is
  // -922337203685477579, so the same value clamps. A clamped value fails the test for each further
  // digit and stays.
  if (negative) return value >= (kMin + digit) / 10 ? value * 10 - digit : kMin;
  return value <= (kMax - digit) / 10 ? value * 10 + digit : kMax;
}

}  // namespace

std::int64_t AddDecimalDigit(std::int64_t value, int digit, DecimalCap cap) {
  if (cap == DecimalCap::kHold40Bits) return value < kHoldLimit ? value * 10 + digit : value;
  if (cap == DecimalCap::kClamp64) return AddClampedDigit(value, digit, false);
  // Below 10^17 one more digit gives at most 10^18 - 1; from there on the result is 10^18, which
  // repeats for every later digit.
  return value < kSaturation / 10 ? value * 10 + digit : kSaturation;
}

bool ParseDecimal(std::string_view text, std::int64_t* out, std::size_t* end, DecimalCap cap) {
  if (end) *end = 0;
  std::size_t i = 0;
  while (i < text.size() && IsSpace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // A lone sign or an empty text ends here with *out untouched and *end still 0.
  if (i >= text.size() || !IsDigit(text[i])) return false;
  std::int64_t value = 0;
  if (cap == DecimalCap::kClamp64) {
    for (; i < text.size() && IsDigit(text[i]); ++i) value = AddClampedDigit(value, text[i] - '0', negative);
    if (out) *out = value;
  } else {
    for (; i < text.size() && IsDigit(text[i]); ++i) value = AddDecimalDigit(value, text[i] - '0', cap);
    // The sign is applied only after the last digit, so the cap works on the magnitude; both caps
    // used here stay far enough inside 64 bits for the negation.
    if (out) *out = negative ? -value : value;
  }
  if (end) *end = i;
  return true;
}

bool ParseDecimal(const char* text, std::int64_t* out, const char** end, DecimalCap cap) {
  if (end) *end = text;
  if (!text) return false;
  std::size_t stop = 0;
  if (!ParseDecimal(std::string_view(text), out, &stop, cap)) return false;
  if (end) *end = text + stop;
  return true;
}

std::int64_t LeadingNumber(const char* text) {
  std::int64_t value = 0;
  return ParseDecimal(text, &value, nullptr) ? value : 0;
}

bool ParseIntWord(const std::string& word, int* out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  if (i >= word.size() || !IsDigit(word[i])) return false;
  long long v = 0;
  for (; i < word.size() && IsDigit(word[i]); ++i) {
    v = v * 10 + (word[i] - '0');
    // Checked after each digit, so v stays below about ten times INT32_MAX. The test is on the
    // magnitude, so -2147483648 is refused too.
    if (v > INT32_MAX) return false;
  }
  *out = static_cast<int>(negative ? -v : v);
  return true;
}

std::uint16_t ToU16(std::int64_t value) {
  // Going through unsigned makes negative values wrap: -1 becomes 65535, and 65536 becomes 0.
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xffffu);
}
std::uint8_t ToU8(std::int64_t value) { return static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xffu); }
std::int32_t ToS32(std::int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

bool FitI16(std::int64_t v, std::int16_t* out) {
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max()) return false;
  *out = static_cast<std::int16_t>(v);
  return true;
}

bool FitU16(std::int64_t v, std::uint16_t* out) {
  if (v < 0 || v > 0xffff) return false;
  *out = static_cast<std::uint16_t>(v);
  return true;
}
