// The game's script command executor.
#include "script_commands/game_script_executor.h"

#include "script/command_table.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script_commands/script_command_rows.h"
#include "script_commands/unbuilt_script_commands.h"

namespace {

// The line's ID in the runner's program; false for a line of no program (a console or plug-in line).
bool FindLineID(const CScriptEngine& engine, const CScriptLine& line, std::uint16_t* id) {
  const CScriptProgram* program = engine.GetProgram();
  if (!program) return false;
  for (int i = 0; i < program->GetCount(); ++i) {
    if (program->GetAt(i) == &line) {
      *id = program->GetIDAt(i);
      return true;
    }
  }
  return false;
}

int FailUnbuilt(CScriptEngine& engine, const CScriptLine& line) {
  const char* name = GetScriptCommandName(line.code);
  if (!name) name = "?";
  std::uint16_t id = 0;
  if (FindLineID(engine, line, &id)) {
    engine.ReportFailure("SCRIPT ERROR (%s): Not built yet (line ID %u)", name, static_cast<unsigned>(id));
  } else {
    engine.ReportFailure("SCRIPT ERROR (%s): Not built yet (no line ID)", name);
  }
  return 0;
}

}  // namespace

int CGameScriptExecutor::ExecuteScriptCommand(CScriptEngine& engine, CScriptLine& line) {
  if (const CScriptCommandRow* row = FindScriptCommandRow(line.code)) {
    CScriptCommandContext context{engine, line, game_};
    return row->handler(context);
  }
  if (IsUnbuiltScriptCommand(line.code)) return FailUnbuilt(engine, line);
  engine.ReportFailure("SCRIPT ERROR: Invalid command (%d)", line.code);
  return 0;
}
