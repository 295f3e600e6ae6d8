// The library's entry, run in-process on the headless platform.
#include "engine/entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/inventory.h"
#include "framework/files.h"
#include "framework/message_loop.h"
#include "framework/window.h"
#include "play_fixture.h"
#include "shell/game_ui.h"
#include "support/display_lines.h"
#include "support/headless.h"
#include "support/work_folder.h"

namespace {

class EntryTest : public HeadlessTest {};

// A copy of the sample scenario in a fresh folder, which is the working folder while this lives.
struct SampleScenarioFolder : WorkFolder {
  SampleScenarioFolder() { CopyIn(ORVANEL_GAME_DIR); }
};

TEST_F(EntryTest, FailedStartUpReturnsZeroWithoutALoopAndFreesTheUI) {
  Headless().FailNext(plat::Failure::CreateWindow);
  Headless().PushKey('A');
  EXPECT_EQ(ExeMain(nullptr, 0, ""), 0);
  ASSERT_EQ(Headless().MessageBoxes().size(), 1u);
  EXPECT_EQ(Headless().MessageBoxes()[0].text, "ERROR: Could not create main window");
  EXPECT_EQ(Headless().MessageBoxes()[0].caption, "MESSAGE, Orvanel Framework (v2.0)");
  // No loop ran: the scripted key is still waiting.
  EXPECT_TRUE(Headless().InputPending());
  EXPECT_EQ(GetGameUI(), nullptr);
  EXPECT_EQ(GetWindowMessageHandler(), nullptr);
}

// A headless platform that notes the window's text when the first key is taken.
class FirstKeyScreen : public plat::HeadlessPlatform {
 public:
  bool GetMessage(plat::Message* out) override {
    bool got = HeadlessPlatform::GetMessage(out);
    if (got && out->message == plat::WM_KEYDOWN && !noted_) {
      noted_ = true;
      for (int y = 0; y < ClientHeight(); ++y) text_ += ScreenText(0, y, 60, 15) + "\n";
    }
    return got;
  }
  bool Shows(const std::string& line) const { return text_.find(line) != std::string::npos; }

