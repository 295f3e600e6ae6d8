// The one cursor over a line of a data file, with each file's reading rules as named options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "framework/decimal.h"

// Which characters separate the values of a line.
enum class LineBlanks {
  kSpace,      // IsSpace: line ends and page characters too
  kBlank,      // IsBlank: white space that stays inside a line
  kLineBlank,  // IsLineBlank: space, tab and "\r" only
};

// Where a quoted text ends.
enum class QuoteEnd {
  kClosed,           // at the closing quote, which must come before the line ends; "\r" is dropped
  kQuoteSemicolon,   // at a quote, ";" or the line end, which is left unread; only the opening quote is needed
};

struct CLineRules {
  LineBlanks blanks = LineBlanks::kSpace;
  // What a number too long for every field gives.
  DecimalCap cap = DecimalCap::kSaturate;
  QuoteEnd quote = QuoteEnd::kClosed;
  // The longest word a read keeps; the rest of a longer one is passed over.
  std::size_t wordLimit = std::numeric_limits<std::size_t>::max();
};

// The longest quoted text a kClosed read keeps.
constexpr std::size_t kMaxLineQuotedLength = 4095;

// The object definitions' record lines.
inline constexpr CLineRules kDefinitionLine{LineBlanks::kSpace, DecimalCap::kSaturate, QuoteEnd::kClosed, 511};
// The key lines of the files of entries with keys (the zoom-map definitions): values follow their key on its
// line, and a word is cut as a token is.
inline constexpr CLineRules kDefEntryLine{LineBlanks::kBlank, DecimalCap::kSaturate, QuoteEnd::kClosed, 511};
// The vector set files and the first-person display's configuration.
inline constexpr CLineRules kSetFileLine{LineBlanks::kSpace, DecimalCap::kHold40Bits, QuoteEnd::kQuoteSemicolon};
// The tile-set file's lines.
inline constexpr CLineRules kTileSetLine{LineBlanks::kBlank};
// The map-set file's lines.
inline constexpr CLineRules kMapSetLine{LineBlanks::kLineBlank};

// What a range-checked number read found.
enum class RangedNumber { kNone, kRead, kOutOfRange };

// Values are read left to right. A number read that finds no number fails and leaves the position unchanged,
// so the caller can stop there (later values stay missing) or read the text as something else.
class CLineCursor {
 public:
  CLineCursor(const char* text, const CLineRules& rules) : text_(text ? text : ""), rules_(rules) {}
  CLineCursor(std::string_view text, const CLineRules& rules) : text_(text), rules_(rules) {}

  // A decimal number after blanks, with a sign; numbers too long for every field stop by the rules' cap.
  bool Number(std::int64_t* out);
  // Numbers reduced to a field's width: modulo 65536 or 256 for unsigned fields (so "-1" gives 65535),
  // saturated for signed 32-bit ones.
  bool U16(std::uint16_t* out);
  bool U8(std::uint8_t* out);
  bool S16(std::int16_t* out);
  bool S32(std::int32_t* out);
  bool U32(std::uint32_t* out);
  // A number in [low, high]; one of more than 18 digits is out of every range. An out-of-range number is
  // passed over (Taken() gives its text), so the fields after it are still found.
  RangedNumber NumberIn(std::int64_t low, std::int64_t high, std::int64_t* out);
  std::string_view Taken() const { return taken_; }
  // The next word, as a number within 32 bits by its leading digits; the word is passed over either way.
  bool IntWord(int* out);
  // A finite decimal fraction up to the next blank; infinities and NaN are refused.
  bool Float(float* out);

  // The next word after blanks; empty at the line end.
  std::string Word();
  // The same, false at the line end.
  bool Word(std::string* out);
  // The characters from here up to a blank or one of stops, with no blanks skipped first.
  std::string Token(const char* stops = "");
  // The same, viewed in the line: it holds while the line's text does.
  std::string_view TokenView(const char* stops = "");
  // The characters from here up to one of stops or the line end.
  std::string Until(const char* stops);
  // A quoted text after blanks, ended by the rules' quote end; false when no quote opens it.
  bool Quoted(std::string* out);
  // A word after at least one space or tab, up to the next one; false when it is empty or no blank leads.
  bool WordAfterBlank(std::string* out);

  // The character c after blanks; Exact: c right here.
  bool Literal(char c);
  bool Exact(char c);
  // One or more characters of set; false when the next one is not among them.
  bool Run(const char* set);
  // Blanks and the characters of also; true when at least one was passed.
  bool SkipBlanks(const char* also = "");

  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  // The character here, passed over; '\0' at the line end.
  char TakeChar() { return AtEnd() ? '\0' : text_[at_++]; }
  std::string_view Rest() const { return text_.substr(at_); }

 private:
  // A number read, then reduced to its field by reduce; *out is left alone when no number is found.
  template <class T, class Reduce>
  bool Reduced(T* out, Reduce reduce) {
    std::int64_t value = 0;
    if (!Number(&value)) return false;
    *out = reduce(value);
    return true;
  }
  bool IsRuleBlank(char c) const;
  std::size_t BlanksFrom(std::size_t at) const;

  std::string_view text_;
  std::size_t at_ = 0;
  CLineRules rules_;
  std::string_view taken_;
};
