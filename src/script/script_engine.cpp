// The script runner: one run of a program, its position, end state, safety count, waits and keywords.
#include "script/script_engine.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/utilities.h"
#include "script/command_table.h"
#include "script/script_args.h"
#include "script/script_console.h"
#include "script/script_line.h"

namespace {

struct StateName {
  const char* name;
  std::uint8_t value;
};

constexpr StateName kScriptStateNames[] = {
    {"NORM", kScriptNorm}, {"ERROR", kScriptError},     {"ABORT", kScriptAbort}, {"INC", kScriptInc},
    {"TRM", kScriptTrm},   {"RESTART", kScriptRestart}, {"END", kScriptEnd},
};

// Changes only a to z, independent of the locale.
char UpperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A keyword is compared up to its length at most, so a long one costs more than the one unit of its slot.
constexpr std::size_t kKeyWordCharsPerUnit = 64;
// Whole blocks only: 63 characters cost 0 extra units, 64 cost 1 and 130 cost 2.
std::int64_t KeyWordLengthCost(const CScriptKeyword& keyword) {
  return static_cast<std::int64_t>(keyword.text.size() / kKeyWordCharsPerUnit);
}

}  // namespace

CScriptEngine::CScriptEngine() { ResetScriptEngine(); }

CScriptEngine::~CScriptEngine() { ResetScriptEngine(); }

// Drops the borrowed program without freeing it. Call it before AttachScriptProgram, since it also
// clears the line count and puts the safety limit back to the default.
void CScriptEngine::ResetScriptEngine() {
  program_ = nullptr;
  lineCount_ = 0;
  nextPos_ = 0;
  curPos_ = 0;
  done_ = 0;
  safetyCount_ = 0;
  safetyLimit_ = kDefaultScriptSafety;
  waitCount_ = 0;
  workCount_ = 0;
  keywords_.clear();
  keywords_.shrink_to_fit();
  prompt_ = "> ";
  reply_ = "Huh?";
  endState = kScriptNorm;
  prevEndState = kScriptNorm;
  pendingTag = 0;
}

void CScriptEngine::AttachScriptProgram(CScriptProgram* program) {
  program_ = program;
  if (!program) return;
  lineCount_ = program->GetCount();
  // The limit is only ever raised here: 250 slots lift the default 100 to 250, while 40 slots
  // leave it at 100.
  if (safetyLimit_ < lineCount_) safetyLimit_ = lineCount_;
}

void CScriptEngine::DetachScriptProgram() {
  program_ = nullptr;
  lineCount_ = 0;
}

// A limit of 0 or less stops the run at the next step that is not waiting.
void CScriptEngine::SetScriptSafety(std::int32_t limit) {
  safetyCount_ = 0;
  safetyLimit_ = limit;
}

bool CScriptEngine::ReachedWorkCeiling() {
  if (workCount_ <= kScriptWorkCeiling) return false;
  ScriptPrintMessage("SCRIPT ERROR (Safety Mechanism): Reached safety value of %lld",
                     static_cast<long long>(kScriptWorkCeiling));
  done_ = 1;
  return true;
}

// Each call first charges work, then counts down a wait, then checks the safety limit, and only
// then fetches and runs a line. Steps spent waiting therefore use up work but no safety count.
CScriptLine* CScriptEngine::StepScriptEngine() {
  if (done_) return nullptr;
  // Every step counts here, the ones that only count a wait down too, and SetSafety cannot lift it.
  ++workCount_;
  if (ReachedWorkCeiling()) return nullptr;
  if (waitCount_ != 0) {
    // With a wait of 3, two steps return null and the third goes on to run a line.
    --waitCount_;
    if (waitCount_ != 0) return nullptr;
  }
  // Tested before counting, so a limit of 100 lets 100 lines be tried and stops the step after
  // them.
  if (safetyCount_ >= safetyLimit_) {
    ScriptPrintMessage("SCRIPT ERROR (Safety Mechanism): Reached safety value of %d", safetyLimit_);
    done_ = 1;
    return nullptr;
  }
  ++safetyCount_;
  return ExecuteBuiltInCommand(FetchNextScriptLine());
}

