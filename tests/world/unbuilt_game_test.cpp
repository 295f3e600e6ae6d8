// The game object while the game world is being built: each acting service of a role not built yet fails with
// its own error line, and the getters answer the values the shell runs on.
#include "world/game.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/console_capture.h"

namespace {

TEST(UnbuiltGameTest, EveryRoleRefusesToActAndSaysWhich) {
  struct Case {
    const char* name;
    std::function<int(CGameServices&)> call;
  };
  const Case cases[] = {
      {"Board", [](CGameServices& g) { return g.Board(); }},
      {"IllegalCommand", [](CGameServices& g) { return g.IllegalCommand(); }},
      {"ToggleSound", [](CGameServices& g) { return g.ToggleSound(); }},
      {"NewGameCreateChar", [](CGameServices& g) { return g.NewGameCreateChar(); }},
      {"ConvertAndLoadGame", [](CGameServices& g) { return g.ConvertAndLoadGame(nullptr); }},
      {"CheatMenu", [](CGameServices& g) { return g.CheatMenu(); }},
      {"AdjustAnimationFrame", [](CGameServices& g) { return g.AdjustAnimationFrame(1); }},
  };
  std::unique_ptr<CGameServices> game = CreateGameObject();
  ConsoleCapture capture;
  for (const Case& c : cases) {
    int answer = c.call(*game);
    std::string printed = capture.Take();
    EXPECT_EQ(answer, 0) << c.name;
    EXPECT_EQ(printed, std::string("ERROR (") + c.name + "): The game world is not built yet\n");
  }
}

TEST(UnbuiltGameTest, GettersAnswerNeutralValuesQuietly) {
  std::unique_ptr<CGameServices> game = CreateGameObject();
  ConsoleCapture capture;
  EXPECT_EQ(game->GetVerbosity(), 2);
  EXPECT_EQ(game->GetAnimate(), 1);
  EXPECT_EQ(game->RestoreTextPause(), 0);
  EXPECT_EQ(game->HasPartySystem(), 0);
  EXPECT_EQ(game->IsCheatAllowed(), 0);
  EXPECT_EQ(capture.Take(), "");
}

}  // namespace
