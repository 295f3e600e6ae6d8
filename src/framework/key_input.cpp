// The keyboard input object: message routing, key waits and the simple, full and step-wise line editors.
#include "framework/key_input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/last_error.h"
#include "framework/message_loop.h"
#include "framework/text_display.h"
#include "framework/window.h"

namespace {

// Turns window messages into single keys and builds waits and line editors on them. OnMessage
// tracks Shift and Control, scrolls the display, and stores a key or character in one slot;
// WaitForKey pumps messages until that slot is filled. GetKey, GetString and EditString block
// there, StartKeyWait and PollKey do not, and the CGetString methods split a line input into Init,
// GetKey, ProcessKey and End, called in that order. inputMode decides whether a press is delivered
// as a code or a character.
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kPaste = 22;            // Control+V
constexpr int kControlBackspace = 127;
constexpr int kIgnoredKey = 255;

bool IsPrintable(int c) { return c >= 32 && c <= 126; }

bool IsWordSeparator(char c) { return c == ' ' || c == '/' || c == '\\'; }

// In text mode these keys arrive as key codes, not as the characters the system makes of them.
bool IsKeyCodeInTextMode(int code) {
  return (code >= plat::VK_PRIOR && code <= plat::VK_DELETE) || (code >= plat::VK_F1 && code <= plat::VK_F12);
}

int BoundedLength(const char* text, int max) {
  int n = 0;
  while (n < max && text[n]) ++n;
  return n;
}

// The full editor's line while it is typed: the characters before the cursor, and those after it that are
// still on screen from an earlier pass.
struct LineEdit {
  const CKeyInput* input;  // read at each key: Control may change between keys
  CTextDisplay* display;
  char* buffer;
  int maxLength;
  // The line is buffer[0] to buffer[before + after - 1], and before + after must stay within
  // maxLength. "abcd" with the cursor on "c" is before 2, after 2.
  int before = 0;
  int after = 0;
  bool insert = false;
  bool done = false;
};

// Writes n characters of the text from the cursor on; keep protects text that follows on a later line.
void WriteFromCursor(LineEdit& e, int n, bool keep) {
  e.display->SetKeepLine(keep);
  e.display->WriteHardWrapped(e.buffer + e.before, 0, n);
  e.display->SetKeepLine(0);
}

// Shows a change to the right of the cursor while before stays put; n must also cover places that
// were just blanked, or their old characters would remain on screen.
void StoreAndRedraw(LineEdit& e, int n) {
  e.display->StoreAtCursor(e.buffer + e.before, n);
  e.display->RedrawFromCursor(n);
}

// Enter keeps only what is left of the cursor: the rest is blanked on screen here, and EditString
// ends the text at before. "abcd" with before 2 comes back as "ab".
void EndLine(LineEdit& e) {
  if (e.after > 0) {
    e.display->BlankAtCursor(e.after);
    e.display->RedrawFromCursor(e.after);
  }
  e.display->NewLine();
  e.done = true;
}

void DeleteLeft(LineEdit& e) {
  if (e.before < 1) return;
  if (e.after == 0) {
    e.display->DeleteBack(1);
    --e.before;
    return;
  }
  // With "abcd" and before 2, the gap closes to "acdd" and the last place becomes a blank, giving
  // "acd ". Redrawing after + 1 = 3 characters from the new cursor writes "cd ", which covers the
  // old "d".
  CloseTextGap(e.buffer + e.before - 1, 1, e.after + 1);
  e.buffer[e.before - 1 + e.after] = ' ';
  e.display->DeleteBack(1, 1);
  --e.before;
  StoreAndRedraw(e, e.after + 1);
}

// Control+Backspace leaves a blank where the character was, so the text after the cursor stays in place.
void BlankLeft(LineEdit& e) {
  if (e.before < 1) return;
  e.display->DeleteBack(1);
  --e.before;
  if (e.after > 0) {
    e.buffer[e.before] = ' ';
    ++e.after;
  }
}

void PasteClipboard(LineEdit& e) {
  char* clip = nullptr;
  int clipLength = 0;
  if (!GetClipboardText(&clip, &clipLength)) return;
  // A paste writes over the text after the cursor even in insert mode, so only before counts
  // against the room. Unprintable bytes are dropped and use up none of it.
  int room = e.maxLength - e.before;
  int n = 0;
  for (int i = 0; i < clipLength && n < room; ++i) {
    unsigned char pc = static_cast<unsigned char>(clip[i]);
    if (IsPrintable(pc)) e.buffer[e.before + n++] = static_cast<char>(pc);
  }
  std::free(clip);
  if (n == 0) return;
  WriteFromCursor(e, n, e.after > n);
  e.before += n;
  e.after = std::max(0, e.after - n);
}

void ClearLine(LineEdit& e) {
  // The tail is blanked first, while the cursor still stands at its start; deleting back moves the
  // cursor away from it.
  e.display->BlankAtCursor(e.after);
  e.display->RedrawFromCursor(e.after);
  e.after = 0;
  e.display->DeleteBack(e.before);
  e.before = 0;
}

void TypeCharacter(LineEdit& e, char c) {
  if (e.insert && e.after > 0) {
    // The text never grows past its maximum.
    if (e.before + e.after + 1 > e.maxLength) return;
    OpenTextGap(e.buffer + e.before, 1, e.after + 1);
    e.buffer[e.before] = c;
    WriteFromCursor(e, 1, true);
    ++e.before;
    StoreAndRedraw(e, e.after);
  } else {
    e.buffer[e.before] = c;
    WriteFromCursor(e, 1, e.after > 1);
    ++e.before;
    if (e.after > 0) --e.after;
  }
}

void CursorToEnd(LineEdit& e) {
  if (e.after < 1) return;
  WriteFromCursor(e, e.after, false);
  e.before += e.after;
  e.after = 0;
}

void CursorToStart(LineEdit& e) {
  if (e.before < 1) return;
  e.display->DeleteBack(e.before, 1);
  e.after += e.before;
  e.before = 0;
}

void CursorLeft(LineEdit& e) {
  if (e.before < 1) return;
  int n = e.input->IsCtrlDown() ? CountToPrevWord(e.buffer, e.before + e.after, e.before) : 1;
  n = std::min(n, e.before);
  if (n < 1) return;
  e.display->DeleteBack(n, 1);
  e.before -= n;
  e.after += n;
}

void CursorRight(LineEdit& e) {
  if (e.after < 1) return;
  int n = e.input->IsCtrlDown() ? CountToNextWord(e.buffer, e.before + e.after, e.before) : 1;
  n = std::min(n, e.after);
  if (n < 1) return;
  WriteFromCursor(e, n, e.after > n);
  e.before += n;
  e.after -= n;
}

// Control+Insert switches insert mode; Insert alone opens a blank at the cursor.
void InsertKey(LineEdit& e) {
  if (e.input->IsCtrlDown()) {
    e.insert = !e.insert;
  } else if (e.after >= 1 && e.before + e.after + 1 <= e.maxLength) {
    OpenTextGap(e.buffer + e.before, 1, e.after + 1);
    e.buffer[e.before] = ' ';
    ++e.after;
    StoreAndRedraw(e, e.after);
  }
}

void DeleteAtCursor(LineEdit& e) {
  if (e.after < 1) return;
  // With "cde" after the cursor this gives "dee", then "de "; the redraw runs with the old after
  // of 3 so the blank reaches the screen. With one character left CloseTextGap moves nothing, and
  // the blank alone removes it.
  CloseTextGap(e.buffer + e.before, 1, e.after);
  e.buffer[e.before + e.after - 1] = ' ';
  StoreAndRedraw(e, e.after);
  --e.after;
}

struct EditKeyRow {
  bool character;  // a typed character, not a key code
  int key;
  void (*action)(LineEdit& e);
};

// The full editor's keys; any other printable character is typed.
constexpr EditKeyRow kEditKeys[] = {
    {true, kEnter, EndLine},
    {true, kBackspace, DeleteLeft},
    {true, kControlBackspace, BlankLeft},
    {true, kPaste, PasteClipboard},
    {true, kEscape, ClearLine},
    {false, plat::VK_END, CursorToEnd},
    {false, plat::VK_HOME, CursorToStart},
    {false, plat::VK_LEFT, CursorLeft},
    {false, plat::VK_RIGHT, CursorRight},
    {false, plat::VK_INSERT, InsertKey},
    {false, plat::VK_DELETE, DeleteAtCursor},
};

const EditKeyRow* FindEditKey(int key, bool character) {
  for (const EditKeyRow& row : kEditKeys) {
    // Both must match because the ranges overlap: VK_DELETE is 46, which is also the character
    // ".".
    if (row.character == character && row.key == key) return &row;
  }
  return nullptr;
}

}  // namespace