 private:
  bool noted_ = false;
  std::string text_;
};

TEST_F(EntryTest, StartUpErrorsAndWarningsAreReadBeforeTheTitle) {
  struct Case {
    const char* config;  // null: no file
    const char* line;    // seen at the first key, in place of the title; null: the title is seen
  } cases[] = {
      {nullptr, "ERROR: Unable to read config file \"cfg/main.cfg\""},
      {"TIMER: 70000\n", "WARNING (ReadMainConfig): Value out of range"},
      {"TIMER: 700\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config ? c.config : "no file");
    WorkFolder folder;
    if (c.config) folder.Write("cfg/main.cfg", c.config);
    auto owned = std::make_unique<FirstKeyScreen>();
    FirstKeyScreen* platform = owned.get();
    plat::Install(std::move(owned));
    if (c.line) platform->PushKey(plat::VK_SPACE);
    platform->PushKey('Q');
    platform->PushKey('Y');
    EXPECT_EQ(ExeMain(nullptr, 0, "cfg/main.cfg"), 1);
    EXPECT_FALSE(platform->Starved());
    EXPECT_FALSE(platform->InputPending());
    if (c.line) {
      EXPECT_TRUE(platform->Shows(c.line));
      EXPECT_TRUE(platform->Shows("[Press any key to continue]"));
    }
    EXPECT_EQ(platform->Shows("Orvanel Engine"), c.line == nullptr);
    plat::Uninstall();
  }
  ReplacePlatform();
}

TEST_F(EntryTest, TextRightOfATinyWindowDrawsNothingOutsideIt) {
  WorkFolder folder;
  folder.Write("cfg/main.cfg", "WINDOWSIZE: 3 3\nTDPOS: 5000 0\nTDNOAUTO\n");
  Headless().PushKey('Q');
  Headless().PushKey('Y');
  EXPECT_EQ(ExeMain(nullptr, 0, "cfg/main.cfg"), 1);
  EXPECT_FALSE(Headless().Starved());
  EXPECT_EQ(Headless().ClientWidth(), 1);
}

TEST_F(EntryTest, ClosingTheWindowEndsTheRun) {
  Headless().PushClose();
  EXPECT_EQ(ExeMain(nullptr, 0, "no-such-folder/main.cfg"), 1);
  EXPECT_FALSE(Headless().Starved());
  EXPECT_EQ(IsQuitting(), 1);
  EXPECT_EQ(GetGameUI(), nullptr);
  EXPECT_EQ(GetWindowMessageHandler(), nullptr);
}

TEST_F(EntryTest, TheCommandLineIsTakenUnchanged) {
  Headless().PushClose();
  ExeMain(nullptr, 0, " \"DATA2/main.cfg\" ");
  // The path is kept for the configuration read exactly as the host passed it.
  EXPECT_STREQ(GetConfigArg(), " \"DATA2/main.cfg\" ");
}

TEST_F(EntryTest, AnEmptyCommandLineMeansTheDefaultDataSet) {
  Headless().PushClose();
  ExeMain(nullptr, 0, "");
  EXPECT_EQ(GetConfigArg(), nullptr);
}

TEST_F(EntryTest, TheSampleScenarioShowsItsTitleSwitchesScenarioAndQuits) {
  SampleScenarioFolder sample;
  // S, scenario 1 again, back to the title; then Q and Y.
  Headless().PushKey('S');
  Headless().PushText("1");
  Headless().PushKey(plat::VK_RETURN);
  Headless().PushKey('Q');
  Headless().PushKey('Y');
  int result = ExeMain(nullptr, 0, "");
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(Headless().Starved());
  EXPECT_FALSE(Headless().InputPending());
  EXPECT_EQ(GetGameUI(), nullptr);
}

// The host may run a second session in the same process: nothing the first one left behind (the quit flag,
// the handler, the console's display) may end or derail it. Each run gets a new platform, as the host's would.
TEST_F(EntryTest, ASecondRunInTheSameProcessPlaysLikeTheFirst) {
  SampleScenarioFolder sample;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    if (run > 0) ReplacePlatform();
    Headless().PushKey('S');
    Headless().PushText("1");
    Headless().PushKey(plat::VK_RETURN);
    Headless().PushKey('Q');
    Headless().PushKey('Y');
    EXPECT_EQ(ExeMain(nullptr, 0, ""), 1);
    EXPECT_FALSE(Headless().Starved());
    EXPECT_FALSE(Headless().InputPending());
    EXPECT_EQ(IsQuitting(), 1);
    EXPECT_EQ(GetGameUI(), nullptr);
  }
}

TEST_F(EntryTest, ClosingTheWindowDuringAPromptEndsTheRun) {
  SampleScenarioFolder sample;
  // "Scenario ID? " waits for a line inside the dispatch of the S key; the close ends that wait.
  Headless().PushKey('S');
  Headless().PushText("12");
  Headless().PushClose();
  int result = ExeMain(nullptr, 0, "");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(IsQuitting(), 1);
  EXPECT_FALSE(Headless().Starved());
  EXPECT_FALSE(Headless().InputPending());
  EXPECT_EQ(GetGameUI(), nullptr);
}

TEST_F(EntryTest, TheSampleTitleIsOnTheScreen) {
  SampleScenarioFolder sample;
  bool titled = false;
  // Looked at before the first key is handled.
  Headless().PushKey('Q');
  Headless().PushKey('Y');
  ASSERT_EQ(StartGameUI(""), 1);
  CGameUI* ui = GetGameUI();
  for (int line = 0; line < ui->fsText->ringLines; ++line) {
    std::string text(ui->fsText->RingLine(line), static_cast<std::size_t>(ui->fsText->columns));
    titled = titled || text.find("The Vale of Orvanel") != std::string::npos;
  }
  EXPECT_TRUE(titled);
  EXPECT_EQ(ui->dataSet, 1);
  RunMessageLoop();
  DeleteGameUI();
  EXPECT_FALSE(Headless().Starved());
}

// A headless platform that notes the main text display's lines when the second key is taken.
class SecondKeyText : public plat::HeadlessPlatform {
 public:
  bool GetMessage(plat::Message* out) override {
    bool got = HeadlessPlatform::GetMessage(out);
    if (got && out->message == plat::WM_KEYDOWN && ++keys_ == 2 && GetGameUI() && GetGameUI()->mainText) {
      text_ = ShownText(*GetGameUI()->mainText);
    }
    return got;
  }
  const std::string& Text() const { return text_; }

