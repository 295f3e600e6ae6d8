// Test support: a fresh folder holding "DATA1" that is the working folder while it lives, because the engine
// finds its data sets ("DATA%d") and saves ("save") through the working folder.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

class WorkFolder : public TempDir {
 public:
  WorkFolder();
  // Back to the folder that was the working folder before; then the folder is removed.
  ~WorkFolder();

  // Copies a folder's contents, recursively, into the named folder below this one (this one when empty).
  void CopyIn(const std::string& source, const std::string& name = "") const;

 private:
  std::filesystem::path previous_;
};
