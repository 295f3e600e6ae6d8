// Play on a copy of the sample scenario, driven by keys through the headless platform: the shell on its title, a
// new game from the scenario's template "pc.dat" through main menu 1, and play started.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "data/pc_record.h"
#include "framework/message_loop.h"
#include "framework/window.h"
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
    keys_.push_back({virtualKey, shift, control, {}});
  }
  // Typed as one entry, character by character, as a line at a prompt is.
  void QueueText(const std::string& text) { keys_.push_back({0, false, false, text}); }
  bool KeysLeft() const { return !keys_.empty(); }

  bool GetMessage(plat::Message* out) override {
    if (!keys_.empty() && !InputPending() && GetASleepDepth() == 0) {
      const Key key = keys_.front();
      keys_.pop_front();
      if (key.text.empty()) {
        PushKey(key.virtualKey, key.shift, key.control);
      } else {
        PushText(key.text);
      }
    }
    return HeadlessPlatform::GetMessage(out);
  }

 private:
  struct Key {
    int virtualKey;
    bool shift, control;
    std::string text;
  };
  std::deque<Key> keys_;
};

// A copy of the sample scenario in a fresh folder, which is the working folder while this lives.
struct SampleScenarioFolder : WorkFolder {
  SampleScenarioFolder() { CopyIn(ORVANEL_GAME_DIR); }
};

class PlayTest : public HeadlessTest {
 protected:
  // The shell on the sample's title, a new game started with main menu 1 as a player would, and play waiting
  // for its first command: the keys pushed after this are play's.
  void StartSamplePlay() {
    sample_.reset();  // a second start in one test leaves the first folder first
    sample_ = std::make_unique<SampleScenarioFolder>();
    ASSERT_EQ(StartGameUI(""), 1);
    ui = GetGameUI();
    ASSERT_NE(ui, nullptr);
    auto* screen = dynamic_cast<plat::HeadlessPlatform*>(&plat::Get());
    ASSERT_NE(screen, nullptr);
    // Sent to the shell's own window: after a first start in one test the platform still holds that start's
    // window, where scripted input would go.
    const plat::WindowHandle window = GetMainWindow();
    ASSERT_TRUE(screen->PostMessage(window, plat::WM_KEYDOWN, '1', 0));
    // The new game is made and play started inside the key's dispatch (a release only matters for modifiers).
    for (int pumped = 0; pumped < kStartMessageBound && !Playing(); ++pumped) PumpMessage();
    ASSERT_TRUE(Playing());
    CGPC* pc = game->activeChar;
    ASSERT_NE(pc, nullptr);
    // The template leaves the name to the player, and the shell has no naming step for a new game.
    ASSERT_EQ(SetDefName(pc->figure->def.get(), kCharacterName), 1);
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
  // Far more messages than the key and any paint or timer before it need.
  static constexpr int kStartMessageBound = 200;
  CGameUI* ui = nullptr;
  CGame* game = nullptr;

 private:
  // The game object of the shell once main menu 1 has made it and play runs.
  bool Playing() {
    game = ui->game ? dynamic_cast<CGame*>(ui->game.get()) : nullptr;
    return game && game->gameRunning && game->map && game->activeChar;
  }

  std::unique_ptr<SampleScenarioFolder> sample_;
};

}  // namespace playtest
