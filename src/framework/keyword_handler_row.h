// Keyword rows: a word, what it does, a parameter for that, and what the row needs before it can take effect,
// searched by one lookup, so every loader's keyword table is the same kind of data.
#pragma once

#include <cstddef>
#include <string_view>

// Need is the loader's own column (an enum or bit set); param lets one handler serve several rows.
template <class Handler, class Need = int>
struct TKeywordHandlerRow {
  const char* word;
  Handler handler;
  int param = 0;
  Need need{};
};

// Whether word is exactly the row's text, compared in one pass: a table is searched once per line read, and
// measuring every row's text first cost more than the comparisons.
inline bool IsRowWord(std::string_view word, const char* text) {
  for (const char c : word) {
    if (c == '\0' || *text != c) return false;
    ++text;
  }
  return *text == '\0';
}

// The first row whose word is exactly word, or null.
template <class Row>
const Row* FindKeywordRow(const Row* rows, std::size_t count, std::string_view word) {
  for (std::size_t i = 0; i < count; ++i) {
    if (IsRowWord(word, rows[i].word)) return &rows[i];
  }
  return nullptr;
}

template <class Row, std::size_t N>
const Row* FindKeywordRow(const Row (&rows)[N], std::string_view word) {
  return FindKeywordRow(rows, N, word);
}
