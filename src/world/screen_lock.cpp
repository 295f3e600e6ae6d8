// The screen lock: a small map held still on the screen while the party moves across it.
#include "world/game.h"

// STUB: built by the targeting task.
int CGame::SetScreenLockingByMap() { return 0; }
// STUB: built by the targeting task.
void CGame::ClearScreenLocking() {
  screenLock.on = 0;
  partyOffCentre = 0;
}
// STUB: built by the targeting task.
int CGame::UpdateScreenLock() { return 0; }
