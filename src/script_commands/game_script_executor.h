// The game's script command executor: runs a game command through the gathered table of handler rows.
#pragma once

#include "script/script_run.h"

class CGame;

class CGameScriptExecutor : public CScriptCommandExecutor {
 public:
  // The game is borrowed and handed to every handler; null until the game object exists.
  explicit CGameScriptExecutor(CGame* game = nullptr) : game_(game) {}

  // A code with a row runs its handler; a command not built yet and a code without a command (the word
  // "Test", a number no word has) take the error exit.
  int ExecuteScriptCommand(CScriptEngine& engine, CScriptLine& line) override;

 private:
  CGame* game_;
};
