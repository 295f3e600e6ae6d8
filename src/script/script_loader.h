// Script files and the loader: a script file becomes a program of parsed lines keyed by line ID.
#pragma once

#include <cstdint>
#include <cstdio>

#include "framework/pointer_lists.h"

// A program: CScriptLine records in a list whose IDs are the statements' line IDs; the capacity is the
// program's line count.
using CScriptProgram = CVPIList;

// The most slots a program may have, include growth counted.
inline constexpr int kMaxScriptLines = 65535;
// The most arguments a statement keeps.
inline constexpr int kMaxScriptArgs = 256;
// The longest argument text; a longer one (or an unclosed quote) fails the load.
inline constexpr int kMaxScriptArgLength = 4095;

// "DATA%d\script%d.dat".
CScriptProgram* LoadScriptFileByNumber(int dataSet, std::uint16_t number);
// Opens the file, skips to "SCRIPT:" and reads the program; null, silently, when missing or no script.
CScriptProgram* LoadScriptFile(const char* path, int dataSet);
// Reads a program from a file standing right after "SCRIPT:"; includes are read from "DATA%d". On success
// the file stands right after the "END" token (or at its end). Null after an error.
CScriptProgram* LoadScriptProgram(std::FILE* file, int dataSet);
// Frees every line record, then the list; null does nothing.
void FreeScriptProgram(CScriptProgram* program);
