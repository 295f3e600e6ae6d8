// Test support for the script tests: a temporary working folder with a data set, and programs from text.
#pragma once

#include <string>

#include "script/script_loader.h"
#include "support/work_folder.h"

// Works in a fresh folder holding "DATA1", because includes are found through "DATA%d".
class ScriptTestFolder {
 public:
  // Writes a file of the data set (binary, so "\r\n" stays as written).
  void Write(const std::string& name, const std::string& text) { folder_.Write("DATA1/" + name, text); }
  std::string Path(const std::string& name) const { return folder_.Path("DATA1/" + name); }
  // Writes the text as a script file of the data set and loads it.
  CScriptProgram* Load(const std::string& text, const std::string& name = "test.dat") {
    Write(name, text);
    return LoadScriptFile(Path(name).c_str(), 1);
  }

 private:
  WorkFolder folder_;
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
