// Item definitions by filter and the charges an item use spends.
#include "world/game.h"

// STUB: built by the fighting commands task.
CGItemDef* CGame::GetNthItemDef(int, int, int* count) const {
  if (count) *count = 0;
  return nullptr;
}
int CGame::UseItemCharge(CGItemObj*) { return 1; }