 private:
  int keys_ = 0;
  std::string text_;
};

// A new game from the title makes the game object, which reads the sample's tables without a complaint; the new
// game itself is not built yet, so the shell frees the game and goes back to the title.
TEST_F(EntryTest, MainMenuOneStartsANewGameFromTheTemplateWithoutAnErrorLine) {
  SampleScenarioFolder sample;
  auto owned = std::make_unique<SecondKeyText>();
  SecondKeyText* platform = owned.get();
  plat::Install(std::move(owned));
  platform->PushKey('1');
  platform->PushKey('Q', false, true);
  platform->PushKey('Y');
  EXPECT_EQ(ExeMain(nullptr, 0, ""), 1);
  EXPECT_FALSE(platform->Starved());
  EXPECT_FALSE(platform->InputPending());
  EXPECT_EQ(GetGameUI(), nullptr);
  const std::string& text = platform->Text();
  EXPECT_NE(text.find("Initializing game ... Done"), std::string::npos) << text;
  EXPECT_NE(text.find("CMD:"), std::string::npos) << text;
  // Every table of the sample loaded and the new game was made and loaded without a complaint.
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
  EXPECT_EQ(text.find("WARNING"), std::string::npos) << text;
  // The new game is the current save.
  EXPECT_TRUE(FileExists("save/Default1/pc.dat"));
  plat::Uninstall();
  ReplacePlatform();
}

// Notes, at every key the window takes while a game is played, where the party stands, what the active character
// carries and what the main text shows: the state the keys before it left.
class PlayWatch : public playtest::PacedPlatform {
 public:
  struct Seen {
    int key = 0;
    int map = 0, x = 0, y = 0, facing = 0;
    std::vector<std::int32_t> carried;  // the quantity of every item definition, by ID
    std::string text;
  };

  bool GetMessage(plat::Message* out) override {
    const bool got = PacedPlatform::GetMessage(out);
    CGameUI* ui = GetGameUI();
    auto* game = ui ? dynamic_cast<CGame*>(ui->game.get()) : nullptr;
    if (got && out->message == plat::WM_KEYDOWN && game && game->gameRunning && game->map && game->activeChar) {
      Seen seen{static_cast<int>(out->wParam), game->map->id, game->partyX, game->partyY, game->partyFacing, {},
                ShownText(*ui->mainText)};
      const CGInventory* inventory = game->activeChar->inventory;
      const int slots = inventory && inventory->items ? inventory->items->GetCount() : 0;
      for (int id = 1; id <= slots; ++id) {
        seen.carried.push_back(GetInvItemQty(inventory, static_cast<std::uint16_t>(id)));
      }
      seen_.push_back(std::move(seen));
    }
    return got;
  }
  // What the first key of play with this code saw (the state the keys before it left); none when no such key
  // came in play.
  const Seen* At(int key) const {
    for (const Seen& seen : seen_) {
      if (seen.key == key) return &seen;
    }
    return nullptr;
  }

