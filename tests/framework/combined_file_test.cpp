// The combined-file archive: its exact bytes, round trips, hostile archives and archives cut short.
#include "framework/combined_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "framework/files.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

// Tests packing and unpacking of combined-file archives against bytes put together by hand. The
// small helpers build an archive as a header followed by entries, each a name, a zero byte, a
// four-byte little-endian size and the data, so the packer's output is not the only evidence of
// the format. Each test works in temporary folders of its own and judges a call by its result, by
// what is on disk afterwards and, for failures and warnings, by the captured console text.
std::string Le32(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// The length 19 is needed to keep the final zero byte: built from the literal alone, the string
// would end at 18 characters.
const std::string kHeader("VORANTHIELKOSS CF1\0", 19);

// The size is passed separately from the data, so a test can declare more bytes than it supplies.
// Entry("a.dat", 3, "xyz") gives 5 + 1 + 4 + 3 = 13 bytes.
std::string Entry(const std::string& name, std::uint32_t size, const std::string& data) {
  return name + std::string(1, '\0') + Le32(size) + data;
}

// lstat looks at the name itself, so even a link whose target is gone counts as existing.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Every name the folder tree holds, relative to it, sorted.
std::set<std::string> TreeNames(const std::string& root) {
  std::set<std::string> names;
  // The iterator does not descend into linked folders by default, so the listing stays within the
  // tree.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    names.insert(std::filesystem::relative(entry.path(), root).string());
  }
  return names;
}

}  // namespace

TEST(CombinedFileTest, PackedBytesAreExact) {
  TempDir dir;
  dir.Write("in/b.dat", "");
  dir.Write("in/a.dat", "xyz");
  dir.Write("in/sub/ignored.dat", "not stored");
  ASSERT_EQ(CFCombineDirFiles(dir.Path("in").c_str(), dir.Path("out.cf").c_str()), 1);
  // b.dat was written first, yet a.dat must lead: entries are ordered by name. The empty file
  // still gets an entry with size 0, and nothing from the subfolder appears.
  EXPECT_EQ(dir.Read("out.cf"), kHeader + Entry("a.dat", 3, "xyz") + Entry("b.dat", 0, ""));
}

TEST(CombinedFileTest, RoundTripGivesAnEqualFolder) {
  TempDir dir;
  std::string big;
  // Because 7 is odd, the low byte of i * 7 runs through all 256 values before repeating. The
  // length leaves a partial last block: 10000 = 2 * 4096 + 1808.
  for (int i = 0; i < 10000; ++i) big.push_back(static_cast<char>(i * 7));
  dir.Write("in/zero.bin", std::string("a\0b", 3));
  dir.Write("in/crlf.txt", "line\r\nnext\r\n");
  dir.Write("in/big.bin", big);  // crosses the 4096-byte copy block
  dir.Write("in/empty", "");
  ASSERT_EQ(CFCombineDirFiles(dir.Path("in").c_str(), dir.Path("save.cf").c_str()), 1);
  // Starts as true so that the check below proves the call clears the flag for a complete archive.
  bool cut = true;
  ASSERT_EQ(CFUncombineDirFiles(dir.Path("save.cf").c_str(), dir.Path("out").c_str(), &cut), 1);
  EXPECT_FALSE(cut);
  EXPECT_EQ(CompareDirs(dir.Path("in").c_str(), dir.Path("out").c_str()), 1);
  EXPECT_EQ(dir.Read("out/big.bin"), big);
}

TEST(CombinedFileTest, EmptyFoldersAndHeaderOnlyArchives) {
  TempDir dir;
  dir.MakeDir("empty");
  ASSERT_EQ(CFCombineDirFiles(dir.Path("empty").c_str(), dir.Path("e.cf").c_str()), 1);
  // Packing an empty folder succeeds but leaves no archive, so callers cannot take a result of 1
  // to mean that the file exists.
  EXPECT_FALSE(Exists(dir.Path("e.cf")));
  dir.Write("h.cf", kHeader);
  ASSERT_EQ(CFUncombineDirFiles(dir.Path("h.cf").c_str(), dir.Path("hout").c_str()), 1);
  // An archive with a header and no entries is valid, and the target folder is not created for it.
  EXPECT_FALSE(Exists(dir.Path("hout")));

  ConsoleCapture out;
  EXPECT_EQ(CFCombineDirFiles(dir.Path("none").c_str(), dir.Path("n.cf").c_str()), 0);
  // Zero bytes is a different case from a bare header: without the header the file is refused.
  dir.Write("blank.cf", "");
  EXPECT_EQ(CFUncombineDirFiles(dir.Path("blank.cf").c_str(), dir.Path("bout").c_str()), 0);
  std::string text = out.Take();
  EXPECT_NE(text.find("ERROR (CFCombineDirFiles): Directory does not exist: "), std::string::npos);
  EXPECT_NE(text.find("ERROR (CFUncombineDirFiles): Missing header in "), std::string::npos);
}

