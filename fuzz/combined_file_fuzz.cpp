// Fuzz target: a combined file unpacked into the scratch folder as a combined save is, packed again and
// unpacked again; an entry with an absolute name must not appear where it points.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/combined_file.h"
#include "support/fuzz_run.h"

namespace {

// Entries looked at for absolute names; later ones are never reached by the unpacker's own bound either.
constexpr std::size_t kMaxEntriesChecked = 64;

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The absolute names among the archive's entry names ("\" read as "/", as the path helper does).
std::vector<std::string> AbsoluteEntryNames(const std::string& archive) {
  std::vector<std::string> names;
  std::size_t at = archive.find('\0');
  for (std::size_t entry = 0; entry < kMaxEntriesChecked && at != std::string::npos; ++entry) {
    const std::size_t start = at + 1;
    const std::size_t end = archive.find('\0', start);
    if (end == std::string::npos || end + 5 > archive.size()) break;
    std::string name = archive.substr(start, end - start);
    for (char& c : name) {
      if (c == '\\') c = '/';
    }
    if (!name.empty() && name[0] == '/') names.push_back(name);
    std::size_t size = 0;
    for (int i = 0; i < 4; ++i) {
      size |= static_cast<std::size_t>(static_cast<unsigned char>(archive[end + 1 + i])) << (8 * i);
    }
    if (size > archive.size() - (end + 5)) break;
    at = end + 4 + size;
  }
  return names;
}

}  // namespace

ORVANEL_FUZZ_TARGET(combined_file) {
  CFuzzRun run(data, size, 1);
  run.Write("save/in.cf", run.Part(0));
  const std::vector<std::string> absolute = AbsoluteEntryNames(run.Part(0));
  std::vector<bool> existed;
  for (const std::string& name : absolute) existed.push_back(Exists(name));
  const int unpacked = CFUncombineDirFiles("save\\in.cf", "save\\Default1-stage.tmp");
  for (std::size_t i = 0; i < absolute.size(); ++i) {
    if (!existed[i] && Exists(absolute[i])) {
      std::fprintf(stderr, "orvanel fuzz: an archive entry was written outside its folder: %s\n",
                   absolute[i].c_str());
      std::abort();
    }
  }
  // What was unpacked packs into an archive that unpacks again.
  if (unpacked && CFCombineDirFiles("save\\Default1-stage.tmp", "save\\again.cf")) {
    CFUncombineDirFiles("save\\again.cf", "save\\again");
  }
  return 0;
}
