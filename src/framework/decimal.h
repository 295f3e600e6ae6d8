// The one decimal parser of the text readers and the reductions of its value to a field's width.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How a number too long for every field stops growing. kSaturate: it becomes 10^18 (the data readers);
// kHold40Bits: it keeps the value it had once past 2^40 (the vector set files and the cell-array head);
// kClamp64: it is exact within 64 bits and the nearest end of that range past them, as the C library reads
// numbers (the main configuration).
enum class DecimalCap { kSaturate, kHold40Bits, kClamp64 };

// One more digit of a number's magnitude read character by character, growing by the cap's rule.
std::int64_t AddDecimalDigit(std::int64_t value, int digit, DecimalCap cap = DecimalCap::kSaturate);
// Parses a decimal number at the start of text by atoi's rules (leading white space, a sign, digits).
// *end (may be null) is set to the offset past the digits, or 0 when there are none; false then.
bool ParseDecimal(std::string_view text, std::int64_t* out, std::size_t* end, DecimalCap cap = DecimalCap::kSaturate);
// The same over a C text; end (may be null) is set past the digits, or to text when there are none.
bool ParseDecimal(const char* text, std::int64_t* out, const char** end, DecimalCap cap = DecimalCap::kSaturate);
// The leading decimal number of a text by atoi's rules (0 when there is none), saturating instead of
// overflowing.
std::int64_t LeadingNumber(const char* text);
// A word that begins with a decimal number within 32 bits (its magnitude at most 2^31 - 1); the rest of the
// word is not looked at.
bool ParseIntWord(const std::string& word, int* out);

// Reductions to a field's width: the low bits, or saturated for signed 32-bit fields.
std::uint16_t ToU16(std::int64_t value);
std::uint8_t ToU8(std::int64_t value);
std::int32_t ToS32(std::int64_t value);
// The low 8 bits, as the vector files' byte values are taken.
inline std::uint8_t LowByte(std::int64_t v) { return ToU8(v); }
// False when v does not fit; *out is then left alone.
bool FitI16(std::int64_t v, std::int16_t* out);
bool FitU16(std::int64_t v, std::uint16_t* out);
