// Tests of the game's script command executor: commands not built yet and codes without a command fail.
#include "script_commands/game_script_executor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "script/command_table.h"
#include "script/fake_script_console.h"
#include "script/script_line.h"
#include "script/script_test_folder.h"
#include "script_commands/unbuilt_script_commands.h"

// Each word of a command not built yet stops the run naming it as not available, then the error line giving
// its position; the line after it never runs.
TEST(GameScriptExecutor, ACommandNotBuiltFailsTheRunNamingItsLine) {
  ScriptTestFolder folder;
  CGameScriptExecutor executor;
  std::set<int> covered;
  for (const CScriptCommandName& word : GetScriptCommandTable()) {
    if (!IsUnbuiltScriptCommand(word.code)) continue;
    FakeScriptConsole console;
    CScriptEngine engine;
    ProgramHolder program(
        folder.Load("SCRIPT: 3\n5 Message before\n12 " + std::string(word.name) + " 1 2\n20 Message after\n"));
    ASSERT_NE(program.get(), nullptr) << word.name << ": " << console.out;
    EXPECT_EQ(RunScriptProgram(engine, program.get(), executor), 0) << word.name;
    EXPECT_EQ(console.out, "before\nSCRIPT ERROR (" + std::string(GetScriptCommandName(word.code)) +
                               "): Not available\nSCRIPT ERROR: Line 1\n");
    EXPECT_EQ(engine.endState, kScriptError) << word.name;
    covered.insert(word.code);
  }
  EXPECT_EQ(covered.size(), GetUnbuiltScriptCommands().size());
}

TEST(GameScriptExecutor, AConsoleLineNotBuiltFailsWithoutALineID) {
  if (GetUnbuiltScriptCommands().empty()) GTEST_SKIP() << "every command is built";
  FakeScriptConsole console;
  CScriptEngine engine;
  CGameScriptExecutor executor;
  CScriptLine line;
  line.code = GetUnbuiltScriptCommands().front();
  EXPECT_EQ(RunScriptLine(engine, line, executor), 0);
  EXPECT_EQ(console.out, "SCRIPT ERROR (" + std::string(GetScriptCommandName(line.code)) +
                             "): Not available\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(engine.endState, kScriptError);
}

// "Test" is a word without an action, and 99 and 187 are numbers no word has.
TEST(GameScriptExecutor, ACodeWithoutACommandIsAnInvalidCommand) {
  for (std::uint16_t code : {std::uint16_t{kCmdTest}, std::uint16_t{99}, std::uint16_t{187}}) {
    FakeScriptConsole console;
    CScriptEngine engine;
    CGameScriptExecutor executor;
    CScriptLine line;
    line.code = code;
    EXPECT_EQ(RunScriptLine(engine, line, executor), 0) << code;
    EXPECT_EQ(console.out, "SCRIPT ERROR: Invalid command (" + std::to_string(code) + ")\nSCRIPT ERROR: Line 0\n");
    EXPECT_EQ(engine.endState, kScriptError) << code;
  }
}
