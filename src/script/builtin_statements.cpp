// The 22 built-in statements the runner executes itself, and the conversation input loop.
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/message_loop.h"
#include "framework/random.h"
#include "framework/utilities.h"
#include "platform/platform.h"
#include "script/command_table.h"
#include "script/script_args.h"
#include "script/script_console.h"
#include "script/script_engine.h"
#include "script/script_line.h"

namespace {

// Carries out the script statements with codes 1 to 22, each as a CScriptEngine member that gets
// the parsed line and reads its arguments as text. The kBuiltIns table is indexed by code minus 1,
// so its order must match the EScriptBuiltIn values. Handlers that branch turn a typed word or an
// argument into a tag and jump to it, reporting a jump that fails. They share engine state such as
// prompt_, reply_, endState and the keyword list, so what earlier statements stored decides how
// later input statements behave.
struct KeyText {
  int key;
  const char* text;
};

// The arrow keys reach keyword lists as words.
constexpr KeyText kArrowKeyTexts[] = {
    {plat::VK_LEFT, "LEFT"}, {plat::VK_UP, "UP"}, {plat::VK_RIGHT, "RIGHT"}, {plat::VK_DOWN, "DOWN"}};

// A missing argument reads as an empty string, so callers may compare it or look at its first
// character without a null check.
const char* Arg(const CScriptLine& line, int i) {
  const char* text = line.GetScriptLineArg(i);
  return text ? text : "";
}

// Compares the whole word with its case, so "-show" is not "-SHOW".
bool Is(const char* text, const char* word) { return std::strcmp(text, word) == 0; }

// Keeps the low 16 bits, unlike ArgCount16, which clamps: a value of 65537 becomes tag 1.
std::uint16_t ArgTag(const CScriptLine& line, int i) { return static_cast<std::uint16_t>(ScriptTextToInt(Arg(line, i))); }

// A count that has to fit 16 bits unsigned, read without wrapping: below 0 is 0, above 65535 is 65535.
std::int32_t ArgCount16(const CScriptLine& line, int i) {
  std::int32_t n = ScriptTextToInt(Arg(line, i));
  if (n < 0) return 0;
  return n > 65535 ? 65535 : n;
}

}  // namespace

// Indexed by code - 1.
const CScriptEngine::BuiltIn CScriptEngine::kBuiltIns[] = {
    &CScriptEngine::DoNoop,        &CScriptEngine::DoBreak,       &CScriptEngine::DoGoto,
    &CScriptEngine::DoWaitTurns,   &CScriptEngine::DoWaitTime,    &CScriptEngine::DoMessage,
    &CScriptEngine::DoDebug,       &CScriptEngine::DoAddKeyWords, &CScriptEngine::DoKeyWord,
    &CScriptEngine::DoConvInput,   &CScriptEngine::DoKeyInput,    &CScriptEngine::DoStringInput,
    &CScriptEngine::DoVerify,      &CScriptEngine::DoPause,       &CScriptEngine::DoRandom,
    &CScriptEngine::DoCRandom,     &CScriptEngine::DoCheckState,  &CScriptEngine::DoSetSafety,
    &CScriptEngine::DoInitKWList,  &CScriptEngine::DoDef,         &CScriptEngine::DoTime,
    &CScriptEngine::DoPing,
};

// Does nothing, but its table entry keeps the later codes at their indexes.
void CScriptEngine::DoNoop(const CScriptLine&) {}

void CScriptEngine::DoBreak(const CScriptLine& line) {
  // Without an argument endState keeps the value it already had.
  if (line.GetScriptLineArgCount() >= 1) endState = ParseScriptState(Arg(line, 0));
  EndScript();
}

void CScriptEngine::DoGoto(const CScriptLine& line) {
  // ReportFailure returns nothing, so returning its call reports the error and leaves the handler
  // in one statement.
  if (line.GetScriptLineArgCount() < 1) return ReportFailure("SCRIPT ERROR (GOTO): Argument underrun");
  if (!GotoScriptTagText(Arg(line, 0))) ReportFailure("SCRIPT ERROR (GOTO): Invalid tag %s", Arg(line, 0));
}

