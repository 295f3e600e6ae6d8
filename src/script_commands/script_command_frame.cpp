// What every game command shares: the error exits and the readings of argument forms.
#include "script_commands/script_command_frame.h"

#include <cstring>

#include "framework/decimal.h"
#include "script/script_args.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/game.h"
#include "world/game_utilities.h"

// Gives command handlers exits whose 0 they can return directly, and readers that turn argument
// text into numbers, tags and kinds. The readers keep no state here; the range readings are built
// on ScanScriptNumber, which moves a text pointer along as it reads. A 0 from an exit or a failed
// jump comes with the error already reported, while a 0 from a range or object kind only says that
// nothing was recognised.
int TakeScriptErrorExit(CScriptEngine& engine) {
  engine.EndWithError();
  return 0;
}

int CheckScriptArgCount(CScriptEngine& engine, const CScriptLine& line, const char* name, int minimum) {
  if (line.GetScriptLineArgCount() >= minimum) return 1;
  engine.ReportFailure("SCRIPT ERROR (%s): Argument underrun", name ? name : "");
  return 0;
}

int FailScriptInvalidOption(CScriptEngine& engine, const char* name, const char* option) {
  engine.ReportFailure("SCRIPT ERROR (%s): Invalid option: %s", name ? name : "", option ? option : "");
  return 0;
}

std::uint16_t ReadScriptSound(const char* text) {
  if (!text) return 0;
  const std::int32_t number = ScriptTextToInt(text);
  // The cut keeps the low 16 bits: 65537 becomes 1, and 65536 becomes 0 without a name lookup.
  if (number != 0) return static_cast<std::uint16_t>(number);
  return static_cast<std::uint16_t>(ParseSoundName(text));
}

int JumpToScriptTag(CScriptEngine& engine, const char* name, std::uint16_t tag) {
  if (engine.GotoScriptTag(tag)) return 1;
  engine.ReportFailure("SCRIPT ERROR (%s): Invalid tag %u", name ? name : "", static_cast<unsigned>(tag));
  return 0;
}

int JumpToScriptTagText(CScriptEngine& engine, const char* name, const char* text) {
  if (!text) text = "";
  if (engine.GotoScriptTagText(text)) return 1;
  engine.ReportFailure("SCRIPT ERROR (%s): Invalid tag %s", name ? name : "", text);
  return 0;
}

const char* ReadScriptInversion(const char* text, bool* inverted) {
  if (!text) text = "";
  // Only one mark is taken off: "!!A" gives "!A" with *inverted true. The result points into the
  // caller's text.
  const bool bang = text[0] == '!';
  if (inverted) *inverted = bang;
  return bang ? text + 1 : text;
}

int ScanScriptNumber(const char** text, std::int32_t* value) {
  if (!text || !*text) return 0;
  std::int64_t parsed = 0;
  const char* end = nullptr;
  if (!ParseDecimal(*text, &parsed, &end)) return 0;
  if (value) *value = ToS32(parsed);
  *text = end;
  return 1;
}

namespace {

// Both numbers as the scan reads them; the caller cuts them to the field's width.
int ScanRange(const char* text, std::int32_t* lo, std::int32_t* hi) {
  *lo = 0;
  *hi = 0;
  if (!ScanScriptNumber(&text, lo)) return 0;
  // The hyphen is matched exactly: no blank may stand before it (blanks after it go with the number).
  if (*text != '-') return 1;
  // One hyphen is the separator and a second one is a sign, so "-5--2" reads as -5 and -2.
  ++text;
  return ScanScriptNumber(&text, hi) ? 2 : 1;
}

template <class T>
int ReadRangeAs(const char* text, T* lo, T* hi) {
  std::int32_t a = 0;
  std::int32_t b = 0;
  const int fields = ScanRange(text, &a, &b);
  const T low = static_cast<T>(a);
  T high = static_cast<T>(b);
  // Compared after the cut to T: as unsigned IDs, "10-65541" has a hi of 5, which is below 10, so
  // hi becomes 10.
  if (fields < 2 || high < low) high = low;
  if (lo) *lo = low;
  if (hi) *hi = high;
  return fields;
}

struct ObjectKindWord {
  const char* word;
  int kind;
};

constexpr ObjectKindWord kObjectKindWords[] = {
    {"Creature", 1},
    {"Vehicle", 2},
    {"Location", 3},
    {"Item", 4},
};

}  // namespace

int ReadScriptRange(const char* text, std::uint16_t* lo, std::uint16_t* hi) { return ReadRangeAs(text, lo, hi); }

int ReadScriptRange(const char* text, std::int16_t* lo, std::int16_t* hi) { return ReadRangeAs(text, lo, hi); }

int ReadScriptPosition(const CGame& game, CScriptArgs& args, const char* option, std::int32_t* x,
                       std::int32_t* y) {
  const char* text = nullptr;
  // A null x or y gives 0 before the cursor moves, so no argument is used up.
  if (!x || !y || !args.GetNextArgString(option, &text)) return 0;
  if (text && std::strcmp(text, "PC") == 0) {
    *x = game.partyX;
    *y = game.partyY;
    return 1;
  }
  if (text && std::strcmp(text, "TARGET") == 0) {
    *x = game.targetX;
    *y = game.targetY;
    return 1;
  }
  *x = ScriptTextToInt(text);
  // *x is already stored here, so a missing second number gives 0 with *x changed.
  return args.GetNextArgInt(option, y);
}

int ReadScriptObjectKind(const char* text, bool firstLetter) {
  if (!text) return 0;
  for (const ObjectKindWord& row : kObjectKindWords) {
    // By first letter "Crate" counts as a Creature. Case matters, and an empty text matches no row
    // either way.
    if (firstLetter ? text[0] == row.word[0] : std::strcmp(text, row.word) == 0) return row.kind;
  }
  return 0;
}
