// The script runner: one run of a program, its position, end state, safety count, waits and keywords.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/console.h"
#include "script/command_table.h"
#include "script/script_loader.h"
#include "script/script_records.h"

class CScriptLine;

// End states of a statement and of a run.
enum EScriptState : std::uint8_t {
  kScriptNorm = 0,
  kScriptError = 1,
  kScriptAbort = 2,
  kScriptInc = 3,
  kScriptTrm = 4,
  kScriptRestart = 5,
  kScriptEnd = 6,
};

inline constexpr std::int32_t kDefaultScriptSafety = 100;
// The second ceiling of a run, which no statement can lift: units of work (a step, a wait step, a keyword or a
// jump slot scanned) since the player was last asked for input or the turn's run began. Far above any real
// script, and low enough that a run that reaches it still ends well within a second.
inline constexpr std::int64_t kScriptWorkCeiling = 20'000'000;
inline constexpr int kDefaultKeyWordSlots = 64;

class CScriptEngine {
 public:
  CScriptEngine();
  ~CScriptEngine();
  CScriptEngine(const CScriptEngine&) = delete;
  CScriptEngine& operator=(const CScriptEngine&) = delete;

  void ResetScriptEngine();
  // The program is borrowed; its slot count becomes the line count and raises the safety limit to it.
  void AttachScriptProgram(CScriptProgram* program);
  // Lets go of the program after a run; the end state, keywords and pending tag stay for whoever asks next.
  void DetachScriptProgram();
  void SetScriptSafety(std::int32_t limit);
  void ResetScriptSafetyCount() { safetyCount_ = 0; }
  // Waiting for the player and the start of a turn's run give a script a fresh allowance of work.
  void ResetScriptWorkCount() { workCount_ = 0; }

  // One step: the line for the command executor, or null (a built-in statement ran, a wait, or the end).
  CScriptLine* StepScriptEngine();
  // Runs a built-in statement and gives null, or gives the line back for a game command.
  CScriptLine* ExecuteBuiltInCommand(CScriptLine* line);
  CScriptLine* FetchNextScriptLine();
  CScriptLine* GetScriptLineByID(std::uint16_t id) const;

  int GotoScriptTag(std::uint16_t tag);
  // A number, or "N" / "P" and a number searching forward / backward from the current line.
  int GotoScriptTagText(const char* text);
  void EndScript() { done_ = 1; }
  int IsScriptDone() const { return done_; }
  int IsScriptWaiting() const { return waitCount_ != 0; }
  void PrintScriptErrorLine() const;

  int InitKeyWordList(int n);
  // Keeps its own copy of the word.
  int AddKeyWord(const char* text, std::uint16_t tag);
  std::uint16_t FindKeyWord(const char* text) const;
  static int MatchKeyWord(const char* input, const char* keyword);

  // The Def line of the ID, null when the line is missing or of another statement.
  const CScriptLine* FindDefLine(std::uint16_t id) const;
  const char* GetDefLineArg(std::uint16_t id, int index) const;
  const char* ResolveScriptArg(const CScriptLine* line, int index) const;
  // Takes the text over, or stores a copy when copy is set.
  int SetDefLineArg(std::uint16_t id, int index, char* text, int copy);
  static std::uint8_t ParseScriptState(const char* text);

  // The conversation input loop; always 1.
  int ConvInput();

  CScriptProgram* GetProgram() const { return program_; }
  std::int32_t GetLineCount() const { return lineCount_; }
  std::int32_t GetNextPos() const { return nextPos_; }
  std::int32_t GetCurrentPos() const { return curPos_; }
  std::int32_t GetSafetyCount() const { return safetyCount_; }
  std::int32_t GetSafetyLimit() const { return safetyLimit_; }
  std::int32_t GetWaitCount() const { return waitCount_; }
  std::int64_t GetWorkCount() const { return workCount_; }
  int GetKeyWordSlotCount() const { return static_cast<int>(keywords_.size()); }
  const std::string& GetPrompt() const { return prompt_; }
  const std::string& GetReply() const { return reply_; }

  // Read and written by the command executors.
  std::uint8_t endState = kScriptNorm;
  std::uint8_t prevEndState = kScriptNorm;
  std::uint16_t pendingTag = 0;

  // Prints a statement's failure (bounded; data text goes in through "%s"), sets ERROR and names the line:
  // the one error exit of built-in statements and game commands alike.
  void ReportFailure(const char* format, ...) ORVANEL_PRINTF(2, 3);
  // The same exit after the failure's message was printed elsewhere: ERROR and the line.
  void EndWithError();

 private:
  using BuiltIn = void (CScriptEngine::*)(const CScriptLine& line);
  static const BuiltIn kBuiltIns[kLastBuiltInCode - kFirstBuiltInCode + 1];

  int FindSlot(std::uint16_t id, int from, int step) const;
  // Stops the run with the safety message once the work since the last input passes the ceiling.
  bool ReachedWorkCeiling();
  // Before the player is asked: both the safety count and the work allowance start again.
  void ResetCountsForInput() {
    ResetScriptSafetyCount();
    ResetScriptWorkCount();
  }
  int JumpToSlot(int slot);
  void DoNoop(const CScriptLine& line);
  void DoBreak(const CScriptLine& line);
  void DoGoto(const CScriptLine& line);
  void DoWaitTurns(const CScriptLine& line);
  void DoWaitTime(const CScriptLine& line);
  void DoMessage(const CScriptLine& line);
  void DoDebug(const CScriptLine& line);
  void DoAddKeyWords(const CScriptLine& line);
  void DoKeyWord(const CScriptLine& line);
  void DoConvInput(const CScriptLine& line);
  void DoKeyInput(const CScriptLine& line);
  void DoStringInput(const CScriptLine& line);
  void DoVerify(const CScriptLine& line);
  void DoPause(const CScriptLine& line);
  void DoRandom(const CScriptLine& line);
  void DoCRandom(const CScriptLine& line);
  void DoCheckState(const CScriptLine& line);
  void DoSetSafety(const CScriptLine& line);
  void DoInitKWList(const CScriptLine& line);
  void DoDef(const CScriptLine& line);
  void DoTime(const CScriptLine& line);
  void DoPing(const CScriptLine& line);

  CScriptProgram* program_ = nullptr;
  std::int32_t lineCount_ = 0;
  std::int32_t nextPos_ = 0;
  std::int32_t curPos_ = 0;
  std::uint8_t done_ = 0;
  // 32 bits, so that the limit raised to a program's slot count never wraps.
  std::int32_t safetyCount_ = 0;
  std::int32_t safetyLimit_ = kDefaultScriptSafety;
  std::int32_t waitCount_ = 0;
  // Charged by lookups as well, which change nothing else.
  mutable std::int64_t workCount_ = 0;
  std::vector<std::unique_ptr<CScriptKeyword>> keywords_;
  std::string prompt_ = "> ";
  std::string reply_ = "Huh?";
};
