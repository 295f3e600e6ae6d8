// Play on a copy of the sample scenario, driven by keys through the headless platform: the shell with a real game
// object, the character created from the scenario's template "pc.dat", and play started. New games use the same
// steps once they exist.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "data/pc_file.h"
#include "data/pc_record.h"
#include "framework/message_loop.h"
#include "shell/game_ui.h"
#include "support/headless.h"
#include "support/work_folder.h"
#include "world/game.h"

namespace playtest {

// Types the queued keys as a player would: the next one only when the game waits for input, never during a
// timed pause (which swallows keys, as it does for a player who types through it).
class PacedPlatform : public plat::HeadlessPlatform {
 public:
  void QueueKey(int virtualKey, bool shift = false, bool control = false) {
    keys_.push_back({virtualKey, shift, control, 0});
  }
  // Typed text (a line the game asks for): each character as its key with the character it types.
  void QueueText(const std::string& text) {
    for (char c : text) keys_.push_back({0, false, false, c});
  }
  bool KeysLeft() const { return !keys_.empty(); }

  bool GetMessage(plat::Message* out) override {
    if (!keys_.empty() && !InputPending() && GetASleepDepth() == 0) {
      const Key key = keys_.front();
      keys_.pop_front();
      if (key.typed) {
        PushText(std::string(1, key.typed));
      } else {
        PushKey(key.virtualKey, key.shift, key.control);
      }
    }
    return HeadlessPlatform::GetMessage(out);
  }

 private:
  struct Key {
    int virtualKey;
    bool shift, control;
    char typed;
  };
  std::deque<Key> keys_;
};

// A copy of the sample scenario in a fresh folder, which is the working folder while this lives.
struct SampleScenarioFolder : WorkFolder {
  SampleScenarioFolder() { CopyIn(ORVANEL_GAME_DIR); }
};

class PlayTest : public HeadlessTest {
 protected:
  // The shell on the sample's title, the game made, its character read and play started: the keys pushed after
  // this are play's.
  void StartSamplePlay() {
    sample_.reset();  // a second start in one test leaves the first folder first
    sample_ = std::make_unique<SampleScenarioFolder>();
    ASSERT_EQ(StartGameUI(""), 1);
    ui = GetGameUI();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->InitGame(), 1);
    game = dynamic_cast<CGame*>(ui->game.get());
    ASSERT_NE(game, nullptr);
    int unreadable = 0;
    ASSERT_EQ(game->CreatePC("DATA1/pc.dat", &unreadable), 1);
    ASSERT_EQ(unreadable, 0);
    CGPC* pc = game->activeChar;
    ASSERT_NE(pc, nullptr);
    // The template leaves the name to the player.
    ASSERT_EQ(SetDefName(pc->figure->def.get(), kCharacterName), 1);
    ASSERT_EQ(ui->StartGame(), 1);
  }

  // Runs the pushed keys to the end of the session and frees the shell.
  void PlayKeys() {
    RunMessageLoop();
    game = nullptr;
    ui = nullptr;
    DeleteGameUI();
  }

  void TearDown() override {
    if (GetGameUI()) DeleteGameUI();
    sample_.reset();
    HeadlessTest::TearDown();
  }

  static constexpr const char* kCharacterName = "Wren";
  CGameUI* ui = nullptr;
  CGame* game = nullptr;

 private:
  std::unique_ptr<SampleScenarioFolder> sample_;
};

}  // namespace playtest
