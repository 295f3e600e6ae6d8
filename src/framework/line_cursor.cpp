// The one cursor over a line of a data file, with each file's reading rules as named options.
#include "framework/line_cursor.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "framework/text_chars.h"

namespace {

// A number of more digits is out of every field's range anyway.
constexpr std::size_t kMaxRangedDigits = 18;

// The sets are a few characters: a plain loop beats a library call per character.
bool InSet(const char* set, char c) {
  if (c == '\0') return false;
  for (; *set; ++set) {
    if (*set == c) return true;
  }
  return false;
}

}  // namespace

bool CLineCursor::IsRuleBlank(char c) const {
  // The cast keeps bytes above 127 from turning negative where char is signed.
  const unsigned char u = static_cast<unsigned char>(c);
  switch (rules_.blanks) {
    case LineBlanks::kSpace:
      return IsSpace(u);
    case LineBlanks::kBlank:
      return IsBlank(u);
    case LineBlanks::kLineBlank:
      return IsLineBlank(u);
  }
  return false;
}

// Only looks ahead and never moves at_, so a caller can still fail with its leading blanks unread.
std::size_t CLineCursor::BlanksFrom(std::size_t at) const {
  while (at < text_.size() && IsRuleBlank(text_[at])) ++at;
  return at;
}

bool CLineCursor::Number(std::int64_t* out) {
  const std::size_t start = BlanksFrom(at_);
  // White space outside the rules' blanks ends the line's values rather than being passed over.
  if (start < text_.size() && IsSpace(static_cast<unsigned char>(text_[start]))) return false;
  std::size_t length = 0;
  if (!ParseDecimal(text_.substr(start), out, &length, rules_.cap)) return false;
  // The position moves only after a successful parse, past the blanks and the number together.
  at_ = start + length;
  return true;
}

bool CLineCursor::U16(std::uint16_t* out) { return Reduced(out, ToU16); }
bool CLineCursor::U8(std::uint8_t* out) { return Reduced(out, ToU8); }
bool CLineCursor::S16(std::int16_t* out) {
  // Reduced to 16 bits first and then read as signed, so 40000 becomes -25536.
  return Reduced(out, [](std::int64_t v) { return static_cast<std::int16_t>(ToU16(v)); });
}
bool CLineCursor::S32(std::int32_t* out) { return Reduced(out, ToS32); }
bool CLineCursor::U32(std::uint32_t* out) {
  return Reduced(out, [](std::int64_t v) {
    // Negative numbers wrap as well: "-1" gives 4294967295.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) & 0xffffffffu);
  });
}

RangedNumber CLineCursor::NumberIn(std::int64_t low, std::int64_t high, std::int64_t* out) {
  const std::size_t start = BlanksFrom(at_);
  std::size_t digits = start;
  if (digits < text_.size() && (text_[digits] == '+' || text_[digits] == '-')) ++digits;
  std::size_t end = digits;
  while (end < text_.size() && IsDigit(text_[end])) ++end;
  // A sign with no digit after it counts as no number, and the position stays before the blanks.
  if (end == digits) return RangedNumber::kNone;
  // Position and taken text are set before the range check, which is what lets an out-of-range
  // number be passed over.
  at_ = end;
  taken_ = text_.substr(start, end - start);
  std::int64_t value = 0;
  ParseDecimal(taken_, &value, nullptr);
  // Digits are counted with leading zeros, so nineteen zeros are out of range although their value
  // is 0. Up to 18 digits fit in 64 bits, so the comparisons see the true value.
  if (end - digits > kMaxRangedDigits || value < low || value > high) return RangedNumber::kOutOfRange;
  *out = value;
  return RangedNumber::kRead;
}

bool CLineCursor::IntWord(int* out) { return ParseIntWord(Word(), out); }

