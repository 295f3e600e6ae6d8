// Script runs on the game object: nesting, the turn script across map changes, script types, failures, the
// redraw after commands, file names a script chose, and the scripts of map entries, exits and the win.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "script/script_line.h"
#include "script/script_run.h"
#include "world/map_files_fixture.h"

namespace worldtest {
namespace {

// The game commands of these tests: the first argument of a line names what the command does; a word without
// an action only goes on. Every command notes its word, its arguments and the script type it ran under.
class TestCommands : public CScriptCommandExecutor {
 public:
  explicit TestCommands(CGame& game) : game_(game) {}
  // Word, type, arguments and line are noted before the action runs, so a nested command's notes
  // come after those of the command that started it, and both lastArgs and lastLine are then the
  // inner one's. An action's return value becomes the command's result: 0 makes the run fail. A
  // word with no action returns 1.
  int ExecuteScriptCommand(CScriptEngine& engine, CScriptLine& line) override {
    std::vector<std::string> args;
    for (int i = 0; i < line.GetScriptLineArgCount(); ++i) {
      const char* arg = line.GetScriptLineArg(i);
      // A null argument is noted as an empty string, since building a std::string from a null
      // pointer is undefined.
      args.push_back(arg ? arg : "");
    }
    const std::string word = args.empty() ? "" : args[0];
    words.push_back(word);
    types.push_back(game_.scriptType);
    lastArgs = args;
    lastLine = &line;
    auto action = actions.find(word);
    return action == actions.end() ? 1 : action->second(engine);
  }

  // Tests add entries here by the word that follows CM in the script, so "CM nest" calls
  // actions["nest"].
  std::map<std::string, std::function<int(CScriptEngine&)>> actions;
  // words and types grow over the whole test; a test that checks them per case has to clear them
  // itself.
  std::vector<std::string> words;
  std::vector<int> types;
  std::vector<std::string> lastArgs;
  // The line of the command running now.
  CScriptLine* lastLine = nullptr;

