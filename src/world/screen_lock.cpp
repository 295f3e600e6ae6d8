// The screen lock: a small map held still on the screen while the party moves across it.
#include <algorithm>

#include "framework/console.h"
#include "graphics/overhead_display.h"
#include "world/game.h"

namespace {

// The lock keeps screen cells in bytes, and a lock needs room for the party to move off the middle.
constexpr int kMinLockCells = 3;
constexpr int kMaxLockCells = 256;

// The view centre on one axis: the middle of a map the screen holds whole; otherwise the party, but never so
// near an edge that the screen shows beyond the map.
int LockedCentre(int party, int screen, int size) {
  if (screen >= size) return size / 2;
  return std::clamp(party, screen / 2, size - screen / 2 - 1);
}

}  // namespace

int CGame::SetScreenLockingByMap() {
  int columns = 0, rows = 0, column = 0, row = 0;
  if (overheadDisplay) overheadDisplay->GetScreenSize(&columns, &rows);
  bool locked = overheadDisplay && columns >= kMinLockCells && rows >= kMinLockCells && columns <= kMaxLockCells &&
                rows <= kMaxLockCells && overheadDisplay->SetViewPos(mapWidth / 2, mapHeight / 2);
  if (locked && !overheadDisplay->MapToScreen(&column, &row, partyX, partyY)) {
    // A party the map's middle leaves off the screen is shown again as before.
    overheadDisplay->SetViewPos(partyX, partyY);
    locked = false;
  }
  if (!locked) {
    PrintMessage("ERROR (SetScreenLockingByMap): Failed");
    return 0;
  }
  screenLock.partyColumn = static_cast<std::uint8_t>(column);
  screenLock.partyRow = static_cast<std::uint8_t>(row);
  return HoldScreenLock("SetScreenLockingByMap", columns, rows);
}

int CGame::HoldScreenLock(const char* operation, int columns, int rows) {
  if (columns < kMinLockCells || rows < kMinLockCells || columns > kMaxLockCells || rows > kMaxLockCells) {
    PrintMessage("ERROR (%s): The map display cannot be locked", operation);
    return 0;
  }
  screenLock.lastColumn = static_cast<std::uint8_t>(columns - 1);
  screenLock.lastRow = static_cast<std::uint8_t>(rows - 1);
  screenLock.on = 1;
  partyOffCentre = 1;
  return 1;
}

bool CGame::ScreenHoldsMap() const {
  if (!overheadDisplay) return false;
  int columns = 0, rows = 0;
  overheadDisplay->GetScreenSize(&columns, &rows);
  return columns >= mapWidth && rows >= mapHeight;
}

void CGame::ClearScreenLocking() {
  screenLock.on = 0;
  partyOffCentre = 0;
}

int CGame::UpdateScreenLock() {
  if (!screenLock.on) return 0;
  if (!overheadDisplay) {
    PrintMessage("ERROR (UpdateScreenLock): No overhead display");
    return 0;
  }
  int columns = 0, rows = 0;
  overheadDisplay->GetScreenSize(&columns, &rows);
  const int x = LockedCentre(partyX, columns, mapWidth);
  const int y = LockedCentre(partyY, rows, mapHeight);
  if (!overheadDisplay->SetViewPos(x, y)) {
    PrintMessage("ERROR (UpdateScreenLock): Could not move the view");
    return 0;
  }
  int column = 0, row = 0;
  if (!overheadDisplay->MapToScreen(&column, &row, partyX, partyY)) {
    overheadDisplay->SetViewPos(partyX, partyY);
    LockPartyAtCentre();
    return 0;
  }
  screenLock.partyColumn = static_cast<std::uint8_t>(column);
  screenLock.partyRow = static_cast<std::uint8_t>(row);
  return 1;
}