bool CLineCursor::Float(float* out) {
  // Unlike Number, a failed read here still leaves the blanks passed over.
  at_ = BlanksFrom(at_);
  std::size_t p = at_;
  // std::from_chars accepts a leading "-" but no "+", so the plus is stepped over first.
  if (p < text_.size() && text_[p] == '+') ++p;
  std::size_t stop = p;
  while (stop < text_.size() && !IsRuleBlank(text_[stop])) ++stop;
  float value = 0.0f;
  const char* first = text_.data() + p;
  auto [end, error] = std::from_chars(first, text_.data() + stop, value, std::chars_format::general);
  // from_chars also parses "inf" and "nan" successfully, hence the separate finite check.
  if (error != std::errc() || end == first || !std::isfinite(value)) return false;
  *out = value;
  // The position stops where the number does, not at the blank: "1.5abc" gives 1.5 and leaves
  // "abc" unread.
  at_ = static_cast<std::size_t>(end - text_.data());
  return true;
}

std::string CLineCursor::Word() {
  at_ = BlanksFrom(at_);
  return Token();
}

bool CLineCursor::Word(std::string* out) {
  at_ = BlanksFrom(at_);
  if (AtEnd()) return false;
  *out = Token();
  return true;
}

std::string CLineCursor::Token(const char* stops) { return std::string(TokenView(stops)); }

std::string_view CLineCursor::TokenView(const char* stops) {
  const std::size_t start = at_;
  while (!AtEnd() && !IsRuleBlank(text_[at_]) && !InSet(stops, text_[at_])) ++at_;
  // at_ is already past the whole word, so with a limit of 511 a word of 600 characters returns
  // 511 and the next read starts after all 600.
  return text_.substr(start, std::min(at_ - start, rules_.wordLimit));
}

std::string CLineCursor::Until(const char* stops) {
  const std::size_t start = at_;
  while (!AtEnd() && !InSet(stops, text_[at_])) ++at_;
  return std::string(text_.substr(start, at_ - start));
}

bool CLineCursor::Quoted(std::string* out) {
  std::size_t p = BlanksFrom(at_);
  // Under this rule the blanks stay passed over even when no quote follows; under kClosed every
  // failure leaves the position alone.
  if (rules_.quote == QuoteEnd::kQuoteSemicolon) at_ = p;
  if (p >= text_.size() || text_[p] != '"') return false;
  ++p;
  if (rules_.quote == QuoteEnd::kQuoteSemicolon) {
    at_ = p;
    *out = Until("\";");
    return true;
  }
  std::string text;
  for (; p < text_.size() && text_[p] != '"' && text_[p] != '\n'; ++p) {
    // Characters beyond the limit are dropped but the scan goes on, so the closing quote of an
    // overlong text is still found.
    if (text_[p] != '\r' && text.size() < kMaxLineQuotedLength) text.push_back(text_[p]);
  }
  if (p >= text_.size() || text_[p] != '"') return false;
  at_ = p + 1;
  *out = std::move(text);
  return true;
}

// Separates by space and tab whatever the rules' blanks are. When only blanks remain it returns
// false with them consumed and *out emptied.
bool CLineCursor::WordAfterBlank(std::string* out) {
  if (AtEnd() || !IsSpaceOrTab(text_[at_])) return false;
  while (!AtEnd() && IsSpaceOrTab(text_[at_])) ++at_;
  const std::size_t start = at_;
  while (!AtEnd() && !IsSpaceOrTab(text_[at_])) ++at_;
  out->assign(text_.substr(start, at_ - start));
  return !out->empty();
}

bool CLineCursor::Literal(char c) {
  // Blanks are consumed only together with a matching character, so a caller can try one character
  // after another from the same position.
  const std::size_t p = BlanksFrom(at_);
  if (p >= text_.size() || text_[p] != c) return false;
  at_ = p + 1;
  return true;
}

bool CLineCursor::Exact(char c) {
  if (AtEnd() || text_[at_] != c) return false;
  ++at_;
  return true;
}

bool CLineCursor::Run(const char* set) {
  if (AtEnd() || !InSet(set, text_[at_])) return false;
  while (!AtEnd() && InSet(set, text_[at_])) ++at_;
  return true;
}

bool CLineCursor::SkipBlanks(const char* also) {
  const std::size_t from = at_;
  while (!AtEnd() && (IsRuleBlank(text_[at_]) || InSet(also, text_[at_]))) ++at_;
  return at_ > from;
}
