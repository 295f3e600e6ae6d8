// Tests of the run loops and of the sample scenario's first script.
#include "script/script_run.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_executor.h"
#include "fake_script_console.h"
#include "script/script_loader.h"
#include "script_test_folder.h"

namespace {

const std::string kInnkeeperScript = std::string(ORVANEL_GAME_DIR) + "/DATA1/script1.dat";

}  // namespace

TEST(ScriptRun, TheInnkeeperGreetsAndTalks) {
  FakeScriptConsole console;
  CScriptEngine engine;
  FakeExecutor executor;
  ProgramHolder program(LoadScriptFile(kInnkeeperScript.c_str(), 1));
  ASSERT_NE(program.get(), nullptr) << console.out;
  console.lines = {"name", "room", "Room", "weather", "_aside", "bye"};
  console.keys = {'Y', 'N'};
  EXPECT_EQ(RunScriptProgram(engine, program.get(), executor), 1);
  EXPECT_EQ(console.out,
            "The innkeeper of the Lantern Rest looks up from the hearth.\n"
            "'Welcome, traveller. Warm yourself by the fire.'\n"
            "> 'They call me Hesk. I have kept this hearth for twenty winters.'\n"
            "> 'A room is five silver a night. Will you take one?'\n"
            "YES\n"
            "> 'A room is five silver a night. Will you take one?'\n"
            "NO\n"
            "'Another time, then.'\n"
            "> 'I know nothing of that. Ask me of my name, my job or a room.'\n"
            "> > 'Safe roads, traveller.'\n");
  EXPECT_EQ(executor.commands, (std::vector<std::string>{"23:'The room at the top of the stair is yours.',-NL"}));
  EXPECT_TRUE(engine.IsScriptDone());
  EXPECT_EQ(engine.endState, 0);

  // An empty answer ends the talk with the farewell as well; "!EXIT" ends it without one.
  console.out.clear();
  console.lines = {""};
  RunScriptProgram(engine, program.get(), executor);
  EXPECT_EQ(console.out.substr(console.out.size() - 27), "> 'Safe roads, traveller.'\n");
  console.out.clear();
  console.lines = {"!EXIT"};
  RunScriptProgram(engine, program.get(), executor);
  EXPECT_EQ(console.out.substr(console.out.size() - 5), ".'\n> ");
}

TEST(ScriptRun, GameCommandsMaySetTheRunsEndState) {
  FakeScriptConsole console;
  ScriptTestFolder folder;
  CScriptEngine engine;
  FakeExecutor executor;
  executor.setStateCode = 179;  // a nested run's end state, as "Script" hands it back
  ProgramHolder program(folder.Load("SCRIPT: 4\n1 Script INC\n2 CheckState INC 4\n3 Message no\n4 Script TRM\n"));
  ASSERT_NE(program.get(), nullptr);
  EXPECT_EQ(RunScriptProgram(engine, program.get(), executor), 1);
  EXPECT_EQ(console.out, "");
  EXPECT_EQ(engine.endState, 4);
  EXPECT_EQ(executor.commands, (std::vector<std::string>{"179:INC", "179:TRM"}));
}
