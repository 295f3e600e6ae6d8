// Test support for the shell: a started user-interface object in a fresh working folder, a recording game
// object and the lines of the text displays.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/console.h"
#include "framework/window.h"
#include "shell/game_ui.h"
#include "support/display_lines.h"
#include "support/headless.h"
#include "support/game/recording_game.h"
#include "support/work_folder.h"

class ShellTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetShellSession();
  }
  void TearDown() override {
    ui.reset();
    HeadlessTest::TearDown();
  }
  // Starts the object with the configuration the test wrote, or an empty one: a missing file would hold the
  // start-up at its error until a key came.
  void Start(const char* configPath = "DATA1/main.cfg") {
    if (!std::filesystem::exists(dir.Path(configPath))) dir.Write(configPath, "");
    ui = std::make_unique<CGameUI>();
    ui->SetConfigPath(configPath);
    ASSERT_EQ(ui->Init(), 1);
    probe_.test = this;
    SetWindowMessageHandler(&probe_);
  }
  // Copies the sample scenario's data files (all but its main.cfg) into DATA1, starts and lets InitGame make
  // recording games.
  void StartWithSampleData() {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ORVANEL_GAME_DIR) / "DATA1")) {
      if (entry.path().filename() != "main.cfg") std::filesystem::copy(entry.path(), dir.Path("DATA1"));
    }
    Start();
    UseRecordingGames();
  }
  // Whether the text was on a line of the current display when a key arrived, or is on one of either display now.
  // Word wrap may break the text over lines: the lines are also searched joined with blanks.
  bool Saw(const std::string& text) const {
    std::string joined;
    for (const std::string& line : seen) joined += Trimmed(line) + " ";
    for (const CTextDisplay* display : {ui->mainText.get(), ui->fsText.get()}) {
      for (const std::string& line : Lines(display)) {
        if (!line.empty()) joined += Trimmed(line) + " ";
      }
    }
    return joined.find(text) != std::string::npos;
  }
  static std::string Trimmed(const std::string& line) {
    std::size_t start = line.find_first_not_of(' ');
    return start == std::string::npos ? "" : line.substr(start);
  }
  // A recording game attached as if a game were initialised, in the given mode.
  RecordingGame* AttachGame(std::uint8_t mode = kModeOverhead) {
    auto made = std::make_unique<RecordingGame>();
    RecordingGame* raw = made.get();
    ui->game = std::move(made);
    ui->uiControl->mode = mode;
    SwitchTextDisplay(ui->mainText.get());
    return raw;
  }
  // Lets InitGame create recording games; their calls go to gameLog, the last one made is madeGame (while it lives).
  void UseRecordingGames() {
    ui->gameFactory = [this]() {
      auto made = std::make_unique<RecordingGame>();
      madeGame = made.get();
      made->sharedLog = &gameLog;
      for (const auto& [name, value] : gameResults) made->results[name] = value;
      return std::unique_ptr<CGameServices>(std::move(made));
    };
  }
  int Key(int key) { return ui->MainMenuKey(plat::WM_KEYDOWN, static_cast<plat::WParam>(key)); }
  // Queues a typed line ended with Enter.
  void TypeLine(const std::string& text) {
    Headless().PushText(text);
    Headless().PushKey(plat::VK_RETURN);
  }
  // The display's lines in ring order, blanks trimmed on the right.
  static std::vector<std::string> Lines(const CTextDisplay* display) { return DisplayLines(*display); }
  static bool HasLine(const CTextDisplay* display, const std::string& text) {
    for (const std::string& line : Lines(display)) {
      if (line == text) return true;
    }
    return false;
  }
  // Any line that holds the text.
  static bool Shows(const CTextDisplay* display, const std::string& text) {
    for (const std::string& line : Lines(display)) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // The lines of the current display each time a key arrived.
  std::vector<std::string> seen;
  WorkFolder dir;
  std::unique_ptr<CGameUI> ui;
  RecordingGame* madeGame = nullptr;
  std::vector<std::string> gameLog;
  std::map<std::string, int> gameResults;

 private:
  // Notes what the player saw when each key came, then hands the message on.
  struct Probe : CWindowMessageHandler {
    ShellTest* test = nullptr;
    int HandleMessage(plat::WindowHandle w, std::uint32_t m, plat::WParam wp, plat::LParam lp,
                      std::int32_t* r) override {
      if (m == plat::WM_KEYDOWN && GetCurrentTextDisplay()) {
        for (const std::string& line : Lines(GetCurrentTextDisplay())) {
          if (!line.empty()) test->seen.push_back(line);
        }
      }
      return test->ui->HandleMessage(w, m, wp, lp, r);
    }
  };
  Probe probe_;
};
