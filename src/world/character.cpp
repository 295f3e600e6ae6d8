// The active character: its record read from a character file, its derived combat values and its attributes.
#include "world/game.h"

// STUB: built by the character task.
int CGame::CreatePC(const char*, int* unreadable) {
  if (unreadable) *unreadable = 0;
  return 0;
}
// STUB: built by the character task.
int CGame::CreatePCFromSave(int* unreadable) { return CreatePC(nullptr, unreadable); }
// STUB: built by the character task.
int CGame::ResetAttribVals() { return 1; }
// STUB: built by the character task.
int CGame::AdjustAttrib(int, int) { return 1; }
// STUB: built by the character task.
int CGame::UsePCRollMods(int, CGPC*) { return 0; }
