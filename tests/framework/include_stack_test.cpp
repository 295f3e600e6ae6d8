// The include stack: depth, names kept inside their folder, folders named as files, the error lines each
// loader's rules give, and the one loop that passes over comments and returns from an included file.
#include "framework/include_stack.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "framework/comment_filter.h"
#include "framework/line_reader.h"
#include "support/temp_dir.h"

namespace {

std::string g_printed;

int Record(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  g_printed += std::string(text) + "\n";
  return 1;
}

constexpr CIncludeRules kRecorded{.print = Record,
                                  .nestedError = "nested",
                                  .nameError = "name %s",
                                  .noFileError = "no file",
                                  .openError = "open %s"};
constexpr CIncludeRules kTwoDeep{.depth = 2, .print = Record, .nestedError = "nested"};
constexpr CIncludeRules kFoldersOpen{.refuseFolders = false, .print = Record, .openError = "open %s"};
constexpr CIncludeRules kResolved{.resolve = true, .print = Record, .openError = "open %s"};
constexpr CIncludeRules kSilent{};

class IncludeStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_printed.clear();
    dir.Write("a.dat", "a\n");
    dir.Write("sub/b.dat", "b\n");
    dir.MakeDir("folder");
  }
  TempDir dir;
};

TEST_F(IncludeStackTest, EachRuleSetOpensOrRefusesItsOwnWay) {
  struct Case {
    const char* name;
    const CIncludeRules* rules;
    std::vector<std::string> includes;  // included one after the other, each from the file before
    bool opened;                        // whether the last one opened
    std::string printed;                // with "@" for the folder
  };
  const Case cases[] = {
      {"one level", &kRecorded, {"a.dat"}, true, ""},
      {"no second level", &kRecorded, {"a.dat", "sub/b.dat"}, false, "nested\n"},
      {"two levels", &kTwoDeep, {"a.dat", "sub/b.dat"}, true, ""},
      {"up and out", &kRecorded, {"../a.dat"}, false, "name ../a.dat\n"},
      {"from the root", &kRecorded, {"/etc/passwd"}, false, "name /etc/passwd\n"},
      {"missing", &kRecorded, {"none.dat"}, false, "open @/none.dat\n"},
      {"a folder is refused", &kRecorded, {"folder"}, false, "open @/folder\n"},
      {"a folder opens", &kFoldersOpen, {"folder"}, true, ""},
      {"the path as joined", &kRecorded, {"SUB\\none.dat"}, false, "open @/SUB\\none.dat\n"},
      {"the path resolved", &kResolved, {"SUB\\none.dat"}, false, "open @/sub/none.dat\n"},
      {"silent", &kSilent, {"a.dat", "sub/b.dat"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_printed.clear();
    CIncludeStack files(*c.rules);
    files.Start(std::fopen(dir.Path("a.dat").c_str(), "r"), true);
    bool opened = false;
    for (const std::string& name : c.includes) opened = files.Include(dir.Path(), name);
    EXPECT_EQ(opened, c.opened);
    std::string printed = c.printed;
    if (std::size_t at = printed.find('@'); at != std::string::npos) printed.replace(at, 1, dir.Path());
    EXPECT_EQ(g_printed, printed);
  }
}

TEST_F(IncludeStackTest, ACutNameAndAMissingOneAreNeverOpened) {
  CIncludeStack files(kRecorded);
  EXPECT_FALSE(files.Include(dir.Path(), "a.dat"));
  EXPECT_EQ(g_printed, "no file\n");
  files.Start(std::fopen(dir.Path("a.dat").c_str(), "r"), true);
  g_printed.clear();
  EXPECT_FALSE(files.Include(dir.Path(), std::string("a.dat"), false));
  EXPECT_FALSE(files.Include(dir.Path(), static_cast<const char*>(nullptr)));
  EXPECT_EQ(g_printed, "name a.dat\nname \n");
  EXPECT_EQ(files.Depth(), 0);
}

// Lines of the outer file and of a file it includes by "INC name", comments passed over in both: the end of
// the included file goes back to the line after the include.
TEST_F(IncludeStackTest, TheLoopReturnsToTheOuterFileAfterAnIncludedOne) {
  dir.Write("outer.dat", "1\n# c\nINC inner.dat\n4\n");
  dir.Write("inner.dat", "2\n/*\nx\n*/\n3");
  CIncludeStack files(kRecorded);
  files.Start(std::fopen(dir.Path("outer.dat").c_str(), "r"), true);
  CCommentFilter comments(kHashComments);
  std::string line;
  std::vector<std::string> seen;
  auto read = [&] { return ReadBoundedLine(files.File(), &line, kCrLfLines); };
  auto comment = [&] { return comments.IsComment(line); };
  while (files.Next(read, comment)) {
    if (line.rfind("INC ", 0) == 0) {
      EXPECT_TRUE(files.Include(dir.Path(), line.substr(4)));
      EXPECT_EQ(files.Depth(), 1);
      continue;
    }
    seen.push_back(line);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(files.Depth(), 0);
  EXPECT_EQ(g_printed, "");
}

}  // namespace
