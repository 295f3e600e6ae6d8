// Paths: the engine writes them with "\" and data sets come from case-insensitive file systems.
#include "framework/path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name ignoring case (the first in sorted order when several do);
// empty when there is none.
std::string FindCaseInsensitive(const std::string& folder, const std::string& name) {
  std::string best;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return best;
  while (dirent* e = readdir(dir)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0 && (best.empty() || best.compare(e->d_name) > 0)) {
      best.assign(e->d_name);
    }
  }
  closedir(dir);
  return best;
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

// folder/name, where an empty folder is the working folder and "/" the root.
std::string Child(const std::string& folder, const std::string& name) {
  std::string out;
  out.reserve(folder.size() + name.size() + 1);
  out.append(folder);
  if (!out.empty() && out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

}  // namespace

std::string JoinPath(const std::string& base, const std::string& name) {
  if (name.empty()) return base;
  return Child(base, name);
}

std::string ResolvePath(const std::string& path) {
  std::vector<std::string> parts = SplitComponents(path);
  std::string result;
  bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  bool resolving = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) {
      if (i == 0 && absolute) result.assign(1, '/');
      continue;
    }
    std::string candidate = Child(result, part);
    if (resolving && part != "." && part != ".." && !Exists(candidate)) {
      std::string found = FindCaseInsensitive(result.empty() ? std::string(".") : result, part);
      if (!found.empty()) {
        candidate = Child(result, found);
      } else {
        resolving = false;
      }
    }
    result = candidate;
  }
  return result;
}

bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > kMaxPlainNameLength) return false;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c < 32 || c == 127) return false;
  }
  return true;
}

bool IsSafeRelativePath(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  for (const std::string& part : SplitComponents(name)) {
    if (!IsPlainName(part)) return false;
  }
  return true;
}
