// Keyword tables: the words of data files, saved files and scripts turned into numbers, and back.
#include "framework/keyword_table.h"

#include <cstring>

#include "framework/decimal.h"

std::uint16_t ParseKeyword(const CKeywordTable& table, const char* word) {
  if (!word) return 0;
  for (int i = 0; i < table.count; ++i) {
    if (std::strcmp(table.rows[i].word, word) == 0) return table.rows[i].value;
  }
  // The number saturates far outside both widths before it is reduced, so no overflow is possible.
  const std::int64_t number = LeadingNumber(word);
  const std::uint64_t mask = table.width == 8 ? 0xffu : 0xffffu;
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(number) & mask);
}

const char* FindKeywordName(const CKeywordTable& table, std::uint16_t value) {
  for (int i = 0; i < table.count; ++i) {
    if (table.rows[i].value == value) return table.rows[i].word;
  }
  return nullptr;
}