void CScriptEngine::DoWaitTurns(const CScriptLine& line) {
  if (line.GetScriptLineArgCount() < 1) return ReportFailure("SCRIPT ERROR (WaitTurns): Argument underrun");
  // A count of 0 or less is no wait at all.
  waitCount_ = ArgCount16(line, 0);
}

void CScriptEngine::DoWaitTime(const CScriptLine& line) {
  if (line.GetScriptLineArgCount() < 1) return ReportFailure("SCRIPT ERROR (WaitTime): Argument underrun");
  std::int32_t ms = ScriptTextToInt(Arg(line, 0));
  // A negative value cast to unsigned would become a huge delay: -1 would be 4294967295 ms, about
  // 49 days.
  if (ms < 0) ms = 0;
  if (line.GetScriptLineArgCount() >= 2) {
    const char* type = Arg(line, 1);
    if (Is(type, "-ASYNC")) {
      // ASleep takes the place of SleepMs here, hence the return before the call below.
      ASleep(static_cast<std::uint32_t>(ms));
      return;
    }
    // An unknown type is reported but does not cancel the wait, which then runs as -SYNC.
    if (!Is(type, "-SYNC")) ScriptPrintMessage("SCRIPT ERROR (WaitTime): Ignoring invalid type: %s", type);
  }
  SleepMs(static_cast<std::uint32_t>(ms));
}

void CScriptEngine::DoMessage(const CScriptLine& line) {
  if (line.GetScriptLineArgCount() < 1) return ReportFailure("SCRIPT ERROR (Message): Argument underrun");
  GetScriptConsole().PrintText(Arg(line, 0), 1);
}

void CScriptEngine::DoDebug(const CScriptLine& line) {
  if (line.GetScriptLineArgCount() < 1) return ReportFailure("SCRIPT ERROR (Message): Argument underrun");
  GetScriptConsole().PrintDebugText(Arg(line, 0));
}

// Arguments come in pairs of word and tag, and each pair is added as soon as it is read, so an
// error leaves the earlier pairs in the list. With "A 10 B", A is added, then the missing tag of B
// is reported as argument 4, counting from 1.
void CScriptEngine::DoAddKeyWords(const CScriptLine& line) {
  int count = line.GetScriptLineArgCount();
  if (count < 1) return ReportFailure("SCRIPT ERROR (AddKeyWords): Argument underrun");
  for (int i = 0; i < count; i += 2) {
    if (Arg(line, i)[0] == '\0') return ReportFailure("SCRIPT ERROR (AddKeyWords): Empty argument (argument %d)", i + 1);
    if (i + 1 >= count || Arg(line, i + 1)[0] == '\0') {
      return ReportFailure("SCRIPT ERROR (AddKeyWords): Empty argument (argument %d)", i + 2);
    }
    if (!AddKeyWord(Arg(line, i), ArgTag(line, i + 1))) {
      return ReportFailure("SCRIPT ERROR (AddKeyWords): Could not add keyword \"%s\"", Arg(line, i));
    }
  }
}

void CScriptEngine::DoKeyWord(const CScriptLine& line) {
  if (line.GetScriptLineArgCount() < 1) return ReportFailure("SCRIPT ERROR (DoKeyWord): Argument underrun");
  std::uint16_t tag = FindKeyWord(Arg(line, 0));
  // 0 means no match, so a keyword stored with tag 0 looks the same as an unknown one. Unlike
  // DoGoto, both failures here also end the script.
  if (tag == 0) {
    ReportFailure("SCRIPT ERROR (DoKeyWord): Invalid tag for \"%s\"", Arg(line, 0));
    EndScript();
    return;
  }
  if (!GotoScriptTag(tag)) {
    ReportFailure("SCRIPT ERROR (DoKeyWord): Invalid tag %d", tag);
    EndScript();
  }
}

// Without an argument the reply_ set by an earlier statement stays in use.
void CScriptEngine::DoConvInput(const CScriptLine& line) {
  // The runner keeps its own copy: the reply must outlive the line it came from.
  if (line.GetScriptLineArgCount() >= 1) reply_ = Arg(line, 0);
  ConvInput();
}