void InitGetStringOptions(CGetStringOptions* options) {
  if (options) *options = CGetStringOptions{};
}

// In "ab cd" position 0 gives 3, the step onto "c"; position 3 gives 2, the rest of the line, as
// no further word starts.
int CountToNextWord(const char* text, int length, int pos) {
  if (!text || length < 2 || pos >= length || pos < 0) return 0;
  for (int i = pos + 1; i < length; ++i) {
    if (!IsWordSeparator(text[i]) && IsWordSeparator(text[i - 1])) return i - pos;
  }
  return length - pos;
}

// Passes the separators left of pos first, then the word before them: in "ab cd" position 5 gives
// 2 and position 3 gives 3.
int CountToPrevWord(const char* text, int length, int pos) {
  if (!text || length < 2 || pos > length || pos < 0) return 0;
  int count = 0;
  int i = pos - 1;
  while (i >= 0 && IsWordSeparator(text[i])) {
    ++count;
    --i;
  }
  while (i >= 0 && !IsWordSeparator(text[i])) {
    ++count;
    --i;
  }
  return count;
}

// length counts text and gap together: 3 characters and a gap of 1 make 4, and the buffer must
// hold that many. The first n places keep their old characters until the caller fills them.
int OpenTextGap(char* text, int n, int length) {
  if (!text || n <= 0 || length <= 1 || length <= n) return 0;
  std::memmove(text + n, text, static_cast<std::size_t>(length - n));
  return 1;
}

