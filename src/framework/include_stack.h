// The files a loader reads at once: its outer file and the files included into it, with each loader's include
// rules named, and the one loop that passes over comments and returns from an included file at its end.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "framework/char_stream.h"

struct CIncludeRules {
  const char* mode = "r";
  // The joined path is resolved through the data-set folders before it is opened and named in messages.
  bool resolve = false;
  // A folder named as a file is refused; otherwise it opens and reads as an empty file.
  bool refuseFolders = true;
  // How many included files may be open at once.
  int depth = 1;
  CCharStreamRules chars = kRawChars;
  // Where the error lines go; null prints none. nameError takes the name, openError the path.
  int (*print)(const char* format, ...) = nullptr;
  const char* nestedError = nullptr;
  const char* nameError = nullptr;
  const char* noFileError = nullptr;
  const char* openError = nullptr;
};

class CIncludeStack {
 public:
  explicit CIncludeStack(const CIncludeRules& rules);
  ~CIncludeStack() { Close(); }
  CIncludeStack(const CIncludeStack&) = delete;
  CIncludeStack& operator=(const CIncludeStack&) = delete;

  // outer becomes the file in force; it is closed with the stack only when owned.
  void Start(std::FILE* outer, bool owned);
  void Close();

  // The file in force and its characters; null (and an empty stream) before Start.
  std::FILE* File() const { return levels_.empty() ? nullptr : levels_.back().stream.File(); }
  CFileCharStream& Stream() { return levels_.empty() ? none_ : levels_.back().stream; }
  // The included files open; 0 while the outer file is read.
  int Depth() const { return levels_.empty() ? 0 : static_cast<int>(levels_.size()) - 1; }
  // The path an included file was opened by.
  const std::string& Path() const { return levels_.empty() ? nonePath_ : levels_.back().path; }

  // False (with the rules' error line) when no more files may be included.
  bool HasRoom();
  // Opens name, which must stay inside folder, as the file in force; nameWhole false marks a name the
  // reader had to cut, which is never opened.
  bool Include(const std::string& folder, const std::string& name, bool nameWhole = true);
  // The same for a name that may be missing (null).
  bool Include(const std::string& folder, const char* name);
  // Closes the included file in force, so the one that included it goes on; false at the outer file.
  bool Return();

  // The next unit that is no comment. read() takes one from the file in force and is false at its end, where
  // an included file gives way to the one that included it; comment() passes over a unit that is comment and
  // says so. False at the end of the outer file.
  template <typename Read, typename Comment>
  bool Next(Read read, Comment comment) {
    for (;;) {
      if (!read()) {
        if (!Return()) return false;
        continue;
      }
      if (!comment()) return true;
    }
  }

 private:
  struct Level {
    CFileCharStream stream;
    bool owned;
    std::string path;
  };
  void Print(const char* line, const char* text = "") const;

  CIncludeRules rules_;
  std::vector<Level> levels_;
  CFileCharStream none_;
  std::string nonePath_;
};
