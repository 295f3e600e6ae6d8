// Test support: a fresh folder holding "DATA1" that is the working folder while it lives.
#include "support/work_folder.h"

WorkFolder::WorkFolder() : previous_(std::filesystem::current_path()) {
  MakeDir("DATA1");
  std::filesystem::current_path(Path());
}

WorkFolder::~WorkFolder() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

void WorkFolder::CopyIn(const std::string& source, const std::string& name) const {
  std::filesystem::copy(source, name.empty() ? Path() : Path(name), std::filesystem::copy_options::recursive);
}
