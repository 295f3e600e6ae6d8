// The line cursor of the vector set files and its integer range checks.
#include "graphics/set_file_cursor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SetFileCursorTest, ValuesAreReadWithinTheLine) {
  ArgCursor c(" -12\t+7 99999999999999999999 x 1.5 \"Old Well\" rest");
  std::int64_t v = 0;
  ASSERT_TRUE(c.Int(&v));
  EXPECT_EQ(v, -12);
  ASSERT_TRUE(c.Int(&v));
  EXPECT_EQ(v, 7);
  // Saturates instead of overflowing, far outside every 16-bit field.
  ASSERT_TRUE(c.Int(&v));
  EXPECT_GT(v, std::int64_t{1} << 40);
  EXPECT_FALSE(c.Int(&v));
  EXPECT_EQ(c.Word(), "x");
  float f = 0.0f;
  ASSERT_TRUE(c.Float(&f));
  EXPECT_FLOAT_EQ(f, 1.5f);
  std::string name;
  EXPECT_FALSE(c.Int(&v));
  ASSERT_TRUE(c.Quoted(&name));
  EXPECT_EQ(name, "Old Well");
  EXPECT_EQ(c.Word(), "\"");
  EXPECT_EQ(c.Word(), "rest");
  EXPECT_EQ(c.Word(), "");
  EXPECT_FALSE(c.Int(&v));
  // A name also ends at ";" or the line end; a line without a quote has none.
  ArgCursor cut("\"Cave;x");
  ASSERT_TRUE(cut.Quoted(&name));
  EXPECT_EQ(name, "Cave");
  ArgCursor open("\"Pit");
  ASSERT_TRUE(open.Quoted(&name));
  EXPECT_EQ(name, "Pit");
  ArgCursor bare("Pit");
  EXPECT_FALSE(bare.Quoted(&name));
  ArgCursor none(nullptr);
  EXPECT_EQ(none.Word(), "");
  ArgCursor infinite("inf nan");
  EXPECT_FALSE(infinite.Float(&f));
}

TEST(SetFileCursorTest, RangeChecksLeaveTheTargetAloneWhenTheValueDoesNotFit) {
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

}  // namespace
