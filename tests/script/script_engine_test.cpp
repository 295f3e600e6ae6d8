// Tests of the script runner: stepping, jumps, the safety limit, waits, keywords, Def lines and end states.
#include "script/script_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_executor.h"
#include "fake_script_console.h"
#include "script/command_table.h"
#include "script/script_line.h"
#include "script/script_run.h"
#include "script_test_folder.h"

namespace {

class ScriptEngineTest : public ::testing::Test {
 protected:
  // Loads the text (after a "SCRIPT:" line of the given capacity) and runs it to its end.
  int Run(int capacity, const std::string& body) {
    program_.reset(folder.Load("SCRIPT: " + std::to_string(capacity) + "\n" + body));
    EXPECT_NE(program_.get(), nullptr) << console.out;
    return RunScriptProgram(engine, program_.get(), executor);
  }
  CScriptProgram* Program() { return program_.get(); }

  FakeScriptConsole console;
  ScriptTestFolder folder;
  CScriptEngine engine;
  FakeExecutor executor;

 private:
  struct Free {
    void operator()(CScriptProgram* p) const { FreeScriptProgram(p); }
  };
  std::unique_ptr<CScriptProgram, Free> program_;
};

// A program of n NOOP lines in the given number of slots, built in memory, with line IDs 1 to n.
CScriptProgram* MakeNoopProgram(int n, int slots) {
  auto* program = new CScriptProgram;
  program->Init(slots, 0);
  for (int i = 0; i < n; ++i) {
    auto* line = new CScriptLine;
    line->code = kCmdNoop;
    program->Add(static_cast<std::uint16_t>(i + 1), line);
  }
  return program;
}

std::string Repeat(const std::string& text, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

// "AddKeyWords" with n distinct words and their tags.
std::string AddKeyWordsLine(int id, int n) {
  std::string line = std::to_string(id) + " AddKeyWords";
  for (int i = 0; i < n; ++i) line += " w" + std::to_string(i) + " " + std::to_string(i + 1);
  return line + "\n";
}

// Ends the run after a number of game commands, as a script that finally reaches its goal would.
class EndAfterCommands : public CScriptCommandExecutor {
 public:
  explicit EndAfterCommands(int n) : left_(n) {}
  int ExecuteScriptCommand(CScriptEngine& engine, CScriptLine&) override {
    if (--left_ == 0) engine.EndScript();
    return 1;
  }

 private:
  int left_;
};

}  // namespace

TEST_F(ScriptEngineTest, RunsInSlotOrderAndHandsGameCommandsBack) {
  EXPECT_EQ(Run(10, "5 CM one\n3 Sound 2 -X\n9 Message shown\n"), 1);
  EXPECT_EQ(executor.commands, (std::vector<std::string>{"23:one", "24:2,-X"}));
  EXPECT_EQ(console.out, "shown\n");
  EXPECT_TRUE(engine.IsScriptDone());
  EXPECT_EQ(engine.GetCurrentPos(), 2);  // stopped at the first empty slot
  EXPECT_EQ(engine.endState, kScriptNorm);
}

TEST_F(ScriptEngineTest, AFailingGameCommandEndsTheRun) {
  executor.failCode = 24;
  EXPECT_EQ(Run(5, "1 Sound 1\n2 Message never\n"), 0);
  EXPECT_EQ(console.out, "");
}

TEST_F(ScriptEngineTest, SafetyStopsEndlessLoops) {
  Run(3, "1 NOOP\n2 NOOP\n3 GOTO 1\n");
  EXPECT_EQ(console.out, "SCRIPT ERROR (Safety Mechanism): Reached safety value of 100\n");
  EXPECT_TRUE(engine.IsScriptDone());

  // A program with more slots than the default raises the limit to its slot count.
  console.out.clear();
  Run(150, "1 NOOP\n2 GOTO 1\n");
  EXPECT_EQ(console.out, "SCRIPT ERROR (Safety Mechanism): Reached safety value of 150\n");

  console.out.clear();
  Run(5, "1 SetSafety 0\n2 Message never\n");
  EXPECT_EQ(console.out, "SCRIPT ERROR (Safety Mechanism): Reached safety value of 0\n");

  console.out.clear();
  Run(5, "1 SetSafety 3\n2 NOOP\n3 NOOP\n4 NOOP\n5 Message never\n");
  EXPECT_EQ(console.out, "SCRIPT ERROR (Safety Mechanism): Reached safety value of 3\n");
}

TEST_F(ScriptEngineTest, NoStatementLiftsTheWorkCeiling) {
  const std::string ceiling =
      "SCRIPT ERROR (Safety Mechanism): Reached safety value of " + std::to_string(kScriptWorkCeiling) + "\n";
  const std::string scripts[] = {
      "90 SetSafety 5\n91 GOTO 90\n",
      "1 SetSafety 65535\n2 WaitTurns 65535\n3 GOTO 1\n",
      // 128 keywords added again on every round: each pair scans the words before it.
      "1 InitKWList 128\n2 SetSafety 65535\n" + AddKeyWordsLine(3, 128) + "4 GOTO 3\n",
      // Each round jumps over 60,000 lines, and a jump looks at every slot before its target.
      "1 SetSafety 65535\n2 GOTO 9\n" + Repeat("5 NOOP\n", 60000) + "9 GOTO 1\n",
  };
  for (const std::string& script : scripts) {
    console.out.clear();
    EXPECT_EQ(Run(60010, script), 1);
    EXPECT_EQ(console.out, ceiling) << script.substr(0, 60);
    EXPECT_TRUE(engine.IsScriptDone());
    EXPECT_GT(engine.GetWorkCount(), kScriptWorkCeiling);
  }
}

TEST_F(ScriptEngineTest, ALongScriptThatRearmsTheSafetyRunsToItsEnd) {
  // 150,000 statements, well past any single safety limit, and far below the ceiling.
  EndAfterCommands executor(50000);
  ProgramHolder p(folder.Load("SCRIPT: 3\n1 SetSafety 65535\n2 CM tick\n3 GOTO 1\n"));
  EXPECT_EQ(RunScriptProgram(engine, p.get(), executor), 1);
  EXPECT_EQ(console.out, "");
  EXPECT_TRUE(engine.IsScriptDone());
}

TEST_F(ScriptEngineTest, WaitingForThePlayerOrANewTurnRenewsTheWorkAllowance) {
  const std::string keywords = "1 InitKWList 128\n" + AddKeyWordsLine(2, 128);
  Run(8, keywords + "3 NOOP\n");
  const std::int64_t heavy = engine.GetWorkCount();
  EXPECT_GT(heavy, 8000);
  for (const char* wait : {"DoStringInput", "Verify 1", "DoConvInput"}) {
    Run(8, keywords + "3 " + wait + "\n4 NOOP\n");
    EXPECT_LT(engine.GetWorkCount(), 10) << wait;  // the line after it and the step that finds the end
  }

  ProgramHolder p(folder.Load("SCRIPT: 8\n" + keywords + "3 WaitTurns 2\n4 NOOP\n"));
  engine.ResetScriptEngine();
  engine.AttachScriptProgram(p.get());
  RunScriptTurn(engine, executor);
  EXPECT_GT(engine.GetWorkCount(), 8000);
  RunScriptTurn(engine, executor);
  EXPECT_EQ(engine.GetWorkCount(), 1);  // the step that counted the wait down

  // Every answer of a conversation is a wait of its own: a long talk over a large list never stops.
  console.out.clear();
  console.lines.assign(400, "hello");
  console.lines.push_back("");
  Run(4, "1 InitKWList 65535\n2 DoConvInput\n3 Message done\n");
  EXPECT_EQ(console.out.find("Safety"), std::string::npos);
  EXPECT_EQ(console.out.substr(console.out.size() - 7), "> done\n");
}

TEST_F(ScriptEngineTest, AProgramOfMoreThan32767SlotsRunsToItsEnd) {
  // One slot stays empty: the run ends there, one step before the limit would be reached.
  CScriptProgram* program = MakeNoopProgram(40000, 40001);
  EXPECT_EQ(RunScriptProgram(engine, program, executor), 1);
  EXPECT_EQ(engine.GetSafetyLimit(), 40001);
  EXPECT_EQ(engine.GetCurrentPos(), 39999);
  EXPECT_EQ(console.out, "");
  FreeScriptProgram(program);
}

TEST_F(ScriptEngineTest, AttachNeverLowersTheSafetyLimit) {
  engine.SetScriptSafety(500);
  CScriptProgram* program = MakeNoopProgram(3, 3);
  engine.AttachScriptProgram(program);
  EXPECT_EQ(engine.GetSafetyLimit(), 500);
  EXPECT_EQ(engine.GetLineCount(), 3);
  engine.AttachScriptProgram(nullptr);
  EXPECT_EQ(engine.GetProgram(), nullptr);
  EXPECT_EQ(engine.GetLineCount(), 3);
  FreeScriptProgram(program);
}

TEST_F(ScriptEngineTest, JumpsByNumberAndByDirection) {
  // Slots: 0:10 1:20 2:10 3:30 4:10 ...
  Run(12,
      "10 GOTO 30\n"
      "20 Message wrong\n"
      "10 Message second-ten\n"
      "30 GOTO N10\n"
      "10 Message forward-ten\n"
      "40 GOTO P10\n");
  // GOTO 30 from slot 0; N10 from slot 3 finds slot 4; slot 5 P10 finds slot 4 again, looping until safety.
  EXPECT_EQ(console.out.substr(0, 26), "forward-ten\nforward-ten\nfo");

  struct Case {
    const char* tag;
    bool done;
  } cases[] = {{"abc", true}, {"0", true}, {"N0", true}, {"n5", true}, {"p5", true}};
  for (const Case& c : cases) {
    console.out.clear();
    Run(4, std::string("1 GOTO ") + c.tag + "\n2 Message after\n");
    EXPECT_EQ(console.out, "") << c.tag;
  }
}

TEST_F(ScriptEngineTest, ForwardJumpToItsOwnIdFindsItself) {
  Run(3, "7 SetSafety 5\n8 GOTO N8\n");
  // The GOTO line jumps to itself until the limit of 5 is reached.
  EXPECT_EQ(console.out, "SCRIPT ERROR (Safety Mechanism): Reached safety value of 5\n");
  EXPECT_EQ(engine.GetCurrentPos(), 1);
}

TEST_F(ScriptEngineTest, ErrorsNameTheSlotAndCheckStateSeesOnlyTheNextLine) {
  Run(10,
      "90 NOOP\n"
      "91 NOOP\n"
      "92 NOOP\n"
      "93 NOOP\n"
      "77 GOTO 999\n"
      "78 CheckState ERROR 100\n"
      "79 Message no-jump\n"
      "100 Message jumped\n");
  EXPECT_EQ(console.out, "SCRIPT ERROR (GOTO): Invalid tag 999\nSCRIPT ERROR: Line 4\njumped\n");

  console.out.clear();
  Run(10,
      "1 GOTO 999\n"
      "2 NOOP\n"
      "3 CheckState ERROR 100\n"
      "4 CheckState !NORM 100\n"
      "5 Message stayed\n"
      "100 Message jumped\n");
  EXPECT_EQ(console.out, "SCRIPT ERROR (GOTO): Invalid tag 999\nSCRIPT ERROR: Line 0\nstayed\njumped\n");
}

TEST_F(ScriptEngineTest, BreakSetsTheEndState) {
  struct Case {
    const char* line;
    int state;
  } cases[] = {{"1 BREAK\n", 0}, {"1 BREAK ABORT\n", 2}, {"1 BREAK 9\n", 9}, {"1 BREAK RESTART\n", 5},
               {"1 BREAK abort\n", 0}, {"1 BREAK 258\n", 2}};
  for (const Case& c : cases) {
    Run(3, std::string(c.line) + "2 Message never\n");
    EXPECT_EQ(engine.endState, c.state) << c.line;
    EXPECT_EQ(console.out, "");
  }
}

TEST_F(ScriptEngineTest, ParsesStateNamesExactly) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"NORM", 0}, {"ERROR", 1}, {"ABORT", 2}, {"INC", 3},  {"TRM", 4},   {"RESTART", 5},
               {"END", 6},  {"Error", 0}, {"7", 7},     {"-1", 255}, {"300", 44}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(CScriptEngine::ParseScriptState(c.text), c.value) << c.text;
}

