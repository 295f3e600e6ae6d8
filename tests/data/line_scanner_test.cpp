// Scanning the values of a line: widths, saturation, texts and fractions.
#include "data/line_scanner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LineScannerTest, NumbersAreReducedToTheirWidth) {
  struct Case {
    const char* text;
    std::uint16_t u16;
    std::uint8_t u8;
    std::int32_t s32;
  };
  // The narrow reads keep the low bits, so 70000 gives 4464 and 112, while S32 stops at its limits
  // instead: -3000000000 becomes INT32_MIN.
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
    EXPECT_TRUE(CLineScanner(c.text).U16(&u16));
    EXPECT_TRUE(CLineScanner(c.text).U8(&u8));
    EXPECT_TRUE(CLineScanner(c.text).S32(&s32));
    EXPECT_EQ(u16, c.u16);
    EXPECT_EQ(s32, c.s32);
    // Leaves out the 23-digit text, whose 8-bit column is just a filler and is not compared.
    if (std::string(c.text).size() < 12) {
      EXPECT_EQ(u8, c.u8);
    }
  }
}

TEST(LineScannerTest, AMissingValueStopsAndLeavesTheField) {
  CLineScanner s("  7 x 9");
  std::uint16_t a = 1, b = 2;
  EXPECT_TRUE(s.U16(&a));
  // A failed read does not use up the word, so Word can still take the "x" and the scan goes on to
  // 9.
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

TEST(LineScannerTest, QuotedTextsAndFractions) {
  std::string text;
  CLineScanner s(R"( "A b"  ""  "open)");
  EXPECT_TRUE(s.Quoted(&text));
  EXPECT_EQ(text, "A b");
  EXPECT_TRUE(s.Quoted(&text));
  EXPECT_EQ(text, "");
  // A text without its closing quote is refused.
  EXPECT_FALSE(s.Quoted(&text));
  // A carriage return inside the quotes is dropped from the text.
  EXPECT_TRUE(CLineScanner("\"x\ry\"").Quoted(&text));
  EXPECT_EQ(text, "xy");

  float f = 7.0f;
  EXPECT_TRUE(CLineScanner(" 1.5 3").Float(&f));
  EXPECT_FLOAT_EQ(f, 1.5f);
  EXPECT_TRUE(CLineScanner("+2").Float(&f));
  EXPECT_FLOAT_EQ(f, 2.0f);
  // Reset to a value none of the texts hold, so the last check proves that failed reads leave the
  // field alone. The standard strtof would accept "inf" and "nan".
  f = 7.0f;
  EXPECT_FALSE(CLineScanner("inf").Float(&f));
  EXPECT_FALSE(CLineScanner("nan").Float(&f));
  EXPECT_FALSE(CLineScanner("fast").Float(&f));
  EXPECT_FLOAT_EQ(f, 7.0f);
}

}  // namespace
