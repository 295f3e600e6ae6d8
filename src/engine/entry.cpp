// The library's entry: the host calls ExeMain, which runs the whole session.
#include <cstdint>

#include "framework/message_loop.h"
#include "framework/session_state.h"
#include "framework/window.h"
#include "platform/sdl_platform.h"
#include "script/script_console.h"
#include "shell/game_ui.h"

extern "C" __attribute__((visibility("default"))) int ExeMain(void* instance, std::uint32_t, const char* commandLine) {
  // Tests install their own platform before entering; a platform installed here is taken down here,
  // so the display and sound are released before the host exits.
  // Every run starts from a fresh session's state, so the host (or a test) may call this again.
  ResetFrameworkSession();
  SetScriptConsole(nullptr);
  ResetShellSession();
  bool ownPlatform = !plat::IsInstalled();
  if (ownPlatform) plat::Install(plat::MakeSdlPlatform());
  SetInstanceHandle(instance);
  int result = StartGameUI(commandLine);
  if (result) RunMessageLoop();
  DeleteGameUI();
  if (ownPlatform) plat::Uninstall();
  return result;
}
