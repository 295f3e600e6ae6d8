// The message loop, the one-message pump of every wait, timed pauses, the game timer and the quit flag.
#include "framework/message_loop.h"

#include "framework/last_error.h"
#include "framework/window.h"
#include "platform/platform.h"

namespace {

std::uint8_t g_quitting = 0;
int g_sleepDepth = 0;

}  // namespace

void RunMessageLoop() {
  plat::Platform& p = plat::Get();
  plat::Message m;
  while (p.GetMessage(&m)) {
    p.TranslateMessage(m);
    p.DispatchMessage(m);
  }
}

int PumpMessage() {
  plat::Platform& p = plat::Get();
  plat::Message m;
  for (;;) {
    if (!p.GetMessage(&m)) {
      // Passed on outwards: every enclosing loop must see the quit message too.
      RequestQuit();
      return 1;
    }
    if (m.window != GetMainWindow()) continue;
    p.TranslateMessage(m);
    p.DispatchMessage(m);
    return 1;
  }
}

int ASleep(std::uint32_t ms) {
  plat::Platform& p = plat::Get();
  plat::WindowHandle window = GetMainWindow();
  if (!p.SetTimer(window, kSleepTimerId, ms)) return 0;
  ++g_sleepDepth;
  plat::Message m;
  for (;;) {
    if (!p.GetMessage(&m)) {
      --g_sleepDepth;
      p.KillTimer(window, kSleepTimerId);
      RequestQuit();
      return 1;
    }
    // The pause's own tick is consumed here and never dispatched.
    if (m.message == plat::WM_TIMER && m.window == window && m.wParam == kSleepTimerId) {
      --g_sleepDepth;
      if (!p.KillTimer(window, kSleepTimerId)) {
        SetLastErrorText("ERROR (ASleep): Failed to kill timer");
        return 0;
      }
      return 1;
    }
    p.TranslateMessage(m);
    p.DispatchMessage(m);
  }
}

int GetASleepDepth() { return g_sleepDepth; }

int SleepMs(std::uint32_t ms) {
  plat::Get().Sleep(ms);
  return 1;
}

int StartGameTimer(std::uint32_t periodMs) {
  if (!plat::Get().SetTimer(GetMainWindow(), kGameTimerId, periodMs)) {
    SetLastErrorText("ERROR (StartGameTimer): Could not start timer");
    return 0;
  }
  return 1;
}

int StopGameTimer() {
  if (!plat::Get().KillTimer(GetMainWindow(), kGameTimerId)) {
    SetLastErrorText("ERROR (StopGameTimer): Could not stop timer");
    return 0;
  }
  return 1;
}

void RequestQuit() {
  plat::Get().PostQuitMessage(0);
  g_quitting = 1;
}

int IsQuitting() { return g_quitting; }

void ResetMessageLoop() {
  g_quitting = 0;
  g_sleepDepth = 0;
}