 private:
  std::vector<Seen> seen_;
};

// One press for a session: a key (with Control or not) or a line typed at a prompt.
struct Press {
  int key;
  bool control;
  const char* text;
};

class SaveAndLoadTest : public EntryTest {
 protected:
  // One run of the engine, as the host makes it, on a fresh watching platform fed the presses as the game asks.
  PlayWatch* RunSession(std::initializer_list<Press> presses) {
    auto owned = std::make_unique<PlayWatch>();
    PlayWatch* platform = owned.get();
    plat::Install(std::move(owned));
    for (const Press& press : presses) {
      if (press.text) {
        platform->QueueText(press.text);
      } else {
        platform->QueueKey(press.key, false, press.control);
      }
    }
    EXPECT_EQ(ExeMain(nullptr, 0, ""), 1);
    EXPECT_FALSE(platform->Starved());
    EXPECT_FALSE(platform->KeysLeft());
    EXPECT_EQ(GetGameUI(), nullptr);
    return platform;
  }
  void TearDown() override {
    plat::Uninstall();
    ReplacePlatform();
    EntryTest::TearDown();
  }
};

// A game saved under a name by one run of the engine is played on by the next, where it was left. The save-name
// prompt shows the last name as its default, which typed text would extend: Escape clears it first.
TEST_F(SaveAndLoadTest, AGameSavedUnderANameIsLoadedByTheNextRunWhereItWasLeft) {
  SampleScenarioFolder sample;
  const PlayWatch* first = RunSession({{'1', false, nullptr},  // a new game from the template
                                       {plat::VK_LEFT, false, nullptr},
                                       {plat::VK_LEFT, false, nullptr},
                                       {plat::VK_UP, false, nullptr},
                                       {plat::VK_F3, false, nullptr},
                                       {plat::VK_ESCAPE, false, nullptr},
                                       {0, false, "abc"},
                                       {plat::VK_RETURN, false, nullptr},
                                       {'Q', true, nullptr},  // quit without saving, yes
                                       {'Y', false, nullptr}});
  const PlayWatch::Seen* saved = first->At(plat::VK_F3);
  const PlayWatch::Seen* quit = first->At(plat::VK_CONTROL);
  ASSERT_NE(saved, nullptr);
  ASSERT_NE(quit, nullptr);
  const PlayWatch::Seen left = *saved;
  EXPECT_NE(quit->text.find("Please enter save name: abc"), std::string::npos) << quit->text;
  EXPECT_EQ(quit->text.find("ERROR"), std::string::npos) << quit->text;
  EXPECT_EQ(quit->text.find("NOT "), std::string::npos) << quit->text;  // no refusal
  // The arrows moved the party off the vale's start, so a load that fell back to it would show.
  EXPECT_NE(std::pair(left.x, left.y), std::pair(3, 6));
  ASSERT_FALSE(left.carried.empty());
  // The scenario packs a named save into one file; nothing is left under a working name.
  EXPECT_TRUE(FileExists("save/abc.cf"));
  for (const auto& entry : std::filesystem::directory_iterator("save")) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
  // Only the named save carries the game into the next run.
  ASSERT_GT(std::filesystem::remove_all("save/Default1"), 0u);

  const PlayWatch* second = RunSession({{'4', false, nullptr},  // load a named save
                                        {plat::VK_ESCAPE, false, nullptr},
                                        {0, false, "abc"},
                                        {plat::VK_RETURN, false, nullptr},
                                        {'Q', true, nullptr},
                                        {'Y', false, nullptr}});
  const PlayWatch::Seen* loaded = second->At(plat::VK_CONTROL);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->text.find("ERROR"), std::string::npos) << loaded->text;
  EXPECT_EQ(loaded->map, left.map);
  EXPECT_EQ(loaded->x, left.x);
  EXPECT_EQ(loaded->y, left.y);
  EXPECT_EQ(loaded->facing, left.facing);
  EXPECT_EQ(loaded->carried, left.carried);
  EXPECT_TRUE(FileExists("save/abc.cf"));
}

}  // namespace