void CScriptEngine::DoKeyInput(const CScriptLine& line) {
  bool show = false;
  for (int i = 0; i < line.GetScriptLineArgCount(); ++i) {
    if (!Is(Arg(line, i), "-SHOW")) return ReportFailure("SCRIPT ERROR (DoKeyInput): Invalid option: %s", Arg(line, i));
    show = true;
  }
  // The options are checked before this wait, so a bad option returns without taking a key from
  // the player.
  int key = GetScriptConsole().InputKey();
  std::string text;
  // Arrow keys become words and other keys a text of one character, so both go through the same
  // keyword lookup below.
  for (const KeyText& row : kArrowKeyTexts) {
    if (row.key == key) text = row.text;
  }
  if (text.empty()) {
    int c = FilterPrintableKey(key);
    if (c == 0) return;
    text.assign(1, static_cast<char>(c));
  }
  std::uint16_t tag = FindKeyWord(text.c_str());
  if (tag == 0) return;
  // The echo comes after the lookup, so only a key that matches a keyword is shown.
  if (show) GetScriptConsole().PrintText(text.c_str(), 0);
  if (!GotoScriptTag(tag)) ReportFailure("SCRIPT ERROR (DoKeyInput): Invalid tag %d", tag);
}

void CScriptEngine::DoStringInput(const CScriptLine& line) {
  int count = line.GetScriptLineArgCount();
  std::uint16_t invalidTag = 0;
  const char* invalidMessage = nullptr;
  bool noLineEnd = false;
  bool pauseAfter = false;
  bool abortOnNone = false;
  for (int i = 0; i < count; ++i) {
    const char* option = Arg(line, i);
    if (Is(option, "-PROMPT")) {
      // Printed while the options are still being read, so a bad option after -PROMPT leaves the
      // prompt on the screen.
      GetScriptConsole().PrintText(prompt_.c_str(), 0);
    } else if (Is(option, "-ITAG")) {
      // Steps onto the option's value, which keeps the loop from reading that value as an option
      // in the next round.
      if (++i >= count) return ReportFailure("SCRIPT ERROR (DoStringInput -ITAG): Argument underrun");
      invalidTag = ArgTag(line, i);
    } else if (Is(option, "-IMESSAGE")) {
      if (++i >= count) return ReportFailure("SCRIPT ERROR (DoStringInput -IMESSAGE): Argument underrun");
      invalidMessage = Arg(line, i);
    } else if (Is(option, "-NNL")) {
      noLineEnd = true;
    } else if (Is(option, "-IPAUSE")) {
      pauseAfter = true;
    } else if (Is(option, "-ABORTNONE")) {
      abortOnNone = true;
    } else {
      return ReportFailure("SCRIPT ERROR (DoStringInput): Invalid option: %s", option);
    }
  }
  ResetCountsForInput();
  const char* typed = GetScriptConsole().InputLine();
  std::string input = typed ? typed : "";
  // Empty input, or a null from InputLine, skips the -IMESSAGE, -IPAUSE and -ITAG handling; it
  // only matters to -ABORTNONE.
  if (input.empty()) {
    if (abortOnNone) {
      endState = kScriptAbort;
      EndScript();
    }
    return;
  }
  std::uint16_t tag = FindKeyWord(input.c_str());
  if (tag != 0) {
    if (!GotoScriptTag(tag)) ReportFailure("SCRIPT ERROR (DoStringInput): Invalid tag %d", tag);
    return;
  }
  // For text that matches no keyword the order is message, pause, jump, so the player can read the
  // message before the script moves on.
  if (invalidMessage) GetScriptConsole().PrintText(invalidMessage, noLineEnd ? 0 : 1);
  if (pauseAfter) GetScriptConsole().PressAnyKey();
  // 0 stands for no -ITAG, so giving "-ITAG 0" makes no jump either.
  if (invalidTag != 0 && !GotoScriptTag(invalidTag)) {
    ReportFailure("SCRIPT ERROR (DoStringInput): Invalid tag %d for \"invalid\" (unknown) string", invalidTag);
  }
}

