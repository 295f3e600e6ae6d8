// The argument cursor a game command walks its options with, and the decimal reading of argument texts.
#include "script/script_args.h"

#include "framework/decimal.h"
#include "script/script_console.h"
#include "script/script_line.h"

// Reads argument texts as numbers, null giving 0, and walks a command's arguments with a cursor
// the caller owns. SetArgReader comes first; it keeps pointers to the line and index, so both must
// outlive the reader's use. The getters advance the index before reading, so the caller's own loop
// continues after the values they took.
std::int32_t ScriptTextToInt(const char* text) { return text ? ToS32(LeadingNumber(text)) : 0; }

int CScriptArgs::SetArgReader(const char* commandName, std::int16_t argCount, const CScriptLine* line,
                              std::int32_t* index) {
  commandName_ = commandName;
  argCount_ = argCount;
  line_ = line;
  index_ = index;
  return 1;
}

void CScriptArgs::PrintUnderrun(const char* option) const {
  ScriptPrintMessage("SCRIPT ERROR (%s %s): Argument underrun", commandName_ ? commandName_ : "",
                     option ? option : "");
}

int CScriptArgs::GetNextArgString(const char* option, const char** text) {
  if (!option || !text || !index_) return 0;
  ++*index_;
  // On an underrun the index stays advanced: from 2 with 3 arguments it ends at 3.
  if (*index_ < argCount_ && line_) {
    *text = line_->GetScriptLineArg(*index_);
    return 1;
  }
  PrintUnderrun(option);
  return 0;
}

int CScriptArgs::GetNextArgInt(const char* option, std::int32_t* value) {
  if (!value) return 0;
  const char* text = nullptr;
  if (!GetNextArgString(option, &text)) return 0;
  *value = ScriptTextToInt(text);
  return 1;
}

int CScriptArgs::CheckArgsLeft(const char* option, int n) {
  if (!option || n < 1 || !index_) return 0;
  // Looks ahead without moving the index; the 64-bit sum cannot overflow. At index 1, two more
  // arguments need a count of at least 4.
  if (static_cast<std::int64_t>(*index_) + n < argCount_) return 1;
  PrintUnderrun(option);
  return 0;
}

std::int32_t CScriptArgs::GetNextArgIntUnchecked() {
  if (!index_ || !line_) return 0;
  ++*index_;
  // Unchecked by contract, yet a missing argument reads as 0 rather than past the slots.
  return ScriptTextToInt(line_->GetScriptLineArg(*index_));
}