CScriptLine* CScriptEngine::ExecuteBuiltInCommand(CScriptLine* line) {
  if (!line) return nullptr;
  // The last result is saved before the reset, so the coming statement can still read how the
  // previous one ended.
  prevEndState = endState;
  endState = kScriptNorm;
  if (!IsBuiltInScriptCode(line->code)) return line;
  // The table is indexed by distance from the first built-in code, so its order must follow the
  // codes.
  const BuiltIn statement = kBuiltIns[line->code - kFirstBuiltInCode];
  (this->*statement)(*line);
  return nullptr;
}

CScriptLine* CScriptEngine::FetchNextScriptLine() {
  if (done_) return nullptr;
  if (!program_ || nextPos_ >= lineCount_) {
    done_ = 1;
    return nullptr;
  }
  auto* line = static_cast<CScriptLine*>(program_->GetAt(nextPos_));
  // An empty slot ends the run; it is not skipped.
  if (!line) {
    done_ = 1;
    return nullptr;
  }
  // The position moves on before the statement runs, so a jump made by the statement is not
  // overwritten, and curPos_ still names the running line for error messages.
  curPos_ = nextPos_;
  ++nextPos_;
  return line;
}

// Walks from one slot up (step 1) or down (step -1) and gives the first filled slot with the ID,
// or -1. With duplicate IDs the nearest in that direction wins.
int CScriptEngine::FindSlot(std::uint16_t id, int from, int step) const {
  if (!program_) return -1;
  int count = program_->GetCount();
  int i = from;
  for (; i >= 0 && i < count; i += step) {
    if (program_->GetIDAt(i) == id && program_->GetAt(i)) break;
  }
  // Each slot looked at is a unit of the run's work.
  bool found = i >= 0 && i < count;
  // Going down from slot 5 to a match in slot 2 costs 3 + 1 = 4 units; without a match the walk
  // ends at -1 and costs 6.
  workCount_ += static_cast<std::int64_t>(i - from) * step + (found ? 1 : 0);
  return found ? i : -1;
}

// A failed search (-1) leaves the position alone. Moving curPos_ too makes a following N or P
// search start from the target.
int CScriptEngine::JumpToSlot(int slot) {
  if (slot < 0) return 0;
  nextPos_ = slot;
  curPos_ = slot;
  return 1;
}

CScriptLine* CScriptEngine::GetScriptLineByID(std::uint16_t id) const {
  if (id == 0 || !program_) return nullptr;
  int slot = FindSlot(id, 0, 1);
  return slot < 0 ? nullptr : static_cast<CScriptLine*>(program_->GetAt(slot));
}

// Tag 0 ends the run and counts as success. Without a program the tag is only stored in
// pendingTag.
int CScriptEngine::GotoScriptTag(std::uint16_t tag) {
  if (tag == 0) {
    done_ = 1;
    return 1;
  }
  if (!program_) {
    pendingTag = tag;
    return 1;
  }
  return JumpToSlot(FindSlot(tag, 0, 1));
}

int CScriptEngine::GotoScriptTagText(const char* text) {
  if (!text) text = "";
  int step = 0;
  if (text[0] == 'N') step = 1;
  if (text[0] == 'P') step = -1;
  // A text without digits reads as 0 and so ends the run.
  if (step == 0) return GotoScriptTag(static_cast<std::uint16_t>(ScriptTextToInt(text)));
  auto id = static_cast<std::uint16_t>(ScriptTextToInt(text + 1));
  if (id == 0) {
    done_ = 1;
    return 1;
  }
  if (!program_) {
    pendingTag = id;
    return 1;
  }
  // The search includes the current line: "P20" at slot 7 looks at slots 7, 6, 5 and so on.
  return JumpToSlot(FindSlot(id, curPos_, step));
}

// The number printed is the slot position counted from 0, not the line ID.
void CScriptEngine::PrintScriptErrorLine() const { ScriptPrintMessage("SCRIPT ERROR: Line %d", curPos_); }

void CScriptEngine::ReportFailure(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  // The finished text is passed as data, so percent signs that came in with it are not formatted
  // again.
  ScriptPrintMessage("%s", text);
  EndWithError();
}

// Does not set done_, so this alone does not stop the run.
void CScriptEngine::EndWithError() {
  endState = kScriptError;
  PrintScriptErrorLine();
}

// Discards all present keywords, even when the new slots cannot be allocated; the list is then
// empty and the result 0.
int CScriptEngine::InitKeyWordList(int n) {
  if (n <= 0) n = kDefaultKeyWordSlots;
  keywords_.clear();
  keywords_.shrink_to_fit();
  try {
    keywords_.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    keywords_.clear();
    return 0;
  }
  return 1;
}

