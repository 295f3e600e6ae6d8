// The argument cursor a game command walks its options with, and the decimal reading of argument texts.
#pragma once

#include <cstdint>

class CScriptLine;

// Reads a decimal number as the C library's atoi does (leading blanks, optional sign, digits; no digits give
// 0), except that a value outside 32 bits is clamped instead of being undefined.
std::int32_t ScriptTextToInt(const char* text);

class CScriptArgs {
 public:
  CScriptArgs() = default;  // all fields zero

  int SetArgReader(const char* commandName, std::int16_t argCount, const CScriptLine* line, std::int32_t* index);
  // Advances the index; the argument there (borrowed) when it exists, else the underrun message and 0.
  int GetNextArgString(const char* option, const char** text);
  int GetNextArgInt(const char* option, std::int32_t* value);
  // 1 when the n arguments after the index exist, else the underrun message and 0; the index stays.
  int CheckArgsLeft(const char* option, int n);
  // Advances and reads without a check; only after CheckArgsLeft has vouched for the argument.
  std::int32_t GetNextArgIntUnchecked();

 private:
  void PrintUnderrun(const char* option) const;

  const char* commandName_ = nullptr;
  std::int16_t argCount_ = 0;
  const CScriptLine* line_ = nullptr;
  std::int32_t* index_ = nullptr;
};
