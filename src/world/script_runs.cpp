// Running scripts on the game object: the runners, nested runs, the turn script and single lines.
#include <memory>
#include <new>
#include <string>

#include "framework/console.h"
#include "framework/path.h"
#include "script/script_line.h"
#include "script/script_loader.h"
#include "script/script_run.h"
#include "world/game.h"

namespace {

// The game's commands for the script loops, and the redraw after each command that went on: the loops know
// nothing of the map, so the rule is kept here.
class CGameRunExecutor : public CScriptCommandExecutor {
 public:
  // The redraw-after-script flag decides, as in a program's run.
  static constexpr int kAfterScriptRule = -1;

  // lineRedraw: a one-line run's own choice (0 or 1), else kAfterScriptRule.
  explicit CGameRunExecutor(CGame& game, int lineRedraw = kAfterScriptRule) : game_(game), lineRedraw_(lineRedraw) {}

  int ExecuteScriptCommand(CScriptEngine& engine, CScriptLine& line) override {
    // A command that loads a map replaces the turn script and resets its runner; the program holding this line
    // lives until the command returns, however many map changes it makes.
    const std::shared_ptr<CScriptProgram> keepProgram = game_.turnScript;
    const std::shared_ptr<CScriptEngine> keepRunner = game_.turnRunner;
    const int result = game_.commandExecutor ? game_.commandExecutor->ExecuteScriptCommand(engine, line)
                                             : game_.ExecuteGameCommand(engine, &line);
    if (!result) return 0;
    const int redraw = lineRedraw_ == kAfterScriptRule ? game_.redrawAfterScript : lineRedraw_;
    // A failed redraw is reported and the script goes on: the map is drawn again at the next chance.
    if (redraw && game_.redrawPending && !game_.RedrawAll()) PrintMessage("SCRIPT ERROR (Redraw): failed");
    return 1;
  }

 private:
  CGame& game_;
  int lineRedraw_;
};

using ProgramPtr = std::unique_ptr<CScriptProgram, CScriptProgramDeleter>;

// A name a script chose, inside the data-set folder or not at all.
int RunChosenScriptFile(CGame& game, const std::string& name, std::uint8_t type, int missingIsOk) {
  if (!IsSafeRelativePath(name)) {
    PrintMessage("ERROR (RunScriptFP): Invalid script file name %s", name.c_str());
    return 0;
  }
  const std::string path = JoinPath(DataSetFolder(game.dataSet), name);
  return game.RunScriptFP(path.c_str(), type, missingIsOk);
}

}  // namespace

int CGame::RunScript(CScriptProgram* program) {
  if (!program) {
    redrawAfterScript = 1;
    return 0;
  }
  if (scriptDepth >= kMaxScriptDepth) {
    PrintMessage("ERROR (RunScript): Too many script engine instances nested (%d)", scriptDepth);
    redrawAfterScript = 1;
    return 0;
  }
  // The game's own runner serves the outermost run; a nested run gets a runner of its own, so the outer one
  // goes on where it stood when the inner run returns.
  std::unique_ptr<CScriptEngine> nested;
  if (scriptDepth > 0) {
    nested.reset(new (std::nothrow) CScriptEngine);
    if (!nested) {
      PrintMessage("ERROR (RunScript): Could not allocate additional script engine instance");
      redrawAfterScript = 1;
      return 0;
    }
  }
  CScriptEngine& engine = nested ? *nested : runner;
  ++scriptDepth;
  CGameRunExecutor executor(*this);
  const int finished = ::RunScriptProgram(engine, program, executor);
  --scriptDepth;
  redrawAfterScript = 1;
  if (!finished) {
    if (!nested) runner.ResetScriptEngine();
    return 0;
  }
  lastEndState = engine.endState;
  // The plug-in interface still reads the end state and the pending tag of the game's runner after the run.
  if (!nested) runner.DetachScriptProgram();
  return 1;
}

int CGame::RunScriptProgram(CScriptProgram* program, std::uint8_t type, int freeAfter) {
  // A failed run's program goes too: its callers never run it again.
  ProgramPtr owned(freeAfter ? program : nullptr);
  scriptType = type;
  if (!RunScript(program)) {
    PrintMessage("ERROR (RunScript): Could not run script");
    return 0;
  }
  scriptType = kScriptTypeNone;
  return 1;
}

std::unique_ptr<CScriptProgram, CScriptProgramDeleter> CGame::LoadScriptByNumber(std::uint16_t number) const {
  return ProgramPtr(LoadScriptFileByNumber(dataSet, number));
}

int CGame::RunScriptByNumber(std::uint16_t number, std::uint8_t type) {
  ProgramPtr program = LoadScriptByNumber(number);
  if (!program) {
    PrintMessage("ERROR (RunScript): Could not load script %d", number);
    return 0;
  }
  return RunScriptProgram(program.get(), type, 0);
}