TEST(CombinedFileTest, HostileArchivesWriteNothingOutsideTheFolder) {
  struct Case {
    std::string archive;
    const char* message;
  };
  // The last two cases break the structure, not the name: one has no zero byte after the name, the
  // other only two of the four size bytes. The literal holding \x01 is split before "b" because a
  // hex escape takes every hex digit that follows, which would make \x01b a single character.
  const Case cases[] = {
      {kHeader + Entry("", 1, "x"), "Invalid internal file name"},
      {kHeader + Entry(".", 1, "x"), "Invalid internal file name"},
      {kHeader + Entry("..", 1, "x"), "Invalid internal file name"},
      {kHeader + Entry("../sentinel", 1, "x"), "Invalid internal file name"},
      {kHeader + Entry("..\\sentinel", 1, "x"), "Invalid internal file name"},
      {kHeader + Entry("sub/x", 1, "x"), "Invalid internal file name"},
      {kHeader + Entry("c:sentinel", 1, "x"), "Invalid internal file name"},
      {kHeader + Entry("a\x01" "b", 1, "x"), "Invalid internal file name"},
      {kHeader + Entry("tab\tname", 1, "x"), "Invalid internal file name"},
      {kHeader + Entry(std::string(256, 'n'), 1, "x"), "Invalid internal file name"},
      {kHeader + Entry("ok", 1, "x") + Entry("/tmp/sentinel", 1, "x"), "Invalid internal file name"},
      {kHeader + "unterminated", "Missing internal file name in "},
      {kHeader + "f" + std::string(1, '\0') + "\x01\x02", "Could not read size of file: "},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("sentinel", "untouched");
    dir.Write("bad.cf", c.archive);
    ConsoleCapture out;
    EXPECT_EQ(CFUncombineDirFiles(dir.Path("bad.cf").c_str(), dir.Path("out").c_str()), 0);
    std::string text = out.Take();
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_NE(text.find("ERROR (CFUncombineDirFiles): "), std::string::npos);
    // The sentinel lies beside the out folder, exactly where "../sentinel" would land if the name
    // were used as given.
    EXPECT_EQ(dir.Read("sentinel"), "untouched");
    EXPECT_FALSE(Exists(dir.Path("sub")));
  }
  // The longest plain name is fine.
  TempDir dir;
  // Together with the refused name of 256 characters above, this fixes the limit at exactly 255.
  std::string longest(255, 'n');
  dir.Write("long.cf", kHeader + Entry(longest, 2, "ok"));
  ASSERT_EQ(CFUncombineDirFiles(dir.Path("long.cf").c_str(), dir.Path("out").c_str()), 1);
  EXPECT_EQ(dir.Read("out/" + longest), "ok");
}

TEST(CombinedFileTest, EntriesNamingPlacesOutsideTheFolderCreateNothingThere) {
  // The folder sits five levels down, so each climbing name lands inside the test's own folder.
  const std::string outFolder = "d1/d2/d3/d4/d5/out";
  // A second folder supplies an absolute path to use as an entry name. It lies outside the folder
  // under test, so it needs its own check at the end of each pass.
  TempDir probe;
  // The longest climb, five steps up from d1/d2/d3/d4/d5/out, ends at d1/x, which the tree listing
  // still covers.
  const std::string names[] = {"../x",   "../../../../../x", "a/../../x", "DATA1\\..\\..\\x",
                               "..\\x", probe.Path("abs-x"),  "/tmp/x"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TempDir dir;
    // A plain entry first: the folder is made and written to before the bad name is met.
    dir.Write("bad.cf", kHeader + Entry("ok", 1, "1") + Entry(name, 7, "escaped"));
    dir.MakeDir("d1/d2/d3/d4/d5");
    // Taken once the archive and the parent folders exist, so any later difference comes from the
    // extraction.
    const std::set<std::string> before = TreeNames(dir.Path());
    ConsoleCapture out;
    EXPECT_EQ(CFUncombineDirFiles(dir.Path("bad.cf").c_str(), dir.Path(outFolder).c_str()), 0);
    EXPECT_NE(out.Take().find("ERROR (CFUncombineDirFiles): Invalid internal file name"), std::string::npos);
    std::set<std::string> expected = before;
    // Extraction is not rolled back: the folder and the entry written before the bad name stay.
    // Comparing whole sets makes any other new name fail the test.
    expected.insert(outFolder);
    expected.insert(outFolder + "/ok");
    EXPECT_EQ(TreeNames(dir.Path()), expected);
    EXPECT_FALSE(Exists(probe.Path("abs-x")));
  }
}

