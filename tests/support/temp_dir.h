// Test support: a fresh folder under /tmp for file fixtures, removed (links not followed) afterwards.
#pragma once

#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  // Writes bytes to a file below the folder, making the folders on the way.
  void Write(const std::string& name, const std::string& bytes) const;
  // The whole file, or "<missing>".
  std::string Read(const std::string& name) const;
  void MakeDir(const std::string& name) const;

 private:
  std::string path_;
};
