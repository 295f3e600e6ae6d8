// Paths: joins, backslashes and case-insensitive fallback, kept folder names, and the names accepted from outside.
#include "framework/path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "framework/files.h"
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

TEST(PathTest, NormalizeTurnsSeparatorsAndDropsEmptyComponents) {
  const struct {
    const char* path;
    const char* normal;
  } cases[] = {{"", ""},           {"/", "/"},         {"\\", "/"},          {"//", "/"},
               {"a", "a"},         {"a/", "a"},        {"a\\b", "a/b"},      {"a//b\\\\c", "a/b/c"},
               {"/a", "/a"},       {"\\a\\b", "/a/b"}, {"//a//", "/a"},     {"./a/../b", "./a/../b"}};
  for (const auto& c : cases) EXPECT_EQ(NormalizePath(c.path), c.normal) << c.path;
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

// A path missing as written is found in any case, by each way in: the resolver, the existence check and the
// open (which tries the name as written first).
TEST(PathTest, MissingNamesAreFoundInAnyCaseByEveryLookup) {
  TempDir dir;
  dir.Write("Save/Default1/Map1.DAT", "m");
  dir.Write("Save/Default1/exact.dat", "e");
  dir.Write("Save/Default1/EXACT.DAT", "E");
  struct Case {
    const char* name;
    const char* found;  // null: missing
  };
  const Case cases[] = {
      {"save\\default1\\map1.dat", "Save/Default1/Map1.DAT"},
      {"Save/Default1/map1.dat", "Save/Default1/Map1.DAT"},
      {"Save/Default1/exact.dat", "Save/Default1/exact.dat"},
      {"save/default1/Exact.dat", "Save/Default1/EXACT.DAT"},
      {"Save/Default1/12.map", nullptr},
      {"Save/Default2/12.map", nullptr},
      {"Other/12.map", nullptr},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Path() + "/" + c.name;
    std::string resolved;
    EXPECT_EQ(ResolveExisting(path, &resolved), c.found != nullptr) << c.name;
    EXPECT_EQ(resolved, ResolvePath(path)) << c.name;
    std::FILE* file = FOpenChecked(path.c_str(), "rb");
    EXPECT_EQ(file != nullptr, c.found != nullptr) << c.name;
    if (file) std::fclose(file);
    if (c.found) {
      EXPECT_EQ(resolved, dir.Path(c.found)) << c.name;
    }
  }
}

// A folder's names are kept once it has settled, and a change to it is seen at the next lookup.
TEST(PathTest, KeptFolderNamesFollowEveryChange) {
  TempDir dir;
  dir.MakeDir("save");
  const std::string path = dir.Path("save/MAP1.DAT");
  std::string resolved;
  for (int round = 0; round < 3; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_FALSE(ResolveExisting(path, &resolved)) << round;
    EXPECT_FALSE(ResolveExisting(path, &resolved)) << round;
    const std::string name = round == 0 ? "map1.dat" : round == 1 ? "Map1.dat" : "MAP1.DAT";
    dir.Write("save/" + name, "m");
    EXPECT_TRUE(ResolveExisting(path, &resolved)) << round;
    EXPECT_EQ(resolved, dir.Path("save/" + name)) << round;
    std::filesystem::remove(dir.Path("save/" + name));
  }
}

// A folder found missing is next looked for in its parent's kept listing; a folder made since, in any case, is
// found all the same.
TEST(PathTest, MissingFoldersFollowTheirParentsChanges) {
  TempDir dir;
  dir.MakeDir("save");
  const std::string path = dir.Path("save/Default1/12.map");
  std::string resolved;
  for (const char* folder : {"default1", "Default1", "DEFAULT1"}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_FALSE(ResolveExisting(path, &resolved)) << folder;
    EXPECT_FALSE(ResolveExisting(path, &resolved)) << folder;
    EXPECT_EQ(resolved, dir.Path("save/Default1/12.map")) << folder;
    dir.MakeDir(std::string("save/") + folder);
    EXPECT_FALSE(ResolveExisting(path, &resolved)) << folder;
    dir.Write(std::string("save/") + folder + "/12.map", "m");
    EXPECT_TRUE(ResolveExisting(path, &resolved)) << folder;
    EXPECT_EQ(resolved, dir.Path(std::string("save/") + folder + "/12.map")) << folder;
    std::filesystem::remove_all(dir.Path(std::string("save/") + folder));
  }
}
