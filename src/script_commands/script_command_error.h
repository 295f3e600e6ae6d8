// The error exit of the game commands: one way for every handler to fail a script line.
#pragma once

#include "framework/console.h"

class CScriptEngine;

// Prints the text (bounded; data text goes in through "%s"), sets the runner's end state to ERROR, prints
// "SCRIPT ERROR: Line %d" and gives 0, which ends the run.
int FailScriptCommand(CScriptEngine& engine, const char* format, ...) ORVANEL_PRINTF(2, 3);
