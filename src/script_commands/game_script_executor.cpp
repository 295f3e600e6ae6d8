// The game's script command executor and the dispatch of a line by its code.
#include "script_commands/game_script_executor.h"

#include "script/command_table.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script_commands/script_command_rows.h"
#include "script_commands/unbuilt_script_commands.h"
#include "world/game.h"

namespace {

int FailNotAvailable(CScriptEngine& engine, const CScriptLine& line) {
  const char* name = GetScriptCommandName(line.code);
  engine.ReportFailure("SCRIPT ERROR (%s): Not available", name ? name : "?");
  return 0;
}

}  // namespace

int DispatchGameScriptCommand(CScriptEngine& engine, CScriptLine& line, CGame* game) {
  if (const CScriptCommandRow* row = FindScriptCommandRow(line.code)) {
    // Every handler works on the game; without one no command can act.
    if (!game) return FailNotAvailable(engine, line);
    CScriptCommandContext context{engine, line, game};
    return row->handler(context);
  }
  if (IsUnbuiltScriptCommand(line.code)) return FailNotAvailable(engine, line);
  engine.ReportFailure("SCRIPT ERROR: Invalid command (%d)", line.code);
  return 0;
}

int CGameScriptExecutor::ExecuteScriptCommand(CScriptEngine& engine, CScriptLine& line) {
  if (game_) return game_->ExecuteGameCommand(engine, &line);
  return DispatchGameScriptCommand(engine, line, nullptr);
}
