// The files a loader reads at once: its outer file and the files included into it.
#include "framework/include_stack.h"

#include "framework/files.h"
#include "framework/path.h"

// Keeps a loader's open files as a stack whose last level is the one being read. Start puts the
// outer file at the bottom, Include pushes a checked and opened file, and Return closes the top so
// its includer reads on. With depth 2 three levels are reserved, so a push never moves the others.
CIncludeStack::CIncludeStack(const CIncludeRules& rules) : rules_(rules) {
  // The streams stay where they are while files are included.
  levels_.reserve(static_cast<std::size_t>(rules_.depth > 0 ? rules_.depth : 0) + 1);
}

void CIncludeStack::Start(std::FILE* outer, bool owned) {
  Close();
  if (outer) levels_.push_back({CFileCharStream(outer, rules_.chars), owned, std::string()});
}

void CIncludeStack::Close() {
  while (Return()) {
  }
  if (!levels_.empty() && levels_.back().owned) std::fclose(levels_.back().stream.File());
  levels_.clear();
}

void CIncludeStack::Print(const char* line, const char* text) const {
  if (rules_.print && line) rules_.print(line, text);
}

bool CIncludeStack::HasRoom() {
  // With depth 1 the outer file alone has Depth 0 and passes; one open included file makes it 1
  // and is refused.
  if (Depth() < rules_.depth) return true;
  Print(rules_.nestedError);
  return false;
}

bool CIncludeStack::Include(const std::string& folder, const char* name) {
  if (name) return Include(folder, std::string(name));
  if (!HasRoom()) return false;
  Print(rules_.nameError);
  return false;
}

bool CIncludeStack::Include(const std::string& folder, const std::string& name, bool nameWhole) {
  if (!HasRoom()) return false;
  if (!nameWhole || !IsSafeRelativePath(name)) {
    Print(rules_.nameError, name.c_str());
    return false;
  }
  // An included file needs an outer level below it: as the only level it would be one that Return
  // never closes.
  if (levels_.empty()) {
    Print(rules_.noFileError);
    return false;
  }
  std::string path = JoinPath(folder, name);
  if (rules_.resolve) path = ResolvePath(path);
  std::FILE* file =
      rules_.refuseFolders ? FOpenChecked(path.c_str(), rules_.mode) : std::fopen(path.c_str(), rules_.mode);
  if (!file) {
    Print(rules_.openError, path.c_str());
    return false;
  }
  levels_.push_back({CFileCharStream(file, rules_.chars), true, path});
  return true;
}

bool CIncludeStack::Return() {
  if (levels_.size() < 2) return false;
  std::fclose(levels_.back().stream.File());
  levels_.pop_back();
  return true;
}
