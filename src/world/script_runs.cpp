// Running scripts on the game object: the runners, nested runs, the turn script and single lines.
#include "world/game.h"

// STUB: built by the script runs task.
int CGame::RunScript(CScriptProgram*) {
  redrawAfterScript = 1;
  return 0;
}
// STUB: built by the script runs task.
int CGame::RunScriptProgram(CScriptProgram*, std::uint8_t, int) { return 0; }
// STUB: built by the script runs task.
std::unique_ptr<CScriptProgram, CScriptProgramDeleter> CGame::LoadScriptByNumber(std::uint16_t) const {
  return nullptr;
}
// STUB: built by the script runs task.
int CGame::RunScriptByNumber(std::uint16_t, std::uint8_t) { return 0; }
// STUB: built by the script runs task.
int CGame::RunScriptByName(const char*, int missingIsOk) { return missingIsOk; }
// STUB: built by the script runs task.
int CGame::RunScriptFP(const char*, std::uint8_t, int missingIsOk) { return missingIsOk; }
// STUB: built by the script runs task.
int CGame::RunScriptByFileFP(const char*, std::uint8_t, int missingIsOk) { return missingIsOk; }
// STUB: built by the script runs task.
int CGame::RunScriptByNumberFP(const char*, std::uint8_t, int missingIsOk) { return missingIsOk; }
// STUB: built by the script runs task.
int CGame::SetTurnScript(std::uint16_t) { return 1; }
// STUB: built by the script runs task.
int CGame::RunTurnScript() { return 1; }
// STUB: built by the script runs task.
int CGame::CheckRunTurnScript() { return 1; }
// STUB: built by the script runs task.
int CGame::RunScriptLine(CScriptEngine*, CScriptLine*, int) { return 0; }

int CGame::TestKeyHook() { return 1; }
