// Test support: routes the main window's messages as the user-interface object does (destroy quits, paint
// validates, keys go to the key input), with an optional look at each message first.
#pragma once

#include <functional>

#include "framework/console.h"
#include "framework/key_input.h"
#include "framework/message_loop.h"
#include "framework/window.h"

class KeyRouter : public CWindowMessageHandler {
 public:
  KeyRouter() = default;
  explicit KeyRouter(CKeyInput* keys) : input(keys) {}
  int HandleMessage(plat::WindowHandle, std::uint32_t message, plat::WParam wParam, plat::LParam,
                    std::int32_t*) override {
    if (onMessage) onMessage(message, wParam);
    if (message == plat::WM_DESTROY) {
      RequestQuit();
      return 1;
    }
    if (message == plat::WM_PAINT) ValidateMainWindow();
    return input && input->OnMessage(message, wParam);
  }
  CKeyInput* input = nullptr;
  std::function<void(std::uint32_t, plat::WParam)> onMessage;
};

// The console reading its keys from the main window, as play does: attached in SetUp, detached in TearDown.
struct ConsoleKeys {
  void Attach() {
    SetWindowMessageHandler(&router);
    SetConsoleInput(&input);
  }
  void Detach() {
    ClearConsole();
    SetWindowMessageHandler(nullptr);
  }
  CKeyInput input{nullptr};
  KeyRouter router{&input};
};
