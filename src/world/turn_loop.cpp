// The turn loop: the world turns that follow every action of the player, until the player may act again.
#include <cstdint>

#include "contracts/ui_control.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/message_loop.h"
#include "world/game.h"
#include "world/game_utilities.h"

namespace {

// Automatic turns between two questions of the loop guard.
constexpr int kLoopGuardTurns = 8;
constexpr std::uint32_t kDelayPauseMs = 250;
constexpr std::uint32_t kShortPauseMs = 100;
// The data folder's script for the end of a won game.
constexpr const char* kWinScriptName = "script-win.dat";

}  // namespace

int CGame::EndPlayerTurn() {
  // A split party's own turn loop (EndPlayerTurnPM) takes over here once the party's turns exist.
  int loopCount = 0;
  for (;;) {
    if (!ProcessWorldTurn()) return 0;
    if (!gameRunning) return 1;
    std::uint32_t pauseMs = kDelayPauseMs;
    if (turnDelay) {
      --turnDelay;
      if (shortWaitCount) {
        --shortWaitCount;
        pauseMs = kShortPauseMs;
      }
    } else if (!IsPCAsleep(activeChar)) {
      // The player may act; the turn script runs first and may end the game, which then gets no prompt.
      CheckRunTurnScript();
      if (!gameRunning) return 1;
      const int prompted = PromptCommand();
      if (timeStopTurns) --timeStopTurns;
      return prompted;
    }
    ASleep(pauseMs);
    // A closing window answers every question "no": only this keeps automatic turns from running forever.
    if (IsQuitting()) return 1;
    if (loopCount >= kLoopGuardTurns) {
      PrintMessageInline("Turn looping has reached %d; quit? ", kLoopGuardTurns);
      if (GetYesNo()) {
        if (uiControl) {
          uiControl->endOfGame = 1;
          uiControl->saveAllowed = 0;
        }
        gameRunning = 0;
        return 1;
      }
      if (IsQuitting()) return 1;
      loopCount = 0;
    }
    ++loopCount;
    CheckRunTurnScript();
    if (!gameRunning) return 1;
  }
}

int CGame::ProcessWorldTurn() {
  // With a party list the party's world turn (ProcessPartyWorldTurn) runs instead once party turns exist.
  if (CheckWin()) return 1;
  CopyPartyToFigure();
  // The figure's position triggers (CheckBMapTriggers, CheckObjTriggers, CheckPosTriggers) run here once
  // triggers exist.
  if (!timeStopTurns) {
    CheckFood();
    if (!timeStopTurns) {
      CheckLight();
      if (!timeStopTurns && currentWind) ChangeWind();
    }
  }
  const bool npcPass = !freshArrival || (mapOptionFlags & kMapOptionNPCPassOnArrival) != 0;
  if (npcPass && npcAIOn && !timeStopTurns) {
    const int result = RunNPCTurns(1);
    if (result == 0) return 0;
    if (result == 1) {
      if (gameRunning) UpdateStatusPanel();
      return 1;
    }
  }
  if (activeChar && activeChar->figure) CheckPoisonSleep(activeChar->figure);
  CheckPCVehicle();
  CheckPCDeath();
  if (!gameRunning) return 1;
  // The random encounter roll (RollRandomEnc) runs here, unless time stands still, once encounters exist.
  if (redrawPending && !RedrawAll()) return 0;
  UpdateStatusPanel();
  lastMoveAction = 0;
  freshArrival = 0;
  return 1;
}

int CGame::RunNPCTurns(int first) {
  // By index, with the size read at every step: a creature's turn may add creatures or empty slots, and a
  // power may run whole world turns (with their own passes) inside it.
  // The map record tells a map change: the next map is fetched while this one still lives, so it never shares
  // the address (its creature list, made after this one is gone, may).
  const CGMap* current = map.get();
  for (int i = first < 1 ? 1 : first; map.get() == current && creatureObjs && i <= creatureObjs->GetCount(); ++i) {
    auto* creature = static_cast<CGCreatureObj*>(creatureObjs->Find(i));
    if (!creature || creature->state == kObjStateOffMap) continue;
    npcPassResume = static_cast<std::int16_t>(i);
    const CGObjectHandle handle = MakeCreatureHandle(creature);
    int result = NPCTurn(creature);
    if (result == 0) return 0;
    if (result == 1) return 1;
    // Its turn may have removed it.
    creature = ResolveCreature(handle);
    if (!creature) continue;
    if (creature->behavior == kBehaviorFled) {
      result = RemoveFledCreature(creature);
      if (result != 2) return result;
      continue;
    }
    CheckPoisonSleep(creature);
    result = CheckCreatureKill(creature, nullptr);
    if (result != 2) return result;
  }
  // Another map became current during a turn: its creatures move from the next world turn on, from where its
  // load set the pass to resume.
  if (map.get() != current) return 2;
  npcPassResume = 0;
  return 2;
}

int CGame::PromptCommand() {
  if (npcPassResume) {
    const int result = RunNPCTurns(npcPassResume + 1);
    if (result == 0) return 0;
    if (result == 1) return ShowCmdPrompt();
    if (redrawPending && !RedrawAll()) return 0;
  }
  if (mapOptionFlags & kMapOptionDoTriggers) {
    // The figure's position triggers run here once triggers exist.
    mapOptionFlags &= static_cast<std::uint8_t>(~kMapOptionDoTriggers);
    if (mapGameData) mapGameData->flags &= static_cast<std::uint8_t>(~kMapFlagDoTriggers);
  }
  return ShowCmdPrompt();
}

int CGame::CheckWin() {
  if (winKind == kWinFlag) {
    std::uint8_t value = 0;
    if (TestPCFlag(winValue, &value) && value) won = 1;
  }
  if (!won) return 0;
  PrintMessage("You have won!");
  // A scenario without an ending script is no error.
  RunScriptByName(kWinScriptName, 1);
  ShowGameEnd();
  return 1;
}

void CGame::ShowGameEnd() {
  partyShown = 0;
  RedrawAll();
  PressAnyKey();
  if (uiControl) {
    uiControl->endOfGame = 1;
    uiControl->saveAllowed = 1;
  }
  gameRunning = 0;
}

void CGame::CheckKillResult(CGCreatureObj* creature) {
  if (!creature) return;
  // The win itself waits for the next world turn's CheckWin.
  if (winKind == kWinKill && creature->defID == winValue) won = 1;
  const std::uint16_t script = creature->def ? creature->def->killScript : 0;
  if (script == 0) return;
  currentCreature = creature;
  if (!RunScriptByNumber(script, kScriptTypeNone)) {
    PrintMessage("ERROR (CheckKillResult): Failed to run kill result script %d", script);
  }
  currentCreature = nullptr;
}
