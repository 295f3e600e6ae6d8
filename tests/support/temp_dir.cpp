// Test support: a fresh folder under /tmp for file fixtures, removed (links not followed) afterwards.
#include "support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Makes a folder with a name of its own for each object and deletes it with its contents when the
// object goes.
TempDir::TempDir() {
  // mkdtemp fills in the X's in place, so this must be a writable array.
  char pattern[] = "/tmp/orvanel-test-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Takes the error, since a throw from a destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path p(Path(name));
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  // Tells an absent file from an empty one, which gives "".
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void TempDir::MakeDir(const std::string& name) const { std::filesystem::create_directories(Path(name)); }
