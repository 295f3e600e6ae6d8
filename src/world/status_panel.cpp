// The status panel: the active character's counters on the sidebar beside the map.
#include "world/game.h"

int CGame::UpdateStatusPanel() { return 1; }
int CGame::DrawStatusSlot(std::uint8_t) { return 1; }
int CGame::UpdateStatusField(std::uint8_t, int) { return 1; }
int CGame::UpdateStatusRow(int, int) { return 1; }
int CGame::ClearStatusSlot(std::uint8_t) { return 1; }
int CGame::DrawStatusNumber(int) { return 1; }
int CGame::DrawStatusPair(int, int) { return 1; }
int CGame::UpdateStatusForItem(const CGItemObj*) { return 1; }
