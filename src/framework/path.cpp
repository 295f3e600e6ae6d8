// Paths: the engine writes them with "\" and data sets come from case-insensitive file systems.
#include "framework/path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "framework/file_stamp.h"

namespace {

bool Exists(const std::string& path, struct stat* st = nullptr) {
  struct stat local;
  return lstat(path.c_str(), st ? st : &local) == 0;
}

// The first of names in sorted order that equals name ignoring case; empty when none does.
std::string BestMatch(const std::vector<std::string>& names, const std::string& name) {
  std::string best;
  for (const std::string& entry : names) {
    if (strcasecmp(entry.c_str(), name.c_str()) == 0 && (best.empty() || best.compare(entry) > 0)) best = entry;
  }
  return best;
}

// The names of folders read before, kept while the folder's stamp is unchanged, so a name missing as written
// (a saved copy looked for at every map load) is matched without reading its folder each time; a folder that
// has not settled is read every time.
class FolderListings {
 public:
  // The kept names of folder, whose status was just taken; null when the folder must be read.
  const std::vector<std::string>* Find(const std::string& folder, const struct stat& st) const {
    for (const Listing& l : listings_) {
      if (l.folder == folder && S_ISDIR(st.st_mode) && SameFileStamp(l.status, st)) return &l.names;
    }
    return nullptr;
  }
  // names were read after status was taken and after readAt.
  void Keep(const std::string& folder, const struct stat& status, const timespec& readAt,
            std::vector<std::string> names) {
    if (!S_ISDIR(status.st_mode) || names.size() > kMaxNames || !FileStampSettled(status, readAt)) return;
    Listing* slot = nullptr;
    for (Listing& l : listings_) {
      if (l.folder == folder) slot = &l;
    }
    if (!slot && listings_.size() < kMaxFolders) slot = &listings_.emplace_back();
    if (!slot) slot = &listings_[next_++ % kMaxFolders];
    slot->folder = folder;
    slot->status = status;
    slot->names = std::move(names);
  }

 private:
  static constexpr std::size_t kMaxFolders = 16;
  static constexpr std::size_t kMaxNames = 4096;
  struct Listing {
    std::string folder;
    struct stat status;
    std::vector<std::string> names;
  };

