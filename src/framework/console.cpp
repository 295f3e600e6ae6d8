// The console message layer: printing, prompts and input on the current text display and key-input object.
#include "framework/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/decimal.h"
#include "framework/key_input.h"
#include "framework/text_display.h"

namespace {

constexpr int kMessageSize = 512;
// Line inputs take up to this many characters; the buffer holds one more for the terminator.
constexpr int kInputMax = 512;
constexpr const char* kPressAnyKeyText = "[Press any key to continue]";
constexpr int kPressAnyKeyLength = 27;
constexpr int kKeyQ = 'Q';
constexpr int kKeyY = 'Y';
constexpr int kKeyN = 'N';
constexpr int kInsertInputMode = 3;

char g_input[kInputMax + 1];
int g_debug = 0;
int g_inputMode = 0;
CTextDisplay* g_display = nullptr;
CKeyInput* g_keyInput = nullptr;
CConsoleSink* g_sink = nullptr;
std::uint64_t g_printCount = 0;

// A debug line left unshown still counts as a print: a reading kept because it printed nothing would
// otherwise leave the line out once debug messages are turned on.
bool DebugShown() {
  if (g_debug) return true;
  ++g_printCount;
  return false;
}

void WriteOutside(const char* text, std::size_t length) {
  if (g_sink) {
    g_sink->WriteText(text, length);
  } else {
    std::fwrite(text, 1, length, stderr);
  }
}

// Before any display exists (start-up failures) the text goes to standard error or the installed sink.
int Write(const char* text, int lineEnd) {
  ++g_printCount;
  if (!g_display) {
    WriteOutside(text, std::strlen(text));
    if (lineEnd) WriteOutside("\n", 1);
    return 1;
  }
  return g_display->WriteWrapped(text, lineEnd, 0);
}

// Bounded: a longer message is cut at the buffer's size. Every message has its own buffer on the stack: one
// that reaches the automatic pause is still being written while the pause waits, and whatever prints during
// that wait must not overwrite its rest.
const char* Format(char* buffer, const char* format, va_list args) {
  if (!format) return "";
  std::vsnprintf(buffer, kMessageSize, format, args);
  return buffer;
}

void CopyDefault(const char* text) {
  g_input[0] = '\0';
  if (!text) return;
  std::size_t n = strnlen(text, kInputMax);
  std::memcpy(g_input, text, n);
  g_input[n] = '\0';
}

// The typed line's leading decimal number, clamped to 32 bits; false for an empty line.
bool ReadNumber(std::int32_t* value) {
  InputLine(kInputMax);
  if (!g_input[0]) return false;
  *value = ToS32(LeadingNumber(g_input));
  return true;
}

int PromptOn(CTextDisplay* display) {
  display->HideCaret();
  int caretWas = display->caretEnabled;
  display->SetCaretOrBlankFlag(0);
  display->WriteWrapped(kPressAnyKeyText, 0, kPressAnyKeyLength);
  int key = InputKey();
  display->EraseLeft(kPressAnyKeyLength);
  display->SetCaretOrBlankFlag(caretWas);
  display->ShowCaret();
  return key == kKeyQ ? 2 : 1;
}

}  // namespace

CConsoleSink* SetConsoleSink(CConsoleSink* sink) {
  CConsoleSink* previous = g_sink;
  g_sink = sink;
  return previous;
}

int PrintMessage(const char* format, ...) {
  char buffer[kMessageSize];
  va_list args;
  va_start(args, format);
  const char* text = Format(buffer, format, args);
  va_end(args);
  return Write(text, 1);
}

int PrintMessageInline(const char* format, ...) {
  char buffer[kMessageSize];
  va_list args;
  va_start(args, format);
  const char* text = Format(buffer, format, args);
  va_end(args);
  return Write(text, 0);
}

int PrintLine(const char* text) { return Write(text ? text : "", 1); }

int PrintLineEnd() {
  if (!g_display) return Write("", 1);
  ++g_printCount;
  return g_display->NewLine();
}

int PrintMultiLine(const char* text) {
  if (!g_display) return Write(text ? text : "", 0);
  ++g_printCount;
  return g_display->WriteLines(text);
}

int PrintChar(char c) {
  ++g_printCount;
  if (!g_display) {
    WriteOutside(&c, 1);
    return 1;
  }
  return g_display->WriteChar(c);
}

int PrintMessageClipped(const char* format, ...) {
  char buffer[kMessageSize];
  va_list args;
  va_start(args, format);
  const char* text = Format(buffer, format, args);
  va_end(args);
  if (!g_display) return Write(text, 1);
  ++g_printCount;
  return g_display->WriteClipped(text, 1, 0);
}

int PrintDebug(const char* format, ...) {
  if (!DebugShown()) return 1;
  char text[kMessageSize];
  va_list args;
  va_start(args, format);
  const char* formatted = Format(text, format, args);
  va_end(args);
  return PrintMessage("DBG: %s", formatted);
}

int PrintDebugPlain(const char* format, ...) {
  if (!DebugShown()) return 1;
  char buffer[kMessageSize];
  va_list args;
  va_start(args, format);
  const char* text = Format(buffer, format, args);
  va_end(args);
  return Write(text, 1);
}

int PrintDebugInline(const char* format, ...) {
  if (!DebugShown()) return 1;
  char buffer[kMessageSize];
  va_list args;
  va_start(args, format);
  const char* text = Format(buffer, format, args);
  va_end(args);
  return Write(text, 0);
}

std::uint64_t GetConsolePrintCount() { return g_printCount; }

