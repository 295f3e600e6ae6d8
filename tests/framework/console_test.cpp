// The console message layer: messages, debug lines, number and line inputs, prompts and the automatic pause.
#include "framework/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/key_input.h"
#include "framework/message_loop.h"
#include "support/text_window.h"

namespace {

constexpr const char* kPrompt = "[Press any key to continue]";

class ConsoleTest : public TextWindowTest {
 protected:
  ConsoleTest() : TextWindowTest(50) {}
  void SetUp() override {
    TextWindowTest::SetUp();
    if (HasFatalFailure()) return;
    d.SetCaretOrBlankFlag(1);
    d.CreateCaret();
    SetConsoleInput(&input);
  }
  void TearDown() override {
    ClearConsole();
    TextWindowTest::TearDown();
  }
  std::string Ring(int line) { return std::string(d.RingLine(line), 40); }
  // Records the row the cursor is on whenever a key arrives, to see what a wait showed.
  void WatchKeys() {
    router.onMessage = [this](std::uint32_t message, plat::WParam) {
      if (message == plat::WM_KEYDOWN) shownAtKey.push_back(Screen(d.cursorRow));
    };
  }

  std::vector<std::string> shownAtKey;
};

TEST_F(ConsoleTest, MessagesAreFormattedBoundedAndPrintedWithoutInterpretingData) {
  EXPECT_EQ(GetCurrentTextDisplay(), &d);
  EXPECT_EQ(GetCurrentKeyInput(), &input);
  PrintMessage("%d apples", 3);
  PrintMessage(nullptr);
  PrintMessageInline("half ");
  PrintMessageInline("%s", "100% %d");
  PrintLineEnd();
  PrintMultiLine("one\ntwo");
  PrintChar('!');
  EXPECT_EQ(Screen(0), Padded("3 apples"));
  EXPECT_EQ(Screen(1), Padded(""));
  EXPECT_EQ(Screen(2), Padded("half 100% %d"));
  EXPECT_EQ(Screen(3), Padded("one"));
  EXPECT_EQ(Screen(4), Padded("two!"));
  // A message longer than the buffer is cut at 511 characters.
  d.Clear();
  PrintMessage("%s", std::string(600, 'x').c_str());
  EXPECT_EQ(d.currentLine, 13);
  EXPECT_EQ(Ring(12), Padded(std::string(511 - 480, 'x')));
  PrintMessageClipped("%s", std::string(50, 'c').c_str());
  EXPECT_EQ(Ring(13), std::string(40, 'c'));
  EXPECT_EQ(d.currentLine, 14);
}

TEST_F(ConsoleTest, DebugLinesPrintOnlyWhenSwitchedOn) {
  const std::uint64_t before = GetConsolePrintCount();
  EXPECT_EQ(PrintDebug("hidden %d", 1), 1);
  EXPECT_EQ(PrintDebugPlain("hidden"), 1);
  EXPECT_EQ(d.currentLine, 0);
  // Unshown lines count as prints, so a reading kept for printing nothing is never one that printed these.
  EXPECT_EQ(GetConsolePrintCount(), before + 2);
  EXPECT_EQ(ToggleDebugMessages(), 1);
  PrintDebug("shown %d", 2);
  PrintDebugInline("in");
  PrintDebugLineEnd();
  EXPECT_EQ(Screen(0), Padded("DBG: shown 2"));
  EXPECT_EQ(Screen(1), Padded("in"));
  EXPECT_EQ(ToggleDebugMessages(), 0);
}

TEST_F(ConsoleTest, NumberInputs) {
  struct Case {
    const char* typed;
    int ok;
    std::int32_t value;
  } cases[] = {{"12abc", 1, 12},          {"", 0, 555},           {" -7", 1, -7},
               {"abc", 1, 0},             {"99999999999", 1, INT_MAX}, {"-99999999999", 1, INT_MIN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Headless().PushText(c.typed);
    Headless().PushKey(plat::VK_RETURN);
    std::int32_t value = 555;
    EXPECT_EQ(InputInt(&value), c.ok);
    EXPECT_EQ(value, c.value);
  }
  struct Narrow {
    const char* typed;
    std::int16_t s;
    std::uint16_t us;
    std::uint8_t b;
  } narrow[] = {{"300", 300, 300, 0}, {"-1", -1, 0, 0}, {"70000", 4464, 0, 0}, {"255", 255, 255, 255}};
  for (const Narrow& n : narrow) {
    SCOPED_TRACE(n.typed);
    std::int16_t s = 0;
    std::uint16_t us = 9;
    std::uint8_t b = 9;
    for (int i = 0; i < 3; ++i) {
      Headless().PushText(n.typed);
      Headless().PushKey(plat::VK_RETURN);
    }
    EXPECT_EQ(InputShort(&s), 1);
    EXPECT_EQ(InputUShort(&us), 1);
    EXPECT_EQ(InputByte(&b), 1);
    EXPECT_EQ(s, n.s);
    EXPECT_EQ(us, n.us);
    EXPECT_EQ(b, n.b);
  }
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(ConsoleTest, LineInputsWithADefaultText) {
  char* out = nullptr;
  Headless().PushKey(plat::VK_BACK);
  Headless().PushText("2");
  Headless().PushKey(plat::VK_RETURN);
  ASSERT_EQ(InputLineDefault(&out, "save1"), 1);
  EXPECT_STREQ(out, "save2");
  EXPECT_EQ(out, GetInputBuffer());
  // Enter at once on an empty default is no answer.
  Headless().PushKey(plat::VK_RETURN);
  EXPECT_EQ(InputLineDefaultEdit(&out, nullptr), 0);
  // A default longer than a line takes at most the maximum and ends the input at once.
  std::string longName(600, 'n');
  ASSERT_EQ(InputLineDefaultEdit(&out, longName.c_str()), 1);
  EXPECT_EQ(std::string(out), std::string(512, 'n'));
  Headless().PushText("ab");
  Headless().PushKey(plat::VK_RETURN);
  EXPECT_STREQ(InputLineByMode(0, 2), "ab");
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(ConsoleTest, InputModes) {
  struct Case {
    int set, requested, expected;
  } cases[] = {{0, 2, 2}, {0, 0, 1}, {1, 2, 1}, {3, 1, 3}};
  for (const Case& c : cases) {
    SetInputMode(c.set);
    EXPECT_EQ(GetInputMode(c.requested), c.expected) << c.set << " " << c.requested;
  }
  SetInputMode(0);
}

TEST_F(ConsoleTest, TheAutomaticPauseComesEveryRowsLessOneLineEndsAndQSuspendsIt) {
  d.SetPauseCallback(PressAnyKeyPause, 0);
  d.SetPauseLinesToRows();
  ASSERT_EQ(d.pauseLines, 4);
  SetConsoleAutoPause(1);
  WatchKeys();
  Headless().PushKey(plat::VK_SPACE);
  Headless().PushKey('Q');
  for (int i = 0; i < 4; ++i) PrintMessage("a%d", i);
  ASSERT_EQ(shownAtKey.size(), 1u);
  EXPECT_EQ(shownAtKey[0], Padded(kPrompt));
  EXPECT_EQ(Screen(d.cursorRow), Padded(""));  // the prompt is erased again
  EXPECT_TRUE(Headless().Caret().Visible());
  for (int i = 0; i < 3; ++i) PrintMessage("b%d", i);
  EXPECT_EQ(shownAtKey.size(), 1u);
  PrintMessage("b3");
  ASSERT_EQ(shownAtKey.size(), 2u);
  EXPECT_EQ(GetConsoleAutoPause(), kPauseSuspended);
  // Suspended: a long listing runs on without a key.
  for (int i = 0; i < 20; ++i) PrintMessage("c%d", i);
  EXPECT_EQ(shownAtKey.size(), 2u);
  EXPECT_FALSE(Headless().Starved());
  // The next key wait makes pausing active again.
  Headless().PushKey('K');
  EXPECT_EQ(InputKey(), 'K');
  EXPECT_EQ(GetConsoleAutoPause(), kPauseOn);
  // Clearing switches it off.
  d.Clear();
  EXPECT_EQ(GetConsoleAutoPause(), kPauseOff);
  EXPECT_EQ(d.pauseLines, 0);
}

TEST_F(ConsoleTest, PressAnyKeyRightAfterAPauseDoesNotAskAgain) {
  d.SetPauseCallback(PressAnyKeyPause, 4);
  d.SetAutoPause(1);
  WatchKeys();
  Headless().PushKey(plat::VK_SPACE);
  for (int i = 0; i < 4; ++i) PrintMessage("line %d", i);
  ASSERT_EQ(shownAtKey.size(), 1u);
  EXPECT_EQ(PressAnyKey(), 1);
  EXPECT_EQ(shownAtKey.size(), 1u);
  EXPECT_FALSE(Headless().Starved());
  EXPECT_EQ(d.cursorColumn, 0);
  // Once something was counted the prompt shows; Q answers 2.
  PrintMessage("more");
  Headless().PushKey('Q');
  EXPECT_EQ(PressAnyKey(), 2);
  ASSERT_EQ(shownAtKey.size(), 2u);
  EXPECT_EQ(shownAtKey[1], Padded(kPrompt));
}

// A message that reaches the automatic pause is still being written while the pause waits for its key; what
// something else prints during that wait must not end up in the message's remaining rows.
TEST_F(ConsoleTest, AMessagePrintedDuringAPauseLeavesThePausedMessageWhole) {
  d.SetPauseCallback(PressAnyKeyPause, 2);
  d.SetAutoPause(1);
  // Longer than the paused message, so it would overwrite all of it in a shared buffer.
  const std::string other(120, 'z');
  int printedDuringWait = 0;
  router.onMessage = [&](std::uint32_t message, plat::WParam) {
    if (message != plat::WM_KEYDOWN) return;
    PrintMessage("%s", other.c_str());
    ++printedDuringWait;
  };
  Headless().PushKey(plat::VK_SPACE);
  PrintMessage("%s", (std::string(40, 'a') + std::string(40, 'b') + std::string(20, 'c')).c_str());
  ASSERT_EQ(printedDuringWait, 1);
  std::vector<std::string> rows;
  for (int line = 0; line < d.ringLines; ++line) rows.push_back(Ring(line));
  EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(40, 'a')), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(40, 'b')), rows.end());
  // The paused message's last row is the last row written.
  EXPECT_EQ(Ring(d.currentLine - 1), Padded(std::string(20, 'c')));
}

TEST_F(ConsoleTest, APauseWithoutACallbackReportsItOnce) {
  d.SetPauseCallback(nullptr, 1);
  d.SetAutoPause(1);
  PrintMessage("x");
  EXPECT_EQ(Screen(1), Padded("ERROR (CheckAutoPause): "));
  EXPECT_EQ(Screen(2), Padded("TextDisplayPause undefined"));
  EXPECT_EQ(d.cursorRow, 3);
}

TEST_F(ConsoleTest, YesNoPrompts) {
  Headless().PushKey('Y');
  EXPECT_EQ(GetYesNo(), 1);
  Headless().PushKey('X');
  EXPECT_EQ(GetYesNo(), 0);
  Headless().PushKey('X');
  Headless().PushKey('N');
  EXPECT_EQ(WaitYesNo(), 0);
  Headless().PushKey('Y');
  EXPECT_EQ(ConfirmQuit(), 1);
  const char* lines[] = {"YES", "NO", "NO", "Are you sure you want to quit? YES"};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(Screen(row), Padded(lines[row]));
  Headless().PushClose();
  EXPECT_EQ(WaitYesNo(), 0);
  EXPECT_EQ(d.cursorRow, 4);
}

TEST_F(ConsoleTest, SwitchingDisplaysMovesTheCaretAndBlanksTheOldOne) {
  PrintMessage("main");
  CTextDisplay other;
  other.SetWindow(GetMainWindow(), 0, 100);
  other.SetMaxSize(20, 2);
  ASSERT_EQ(other.InitBuffer(4), 1);
  ASSERT_EQ(other.SetDefaultFont(1), 1);
  other.SetCaretOrBlankFlag(1);
  EXPECT_EQ(SwitchTextDisplay(&d), 1);  // already current: nothing happens
  EXPECT_EQ(Screen(0), Padded("main"));
  EXPECT_EQ(SwitchTextDisplay(nullptr), 0);
  EXPECT_EQ(SwitchTextDisplay(&other), 1);
  EXPECT_EQ(GetCurrentTextDisplay(), &other);
  EXPECT_EQ(input.GetDisplay(), &other);
  EXPECT_EQ(Screen(0), Padded(""));
  EXPECT_TRUE(Headless().Caret().Visible());
  EXPECT_EQ(Headless().Caret().y, 100);
  PrintMessageInline("fs");
  EXPECT_EQ(Headless().ScreenText(0, 100, 2, kCellWidth), "fs");
  EXPECT_EQ(Headless().Caret().x, 2 * kCellWidth);
  SwitchTextDisplay(&d);
  ClearConsole();
  EXPECT_EQ(GetCurrentTextDisplay(), nullptr);
  EXPECT_EQ(GetCurrentKeyInput(), nullptr);
}

}  // namespace
