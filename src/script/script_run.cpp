// Running scripts: the executor interface for game commands, and the loops a caller runs a program with.
#include "script/script_run.h"

#include "framework/message_loop.h"
#include "script/script_line.h"

int RunScriptProgram(CScriptEngine& engine, CScriptProgram* program, CScriptCommandExecutor& executor) {
  engine.ResetScriptEngine();
  engine.AttachScriptProgram(program);
  while (!engine.IsScriptDone() && !IsQuitting()) {
    CScriptLine* line = engine.StepScriptEngine();
    // A null line leaves nothing for the executor, so the loop just steps again; a failed command
    // returns at once.
    if (line && !executor.ExecuteScriptCommand(engine, *line)) return 0;
  }
  return 1;
}

// Attaches no program and does no full reset, so the runner must be set up before the first turn.
int RunScriptTurn(CScriptEngine& engine, CScriptCommandExecutor& executor) {
  engine.ResetScriptSafetyCount();
  engine.ResetScriptWorkCount();
  while (!engine.IsScriptDone() && !IsQuitting()) {
    CScriptLine* line = engine.StepScriptEngine();
    if (line && !executor.ExecuteScriptCommand(engine, *line)) return 0;
    // Tested after the step, so a call that begins while the runner still waits takes one step
    // before it can stop.
    if (engine.IsScriptWaiting()) break;
  }
  return 1;
}

int RunScriptLine(CScriptEngine& engine, CScriptLine& line, CScriptCommandExecutor& executor) {
  engine.pendingTag = 0;
  CScriptLine* back = engine.ExecuteBuiltInCommand(&line);
  // Only a line handed back reaches the executor; null gives 1.
  if (back) return executor.ExecuteScriptCommand(engine, *back);
  return 1;
}