// The first empty slot takes the word and ends the search, while an equal word met before it only
// gets the new tag.
int CScriptEngine::AddKeyWord(const char* text, std::uint16_t tag) {
  if (!text) text = "";
  if (keywords_.empty() && !InitKeyWordList(kDefaultKeyWordSlots)) {
    ScriptPrintMessage("ERROR (AddKeyWord): Init failed");
    return 0;
  }
  for (std::unique_ptr<CScriptKeyword>& slot : keywords_) {
    ++workCount_;
    if (!slot) {
      CScriptKeyword* keyword = new (std::nothrow) CScriptKeyword;
      if (!keyword) {
        ScriptPrintMessage("ERROR (AddKeyWord): Could not create new keyword object");
        return 0;
      }
      slot.reset(keyword);
      slot->text = text;
      slot->tag = tag;
      return 1;
    }
    workCount_ += KeyWordLengthCost(*slot);
    if (EqualNoCaseN(slot->text.c_str(), text, 0)) {
      slot->tag = tag;
      return 1;
    }
  }
  ScriptPrintMessage("ERROR (AddKeyWord): List full, could not add keyword");
  return 0;
}

// The first match in slot order wins, so a keyword "*" hides every one after it. 0 means no match.
std::uint16_t CScriptEngine::FindKeyWord(const char* text) const {
  if (!text) return 0;
  for (const std::unique_ptr<CScriptKeyword>& slot : keywords_) {
    ++workCount_;
    if (!slot) continue;
    workCount_ += KeyWordLengthCost(*slot);
    if (MatchKeyWord(text, slot->text.c_str())) return slot->tag;
  }
  return 0;
}

int CScriptEngine::MatchKeyWord(const char* input, const char* keyword) {
  if (!input || !keyword) return 0;
  for (;; ++input, ++keyword) {
    // Tested before the input's end, so "HEL*" matches "hel" as well as "hello". Anything after
    // the star is ignored.
    if (*keyword == '*') return 1;
    if (UpperLetter(*input) != UpperLetter(*keyword)) return 0;
    // Both characters are equal here, so both texts end together; "HELLO" does not match "hello
    // there".
    if (*input == '\0') return 1;
  }
}

// Only the first line with the ID is looked at, even if a Def line with the same ID follows.
const CScriptLine* CScriptEngine::FindDefLine(std::uint16_t id) const {
  const CScriptLine* line = GetScriptLineByID(id);
  return (line && line->code == kCmdDef) ? line : nullptr;
}

const char* CScriptEngine::GetDefLineArg(std::uint16_t id, int index) const {
  const CScriptLine* line = FindDefLine(id);
  return line ? line->GetScriptLineArg(index) : nullptr;
}

const char* CScriptEngine::ResolveScriptArg(const CScriptLine* line, int index) const {
  if (!line) return nullptr;
  const char* text = line->GetScriptLineArg(index);
  if (!text || text[0] != '$') return text;
  std::int32_t id = ScriptTextToInt(text + 1);
  // Checked before the cast to 16 bits, so that "$65537" does not turn into ID 1.
  if (id < 1 || id > 65535) return text;
  const char* value = GetDefLineArg(static_cast<std::uint16_t>(id), 0);
  return value ? value : text;
}

// Without copy the line owns the text only when the result is 1; on 0 it stays with the caller.
// With copy the caller keeps it either way.
int CScriptEngine::SetDefLineArg(std::uint16_t id, int index, char* text, int copy) {
  auto* line = const_cast<CScriptLine*>(FindDefLine(id));
  if (!line) return 0;
  return copy ? line->SetScriptLineArgCopy(index, text) : line->SetScriptLineArg(index, text);
}

// Names must match in upper case. Other text is read as a number cut to its low byte, so "260"
// gives 4 and a word without digits gives 0, which is NORM.
std::uint8_t CScriptEngine::ParseScriptState(const char* text) {
  if (!text) return kScriptNorm;
  for (const StateName& row : kScriptStateNames) {
    if (std::strcmp(row.name, text) == 0) return row.value;
  }
  return static_cast<std::uint8_t>(ScriptTextToInt(text) & 0xFF);
}
