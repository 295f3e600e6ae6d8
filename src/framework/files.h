// Files and folders: guarded opens, lengths, names and extensions, folder scans, copies, comparisons, deletion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/console.h"

// Paths may be written with "\" and in any case; every operation resolves them through ResolvePath.

// fopen of the resolved path; null for a null or empty path and for a folder.
std::FILE* FOpenChecked(const char* path, const char* mode);

// An open file closed when it goes out of scope (a write whose close must be checked releases it first).
struct CFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using CFilePtr = std::unique_ptr<std::FILE, CFileCloser>;
// open with O_RDONLY of the path as written, else of its match in any case, without a look at what it opened:
// a folder opens too and its first read fails with EISDIR, which is where a reader that reads anyway refuses
// it. -1 when refused.
int OpenForRead(const char* path);
int FileExists(const char* path);
// 1 when the path names a folder that can be scanned.
int IsFolder(const char* path);
// Whether the text ends with tail in any letter case (names on disk match without regard to case).
bool EndsWithNoCase(const std::string& text, const char* tail);
int GetFileLength(std::int64_t* length, const char* path);
// A name holding a folder separator is copied unchanged; else folder + "/" + name. 0 when out is too small.
int JoinPathUnlessQualified(char* out, std::size_t outSize, const char* name, const char* folder);
// The text after the last "." of the name, or null.
const char* GetExtension(const char* name);
void StripExtension(char* out, const char* name, int n);
// Copies the bytes of source to target, replacing target; a link at target is replaced, never followed.
int CopyFileOverwrite(const char* source, const char* target);
int RemoveFile(const char* path);
int RenameFile(const char* from, const char* to);
int MakeDir(const char* path);
// Creates (or empties) a file for binary writing; an existing link at the path is removed first, never
// followed. Null when that fails.
std::FILE* CreateFileNoFollow(const char* path);
// Saves path whole or not at all: write fills a temporary beside it (path + kReplacingSaveSuffix), whose
// flush and close are checked before it is renamed over path. On any failure the temporary is removed, path
// is left as it was and 0 comes back with one error line of the operation naming path ("Could not open
// file", "Could not write file", "Could not replace file"); write prints its own lines for what it refuses.
// With kRemoveFile a save that writes nothing leaves no file: an old one is deleted ("Could not delete file"
// when that fails), because an empty file would still be read as one.
enum class SaveWhenEmpty { kWriteFile, kRemoveFile };
constexpr const char* kReplacingSaveSuffix = ".tmp";
int SaveFileReplacing(const char* path, const char* operation, const std::function<bool(std::FILE*)>& write,
                      SaveWhenEmpty empty = SaveWhenEmpty::kWriteFile);
// The steps of SaveFileReplacing at which tests make an I/O failure happen.
enum class SaveFileStep { kNone, kOpen, kWrite, kFlush, kClose, kRename, kDelete };
// Every following replacing save fails at the step (kNone: none does) as if the system had refused it.
void SetSaveFileFault(SaveFileStep step);
// A test hook for every way a save can fail: the nth following operation (from 1) of the kind fails as if
// the system had refused it; nth 0 clears the kind. Our writers, flushes, renames, links and copies count
// themselves through FileFaultHits.
enum class FileFault { kWrite, kFlush, kRename, kLink, kCopy, kCount };
void SetFileFault(FileFault kind, int nth);
void ClearFileFaults();
// Counts one operation of the kind; true when it is the one set to fail.
bool FileFaultHits(FileFault kind);
// Writes the lines of a text file, checking every write: the first failure clears ok and the writes after it
// are skipped, so a cut file is never taken for a good one.
struct CCheckedLines {
  std::FILE* file;
  bool ok = true;
  // The formatted text and a line end.
  void Line(const char* format, ...) ORVANEL_PRINTF(2, 3);
  void EmptyLine();
};
int WriteInt32OpenFile(std::FILE* file, std::int32_t value);
int ReadInt32OpenFile(std::FILE* file, std::int32_t* value);

// The entries of one folder in name order: regular files and folders only (links and other kinds are left
// out), without "." and "..".
class CDirScan {
 public:
  int Open(const char* folder);
  // Steps to the next entry; 0 at the end or when no scan is open.
  int Next();
  // The name of the next entry that is not a folder, or null at the end.
  const char* NextFile();
  // The name of the next folder, or null at the end.
  const char* NextSubDir();
  void Close();
  const char* GetName() const;
  bool IsDir() const;

 private:
  struct Entry {
    std::string name;
    bool isDir;
  };
  std::vector<Entry> entries_;
  std::size_t next_ = 0;
  bool open_ = false;
};

int ACopyDir(const char* source, const char* target);
int ADeleteDir(const char* folder);
int CopyMissingFiles(const char* source, const char* target);
// 1 equal, 2 different, 0 error.
int CcmpareFiles(const char* a, const char* b);
int CompareDirs(const char* a, const char* b);
