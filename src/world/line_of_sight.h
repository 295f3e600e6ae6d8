// The short way round a map whose sides wrap, and the sight test along a line: shared by sight lines, missile
// paths, the screen's sight and the creatures' steps so that they agree on which side a way crosses.
#pragma once

#include "graphics/tile_set.h"
#include "world/game.h"

// What makes a side wrap: lines and paths follow its view kind, creatures its action.
enum class WrapKind { kView, kAction };

bool SideWraps(const CGame& game, int direction, WrapKind kind);

// The difference to go along one axis: half the size or more goes round the other way when the side that way
// crosses wraps (a positive difference going round crosses the low side, a negative one the high side).
int ShortWay(int delta, int size, bool wrapLow, bool wrapHigh);

// 1 clear, 2 blocked: the cells strictly between a line's ends, each looked up by tileAt(x, y), are tested in
// order; a line that leaves its grid on a side that does not wrap is blocked.
template <typename TileAt>
int SightAlong(CGame::CGMapLine& line, TileAt tileAt) {
  for (int step = 1; step < line.Steps(); ++step) {
    int x = 0, y = 0;
    if (!line.Next(&x, &y)) return 2;
    const CTile* tile = tileAt(x, y);
    if (tile && tile->blocking == kBlockingBlocked) return 2;
  }
  return 1;
}
