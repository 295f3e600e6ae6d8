// Files and folders: names and extensions, sorted scans without links, copies, comparisons and deletion.
#include "framework/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/last_error.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

// Exercises the file and folder helpers on real temporary folders: name handling, scanning,
// opening, copying, saving, deleting and comparing. Links are often planted that point into a
// second temporary folder, whose content must survive, which shows that writes and deletions act
// on the link and not on its target; lstat is used for such checks because stat would report the
// target. Calls answer 1 for success and 0 for failure, and comparisons add 2 for a difference.
// The save tests share a fault setting that stays outside the call, so they set it before a save
// and put it back to kNone afterwards.
bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

TEST(FileNamesTest, ExtensionsAndJoins) {
  EXPECT_STREQ(GetExtension("save1.cf"), "cf");
  // No dot gives null, not an empty string, so callers must check before using the result. With
  // several dots, the text after the last one counts.
  EXPECT_EQ(GetExtension("save1"), nullptr);
  EXPECT_STREQ(GetExtension("a.b.c"), "c");
  char out[16];
  StripExtension(out, "save1.cf", sizeof(out));
  EXPECT_STREQ(out, "save1");
  StripExtension(out, "plain", sizeof(out));
  EXPECT_STREQ(out, "plain");
  // The size includes the closing zero, so 4 leaves room for three characters of "abcdefgh".
  StripExtension(out, "abcdefgh.x", 4);
  EXPECT_STREQ(out, "abc");
  // A null name still writes the output, so the buffer never keeps the "abc" of the call before.
  StripExtension(out, nullptr, sizeof(out));
  EXPECT_STREQ(out, "");

  ASSERT_EQ(JoinPathUnlessQualified(out, sizeof(out), "y.dat", "save"), 1);
  EXPECT_STREQ(out, "save/y.dat");
  // A backslash is enough to make the name count as qualified, and it is then copied without the
  // folder and without changing the separator.
  ASSERT_EQ(JoinPathUnlessQualified(out, sizeof(out), "d\\y.dat", "save"), 1);
  EXPECT_STREQ(out, "d\\y.dat");
  // "save/y.dat" needs 11 bytes with its closing zero. When it does not fit, the call fails and
  // empties the buffer instead of leaving a shortened path that might name another file.
  EXPECT_EQ(JoinPathUnlessQualified(out, 5, "y.dat", "save"), 0);
  EXPECT_STREQ(out, "");
}

TEST(FilesTest, ScanListsRegularFilesAndFoldersSortedWithoutLinks) {
  TempDir dir;
  dir.Write("b.dat", "b");
  dir.Write("A.dat", "a");
  dir.Write("c/x", "x");
  ASSERT_EQ(symlink(dir.Path("b.dat").c_str(), dir.Path("link.dat").c_str()), 0);
  ASSERT_EQ(symlink(dir.Path("c").c_str(), dir.Path("linkdir").c_str()), 0);
  // A fifo is neither a regular file nor a folder, so the scan has to leave it out just like the
  // two links.
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);

  CDirScan scan;
  ASSERT_EQ(scan.Open(dir.Path().c_str()), 1);
  std::vector<std::string> names;
  while (scan.Next()) names.push_back(std::string(scan.GetName()) + (scan.IsDir() ? "/" : ""));
  // The slash is added by the loop above to mark folders. "c/x" is absent because a scan covers
  // one level only.
  EXPECT_EQ(names, (std::vector<std::string>{"A.dat", "b.dat", "c/"}));
  scan.Close();
  ASSERT_EQ(scan.Open(dir.Path().c_str()), 1);
  // The two files that sort before "c" are passed over, and the next call gives null at the end of
  // the list.
  EXPECT_STREQ(scan.NextSubDir(), "c");
  EXPECT_EQ(scan.NextSubDir(), nullptr);
  EXPECT_EQ(scan.Open(dir.Path("none").c_str()), 0);
  // A failed Open leaves nothing to step through, so the entries of the earlier scan do not come
  // back.
  EXPECT_EQ(scan.Next(), 0);
}

