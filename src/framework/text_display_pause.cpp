// The text display's automatic pause, so long output waits for the reader: line counts and the pause callback.
#include "framework/text_display.h"

// Counts finished lines and calls the pause callback when the count reaches pauseLines.
// CheckAutoPause counts only in kPauseOn; a callback returning 2 suspends pausing until
// ResetPauseCount turns it on again.
int CTextDisplay::SetPauseCallback(TextDisplayPauseCallback callback, int lines) {
  pauseCallback = callback;
  pauseLines = static_cast<std::uint8_t>(lines);
  return 1;
}

int CTextDisplay::SetAutoPause(int flag) {
  pauseMode = flag ? kPauseOn : kPauseOff;
  return 1;
}

int CTextDisplay::SetPauseLinesToRows() {
  pauseLines = static_cast<std::uint8_t>(rows - 1);
  if (pauseLines == 0) pauseLines = 1;
  return 1;
}

void CTextDisplay::ResetPauseCount() {
  pauseCount = 0;
  if (pauseMode == kPauseSuspended) pauseMode = kPauseOn;
}

int CTextDisplay::CheckAutoPause(int lineEnd) {
  if (pauseMode != kPauseOn || !lineEnd || inPause_) return 1;
  ++pauseCount;
  if (pauseCount < pauseLines) return 1;
  // Set before the callback or the error text, so a CheckAutoPause call made during either returns
  // at once instead of pausing again.
  inPause_ = 1;
  if (pauseCallback) {
    if (pauseCallback(this) == 2) pauseMode = kPauseSuspended;
  } else {
    WriteWrapped("ERROR (CheckAutoPause): TextDisplayPause undefined", 1);
  }
  pauseCount = 0;
  inPause_ = 0;
  return 1;
}
