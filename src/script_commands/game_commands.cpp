// The game's two command executors on the game object: a line's code chooses its command.
#include "script/script_line.h"
#include "script_commands/game_script_executor.h"
#include "world/game.h"

// STUB: built by the command frame task.
int CGame::ExecuteGameCommand(CScriptEngine& engine, CScriptLine* line) {
  if (!line) return 1;
  CGameScriptExecutor executor(this);
  return executor.ExecuteScriptCommand(engine, *line);
}
// STUB: built by the command frame task.
int CGame::ExecuteGameCommandEx(CScriptEngine& engine, CScriptLine* line) { return ExecuteGameCommand(engine, line); }
