// Small shared helpers: heap texts, case, word scanning, bits, array moves and pixels.
#include "framework/utilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/console_capture.h"

// A text of equal length is overwritten in place and the pointer stays the same. With another
// length the pointer may change, so only the text is compared.
TEST(UtilitiesTest, UpdateAllocStringReusesASameLengthText) {
  char* text = AllocString("abc");
  char* before = text;
  ASSERT_EQ(UpdateAllocString(&text, "xyz"), 1);
  EXPECT_EQ(text, before);
  EXPECT_STREQ(text, "xyz");
  ASSERT_EQ(UpdateAllocString(&text, "longer"), 1);
  EXPECT_STREQ(text, "longer");
  std::free(text);
  EXPECT_EQ(AllocString(nullptr), nullptr);
  ConsoleCapture capture;
  EXPECT_EQ(UpdateAllocString(nullptr, "x"), 0);
  EXPECT_NE(capture.Take().find("ERROR (UpdateAllocString): Missing parameter(s)"),
            std::string::npos);
}

// A count of 0 compares the whole texts, lengths included; otherwise only that many characters
// count, so "Looks" and "LOOKED" agree over 4.
TEST(UtilitiesTest, CaseHelpers) {
  EXPECT_EQ(EqualNoCaseN("Look", "LOOK", 0), 1);
  EXPECT_EQ(EqualNoCaseN("Lo", "LX", 2), 0);
  EXPECT_EQ(EqualNoCaseN("Look", "Looks", 0), 0);
  EXPECT_EQ(EqualNoCaseN("Looks", "LOOKED", 4), 1);
  // In ASCII these two differ by 0x20, just as upper and lower case letters do, so setting that
  // bit blindly would make them equal.
  EXPECT_EQ(EqualNoCaseN("[", "{", 0), 0);  // only letters ignore case

  // The fourth byte lies past the limit of 3 and must keep its "x".
  char target[4] = {'x', 'x', 'x', 'x'};
  LowerCaseCopy("ABCDEF", target, 3);
  EXPECT_EQ(std::string(target, 4), "abcx");  // cut copies are not terminated
  std::string longText(2000, 'Q');
  char* scratch = LowerCaseScratch(longText.c_str());
  EXPECT_EQ(std::strlen(scratch), 511u);
  EXPECT_EQ(scratch[0], 'q');
}

TEST(UtilitiesTest, ParseStringArgTakesOneWordAndStaysInItsBuffer) {
  const char* text = "  ab cd";
  char word[16];
  ASSERT_EQ(ParseStringArg(&text, word, sizeof(word)), 1);
  EXPECT_STREQ(word, "ab");
  EXPECT_STREQ(text, " cd");
  ASSERT_EQ(ParseStringArg(&text, word, sizeof(word)), 1);
  EXPECT_STREQ(word, "cd");
  // The end of the text is no failure: the call still returns 1, and the empty word is what marks
  // the end.
  ASSERT_EQ(ParseStringArg(&text, word, sizeof(word)), 1);
  EXPECT_STREQ(word, "");

  std::string big(5000, 'w');
  const char* cursor = big.c_str();
  char small[8];
  ASSERT_EQ(ParseStringArg(&cursor, small, sizeof(small)), 1);
  // Eight bytes hold seven characters, yet the cursor moves past all that was scanned, so the
  // surplus is dropped.
  EXPECT_STREQ(small, "wwwwwww");
  EXPECT_EQ(cursor - big.c_str(), 4096);  // no more than 4096 characters are looked at
}

