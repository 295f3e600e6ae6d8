// A script line: one stored statement of a program, its command code and its owned argument texts.
#include "script/script_line.h"

#include <cstdlib>
#include <cstring>

char* CopyScriptText(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

CScriptLine::~CScriptLine() { FreeArgs(); }

void CScriptLine::FreeArgs() {
  for (int i = 0; i < argCount_; ++i) std::free(args_[i]);
  std::free(args_);
  args_ = nullptr;
  argCount_ = 0;
}

int CScriptLine::AllocScriptLineArgs(int n) {
  FreeArgs();
  if (n < 0 || n > INT16_MAX) return 0;
  if (n == 0) return 1;
  char** slots = static_cast<char**>(std::calloc(static_cast<std::size_t>(n), sizeof(char*)));
  // The count follows the slots, so a failed allocation never leaves a count without an array.
  if (!slots) return 0;
  args_ = slots;
  argCount_ = static_cast<std::int16_t>(n);
  return 1;
}

void CScriptLine::ClearScriptLine() {
  FreeArgs();
  code = 0;
}

int CScriptLine::SetScriptLineArg(int index, char* text) {
  if (index < 0 || index >= argCount_) return 0;
  if (args_[index] != text) std::free(args_[index]);
  args_[index] = text;
  return 1;
}

int CScriptLine::SetScriptLineArgCopy(int index, const char* text) {
  if (index < 0 || index >= argCount_) return 0;
  char* copy = nullptr;
  if (text) {
    copy = CopyScriptText(text);
    if (!copy) return 0;
  }
  std::free(args_[index]);
  args_[index] = copy;
  return 1;
}

const char* CScriptLine::GetScriptLineArg(int index) const {
  if (index < 0 || index >= argCount_) return nullptr;
  return args_[index];
}

char* CScriptLine::DetachScriptLineArg(int index) {
  if (index < 0 || index >= argCount_) return nullptr;
  char* text = args_[index];
  args_[index] = nullptr;
  return text;
}
