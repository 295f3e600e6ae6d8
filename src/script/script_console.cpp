// The console the script engine prints through and asks the player with; tests put a fake in its place.
#include "script/script_console.h"

#include <cstdarg>
#include <cstdio>

#include "framework/text_display.h"

namespace {

// The size includes the terminating null, so a formatted message keeps at most 511 characters and
// the rest is cut.
constexpr int kScriptMessageSize = 512;
constexpr int kScriptLineInputMax = 512;

// Forwards to the console message layer, which works on the current text display and key input.
class CConsoleLayerScriptConsole : public CScriptConsole {
 public:
  // A null text prints as an empty one. Inline text goes in through "%s", so a percent sign in it
  // is printed and not read as a format.
  int PrintText(const char* text, int lineEnd) override {
    if (lineEnd) return PrintLine(text ? text : "");
    return PrintMessageInline("%s", text ? text : "");
  }
  int PrintDebugText(const char* text) override { return PrintDebugPlain("%s", text ? text : ""); }
  // The leading :: picks the global function; without it the method would call itself without end.
  int InputKey() override { return ::InputKey(); }
  const char* InputLine() override { return InputLineByMode(kScriptLineInputMax, 0); }
  int GetYesNo() override { return ::GetYesNo(); }
  int WaitYesNo() override { return ::WaitYesNo(); }
  int PressAnyKey() override { return ::PressAnyKey(); }
  int CountDisplayLine() override {
    CTextDisplay* display = GetCurrentTextDisplay();
    if (!display) return 0;
    display->CountLine();
    return 1;
  }
};

CConsoleLayerScriptConsole g_consoleLayer;
CScriptConsole* g_console = nullptr;

// Mode 0 prints with a line end, 1 inline and 2 as debug text. Formatting is finished here, so the
// console gets plain text.
int PrintFormatted(int mode, const char* format, va_list args) {
  char text[kScriptMessageSize];
  if (!format) {
    text[0] = '\0';
  } else {
    std::vsnprintf(text, sizeof(text), format, args);
  }
  if (mode == 2) return GetScriptConsole().PrintDebugText(text);
  return GetScriptConsole().PrintText(text, mode == 0);
}

}  // namespace

// Looked up again for each print, so a newly installed console takes effect at once.
CScriptConsole& GetScriptConsole() { return g_console ? *g_console : g_consoleLayer; }

// Only the pointer is kept, so install null or another console before destroying this one.
void SetScriptConsole(CScriptConsole* console) { g_console = console; }

int ScriptPrintMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = PrintFormatted(0, format, args);
  va_end(args);
  return r;
}

int ScriptPrintInline(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = PrintFormatted(1, format, args);
  va_end(args);
  return r;
}

int ScriptPrintDebug(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = PrintFormatted(2, format, args);
  va_end(args);
  return r;
}
