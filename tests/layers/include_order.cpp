// Checks that no file under a source folder includes a header of a layer above its own: every library sees
// all of src/, so such an include would compile unnoticed and tie a lower layer to a higher one.
//
// Usage: include_order SRC_FOLDER. Prints each offending line and exits 1, else exits 0.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

struct Layer {
  std::string_view folder;
  int rank;
};

// Folders of one rank are peers that may not include each other, except the game side's folders, which
// form one library.
constexpr Layer kLayers[] = {
    {"platform", 0}, {"framework", 1}, {"graphics", 2},        {"script", 2}, {"data", 3},
    {"contracts", 4}, {"world", 5},    {"commands", 5},        {"script_commands", 5},
    {"tools", 5},    {"shell", 6},     {"engine", 7},
};
constexpr int kGameRank = 5;

const Layer* FindLayer(std::string_view folder) {
  for (const Layer& layer : kLayers) {
    if (layer.folder == folder) return &layer;
  }
  return nullptr;
}

bool MayInclude(const Layer& from, const Layer& to) {
  if (from.folder == to.folder) return true;
  if (from.rank == to.rank) return from.rank == kGameRank;
  return to.rank < from.rank;
}

// The folder named by a quoted include such as #include "graphics/tile_set.h", or empty.
std::string_view IncludedFolder(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line.substr(start, 1) != "#") return {};
  line.remove_prefix(start + 1);
  start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line.substr(start, 7) != "include") return {};
  line.remove_prefix(start + 7);
  std::size_t open = line.find('"');
  if (open == std::string_view::npos) return {};
  std::size_t slash = line.find('/', open + 1);
  std::size_t close = line.find('"', open + 1);
  if (slash == std::string_view::npos || close == std::string_view::npos || slash > close) return {};
  return line.substr(open + 1, slash - open - 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: include_order SRC_FOLDER\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path root = argv[1];
  int faults = 0;
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), root);
    const Layer* from = FindLayer(relative.begin()->string());
    if (!from) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::string_view folder = IncludedFolder(line);
      if (folder.empty()) continue;
      const Layer* to = FindLayer(folder);
      if (!to || MayInclude(*from, *to)) continue;
      std::printf("%s:%d: %s includes %.*s, a layer above or beside it: %s\n", relative.c_str(), number,
                  std::string(from->folder).c_str(), static_cast<int>(folder.size()), folder.data(), line.c_str());
      ++faults;
    }
  }
  if (files == 0) {
    std::printf("no source files under %s\n", root.c_str());
    return 1;
  }
  return faults == 0 ? 0 : 1;
}
