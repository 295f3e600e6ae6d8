// The console message layer. Until the text display exists, messages go to standard error.
#include "framework/console.h"

#include <cstdarg>
#include <cstdio>

namespace {

char g_message[512];
char g_input[512];
int g_debug = 0;
int g_inputMode = 0;
CTextDisplay* g_display = nullptr;
CKeyInput* g_keyInput = nullptr;

int Emit(const char* text, bool lineEnd) {
  std::fputs(text, stderr);
  if (lineEnd) std::fputc('\n', stderr);
  return 1;
}

int EmitFormatted(bool lineEnd, const char* format, va_list args) {
  if (!format) return Emit("", lineEnd);
  std::vsnprintf(g_message, sizeof(g_message), format, args);
  return Emit(g_message, lineEnd);
}

}  // namespace

int PrintMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = EmitFormatted(true, format, args);
  va_end(args);
  return r;
}

int PrintMessageInline(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = EmitFormatted(false, format, args);
  va_end(args);
  return r;
}

int PrintLine(const char* text) { return Emit(text ? text : "", true); }
int PrintLineEnd() { return Emit("", true); }
int PrintMultiLine(const char* text) { return Emit(text ? text : "", false); }
int PrintChar(char c) {
  std::fputc(c, stderr);
  return 1;
}

int PrintMessageClipped(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = EmitFormatted(true, format, args);
  va_end(args);
  return r;
}

int PrintDebug(const char* format, ...) {
  if (!g_debug) return 1;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return PrintMessage("DBG: %s", text);
}

int PrintDebugPlain(const char* format, ...) {
  if (!g_debug) return 1;
  va_list args;
  va_start(args, format);
  int r = EmitFormatted(true, format, args);
  va_end(args);
  return r;
}

int PrintDebugInline(const char* format, ...) {
  if (!g_debug) return 1;
  va_list args;
  va_start(args, format);
  int r = EmitFormatted(false, format, args);
  va_end(args);
  return r;
}

int PrintDebugLineEnd() { return g_debug ? PrintLineEnd() : 1; }
int ToggleDebugMessages() {
  g_debug = !g_debug;
  return g_debug;
}

int SetConsoleInput(CKeyInput* keyInput) {
  g_keyInput = keyInput;
  return 1;
}
int SetCurrentTextDisplay(CTextDisplay* display) {
  g_display = display;
  return 1;
}
int SwitchTextDisplay(CTextDisplay* display) {
  if (!display) return 0;
  g_display = display;
  return 1;
}
CTextDisplay* GetCurrentTextDisplay() { return g_display; }
CKeyInput* GetCurrentKeyInput() { return g_keyInput; }
int SetConsoleAutoPause(int) { return 1; }
int GetConsoleAutoPause() { return 0; }
void ClearConsole() {
  g_display = nullptr;
  g_keyInput = nullptr;
}

int InputKey() { return 0; }
int InputKeyEcho() { return 0; }
char* InputLine(int) {
  g_input[0] = '\0';
  return g_input;
}
char* InputLineEdit(int) { return InputLine(0); }
char* InputLineByMode(int, int) { return InputLine(0); }
int InputLineDefault(char**, const char*) { return 0; }
int InputLineDefaultEdit(char**, const char*) { return 0; }
int InputLineDefaultByMode(char**, const char*, int) { return 0; }
int InputInt(std::int32_t*) { return 0; }
int InputShort(std::int16_t*) { return 0; }
int InputUShort(std::uint16_t*) { return 0; }
int InputByte(std::uint8_t*) { return 0; }
char* GetInputBuffer() { return g_input; }
void SetInputMode(int mode) { g_inputMode = mode; }
int GetInputMode(int requestedMode) {
  if (g_inputMode) return g_inputMode;
  return requestedMode ? requestedMode : 1;
}

int GetYesNo() {
  PrintMessage("NO");
  return 0;
}
int WaitYesNo() { return 0; }
int ConfirmQuit() {
  PrintMessageInline("Are you sure you want to quit? ");
  return GetYesNo();
}
int PressAnyKey() { return 1; }
int PressAnyKeyPause(CTextDisplay*) { return 1; }
