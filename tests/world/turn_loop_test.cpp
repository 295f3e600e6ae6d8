// The turn loop: its pauses and loop guard, a closing window, time stop, the NPC pass, the turn script and the
// win.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "data/effects_table.h"
#include "framework/message_loop.h"
#include "script/script_run.h"
#include "support/work_folder.h"
#include "world/turn_fixture.h"

namespace {

using worldtest::TurnTest;

// Drives whole turns through EndPlayerTurn, and single steps such as ProcessWorldTurn, RunNPCTurns
// and CheckWin, then reads the outcome from the game's fields and the stamped transcript. A
// sleeping creature or character prints its line once per world turn, so counting those lines
// counts turns, and the gaps between their stamps are the pauses. The script tests add an executor
// that notes the current creature and can end the game in the middle of a turn. Count and
// GapsBetween compare whole printed pieces, so these strings must match the output exactly.
const std::string kCmd = "CMD: ";
const std::string kDozing = "Creature is asleep!";
const std::string kPCAsleep = "You are asleep!";
const std::string kGuard = "Turn looping has reached 8; quit? ";

class TurnLoopTest : public TurnTest {
 protected:
  // A creature asleep on the map: its line in every NPC pass marks a world turn.
  void AddDozingCreature() {
    AddCreatureDef(1, worldtest::kFigure);
    CGCreatureObj* creature = AddCreature(1, 1, 2, 2);
    creature->hp = 10;
    creature->asleep = 1;
  }
  // Sleep is held in two places, on the figure and as a status flag; both are set so that they
  // agree.
  void PutPCToSleep() {
    pc->figure->asleep = 1;
    pc->statusFlags |= kPCStatusAsleep;
  }
};

TEST_F(TurnLoopTest, DelayedTurnsPauseShortThenLongBeforeOnePrompt) {
  struct Case {
    std::uint8_t delay, shortWaits;
    std::vector<std::uint64_t> pauses;
  };
  // A delay of 3 makes four world turns and so three gaps. With one short wait the first gap is
  // 100 ms and the other two are 250; with no delay there is a single turn and no gap.
  const Case cases[] = {{3, 3, {100, 100, 100}}, {3, 1, {100, 250, 250}}, {0, 0, {}}};
  AddDozingCreature();
  for (const Case& c : cases) {
    transcript.Clear();
    game.turnDelay = c.delay;
    game.shortWaitCount = c.shortWaits;
    EXPECT_EQ(game.EndPlayerTurn(), 1);
    EXPECT_EQ(transcript.GapsBetween(kDozing), c.pauses) << int(c.delay) << " " << int(c.shortWaits);
    EXPECT_EQ(transcript.Count(kCmd), 1);
    EXPECT_EQ(transcript.pieces.back().second, kCmd);
    // The turns use the delay up, which is why each case sets it again.
    EXPECT_EQ(game.turnDelay, 0);
  }
}

TEST_F(TurnLoopTest, ASleeperIsAskedAfterTheNinthPauseThenEveryEighth) {
  PutPCToSleep();
  const int answers[] = {'N', 'Y'};
  int asked = 0;
  // The answer is pushed while the question is being printed, so it is waiting when the key is
  // read. The bound on asked keeps the index inside answers if a third question comes.
  transcript.onText = [&](const std::string& text) {
    if (text == kGuard && asked < 2) Headless().PushKey(answers[asked++]);
  };
  EXPECT_EQ(game.EndPlayerTurn(), 1);
  const std::string text = transcript.Text();
  const auto first = text.find(kGuard);
  ASSERT_NE(first, std::string::npos);
  const auto second = text.find(kGuard, first + 1);
  ASSERT_NE(second, std::string::npos);
  auto count = [&](std::size_t from, std::size_t to) {
    int n = 0;
    // When nothing more is found, find returns npos, the largest value, so the one comparison with
    // the end also stops the loop.
    for (auto at = text.find(kPCAsleep, from); at < to; at = text.find(kPCAsleep, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(0, first), 9);
  EXPECT_EQ(count(first, second), 8);
  // One of these gaps spans the first question, so asking and answering must add no virtual time
  // of their own.
  for (std::uint64_t gap : transcript.GapsBetween(kPCAsleep)) EXPECT_EQ(gap, 250u);
  // Yes ends the game without a save and without a prompt.
  EXPECT_EQ(game.gameRunning, 0);
  EXPECT_EQ(control.endOfGame, 1);
  EXPECT_EQ(control.saveAllowed, 0);
  EXPECT_EQ(transcript.Count(kCmd), 0);
}

TEST_F(TurnLoopTest, ClosingTheWindowEndsTheAutomaticTurns) {
  PutPCToSleep();
  // Queued before the turn starts, so the close is already pending when the automatic turns begin.
  Headless().PushClose();
  EXPECT_EQ(game.EndPlayerTurn(), 1);
  EXPECT_EQ(IsQuitting(), 1);
  // Still asleep, with a low sleep count and no waking line: the loop stopped because of the quit
  // and not because the sleep had run out.
  EXPECT_NE(pc->figure->asleep, 0);
  EXPECT_LT(pc->figure->deepSleepCount, 10);
  EXPECT_EQ(transcript.Count("You wake up!"), 0);
}

TEST_F(TurnLoopTest, TimeStopHoldsFoodLightAndCreaturesAndUsesATurn) {
  AddDozingCreature();
  GiveFood(5);
  game.currentFoodRate = 1;
  game.lightLeft = 10;
  game.timeStopTurns = 2;
  EXPECT_EQ(game.EndPlayerTurn(), 1);
  EXPECT_EQ(transcript.Count(kDozing), 0);
  EXPECT_EQ(GetInvItemQty(pc->inventory, kFoodID), 5);
  EXPECT_EQ(game.lightLeft, 10);
  EXPECT_EQ(game.timeStopTurns, 1);
  // The counterpart: the same setup without time stop costs one food (5 to 4) and one light (10 to
  // 9), which shows that the values above were held and not merely never consumed.
  game.timeStopTurns = 0;
  EXPECT_EQ(game.EndPlayerTurn(), 1);
  EXPECT_EQ(transcript.Count(kDozing), 1);
  EXPECT_EQ(GetInvItemQty(pc->inventory, kFoodID), 4);
  EXPECT_EQ(game.lightLeft, 9);
}

TEST_F(TurnLoopTest, AFreshArrivalGivesCreaturesNoTurnUnlessOnePassWasAskedFor) {
  struct Case {
    std::uint8_t fresh, options;
    int passes;
  };
  // A fresh arrival alone holds the creatures back; with 8 in the option flags their pass runs all
  // the same, and without the arrival it needs no option.
  const Case cases[] = {{1, 0, 0}, {1, 8, 1}, {0, 0, 1}};
  AddDozingCreature();
  for (const Case& c : cases) {
    transcript.Clear();
    game.freshArrival = c.fresh;
    game.mapOptionFlags = c.options;
    EXPECT_EQ(game.ProcessWorldTurn(), 1);
    EXPECT_EQ(transcript.Count(kDozing), c.passes) << int(c.fresh) << " " << int(c.options);
    EXPECT_EQ(game.freshArrival, 0);
  }
}

TEST_F(TurnLoopTest, TheNPCPassTakesAwayTheDeadOfPoisonAndSendsTheBadlyHurtFleeing) {
  AddPowerEffect(2, kPowerTypePoison)->damage[2] = 5;
  AddCreatureDef(1, worldtest::kFigure, 20);
  CGCreatureObj* poisoned = AddCreature(1, 1, 2, 2);
  // Fewer than the 5 points the poison takes, so the pass itself kills this creature.
  poisoned->hp = 3;
  poisoned->poisoned = 2;
  poisoned->behavior = kBehaviorAttack;
  ASSERT_EQ(game.PushCreatureToMap(poisoned), 1);
  CGCreatureObj* hurt = AddCreature(2, 1, 6, 6);
  hurt->hp = 10;
  hurt->behavior = kBehaviorAttack;
  ASSERT_EQ(game.PushCreatureToMap(hurt), 1);
  EXPECT_EQ(game.RunNPCTurns(1), 2);
  EXPECT_EQ(transcript.Text(), "Creature takes poison damage: 5\nCreature KILLED!\n");
  // From here the dead creature is only looked up by number and by position, since its pointer may
  // no longer be valid once it is removed.
  EXPECT_EQ(game.creatureObjs->Find(1), nullptr);
  EXPECT_EQ(game.GetCreatureAtPos(2, 2, 0), nullptr);
  EXPECT_EQ(game.kills, 1);
  EXPECT_EQ(hurt->behavior, kBehaviorRetreat);
}

TEST_F(TurnLoopTest, AKillOfTheWinCreatureWinsAtTheNextWorldTurn) {
  game.winKind = kWinKill;
  game.winValue = 7;
  AddCreatureDef(7, worldtest::kFigure);
  game.CheckKillResult(AddCreature(1, 7, 2, 2));
  EXPECT_EQ(game.gameRunning, 1);
  EXPECT_EQ(transcript.Text().find("You have won!"), std::string::npos);
  EXPECT_EQ(game.EndPlayerTurn(), 1);
  EXPECT_NE(transcript.Text().find("You have won!"), std::string::npos);
  EXPECT_EQ(game.gameRunning, 0);
  EXPECT_EQ(control.endOfGame, 1);
  // A win leaves saving allowed, unlike a Yes to the loop question, which ends the game with
  // saveAllowed at 0.
  EXPECT_EQ(control.saveAllowed, 1);
  EXPECT_EQ(transcript.Count(kCmd), 0);
}

TEST_F(TurnLoopTest, TheWinFlagOfTheCharacterWins) {
  game.winKind = kWinFlag;
  // For this kind of win the value is the index of a flag byte; for kWinKill it is the number of a
  // creature definition.
  game.winValue = 3;
  pc->flags = new CBList;
  ASSERT_EQ(InitBList(pc->flags, 8), 1);
  EXPECT_EQ(game.CheckWin(), 0);
  ASSERT_EQ(SetBListByte(pc->flags, 3, 1), 1);
  EXPECT_EQ(game.CheckWin(), 1);
  EXPECT_EQ(game.gameRunning, 0);
}

TEST_F(TurnLoopTest, ThePromptRunsFlaggedTriggersOnceAndClearsTheFlagInTheMapData) {
  game.mapGameData.reset(new CGMapGameData);
  // The request stands both in the map data and in the game's live option flags. The prompt has to
  // clear both, or the copy left behind could ask for the triggers again.
  game.mapGameData->flags = kMapFlagDoTriggers;
  game.mapOptionFlags = kMapOptionDoTriggers;
  EXPECT_EQ(game.PromptCommand(), 1);
  EXPECT_EQ(game.mapOptionFlags & kMapOptionDoTriggers, 0);
  EXPECT_EQ(game.mapGameData->flags & kMapFlagDoTriggers, 0);
  EXPECT_EQ(transcript.Count(kCmd), 1);
}

// Game commands that note the current creature and may end the game.
class EndingCommands : public CScriptCommandExecutor {
 public:
  explicit EndingCommands(CGame& game) : game_(game) {}
  int ExecuteScriptCommand(CScriptEngine&, CScriptLine&) override {
    // Noted before the game may be ended, so the size of the list is the number of commands run,
    // including the one that ends it.
    creatures.push_back(game_.currentCreature);
    if (endGame) game_.gameRunning = 0;
    return 1;
  }
  std::vector<const CGCreatureObj*> creatures;
  bool endGame = false;

 private:
  CGame& game_;
};

class TurnScriptLoopTest : public TurnLoopTest {
 protected:
  void SetUp() override {
    TurnLoopTest::SetUp();
    game.commandExecutor = &commands;
  }
  WorkFolder dir;
  // Binding the reference here works because game belongs to a base class and is constructed
  // before this member.
  EndingCommands commands{game};
};

TEST_F(TurnScriptLoopTest, TheTurnScriptRunsAtEveryAutomaticTurnAndBeforeThePrompt) {
  // Each run prints one tick: WaitTurns 1 rests the script until the next turn, and GOTO 1 then
  // starts it over.
  dir.Write("DATA1/script5.dat", "SCRIPT: 4\n1 Message tick\n2 WaitTurns 1\n3 GOTO 1\n");
  ASSERT_EQ(game.SetTurnScript(5), 1);
  game.turnDelay = 2;
  EXPECT_EQ(game.EndPlayerTurn(), 1);
  const std::string text = transcript.Text();
  // Two delayed turns and the run before the prompt make three.
  EXPECT_EQ(transcript.Count("tick"), 3) << text;
  // The 5 is the four letters of tick and its line end.
  EXPECT_EQ(text.rfind("tick"), text.find(kCmd) - 5) << text;  // the last one right before the prompt
}

TEST_F(TurnScriptLoopTest, AGameTheTurnScriptEndsGetsNoPromptAndNoFurtherTurns) {
  dir.Write("DATA1/script5.dat", "SCRIPT: 4\n1 CM end\n2 WaitTurns 1\n3 GOTO 1\n");
  ASSERT_EQ(game.SetTurnScript(5), 1);
  commands.endGame = true;
  // A delay of 0 would lead straight to the prompt and 3 to further automatic turns; the ended
  // game must cut off both.
  for (int delay : {0, 3}) {
    // The case before ended the game, so it is set running again.
    game.gameRunning = 1;
    game.turnDelay = static_cast<std::uint8_t>(delay);
    commands.creatures.clear();
    EXPECT_EQ(game.EndPlayerTurn(), 1);
    EXPECT_EQ(commands.creatures.size(), 1u) << delay;
    EXPECT_EQ(transcript.Count(kCmd), 0) << delay;
  }
}

TEST_F(TurnScriptLoopTest, AKillResultScriptRunsWithTheCreatureCurrent) {
  dir.Write("DATA1/script12.dat", "SCRIPT: 4\n1 CM kill\n");
  AddCreatureDef(7, worldtest::kFigure)->killScript = 12;
  AddCreatureDef(8, worldtest::kFigure)->killScript = 13;  // no such script
  CGCreatureObj* first = AddCreature(1, 7, 2, 2);
  game.CheckKillResult(first);
  EXPECT_EQ(commands.creatures, std::vector<const CGCreatureObj*>{first});
  // The creature is current only while its script runs; a pointer kept longer could name a
  // creature that is gone.
  EXPECT_EQ(game.currentCreature, nullptr);
  game.CheckKillResult(AddCreature(2, 8, 3, 3));
  EXPECT_NE(transcript.Text().find("ERROR (CheckKillResult): Failed to run kill result script 13"), std::string::npos);
}

}  // namespace