TEST(CombinedFileTest, ACutArchiveExtractsWhatItHoldsAndSaysSo) {
  struct Case {
    std::uint32_t declared;
    std::string data;
  };
  // The cases are ten bytes out of 1000, the largest size four bytes can declare with one byte
  // present, and a declared size with no data at all.
  const Case cases[] = {{1000, "only ten b"}, {0xFFFFFFFFu, "x"}, {5, ""}};
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("cut.cf", kHeader + Entry("first", 2, "ok") + Entry("last", c.declared, c.data));
    bool cut = false;
    ConsoleCapture out;
    // A cut archive still returns 1. Only the flag and the warning tell it apart from a complete
    // one, so a caller that cares must pass the flag.
    ASSERT_EQ(CFUncombineDirFiles(dir.Path("cut.cf").c_str(), dir.Path("out").c_str(), &cut), 1);
    EXPECT_TRUE(cut);
    EXPECT_NE(out.Take().find("WARNING (CFUncombineDirFiles): "), std::string::npos);
    EXPECT_EQ(dir.Read("out/first"), "ok");
    EXPECT_EQ(dir.Read("out/last"), c.data);
  }
}

TEST(CombinedFileTest, ExtractionReplacesALinkWithoutFollowingIt) {
  TempDir dir, outside;
  outside.Write("victim", "keep");
  dir.MakeDir("out");
  // The link has the name the archive is about to write. Simply opening that path for writing
  // would follow it and overwrite the victim.
  ASSERT_EQ(symlink(outside.Path("victim").c_str(), dir.Path("out/f").c_str()), 0);
  dir.Write("a.cf", kHeader + Entry("f", 3, "new"));
  ASSERT_EQ(CFUncombineDirFiles(dir.Path("a.cf").c_str(), dir.Path("out").c_str()), 1);
  EXPECT_EQ(outside.Read("victim"), "keep");
  EXPECT_EQ(dir.Read("out/f"), "new");
}

TEST(CombinedFileTest, FilesOf4GiBAreRefused) {
  TempDir dir;
  dir.MakeDir("in");
  int fd = open(dir.Path("in/huge").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // Sparse: no disk space is used.
  bool sized = ftruncate(fd, 0x100000000LL) == 0;
  close(fd);
  // The skip comes after close because GTEST_SKIP returns from the test and would otherwise leak
  // the descriptor.
  if (!sized) GTEST_SKIP() << "no sparse files here";
  ConsoleCapture out;
  EXPECT_EQ(CFCombineDirFiles(dir.Path("in").c_str(), dir.Path("h.cf").c_str()), 0);
  EXPECT_NE(out.Take().find("ERROR (CFCombineDirFiles): File too large: "), std::string::npos);
}

TEST(CombinedFileTest, AllSubfoldersPackVerifyAndUnpack) {
  TempDir dir;
  dir.Write("saves/s1/a", "1");
  dir.Write("saves/s2/b", "2");
  dir.Write("saves/loose.dat", "not a folder");
  dir.MakeDir("cf");
  ASSERT_EQ(CFCombineAllSubDirs(dir.Path("saves").c_str(), dir.Path("cf").c_str()), 1);
  EXPECT_TRUE(Exists(dir.Path("cf/s1.cf")));
  EXPECT_TRUE(Exists(dir.Path("cf/s2.cf")));
  // Verification returns 1 when everything matches, 2 when something differs and 0 on failure. The
  // loose file beside the subfolders must not count as a difference.
  EXPECT_EQ(CFVerifyAllSubDirs(dir.Path("saves").c_str(), dir.Path("cf").c_str()), 1);
  EXPECT_FALSE(Exists(dir.Path("cf/_TMP_s1")));

  dir.Write("cf/notes.txt", "skipped: not a cf file");
  dir.MakeDir("out");
  ASSERT_EQ(CFUncombineAllSubDirs(dir.Path("cf").c_str(), dir.Path("out").c_str()), 1);
  EXPECT_EQ(dir.Read("out/s1/a"), "1");
  EXPECT_EQ(dir.Read("out/s2/b"), "2");

  dir.Write("saves/s2/b", "changed");
  // The archive still holds "2" while the folder now has "changed", so the answer is 2, a
  // difference and not an error.
  EXPECT_EQ(CFVerifyAllSubDirs(dir.Path("saves").c_str(), dir.Path("cf").c_str()), 2);

  TempDir bad;
  // The content is a valid header-only archive, so the refusal can only come from the control
  // character in the name, which would become the folder's name.
  bad.Write("cf/bad\x01name.cf", kHeader);
  ConsoleCapture out;
  EXPECT_EQ(CFUncombineAllSubDirs(bad.Path("cf").c_str(), bad.Path("out").c_str()), 0);
  EXPECT_NE(out.Take().find("ERROR (CFUncombineAllSubDirs): Invalid directory name from "), std::string::npos);
  TempDir unnamed;
  // Taking the extension off ".cf" leaves an empty name, so there is no folder to extract into.
  unnamed.Write("cf/.cf", kHeader);
  ConsoleCapture out2;
  EXPECT_EQ(CFUncombineAllSubDirs(unnamed.Path("cf").c_str(), unnamed.Path("out").c_str()), 0);
  EXPECT_NE(out2.Take().find("ERROR (CFUncombineAllSubDirs): Failed to get uncombine dir name from "),
            std::string::npos);
}