 private:
  CGame& game_;
};

// Counts whole lines that equal the given one, so "in" does not count a line "inside". The
// comparison adds 0 or 1, and a last line without a newline counts too.
int CountLines(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  int n = 0;
  for (std::string l; std::getline(in, l);) n += l == line;
  return n;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Fixture that puts TestCommands behind the game's script commands and writes scripts and map
// settings into the test's data folder. Scripts are read by the game when run or attached, so a
// test can write or rewrite them between calls.
class ScriptRunsTest : public MapFilesTest {
 protected:
  void SetUp() override {
    MapFilesTest::SetUp();
    // The base SetUp comes first; after it the game calls the fixture's own commands object for
    // each CM line.
    game.commandExecutor = &commands;
    commands.actions["fail"] = [](CScriptEngine&) { return 0; };
    commands.actions["noredraw"] = [this](CScriptEngine&) {
      game.redrawAfterScript = 0;
      return 1;
    };
  }
  // The header is the same for each script, whatever its number of lines; the lines carry their
  // own numbers, which GOTO refers to.
  void WriteScript(const std::string& name, const std::string& lines) const {
    dir.Write("DATA1/" + name, "SCRIPT: 16\n" + lines);
  }
  // Number 5 becomes DATA1/script5.dat, the name under which the run-by-number calls find it.
  void WriteScript(int number, const std::string& lines) const {
    WriteScript("script" + std::to_string(number) + ".dat", lines);
  }
  // Map id, 6 x 4 with its start at 1, 1, and these settings.
  void AddMapWith(int id, const std::string& settings) {
    // The settings are written after the map is added. A second call with the same id gives the
    // map new settings for its next load, which the case loops below rely on.
    AddMap(id, 6, 4, 1, 1);
    WriteMapData(id, settings);
  }

  TestCommands commands{game};
};

// Script 1 runs itself through its nest command. The outer run and seven nested ones make eight,
// each printing "in"; the attempt made by the eighth is refused with 0.
TEST_F(ScriptRunsTest, SevenNestedRunsWorkAndTheEighthIsRefusedWithItsDepth) {
  WriteScript(1, "1 Message in\n2 CM nest\n3 Message out\n");
  std::vector<int> results;
  // The result is stored only once the inner run has returned, which puts the innermost first.
  // Returning 1 even after the refusal lets the run that was refused go on to its "out" line.
  commands.actions["nest"] = [&](CScriptEngine&) {
    results.push_back(game.RunScriptByNumber(1, kScriptTypeNone));
    return 1;
  };
  ConsoleCapture capture;
  EXPECT_EQ(game.RunScriptByNumber(1, kScriptTypeTrigger), 1);
  const std::string text = capture.Take();
  EXPECT_EQ(CountLines(text, "in"), 8);
  // Every outer run goes on after the inner one on its own runner.
  EXPECT_EQ(CountLines(text, "out"), 8);
  EXPECT_EQ(CountLines(text, "ERROR (RunScript): Too many script engine instances nested (8)"), 1);
  EXPECT_EQ(results, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1}));  // the innermost first
  // The depth counts back to 0 as the runs return; a refusal must not leave it raised, or later
  // runs would have fewer levels.
  EXPECT_EQ(game.scriptDepth, 0);
  EXPECT_EQ(game.scriptType, kScriptTypeNone);
}

TEST_F(ScriptRunsTest, TheGamesRunnerKeepsTheEndStateAndTakesALinesTagAfterARun) {
  WriteScript(2, "1 BREAK INC\n");
  ASSERT_EQ(game.RunScriptByNumber(2, kScriptTypeUse), 1);
  EXPECT_EQ(game.lastEndState, kScriptInc);
  EXPECT_EQ(game.GetScriptResultState(), kScriptInc);
  // The program is let go: a jump of a one-line run is stored for the caller, not looked for in it.
  EXPECT_EQ(game.runner.GetProgram(), nullptr);
  EXPECT_EQ(game.RunPlugInScriptLine("GOTO 7"), 1);
  EXPECT_EQ(game.GetScriptResultTag(), 7);
  // The quotes keep two words as one argument, and CM itself is not among the arguments the
  // command sees.
  EXPECT_EQ(game.RunPlugInScriptLine("CM \"two words\" three"), 1);
  EXPECT_EQ(commands.lastArgs, (std::vector<std::string>{"two words", "three"}));
  EXPECT_EQ(game.GetScriptResultTag(), 0);  // cleared before the line ran
  ConsoleCapture capture;
  EXPECT_EQ(game.RunPlugInScriptLine("   "), 0);
  EXPECT_TRUE(Has(capture.Take(), "ERROR (RunPlugInScriptLine): No command"));
}

TEST_F(ScriptRunsTest, ATurnScriptResumesAfterItsWaitAndOnceDoneDoesNotRestart) {
  WriteScript(5, "1 Message a\n2 WaitTurns 2\n3 Message b\n");
  AddMapWith(1, "TURNSCRIPT: 5\n");
  ASSERT_EQ(game.LoadMap(1), 1);
  // One entry for the output of each turn: "a" and the wait in the first, nothing in the second,
  // "b" in the third when the two turns are over, then silence because the script is done.
  const char* perTurn[] = {"a\n", "", "b\n", "", ""};
  ConsoleCapture capture;
  for (const char* expected : perTurn) {
    EXPECT_EQ(game.CheckRunTurnScript(), 1);
    EXPECT_EQ(capture.Take(), expected);
  }
  // Attached again it starts over, but not while time stands still.
  ASSERT_EQ(game.SetTurnScript(5), 1);
  // With time stopped the call still succeeds but steps nothing, and the start is not lost: "a"
  // comes on the first call after time goes on.
  game.timeStopTurns = 1;
  EXPECT_EQ(game.CheckRunTurnScript(), 1);
  EXPECT_EQ(capture.Take(), "");
  game.timeStopTurns = 0;
  EXPECT_EQ(game.CheckRunTurnScript(), 1);
  EXPECT_EQ(capture.Take(), "a\n");
}

TEST_F(ScriptRunsTest, ANextMapWithoutAWorkingTurnScriptStopsTheLastOne) {
  // The script loops for good, printing one tick per turn; the wait ends each turn's share. If it
  // outlived the map change, each turn on map 2 would print another tick, so silence there shows
  // it has stopped.
  WriteScript(5, "1 Message tick\n2 WaitTurns 1\n3 GOTO 1\n");
  AddMapWith(1, "TURNSCRIPT: 5\n");
  struct Case {
    const char* settings;
    std::uint8_t ruleFlags;
    bool warned;
  };
  // The warning depends on the map naming a script that cannot be loaded, not on the rule flag. A
  // map that names none stops the old script without a word.
  const Case cases[] = {{"", 0, false},
                        {"TURNSCRIPT: 9\n", 0, true},  // no such file
                        {"TURNSCRIPT: 9\n", kRuleTurnScriptDelete, true},
                        {"", kRuleTurnScriptDelete, false}};
  for (const Case& c : cases) {
    game.ruleFlags = c.ruleFlags;
    AddMapWith(2, c.settings);
    ConsoleCapture capture;
    ASSERT_EQ(game.LoadMap(1), 1);
    EXPECT_EQ(game.CheckRunTurnScript(), 1);
    EXPECT_EQ(capture.Take(), "tick\n");
    ASSERT_EQ(game.LoadMap(2), 1);
    EXPECT_EQ(Has(capture.Take(), "WARNING: Could not set turn script"), c.warned) << c.settings;
    EXPECT_EQ(game.CheckRunTurnScript(), 1);
    EXPECT_EQ(game.CheckRunTurnScript(), 1);
    EXPECT_EQ(capture.Take(), "") << c.settings << int(c.ruleFlags);
    // The flag decides only what becomes of the runner: with it the runner is dropped, without it
    // the object stays but has nothing to run.
    EXPECT_EQ(game.turnRunner == nullptr, c.ruleFlags != 0);
  }
}

TEST_F(ScriptRunsTest, TurnScriptDeleteDropsTheRunnerAndTheNextProgramFreesTheOldOne) {
  WriteScript(5, "1 Message five\n");
  WriteScript(6, "1 Message six\n");
  game.ruleFlags = kRuleTurnScriptDelete;
  ASSERT_EQ(game.SetTurnScript(5), 1);
  // A weak pointer watches the program without keeping it alive, so expired() tells when the game
  // itself has let go of it.
  std::weak_ptr<CScriptProgram> old = game.turnScript;
  ASSERT_EQ(game.SetTurnScript(0), 1);
  EXPECT_EQ(game.turnRunner, nullptr);
  EXPECT_FALSE(old.expired());  // kept until the next turn script
  ASSERT_EQ(game.SetTurnScript(6), 1);
  EXPECT_TRUE(old.expired());
  ConsoleCapture capture;
  EXPECT_EQ(game.CheckRunTurnScript(), 1);
  EXPECT_EQ(capture.Take(), "six\n");
}

TEST_F(ScriptRunsTest, ATurnScriptCommandMayLoadAMapThatReplacesOrDropsTheTurnScript) {
  WriteScript(5, "1 CM goto\n2 Message old\n");
  WriteScript(6, "1 Message new\n");
  AddMapWith(1, "TURNSCRIPT: 5\n");
  // The map changes in the middle of the turn script's first line, so its second line, "old", must
  // not run any more.
  commands.actions["goto"] = [this](CScriptEngine&) { return game.GoToMap(2, 1, 1, 1); };
  struct Case {
    const char* settings;
    std::uint8_t ruleFlags;
    int news;
  };
  // news is the number of "new" lines over both turns: 1 when map 2 brings its own script, which
  // runs once and is then done, and 0 when it brings none.
  const Case cases[] = {{"TURNSCRIPT: 6\n", 0, 1},
                        {"TURNSCRIPT: 6\n", kRuleTurnScriptDelete, 1},
                        {"", 0, 0},
                        // The runner stepping the command is destroyed by it.
                        {"", kRuleTurnScriptDelete, 0}};
  for (const Case& c : cases) {
    game.ruleFlags = c.ruleFlags;
    AddMapWith(2, c.settings);
    ASSERT_EQ(game.LoadMap(1), 1);
    ConsoleCapture capture;
    EXPECT_EQ(game.CheckRunTurnScript(), 1);
    EXPECT_EQ(game.CheckRunTurnScript(), 1);
    const std::string text = capture.Take();
    ASSERT_EQ(game.map->id, 2);
    EXPECT_EQ(CountLines(text, "old"), 0) << c.settings << int(c.ruleFlags);
    EXPECT_EQ(CountLines(text, "new"), c.news) << c.settings << int(c.ruleFlags);
  }
}

TEST_F(ScriptRunsTest, EachCallSetsTheScriptTypeForItsRunAndRestoresItAsItsFamilyDoes) {
  WriteScript("use.dat", "1 CM look\n");
  WriteScript("bad.dat", "1 CM fail\n");
  WriteScript(4, "1 CM look\n");
  struct Case {
    const char* name;
    std::function<int()> run;
    int result, during, after;
  };
  // All cases start from the trigger type. The FP calls put it back after success but leave their
  // own type after a failure; the calls by number and by program end at none; the call by name
  // never changes it. release() gives up the test's hold on the loaded program before it is passed
  // on.
  const Case cases[] = {
      {"file", [&] { return game.RunScriptByFileFP("use.dat", kScriptTypeUse, 0); }, 1, kScriptTypeUse,
       kScriptTypeTrigger},
      {"number text", [&] { return game.RunScriptByNumberFP("4", kScriptTypeUse, 0); }, 1, kScriptTypeUse,
       kScriptTypeTrigger},
      {"failed", [&] { return game.RunScriptByFileFP("bad.dat", kScriptTypeUse, 0); }, 0, kScriptTypeUse,
       kScriptTypeUse},
      {"number", [&] { return game.RunScriptByNumber(4, kScriptTypeUse); }, 1, kScriptTypeUse, kScriptTypeNone},
      {"name", [&] { return game.RunScriptByName("use.dat", 0); }, 1, kScriptTypeTrigger, kScriptTypeTrigger},
      {"program", [&] { return game.RunScriptProgram(game.LoadScriptByNumber(4).release(), kScriptTypeLook, 1); },
       1, kScriptTypeLook, kScriptTypeNone},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    // Trigger differs from each type passed below, so a type put back can be told from one left
    // behind or cleared.
    game.scriptType = kScriptTypeTrigger;
    // Emptied so that the list holds just the one command this case runs.
    commands.types.clear();
    EXPECT_EQ(c.run(), c.result) << c.name;
    EXPECT_EQ(commands.types, std::vector<int>{c.during}) << c.name;
    EXPECT_EQ(game.scriptType, c.after) << c.name;
  }
}

TEST_F(ScriptRunsTest, MissingScriptsAreReportedUnlessTheCallerAllowsThem) {
  struct Case {
    std::function<int()> run;
    int result;
    const char* message;
  };
  // A last argument of 1 allows the script to be missing: the call then returns 1 and prints
  // nothing. A null program is refused with 0, also silently.
  const Case cases[] = {
      {[&] { return game.RunScriptByNumber(40, kScriptTypeUse); }, 0, "ERROR (RunScript): Could not load script 40"},
      {[&] { return game.RunScriptByName("none.dat", 0); }, 0, "ERROR (RunScript): Could not load script DATA1/none.dat"},
      {[&] { return game.RunScriptByName("none.dat", 1); }, 1, nullptr},
      {[&] { return game.RunScriptByFileFP("none.dat", kScriptTypeUse, 0); }, 0,
       "ERROR (RunScriptFP): Could not load script DATA1/none.dat"},
      {[&] { return game.RunScriptByNumberFP("40", kScriptTypeUse, 1); }, 1, nullptr},
      {[&] { return game.RunScript(nullptr); }, 0, nullptr},
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    // Switched off before each case, so the check after the loop passes only if the last call, the
    // one with a null program, switches it on again.
    game.redrawAfterScript = 0;
    EXPECT_EQ(c.run(), c.result);
    const std::string text = capture.Take();
    if (c.message) {
      EXPECT_TRUE(Has(text, c.message)) << text;
    } else {
      EXPECT_EQ(text, "");
    }
    // Only cases that return 1 have to end at none; for the others the expected value is the
    // current type itself.
    EXPECT_EQ(game.scriptType, c.result ? kScriptTypeNone : game.scriptType);
  }
  EXPECT_EQ(game.redrawAfterScript, 1);  // a run that had nothing to run ends as any other
}

TEST_F(ScriptRunsTest, AFailingCommandAbandonsTheRunAndTheRedrawRuleComesBack) {
  // The first command switches the redraw rule off and the second fails, so the rule has to be
  // restored on the failure path and not just at a normal end.
  WriteScript(3, "1 CM noredraw\n2 CM fail\n3 Message after\n");
  ConsoleCapture capture;
  EXPECT_EQ(game.RunScriptByNumber(3, kScriptTypeUse), 0);
  std::string text = capture.Take();
  EXPECT_TRUE(Has(text, "ERROR (RunScript): Could not run script"));
  EXPECT_FALSE(Has(text, "after"));
  EXPECT_EQ(game.redrawAfterScript, 1);
  EXPECT_EQ(game.scriptDepth, 0);
  // After a failure the run by number keeps its own type, where a success would have ended at
  // none.
  EXPECT_EQ(game.scriptType, kScriptTypeUse);
  EXPECT_EQ(game.runner.GetProgram(), nullptr);

  // The same script again as a turn script, which reports the failure through its own caller and
  // must restore the rule as well.
  ASSERT_EQ(game.SetTurnScript(3), 1);
  EXPECT_EQ(game.CheckRunTurnScript(), 0);
  text = capture.Take();
  EXPECT_TRUE(Has(text, "ERROR (CheckRunTurnScript): RunTurnScript failed"));
  EXPECT_FALSE(Has(text, "after"));
  EXPECT_EQ(game.redrawAfterScript, 1);
}

TEST_F(ScriptRunsTest, TheMapIsRedrawnAfterEachCommandThatLeftARedrawPendingWhileTheRuleHolds) {
  AddMapWith(1, "");
  ASSERT_EQ(game.LoadMap(1), 1);
  int x = 0;
  commands.actions["tile"] = [&](CScriptEngine&) {
    SetTile(x++, 0, kWater);
    game.redrawPending = 1;
    return 1;
  };
  WriteScript(7, "1 CM tile\n2 CM tile\n3 CM tile\n");
  WriteScript(8, "1 CM noredraw\n2 CM tile\n3 CM tile\n4 CM tile\n");
  // The wait splits this script over two turns: one tile command in the first and two in the
  // second, 3 redraws together, which is why its case runs the turn script twice.
  WriteScript(9, "1 CM tile\n2 WaitTurns 1\n3 CM tile\n4 CM tile\n");
  // A line parsed on its own, outside any program, for the cases that run a single line; there the
  // last argument chooses whether a redraw follows.
  CScriptLine line;
  ASSERT_EQ(ParseScriptLineText("CM tile", &line), 1);
  struct Case {
    const char* name;
    std::function<int()> run;
    int redraws;
  };
  const Case cases[] = {
      {"rule on", [&] { return game.RunScriptByNumber(7, 0); }, 3},
      {"rule off", [&] { return game.RunScriptByNumber(8, 0); }, 0},
      {"turn script", [&] { return game.SetTurnScript(9) && game.RunTurnScript() && game.RunTurnScript(); }, 3},
      {"line", [&] { return game.RunScriptLine(&game.runner, &line, 1); }, 1},
      {"line without", [&] { return game.RunScriptLine(&game.runner, &line, 0); }, 0},
  };
  // With this on each full redraw prints a "RedrawAll" line, so counting those lines counts the
  // redraws.
  game.redrawDebug = 1;
  for (const Case& c : cases) {
    // A case without redraws can leave its request standing, which would otherwise be counted in
    // the next case.
    game.redrawPending = 0;
    ConsoleCapture capture;
    EXPECT_EQ(c.run(), 1) << c.name;
    EXPECT_EQ(CountLines(capture.Take(), "RedrawAll"), c.redraws) << c.name;
    EXPECT_EQ(game.redrawAfterScript, 1) << c.name;
  }
}

TEST_F(ScriptRunsTest, AScriptChosenFileNameStaysInsideTheDataFolder) {
  const std::string escaped = "SCRIPT: 4\n1 Message escaped\n";
  // These lie beside DATA1, where the names below would lead. The number text is set between
  // "script" and ".dat", so "/../../x" gives DATA1/script/../../x.dat, which is x.dat; the plain
  // file names reach x.
  dir.Write("x", escaped);
  dir.Write("x.dat", escaped);
  WriteScript("sub/ok.dat", "1 Message inside\n");
  const char* files[] = {"../x", "/etc/x", "a/../../x", "..\\x", ""};
  const char* numbers[] = {"/../../x", "\\..\\..\\x"};
  // The calls allow a missing script, which alone would return 1, so a 0 shows that the name
  // itself was refused. The type staying at trigger shows that this happens before the run sets
  // its own.
  auto refused = [&](const std::function<int()>& run, const std::string& name) {
    ConsoleCapture capture;
    game.scriptType = kScriptTypeTrigger;
    EXPECT_EQ(run(), 0) << name;
    const std::string text = capture.Take();
    EXPECT_TRUE(Has(text, "ERROR (RunScriptFP): Invalid script file name")) << name << ": " << text;
    EXPECT_FALSE(Has(text, "escaped")) << name;
    EXPECT_EQ(game.scriptType, kScriptTypeTrigger) << name;
  };
  for (const char* name : files) refused([&] { return game.RunScriptByFileFP(name, kScriptTypeUse, 1); }, name);
  for (const char* text : numbers) refused([&] { return game.RunScriptByNumberFP(text, kScriptTypeUse, 1); }, text);

  ConsoleCapture capture;
  EXPECT_EQ(game.RunScriptByFileFP("sub/ok.dat", kScriptTypeUse, 0), 1);
  // A backslash works as a folder separator too, which is why the refused names come in both
  // spellings.
  EXPECT_EQ(game.RunScriptByFileFP("sub\\ok.dat", kScriptTypeUse, 0), 1);
  EXPECT_EQ(capture.Take(), "inside\ninside\n");
}

TEST_F(ScriptRunsTest, MapChangesRunTheExitScriptOfTheMapLeftThenTheStartScriptOfTheMapEntered) {
  WriteScript(11, "1 Message exit1\n2 CM exit\n");
  WriteScript(22, "1 Message start2\n2 CM start\n");
  WriteScript(5, "1 Message turn2\n");
  AddMapWith(1, "EXITSCRIPT: 11\n");
  AddMapWith(2, "STARTSCRIPT: 22\nTURNSCRIPT: 5\n");
  ConsoleCapture capture;
  ASSERT_EQ(game.LoadMap(1), 1);
  EXPECT_EQ(capture.Take(), "");  // a load alone runs neither
  ASSERT_EQ(game.GoToMap(2, 1, 1, 1), 1);
  // No "turn2" here: entering the map attaches its turn script, but no turn has been played yet.
  EXPECT_EQ(capture.Take(), "exit1\nstart2\n");
  EXPECT_EQ(commands.words, (std::vector<std::string>{"exit", "start"}));
  EXPECT_EQ(commands.types, (std::vector<int>{kScriptTypeExit, kScriptTypeStart}));
  EXPECT_EQ(game.scriptType, kScriptTypeNone);

  // The cheat load enters without leaving; play starts with the start script and one turn of the turn script.
  ASSERT_EQ(game.LoadMap(1), 1);
  ASSERT_EQ(game.LoadMapDirect(2), 1);
  EXPECT_EQ(capture.Take(), "start2\n");
  // Without a current map, play has to load startMap itself.
  game.map.reset();
  game.startMap = 2;
  ASSERT_EQ(game.StartPlay(), 1);
  const std::string text = capture.Take();
  // rfind with position 0 matches only at the very start, so this asks for the two lines first and
  // allows other output after them.
  EXPECT_EQ(text.rfind("start2\nturn2\n", 0), 0u) << text;
}

// The inner move to map 3 also leaves map 1, but must not run its exit script again, or the script
// would call itself over and over. The outer move to map 2 then gives way and still returns 1, so
// "start2" never appears.
TEST_F(ScriptRunsTest, AnExitScriptThatChangesTheMapRunsOnceAndItsMoveStands) {
  WriteScript(11, "1 CM goto3\n");
  WriteScript(33, "1 Message start3\n");
  WriteScript(22, "1 Message start2\n");
  AddMapWith(1, "EXITSCRIPT: 11\n");
  AddMapWith(2, "STARTSCRIPT: 22\n");
  AddMapWith(3, "STARTSCRIPT: 33\n");
  commands.actions["goto3"] = [this](CScriptEngine&) { return game.GoToMap(3, 1, 1, 1); };
  ASSERT_EQ(game.LoadMap(1), 1);
  ConsoleCapture capture;
  EXPECT_EQ(game.GoToMap(2, 1, 1, 1), 1);
  EXPECT_EQ(game.map->id, 3);
  EXPECT_EQ(capture.Take(), "start3\n");
  EXPECT_EQ(commands.words, (std::vector<std::string>{"goto3"}));
}

TEST_F(ScriptRunsTest, TurnScriptsThatEachLoadTheNextMapKeepTheLineThatRunsAlive) {
  // Each map's turn script loads the next map, whose own turn script the same turn's run then steps: every
  // program stays alive while a line of it runs (AddressSanitizer watches the second read of the line).
  WriteScript(5, "1 CM goto2\n");
  WriteScript(6, "1 CM goto3\n");
  WriteScript(7, "1 Message done\n");
  AddMapWith(1, "TURNSCRIPT: 5\n");
  AddMapWith(2, "TURNSCRIPT: 6\n");
  AddMapWith(3, "TURNSCRIPT: 7\n");
  for (int target : {2, 3}) {
    // target is captured by value because the action runs long after this loop has moved on.
    commands.actions["goto" + std::to_string(target)] = [this, target](CScriptEngine&) {
      // Kept in a local, since another command run during the map change would replace lastLine.
      CScriptLine* line = commands.lastLine;
      const int ok = game.GoToMap(static_cast<std::uint16_t>(target), 1, 1, 1);
      // The command reads its line again after the change.
      return ok && line->GetScriptLineArg(0) != nullptr ? 1 : 0;
    };
  }
  ASSERT_EQ(game.LoadMap(1), 1);
  ConsoleCapture capture;
  // A single call goes through all three maps: 1 loads 2, 2 loads 3, and map 3's script prints
  // "done".
  EXPECT_EQ(game.CheckRunTurnScript(), 1);
  EXPECT_EQ(game.map->id, 3);
  EXPECT_EQ(capture.Take(), "done\n");
}

TEST_F(ScriptRunsTest, ATurnScriptCommandThatEndsATurnDoesNotStepItsOwnRunnerAgain) {
  WriteScript(5, "1 CM turn\n2 Message after\n");
  AddMapWith(1, "TURNSCRIPT: 5\n");
  // Starts at -1, a value that shows whether the action ran at all.
  int inner = -1;
  commands.actions["turn"] = [this, &inner](CScriptEngine&) {
    // A turn ended from inside the turn script: the inner check returns 1 without stepping, and
    // the outer run then prints "after" once. Stepping the same runner here could run the line a
    // second time.
    inner = game.CheckRunTurnScript();
    return 1;
  };
  ASSERT_EQ(game.LoadMap(1), 1);
  ConsoleCapture capture;
  EXPECT_EQ(game.CheckRunTurnScript(), 1);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(capture.Take(), "after\n");
  EXPECT_EQ(commands.words, (std::vector<std::string>{"turn"}));
}

TEST_F(ScriptRunsTest, AWinRunsTheWinScriptAndAMissingOneIsSilent) {
  AddMapWith(1, "");
  ASSERT_EQ(game.LoadMap(1), 1);
  game.won = 1;
  ConsoleCapture capture;
  EXPECT_EQ(game.CheckWin(), 1);
  std::string text = capture.Take();
  EXPECT_EQ(text, "You have won!\n");
  // Written only after the first check, so the same win is seen once without its script and once
  // with it; the second call announces the win again.
  WriteScript("script-win.dat", "1 Message farewell\n");
  EXPECT_EQ(game.CheckWin(), 1);
  text = capture.Take();
  EXPECT_TRUE(Has(text, "You have won!\nfarewell\n")) << text;
}

}  // namespace
}  // namespace worldtest