TEST_F(ScriptEngineTest, WaitTurnsResumesOnTheThirdLaterTurn) {
  ProgramHolder p(folder.Load("SCRIPT: 5\n1 CM before\n2 WaitTurns 3\n3 CM after\n"));
  engine.AttachScriptProgram(p.get());
  EXPECT_EQ(RunScriptTurn(engine, executor), 1);
  EXPECT_EQ(executor.commands, (std::vector<std::string>{"23:before"}));
  EXPECT_TRUE(engine.IsScriptWaiting());
  RunScriptTurn(engine, executor);
  RunScriptTurn(engine, executor);
  EXPECT_EQ(executor.commands.size(), 1u);
  RunScriptTurn(engine, executor);
  EXPECT_EQ(executor.commands, (std::vector<std::string>{"23:before", "23:after"}));
  EXPECT_TRUE(engine.IsScriptDone());

  // In an ordinary run the wait only spends empty steps; 0 and negative counts do not wait at all.
  for (const char* n : {"3", "0", "-4"}) {
    executor.commands.clear();
    Run(5, std::string("1 WaitTurns ") + n + "\n2 CM after\n");
    EXPECT_EQ(executor.commands, (std::vector<std::string>{"23:after"})) << n;
  }
  ProgramHolder q(folder.Load("SCRIPT: 5\n1 WaitTurns -4\n2 CM after\n"));
  engine.ResetScriptEngine();
  engine.AttachScriptProgram(q.get());
  engine.StepScriptEngine();
  EXPECT_FALSE(engine.IsScriptWaiting());
}