int CGame::RunScriptByName(const char* fileName, int missingIsOk) {
  const std::string path = ResolvePath(JoinPath(DataSetFolder(dataSet), fileName ? fileName : ""));
  ProgramPtr program(LoadScriptFile(path.c_str(), dataSet));
  if (!program) {
    if (missingIsOk) return 1;
    PrintMessage("ERROR (RunScript): Could not load script %s", path.c_str());
    return 0;
  }
  if (!RunScript(program.get())) {
    PrintMessage("ERROR (RunScript): Could not run script");
    return 0;
  }
  return 1;
}

int CGame::RunScriptFP(const char* path, std::uint8_t type, int missingIsOk) {
  ProgramPtr program(path ? LoadScriptFile(ResolvePath(path).c_str(), dataSet) : nullptr);
  if (!program) {
    if (missingIsOk) return 1;
    PrintMessage("ERROR (RunScriptFP): Could not load script %s", path ? path : "");
    return 0;
  }
  // A TRIGGER script that runs a USE script sees TRIGGER again afterwards.
  const std::uint8_t previous = scriptType;
  scriptType = type;
  if (!RunScript(program.get())) {
    PrintMessage("ERROR (RunScriptFP): Could not run script");
    return 0;
  }
  scriptType = previous;
  return 1;
}

int CGame::RunScriptByFileFP(const char* fileName, std::uint8_t type, int missingIsOk) {
  return RunChosenScriptFile(*this, fileName ? fileName : "", type, missingIsOk);
}

int CGame::RunScriptByNumberFP(const char* text, std::uint8_t type, int missingIsOk) {
  return RunChosenScriptFile(*this, "script" + std::string(text ? text : "") + ".dat", type, missingIsOk);
}

void CGame::StopTurnScript() {
  if (!turnRunner) return;
  if (ruleFlags & kRuleTurnScriptDelete) {
    // A run in progress keeps its own reference; it sees the runner done and stops.
    turnRunner->EndScript();
    turnRunner.reset();
  } else {
    turnRunner->ResetScriptEngine();
  }
}

int CGame::SetTurnScript(std::uint16_t number) {
  // A map without a turn script, or whose script is missing, stops the last map's: it never runs here.
  if (number == 0) {
    StopTurnScript();
    return 1;
  }
  CScriptProgram* loaded = LoadScriptFileByNumber(dataSet, number);
  if (!loaded) {
    StopTurnScript();
    return 0;
  }
  std::shared_ptr<CScriptProgram> program(loaded, CScriptProgramDeleter());
  if (turnRunner) {
    turnRunner->ResetScriptEngine();
  } else {
    turnRunner.reset(new (std::nothrow) CScriptEngine);
    if (!turnRunner) return 0;
  }
  // The previous program is freed here, or when a run in progress that still steps it returns.
  turnScript = std::move(program);
  turnRunner->AttachScriptProgram(turnScript.get());
  return 1;
}

int CGame::RunTurnScript() {
  // Copies for the run: a command may load a map whose SetTurnScript replaces or drops both.
  const std::shared_ptr<CScriptEngine> engine = turnRunner;
  const std::shared_ptr<CScriptProgram> program = turnScript;
  // A command of the turn script that ends a turn does not step the runner that is running it.
  if (!engine || engine->IsScriptDone() || turnScriptRunning_) return 1;
  CGameRunExecutor executor(*this);
  turnScriptRunning_ = 1;
  const int result = ::RunScriptTurn(*engine, executor);
  turnScriptRunning_ = 0;
  redrawAfterScript = 1;
  return result;
}

int CGame::CheckRunTurnScript() {
  if (timeStopTurns) return 1;
  if (!RunTurnScript()) {
    PrintMessage("ERROR (CheckRunTurnScript): RunTurnScript failed");
    return 0;
  }
  return 1;
}

int CGame::RunScriptLine(CScriptEngine* engine, CScriptLine* line, int redraw) {
  if (!engine || !line) return 0;
  CGameRunExecutor executor(*this, redraw ? 1 : 0);
  return ::RunScriptLine(*engine, *line, executor);
}

int CGame::RunMapScript(std::uint16_t number, std::uint8_t type) {
  return number == 0 ? 1 : RunScriptByNumber(number, type);
}

int CGame::RunExitScript() {
  if (!mapGameData || exitScriptRunning_) return 1;
  const std::uint32_t left = mapsLeft;
  const CGMap* leaving = map.get();
  exitScriptRunning_ = 1;
  RunMapScript(mapGameData->exitScript, kScriptTypeExit);
  exitScriptRunning_ = 0;
  return mapsLeft == left && map.get() == leaving;
}

int CGame::TestKeyHook() { return 1; }