TEST(FilesTest, PathsResolveBackslashesAndCase) {
  TempDir dir;
  dir.Write("Data1/Main.CFG", "cfg");
  // Differs from the real path in both separator and case, so on a case-sensitive file system it
  // is found only if the helpers look the name up.
  std::string written = dir.Path() + "\\DATA1\\main.cfg";
  EXPECT_EQ(FileExists(written.c_str()), 1);
  std::int64_t length = 0;
  ASSERT_EQ(GetFileLength(&length, written.c_str()), 1);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(GetFileLength(&length, dir.Path("none").c_str()), 0);
  EXPECT_EQ(FOpenChecked("", "r"), nullptr);
  EXPECT_EQ(FOpenChecked(nullptr, "r"), nullptr);
  // On Linux, fopen with "r" succeeds on a folder and only the reads fail, so a null here means
  // that the helper checks for folders itself.
  EXPECT_EQ(FOpenChecked(dir.Path("Data1").c_str(), "r"), nullptr);

  // A descriptor open finds the name in any case; a folder opens and its first read refuses it.
  const int fd = OpenForRead(written.c_str());
  ASSERT_GE(fd, 0);
  char bytes[8];
  EXPECT_EQ(read(fd, bytes, sizeof bytes), 3);
  close(fd);
  const int folder = OpenForRead((dir.Path() + "\\data1").c_str());
  ASSERT_GE(folder, 0);
  EXPECT_EQ(read(folder, bytes, sizeof bytes), -1);
  // errno is checked before the close below, which may change it.
  EXPECT_EQ(errno, EISDIR);
  close(folder);
  EXPECT_EQ(OpenForRead(dir.Path("none").c_str()), -1);
  EXPECT_EQ(OpenForRead(""), -1);
}

TEST(FilesTest, Int32IsLittleEndian) {
  std::FILE* f = std::tmpfile();
  ASSERT_EQ(WriteInt32OpenFile(f, 0x01020304), 1);
  // In two's complement -2 is 0xFFFFFFFE, so its lowest byte, FE, comes first in the file.
  ASSERT_EQ(WriteInt32OpenFile(f, -2), 1);
  // A stream open for both reading and writing must be repositioned or flushed between a write and
  // a read.
  std::rewind(f);
  unsigned char bytes[8];
  ASSERT_EQ(std::fread(bytes, 1, 8, f), 8u);
  const unsigned char expected[] = {4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], expected[i]);
  std::rewind(f);
  std::int32_t v = 0;
  ASSERT_EQ(ReadInt32OpenFile(f, &v), 1);
  EXPECT_EQ(v, 0x01020304);
  ASSERT_EQ(ReadInt32OpenFile(f, &v), 1);
  EXPECT_EQ(v, -2);
  // Both values have been consumed, so the third read meets the end of the file and must report
  // failure.
  EXPECT_EQ(ReadInt32OpenFile(f, &v), 0);
  std::fclose(f);
}

TEST(FilesTest, CopyFileOverwriteReplacesALinkInsteadOfFollowingIt) {
  TempDir dir, outside;
  outside.Write("victim", "keep");
  dir.Write("src", "new bytes");
  ASSERT_EQ(symlink(outside.Path("victim").c_str(), dir.Path("dst").c_str()), 0);
  // Writing through the existing name would change the victim, so the link has to give way to a
  // regular file.
  ASSERT_EQ(CopyFileOverwrite(dir.Path("src").c_str(), dir.Path("dst").c_str()), 1);
  EXPECT_EQ(outside.Read("victim"), "keep");
  EXPECT_FALSE(IsLink(dir.Path("dst")));
  EXPECT_EQ(dir.Read("dst"), "new bytes");
  // Onto itself: nothing is lost.
  ASSERT_EQ(CopyFileOverwrite(dir.Path("src").c_str(), dir.Path("src").c_str()), 1);
  EXPECT_EQ(dir.Read("src"), "new bytes");
  EXPECT_EQ(CopyFileOverwrite(dir.Path("none").c_str(), dir.Path("x").c_str()), 0);
}

// A failed save names the file it would have replaced, never its temporary, and leaves both as they were.
TEST(FilesTest, AReplacingSaveFailsWholeWithOneLineNamingTheTarget) {
  TempDir dir;
  const std::string path = dir.Path("a.dat");
  const std::string temp = path + kReplacingSaveSuffix;
  dir.Write("a.dat", "old");
  // The writer reports success as a bool, and fputs returns a negative value on error.
  auto writeNew = [](std::FILE* f) { return std::fputs("new", f) >= 0; };
  struct Case {
    SaveFileStep step;
    const char* line;
  };
  const Case cases[] = {
      {SaveFileStep::kOpen, "Could not open file"},     {SaveFileStep::kWrite, "Could not write file"},
      {SaveFileStep::kFlush, "Could not write file"},   {SaveFileStep::kClose, "Could not write file"},
      {SaveFileStep::kRename, "Could not replace file"},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    // Makes the chosen step of the next save fail. All cases run against the same file, so damage
    // done by one would also show in those after it.
    SetSaveFileFault(c.step);
    EXPECT_EQ(SaveFileReplacing(path.c_str(), "Op", writeNew), 0) << c.line;
    // The whole text is compared, so a second message or one naming the temporary file would fail
    // the test.
    EXPECT_EQ(capture.Take(), "ERROR (Op): " + std::string(c.line) + ": " + path + "\n");
    EXPECT_EQ(dir.Read("a.dat"), "old") << c.line;
    EXPECT_FALSE(std::filesystem::exists(temp)) << c.line;
  }
  SetSaveFileFault(SaveFileStep::kNone);
  // A writer that returns false is reported just like a fault in the write step, with no injected
  // fault needed.
  EXPECT_EQ(SaveFileReplacing(path.c_str(), "Op", [](std::FILE*) { return false; }), 0);
  EXPECT_EQ(capture.Take(), "ERROR (Op): Could not write file: " + path + "\n");
  EXPECT_EQ(SaveFileReplacing(nullptr, "Op", writeNew), 0);
  EXPECT_EQ(capture.Take(), "ERROR (Op): Missing parameter(s)\n");
  ASSERT_EQ(SaveFileReplacing(path.c_str(), "Op", writeNew), 1);
  EXPECT_EQ(dir.Read("a.dat"), "new");
  EXPECT_FALSE(std::filesystem::exists(temp));
}