TEST(UtilitiesTest, BitsAndNumbers) {
  EXPECT_EQ(BitRangeMask(2, 4), 28);
  // The upper end is cut at bit 7: bits 3 to 7 give 248. Bits 2 to 4 give 4 + 8 + 16 = 28, and the
  // reversed range 5, 2 leaves just bit 2.
  EXPECT_EQ(BitRangeMask(3, 9), 248);
  EXPECT_EQ(BitRangeMask(5, 2), 4);
  EXPECT_EQ(BitRangeMask(0, 7), 255);
  EXPECT_EQ(TestBits(0x100, 0x100), 0);  // only the low 8 bits count
  EXPECT_EQ(TestBits(0x12, 0x02), 1);
  std::uint8_t flags = 0x0F;
  // Setting 0x30 in 0x0F gives 0x3F; clearing 0x03 then leaves 0x3C.
  SetBits(&flags, 0x30, 1);
  SetBits(&flags, 0x03, 0);
  EXPECT_EQ(flags, 0x3C);
  EXPECT_EQ(GreatestCommonDivisor(12, 18), 6);
  EXPECT_EQ(GreatestCommonDivisor(7, 5), 1);
  // Zero and negative input give 1.
  EXPECT_EQ(GreatestCommonDivisor(0, 5), 1);
  EXPECT_EQ(GreatestCommonDivisor(-4, 8), 1);
  EXPECT_EQ(FilterPrintableKey(13), 0);
  EXPECT_EQ(FilterPrintableKey(65), 65);
  EXPECT_EQ(FilterPrintableKey(127), 0);
}

TEST(UtilitiesTest, MoveShortArrayItemShiftsTheElementsBetween) {
  struct Case {
    std::uint16_t from, to;
    int result;
    std::int16_t expected[4];
  };
  // Moving 0 to 2 takes out 10, shifts 20 and 30 down and puts 10 in the gap. Index 4 equals the
  // count and is refused with the array unchanged.
  const Case cases[] = {
      {0, 2, 1, {20, 30, 10, 40}},
      {3, 1, 1, {10, 40, 20, 30}},
      {1, 1, 1, {10, 20, 30, 40}},
      {4, 0, 0, {10, 20, 30, 40}},
      {0, 4, 0, {10, 20, 30, 40}},
  };
  for (const Case& c : cases) {
    std::int16_t values[4] = {10, 20, 30, 40};
    EXPECT_EQ(MoveShortArrayItem(values, 4, c.from, c.to), c.result);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i], c.expected[i]) << c.from << "->" << c.to << " at " << i;
  }
  std::int32_t ints[3] = {1, 2, 3};
  EXPECT_EQ(MoveIntArrayItem(ints, 3, 2, 0), 1);
  EXPECT_EQ(ints[0], 3);
  EXPECT_EQ(ints[2], 2);
}

TEST(UtilitiesTest, PixelsAndCells) {
  std::uint8_t cell[4];
  // Blue is stored first; on a little-endian machine the four bytes read as 0x00010203, the layout
  // UnpackRGBPixel takes apart.
  PackRGBPixel(cell, 1, 2, 3);
  EXPECT_EQ(cell[0], 3);
  EXPECT_EQ(cell[1], 2);
  EXPECT_EQ(cell[2], 1);
  EXPECT_EQ(cell[3], 0);
  std::uint8_t r = 0, g = 0, b = 0;
  UnpackRGBPixel(0x00112233u, &r, &g, &b);
  EXPECT_EQ(r, 0x11);
  EXPECT_EQ(g, 0x22);
  EXPECT_EQ(b, 0x33);
  // Null outputs are skipped, so a caller can ask for one channel.
  UnpackRGBPixel(0x00112233u, nullptr, &g, nullptr);

  const std::uint8_t cells[] = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};  // 3 x 2, 2 bytes per cell
  const std::uint8_t five[] = {5, 0};
  // Column 1 of row 1 is cell 1 * 3 + 1 = 4, at byte 8, which holds 5. Columns 3 and -1 lie
  // outside the grid and give 0.
  EXPECT_EQ(CellEqualsValue(1, 1, five, cells, 3, 2, 2), 1);
  EXPECT_EQ(CellEqualsValue(0, 1, five, cells, 3, 2, 2), 0);
  EXPECT_EQ(CellEqualsValue(3, 0, five, cells, 3, 2, 2), 0);
  EXPECT_EQ(CellEqualsValue(-1, 0, five, cells, 3, 2, 2), 0);
  EXPECT_EQ(CellEqualsValue(0, 0, nullptr, cells, 3, 2, 2), 0);
}