int CloseTextGap(char* text, int n, int end) {
  if (!text || n <= 0 || end <= 1 || end - 1 < n) return 0;
  std::memmove(text, text + n, static_cast<std::size_t>(end - n));
  return 1;
}

CKeyInput::CKeyInput(CTextDisplay* display) : display_(display) {}

void CKeyInput::PrintUIError() {
  if (!display_) return;
  display_->WriteWrapped("UI ERROR:", 1);
  display_->WriteWrapped(GetLastErrorText(), 1);
}

int CKeyInput::OnMessage(std::uint32_t message, std::uintptr_t wParam) {
  switch (message) {
    case plat::WM_SETFOCUS:
      if (display_ && !display_->CreateCaret()) PrintUIError();
      return 1;
    case plat::WM_KILLFOCUS:
      if (display_ && !display_->DestroyCaret()) PrintUIError();
      return 1;
    case plat::WM_PAINT:
      // Not taken: the handler paints the rest of the window.
      if (display_) display_->Redraw();
      return 0;
    case plat::WM_KEYDOWN: {
      int code = static_cast<int>(wParam);
      if (code == plat::VK_SHIFT) {
        shiftDown = 1;
        return 1;
      }
      if (code == plat::VK_CONTROL) {
        controlDown = 1;
        return 1;
      }
      // Paging never reaches a wait, whatever the mode.
      if (code == plat::VK_PRIOR || code == plat::VK_NEXT) {
        if (display_) display_->ScrollBackPages(code == plat::VK_PRIOR ? -1 : 1);
        return 1;
      }
      if (controlDown && (code == plat::VK_UP || code == plat::VK_DOWN)) {
        if (display_) display_->ScrollBack(code == plat::VK_UP ? -1 : 1);
        return 1;
      }
      if (code == kIgnoredKey) return 1;
      int mode = inputMode;
      // Only the local mode changes, so the line editor stays in text mode for the next key.
      if (mode == kInputText && IsKeyCodeInTextMode(code)) mode = kInputKey;
      if (mode == kInputKey) {
        // Cleared so that a WM_CHAR made from this same press is dropped and one press is not
        // delivered twice.
        characterExpected = 0;
        if (!DeliverKey(code)) PrintUIError();
        return 1;
      }
      if (mode == kInputText) {
        // Nothing is delivered yet: the WM_CHAR that follows brings the character with Shift and
        // the keyboard layout applied.
        characterExpected = 1;
        return 1;
      }
      characterExpected = 0;
      return 0;
    }
    case plat::WM_KEYUP:
      if (wParam == plat::VK_SHIFT) shiftDown = 0;
      if (wParam == plat::VK_CONTROL) controlDown = 0;
      return 1;
    case plat::WM_CHAR:
      if (characterExpected) DeliverChar(static_cast<int>(wParam));
      return 1;
    default:
      return 0;
  }
}