TEST_F(ScriptEngineTest, KeywordsMatchInOrderWithStars) {
  struct Case {
    const char* input;
    const char* keyword;
    int match;
  } cases[] = {
      {"yes", "YES", 1}, {"YES", "yes", 1}, {"ye", "YES", 0},   {"yess", "YES", 0}, {"yonder", "Y*", 1},
      {"y", "Y*", 1},    {"", "*", 1},      {"x*", "X", 0},     {"x*", "X*", 1},    {"", "", 1},
      {"\xe9", "\xc9", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CScriptEngine::MatchKeyWord(c.input, c.keyword), c.match) << c.input << " / " << c.keyword;
  }

  engine.AddKeyWord("YES", 10);
  engine.AddKeyWord("Y*", 20);
  EXPECT_EQ(engine.FindKeyWord("yes"), 10);
  EXPECT_EQ(engine.FindKeyWord("yup"), 20);
  EXPECT_EQ(engine.FindKeyWord("no"), 0);
  EXPECT_EQ(engine.FindKeyWord(nullptr), 0);

  CScriptEngine reversed;
  reversed.AddKeyWord("Y*", 20);
  reversed.AddKeyWord("YES", 10);
  EXPECT_EQ(reversed.FindKeyWord("yes"), 20);

  // The same word in another case replaces the tag.
  EXPECT_EQ(engine.AddKeyWord("yes", 30), 1);
  EXPECT_EQ(engine.FindKeyWord("YES"), 30);
  EXPECT_EQ(engine.GetKeyWordSlotCount(), 64);
}