// A save with nothing to write leaves an empty file by default; told to, it leaves no file at all.
TEST(FilesTest, AnEmptyReplacingSaveRemovesTheFileWhenAsked) {
  TempDir dir;
  const std::string path = dir.Path("a.dat");
  // Returns true without writing, so the save sees a successful writer and an empty result. That
  // is distinct from a writer that fails.
  auto writeNothing = [](std::FILE*) { return true; };
  dir.Write("a.dat", "old");
  ASSERT_EQ(SaveFileReplacing(path.c_str(), "Op", writeNothing), 1);
  EXPECT_EQ(dir.Read("a.dat"), "");
  dir.Write("a.dat", "old");
  ConsoleCapture capture;
  SetSaveFileFault(SaveFileStep::kDelete);
  EXPECT_EQ(SaveFileReplacing(path.c_str(), "Op", writeNothing, SaveWhenEmpty::kRemoveFile), 0);
  SetSaveFileFault(SaveFileStep::kNone);
  EXPECT_EQ(capture.Take(), "ERROR (Op): Could not delete file: " + path + "\n");
  // A failed deletion must leave the old content whole, not an emptied file.
  EXPECT_EQ(dir.Read("a.dat"), "old");
  ASSERT_EQ(SaveFileReplacing(path.c_str(), "Op", writeNothing, SaveWhenEmpty::kRemoveFile), 1);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(path + kReplacingSaveSuffix));
  // Nothing to delete is no failure.
  EXPECT_EQ(SaveFileReplacing(path.c_str(), "Op", writeNothing, SaveWhenEmpty::kRemoveFile), 1);
  // Covers both successful removals above: neither the real deletion nor the one with no file to
  // delete prints anything.
  EXPECT_EQ(capture.Take(), "");
}

TEST(FilesTest, ACopyDirCopiesTheTreeAndFailsWithoutASource) {
  TempDir dir;
  dir.Write("src/a.dat", "A");
  // The explicit length keeps the zero byte and the "B" after it, so a copy that treated the data
  // as text would be noticed.
  dir.Write("src/sub/b.dat", std::string("B\0B", 3));
  dir.MakeDir("src/empty");
  TempDir outside;
  outside.Write("o.dat", "outside");
  // If the copy followed this link, o.dat from the other folder would end up in the target.
  ASSERT_EQ(symlink(outside.Path().c_str(), dir.Path("src/link").c_str()), 0);

  ASSERT_EQ(ACopyDir(dir.Path("src").c_str(), dir.Path("dst").c_str()), 1);
  EXPECT_EQ(dir.Read("dst/a.dat"), "A");
  EXPECT_EQ(dir.Read("dst/sub/b.dat"), std::string("B\0B", 3));
  struct stat st;
  EXPECT_EQ(stat(dir.Path("dst/empty").c_str(), &st), 0);
  EXPECT_NE(lstat(dir.Path("dst/link").c_str(), &st), 0);  // links are not copied

  // Clears text left by earlier calls, so the message found below must come from this one.
  ClearLastErrorText();
  EXPECT_EQ(ACopyDir(dir.Path("missing").c_str(), dir.Path("dst2").c_str()), 0);
  EXPECT_NE(std::string(GetLastErrorText()).find("ERROR (ACopyDir)"), std::string::npos);
  // The missing source is noticed before the target is created, so a failed copy leaves no empty
  // folder behind.
  EXPECT_NE(lstat(dir.Path("dst2").c_str(), &st), 0);

  // Into a subfolder of itself: one level is copied, no endless recursion.
  ASSERT_EQ(ACopyDir(dir.Path("src").c_str(), dir.Path("src/copy").c_str()), 1);
  EXPECT_EQ(dir.Read("src/copy/a.dat"), "A");
  // The target lies inside the source, so a copy that listed the source again as it went would
  // meet its own output and keep nesting.
  EXPECT_NE(lstat(dir.Path("src/copy/copy").c_str(), &st), 0);
}

