// Fuzz targets: one input's run in the process's scratch folder.
#include "support/fuzz_run.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "framework/console.h"
#include "framework/session_state.h"
#include "platform/headless_platform.h"

namespace fs = std::filesystem;

namespace {

// Folders around the scratch folder, so that a name climbing out of it with "..", a few levels up, lands
// where the check sees it.
constexpr int kOuterLevels = 4;

class CDroppingSink : public CConsoleSink {
 public:
  void WriteText(const char*, std::size_t) override {}
};

struct CScratchFolders {
  std::string root;    // the outermost folder
  std::string folder;  // the scratch folder, kOuterLevels below root
};

const CScratchFolders& Folders() {
  static const CScratchFolders folders = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvanel-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("orvanel fuzz: mkdtemp");
      std::abort();
    }
    CScratchFolders made{pattern, pattern};
    for (int i = 0; i < kOuterLevels; ++i) made.folder += "/outer" + std::to_string(i);
    made.folder += "/scratch";
    fs::create_directories(made.folder);
    return made;
  }();
  return folders;
}

void RemoveScratchFolders() {
  // Leaves the folders first, being the working folder.
  if (chdir("/") != 0) return;
  std::error_code ignored;
  fs::remove_all(Folders().root, ignored);
}

void EmptyFolder(const std::string& folder) {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
    fs::remove_all(entry.path(), ignored);
  }
}

[[noreturn]] void WroteOutside(const fs::path& path) {
  std::fprintf(stderr, "orvanel fuzz: a loader wrote outside its folder: %s\n", path.c_str());
  std::abort();
}

}  // namespace

std::vector<std::string> SplitFuzzInput(const std::uint8_t* data, std::size_t size, std::size_t maxParts) {
  std::string all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  const std::string separator = kFuzzFileSeparator;
  std::size_t start = 0;
  while (parts.size() + 1 < maxParts) {
    std::size_t at = all.find(separator, start);
    if (at == std::string::npos) break;
    parts.push_back(all.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(all.substr(start));
  return parts;
}

CFuzzRun::CFuzzRun(const std::uint8_t* data, std::size_t size, std::size_t maxParts)
    : parts_(SplitFuzzInput(data, size, maxParts)) {
  static CDroppingSink sink;
  SetConsoleSink(&sink);
  // Made before the exit handler is registered, so it is still there when the handler runs.
  const CScratchFolders& folders = Folders();
  static const bool removedAtExit = std::atexit(RemoveScratchFolders) == 0;
  (void)removedAtExit;
  EmptyFolder(folders.folder);
  previous_ = fs::current_path();
  if (chdir(folders.folder.c_str()) != 0) {
    std::perror("orvanel fuzz: chdir");
    std::abort();
  }
  ResetFrameworkSession();
  plat::Install(std::make_unique<plat::HeadlessPlatform>());
}

CFuzzRun::~CFuzzRun() {
  CheckNothingOutside();
  plat::Uninstall();
  EmptyFolder(Folders().folder);
  // The fuzzer's own paths may be relative to where it started.
  std::error_code ignored;
  fs::current_path(previous_, ignored);
}

const std::string& CFuzzRun::Part(std::size_t i) const {
  static const std::string none;
  return i < parts_.size() ? parts_[i] : none;
}

std::string CFuzzRun::Path(const std::string& name) const { return Folders().folder + "/" + name; }

void CFuzzRun::Write(const std::string& name, const std::string& bytes) const {
  fs::path p(Path(name));
  std::error_code ignored;
  fs::create_directories(p.parent_path(), ignored);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string CFuzzRun::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CFuzzRun::MakeDir(const std::string& name) const {
  std::error_code ignored;
  fs::create_directories(Path(name), ignored);
}

void CFuzzRun::CheckNothingOutside() const {
  // Each outer folder holds the next one only, and the root nothing but the first.
  fs::path inner = Folders().folder;
  std::error_code error;
  while (inner.string() != Folders().root) {
    fs::path outer = inner.parent_path();
    for (const fs::directory_entry& entry : fs::directory_iterator(outer, error)) {
      if (entry.path() != inner) WroteOutside(entry.path());
    }
    inner = outer;
  }
}