TEST_F(ScriptEngineTest, KeywordListFillsUp) {
  for (int i = 0; i < 64; ++i) ASSERT_EQ(engine.AddKeyWord(std::string("w").append(std::to_string(i)).c_str(), 1), 1);
  EXPECT_EQ(engine.AddKeyWord("w0", 2), 1);  // an existing word still takes a new tag
  EXPECT_EQ(engine.AddKeyWord("w64", 1), 0);
  EXPECT_EQ(console.out, "ERROR (AddKeyWord): List full, could not add keyword\n");

  console.out.clear();
  std::string body = "1 AddKeyWords";
  for (int i = 0; i < 65; ++i) body += " k" + std::to_string(i) + " 5";
  Run(3, body + "\n");
  EXPECT_EQ(console.out,
            "ERROR (AddKeyWord): List full, could not add keyword\n"
            "SCRIPT ERROR (AddKeyWords): Could not add keyword \"k64\"\n"
            "SCRIPT ERROR: Line 0\n");

  EXPECT_EQ(engine.InitKeyWordList(2), 1);
  EXPECT_EQ(engine.AddKeyWord("a", 1), 1);
  EXPECT_EQ(engine.AddKeyWord("b", 1), 1);
  EXPECT_EQ(engine.AddKeyWord("c", 1), 0);
  EXPECT_EQ(engine.InitKeyWordList(0), 1);
  EXPECT_EQ(engine.GetKeyWordSlotCount(), 64);
  EXPECT_EQ(engine.FindKeyWord("a"), 0);
}

