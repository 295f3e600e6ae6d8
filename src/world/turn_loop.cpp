// The turn loop: the world turns that follow every action of the player, until the player may act again.
#include "world/game.h"

// STUB: built by the turn-loop task. A stand-in of one world turn and the prompt, so the commands can be tried.
int CGame::EndPlayerTurn() {
  if (!ProcessWorldTurn()) return 0;
  return gameRunning ? PromptCommand() : 1;
}
int CGame::ProcessWorldTurn() {
  if (redrawPending && !RedrawAll()) return 0;
  UpdateStatusPanel();
  lastMoveAction = 0;
  freshArrival = 0;
  return 1;
}
int CGame::RunNPCTurns(int) { return 2; }
int CGame::PromptCommand() { return ShowCmdPrompt(); }
int CGame::CheckWin() { return 0; }
void CGame::CheckKillResult(CGCreatureObj*) {}