  std::vector<Listing> listings_;
  std::size_t next_ = 0;
};

FolderListings& Listings() {
  static FolderListings listings;
  return listings;
}

std::mutex& ListingsMutex() {
  static std::mutex mutex;
  return mutex;
}

// The entry of folder whose name equals name ignoring case (the first in sorted order when several do);
// empty when there is none. status, when given, is the folder's, taken just before.
std::string FindCaseInsensitive(const std::string& folder, const std::string& name,
                                const struct stat* status = nullptr) {
  std::lock_guard<std::mutex> lock(ListingsMutex());
  if (status) {
    if (const std::vector<std::string>* names = Listings().Find(folder, *status)) return BestMatch(*names, name);
  }
  timespec readAt{};
  clock_gettime(CLOCK_REALTIME, &readAt);
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::string();
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  }
  closedir(dir);
  std::string best = BestMatch(names, name);
  if (status) Listings().Keep(folder, *status, readAt, std::move(names));
  return best;
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  parts.reserve(1 + static_cast<std::size_t>(std::count_if(path.begin(), path.end(),
                                                           [](char c) { return c == '/' || c == '\\'; })));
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

std::string DataSetFolder(int dataSet) { return "DATA" + std::to_string(dataSet); }

namespace {

// The path's components as written, and each path up to one: prefixes[k] holds the first k components
// ("/" or "" for none), the path as far as it exists when every component does.
struct WrittenPath {
  explicit WrittenPath(const std::string& path) {
    std::vector<std::string> split = SplitComponents(path);
    parts.reserve(split.size());
    prefixes.reserve(split.size() + 1);
    prefixes.emplace_back(!path.empty() && (path[0] == '/' || path[0] == '\\') ? "/" : "");
    for (std::string& part : split) {
      if (part.empty()) continue;
      prefixes.push_back(Child(prefixes.back(), part));
      parts.push_back(std::move(part));
    }
  }
  std::vector<std::string> parts;
  std::vector<std::string> prefixes;
};

// From a folder that exists as written, each component as written where it exists, else its match in any
// case; after a component that matches nothing the rest is kept as written. The component at start is known
// to be missing as written.
std::string WalkFrom(const WrittenPath& w, std::size_t start, const struct stat* startStatus) {
  std::string result = w.prefixes[start];
  // The status of the folder result names, when a look at it was taken.
  struct stat status{};
  if (startStatus) status = *startStatus;
  const struct stat* folderStatus = startStatus ? &status : nullptr;
  for (std::size_t i = start; i < w.parts.size(); ++i) {
    const std::string& part = w.parts[i];
    std::string candidate = Child(result, part);
    struct stat found;
    if (part == "." || part == "..") {
      folderStatus = nullptr;
    } else if (i != start && Exists(candidate, &found)) {
      status = found;
      folderStatus = &status;
    } else {
      std::string match = FindCaseInsensitive(result.empty() ? std::string(".") : result, part, folderStatus);
      if (match.empty()) {
        for (; i < w.parts.size(); ++i) result = Child(result, w.parts[i]);
        return result;
      }
      candidate = Child(result, match);
      folderStatus = nullptr;
    }
    result = std::move(candidate);
  }
  return result;
}

// The whole path is missing as written. A path that exists up to some component exists up to every one
// before it, and each of those is taken as written, so the walk starts at the deepest one found from the end:
// a missing file or folder is usually the last component or the one before.
std::string ResolveMissing(const WrittenPath& w) {
  struct stat status;
  for (std::size_t k = w.parts.size(); k-- > 1;) {
    if (Exists(w.prefixes[k], &status)) return WalkFrom(w, k, &status);
  }
  return WalkFrom(w, 0, nullptr);
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  // A path that exists as written resolves to itself in one look.
  std::string written = NormalizePath(path);
  if (written.empty() || written == "/" || Exists(written)) return written;
  return ResolveMissing(WrittenPath(path));
}

namespace {

// The folder ResolveExisting last found missing in any case (a game's folder before its first save): the next
// look for a name in it asks the kept listing of the folder's parent first, one look at the parent in all.
std::string& MissingFolder() {
  static std::string folder;
  return folder;
}

// Whether folderPath is known missing in any case from its parent's kept listing, the parent unchanged.
bool KnownMissing(const std::string& folderPath) {
  std::lock_guard<std::mutex> lock(ListingsMutex());
  if (MissingFolder() != folderPath) return false;
  const std::size_t slash = folderPath.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string parent = folderPath.substr(0, slash);
    const std::string name = folderPath.substr(slash + 1);
    struct stat status;
    if (name != "." && name != ".." && Exists(parent, &status)) {
      const std::vector<std::string>* names = Listings().Find(parent, status);
      if (names && BestMatch(*names, name).empty()) return true;
    }
  }
  MissingFolder().clear();
  return false;
}

}  // namespace

bool ResolveExisting(const std::string& path, std::string* resolved) {
  const std::string written = NormalizePath(path);
  const std::size_t slash = written.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string folderPath = written.substr(0, slash);
    const std::string last = written.substr(slash + 1);
    struct stat folder;
    if (last != "." && last != "..") {
      if (KnownMissing(folderPath)) {
        *resolved = Child(folderPath, last);
        return false;
      }
      if (Exists(folderPath, &folder)) {
        std::lock_guard<std::mutex> lock(ListingsMutex());
        if (const std::vector<std::string>* names = Listings().Find(folderPath, folder)) {
          // The folder exists as written, so only the last name is looked up: as written when the folder
          // holds it, else its match in any case.
          const bool exact = std::find(names->begin(), names->end(), last) != names->end();
          const std::string match = exact ? last : BestMatch(*names, last);
          *resolved = Child(folderPath, match.empty() ? last : match);
          return !match.empty();
        }
      } else {
        // A folder that matches nothing in any case holds nothing (a game's folder before its first save).
        const std::string folderResolved = ResolveMissing(WrittenPath(folderPath));
        if (folderResolved == folderPath) {
          std::lock_guard<std::mutex> lock(ListingsMutex());
          MissingFolder() = folderPath;
          *resolved = Child(folderPath, last);
          return false;
        }
      }
    }
  }
  *resolved = ResolvePath(path);
  return Exists(*resolved);
}

std::string NormalizePath(const std::string& path) {
  // One pass, written in place: every load normalises its path, and most paths need no more than this.
  const auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
  std::string out(path.size(), '\0');
  char* const first = out.data();
  char* to = first;
  bool separator = !path.empty() && isSeparator(path[0]);
  // A path that starts at the root keeps its "/" before the first name.
  if (separator) *to++ = '/';
  const bool rooted = separator;
  separator = false;
  for (char c : path) {
    if (isSeparator(c)) {
      separator = true;
      continue;
    }
    if (separator && to != first + (rooted ? 1 : 0)) *to++ = '/';
    separator = false;
    *to++ = c;
  }
  out.resize(static_cast<std::size_t>(to - first));
  return out;
}

std::string ResolveMissingPath(const std::string& path) {
  WrittenPath w(path);
  if (w.parts.empty()) return w.prefixes.back();
  return ResolveMissing(w);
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
