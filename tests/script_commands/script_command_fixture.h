// A game on a small overhead map that runs script text through the game's executor: the fixture of the game
// command tests. What the commands and the runner print is read back as one text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "script/script_engine.h"
#include "script/script_line.h"
#include "script/script_run.h"
#include "script/script_test_folder.h"
#include "script_commands/game_script_executor.h"
#include "support/console_capture.h"
#include "world/world_fixture.h"

namespace commandtest {

class CommandTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InstallMap(8, 8);
  }

  // Runs a program of the lines (each "ID word arguments") on the game; what was printed.
  std::string RunProgram(const std::string& lines, int* result = nullptr) {
    int slots = 0;
    for (char c : lines) slots += c == '\n';
    ProgramHolder program(folder.Load("SCRIPT: " + std::to_string(slots) + "\n" + lines));
    EXPECT_NE(program.get(), nullptr) << console.Take();
    CGameScriptExecutor executor(&game);
    const int ran = program.get() ? RunScriptProgram(engine, program.get(), executor) : -1;
    // The program goes with this scope; the runner keeps its end state for the test to read.
    engine.AttachScriptProgram(nullptr);
    if (result) *result = ran;
    return console.Take();
  }

  // One statement as the first line (ID 1) of a program, followed by "after" (ID 2, which must not run when
  // the statement failed) and the extra lines.
  std::string Run(const std::string& statement, int* result = nullptr, const std::string& extra = "") {
    return RunProgram("1 " + statement + "\n2 Message after\n3 BREAK\n" + extra, result);
  }

  // The statement run as one line outside a program, as consoles and plug-ins run it, on lineEngine.
  std::string RunOneLine(const std::string& statement, int* result = nullptr) {
    ProgramHolder program(folder.Load("SCRIPT: 1\n1 " + statement + "\n"));
    EXPECT_NE(program.get(), nullptr) << console.Take();
    CGameScriptExecutor executor(&game);
    int ran = -1;
    if (program.get()) {
      auto* line = static_cast<CScriptLine*>(program.get()->GetAt(0));
      ran = RunScriptLine(lineEngine, *line, executor);
    }
    if (result) *result = ran;
    return console.Take();
  }

  ScriptTestFolder folder;
  ConsoleCapture console;
  CScriptEngine engine;
  // Never given a program.
  CScriptEngine lineEngine;
};

}  // namespace commandtest
