// The title screen and the menus between games: the main menu's keys, the scenario switch, the advanced and
// special tools menus.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/combined_file.h"
#include "framework/message_loop.h"
#include "shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// Drives the title screen and its menus by handing keys to the main menu and then comparing the
// screen, the files and the services asked of a recording game. Menus and prompts read further
// input while the first key is still being handled, so answers are queued before `Key` is called,
// in the order they will be read. `gameResults` must also be filled beforehand, because the
// answers are copied into a game when it is made. The calls are read from `gameLog`, which
// outlives the game that a failed or cancelled start throws away.
class TitleMenusTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The sample scenario's frame and tile sets, so a game can be initialised.
    StartWithSampleData();
  }
  // The commands the made game was asked for, in order.
  std::string Calls() const {
    std::string out;
    for (const std::string& call : gameLog) {
      // Display wiring is left out so that expected texts hold just the game commands:
      // "InitScenario(1)", "SetTextDisplays", "StartPlay" gives "InitScenario(1) StartPlay". The
      // match is on the whole entry, which works because these four are recorded without
      // arguments.
      if (call == "SetTextDisplays" || call == "ReturnToPrompt" || call == "SetPictureDisplay" ||
          call == "SetFPDisplay") {
        continue;
      }
      out += (out.empty() ? "" : " ") + call;
    }
    return out;
  }
  void MakeCurrentSave() { dir.Write("save/Default1/pc.dat", "pc"); }
  std::vector<std::string> Title() {
    std::vector<std::string> lines = Lines(ui->fsText.get());
    // Cuts or pads to 18 lines, so a comparison covers the title and menu down to the empty line
    // after CHOICE and indexing stays in range.
    lines.resize(18);
    return lines;
  }
};

TEST_F(TitleMenusTest, TheTitleScreenWithAndWithoutATitle) {
  // 52 columns by 20 rows: the title starts on row 0.
  ASSERT_EQ(ui->fsText->columns, 52);
  // Headings are centred in the 52 columns: "Orvanel Engine" has 14 characters, so (52 - 14) / 2 =
  // 19 blanks come before it.
  const std::vector<std::string> plain = {
      "                   Orvanel Engine",
      "",
      "           Tile-based role-playing engine",
      "",
      "",
      "                   Scenario ID: 1",
      "",
      "",
      "       1: Start new game (default character)",
      "       2: Start new game (create character)",
      "       3: Load and start current game",
      "       4: Load and start saved game",
      "       S: Set scenario ID",
      "       A: Advanced options",
      "       Q: Quit",
      "",
      "       CHOICE:",
      "",
  };
  EXPECT_EQ(Title(), plain);
  EXPECT_EQ(GetCurrentTextDisplay(), ui->fsText.get());
  EXPECT_EQ(ui->uiControl->mode, kModeMainMenu);

  ui->dataSet = 0;
  ui->title.reset(new char[20]);
  std::snprintf(ui->title.get(), 20, "The Vale of Orvanel");
  ui->ShowTitle();
  std::vector<std::string> titled = plain;
  titled[5] = "                   Scenario ID: 0";
  // The title goes right under the scenario line and pushes the rest down by one. The 19 lines are
  // then cut to 18, which drops the empty last one. Its 19 characters get (52 - 19) / 2 = 16
  // blanks, rounded down.
  titled.insert(titled.begin() + 6, "                The Vale of Orvanel");
  titled.resize(18);
  EXPECT_EQ(Title(), titled);

  // A title wider than the line is word-wrapped from the margin.
  const char* longTitle = "A very long scenario title that cannot fit on one line of the screen";
  ui->title.reset(new char[80]);
  std::snprintf(ui->title.get(), 80, "%s", longTitle);
  ui->dataSet = 1;
  ui->ShowTitle();
  std::vector<std::string> lines = Title();
  // Two blanks of margin and the 49 characters up to "one" fill 51 of 52 columns, so "line" moves
  // to the next row. The first choice stands on row 8 without a title and on row 10 after this
  // two-row one.
  EXPECT_EQ(lines[6], "  A very long scenario title that cannot fit on one");
  EXPECT_EQ(lines[7], "  line of the screen");
  EXPECT_EQ(lines[10], "       1: Start new game (default character)");
}

struct MenuCase {
  const char* name;
  int key;
  // Answers by service name; a service not listed answers 1.
  std::map<std::string, int> answers;
  bool currentSave;
  const char* calls;
  const char* printed;  // a line of the main text display, or null
  bool playing;         // a game object remains
};

