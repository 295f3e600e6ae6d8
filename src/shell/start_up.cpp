// Start-up and shutdown glue between the library's entry and the one user-interface object.
#include <new>
#include <string>

#include "framework/random.h"
#include "framework/window.h"
#include "shell/game_ui.h"

namespace {

std::string g_commandLine;
CGameUI* g_gameUI = nullptr;

}  // namespace

int StartGameUI(const char* commandLine) {
  // A null command line is stored as an empty one, and this happens before CreateGameUI because
  // GetConfigArg reads it there.
  g_commandLine = commandLine ? commandLine : "";
  SeedRandom();
  return CreateGameUI();
}

// The pointer refers to g_commandLine's own buffer, so it is good only until that string changes.
const char* GetConfigArg() { return g_commandLine.empty() ? nullptr : g_commandLine.c_str(); }

int CreateGameUI() {
  g_gameUI = new (std::nothrow) CGameUI();
  if (!g_gameUI) {
    ShowMessageBox("ERROR: Could not instantiate CGameUI object");
    return 0;
  }
  g_gameUI->SetConfigPath(GetConfigArg());
  // When Init fails the object stays in g_gameUI until DeleteGameUI.
  return g_gameUI->Init();
}

void DeleteGameUI() {
  delete g_gameUI;
  g_gameUI = nullptr;
}

void InitHook() {}

CGameUI* GetGameUI() { return g_gameUI; }

void ResetShellSession() {
  g_commandLine.clear();
  g_gameUI = nullptr;
}
