// What every game command shares: the error exits, and reading sounds, tags, inversions, ranges, positions and
// object kinds from a line's arguments.
#pragma once

#include <cstdint>

class CGame;
class CScriptArgs;
class CScriptEngine;
class CScriptLine;

// --- Error exits: each sets ERROR, names the line and gives 0 for the command to return ---
// After a message already printed (an underrun the argument cursor reported, a game operation's own line).
int TakeScriptErrorExit(CScriptEngine& engine);
// "SCRIPT ERROR (<name>): Argument underrun" when the line has fewer than minimum arguments; else 1.
int CheckScriptArgCount(CScriptEngine& engine, const CScriptLine& line, const char* name, int minimum);
// "SCRIPT ERROR (<name>): Invalid option: <option>".
int FailScriptInvalidOption(CScriptEngine& engine, const char* name, const char* option);

// A sound argument: its number, or, when the number reads 0, a sound name ("STEP" 2, ...); no name is 0.
std::uint16_t ReadScriptSound(const char* text);

// --- Tags: 1 when the jump was made (tag 0 ends the script; a one-line run keeps the tag as its pending tag),
// else the invalid-tag message and the error exit ---
int JumpToScriptTag(CScriptEngine& engine, const char* name, std::uint16_t tag);
// A number, or "N" / "P" and a line ID searched forward / backward from the current line.
int JumpToScriptTagText(CScriptEngine& engine, const char* name, const char* text);

// The value of a test argument: a leading "!" is taken off and sets *inverted. A null text reads as "".
const char* ReadScriptInversion(const char* text, bool* inverted);

// Ranges "lo-hi" of IDs (unsigned) or coordinates (signed). The result counts the numbers read, as the C
// library's scan counts its fields (0, 1 or 2); with one number, or a hi below lo, hi is lo; with none both are 0.
int ReadScriptRange(const char* text, std::uint16_t* lo, std::uint16_t* hi);
int ReadScriptRange(const char* text, std::int16_t* lo, std::int16_t* hi);
// Reads a number as the C library's scan does, at *text: leading blanks, a sign, digits. Advances past them
// and gives 1, or leaves *text and gives 0 when no digits follow.
int ScanScriptNumber(const char** text, std::int32_t* value);

// A position at the cursor's next argument: "PC" (the party position), "TARGET" (the target position) or two
// numbers x y. 0 after the cursor's underrun message (option names it).
int ReadScriptPosition(const CGame& game, CScriptArgs& args, const char* option, std::int32_t* x,
                       std::int32_t* y);

// Object kinds of the object index: "Creature" 1, "Vehicle" 2, "Location" 3, "Item" 4, compared exactly; with
// firstLetter only the first letter counts (C, V, L, I). 0 for any other text.
int ReadScriptObjectKind(const char* text, bool firstLetter);
