// The error exit of the game commands.
#include "script_commands/script_command_error.h"

#include <cstdarg>
#include <cstdio>

#include "script/script_console.h"
#include "script/script_engine.h"

// Formats into a 512-byte buffer, cutting longer text at 511 characters, and prints it through
// "%s" so that percent signs in it stay plain text.
int FailScriptCommand(CScriptEngine& engine, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  ScriptPrintMessage("%s", text);
  engine.endState = kScriptError;
  engine.PrintScriptErrorLine();
  return 0;
}
