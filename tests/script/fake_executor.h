// Test support for the script tests: a command executor that records the game commands handed to it.
#pragma once

#include <string>
#include <vector>

#include "script/script_line.h"
#include "script/script_run.h"

// Records each game command as "code:arg0,arg1"; the command whose code equals failCode fails, and one
// with code setStateCode sets the end state to its first argument (as a nested run would).
class FakeExecutor : public CScriptCommandExecutor {
 public:
  int ExecuteScriptCommand(CScriptEngine& engine, CScriptLine& line) override {
    std::string entry = std::to_string(line.code) + ":";
    for (int i = 0; i < line.GetScriptLineArgCount(); ++i) {
      if (i) entry += ",";
      const char* a = line.GetScriptLineArg(i);
      entry += a ? a : "";
    }
    commands.push_back(entry);
    if (line.code == setStateCode && line.GetScriptLineArgCount() > 0) {
      engine.endState = CScriptEngine::ParseScriptState(line.GetScriptLineArg(0));
    }
    return line.code == failCode ? 0 : 1;
  }

  std::vector<std::string> commands;
  int failCode = -1;
  int setStateCode = -1;
};
