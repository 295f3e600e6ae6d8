// Tile effects: hits, flashes, effect tiles laid over cells and rings, shown on the displays and then redrawn
// from the map, so no map data changes.
#include "graphics/tile_fx_painter.h"
#include "graphics/tile_overlay.h"
#include "world/game.h"

// STUB: built by the tile effects task.
int CGame::ShowTileFX(int, std::uint16_t, int, int) { return 1; }
// STUB: built by the tile effects task.
int CGame::ShowPartyTileFX(int, std::uint16_t) { return 1; }
// STUB: built by the tile effects task.
int CGame::ShowCellFX(int, std::uint16_t, int, int, int, std::uint8_t, std::uint8_t, std::uint8_t) { return 1; }
// STUB: built by the tile effects task.
int CGame::ShowScreenFX(std::uint16_t) { return 1; }
// STUB: built by the tile effects task.
int CGame::ShowFPFlash(std::uint16_t) { return 1; }
// STUB: built by the tile effects task.
int CGame::TileOLFX(int, int, std::uint16_t, int, std::uint16_t, const CGTileOLFXOpts*) { return 1; }
// STUB: built by the tile effects task.
int CGame::TileOLFXMulti(std::uint16_t, int, std::uint16_t, const CGTileOLFXOpts*) { return 1; }
// STUB: built by the tile effects task.
int CGame::FXCircleIterator(int, int, int, int, std::uint16_t, std::uint16_t) { return 1; }
// STUB: built by the tile effects task.
int CGame::FXCircleIteratorDef(int, int, int, int, const CGFXCircleParams*) { return 1; }
