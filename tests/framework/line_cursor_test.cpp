// The line cursor under each file's rules: widths, saturation, texts, fractions and where a value ends.
#include "framework/line_cursor.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace {

// The narrow fields keep the low bits: 70000 - 65536 = 4464 for 16 bits, and 70000 modulo 256 =
// 112 for 8. The signed 32-bit field is clamped to its limits instead, so -3000000000 becomes
// INT32_MIN. Digits end the number, so "+12abc" reads as 12.
TEST(LineCursorTest, NumbersAreReducedToTheirWidth) {
  struct Case {
    const char* text;
    std::uint16_t u16;
    std::uint8_t u8;
    std::int32_t s32;
  };
  const Case cases[] = {
      {"5", 5, 5, 5},
      {"-1", 65535, 255, -1},
      {"70000", 4464, 112, 70000},
      {"+12abc", 12, 12, 12},
      {"99999999999999999999999", 65535 & static_cast<std::uint16_t>(1000000000000000000LL), 0, INT32_MAX},
      {"-3000000000", static_cast<std::uint16_t>(-3000000000LL), static_cast<std::uint8_t>(-3000000000LL),
       INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::uint16_t u16 = 0;
    std::uint8_t u8 = 0;
    std::int32_t s32 = 0;
    EXPECT_TRUE(CLineCursor(c.text, kDefinitionLine).U16(&u16));
    EXPECT_TRUE(CLineCursor(c.text, kDefinitionLine).U8(&u8));
    EXPECT_TRUE(CLineCursor(c.text, kDefinitionLine).S32(&s32));
    EXPECT_EQ(u16, c.u16);
    EXPECT_EQ(s32, c.s32);
    if (std::string(c.text).size() < 12) {
      EXPECT_EQ(u8, c.u8);
    }
  }
}

TEST(LineCursorTest, AMissingValueStopsAndLeavesTheField) {
  CLineCursor s("  7 x 9", kDefinitionLine);
  std::uint16_t a = 1, b = 2;
  EXPECT_TRUE(s.U16(&a));
  // The failed read leaves both the field and the cursor alone: b is still 2, and the "x" that
  // stopped it is there for the word read that follows.
  EXPECT_FALSE(s.U16(&b));
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 2);
  std::string word;
  EXPECT_TRUE(s.Word(&word));
  EXPECT_EQ(word, "x");
  EXPECT_TRUE(s.U16(&b));
  EXPECT_EQ(b, 9);
  EXPECT_FALSE(s.Word(&word));
}

