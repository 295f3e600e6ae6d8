// Keyword tables and keyword rows: a word, or a number when the word names no row, and the one row lookup.
#include "framework/keyword_table.h"

#include <gtest/gtest.h>

#include "framework/keyword_handler_row.h"

namespace {

// "ONE" and "ALSO" share the value 1, so the lookup from value to name has to settle on the first
// row.
constexpr CKeywordRow kRows[] = {{"ONE", 1}, {"TWO", 2}, {"ALSO", 1}};
constexpr CKeywordTable kByte = MakeKeywordTable(kRows, 8);
constexpr CKeywordTable kWord = MakeKeywordTable(kRows, 16);

// Words match in exact case; "two" names no row and has no digits, so it gives 0. A number keeps
// its low bits: 300 - 256 = 44 in the 8-bit table, and -1 becomes 255 or 65535.
TEST(KeywordTableTest, WordsAndNumbersReducedToTheTableWidth) {
  struct Case {
    const char* word;
    int byteValue;
    int wordValue;
  };
  const Case cases[] = {{"TWO", 2, 2}, {"two", 0, 0}, {"300", 44, 300}, {"-1", 255, 65535},
                        {"7x", 7, 7},  {nullptr, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word ? c.word : "null");
    EXPECT_EQ(ParseKeyword(kByte, c.word), c.byteValue);
    EXPECT_EQ(ParseKeyword(kWord, c.word), c.wordValue);
  }
  EXPECT_STREQ(FindKeywordName(kByte, 1), "ONE");
  EXPECT_EQ(FindKeywordName(kByte, 3), nullptr);
}

int Twice(int x) { return 2 * x; }

TEST(KeywordHandlerRowTest, TheFirstExactRowIsFound) {
  using Row = TKeywordHandlerRow<int (*)(int), unsigned>;
  // The second "A" must stay hidden behind the first. "B" leaves out its last members, which are
  // then zero.
  const Row rows[] = {{"A", Twice, 1, 4u}, {"B", Twice}, {"A", Twice, 9}};
  const Row* a = FindKeywordRow(rows, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->param, 1);
  EXPECT_EQ(a->need, 4u);
  EXPECT_EQ(FindKeywordRow(rows, "B")->need, 0u);
  EXPECT_EQ(FindKeywordRow(rows, "a"), nullptr);
  // With a count of 1 the search stops before "B".
  EXPECT_EQ(FindKeywordRow(rows, 1, "B"), nullptr);
}

}  // namespace
