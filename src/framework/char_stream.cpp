// The characters of one open file with one character of look-ahead, and the decimal number read from them.
#include "framework/char_stream.h"

#include "framework/text_chars.h"

int CFileCharStream::Get() {
  if (peeked_ != kNothing) {
    int c = peeked_;
    peeked_ = kNothing;
    return c;
  }
  int c = Take();
  if (c == '\r' && rules_.foldCrLf) {
    int next = Take();
    if (next == '\n') return '\n';
    Give(next);
  }
  return c;
}

int CFileCharStream::Take() {
  // The stream's file is read by one thread only, so no lock is taken per character.
  const int c = getc_unlocked(file_);
  if (c != EOF) ++taken_;
  return c;
}

void CFileCharStream::Give(int c) {
  if (c != EOF && std::ungetc(c, file_) != EOF) --taken_;
}

int CFileCharStream::Peek() {
  if (peeked_ == kNothing) peeked_ = Get();
  return peeked_;
}

void CFileCharStream::Unget(int c) {
  if (c != EOF) peeked_ = c;
}

void CFileCharStream::Release() {
  if (peeked_ != kNothing) Give(peeked_);
  peeked_ = kNothing;
}

StreamNumber CFileCharStream::Number(std::int64_t* out, const CStreamNumberRules& rules) {
  int c;
  do {
    c = Get();
  } while (c != EOF && IsSpace(c));
  if (c == EOF) return StreamNumber::kEnd;
  bool negative = false;
  if (c == '+' || (rules.minus && c == '-')) {
    negative = c == '-';
    c = Get();
  }
  if (!IsDigit(c)) {
    Unget(c);
    return StreamNumber::kNone;
  }
  std::int64_t value = 0;
  while (IsDigit(c)) {
    value = AddDecimalDigit(value, c - '0', rules.cap);
    c = Get();
  }
  Unget(c);
  if (out) *out = negative ? -value : value;
  return StreamNumber::kRead;
}
