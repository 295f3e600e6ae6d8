// Running scripts: the executor interface for game commands, and the loops a caller runs a program with.
#pragma once

#include "script/script_engine.h"

class CScriptLine;

// Carries out the game commands (every code that is not a built-in statement). It may call back into the
// runner: jumps, the end of the script, keywords, Def values, the end state and the error line.
class CScriptCommandExecutor {
 public:
  virtual ~CScriptCommandExecutor() = default;
  // 1 success; 0 a failure that ends the whole run.
  virtual int ExecuteScriptCommand(CScriptEngine& engine, CScriptLine& line) = 0;
};

// A whole run: resets the runner, attaches the program and steps it until it is done or the program is
// quitting. 0 when a game command failed, else 1; the runner's end state is the run's result.
int RunScriptProgram(CScriptEngine& engine, CScriptProgram* program, CScriptCommandExecutor& executor);
// A turn of the per-turn script: steps until the runner is done or waits (WaitTurns); the run resumes on the
// next call, with a fresh safety count and work allowance. 0 when a game command failed.
int RunScriptTurn(CScriptEngine& engine, CScriptCommandExecutor& executor);
// One line on a runner without a program (consoles, plug-ins): the pending tag is cleared first; the end
// state and the pending tag tell the caller what the line did. 0 when the game command failed.
int RunScriptLine(CScriptEngine& engine, CScriptLine& line, CScriptCommandExecutor& executor);
