// Reading the values of a data-file line in order, with explicit range handling for every number.
#pragma once

#include <cstdint>
#include <string>

// The longest word or quoted text a scan keeps; the rest of a longer one is passed over.
constexpr int kMaxScanWordLength = 511;
constexpr int kMaxScanTextLength = 4095;

// Values are read left to right, each after white space; a read that finds no value of its kind fails, leaves
// its field and the position unchanged, and the caller stops there (later values stay missing). Numbers are
// decimal with an optional sign; they saturate far beyond 32 bits and are then reduced to their width:
// modulo 65536 or 256 for unsigned fields (so "-1" gives 65535), saturated for signed 32-bit ones.
class CLineScanner {
 public:
  explicit CLineScanner(const char* text) : cursor_(text ? text : "") {}

  bool Number(std::int64_t* out);
  bool U16(std::uint16_t* out);
  // A 16-bit value stored in 8 bits.
  bool U8(std::uint8_t* out);
  bool S16(std::int16_t* out);
  bool S32(std::int32_t* out);
  bool U32(std::uint32_t* out);
  // A decimal fraction; infinities and NaN are refused.
  bool Float(float* out);
  // Up to the next white space.
  bool Word(std::string* out);
  // A text in double quotes, closed before the line ends; "\r" is dropped.
  bool Quoted(std::string* out);
  // The character c after white space.
  bool Literal(char c);
  const char* Rest() const { return cursor_; }

 private:
  void SkipSpace();
  const char* cursor_;
};

// Parses a decimal number at text by atoi's rules (leading white space, a sign, digits); saturates.
// end (may be null) is set past the digits, or to text when there are none.
bool ParseDecimal(const char* text, std::int64_t* out, const char** end);
// Reductions to a field's width.
std::uint16_t ToU16(std::int64_t value);
std::uint8_t ToU8(std::int64_t value);
std::int32_t ToS32(std::int64_t value);