int PrintDebugLineEnd() { return DebugShown() ? PrintLineEnd() : 1; }

int ToggleDebugMessages() {
  g_debug = !g_debug;
  return g_debug;
}

int SetConsoleInput(CKeyInput* keyInput) {
  g_keyInput = keyInput;
  g_display = keyInput ? keyInput->GetDisplay() : nullptr;
  return 1;
}

int SetCurrentTextDisplay(CTextDisplay* display) {
  g_display = display;
  if (g_keyInput) g_keyInput->SetDisplay(display);
  return 1;
}

int SwitchTextDisplay(CTextDisplay* display) {
  if (!display) return 0;
  if (display == g_display) return 1;
  if (g_display) {
    g_display->DestroyCaret();
    g_display->BlankScreen();
  }
  g_display = display;
  if (g_keyInput) g_keyInput->SetDisplay(display);
  display->CreateCaret();
  return 1;
}

CTextDisplay* GetCurrentTextDisplay() { return g_display; }
CKeyInput* GetCurrentKeyInput() { return g_keyInput; }

int SetConsoleAutoPause(int flag) { return g_display ? g_display->SetAutoPause(flag) : 0; }
int GetConsoleAutoPause() { return g_display ? g_display->GetAutoPause() : 0; }

void ClearConsole() {
  g_display = nullptr;
  g_keyInput = nullptr;
}

void ResetConsole() {
  ClearConsole();
  g_debug = 0;
  g_inputMode = 0;
  g_input[0] = '\0';
}

int InputKey() { return g_keyInput ? g_keyInput->GetKey() : 0; }

int InputKeyEcho() {
  int key = InputKey();
  if (key >= 32 && key <= 126) PrintChar(static_cast<char>(key));
  return key;
}

char* InputLine(int maxLength) {
  if (maxLength <= 0 || maxLength > kInputMax) maxLength = kInputMax;
  g_input[0] = '\0';
  if (g_keyInput) g_keyInput->GetString(g_input, maxLength, 0);
  return g_input;
}

char* InputLineEdit(int maxLength) {
  if (maxLength < 1 || maxLength > kInputMax) maxLength = kInputMax;
  g_input[0] = '\0';
  CGetStringOptions options;
  options.insertMode = g_inputMode == kInsertInputMode;
  if (g_keyInput) g_keyInput->EditString(g_input, maxLength, &options);
  return g_input;
}

char* InputLineByMode(int maxLength, int requestedMode) {
  return GetInputMode(requestedMode) == 1 ? InputLine(maxLength) : InputLineEdit(maxLength);
}

int InputLineDefault(char** out, const char* defaultText) {
  CopyDefault(defaultText);
  if (g_keyInput) g_keyInput->GetString(g_input, kInputMax, 1);
  if (!g_input[0]) return 0;
  if (out) *out = g_input;
  return 1;
}

int InputLineDefaultEdit(char** out, const char* defaultText) {
  CopyDefault(defaultText);
  CGetStringOptions options;
  options.echoInitial = 1;
  options.insertMode = g_inputMode == kInsertInputMode;
  if (g_keyInput) g_keyInput->EditString(g_input, kInputMax, &options);
  if (!g_input[0]) return 0;
  if (out) *out = g_input;
  return 1;
}

int InputLineDefaultByMode(char** out, const char* defaultText, int requestedMode) {
  return GetInputMode(requestedMode) == 1 ? InputLineDefault(out, defaultText) : InputLineDefaultEdit(out, defaultText);
}

int InputInt(std::int32_t* out) {
  std::int32_t v = 0;
  if (!ReadNumber(&v)) return 0;
  if (out) *out = v;
  return 1;
}

int InputShort(std::int16_t* out) {
  std::int32_t v = 0;
  if (!ReadNumber(&v)) return 0;
  if (out) *out = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & 0xFFFFu));
  return 1;
}

int InputUShort(std::uint16_t* out) {
  std::int32_t v = 0;
  if (!ReadNumber(&v)) return 0;
  if (out) *out = v < 0 || v > 65535 ? 0 : static_cast<std::uint16_t>(v);
  return 1;
}

int InputByte(std::uint8_t* out) {
  std::int32_t v = 0;
  if (!ReadNumber(&v)) return 0;
  if (out) *out = v < 0 || v > 255 ? 0 : static_cast<std::uint8_t>(v);
  return 1;
}

char* GetInputBuffer() { return g_input; }

void SetInputMode(int mode) { g_inputMode = mode; }

int GetInputMode(int requestedMode) {
  if (g_inputMode) return g_inputMode;
  return requestedMode ? requestedMode : 1;
}

int GetYesNo() {
  if (InputKey() == kKeyY) {
    PrintMessage("YES");
    return 1;
  }
  PrintMessage("NO");
  return 0;
}

int WaitYesNo() {
  for (;;) {
    int key = InputKey();
    // 0 means the program is quitting (or there is no key input to wait on).
    if (key == 0) return 0;
    if (key == kKeyY) {
      PrintMessage("YES");
      return 1;
    }
    if (key == kKeyN) {
      PrintMessage("NO");
      return 0;
    }
  }
}

int ConfirmQuit() {
  PrintMessageInline("Are you sure you want to quit? ");
  return GetYesNo();
}

int PressAnyKey() {
  if (!g_display) return 1;
  // Right after a pause or a key wait the player has just pressed a key; a second prompt would repeat it.
  if (g_display->IsJustPaused()) return 1;
  return PromptOn(g_display);
}

int PressAnyKeyPause(CTextDisplay* display) {
  if (!display) return 1;
  return PromptOn(display);
}
