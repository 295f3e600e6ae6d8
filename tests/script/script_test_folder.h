// Test support for the script tests: a temporary working folder with a data set, and programs from text.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "script/script_loader.h"

// Makes a fresh folder holding "DATA1" and works in it, because includes are found through "DATA%d".
class ScriptTestFolder {
 public:
  ScriptTestFolder() {
    char pattern[] = "/tmp/orvanel_script_XXXXXX";
    root_ = mkdtemp(pattern);
    std::filesystem::create_directories(root_ / "DATA1");
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }
  ~ScriptTestFolder() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Writes a file of the data set (binary, so "\r\n" stays as written).
  void Write(const std::string& name, const std::string& text) {
    std::ofstream out(root_ / "DATA1" / name, std::ios::binary);
    out << text;
  }
  std::string Path(const std::string& name) const { return (root_ / "DATA1" / name).string(); }
  // Writes the text as a script file of the data set and loads it.
  CScriptProgram* Load(const std::string& text, const std::string& name = "test.dat") {
    Write(name, text);
    return LoadScriptFile(Path(name).c_str(), 1);
  }

 private:
  std::filesystem::path root_;
  std::filesystem::path old_;
};

// Frees a program at the end of a scope.
struct ProgramHolder {
  explicit ProgramHolder(CScriptProgram* p) : program(p) {}
  ~ProgramHolder() { FreeScriptProgram(program); }
  ProgramHolder(const ProgramHolder&) = delete;
  ProgramHolder& operator=(const ProgramHolder&) = delete;
  CScriptProgram* get() const { return program; }
  CScriptProgram* program;
};
