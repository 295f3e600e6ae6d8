// The rows that tie game-command codes to their handlers: one list per topic file, gathered into one table.
#pragma once

#include <cstdint>
#include <span>

class CGame;
class CScriptEngine;
class CScriptLine;

// What a handler works with: the runner, the line it runs and the game object (never null: a line dispatched
// without a game reaches no handler).
struct CScriptCommandContext {
  CScriptEngine& engine;
  CScriptLine& line;
  CGame* game;
};

// 1 go on; 0 after the error exit (CScriptEngine::ReportFailure), which ends the run.
using ScriptCommandHandler = int (*)(CScriptCommandContext& context);

struct CScriptCommandRow {
  std::uint16_t code;
  ScriptCommandHandler handler;
};

// Each topic file (messages, map, creatures, items, ...) defines one function giving its rows, declared here
// and listed in script_command_rows.cpp. Building a command adds its row to its topic and takes its code off
// the not-built list.
// CMessage, Sound and DrawTiles (message_commands.cpp).
std::span<const CScriptCommandRow> GetMessageCommandRows();

// FX and TileFX (effect_commands.cpp).
std::span<const CScriptCommandRow> GetEffectCommandRows();

// Every row of every topic, topic after topic.
std::span<const CScriptCommandRow> GetScriptCommandRows();
// The row of a code, null when no topic has one.
const CScriptCommandRow* FindScriptCommandRow(std::uint16_t code);
