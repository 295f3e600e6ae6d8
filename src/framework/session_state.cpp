// The framework's session state: one reset, so a session (ExeMain, a test) can start again in the same process.
#include "framework/session_state.h"

#include "framework/console.h"
#include "framework/last_error.h"
#include "framework/message_loop.h"
#include "framework/random.h"
#include "framework/sound_mixer.h"
#include "framework/window.h"

void ResetFrameworkSession() {
  ResetMessageLoop();
  ResetWindowState();
  ResetConsole();
  ResetRandom();
  ClearLastErrorText();
  SharedSoundMixer().Reset();
}
