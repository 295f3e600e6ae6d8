// The game's script command executor: the adapter the script layer's loops call, and the dispatch by code
// through the gathered table of handler rows that the game's two executors share.
#pragma once

#include "script/script_run.h"

class CGame;

// Runs a line by its code: a code with a row runs its handler (given a game; without one the command is not
// available); a command not built yet and a code without a command (the word "Test", a number no word has)
// take the error exit. The result is the command's: 1 go on, 0 the run is abandoned.
int DispatchGameScriptCommand(CScriptEngine& engine, CScriptLine& line, CGame* game);

class CGameScriptExecutor : public CScriptCommandExecutor {
 public:
  // The game is borrowed; null before a game object exists, when lines are dispatched without one.
  explicit CGameScriptExecutor(CGame* game = nullptr) : game_(game) {}

  // Hands the line to the game's executor (CGame::ExecuteGameCommand), or dispatches it without a game.
  int ExecuteScriptCommand(CScriptEngine& engine, CScriptLine& line) override;

 private:
  CGame* game_;
};
