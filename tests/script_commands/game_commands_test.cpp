// Tests of the game's two command executors: which codes each answers for, what codes without a command give,
// and the script layer's executor handing lines to the game.
#include <gtest/gtest.h>

#include <string>

#include "script/command_table.h"
#include "script_commands/script_command_fixture.h"
#include "script_commands/unbuilt_script_commands.h"

namespace {

using commandtest::CommandTest;

class GameCommandsTest : public CommandTest {
 protected:
  // The line with the code and no arguments, run by one of the game's executors; what was printed.
  std::string Execute(std::uint16_t code, bool second, int* result) {
    CScriptLine line;
    line.code = code;
    CScriptEngine runner;
    *result = second ? game.ExecuteGameCommandEx(runner, &line) : game.ExecuteGameCommand(runner, &line);
    return console.Take();
  }
};

TEST_F(GameCommandsTest, TheWordTestIsAnInvalidCommandNamingItsLine) {
  int result = -1;
  EXPECT_EQ(RunProgram("1 Message before\n2 Test\n3 Message after\n", &result),
            "before\nSCRIPT ERROR: Invalid command (186)\nSCRIPT ERROR: Line 1\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(engine.endState, kScriptError);
}

// The first executor hands every code but 23-98, 109 and 110 to the second, which answers for 100-108 and
// 111-185 only; a code of neither is an invalid command whichever was called.
TEST_F(GameCommandsTest, EachExecutorAnswersForItsOwnCodes) {
  const auto secondOnly = [](std::uint16_t code) {
    return (code >= kCmdStartCircleIterator && code <= kCmdCheckIncap) || (code >= kCmdGiveItem && code <= kCmdParty);
  };
  for (const CScriptCommandName& word : GetScriptCommandTable()) {
    if (IsBuiltInScriptCode(word.code) || !IsUnbuiltScriptCommand(word.code)) continue;
    const std::string notAvailable = "SCRIPT ERROR (" + std::string(GetScriptCommandName(word.code)) +
                                     "): Not available\nSCRIPT ERROR: Line 0\n";
    const std::string invalid =
        "SCRIPT ERROR: Invalid command (" + std::to_string(word.code) + ")\nSCRIPT ERROR: Line 0\n";
    int result = -1;
    EXPECT_EQ(Execute(word.code, false, &result), notAvailable) << word.name;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Execute(word.code, true, &result), secondOnly(word.code) ? notAvailable : invalid) << word.name;
    EXPECT_EQ(result, 0);
  }
  // A built command of the first executor is no command of the second.
  int result = -1;
  EXPECT_EQ(Execute(kCmdCMessage, true, &result), "SCRIPT ERROR: Invalid command (23)\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(Execute(kCmdCMessage, false, &result),
            "SCRIPT ERROR (CMessage): Argument underrun\nSCRIPT ERROR: Line 0\n");
  for (std::uint16_t code : {0, 6, 99, 186, 187, 1000}) {
    for (bool second : {false, true}) {
      EXPECT_EQ(Execute(code, second, &result),
                "SCRIPT ERROR: Invalid command (" + std::to_string(code) + ")\nSCRIPT ERROR: Line 0\n")
          << code;
      EXPECT_EQ(result, 0) << code;
    }
  }
}

TEST_F(GameCommandsTest, ANullLineGoesOn) {
  CScriptEngine runner;
  EXPECT_EQ(game.ExecuteGameCommand(runner, nullptr), 1);
  EXPECT_EQ(game.ExecuteGameCommandEx(runner, nullptr), 1);
  EXPECT_EQ(runner.endState, kScriptNorm);
  EXPECT_EQ(console.Take(), "");
}

// The executor the script layer's loops call runs a line on its game; without a game no command can act.
TEST_F(GameCommandsTest, TheScriptExecutorHandsLinesToItsGame) {
  EXPECT_EQ(RunOneLine("CM hi -NL"), "hi\n");
  ProgramHolder program(folder.Load("SCRIPT: 1\n1 CM hi -NL\n"));
  ASSERT_NE(program.get(), nullptr);
  CGameScriptExecutor withoutGame;
  CScriptEngine runner;
  EXPECT_EQ(RunScriptLine(runner, *static_cast<CScriptLine*>(program.get()->GetAt(0)), withoutGame), 0);
  EXPECT_EQ(console.Take(), "SCRIPT ERROR (CMessage): Not available\nSCRIPT ERROR: Line 0\n");
}

}  // namespace