void CScriptEngine::DoVerify(const CScriptLine& line) {
  int count = line.GetScriptLineArgCount();
  if (count < 1) return ReportFailure("SCRIPT ERROR (Verify): Argument underrun");
  bool invert = false;
  bool noDefault = false;
  // Starts at 1 because argument 0 is the tag to jump to.
  for (int i = 1; i < count; ++i) {
    const char* option = Arg(line, i);
    if (Is(option, "-NOT")) {
      invert = true;
    } else if (Is(option, "-ND")) {
      noDefault = true;
    } else {
      return ReportFailure("SCRIPT ERROR (Verify): Invalid option: %s", option);
    }
  }
  ResetCountsForInput();
  int yes = noDefault ? GetScriptConsole().WaitYesNo() : GetScriptConsole().GetYesNo();
  // The inequality flips the answer when -NOT is given: yes jumps without -NOT, no jumps with it,
  // and the other two cases fall through to the next statement.
  if ((yes != 0) != invert && !GotoScriptTagText(Arg(line, 0))) {
    ReportFailure("SCRIPT ERROR (Verify): Invalid tag %s", Arg(line, 0));
  }
}

void CScriptEngine::DoPause(const CScriptLine& line) {
  bool noPause = false;
  for (int i = 0; i < line.GetScriptLineArgCount(); ++i) {
    const char* option = Arg(line, i);
    if (Is(option, "-APINC")) {
      // A failure here is only reported; the remaining options and the pause still follow.
      if (!GetScriptConsole().CountDisplayLine()) {
        ScriptPrintMessage("SCRIPT ERROR (Pause -RESETAP): Could not get text display object");
      }
    } else if (Is(option, "-DONE")) {
      noPause = true;
    } else {
      return ReportFailure("SCRIPT ERROR (Pause): Invalid option: %s", option);
    }
  }
  // "-APINC -DONE" therefore counts a display line without waiting for a key.
  if (!noPause) GetScriptConsole().PressAnyKey();
}

void CScriptEngine::DoRandom(const CScriptLine& line) {
  if (line.GetScriptLineArgCount() < 2) return ReportFailure("SCRIPT ERROR (Random): Argument underrun");
  std::int32_t chance = ScriptTextToInt(Arg(line, 0));
  std::uint16_t tag = ArgTag(line, 1);
  int roll = RandomInt(1, 100);
  ScriptPrintDebug("DBG (Random): Rolled %d (chance %d)", roll, chance);
  // The chance is a percentage: with 25, a roll of 25 jumps and a roll of 26 does not.
  if (roll <= chance && !GotoScriptTag(tag)) ReportFailure("SCRIPT ERROR (Random): Invalid tag %d", tag);
}

// Arguments come in pairs of weight and tag, at least two pairs, and one pair is picked in
// proportion to its weight.
void CScriptEngine::DoCRandom(const CScriptLine& line) {
  int count = line.GetScriptLineArgCount();
  if (count < 4) return ReportFailure("SCRIPT ERROR (CRandom): Argument underrun");
  if (count % 2 != 0) return ReportFailure("SCRIPT ERROR (CRandom): Missing argument");
  // Summed wide and clamped, so that large weights never wrap negative.
  std::int64_t sum = 0;
  for (int i = 0; i < count; i += 2) sum += ScriptTextToInt(Arg(line, i));
  if (sum > INT32_MAX) sum = INT32_MAX;
  if (sum < INT32_MIN) sum = INT32_MIN;
  int roll = RandomInt(1, static_cast<int>(sum));
  ScriptPrintDebug("DBG (CRandom): Rolled %d (chance %d)", roll, static_cast<int>(sum));
  std::int64_t total = 0;
  for (int i = 0; i < count; i += 2) {
    // The first pair whose running total reaches the roll wins. With weights 30 and 70, a roll of
    // 30 picks the first pair; a roll of 31 passes it and picks the second at total 100.
    total += ScriptTextToInt(Arg(line, i));
    if (total < roll) continue;
    const char* tagText = Arg(line, i + 1);
    // A "-" in place of a tag makes this outcome a deliberate no jump, not an error.
    if (Is(tagText, "-")) return;
    std::uint16_t tag = static_cast<std::uint16_t>(ScriptTextToInt(tagText));
    if (!GotoScriptTag(tag)) ReportFailure("SCRIPT ERROR (CRandom): Invalid tag %d", tag);
    return;
  }
  ReportFailure("SCRIPT ERROR (CRandom): Could not find tag");
}

