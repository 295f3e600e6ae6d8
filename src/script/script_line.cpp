// A script line: one stored statement of a program, its command code and its owned argument texts.
#include "script/script_line.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/text_chars.h"
#include "script/command_table.h"
#include "script/script_loader.h"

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

namespace {

bool AtLineEnd(const char* p) { return *p == '\0' || *p == '\n'; }

const char* SkipBlanks(const char* p) {
  while (!AtLineEnd(p) && IsBlank(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// One word or quoted text from p, cut to the longest argument a statement keeps; the position after it.
const char* ReadTypedArg(const char* p, std::string* arg) {
  arg->clear();
  // An empty pair of quotes is the two quote characters, read as a bare word.
  const bool quoted = *p == '"' && p[1] != '"';
  if (quoted) ++p;
  while (!AtLineEnd(p) && (quoted ? *p != '"' : !IsBlank(static_cast<unsigned char>(*p)))) {
    if (arg->size() < static_cast<std::size_t>(kMaxScriptArgLength)) arg->push_back(*p);
    ++p;
  }
  if (quoted && *p == '"') ++p;
  return p;
}

}  // namespace

int ParseScriptLineText(const char* text, CScriptLine* line, std::string* name) {
  if (!line) return 0;
  line->ClearScriptLine();
  if (name) name->clear();
  if (!text) return 0;
  const char* p = SkipBlanks(text);
  std::string word;
  while (!AtLineEnd(p) && !IsBlank(static_cast<unsigned char>(*p))) {
    if (word.size() < static_cast<std::size_t>(kMaxScriptArgLength)) word.push_back(*p);
    ++p;
  }
  if (word.empty()) return 0;
  if (name) *name = word;
  std::vector<std::string> args;
  std::string arg;
  for (p = SkipBlanks(p); !AtLineEnd(p) && static_cast<int>(args.size()) < kMaxScriptArgs; p = SkipBlanks(p)) {
    p = ReadTypedArg(p, &arg);
    args.push_back(arg);
  }
  if (!line->AllocScriptLineArgs(static_cast<int>(args.size()))) return 0;
  line->code = GetScriptCommandCode(word.c_str());
  // A copy that cannot be made leaves its slot empty, as a loaded line's does.
  for (std::size_t i = 0; i < args.size(); ++i) line->SetScriptLineArgCopy(static_cast<int>(i), args[i].c_str());
  return 1;
}