TEST(FilesTest, ADeleteDirRemovesLinksWithoutFollowingThem) {
  TempDir dir, outside;
  outside.Write("keep/deep.dat", "deep");
  outside.Write("file.dat", "file");
  dir.Write("victim/a.dat", "a");
  dir.Write("victim/sub/b.dat", "b");
  // One link sits a level down and points to a folder, the other sits at the top and points to a
  // file, so both kinds are met during the recursion.
  ASSERT_EQ(symlink(outside.Path("keep").c_str(), dir.Path("victim/sub/dirlink").c_str()), 0);
  ASSERT_EQ(symlink(outside.Path("file.dat").c_str(), dir.Path("victim/filelink").c_str()), 0);

  ASSERT_EQ(ADeleteDir(dir.Path("victim").c_str()), 1);
  struct stat st;
  EXPECT_NE(lstat(dir.Path("victim").c_str(), &st), 0);
  EXPECT_EQ(outside.Read("keep/deep.dat"), "deep");
  EXPECT_EQ(outside.Read("file.dat"), "file");

  // A link given as the folder is not followed either.
  ASSERT_EQ(symlink(outside.Path("keep").c_str(), dir.Path("top").c_str()), 0);
  ClearLastErrorText();
  EXPECT_EQ(ADeleteDir(dir.Path("top").c_str()), 0);
  // rmdir refuses a link even when it points to a folder, so the call fails at that step and the
  // linked content is untouched.
  EXPECT_STREQ(GetLastErrorText(), "ERROR (ADeleteDir): _rmdir system function failed");
  EXPECT_EQ(outside.Read("keep/deep.dat"), "deep");
  EXPECT_EQ(ADeleteDir(dir.Path("missing").c_str()), 0);
}

TEST(FilesTest, ComparisonsOfFilesAndFolders) {
  TempDir dir;
  std::string big(5000, 'x');
  dir.Write("a/one", big);
  dir.Write("a/empty", "");
  dir.Write("b/one", big);
  dir.Write("b/empty", "");
  EXPECT_EQ(CcmpareFiles(dir.Path("a/one").c_str(), dir.Path("b/one").c_str()), 1);
  EXPECT_EQ(CcmpareFiles(dir.Path("a/empty").c_str(), dir.Path("b/empty").c_str()), 1);
  EXPECT_EQ(CompareDirs(dir.Path("a").c_str(), dir.Path("b").c_str()), 1);

  std::string lastDiffers = big;
  // Only the last of 5000 bytes changes and the length stays the same, so neither the sizes nor
  // the first part of the data can reveal the difference.
  lastDiffers.back() = 'y';
  dir.Write("b/one", lastDiffers);
  EXPECT_EQ(CcmpareFiles(dir.Path("a/one").c_str(), dir.Path("b/one").c_str()), 2);
  EXPECT_EQ(CompareDirs(dir.Path("a").c_str(), dir.Path("b").c_str()), 2);
  // Restores the equal file, so the extra one is the only difference left. Every file of a now has
  // its match in b, which means the comparison must also notice names found only in the second
  // folder.
  dir.Write("b/one", big);
  dir.Write("b/extra", "e");
  EXPECT_EQ(CompareDirs(dir.Path("a").c_str(), dir.Path("b").c_str()), 2);

  ConsoleCapture out;
  // 0 means that the comparison could not be made, which callers must keep apart from 2, a real
  // difference.
  EXPECT_EQ(CcmpareFiles(dir.Path("a/one").c_str(), dir.Path("none").c_str()), 0);
  EXPECT_EQ(CompareDirs(dir.Path("none").c_str(), dir.Path("b").c_str()), 0);
  std::string text = out.Take();
  EXPECT_NE(text.find("ERROR (CcmpareFiles): Could not get size of file: "), std::string::npos);
  EXPECT_NE(text.find("ERROR (CompareDirs): Directory does not exist: "), std::string::npos);
}

TEST(FilesTest, CopyMissingFilesKeepsWhatTheTargetHas) {
  TempDir dir;
  dir.Write("src/a", "new a");
  dir.Write("src/b", "new b");
  dir.Write("dst/a", "old a");
  ASSERT_EQ(CopyMissingFiles(dir.Path("src").c_str(), dir.Path("dst").c_str()), 1);
  // The existing file keeps its content although the source differs: only the name decides, and
  // the contents are not compared.
  EXPECT_EQ(dir.Read("dst/a"), "old a");
  EXPECT_EQ(dir.Read("dst/b"), "new b");
  // The target folder must already exist; the call fails instead of creating it.
  EXPECT_EQ(CopyMissingFiles(dir.Path("src").c_str(), dir.Path("none").c_str()), 0);
}