int CKeyInput::DeliverKey(int code) {
  // There is one slot and no queue: a second key arriving before the first is read replaces it.
  key = code;
  isCharacter = 0;
  keyReady = 1;
  return 1;
}

void CKeyInput::DeliverChar(int character) {
  key = character;
  isCharacter = 1;
  keyReady = 1;
}

bool CKeyInput::WaitForKey() {
  // A key that came before the wait is discarded. Quitting is tested ahead of keyReady, so it wins
  // even when a key arrived in the same pass.
  keyReady = 0;
  for (;;) {
    if (IsQuitting()) return false;
    if (keyReady) return true;
    PumpMessage();
  }
}

int CKeyInput::GetKey() {
  if (display_) display_->ResetPauseCount();
  inputMode = kInputKey;
  if (!WaitForKey()) {
    key = 0;
    inputMode = kInputNone;
    return 0;
  }
  inputMode = kInputNone;
  return key;
}

void CKeyInput::StartKeyWait() {
  inputMode = kInputKey;
  keyReady = 0;
}

int CKeyInput::PollKey(int* out) {
  // keyReady is left set, so further polls return the same key until StartKeyWait or a blocking
  // wait clears it.
  if (!keyReady) return 0;
  inputMode = kInputNone;
  if (out) *out = key;
  return 1;
}

int CKeyInput::GetString(char* buffer, int maxLength, int echo) {
  if (!buffer) return 1;
  if (maxLength < 0) maxLength = 0;
  CTextDisplay* d = display_;
  if (d) d->ResetPauseCount();
  inputMode = kInputText;
  int length = 0;
  if (echo) {
    length = BoundedLength(buffer, maxLength);
    if (d) d->WriteWrapped(buffer, 0, length);
  }
  // A full line ends without Enter: with maxLength 3 the third character leaves the loop, and no
  // NewLine is written. Quitting also leaves it, keeping what was typed.
  while (length < maxLength) {
    if (!WaitForKey()) break;
    if (key == kBackspace) {
      if (length > 0) {
        if (d) d->EraseLeft(1);
        --length;
      }
    } else if (key == kEscape) {
      if (d) d->EraseLeft(length);
      length = 0;
    } else if (isCharacter && IsPrintable(key)) {
      // isCharacter keeps key codes out of the text: F1 arrives as code 112, which would otherwise
      // type "p".
      buffer[length++] = static_cast<char>(key);
      if (d) d->WriteChar(static_cast<char>(key));
    } else if (key == kEnter) {
      if (d) d->NewLine();
      break;
    }
  }
  buffer[length] = '\0';
  inputMode = kInputNone;
  return 1;
}

