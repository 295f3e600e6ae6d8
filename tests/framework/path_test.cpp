// Paths: joins, backslashes and case-insensitive fallback, and the names accepted from outside.
#include "framework/path.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

TEST(PathTest, ResolveTurnsBackslashesAndFindsNamesInAnyCase) {
  TempDir dir;
  dir.Write("Data1/Maps/Map1.DAT", "m");
  EXPECT_EQ(ResolvePath(dir.Path() + "\\data1\\MAPS\\map1.dat"), dir.Path("Data1/Maps/Map1.DAT"));
  // A name that does not exist keeps its spelling after the part that does.
  EXPECT_EQ(ResolvePath(dir.Path() + "/DATA1/new/File"), dir.Path("Data1/new/File"));
  EXPECT_EQ(JoinPath("save", "y.dat"), "save/y.dat");
  EXPECT_EQ(JoinPath("save/", "y.dat"), "save/y.dat");
  EXPECT_EQ(JoinPath("", "y.dat"), "y.dat");
}

TEST(PathTest, NamesFromOutside) {
  struct Case {
    const char* name;
    bool plain;
    bool safeRelative;
  };
  const Case cases[] = {
      {"map1.dat", true, true},     {"sub/map1.dat", false, true}, {"sub\\map1.dat", false, true},
      {"..", false, false},         {"a/../b", false, false},      {"/etc/passwd", false, false},
      {"\\x", false, false},        {"", false, false},            {".", false, false},
      {"c:x", false, false},        {"a\x7f", false, false},       {"a\nb", false, false},
      {"a//b", false, false},       {"...", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlainName(c.name), c.plain) << c.name;
    EXPECT_EQ(IsSafeRelativePath(c.name), c.safeRelative) << c.name;
  }
  EXPECT_TRUE(IsPlainName(std::string(255, 'n')));
  EXPECT_FALSE(IsPlainName(std::string(256, 'n')));
}
