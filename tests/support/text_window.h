// Test support: the main window with a text display whose keys reach a key input through a KeyRouter, alone or
// as the console that prompts read their answers from.
#pragma once

#include <string>

#include "framework/console.h"
#include "framework/key_input.h"
#include "framework/message_loop.h"
#include "framework/text_display.h"
#include "framework/window.h"
#include "support/headless.h"
#include "support/key_router.h"

class TextWindowTest : public HeadlessTest {
 protected:
  // The stock fixed font of the headless platform is 7 pixels wide.
  static constexpr int kCellWidth = 7;

  explicit TextWindowTest(int bufferLines) : bufferLines_(bufferLines) {}
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(CreateMainWindow(0, 0, 416, 339), 1);
    plat::Get().ValidateWindow(GetMainWindow());
    d.SetWindow(GetMainWindow(), 0, 0);
    d.SetMaxSize(40, 5);
    ASSERT_EQ(d.InitBuffer(bufferLines_), 1);
    ASSERT_EQ(d.SetDefaultFont(1), 1);
    router.input = &input;
    SetWindowMessageHandler(&router);
  }
  void TearDown() override {
    SetWindowMessageHandler(nullptr);
    HeadlessTest::TearDown();
  }
  std::string Screen(int row, int count = 40) { return Headless().ScreenText(0, row * 15, count, kCellWidth); }
  static std::string Padded(const std::string& text) { return text + std::string(40 - text.size(), ' '); }

  CTextDisplay d;
  CKeyInput input{&d};
  KeyRouter router;

 private:
  int bufferLines_;
};

// The console on a text display of columns x 20 characters: what it prints lands on the display, and its
// prompts read the answers typed through the headless platform.
class ConsoleWindowTest : public HeadlessTest {
 protected:
  explicit ConsoleWindowTest(int columns = 60, int bufferLines = 100) : columns_(columns), bufferLines_(bufferLines) {}
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(CreateMainWindow(0, 0, 800, 600), 1);
    plat::Get().ValidateWindow(GetMainWindow());
    display.SetWindow(GetMainWindow(), 0, 0);
    display.SetMaxSize(columns_, 20);
    ASSERT_EQ(display.InitBuffer(bufferLines_), 1);
    ASSERT_EQ(display.SetDefaultFont(1), 1);
    router.input = &input;
    SetWindowMessageHandler(&router);
    SetConsoleInput(&input);
  }
  void TearDown() override {
    ClearConsole();
    SetWindowMessageHandler(nullptr);
    HeadlessTest::TearDown();
  }
  // One answer line, ended with Enter.
  void Answer(const std::string& line) {
    Headless().PushText(line);
    Headless().PushKey(plat::VK_RETURN);
  }

  CTextDisplay display;
  CKeyInput input{&display};
  KeyRouter router;

 private:
  int columns_;
  int bufferLines_;
};
