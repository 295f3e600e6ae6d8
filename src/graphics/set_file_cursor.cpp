// The line cursor and integer range checks of the vector set files.
#include "graphics/set_file_cursor.h"

#include <charconv>
#include <cmath>
#include <limits>

// The terminating NUL is not blank, so loops that skip blanks stop at the end of the text.
bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n'; }

bool ArgCursor::Int(std::int64_t* out) {
  const char* q = Skip();
  bool negative = false;
  if (*q == '+' || *q == '-') negative = *q++ == '-';
  // On failure the cursor has passed the blanks but not the sign, so another read can try the same
  // text.
  if (*q < '0' || *q > '9') return false;
  std::int64_t v = 0;
  // Once v reaches 2^40, further digits are consumed but dropped: v stays below 1.1e13, cannot
  // overflow, and the cursor still ends after the whole number.
  for (; *q >= '0' && *q <= '9'; ++q) v = v < (std::int64_t{1} << 40) ? v * 10 + (*q - '0') : v;
  *out = negative ? -v : v;
  p_ = q;
  return true;
}

bool ArgCursor::Float(float* out) {
  const char* q = Skip();
  // std::from_chars accepts a leading minus but no plus.
  if (*q == '+') ++q;
  const char* end = q;
  while (*end && !IsBlankChar(*end)) ++end;
  float v = 0.0f;
  auto [rest, ec] = std::from_chars(q, end, v, std::chars_format::general);
  if (ec != std::errc() || rest == q || !std::isfinite(v)) return false;
  *out = v;
  // Parsing may end inside the word: "1.5x" gives 1.5 and leaves "x" for the next read.
  p_ = rest;
  return true;
}

std::string ArgCursor::Word() {
  const char* q = Skip();
  const char* start = q;
  while (*q && !IsBlankChar(*q)) ++q;
  p_ = q;
  return std::string(start, q);
}

bool ArgCursor::Quoted(std::string* out) {
  Skip();
  if (*p_ != '"') return false;
  const char* start = ++p_;
  while (*p_ && *p_ != '"' && *p_ != ';') ++p_;
  out->assign(start, p_);
  // The cursor stays on the ending character, which is not consumed.
  return true;
}

const char* ArgCursor::Skip() {
  while (IsBlankChar(*p_)) ++p_;
  return p_;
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

// Negative values wrap: -1 gives 255, and 256 gives 0.
std::uint8_t LowByte(std::int64_t v) { return static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) & 0xff); }
