// The menus of play: options, advanced and bug fix options, help and the End Menu.
#include <gtest/gtest.h>

#include <string>

#include "framework/message_loop.h"
#include "shell/shell_fixture.h"

namespace {

// Drives the menus without a person: keys and typed lines are queued first, then a menu runs and
// takes them, and the calls it made on a recording game are compared as one string. Input has to
// be queued before the call because the menu does not return until it has finished. The call
// records and the shell state carry over between runs within a test, so they are cleared or set
// again where a run must start fresh.
class PlayMenusTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Start();
    game = AttachGame();
  }
  // Joins the recorded calls in order with single spaces, as in "GetVerbosity SetVerbosity(1)".
  // The two prompt and pause calls are left out so that expectations list only what an option
  // itself does.
  std::string Commands() const {
    std::string out;
    for (const std::string& call : game->callsWithArgs) {
      if (call == "ReturnToPrompt" || call == "RestoreTextPause") continue;
      out += (out.empty() ? "" : " ") + call;
    }
    return out;
  }
  // Set by SetUp. The main menu option frees the game, so this pointer must not be used after it.
  RecordingGame* game = nullptr;
};

TEST_F(PlayMenusTest, TheVerbosityAnswerIsTakenByItsLowByte) {
  // 260 is 256 + 4, so its low byte 4 is accepted. 5, 0, text and an empty line fall outside 1 to
  // 4 and change nothing.
  struct Case {
    const char* answer;
    const char* expected;
  } cases[] = {{"1", "GetVerbosity SetVerbosity(1)"}, {"4", "GetVerbosity SetVerbosity(4)"},
               {"260", "GetVerbosity SetVerbosity(4)"}, {"5", "GetVerbosity"},
               {"0", "GetVerbosity"},                  {"x", "GetVerbosity"},
               {"", "GetVerbosity"}};
  for (const Case& c : cases) {
    game->calls.clear();
    game->callsWithArgs.clear();
    Headless().PushKey('V');
    TypeLine(c.answer);
    ui->OptionsMenu();
    EXPECT_EQ(Commands(), c.expected) << c.answer;
    // Checked by itself because Commands filters this call out; it is made for refused answers
    // too.
    EXPECT_TRUE(game->Called("ReturnToPrompt")) << c.answer;
  }
  EXPECT_TRUE(Shows(ui->mainText.get(), "Set Verbosity (current 1)"));
  EXPECT_TRUE(HasLine(ui->mainText.get(), "Done"));
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(PlayMenusTest, OptionKeysReachTheirServices) {
  struct Case {
    // The first key picks the option and a second one answers its question or picks from the
    // submenu. Q and R followed by N must leave no call.
    std::vector<int> keys;
    const char* expected;
  } cases[] = {
      {{'A'}, "GetAnimate SetAnimate(0) ApplyAnimation(0)"},
      {{'C'}, "SwitchCastingMode"},
      {{'I'}, "InventoryOptions"},
      {{'K'}, "ReorderKnownSpellList"},
      {{'L'}, "LoadGamePrompt"},
      {{'N'}, "ToggleSound"},
      {{'P'}, "ToggleTextPause"},
      {{'Q', 'N'}, ""},
      {{'R', 'N'}, ""},
      {{'R', 'Y'}, "RestartGame"},
      {{'S'}, "SaveNamedGame CopySaveName"},
      {{plat::VK_F1}, "HelpToFile"},
      {{plat::VK_F2, 'R'}, "ToggleRedrawDebug"},
      {{plat::VK_F2, 'X'}, ""},
      {{plat::VK_F2, 'B'}, ""},
      {{'X'}, ""},
  };
  for (const Case& c : cases) {
    game->calls.clear();
    game->callsWithArgs.clear();
    for (int key : c.keys) Headless().PushKey(key);
    // The bug fix menu reads a line.
    if (c.keys.size() == 2 && c.keys[1] == 'B') TypeLine("9");
    ui->OptionsMenu();
    EXPECT_EQ(Commands(), c.expected) << c.keys[0];
    if (c.keys[0] == 'A') {
      EXPECT_TRUE(Shows(ui->mainText.get(), "Animation: 0"));
    }
  }
  // The Q answered with N must not have left a quit request behind.
  EXPECT_EQ(IsQuitting(), 0);
  EXPECT_FALSE(Headless().Starved());
  // M asks and, on yes, frees the game and shows the main menu.
  Headless().PushKey('M');
  Headless().PushKey('Y');
  ui->OptionsMenu();
  EXPECT_EQ(ui->game, nullptr);
  EXPECT_EQ(ui->uiControl->mode, kModeMainMenu);
  EXPECT_EQ(GetCurrentTextDisplay(), ui->fsText.get());
}

TEST_F(PlayMenusTest, BugFixOptionsTakeOneToFour) {
  for (const char* answer : {"2", "4", "5", "0"}) {
    TypeLine(answer);
    ui->BugFixOptions();
  }
  // The records are not cleared between answers, so this one string shows that 5 and 0 made no
  // call.
  EXPECT_EQ(Commands(), "BugFixOption(2) BugFixOption(4)");
}

TEST_F(PlayMenusTest, TheEndMenuWithAndWithoutSaving) {
  ui->uiControl->endOfGame = 1;
  // S saves while allowed; an unknown key shows the menu again; R restarts.
  Headless().PushKey('S');
  Headless().PushKey('X');
  Headless().PushKey('R');
  ui->CheckEndMenu();
  EXPECT_EQ(Commands(), "SetMapSaveAllowed(1) SaveNamedGame LoadAndResumeGame(null)");
  // A successful restart lowers the flag, which is why the second half raises it again.
  EXPECT_EQ(ui->uiControl->endOfGame, 0);
  EXPECT_TRUE(HasLine(ui->mainText.get(), "S: Save game"));
  // Without saving allowed the line is gone and S is only a line end; a failed restart shows the menu again.
  ui->mainText->Clear();
  game->calls.clear();
  game->callsWithArgs.clear();
  ui->uiControl->endOfGame = 1;
  ui->uiControl->saveAllowed = 0;
  // Makes the recorded call report failure, so R does not leave the menu.
  game->results["LoadAndResumeGame"] = 0;
  // With cheats refused, F12 asks for permission but stays in the menu, and Q is needed to get
  // out.
  game->results["IsCheatAllowed"] = 0;
  Headless().PushKey('S');
  Headless().PushKey('R');
  Headless().PushKey(plat::VK_F12);
  Headless().PushKey('Q');
  ui->CheckEndMenu();
  EXPECT_EQ(Commands(), "LoadAndResumeGame(null) IsCheatAllowed");
  EXPECT_FALSE(HasLine(ui->mainText.get(), "S: Save game"));
  EXPECT_EQ(IsQuitting(), 1);
}

TEST_F(PlayMenusTest, TheEndMenusDebugExitAndMainMenu) {
  ui->uiControl->endOfGame = 1;
  // Starting from no mode shows that the main menu mode checked at the end was set by M.
  ui->uiControl->mode = kModeNone;
  Headless().PushKey(plat::VK_F12);
  ui->CheckEndMenu();
  // Here permission is granted by default, so F12 goes back to play without loading anything.
  EXPECT_EQ(Commands(), "IsCheatAllowed ReturnToPlayScreen");
  EXPECT_TRUE(Shows(ui->mainText.get(), "(DEBUG EXIT)"));
  ui->uiControl->endOfGame = 1;
  Headless().PushKey('M');
  ui->CheckEndMenu();
  EXPECT_EQ(ui->game, nullptr);
  EXPECT_EQ(ui->uiControl->mode, kModeMainMenu);
  EXPECT_EQ(ui->uiControl->endOfGame, 0);
}

TEST_F(PlayMenusTest, AKeyCommandThatEndsTheGameShowsTheEndMenuBeforeTheHandlerReturns) {
  ui->uiControl->endOfGame = 1;
  // Queued before the key command because the End Menu runs inside OverheadKey and would have no
  // answer otherwise.
  Headless().PushKey('Q');
  EXPECT_EQ(ui->OverheadKey(plat::WM_KEYDOWN, 'B'), 1);
  EXPECT_EQ(Commands(), "Board");
  EXPECT_TRUE(HasLine(ui->mainText.get(), "*** End Menu ***"));
  EXPECT_EQ(IsQuitting(), 1);
}

TEST_F(PlayMenusTest, HelpUsesTheTextOnlyScreenOnlyWhenItWasOff) {
  Headless().PushKey(plat::VK_SPACE);
  EXPECT_EQ(ui->ShowHelp(), 1);
  // The map display and animation are switched off before the help and back on after it, in that
  // order.
  EXPECT_EQ(Commands(), "SetMapDisplayOn(0) ApplyAnimation(0) Help SetMapDisplayOn(1) ApplyAnimation(1)");
  EXPECT_EQ(ui->textOnly, 0);
  game->callsWithArgs.clear();
  // Text only is already on, so nothing is switched or restored, and the failure of Help becomes
  // the result of ShowHelp.
  ui->textOnly = 1;
  game->results["Help"] = 0;
  EXPECT_EQ(ui->ShowHelp(), 0);
  EXPECT_EQ(Commands(), "Help");
  EXPECT_FALSE(Headless().Starved());
}

}  // namespace