int CKeyInput::EditString(char* buffer, int maxLength, const CGetStringOptions* options) {
  if (!buffer) return 1;
  if (maxLength < 0) maxLength = 0;
  CTextDisplay* d = display_;
  if (!d) {
    buffer[0] = '\0';
    return 1;
  }
  d->ResetPauseCount();
  inputMode = kInputText;
  LineEdit e{this, d, buffer, maxLength};
  e.insert = options && options->insertMode;
  if (options && options->echoInitial && buffer[0]) {
    e.before = BoundedLength(buffer, maxLength);
    d->WriteHardWrapped(buffer, 0, e.before);
  }
  // The limit is on the cursor, not on the text: with maxLength 5, pressing End in a line of 5
  // characters brings before to 5 and ends the input too.
  while (e.before < maxLength && !e.done) {
    if (!WaitForKey()) break;
    if (const EditKeyRow* row = FindEditKey(key, isCharacter)) {
      row->action(e);
    } else if (isCharacter && IsPrintable(key)) {
      TypeCharacter(e, static_cast<char>(key));
    }
  }
  buffer[e.before] = '\0';
  inputMode = kInputNone;
  return 1;
}

int CKeyInput::CGetStringInit(char* buffer, std::int16_t* length, int echo) {
  if (!buffer || !length) {
    if (display_) display_->WriteWrapped("ERROR (CGetStringInit): Missing parameter(s)", 1);
    return 0;
  }
  *length = 0;
  if (display_) display_->ResetPauseCount();
  inputMode = kInputText;
  if (echo) {
    // 32767 is the largest std::int16_t, so the count fits *length.
    int n = BoundedLength(buffer, 32767);
    if (display_) display_->WriteWrapped(buffer, 0, n);
    *length = static_cast<std::int16_t>(n);
  }
  return 1;
}

int CKeyInput::CGetStringGetKey(int* outKey, int* outIsCharacter) {
  if (!outKey || !outIsCharacter) {
    if (display_) display_->WriteWrapped("ERROR (CGetStringGetKey): Missing parameter(s)", 1);
    return 0;
  }
  if (!WaitForKey()) return 2;
  *outKey = key;
  *outIsCharacter = isCharacter;
  return 1;
}

int CKeyInput::CGetStringProcessKey(char* buffer, std::int16_t* length, int k, int isChar, int maxLength) {
  if (!buffer || !length) {
    if (display_) display_->WriteWrapped("ERROR (CGetStringProcessKey): Missing parameter(s)", 1);
    return 0;
  }
  // 2 tells the caller's loop that the line is complete; the terminator is written only by
  // CGetStringEnd.
  if (k == kEnter) return 2;
  if (k == kBackspace) {
    if (*length > 0) {
      if (display_) display_->EraseLeft(1);
      --*length;
    }
  } else if (k == kEscape) {
    // Erases by the old length, so it must run before *length is cleared.
    if (display_) display_->EraseLeft(*length);
    *length = 0;
  } else if (isChar && IsPrintable(k) && *length < maxLength) {
    buffer[(*length)++] = static_cast<char>(k);
    if (display_) display_->WriteChar(static_cast<char>(k));
  }
  return 1;
}

int CKeyInput::CGetStringEnd(char* buffer, int length) {
  if (!buffer) {
    if (display_) display_->WriteWrapped("ERROR (CGetStringEnd): Missing parameter(s)", 1);
    return 0;
  }
  // A negative length counts as 0 and gives an empty text; the caller must keep length within
  // maxLength, the index of the buffer's last byte.
  buffer[std::max(0, length)] = '\0';
  inputMode = kInputNone;
  return 1;
}
