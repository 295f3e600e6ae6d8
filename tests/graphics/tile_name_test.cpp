// The owned copy of a tile's name.
#include "graphics/tile_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TileNameTest, TheNameIsAnOwnCopyAndNullClearsIt) {
  std::unique_ptr<char[]> name;
  std::string text = "Stone";
  ASSERT_EQ(SetTileName(&name, text.c_str()), 1);
  // A name that merely pointed into the caller's buffer would now read "Xtone".
  text[0] = 'X';
  EXPECT_STREQ(name.get(), "Stone");
  ASSERT_EQ(SetTileName(&name, ""), 1);
  EXPECT_STREQ(name.get(), "");
  // Null also returns 1, but leaves no string at all, not an empty one.
  ASSERT_EQ(SetTileName(&name, nullptr), 1);
  EXPECT_EQ(name, nullptr);
}

}  // namespace
