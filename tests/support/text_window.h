// Test support: the main window with a 40 x 5 text display whose keys reach a key input through a KeyRouter.
#pragma once

#include <string>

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
