// The keyboard input object: Shift and Control state, paging of its text display, the caret with the focus,
// and the waits for a key and for typed lines (simple, full editor and step-wise).
#pragma once

#include <cstdint>

class CTextDisplay;

// Input modes.
inline constexpr std::uint8_t kInputNone = 0;
inline constexpr std::uint8_t kInputKey = 1;
inline constexpr std::uint8_t kInputText = 2;

struct CGetStringOptions {
  std::uint8_t echoInitial = 0;  // the buffer's text is shown and editing starts after it
  std::uint8_t insertMode = 0;   // typed characters are inserted, not written over
};

void InitGetStringOptions(CGetStringOptions* options);

// Characters from pos to the start of the next word; blanks, "/" and "\" separate words.
int CountToNextWord(const char* text, int length, int pos);
// Characters from pos back to the start of the previous word.
int CountToPrevWord(const char* text, int length, int pos);
// Moves the first length - n characters n places right.
int OpenTextGap(char* text, int n, int length);
// Moves the characters from n up to end - 1 n places left.
int CloseTextGap(char* text, int n, int end);

class CKeyInput {
 public:
  explicit CKeyInput(CTextDisplay* display);

  void SetDisplay(CTextDisplay* display) { display_ = display; }
  CTextDisplay* GetDisplay() const { return display_; }
  int OnMessage(std::uint32_t message, std::uintptr_t wParam);
  int DeliverKey(int code);
  void DeliverChar(int character);
  int GetKey();
  void StartKeyWait();
  int PollKey(int* key);
  int IsCtrlDown() const { return controlDown; }
  int IsShiftDown() const { return shiftDown; }
  int GetInputMode() const { return inputMode; }

  // Line inputs; buffer holds maxLength + 1 bytes.
  int GetString(char* buffer, int maxLength, int echo);
  int EditString(char* buffer, int maxLength, const CGetStringOptions* options);

  // The step-wise line input whose loop the caller runs.
  int CGetStringInit(char* buffer, std::int16_t* length, int echo);
  int CGetStringGetKey(int* key, int* isCharacter);
  // A character is taken only while length is below maxLength (the buffer holds maxLength + 1 bytes).
  int CGetStringProcessKey(char* buffer, std::int16_t* length, int key, int isCharacter, int maxLength);
  int CGetStringEnd(char* buffer, int length);

  std::uint8_t controlDown = 0;
  std::uint8_t shiftDown = 0;
  std::uint8_t inputMode = kInputNone;
  std::uint8_t characterExpected = 0;
  std::uint8_t keyReady = 0;
  std::int32_t key = 0;
  std::uint8_t isCharacter = 0;

 private:
  // Pumps until a key arrives; false when the program is quitting.
  bool WaitForKey();
  void PrintUIError();

  CTextDisplay* display_ = nullptr;
};
