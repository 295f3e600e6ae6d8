// Test support: save trees as maps of relative path to bytes, to compare a save before and after an operation,
// the entries of "save" (where a working name left behind shows), and the count of a run's file operations.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/files.h"

namespace savefiles {

using SaveFiles = std::map<std::string, std::string>;

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every file under root (a folder, or one file under the key "") by its path relative to root, with its bytes.
inline SaveFiles FilesUnder(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  SaveFiles tree;
  if (!fs::exists(root)) return tree;
  if (fs::is_regular_file(root)) {
    tree[""] = ReadBytes(root);
    return tree;
  }
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) tree[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path());
  }
  return tree;
}

inline void PutFilesUnder(const std::filesystem::path& root, const SaveFiles& tree) {
  namespace fs = std::filesystem;
  for (const auto& [name, bytes] : tree) {
    const fs::path path = name.empty() ? root : root / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
}

// The names in the folder, sorted.
inline std::vector<std::string> EntriesOf(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The entries of "save" by name: a working name left behind shows here.
inline std::vector<std::string> SaveEntries() { return EntriesOf("save"); }

// How many operations of the kind the run makes: each of them is a failure point.
inline int CountFileOps(FileFault kind, const std::function<void()>& run) {
  constexpr int kFar = 1000000;
  SetFileFault(kind, kFar);
  run();
  int left = 1;
  while (!FileFaultHits(kind)) ++left;
  ClearFileFaults();
  return kFar - left;
}

}  // namespace savefiles
