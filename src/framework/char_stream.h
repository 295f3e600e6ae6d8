// The characters of one open file with one character of look-ahead, and the decimal number read from them,
// each reader's rules named.
#pragma once

#include <cstdint>
#include <cstdio>

#include "framework/decimal.h"

struct CCharStreamRules {
  // "\r\n" reads as "\n", so files written on either kind of system read alike.
  bool foldCrLf = false;
};

// The characters as the file holds them (the data files, the cell-array head).
inline constexpr CCharStreamRules kRawChars{};
// Scripts.
inline constexpr CCharStreamRules kScriptChars{true};

// What a number read found: the end of the file before it, something that is no number, or a number.
enum class StreamNumber { kEnd, kNone, kRead };

struct CStreamNumberRules {
  // A "-" makes the number negative; without it only "+" may lead and "-" is no number.
  bool minus = true;
  DecimalCap cap = DecimalCap::kSaturate;
};

// The data files' numbers.
inline constexpr CStreamNumberRules kDataNumbers{};
// The cell-array head's sizes: unsigned, held once past 2^40.
inline constexpr CStreamNumberRules kCellHeadNumbers{false, DecimalCap::kHold40Bits};

class CFileCharStream {
 public:
  explicit CFileCharStream(std::FILE* file = nullptr, const CCharStreamRules& rules = kRawChars)
      : file_(file), rules_(rules) {}

  int Get();
  int Peek();
  // c is read again next (EOF gives nothing back).
  void Unget(int c);
  // Gives the look-ahead back to the file, so that a reader of the file goes on right after what was consumed.
  void Release();
  std::FILE* File() const { return file_; }
  // Bytes taken from the file net of those given back: after Release, the offset a reader goes on from,
  // counted from where the stream began.
  std::int64_t Taken() const { return taken_; }

  // White space (line ends included) skipped, an optional sign by the rules, then the digits; *out (may be
  // null) is set only when a number is read. A sign without digits after it is consumed.
  StreamNumber Number(std::int64_t* out, const CStreamNumberRules& rules = kDataNumbers);

 private:
  static constexpr int kNothing = -2;
  int Take();
  void Give(int c);
  std::FILE* file_;
  CCharStreamRules rules_;
  int peeked_ = kNothing;
  std::int64_t taken_ = 0;
};
