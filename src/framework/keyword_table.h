// Keyword tables: the words of data files, saved files and scripts turned into numbers, and back.
#pragma once

#include <cstddef>
#include <cstdint>

// One row of a table: a word and the number it stands for.
struct CKeywordRow {
  const char* word;
  std::uint16_t value;
};

// A table with the width (8 or 16 bits) of the record field that receives its numbers.
struct CKeywordTable {
  const CKeywordRow* rows;
  int count;
  int width;
};

template <std::size_t N>
constexpr CKeywordTable MakeKeywordTable(const CKeywordRow (&rows)[N], int width) {
  return CKeywordTable{rows, static_cast<int>(N), width};
}

// The exact, case-sensitive row of the word; a word that names no row is read as a decimal number by atoi's
// rules. Either result is reduced to the table's width, so "-1" gives 255 or 65535. A null word gives 0.
std::uint16_t ParseKeyword(const CKeywordTable& table, const char* word);
// The word of the first row holding the value, or null.
const char* FindKeywordName(const CKeywordTable& table, std::uint16_t value);
