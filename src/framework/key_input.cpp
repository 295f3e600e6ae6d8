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

}  // namespace

void InitGetStringOptions(CGetStringOptions* options) {
  if (options) *options = CGetStringOptions{};
}

int CountToNextWord(const char* text, int length, int pos) {
  if (!text || length < 2 || pos >= length || pos < 0) return 0;
  for (int i = pos + 1; i < length; ++i) {
    if (!IsWordSeparator(text[i]) && IsWordSeparator(text[i - 1])) return i - pos;
  }
  return length - pos;
}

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
      if (mode == kInputText && IsKeyCodeInTextMode(code)) mode = kInputKey;
      if (mode == kInputKey) {
        characterExpected = 0;
        if (!DeliverKey(code)) PrintUIError();
        return 1;
      }
      if (mode == kInputText) {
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
  int before = 0, after = 0;
  bool insert = options && options->insertMode;
  if (options && options->echoInitial && buffer[0]) {
    before = BoundedLength(buffer, maxLength);
    d->WriteHardWrapped(buffer, 0, before);
  }
  // Writes n characters of the text from the cursor on; keep protects text that follows on a later line.
  auto write = [&](int from, int n, bool keep) {
    d->SetKeepLine(keep);
    d->WriteHardWrapped(buffer + from, 0, n);
    d->SetKeepLine(0);
  };
  auto storeAndRedraw = [&](int n) {
    d->StoreAtCursor(buffer + before, n);
    d->RedrawFromCursor(n);
  };

  while (before < maxLength) {
    if (!WaitForKey()) break;
    int c = key;
    if (isCharacter) {
      if (c == kEnter) {
        if (after > 0) {
          d->BlankAtCursor(after);
          d->RedrawFromCursor(after);
        }
        d->NewLine();
        break;
      }
      if (c == kBackspace) {
        if (before < 1) continue;
        if (after == 0) {
          d->DeleteBack(1);
          --before;
        } else {
          CloseTextGap(buffer + before - 1, 1, after + 1);
          buffer[before - 1 + after] = ' ';
          d->DeleteBack(1, 1);
          --before;
          storeAndRedraw(after + 1);
        }
      } else if (c == kControlBackspace) {
        if (before < 1) continue;
        d->DeleteBack(1);
        --before;
        if (after > 0) {
          buffer[before] = ' ';
          ++after;
        }
      } else if (c == kPaste) {
        char* clip = nullptr;
        int clipLength = 0;
        if (!GetClipboardText(&clip, &clipLength)) continue;
        int room = maxLength - before;
        int n = 0;
        for (int i = 0; i < clipLength && n < room; ++i) {
          unsigned char pc = static_cast<unsigned char>(clip[i]);
          if (IsPrintable(pc)) buffer[before + n++] = static_cast<char>(pc);
        }
        std::free(clip);
        if (n == 0) continue;
        write(before, n, after > n);
        before += n;
        after = std::max(0, after - n);
      } else if (c == kEscape) {
        d->BlankAtCursor(after);
        d->RedrawFromCursor(after);
        after = 0;
        d->DeleteBack(before);
        before = 0;
      } else if (IsPrintable(c)) {
        if (insert && after > 0) {
          // The text never grows past its maximum.
          if (before + after + 1 > maxLength) continue;
          OpenTextGap(buffer + before, 1, after + 1);
          buffer[before] = static_cast<char>(c);
          write(before, 1, true);
          ++before;
          storeAndRedraw(after);
        } else {
          buffer[before] = static_cast<char>(c);
          write(before, 1, after > 1);
          ++before;
          if (after > 0) --after;
        }
      }
      continue;
    }

    switch (c) {
      case plat::VK_END:
        if (after >= 1) {
          write(before, after, false);
          before += after;
          after = 0;
        }
        break;
      case plat::VK_HOME:
        if (before >= 1) {
          d->DeleteBack(before, 1);
          after += before;
          before = 0;
        }
        break;
      case plat::VK_LEFT:
        if (before >= 1) {
          int n = controlDown ? CountToPrevWord(buffer, before + after, before) : 1;
          n = std::min(n, before);
          if (n >= 1) {
            d->DeleteBack(n, 1);
            before -= n;
            after += n;
          }
        }
        break;
      case plat::VK_RIGHT:
        if (after >= 1) {
          int n = controlDown ? CountToNextWord(buffer, before + after, before) : 1;
          n = std::min(n, after);
          if (n >= 1) {
            write(before, n, after > n);
            before += n;
            after -= n;
          }
        }
        break;
      case plat::VK_INSERT:
        if (controlDown) {
          insert = !insert;
        } else if (after >= 1 && before + after + 1 <= maxLength) {
          OpenTextGap(buffer + before, 1, after + 1);
          buffer[before] = ' ';
          ++after;
          storeAndRedraw(after);
        }
        break;
      case plat::VK_DELETE:
        if (after >= 1) {
          CloseTextGap(buffer + before, 1, after);
          buffer[before + after - 1] = ' ';
          storeAndRedraw(after);
          --after;
        }
        break;
      default:
        break;
    }
  }
  buffer[before] = '\0';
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
  if (k == kEnter) return 2;
  if (k == kBackspace) {
    if (*length > 0) {
      if (display_) display_->EraseLeft(1);
      --*length;
    }
  } else if (k == kEscape) {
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
  buffer[std::max(0, length)] = '\0';
  inputMode = kInputNone;
  return 1;
}
