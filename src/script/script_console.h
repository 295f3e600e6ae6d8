// The console the script engine prints through and asks the player with; tests put a fake in its place.
#pragma once

#include "framework/console.h"

class CScriptConsole {
 public:
  virtual ~CScriptConsole() = default;
  // Prints a text as it stands (never a format), with or without a line end.
  virtual int PrintText(const char* text, int lineEnd) = 0;
  // Prints a debug line without prefix, only while debug messages are on.
  virtual int PrintDebugText(const char* text) = 0;
  // A virtual-key code (letters upper case); 0 when quitting.
  virtual int InputKey() = 0;
  // A typed line of up to 512 characters; valid until the next input.
  virtual const char* InputLine() = 0;
  virtual int GetYesNo() = 0;
  virtual int WaitYesNo() = 0;
  virtual int PressAnyKey() = 0;
  // Counts one line towards the automatic pause of the current text display; 0 when there is none.
  virtual int CountDisplayLine() = 0;
};

// The console in use: the one installed, else the console message layer.
CScriptConsole& GetScriptConsole();
// Installs a console (null: back to the console message layer); the caller keeps ownership.
void SetScriptConsole(CScriptConsole* console);

// Formats into a bounded buffer and prints it with a line end. Data text goes in through "%s".
int ScriptPrintMessage(const char* format, ...) ORVANEL_PRINTF(1, 2);
int ScriptPrintInline(const char* format, ...) ORVANEL_PRINTF(1, 2);
int ScriptPrintDebug(const char* format, ...) ORVANEL_PRINTF(1, 2);
