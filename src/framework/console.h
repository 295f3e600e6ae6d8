// The console message layer: the free functions through which every part prints and asks.
#pragma once

#include <cstddef>
#include <cstdint>

class CTextDisplay;
class CKeyInput;

#define ORVANEL_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// Where the console's text goes while no text display is current: standard error, or the sink installed in
// its place (tests read the error lines through one).
class CConsoleSink {
 public:
  virtual ~CConsoleSink() = default;
  virtual void WriteText(const char* text, std::size_t length) = 0;
};
// Installs a sink (null: back to standard error); the caller keeps ownership. Returns the one it replaces.
CConsoleSink* SetConsoleSink(CConsoleSink* sink);

// Printing; each returns the display's writing result (1 ok, 0 when drawing failed).
int PrintMessage(const char* format, ...) ORVANEL_PRINTF(1, 2);
int PrintMessageInline(const char* format, ...) ORVANEL_PRINTF(1, 2);
int PrintLine(const char* text);
int PrintLineEnd();
int PrintMultiLine(const char* text);
int PrintChar(char c);
int PrintMessageClipped(const char* format, ...) ORVANEL_PRINTF(1, 2);
int PrintDebug(const char* format, ...) ORVANEL_PRINTF(1, 2);
int PrintDebugPlain(const char* format, ...) ORVANEL_PRINTF(1, 2);
int PrintDebugInline(const char* format, ...) ORVANEL_PRINTF(1, 2);
int PrintDebugLineEnd();
int ToggleDebugMessages();
// How many prints have been asked for so far, debug lines left unshown among them: a loader that keeps what it read keeps only a read that
// printed nothing, so that using it again prints what reading again would.
std::uint64_t GetConsolePrintCount();

// Display and key input.
int SetConsoleInput(CKeyInput* keyInput);
int SetCurrentTextDisplay(CTextDisplay* display);
int SwitchTextDisplay(CTextDisplay* display);
CTextDisplay* GetCurrentTextDisplay();
CKeyInput* GetCurrentKeyInput();
int SetConsoleAutoPause(int flag);
int GetConsoleAutoPause();
// Forgets the current display and key input (shutdown, before they are destroyed).
void ClearConsole();
// Back to the state of a fresh session: no display or key input, debug messages off, input mode 0. The sink
// stays: it is where the host reads standard error, not part of a session.
void ResetConsole();

// Input.
int InputKey();
int InputKeyEcho();
char* InputLine(int maxLength);
char* InputLineEdit(int maxLength);
char* InputLineByMode(int maxLength, int requestedMode);
int InputLineDefault(char** out, const char* defaultText);
int InputLineDefaultEdit(char** out, const char* defaultText);
int InputLineDefaultByMode(char** out, const char* defaultText, int requestedMode);
int InputInt(std::int32_t* out);
int InputShort(std::int16_t* out);
int InputUShort(std::uint16_t* out);
int InputByte(std::uint8_t* out);
char* GetInputBuffer();
void SetInputMode(int mode);
int GetInputMode(int requestedMode);

// Prompts.
int GetYesNo();
int WaitYesNo();
int ConfirmQuit();
int PressAnyKey();
int PressAnyKeyPause(CTextDisplay* display);
