// A fresh working folder for a benchmark's files: made under the temporary folder, the working folder while it
// lives, removed with everything in it when it goes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "graphics/cell_array.h"

namespace bench {

class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : root_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))),
        previous_(std::filesystem::current_path()) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    std::filesystem::current_path(root_);
  }
  ~BenchFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  // The folder, with its parents, below this one.
  void MakeDir(const std::string& path) const { std::filesystem::create_directories(root_ / path); }

 private:
  std::filesystem::path root_, previous_;
};

// A side x side map of 16-bit cells in a varied pattern, saved as a map file.
inline void SaveMapCells(const std::string& path, int side) {
  CBArray cells;
  cells.Create(side, side, 2);
  for (int i = 0; i < side * side * 2; ++i) cells.Data()[i] = static_cast<std::uint8_t>(i * 7);
  cells.Save(path.c_str());
}

}  // namespace bench
