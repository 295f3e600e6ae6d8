// Ranged targeting: the target cursor, screen line of sight, the missile path and the ranged attack.
#include <cstdlib>

#include "data/definition_records.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/message_loop.h"
#include "graphics/overhead_display.h"
#include "graphics/sound_set.h"
#include "graphics/tile_overlay.h"
#include "graphics/tile_set.h"
#include "platform/platform.h"
#include "world/direction_keys.h"
#include "world/game.h"
#include "world/game_utilities.h"
#include "world/line_of_sight.h"

namespace {

// Overlay mark styles: a box on a cell the cursor may choose, a box with diagonals on one it may not, and the
// white cross a missile flies as when its style is not given.
constexpr std::uint16_t kMarkAllowed = 1, kMarkRefused = 2, kMarkMissile = 3;
// Each cell of a missile's flight shows this long.
constexpr std::uint32_t kMissileStepMs = 100;
// A ranged attack sounds its own miss and hit.
constexpr std::uint16_t kSoundRangedMiss = 10, kSoundRangedHit = 11;

// The arrow keys move the cursor one cell in their direction.
struct CursorArrowRow {
  int key;
  int direction;
};
constexpr CursorArrowRow kCursorArrows[] = {
    {plat::VK_LEFT, kDirectionWest},
    {plat::VK_UP, kDirectionNorth},
    {plat::VK_RIGHT, kDirectionEast},
    {plat::VK_DOWN, kDirectionSouth},
};

const CursorArrowRow* FindCursorArrow(int key) {
  for (const CursorArrowRow& row : kCursorArrows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// The target cursor on the overhead display's cells, measured from the party's screen cell.
class TargetCursor {
 public:
  TargetCursor(const CGame& game, CMDisplay* display, int partyColumn, int partyRow, int range)
      : game_(game), display_(display), partyColumn_(partyColumn), partyRow_(partyRow), range_(range) {
    display_->GetScreenSize(&columns_, &rows_);
    column_ = partyColumn;
    row_ = partyRow;
  }

  bool OnScreen(long long column, long long row) const {
    return column >= 0 && row >= 0 && column < columns_ && row < rows_;
  }
  int Distance(int column, int row) const {
    return GetDistance(std::abs(column - partyColumn_), std::abs(row - partyRow_));
  }
  // 1 clear, 2 blocked; the party's own cell is always clear.
  int Sight(int column, int row) const {
    int sight = 1;
    game_.CheckScreenLOS(&sight, partyColumn_, partyRow_, column, row);
    return sight;
  }
  bool Allowed(int column, int row) const { return Distance(column, row) <= range_ && Sight(column, row) == 1; }

  // Offsets from elsewhere may be anything: a start off the screen, out of range or out of sight is the party's.
  void StartAt(int dx, int dy) {
    const long long column = static_cast<long long>(partyColumn_) + dx;
    const long long row = static_cast<long long>(partyRow_) + dy;
    if (OnScreen(column, row) && Allowed(static_cast<int>(column), static_cast<int>(row))) {
      column_ = static_cast<int>(column);
      row_ = static_cast<int>(row);
    }
  }
  void Centre() {
    column_ = partyColumn_;
    row_ = partyRow_;
  }
  // false when the step would leave the screen.
  bool Step(int direction) {
    int dx = 0, dy = 0;
    GetDirectionOffset(direction, &dx, &dy);
    if (!OnScreen(column_ + dx, row_ + dy)) return false;
    column_ += dx;
    row_ += dy;
    return true;
  }

  // The distance line and the mark of the cursor's cell, then the prompt. 0 when the mark could not be drawn.
  int Show() {
    const int distance = Distance(column_, row_);
    const int sight = Sight(column_, row_);
    allowed_ = distance <= range_ && sight == 1;
    if (sight == 2) {
      PrintMessage("DIST: %d (BLOCKED)", distance);
    } else {
      PrintMessage("DIST: %d", distance);
    }
    if (!overlay_.OverlayTileFrames(column_, row_, allowed_ ? kMarkAllowed : kMarkRefused, nullptr)) return 0;
    PrintMessageInline("CMD: ");
    return 1;
  }

  int Attach() { return overlay_.AttachTileOverlay(display_); }
  int Detach() { return overlay_.DetachTileOverlay(); }
  bool Chosen() const { return allowed_; }
  int OffsetX() const { return column_ - partyColumn_; }
  int OffsetY() const { return row_ - partyRow_; }

 private:
  const CGame& game_;
  CMDisplay* display_;
  int partyColumn_, partyRow_;
  int range_;
  int columns_ = 0, rows_ = 0;
  int column_ = 0, row_ = 0;
  bool allowed_ = false;
  CGTileOLFX overlay_;
};

int SelectFailed(TargetCursor* cursor, const char* text) {
  cursor->Detach();
  PrintMessage("ERROR (SelectRangedTarget): %s", text);
  return 0;
}

}  // namespace

int CGame::CheckScreenLOS(int* result, int x1, int y1, int x2, int y2) const {
  int sight = 1;
  if (overheadDisplay) {
    int columns = 0, rows = 0;
    overheadDisplay->GetScreenSize(&columns, &rows);
    CGMapLine line(columns, rows, x1, y1, x2, y2);
    sight = SightAlong(line, [this](int column, int row) { return overheadDisplay->GetCellTile(column, row); });
  }
  if (result) *result = sight;
  return 1;
}

int CGame::ShowMissilePath(int x1, int y1, int x2, int y2, int style) {
  if (!mapDisplayOn) return 1;
  if (!overheadDisplay) {
    PrintMessage("ERROR (ShowMissilePath): No overhead display");
    return 0;
  }
  if (redrawPending && !RedrawAll()) return 0;
  if (x1 == x2 && y1 == y2) return 1;
  if (style == 0) style = kMarkMissile;
  CGTileOLFX overlay;
  bool attached = false;
  int failed = 0;
  CGMapLine line(*this, x1, y1, x2, y2);
  int x = x1, y = y1;
  for (int step = 0; step <= line.Steps(); ++step) {
    if (step > 0 && !line.Next(&x, &y)) break;
    int column = 0, row = 0;
    if (!overheadDisplay->MapToScreen(&column, &row, x, y)) continue;
    if (!attached && !overlay.AttachTileOverlay(overheadDisplay)) {
      failed = 1;
      break;
    }
    attached = true;
    if (!overlay.OverlayTileFrames(column, row, static_cast<std::uint16_t>(style), nullptr)) {
      failed = 1;
      break;
    }
    // A closing window ends the flight at once.
    if (IsQuitting() || !ASleep(kMissileStepMs) || IsQuitting()) break;
  }
  if (attached && !overlay.DetachTileOverlay()) failed = 1;
  if (failed) {
    PrintMessage("ERROR (ShowMissilePath): Could not show the path");
    return 0;
  }
  return 1;
}

int CGame::SelectRangedTarget(int* dx, int* dy, int* cancelled, int range) {
  if (!dx || !dy || !cancelled) {
    PrintMessage("ERROR (SelectRangedTarget): Position required");
    return 0;
  }
  *cancelled = 1;
  if (!mapDisplayOn) return 1;
  if (!overheadDisplay) {
    PrintMessage("ERROR (SelectRangedTarget): No overhead display");
    return 0;
  }
  int partyColumn = 0, partyRow = 0;
  if (screenLock.on) {
    partyColumn = screenLock.partyColumn;
    partyRow = screenLock.partyRow;
  } else {
    overheadDisplay->GetCenter(&partyColumn, &partyRow);
  }
  TargetCursor cursor(*this, overheadDisplay, partyColumn, partyRow, range);
  cursor.StartAt(*dx, *dy);
  if (!cursor.Attach() || !cursor.Show()) return SelectFailed(&cursor, "Could not show the cursor");
  for (;;) {
    const int key = InputKey();
    // No key comes once the window is closing (or without any key input): that cancels too.
    if (key == 0 || key == plat::VK_ESCAPE || IsQuitting()) break;
    if (key == plat::VK_RETURN) {
      if (!cursor.Chosen()) continue;
      *dx = cursor.OffsetX();
      *dy = cursor.OffsetY();
      *cancelled = 0;
      break;
    }
    if (key == plat::VK_SPACE) {
      PrintMessage("CENTER");
      cursor.Centre();
    } else if (const CursorArrowRow* arrow = FindCursorArrow(key)) {
      PrintMessage("%s", GetDirectionName(arrow->direction));
      if (!cursor.Step(arrow->direction)) {
        PrintMessage("BLOCKED!");
        PlaySoundEffect(kSoundRefusedStep, kSoundPlay);
        PrintMessageInline("CMD: ");
        continue;
      }
    } else {
      continue;
    }
    if (!cursor.Show()) return SelectFailed(&cursor, "Could not show the cursor");
  }
  if (!cursor.Detach()) {
    PrintMessage("ERROR (SelectRangedTarget): Could not restore the display");
    return 0;
  }
  return 1;
}

int CGame::SelectRangedTargetPos(int* x, int* y, int* cancelled, int range) {
  if (!x || !y || !cancelled) {
    PrintMessage("ERROR (SelectRangedTargetPos): Position required");
    return 0;
  }
  int dx = 0, dy = 0;
  // (-1, -1) remembers none.
  if (rememberedTargetX != -1 || rememberedTargetY != -1) {
    dx = rememberedTargetX - partyX;
    dy = rememberedTargetY - partyY;
  }
  if (!SelectRangedTarget(&dx, &dy, cancelled, range)) return 0;
  if (*cancelled) return 1;
  const int targetX = partyX + dx, targetY = partyY + dy;
  rememberedTargetX = static_cast<std::int16_t>(targetX);
  rememberedTargetY = static_cast<std::int16_t>(targetY);
  *x = targetX;
  *y = targetY;
  return 1;
}

int CGame::RangedAttack(const char* name) {
  PrintLineEnd();
  if (!name) name = "ATTACK";
  const CGCreatureObj* figure = activeChar ? activeChar->figure : nullptr;
  if (!figure || !figure->def) {
    PrintMessage("ERROR (RangedAttack): No active character");
    return 0;
  }
  int x = 0, y = 0, cancelled = 0;
  if (!SelectRangedTargetPos(&x, &y, &cancelled, figure->def->range)) return 0;
  if (cancelled) {
    if (verbosity == 4) {
      PrintMessage("%s -- NONE!", name);
    } else {
      PrintMessage("%s--NONE!", name);
    }
    ShowCmdPrompt();
    return 1;
  }
  PrintMessageInline("%s", name);
  missSound = kSoundRangedMiss;
  hitSound = kSoundRangedHit;
  return PartyAttack(x, y, 1);
}
