// The user-interface object's text displays: created at start-up, routed messages, fonts and shutdown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "framework/console.h"
#include "framework/message_loop.h"
#include "shell/game_ui.h"
#include "support/headless.h"

namespace {

class TextDisplaysTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ui = std::make_unique<CGameUI>();
    ui->SetConfigPath("no-such-folder/main.cfg");
    // Dismisses the start-up's report of the missing configuration.
    Headless().PushKey(plat::VK_SPACE);
  }
  void TearDown() override {
    ui.reset();
    HeadlessTest::TearDown();
  }
  std::unique_ptr<CGameUI> ui;
};

TEST_F(TextDisplaysTest, StartUpCreatesBothDisplaysAndShowsTheFullScreenOne) {
  ASSERT_EQ(ui->Init(), 1);
  ASSERT_NE(ui->mainText, nullptr);
  ASSERT_NE(ui->fsText, nullptr);
  ASSERT_NE(ui->keyInput, nullptr);
  EXPECT_EQ(ui->mainText->pauseCallback, &PressAnyKeyPause);
  EXPECT_EQ(ui->mainText->originY, 450);
  // Font size 2 of the default preset: a created font twice the stock height, on both displays.
  EXPECT_EQ(ui->fontType, 1);
  EXPECT_EQ(ui->mainText->charHeight, 30);
  EXPECT_EQ(ui->fsText->charHeight, 30);
  // Fitted to the 784 x 611 client area.
  EXPECT_EQ(ui->mainText->columns, 784 / 15);
  EXPECT_EQ(ui->mainText->rows, (611 - 450) / 30);
  EXPECT_EQ(ui->fsText->rows, 611 / 30);
  EXPECT_FALSE(ui->fsText->attributes.empty());
  EXPECT_EQ(GetCurrentTextDisplay(), ui->fsText.get());
  EXPECT_EQ(GetCurrentKeyInput(), ui->keyInput.get());
  EXPECT_EQ(ui->keyInput->GetDisplay(), ui->fsText.get());
  // The unreadable configuration was reported on the main display.
  EXPECT_EQ(std::string(ui->mainText->RingLine(0), 29), "ERROR: Unable to read config ");
  // The window shows text: what is printed now appears on the full-screen display (under the title, once it
  // is cleared).
  ui->fsText->Clear();
  PrintMessageInline("Hello");
  EXPECT_EQ(Headless().ScreenText(0, 0, 5, 15), "Hello");
}

TEST_F(TextDisplaysTest, KeysGoToTheKeyInputFirst) {
  ASSERT_EQ(ui->Init(), 1);
  std::int32_t result = 0;
  EXPECT_EQ(ui->HandleMessage(GetMainWindow(), plat::WM_KEYDOWN, plat::VK_SHIFT, 0, &result), 1);
  EXPECT_EQ(ui->keyInput->IsShiftDown(), 1);
  EXPECT_EQ(ui->HandleMessage(GetMainWindow(), plat::WM_KEYDOWN, plat::VK_PRIOR, 0, &result), 1);
  // A key with no wait pending goes on to the mode handler (B has no meaning in the main menu).
  EXPECT_EQ(ui->HandleMessage(GetMainWindow(), plat::WM_KEYDOWN, 'B', 0, &result), 0);
  // A wait started from the running program gets its key through the window.
  Headless().PushText("k");
  EXPECT_EQ(InputKey(), 'K');
}

TEST_F(TextDisplaysTest, AnOversizedBufferIsCutWithAWarning) {
  ui->tdBufferLines = 30000;
  ASSERT_EQ(ui->Init(), 1);
  EXPECT_EQ(ui->mainText->ringLines, 32767 / 64);
  bool warned = false;
  for (int line = 0; line < 4; ++line) {
    warned = warned || std::string(ui->mainText->RingLine(line), 9) == "WARNING (";
  }
  EXPECT_TRUE(warned);
}

TEST_F(TextDisplaysTest, AMainDisplayThatCannotBeMadeIsShownInAMessageBox) {
  ui->tdBufferLines = 0;
  EXPECT_EQ(ui->Init(), 0);
  ASSERT_FALSE(Headless().MessageBoxes().empty());
  EXPECT_EQ(Headless().MessageBoxes().back().text, "ERROR: Could not create text display");
}

TEST_F(TextDisplaysTest, AFullScreenDisplayThatCannotBeMadeIsPrintedAndWaitsForAKey) {
  ui->fsBufferLines = -1;
  Headless().PushKey(plat::VK_SPACE);
  EXPECT_EQ(ui->Init(), 0);
  EXPECT_FALSE(Headless().Starved());
  bool printed = false;
  for (int line = 0; line < 4; ++line) {
    printed = printed || std::string(ui->mainText->RingLine(line), 39) == "ERROR: Could not create FS text display";
  }
  EXPECT_TRUE(printed);
}

TEST_F(TextDisplaysTest, AConfiguredFontIsUsedOrReplacedByAFixedPreset) {
  ui->fontDef.reset(new CFontDef());
  ui->fontDef->faceName = static_cast<char*>(std::malloc(6));
  std::memcpy(const_cast<char*>(ui->fontDef->faceName), "Arial", 6);
  ui->fontDef->height = 12;
  ASSERT_EQ(ui->Init(), 1);
  EXPECT_EQ(ui->fontType, 1);
  EXPECT_STREQ(ui->fontDef->faceName, "Arial");
  EXPECT_EQ(ui->fsText->charHeight, 30);
}

TEST_F(TextDisplaysTest, ShutdownClearsTheConsoleBeforeTheDisplaysGo) {
  ASSERT_EQ(ui->Init(), 1);
  ui.reset();
  EXPECT_EQ(GetCurrentTextDisplay(), nullptr);
  EXPECT_EQ(GetCurrentKeyInput(), nullptr);
  // Printing after shutdown touches no freed display.
  EXPECT_EQ(PrintMessage("after"), 1);
}

}  // namespace