TEST_F(TitleMenusTest, MainMenuKeysDriveTheGameThroughItsAnswers) {
  // In these rows 0 stands for a failure and 2 for a cancelled or declined step, and the first
  // such answer ends the chain. In "current fails" the load answers 0, so StartPlay is missing
  // from the calls. Key 3 without a current save ends before a game is even asked to initialise,
  // and the current save is passed to the version check as null.
  const MenuCase cases[] = {
      {"new", '1', {}, false, "InitScenario(1) NewGameDChar StartPlay", nullptr, true},
      {"new fails", '1', {{"NewGameDChar", 0}}, false, "InitScenario(1) NewGameDChar",
       "ERROR: Failed to create new game", false},
      {"start fails", '1', {{"StartPlay", 0}}, false, "InitScenario(1) NewGameDChar StartPlay",
       "ERROR: Failed to start game", false},
      {"scenario fails", '1', {{"InitScenario", 0}}, false, "InitScenario(1)", "Initializing game ... ERROR: Failed to", false},
      {"created", '2', {}, false, "InitScenario(1) NewGameCreateChar StartPlay", nullptr, true},
      {"create cancelled", '2', {{"NewGameCreateChar", 2}}, false, "InitScenario(1) NewGameCreateChar", "Canceled",
       false},
      {"create fails", '2', {{"NewGameCreateChar", 0}}, false, "InitScenario(1) NewGameCreateChar",
       "ERROR: Failed to create new game", false},
      {"no current save", '3', {}, false, "", nullptr, false},
      {"current", '3', {}, true, "InitScenario(1) CheckSaveVersion(null) LoadCurrentGame StartPlay", nullptr, true},
      {"current declined", '3', {{"CheckSaveVersion", 2}}, true, "InitScenario(1) CheckSaveVersion(null)", nullptr,
       false},
      {"current fails", '3', {{"LoadCurrentGame", 0}}, true, "InitScenario(1) CheckSaveVersion(null) LoadCurrentGame",
       "ERROR: Failed to load current game", false},
  };
  for (const MenuCase& c : cases) {
    // Removes the save folder of the row before, so that key 3 finds a current save only where the
    // row asks for one.
    fs::remove_all(dir.Path("save"));
    if (c.currentSave) MakeCurrentSave();
    gameResults = c.answers;
    gameLog.clear();
    ui->mainText->Clear();
    // Every failure waits for a key before the main menu comes back.
    if (!c.playing) Headless().PushKey(plat::VK_SPACE);
    Key(c.key);
    EXPECT_EQ(Calls(), c.calls) << c.name;
    if (c.printed) {
      EXPECT_TRUE(Saw(c.printed)) << c.name;
    }
    EXPECT_EQ(ui->game != nullptr, c.playing) << c.name;
    if (!c.playing) {
      EXPECT_EQ(ui->uiControl->mode, kModeMainMenu) << c.name;
      EXPECT_TRUE(Shows(ui->fsText.get(), "CHOICE:")) << c.name;
      // A failed start must not leave the window's timer 1 running with no game behind it.
      EXPECT_FALSE(Headless().HasTimer(GetMainWindow(), 1)) << c.name;
    }
    // Rows that end in play still hold a game; it is freed so the next row starts from the menu.
    ui->FreeGame();
    ASSERT_FALSE(Headless().Starved()) << c.name;
  }
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(TitleMenusTest, WithoutAValidScenarioTheGameKeysRefuse) {
  ui->dataSet = 0;
  ui->ShowTitle();
  for (int key : {'1', '2', '3', '4'}) {
    // Each refusal waits for a key, so one is queued per menu key.
    Headless().PushKey(plat::VK_SPACE);
    Key(key);
    EXPECT_TRUE(Saw("Please select a valid scenario first")) << key;
    // The refusal comes before any game service is called.
    EXPECT_TRUE(gameLog.empty());
    EXPECT_TRUE(Shows(ui->fsText.get(), "Scenario ID: 0"));
  }
}

TEST_F(TitleMenusTest, ANamedSaveIsCheckedAndLoaded) {
  dir.MakeDir("save/hero");
  ui->loadName = static_cast<char*>(std::malloc(1));
  // An empty name that is not null still leads to the prompt. It is allocated with malloc because
  // the shell replaces it with the typed name.
  ui->loadName[0] = '\0';
  TypeLine("hero");
  Key('4');
  // The typed name is set as both load and save name, while the check and the load get the folder
  // path.
  EXPECT_EQ(Calls(), "InitScenario(1) SetLoadName(hero) SetSaveName(hero) CheckSaveVersion(save\\hero) "
                     "LoadNamedOrCurrentGame(save\\hero) StartPlay");
  EXPECT_STREQ(ui->loadName, "hero");
  ui->FreeGame();
  // A cancelled prompt waits for a key and shows the title again.
  gameLog.clear();
  std::free(ui->loadName);
  // With no name held, an empty line at the prompt cancels the load.
  ui->loadName = nullptr;
  TypeLine("");
  Headless().PushKey(plat::VK_SPACE);
  Key('4');
  EXPECT_TRUE(gameLog.empty());
  EXPECT_TRUE(HasLine(ui->fsText.get(), "       CHOICE:"));
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(TitleMenusTest, ACombinedSaveReplacesTheCurrentOnlyWhenAccepted) {
  dir.Write("packed/pc.dat", "packed");
  dir.MakeDir("save");
  // Packs the folder into one file, so typing "pack" finds "save/pack.cf" and not a folder of that
  // name.
  ASSERT_EQ(CFCombineDirFiles(dir.Path("packed").c_str(), dir.Path("save/pack.cf").c_str()), 1);
  MakeCurrentSave();
  // Declined: the staged folder goes and the current save stays.
  gameResults = {{"CheckSaveVersion", 2}};
  TypeLine("pack");
  Headless().PushKey(plat::VK_SPACE);
  Key('4');
  // The names stay "pack", but the version check is given the folder the file was unpacked to. The
  // current save is thus untouched until the load is accepted.
  EXPECT_EQ(Calls(), "InitScenario(1) SetLoadName(pack) SetSaveName(pack) CheckSaveVersion(save\\Default1-stage.tmp)");
  EXPECT_EQ(dir.Read("save/Default1/pc.dat"), "pc");
  EXPECT_FALSE(fs::exists(dir.Path("save/Default1-stage.tmp")));
  // Accepted: handed to the load, which commits it over the current save (the recording game does not).
  gameResults.clear();
  gameLog.clear();
  std::free(ui->loadName);
  ui->loadName = nullptr;
  TypeLine("pack");
  Key('4');
  EXPECT_EQ(Calls(), "InitScenario(1) SetLoadName(pack) SetSaveName(pack) "
                     "CheckSaveVersion(save\\Default1-stage.tmp) LoadNamedOrCurrentGame(save\\Default1-stage.tmp) "
                     "StartPlay");
  EXPECT_EQ(dir.Read("save/Default1/pc.dat"), "pc");
  EXPECT_EQ(dir.Read("save/Default1-stage.tmp/pc.dat"), "packed");
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(TitleMenusTest, TheAdvancedMenuConvertsAnOldSave) {
  dir.MakeDir("save/old");
  // The menu choice is read before the name, so it is queued first.
  Headless().PushKey('1');
  TypeLine("old");
  Key('A');
  EXPECT_EQ(Calls(), "InitScenario(1) SetLoadName(old) SetSaveName(old) ConvertAndLoadGame(save\\old) StartPlay");
  ui->FreeGame();
  gameLog.clear();
  std::free(ui->loadName);
  ui->loadName = nullptr;
  // An answer of 2 from the conversion skips StartPlay, drops the game and waits for a key before
  // the title returns.
  gameResults = {{"ConvertAndLoadGame", 2}};
  Headless().PushKey('1');
  TypeLine("old");
  Headless().PushKey(plat::VK_SPACE);
  Key('A');
  EXPECT_EQ(Calls(), "InitScenario(1) SetLoadName(old) SetSaveName(old) ConvertAndLoadGame(save\\old)");
  EXPECT_EQ(ui->game, nullptr);
  // Any other key: "NONE".
  Headless().PushKey('X');
  Headless().PushKey(plat::VK_SPACE);
  Key('A');
  EXPECT_TRUE(Shows(ui->fsText.get(), "CHOICE:"));
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(TitleMenusTest, ScenarioIDAnswers) {
  dir.Write("DATA2/main.cfg", "TITLE: Second\nINCLUDE: more.cfg\n");
  dir.Write("DATA2/more.cfg", "SCALE: 3\n");
  struct Case {
    const char* answer;
    int dataSet;
    const char* printed;
  } cases[] = {
      {"", 1, nullptr},
      {"0", 1, nullptr},
      {"x", 1, nullptr},
      {"65537", 1, "ERROR: Invalid scenario ID 65537"},
      {"2", 2, nullptr},
      {"3", 0, "ERROR: Failed to read config file"},
  };
  for (const Case& c : cases) {
    // Set back for each row, since the answers 2 and 3 leave another number behind.
    ui->dataSet = 1;
    TypeLine(c.answer);
    if (c.printed) Headless().PushKey(plat::VK_SPACE);
    Key('S');
    EXPECT_EQ(ui->dataSet, c.dataSet) << c.answer;

    if (c.printed) {
      EXPECT_TRUE(Saw(c.printed)) << c.answer;
    }
    EXPECT_TRUE(Shows(ui->fsText.get(), "Scenario ID: " + std::to_string(c.dataSet))) << c.answer;
    if (c.dataSet == 2) {
      // The included file is read from the new scenario's folder.
      EXPECT_EQ(ui->scale, 3);
      EXPECT_STREQ(ui->title.get(), "Second");
    }
  }
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(TitleMenusTest, AScenarioSwitchIncludesFromTheDataSetInForce) {
  // DATASET before INCLUDE moves the folder; the switch itself still ends on the scenario asked for.
  dir.Write("DATA2/main.cfg", "INCLUDE: first.cfg\nDATASET: 3\nINCLUDE: second.cfg\n");
  dir.Write("DATA2/first.cfg", "SCALE: 2\n");
  // Present so that a read from the wrong folder shows: it would give 222, while DATASET: 3 makes
  // the second include come from DATA3 and give 333.
  dir.Write("DATA2/second.cfg", "TIMER: 222\n");
  dir.Write("DATA3/second.cfg", "TIMER: 333\n");
  TypeLine("2");
  Key('S');
  EXPECT_EQ(ui->dataSet, 2);
  EXPECT_EQ(ui->scale, 2);
  EXPECT_EQ(ui->timerPeriod, 333);
  EXPECT_FALSE(Headless().Starved());
}

TEST_F(TitleMenusTest, AScenarioSwitchWithWarningsWaitsBeforeTheTitle) {
  dir.Write("DATA2/main.cfg", "TIMER: 70000\n");
  TypeLine("2");
  Headless().PushKey(plat::VK_SPACE);
  Key('S');
  // The key that ended the wait came while the warning was on the screen, and the title followed.
  EXPECT_FALSE(Headless().Starved());
  // Guards the index two from the end. The lines are noted from top to bottom when a key arrives,
  // so the last two are the end of the warning and the prompt below it.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_NE(seen[seen.size() - 2].find("for TIMER: 70000"), std::string::npos);
  EXPECT_EQ(Trimmed(seen.back()), "[Press any key to continue]");
  EXPECT_TRUE(Shows(ui->fsText.get(), "Scenario ID: 2"));
}

TEST_F(TitleMenusTest, QuitAsksFirst) {
  // The answer to the question is queued first because the Q key does not return until it has been
  // read.
  Headless().PushKey('N');
  Key('Q');
  EXPECT_EQ(IsQuitting(), 0);
  EXPECT_TRUE(Shows(ui->fsText.get(), "CHOICE:"));
  Headless().PushKey('Y');
  Key('Q');
  EXPECT_EQ(IsQuitting(), 1);
}

TEST_F(TitleMenusTest, SpecialToolsTestRoutineAndOtherKeys) {
  Headless().PushKey(plat::VK_SPACE);
  Key(plat::VK_F11);
  EXPECT_TRUE(Shows(ui->fsText.get(), "CHOICE:"));
  Headless().PushKey('A');
  Key(plat::VK_F2);
  EXPECT_TRUE(Saw("ERROR (UIVectorFrameDisplay): The developer"));
  EXPECT_EQ(GetCurrentTextDisplay(), ui->fsText.get());
  const char* tools[] = {"UISoundTest", "UIBitmapConversion", "UIImageViewer", "UIDataFileStripTool",
                         "UICombinedFileTool"};
  // Pairs the letters B to F with the tools in the order listed, so the array must keep the menu's
  // order.
  int key = 'B';
  for (const char* tool : tools) {
    Headless().PushKey(key++);
    Key(plat::VK_F2);
    EXPECT_TRUE(Saw(std::string("ERROR (") + tool + "): The developer")) << tool;
  }
  // The debug switch: D toggles, anything else is a line end.
  Headless().PushKey(plat::VK_F2);
  Headless().PushKey('D');
  Headless().PushKey(plat::VK_SPACE);
  Key(plat::VK_F2);
  EXPECT_TRUE(HasLine(ui->mainText.get(), "DBG ON"));
  // Clears "DBG ON" away, or the check below that no DBG line shows would fail on the old one.
  ui->mainText->Clear();
  Headless().PushKey(plat::VK_F2);
  Headless().PushKey('X');
  Key(plat::VK_F2);
  EXPECT_TRUE(HasLine(ui->mainText.get(), ">"));
  EXPECT_FALSE(Shows(ui->mainText.get(), "DBG"));
  // Keys without a meaning do nothing; the benchmarks end on 0.
  Key('Z');
  Key(plat::VK_F1);
  // Z in the tools menu opens the benchmarks, which take numbers as typed lines until 0.
  Headless().PushKey('Z');
  TypeLine("1");
  TypeLine("3");
  TypeLine("0");
  Key(plat::VK_F2);
  EXPECT_TRUE(Shows(ui->mainText.get(), "Start time: H:"));
  EXPECT_FALSE(Headless().Starved());
}

}  // namespace
