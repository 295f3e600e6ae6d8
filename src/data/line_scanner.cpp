// Reading the values of a data-file line in order, with explicit range handling for every number.
#include "data/line_scanner.h"

#include <charconv>
#include <cmath>

namespace {

// 10^18 stays under the 64-bit limit of about 9.2 x 10^18, so a value held here can still be
// negated.
constexpr std::int64_t kSaturation = 1000000000000000000LL;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseDecimal(const char* text, std::int64_t* out, const char** end) {
  if (end) *end = text;
  if (!text) return false;
  const char* p = text;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  // The digits must follow the sign directly: "-5" gives -5, "- 5" is no number.
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (!IsDigit(*p)) return false;
  std::int64_t value = 0;
  while (IsDigit(*p)) {
    // Below 10^17 one more digit gives at most 10^18 - 1; from there on the next digit pins the
    // value at 10^18. The loop still runs through the remaining digits, so end lies past the whole
    // number.
    value = value < kSaturation / 10 ? value * 10 + (*p - '0') : kSaturation;
    ++p;
  }
  if (out) *out = negative ? -value : value;
  if (end) *end = p;
  return true;
}

// 70000 gives 4464. A saturated number is a multiple of 65536, so it gives 0 here and in ToU8.
std::uint16_t ToU16(std::int64_t value) { return static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xffffu); }
std::uint8_t ToU8(std::int64_t value) { return static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xffu); }
std::int32_t ToS32(std::int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

void CLineScanner::SkipSpace() {
  while (IsSpace(*cursor_)) ++cursor_;
}

// Stops at the first character that is no digit: "12abc" gives 12 and leaves "abc" for the next
// read.
bool CLineScanner::Number(std::int64_t* out) {
  const char* end = cursor_;
  if (!ParseDecimal(cursor_, out, &end)) return false;
  cursor_ = end;
  return true;
}

bool CLineScanner::U16(std::uint16_t* out) {
  std::int64_t value = 0;
  if (!Number(&value)) return false;
  *out = ToU16(value);
  return true;
}

bool CLineScanner::U8(std::uint8_t* out) {
  std::int64_t value = 0;
  if (!Number(&value)) return false;
  *out = ToU8(value);
  return true;
}

// Wraps through the unsigned 16 bits: 40000 is stored as -25536.
bool CLineScanner::S16(std::int16_t* out) {
  std::int64_t value = 0;
  if (!Number(&value)) return false;
  *out = static_cast<std::int16_t>(ToU16(value));
  return true;
}

bool CLineScanner::S32(std::int32_t* out) {
  std::int64_t value = 0;
  if (!Number(&value)) return false;
  *out = ToS32(value);
  return true;
}

bool CLineScanner::U32(std::uint32_t* out) {
  std::int64_t value = 0;
  if (!Number(&value)) return false;
  *out = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) & 0xffffffffu);
  return true;
}

bool CLineScanner::Float(float* out) {
  SkipSpace();
  const char* p = cursor_;
  // std::from_chars takes a minus sign but no plus, so the plus is stepped over first.
  if (*p == '+') ++p;
  const char* stop = p;
  while (*stop && !IsSpace(*stop)) ++stop;
  float value = 0.0f;
  auto [end, error] = std::from_chars(p, stop, value, std::chars_format::general);
  // std::from_chars also accepts "inf" and "nan", which only the isfinite test turns away.
  if (error != std::errc() || !std::isfinite(value)) return false;
  *out = value;
  cursor_ = end;
  return true;
}

bool CLineScanner::Word(std::string* out) {
  SkipSpace();
  if (!*cursor_) return false;
  out->clear();
  while (*cursor_ && !IsSpace(*cursor_)) {
    // Characters beyond the limit are dropped but still passed, so the next read starts after the
    // whole word.
    if (out->size() < static_cast<std::size_t>(kMaxScanWordLength)) out->push_back(*cursor_);
    ++cursor_;
  }
  return true;
}

// Works on a copy of the position, so a missing closing quote changes nothing. There is no escape:
// the next quote ends the text.
bool CLineScanner::Quoted(std::string* out) {
  const char* p = cursor_;
  while (IsSpace(*p)) ++p;
  if (*p != '"') return false;
  ++p;
  std::string text;
  while (*p && *p != '"' && *p != '\n') {
    if (*p != '\r' && text.size() < static_cast<std::size_t>(kMaxScanTextLength)) text.push_back(*p);
    ++p;
  }
  if (*p != '"') return false;
  cursor_ = p + 1;
  *out = std::move(text);
  return true;
}

bool CLineScanner::Literal(char c) {
  const char* p = cursor_;
  while (IsSpace(*p)) ++p;
  if (*p != c) return false;
  cursor_ = p + 1;
  return true;
}
