// The game's two command executors on the game object: a line's code chooses its command.
#include <cstddef>
#include <cstdint>

#include "script/command_table.h"
#include "script/script_line.h"
#include "script_commands/game_script_executor.h"
#include "world/game.h"

namespace {

struct CodeSpan {
  std::uint16_t first;
  std::uint16_t last;
};

// The codes each executor answers for; the main one hands every other code to the second, which knows no more.
constexpr CodeSpan kMainExecutorCodes[] = {{kCmdCMessage, kCmdScriptVal}, {kCmdCure, kCmdGiveSP}};
constexpr CodeSpan kExExecutorCodes[] = {{kCmdStartCircleIterator, kCmdCheckIncap}, {kCmdGiveItem, kCmdParty}};

template <std::size_t N>
bool InSpans(const CodeSpan (&spans)[N], std::uint16_t code) {
  for (const CodeSpan& span : spans) {
    if (code >= span.first && code <= span.last) return true;
  }
  return false;
}

}  // namespace

int CGame::ExecuteGameCommand(CScriptEngine& engine, CScriptLine* line) {
  if (!line) return 1;
  if (!InSpans(kMainExecutorCodes, line->code)) return ExecuteGameCommandEx(engine, line);
  return DispatchGameScriptCommand(engine, *line, this);
}

int CGame::ExecuteGameCommandEx(CScriptEngine& engine, CScriptLine* line) {
  if (!line) return 1;
  if (!InSpans(kExExecutorCodes, line->code)) {
    engine.ReportFailure("SCRIPT ERROR: Invalid command (%d)", line->code);
    return 0;
  }
  return DispatchGameScriptCommand(engine, *line, this);
}