TEST_F(ScriptEngineTest, KeywordsOutliveTheLineTheyCameFrom) {
  auto* line = new CScriptLine;
  line->code = kCmdAddKeyWords;
  line->AllocScriptLineArgs(2);
  line->SetScriptLineArgCopy(0, "BYE");
  line->SetScriptLineArgCopy(1, "40");
  RunScriptLine(engine, *line, executor);
  delete line;
  EXPECT_EQ(engine.FindKeyWord("bye"), 40);
}

TEST_F(ScriptEngineTest, OneLineRunsStoreJumpsAsPending) {
  CScriptLine line;
  line.code = kCmdGoto;
  line.AllocScriptLineArgs(1);
  line.SetScriptLineArgCopy(0, "12");
  EXPECT_EQ(engine.ExecuteBuiltInCommand(&line), nullptr);
  EXPECT_EQ(engine.pendingTag, 12);
  EXPECT_FALSE(engine.IsScriptDone());
  line.SetScriptLineArgCopy(0, "P7");
  EXPECT_EQ(RunScriptLine(engine, line, executor), 1);
  EXPECT_EQ(engine.pendingTag, 7);
  EXPECT_EQ(engine.ExecuteBuiltInCommand(nullptr), nullptr);

  CScriptLine game;
  game.code = 23;
  EXPECT_EQ(engine.ExecuteBuiltInCommand(&game), &game);
  executor.failCode = 23;
  EXPECT_EQ(RunScriptLine(engine, game, executor), 0);
  EXPECT_EQ(engine.pendingTag, 0);
}

TEST_F(ScriptEngineTest, DefLinesHoldValues) {
  ProgramHolder p(folder.Load("SCRIPT: 5\n1 Def first second\n2 CM $1 $2 $9 $ $0 $x\n3 Def\n"));
  engine.AttachScriptProgram(p.get());
  EXPECT_STREQ(engine.GetDefLineArg(1, 1), "second");
  EXPECT_EQ(engine.GetDefLineArg(1, 2), nullptr);
  EXPECT_EQ(engine.GetDefLineArg(2, 0), nullptr);  // not a Def line
  EXPECT_EQ(engine.GetDefLineArg(0, 0), nullptr);
  const CScriptLine* cm = engine.GetScriptLineByID(2);
  ASSERT_NE(cm, nullptr);
  struct Case {
    int index;
    const char* value;
  } cases[] = {{0, "first"}, {1, "$2"}, {2, "$9"}, {3, "$"}, {4, "$0"}, {5, "$x"}};
  for (const Case& c : cases) EXPECT_STREQ(engine.ResolveScriptArg(cm, c.index), c.value) << c.index;
  EXPECT_EQ(engine.ResolveScriptArg(cm, 6), nullptr);

  char own[] = "changed";
  EXPECT_EQ(engine.SetDefLineArg(1, 0, own, 1), 1);
  EXPECT_STREQ(engine.ResolveScriptArg(cm, 0), "changed");
  EXPECT_EQ(engine.SetDefLineArg(1, 5, own, 1), 0);
  EXPECT_EQ(engine.SetDefLineArg(2, 0, own, 1), 0);
  EXPECT_EQ(engine.SetDefLineArg(1, 1, CopyScriptText("owned"), 0), 1);
  EXPECT_STREQ(engine.GetDefLineArg(1, 1), "owned");
  EXPECT_EQ(engine.GetScriptLineByID(0), nullptr);
  engine.AttachScriptProgram(nullptr);
}

TEST_F(ScriptEngineTest, ResetClearsTheRun) {
  Run(5, "1 AddKeyWords a 1\n2 SetSafety 7\n3 DoConvInput \"What?\"\n4 GOTO 999\n");
  engine.ResetScriptEngine();
  EXPECT_FALSE(engine.IsScriptDone());
  EXPECT_EQ(engine.GetProgram(), nullptr);
  EXPECT_EQ(engine.GetSafetyLimit(), 100);
  EXPECT_EQ(engine.GetKeyWordSlotCount(), 0);
  EXPECT_EQ(engine.GetReply(), "Huh?");
  EXPECT_EQ(engine.GetPrompt(), "> ");
  EXPECT_EQ(engine.endState, 0);
  EXPECT_EQ(engine.prevEndState, 0);
  // Stepping a runner without a program ends it.
  EXPECT_EQ(engine.StepScriptEngine(), nullptr);
  EXPECT_TRUE(engine.IsScriptDone());
}
