// The character classes every text reader separates its values by, so each reader names its set instead of
// writing its own.
#pragma once

#include <string_view>

// "\r" counts as white space everywhere, so files with "\r\n" line ends read like those with "\n".
inline bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
// White space that stays inside a line.
inline bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
// The blanks of the map-set lines, which know no page characters.
inline bool IsLineBlank(int c) { return c == ' ' || c == '\t' || c == '\r'; }
inline bool IsSpaceOrTab(int c) { return c == ' ' || c == '\t'; }
inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }
// A value line with nothing but blanks on it holds no value.
inline bool IsAllBlank(std::string_view text) {
  for (char c : text) {
    if (!IsBlank(static_cast<unsigned char>(c))) return false;
  }
  return true;
}