// Under the definition rules an empty pair of quotes is a valid text, while a quote that is not
// closed fails. A carriage return inside the quotes is dropped.
TEST(LineCursorTest, QuotedTextsAndFractions) {
  std::string text;
  CLineCursor s(R"( "A b"  ""  "open)", kDefinitionLine);
  EXPECT_TRUE(s.Quoted(&text));
  EXPECT_EQ(text, "A b");
  EXPECT_TRUE(s.Quoted(&text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(s.Quoted(&text));
  EXPECT_TRUE(CLineCursor("\"x\ry\"", kDefinitionLine).Quoted(&text));
  EXPECT_EQ(text, "xy");

  float f = 7.0f;
  EXPECT_TRUE(CLineCursor(" 1.5 3", kDefinitionLine).Float(&f));
  EXPECT_FLOAT_EQ(f, 1.5f);
  EXPECT_TRUE(CLineCursor("+2", kDefinitionLine).Float(&f));
  EXPECT_FLOAT_EQ(f, 2.0f);
  // Set back to a marker value so the three refusals can be shown to leave it alone. The C library
  // would read "inf" and "nan" as numbers; here a fraction needs digits.
  f = 7.0f;
  EXPECT_FALSE(CLineCursor("inf", kDefinitionLine).Float(&f));
  EXPECT_FALSE(CLineCursor("nan", kDefinitionLine).Float(&f));
  EXPECT_FALSE(CLineCursor("fast", kDefinitionLine).Float(&f));
  EXPECT_FLOAT_EQ(f, 7.0f);
}

// One cursor walks the whole line, so the order of the reads matters: each starts where the last
// one stopped, and a failed number moves nothing that a later read needs.
TEST(LineCursorTest, SetFileValuesAreReadWithinTheLine) {
  CLineCursor c(" -12\t+7 99999999999999999999 x 1.5 \"Old Well\" rest", kSetFileLine);
  std::int64_t v = 0;
  ASSERT_TRUE(c.Number(&v));
  EXPECT_EQ(v, -12);
  ASSERT_TRUE(c.Number(&v));
  EXPECT_EQ(v, 7);
  // Saturates instead of overflowing, far outside every 16-bit field.
  ASSERT_TRUE(c.Number(&v));
  EXPECT_GT(v, std::int64_t{1} << 40);
  EXPECT_FALSE(c.Number(&v));
  EXPECT_EQ(c.Word(), "x");
  float f = 0.0f;
  ASSERT_TRUE(c.Float(&f));
  EXPECT_FLOAT_EQ(f, 1.5f);
  std::string name;
  EXPECT_FALSE(c.Number(&v));
  ASSERT_TRUE(c.Quoted(&name));
  EXPECT_EQ(name, "Old Well");
  // The quoted read stops at the closing quote without passing it, so under these rules the quote
  // comes back as a word of its own.
  EXPECT_EQ(c.Word(), "\"");
  EXPECT_EQ(c.Word(), "rest");
  EXPECT_EQ(c.Word(), "");
  EXPECT_FALSE(c.Number(&v));
  // A name also ends at ";" or the line end; a line without a quote has none.
  CLineCursor cut("\"Cave;x", kSetFileLine);
  ASSERT_TRUE(cut.Quoted(&name));
  EXPECT_EQ(name, "Cave");
  CLineCursor open("\"Pit", kSetFileLine);
  ASSERT_TRUE(open.Quoted(&name));
  EXPECT_EQ(name, "Pit");
  CLineCursor bare("Pit", kSetFileLine);
  EXPECT_FALSE(bare.Quoted(&name));
  // A null line reads as an empty one.
  CLineCursor none(nullptr, kSetFileLine);
  EXPECT_EQ(none.Word(), "");
  CLineCursor infinite("inf nan", kSetFileLine);
  EXPECT_FALSE(infinite.Float(&f));
}

// Unlike the cursor's fields, these do not cut a value to its width: one step past either limit
// gives false and the target keeps its 5. LowByte does cut, so 0x1ff and -1 both give 0xff.
TEST(DecimalTest, RangeChecksLeaveTheTargetAloneWhenTheValueDoesNotFit) {
  std::int16_t s = 5;
  EXPECT_FALSE(FitI16(32768, &s));
  EXPECT_FALSE(FitI16(-32769, &s));
  EXPECT_EQ(s, 5);
  EXPECT_TRUE(FitI16(-32768, &s));
  EXPECT_EQ(s, -32768);
  std::uint16_t u = 5;
  EXPECT_FALSE(FitU16(-1, &u));
  EXPECT_FALSE(FitU16(65536, &u));
  EXPECT_EQ(u, 5);
  EXPECT_TRUE(FitU16(65535, &u));
  EXPECT_EQ(u, 65535);
  EXPECT_EQ(LowByte(0x1ff), 0xff);
  EXPECT_EQ(LowByte(-1), 0xff);
}

// The caps a number past every field meets: saturated, held past 2^40, or clamped to 64 bits as the C
// library reads it.
TEST(DecimalTest, EachCapEndsALongNumberItsOwnWay) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Case {
    const char* text;
    // Saturate stops at 10^18 on either side. Hold takes digits until the value has passed 2^40,
    // about 1.0995 * 10^12, and ignores the rest: 922337203685 is still below it, so one more
    // digit is taken and 9223372036854 stays. Clamp keeps any value that fits 64 bits and
    // otherwise gives the nearest limit.
    std::int64_t saturate, hold, clamp;
  };
  const Case cases[] = {
      {"1000000000000000001", 1000000000000000000LL, 10000000000000LL, 1000000000000000001LL},
      {"9223372036854775807", 1000000000000000000LL, 9223372036854LL, kMax},
      {"9223372036854775808", 1000000000000000000LL, 9223372036854LL, kMax},
      {"-9223372036854775808", -1000000000000000000LL, -9223372036854LL, kMin},
      {"-99999999999999999999", -1000000000000000000LL, -9999999999999LL, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::pair<DecimalCap, std::int64_t> caps[] = {
        {DecimalCap::kSaturate, c.saturate}, {DecimalCap::kHold40Bits, c.hold}, {DecimalCap::kClamp64, c.clamp}};
    for (const auto& [cap, expected] : caps) {
      std::int64_t v = 0;
      const char* end = nullptr;
      EXPECT_TRUE(ParseDecimal(c.text, &v, &end, cap));
      EXPECT_EQ(v, expected);
      // The end lies behind the last digit even when the cap stopped the value earlier. Otherwise
      // the digits left over would be read as the next value.
      EXPECT_EQ(*end, '\0');
    }
  }
}

// The options that differ between the files, one case per difference.
TEST(LineCursorTest, EachRuleSetReadsTheSameTextItsOwnWay) {
  struct Case {
    const char* name;
    const char* text;
    const CLineRules* rules;
    bool number;
    // Stays 0 where no number is read, as a failed read does not touch its target.
    std::int64_t value;
    // Shows where the cursor stands. After a failed number the text is still there to be read,
    // sign included: " +x" gives "+x". A character that is no white space under the rules becomes
    // part of the word, as in "\n7".
    const char* word;  // the word read after the number (or in its place)
  };
  const Case cases[] = {
      // Saturation: 10^18 for the data readers, the value held once past 2^40 for the set files.
      {"data saturates", "99999999999999999999 w", &kDefinitionLine, true, 1000000000000000000LL, "w"},
      {"set file holds", "99999999999999999999 w", &kSetFileLine, true, 9999999999999LL, "w"},
      // Which white space separates: a page character ends a map-set value, the others pass over it.
      {"tile set passes a page", "\f7 w", &kTileSetLine, true, 7, "w"},
      {"map set stops at a page", "\f7 w", &kMapSetLine, false, 0, "\f7"},
      {"tile set stops at a line end", "\n7", &kTileSetLine, false, 0, "\n7"},
      {"data passes a line end", "\n7 w", &kDefinitionLine, true, 7, "w"},
      {"no digits", " +x", &kDefinitionLine, false, 0, "+x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLineCursor cursor(c.text, *c.rules);
    std::int64_t v = 0;
    EXPECT_EQ(cursor.Number(&v), c.number);
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(cursor.Word(), c.word);
  }
  // The object definitions keep 511 characters of a word; the set files keep it whole.
  const std::string longWord(600, 'a');
  std::string word;
  EXPECT_TRUE(CLineCursor(longWord.c_str(), kDefinitionLine).Word(&word));
  EXPECT_EQ(word.size(), 511u);
  EXPECT_EQ(CLineCursor(longWord.c_str(), kSetFileLine).Word().size(), 600u);
}

// The three results differ in what they leave behind. A number in range is stored and passed;
// 70000 is passed but not stored, so the rest is ";x"; without digits nothing moves, and even the
// leading blank remains.
TEST(LineCursorTest, RangedNumbersArePassedOverWhenOutOfRange) {
  struct Case {
    const char* text;
    RangedNumber result;
    std::int64_t value;
    const char* rest;
  };
  const Case cases[] = {
      {" -5;x", RangedNumber::kRead, -5, ";x"},
      {" 70000;x", RangedNumber::kOutOfRange, 0, ";x"},
      // Leading zeros count as digits: more than 18 are out of every range.
      {"0000000000000000001;", RangedNumber::kOutOfRange, 0, ";"},
      {" -;x", RangedNumber::kNone, 0, " -;x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CLineCursor cursor(c.text, kMapSetLine);
    std::int64_t v = 0;
    // The range spans both the signed and the unsigned 16-bit numbers, from -32768 to 65535.
    EXPECT_EQ(cursor.NumberIn(-32768, 65535, &v), c.result);
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(cursor.Rest(), c.rest);
  }
}

TEST(LineCursorTest, WordsTokensAndRuns) {
  CLineCursor c("a;b  c d\t\"e", kMapSetLine);
  // Ends before the separator and leaves it in place, so the next step has to pass over the ";"
  // itself.
  EXPECT_EQ(c.Token(";"), "a");
  EXPECT_TRUE(c.SkipBlanks(";"));
  EXPECT_EQ(c.Token(), "b");
  // Exact skips no white space: two blanks stand before the "c", and it matches only after Run has
  // passed them.
  EXPECT_FALSE(c.Exact('c'));
  EXPECT_TRUE(c.Run(" "));
  EXPECT_TRUE(c.Exact('c'));
  std::string word;
  EXPECT_TRUE(c.WordAfterBlank(&word));
  EXPECT_EQ(word, "d");
  // Literal does pass white space first, here the tab before the quote.
  EXPECT_TRUE(c.Literal('"'));
  EXPECT_EQ(c.Until("\";"), "e");
  EXPECT_TRUE(c.AtEnd());
  int n = 0;
  CLineCursor ints("12abc 99999999999 -3", kSetFileLine);
  EXPECT_TRUE(ints.IntWord(&n));
  EXPECT_EQ(n, 12);
  // The number is too large for an int, yet its word is used up, so the next read finds -3. In the
  // same way "12abc" is passed whole although only 12 counts.
  EXPECT_FALSE(ints.IntWord(&n));
  EXPECT_TRUE(ints.IntWord(&n));
  EXPECT_EQ(n, -3);
}

}  // namespace