void CScriptEngine::DoCheckState(const CScriptLine& line) {
  if (line.GetScriptLineArgCount() < 2) return ReportFailure("SCRIPT ERROR (CheckState): Argument underrun");
  const char* text = Arg(line, 0);
  // A leading "!" reverses the test and is skipped before the state name is parsed.
  bool differ = text[0] == '!';
  std::uint8_t state = ParseScriptState(differ ? text + 1 : text);
  std::uint16_t tag = ArgTag(line, 1);
  // Jumps when the states are equal without "!", or when they are unequal with it.
  if ((prevEndState == state) != differ && !GotoScriptTag(tag)) {
    ReportFailure("SCRIPT ERROR (CheckState): Invalid tag %d", tag);
  }
}

void CScriptEngine::DoSetSafety(const CScriptLine& line) {
  if (line.GetScriptLineArgCount() < 1) return ReportFailure("SCRIPT ERROR (SetSafety): Argument underrun");
  // Out-of-range values are clamped, not refused: -5 sets 0 and 70000 sets 65535.
  SetScriptSafety(ArgCount16(line, 0));
}

void CScriptEngine::DoInitKWList(const CScriptLine& line) {
  if (line.GetScriptLineArgCount() < 1) return ReportFailure("SCRIPT ERROR (InitKWList): Argument underrun");
  std::int32_t n = ScriptTextToInt(Arg(line, 0));
  // Refuses a bad size where DoSetSafety would clamp it, so 0 or 65536 leaves the keyword list as
  // it was.
  if (n < 1 || n > 65535) return ReportFailure("SCRIPT ERROR (InitKWList): Keyword list size %d out of range", n);
  if (!InitKeyWordList(n)) ReportFailure("SCRIPT ERROR (InitKWList): Init failed");
}

// Running this statement has no effect; the entry fills the slot of code 20.
void CScriptEngine::DoDef(const CScriptLine&) {}

void CScriptEngine::DoTime(const CScriptLine&) {
  char text[64];
  GetTimeText(text, sizeof(text));
  ScriptPrintMessage("Time: %s", text);
}

void CScriptEngine::DoPing(const CScriptLine&) { ScriptPrintMessage("Script running"); }

// Asks again until a keyword jump succeeds, the input is empty, the program quits or the player
// types "!EXIT". It returns 1 on each of these ways out.
int CScriptEngine::ConvInput() {
  ResetScriptSafetyCount();
  CScriptConsole& console = GetScriptConsole();
  for (;;) {
    // Each answer is a fresh wait for the player, so a long talk never adds up to the work ceiling.
    ResetScriptWorkCount();
    console.PrintText(prompt_.c_str(), 0);
    const char* typed = console.InputLine();
    std::string input = typed ? typed : "";
    // A quit request ends the wait; the caller's run loop then stops.
    if (input.empty() || IsQuitting()) return 1;
    // Tested before the keyword lookup, so a keyword of the same spelling cannot take its place.
    if (input == "!EXIT") {
      EndScript();
      return 1;
    }
    // Text starting with "_" never reaches the lookup, so the player cannot trigger such keywords
    // by typing them here.
    if (input[0] == '_') continue;
    std::uint16_t tag = FindKeyWord(input.c_str());
    if (tag != 0) {
      if (GotoScriptTag(tag)) return 1;
      // A keyword with a bad tag does not end the talk; the prompt comes up again.
      ScriptPrintMessage("SCRIPT ERROR (ConvInput): Invalid tag %d", tag);
      continue;
    }
    console.PrintText(reply_.c_str(), 1);
  }
}
