// The game object before the game world is built: each role's acting services fail with their own error line,
// and the getters answer the neutral values the shell runs on.
#include "world/unbuilt_game.h"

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
      {"InitScenario", [](CGameServices& g) { return g.InitScenario(nullptr, nullptr, 1); }},
      {"StartPlay", [](CGameServices& g) { return g.StartPlay(); }},
      {"MovePlayer", [](CGameServices& g) { return g.MovePlayer(1, 0, "EAST"); }},
      {"IllegalCommand", [](CGameServices& g) { return g.IllegalCommand(); }},
      {"SetVerbosity", [](CGameServices& g) { return g.SetVerbosity(3); }},
      {"ReturnToPrompt", [](CGameServices& g) { return g.ReturnToPrompt(); }},
      {"LoadCurrentGame", [](CGameServices& g) { return g.LoadCurrentGame(); }},
      {"CopySaveName", [](CGameServices& g) { return g.CopySaveName(nullptr); }},
      {"CheatMenu", [](CGameServices& g) { return g.CheatMenu(); }},
      {"AdjustAnimationFrame", [](CGameServices& g) { return g.AdjustAnimationFrame(1); }},
  };
  std::unique_ptr<CGameServices> game = std::make_unique<CUnbuiltGame>();
  ConsoleCapture capture;
  for (const Case& c : cases) {
    int answer = c.call(*game);
    std::string printed = capture.Take();
    EXPECT_EQ(answer, 0) << c.name;
    EXPECT_EQ(printed, std::string("ERROR (") + c.name + "): The game world is not built yet\n");
  }
}

TEST(UnbuiltGameTest, GettersAnswerNeutralValuesQuietly) {
  std::unique_ptr<CGameServices> game = std::make_unique<CUnbuiltGame>();
  ConsoleCapture capture;
  EXPECT_EQ(game->GetVerbosity(), 2);
  EXPECT_EQ(game->GetAnimate(), 0);
  EXPECT_EQ(game->RestoreTextPause(), 0);
  EXPECT_EQ(game->HasPartySystem(), 0);
  EXPECT_EQ(game->IsCheatAllowed(), 0);
  EXPECT_EQ(capture.Take(), "");
}

}  // namespace
