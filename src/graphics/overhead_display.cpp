// The overhead display's set-up, screen tile map, border tiles, frame and tile maps, view blocking and overlay map.
#include "graphics/overhead_display.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "graphics/frame_set.h"
#include "graphics/map_set.h"
#include "graphics/tile_set.h"

namespace {

// Keeps a grid of screen cells centred on the view position and turns map cells into the tiles and
// frames to draw there. CreateSTMap fills stMap_ with tile IDs from the map, its overlay and its
// borders. CreateSFMap then resolves those IDs through the tile and frame sets into tileMap_ and
// frameMap_ for the present animation step, and the view blocking calls blank cells hidden behind
// blocking tiles. EnsureCellMaps rebuilds after a change of set, not after a change of tile IDs,
// so CreateSFMap has to follow CreateSTMap before blocking or drawing. Most methods return 1 when
// done and 0 when refused.
constexpr int kTileBytes = 2;

// Saturates instead of wrapping, so a coordinate far outside the map or screen stays outside on
// the same side and still fails the range checks.
int ClampToInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Joins two bytes, low byte first, whatever the machine's byte order: 0x34, 0x12 reads as 0x1234.
// The index counts cells, not bytes, and is not checked here.
std::uint16_t ReadTile(const std::uint8_t* cells, long long index) {
  const std::uint8_t* p = cells + index * kTileBytes;
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void WriteTile(std::uint8_t* cells, long long index, std::uint16_t tile) {
  std::uint8_t* p = cells + index * kTileBytes;
  p[0] = static_cast<std::uint8_t>(tile & 0xff);
  p[1] = static_cast<std::uint8_t>(tile >> 8);
}

// A map's cells the display can read: 16-bit tile IDs.
bool UsableMapCells(const CBArray* cells) {
  return cells && cells->Data() && cells->Width() > 0 && cells->Height() > 0 && cells->BytesPerCell() == kTileBytes;
}


}  // namespace

CMDisplay::CMDisplay() = default;

CMDisplay::~CMDisplay() { DestroyOverlayMap(); }

// --- Set-up ---

int CMDisplay::MakeScreenMaps(int columns, int rows) {
  // All three maps go before any is made, so a failed call leaves null pointers that the other
  // methods test for, never maps of two different sizes.
  stMap_.reset();
  frameMap_.reset();
  tileMap_.reset();
  auto st = std::make_unique<CBArray>();
  if (!st->Create(columns, rows, kTileBytes)) return 0;
  st->Fill(0);
  stMap_ = std::move(st);
  const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  // The trailing () sets every entry to null, which Shown draws as the blank frame until
  // CreateSFMap fills the map.
  frameMap_.reset(new (std::nothrow) const std::uint8_t*[cells]());
  if (!frameMap_) return 0;
  tileMap_.reset(new (std::nothrow) CTile*[cells]());
  if (!tileMap_) return 0;
  return 1;
}

int CMDisplay::SetGeometry(int x, int y, int columns, int rows, int scale) {
  // Refused before anything is stored, so a screen that is too large leaves the whole geometry as
  // it was.
  if (columns > kMaxCellArraySide || rows > kMaxCellArraySide) return 0;
  if (x >= 0) screenX_ = x;
  if (y >= 0) screenY_ = y;
  if (scale > 0) scale_ = scale;
  // A count of 0 would leave a screen without cells, so only counts above 0 are taken.
  const int newColumns = columns > 0 ? columns : columns_;
  const int newRows = rows > 0 ? rows : rows_;
  const bool sameSize = newColumns == columns_ && newRows == rows_;
  // Arrays that a failed call left missing are made again even at the same size.
  if (sameSize && stMap_ && frameMap_ && tileMap_) return 1;
  columns_ = newColumns;
  rows_ = newRows;
  // With 11 columns the centre is 5, with five cells on both sides; with 10 it is also 5, leaving
  // five to the left and four to the right.
  centreColumn_ = columns_ / 2;
  centreRow_ = rows_ / 2;
  // The result is held back until the end: the overlay window and the buffer must be matched to
  // the new size even when the maps could not be made.
  const int made = MakeScreenMaps(columns_, rows_);
  // An overlay window that no longer fits the screen would be drawn outside the maps.
  if (windowTiles_ && (!OnScreen(windowColumn0_, windowRow0_) || !OnScreen(windowColumn1_, windowRow1_))) {
    SetOverlayWindow(nullptr, 0, 0, 0, 0, nullptr);
  }
  // The buffer is one image of the whole screen: a new size needs a new buffer.
  if (!sameSize && fsBuffer_) ResetFSBuffer();
  return made;
}

// Replacing the blank frame frees memory that frameMap_ may still point into. Callers therefore
// set cellMapsStale_ first, which makes EnsureCellMaps rebuild the pointers before they are used.
int CMDisplay::MakeBlankFrame() {
  blankFrame_.reset();
  auto blank = std::make_unique<CBArray>();
  if (!blank->Create(frameWidth_, frameHeight_, frameBytesPerCell_)) return 0;
  blank->Fill(0);
  blankFrame_ = std::move(blank);
  return 1;
}

// A null argument keeps the present set, and the call gives 0 while either set has never been
// given. A new tile set is kept even when the frames then fail.
int CMDisplay::SetTileAndFrameSets(CTileSet* tiles, CBArraySet* frames) {
  if (tiles) {
    if (tiles != tileSet_) cellMapsStale_ = true;
    tileSet_ = tiles;
  } else if (!tileSet_) {
    return 0;
  }
  if (frames && frames != frameSet_) {
    int width = 0, height = 0, bytesPerCell = 0;
    frames->GetSize(&width, &height, &bytesPerCell);
    frameSet_ = frames;
    cellMapsStale_ = true;
    // Blank frame and full-screen buffer depend on the frame size alone, so a set with equal
    // dimensions replaces the old one without remaking them.
    const bool newSize = width != frameWidth_ || height != frameHeight_ || bytesPerCell != frameBytesPerCell_;
    frameWidth_ = width;
    frameHeight_ = height;
    frameBytesPerCell_ = bytesPerCell;
    if (newSize) {
      const int made = MakeBlankFrame();
      ResetFSBuffer();
      return made;
    }
  }
  if (!frameSet_) return 0;
  // A blank frame that an earlier call failed to make is made now.
  if (!blankFrame_) {
    cellMapsStale_ = true;
    return MakeBlankFrame();
  }
  return 1;
}

// Everything is checked before the first member changes, so a refused map leaves the present one
// in use. The screen keeps its old tiles until CreateSTMap runs.
int CMDisplay::SetMap(CGMap* map) {
  if (!map || !UsableMapCells(map->cells.get())) return 0;
  CBArray* cells = map->cells.get();
  if (map->startX < 0 || map->startY < 0 || map->startX >= cells->Width() || map->startY >= cells->Height()) {
    return 0;
  }
  map_ = map;
  mapCells_ = cells;
  mapData_ = cells->Data();
  mapWidth_ = cells->Width();
  mapHeight_ = cells->Height();
  viewX_ = map->startX;
  viewY_ = map->startY;
  // The overlay has one cell per map cell and belongs to the previous map's positions, so it is
  // dropped even when the new map has the same size.
  DestroyOverlayMap();
  blank_ = 0;
  return 1;
}

// Takes effect at the next CreateSTMap, which fills the screen with tile 0 while the flag is not
// 0. SetMap clears it.
int CMDisplay::SetBlank(std::uint8_t flag) {
  blank_ = flag;
  return 1;
}

// --- Map cells and the overlay ---

std::uint16_t CMDisplay::MapTile(int x, int y) const {
  // Read through the map each time: the game may give the map new cells between redraws.
  const CBArray* cells = map_ ? map_->cells.get() : nullptr;
  // Tests against the size of the cells as they are now, not mapWidth_ and mapHeight_, which are
  // brought up to date in SetMap and CreateSTMap.
  if (!UsableMapCells(cells) || x < 0 || y < 0 || x >= cells->Width() || y >= cells->Height()) return 0;
  return ReadTile(cells->Data(), static_cast<long long>(x) + static_cast<long long>(y) * cells->Width());
}

bool CMDisplay::OverlayFits() const {
  // A borrowed array of another size than the map would be read past its end.
  return overlayMap_ && overlayMap_->Data() && overlayMap_->Width() == mapWidth_ &&
         overlayMap_->Height() == mapHeight_ && overlayMap_->BytesPerCell() == kTileBytes;
}

std::uint16_t CMDisplay::OverlayTile(int x, int y) const {
  if (!OnMap(x, y) || !OverlayFits()) return 0;
  return ReadTile(overlayMap_->Data(), static_cast<long long>(x) + static_cast<long long>(y) * mapWidth_);
}

void CMDisplay::DestroyOverlayMap() {
  // A borrowed overlay belongs to the display that lent it.
  if (overlayOwned_) delete overlayMap_;
  overlayMap_ = nullptr;
  overlayOwned_ = false;
}

// Gives back the present overlay when there is one, borrowed or owned. A new one starts with 0 in
// all its cells, which lets the map's own tiles show through.
CBArray* CMDisplay::CreateOverlayMap() {
  if (overlayMap_) return overlayMap_;
  if (mapWidth_ <= 0 || mapHeight_ <= 0) return nullptr;
  auto overlay = std::make_unique<CBArray>();
  if (!overlay->Create(mapWidth_, mapHeight_, kTileBytes)) return nullptr;
  overlay->Fill(0);
  overlayMap_ = overlay.release();
  overlayOwned_ = true;
  return overlayMap_;
}

// Needs an overlay already in place and gives 0 without one. Writing tile 0 uncovers the map's
// tile, and the screen follows at the next CreateSTMap.
int CMDisplay::SetOverlayCell(int x, int y, std::uint16_t tile) {
  if (!OnMap(x, y) || !OverlayFits()) return 0;
  WriteTile(overlayMap_->Data(), static_cast<long long>(x) + static_cast<long long>(y) * mapWidth_, tile);
  return 1;
}

int CMDisplay::MoveOverlayCell(int x, int y, int x2, int y2) {
  if (!OnMap(x, y) || !OnMap(x2, y2) || !OverlayFits()) return 0;
  const std::uint16_t tile = OverlayTile(x, y);
  SetOverlayCell(x2, y2, tile);
  // Moving a cell onto itself must not clear the tile just written.
  if (x != x2 || y != y2) SetOverlayCell(x, y, 0);
  return 1;
}

int CMDisplay::SetOverlayMap(CBArray* overlay) {
  // Handing back the overlay already in use keeps its ownership as it is. Going on would delete an
  // owned array and then store the dangling pointer.
  if (overlay && overlay == overlayMap_) return 1;
  DestroyOverlayMap();
  overlayMap_ = overlay;
  overlayOwned_ = false;
  return 1;
}

CBArray* CMDisplay::DetachOverlayMap() {
  CBArray* overlay = overlayMap_;
  overlayMap_ = nullptr;
  overlayOwned_ = false;
  return overlay;
}

// --- Screen tile map ---

std::uint16_t CMDisplay::STCell(int index) const { return ReadTile(stMap_->Data(), index); }

// Neither this nor STCell checks for a missing stMap_ or a bad index; the calling method does
// both.
void CMDisplay::PutSTCell(int index, std::uint16_t tile) { WriteTile(stMap_->Data(), index, tile); }

// Gives the tile for a cell outside the map, 0 meaning nothing to draw. A null border or an
// unknown view kind also gives 0.
std::uint16_t CMDisplay::GetBorderTile(int x, int y, const CGMapBorder* border, int side) const {
  if (!border || mapWidth_ <= 0 || mapHeight_ <= 0) return 0;
  switch (border->viewKind) {
    case kBorderViewFill:
      return border->fillTile;
    case kBorderViewWrap: {
      const int wx = WrapInto(x, mapWidth_), wy = WrapInto(y, mapHeight_);
      // A wrapped cell is read as an inside cell would be: the overlay's tile first, the map's
      // when that is 0. The echo case below reads the map alone.
      const std::uint16_t overlay = OverlayTile(wx, wy);
      return overlay ? overlay : MapTile(wx, wy);
    }
    case kBorderViewEcho:
      // The nearest edge cell across the side; corners have none.
      switch (side) {
        case kSideN: return MapTile(x, 0);
        case kSideE: return MapTile(mapWidth_ - 1, y);
        case kSideS: return MapTile(x, mapHeight_ - 1);
        case kSideW: return MapTile(0, y);
        default: return 0;
      }
    default:
      return 0;
  }
}

int CMDisplay::CreateSTMap() {
  if (!stMap_) return 0;
  // Tested before the map, so a blank screen can be made with no map set.
  if (blank_) {
    stMap_->Fill(0);
    return 1;
  }
  if (!map_ || !UsableMapCells(map_->cells.get())) return 0;
  // The game may have given the map new cells since SetMap.
  mapCells_ = map_->cells.get();
  mapData_ = mapCells_->Data();
  mapWidth_ = mapCells_->Width();
  mapHeight_ = mapCells_->Height();
  // Must come after the size refresh above: an overlay made for the map's former size no longer
  // fits and is ignored for the whole pass.
  const bool overlay = OverlayFits();
  // Side of a cell outside the map, by row band (above, beside, below) and column band (left, inside, right).
  static constexpr int kSides[3][3] = {{kSideNW, kSideN, kSideNE}, {kSideW, 0, kSideE}, {kSideSW, kSideS, kSideSE}};
  for (int r = 0; r < rows_; ++r) {
    // With the view at y = 3 and the centre row at 5, screen row 0 is map row -2, in the band
    // above the map; row 2 is map row 0.
    const long long y = static_cast<long long>(viewY_) - centreRow_ + r;
    const int rowBand = y < 0 ? 0 : (y < mapHeight_ ? 1 : 2);
    for (int c = 0; c < columns_; ++c) {
      const long long x = static_cast<long long>(viewX_) - centreColumn_ + c;
      const int columnBand = x < 0 ? 0 : (x < mapWidth_ ? 1 : 2);
      std::uint16_t tile;
      if (rowBand == 1 && columnBand == 1) {
        const long long index = x + y * mapWidth_;
        tile = overlay ? ReadTile(overlayMap_->Data(), index) : 0;
        // Tile 0 in the overlay is transparent, so it can cover a map tile but cannot blank one.
        if (!tile) tile = ReadTile(mapData_, index);
      } else {
        const int side = kSides[rowBand][columnBand];
        // Sides count from 1 and border slots from 0, so north-east, side 2, uses slot 1. The 0 in
        // the middle of kSides is never used, because that cell is inside the map and takes the
        // other branch.
        tile = GetBorderTile(ClampToInt(x), ClampToInt(y), map_->borders[side - 1], side);
      }
      PutSTCell(ScreenIndex(c, r), tile);
    }
  }
  return 1;
}

// --- Frame and tile maps ---

bool CMDisplay::CellMapsCurrent() const {
  if (cellMapsStale_) return false;
  // The same set at the same address may have changed inside, so its change count is compared as
  // well as the pointer.
  if (tileSet_ != builtTileSet_ || (tileSet_ && tileSet_->GetChangeCount() != builtTileChanges_)) return false;
  if (frameSet_ != builtFrameSet_ || (frameSet_ && frameSet_->GetChangeCount() != builtFrameChanges_)) return false;
  if (builtWindowSet_ && builtWindowSet_->GetChangeCount() != builtWindowChanges_) return false;
  return true;
}

void CMDisplay::NoteCellMapsBuilt() {
  cellMapsStale_ = false;
  builtTileSet_ = tileSet_;
  builtFrameSet_ = frameSet_;
  builtTileChanges_ = tileSet_ ? tileSet_->GetChangeCount() : 0;
  builtFrameChanges_ = frameSet_ ? frameSet_->GetChangeCount() : 0;
  // CreateSFMap has just overwritten any window frames, so none of the frames now come from the
  // window's set. DrawOverlayWindow records its set again when it lays the window.
  builtWindowSet_ = nullptr;
  builtWindowChanges_ = 0;
}

int CMDisplay::EnsureCellMaps() {
  if (!frameMap_ || !tileMap_) return 0;
  if (CellMapsCurrent()) return 1;
  if (!CreateSFMap()) return 0;
  // Runs after CreateSFMap has marked the maps current. DrawOverlayWindow calls back into
  // EnsureCellMaps when they are not, so the reverse order would rebuild again from inside.
  if (windowTiles_) DrawOverlayWindow();
  return 1;
}

// Builds both maps from stMap_ for the present animStep_, replacing overlay window entries.
// Callers that want the window kept draw it again afterwards.
int CMDisplay::CreateSFMap() {
  if (!stMap_ || !frameMap_ || !tileMap_) return 0;
  const std::uint8_t* blank = GetBlankFrame();
  const int cells = columns_ * rows_;
  for (int i = 0; i < cells; ++i) {
    const std::uint16_t t = STCell(i);
    CTile* tile = t && tileSet_ ? tileSet_->Get(t) : nullptr;
    const std::uint8_t* image = nullptr;
    std::uint16_t frameID = 0;
    if (tile && frameSet_ && tile->GetFrame(animStep_, &frameID)) image = frameSet_->Get(frameID);
    // The tile is kept even when no image was found, so a blocking tile without a frame still
    // blocks the view.
    tileMap_[i] = tile;
    frameMap_[i] = image ? image : blank;
  }
  NoteCellMapsBuilt();
  return 1;
}

const std::uint8_t* CMDisplay::Shown(int index) const {
  const std::uint8_t* image = frameMap_[index];
  return image ? image : GetBlankFrame();
}

// Clips the rectangle to the screen first: columns -2 to 3 become 0 to 3. One that lies wholly
// outside leaves the loops nothing to do and still gives 1.
int CMDisplay::BlankRect(int column0, int row0, int column1, int row1) {
  if (!stMap_ || !frameMap_ || !tileMap_) return 0;
  const int c0 = column0 < 0 ? 0 : column0, r0 = row0 < 0 ? 0 : row0;
  const int c1 = column1 >= columns_ ? columns_ - 1 : column1, r1 = row1 >= rows_ ? rows_ - 1 : row1;
  const std::uint8_t* blank = GetBlankFrame();
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const int i = ScreenIndex(c, r);
      // Clearing the tile ID as well as the pointers keeps the cell blank when CreateSFMap builds
      // the maps again, as it does at an animation step.
      PutSTCell(i, 0);
      tileMap_[i] = nullptr;
      frameMap_[i] = blank;
    }
  }
  return 1;
}

// --- View blocking ---

namespace {

int StepToward(int from, int to) { return to < from ? -1 : (to > from ? 1 : 0); }

// The part of the scan from `from` toward `to` that lies in 0 to n - 1: its first and last values.
bool ClipScan(int from, int to, int step, int n, int* first, int* last) {
  if (step > 0) {
    *first = from < 0 ? 0 : from;
    *last = to >= n ? n - 1 : to;
    return *first <= *last;
  }
  if (step < 0) {
    *first = from >= n ? n - 1 : from;
    *last = to < 0 ? 0 : to;
    return *first >= *last;
  }
  *first = *last = from;
  return from >= 0 && from < n;
}

}  // namespace

// Scans the whole rectangle between (a, b) and (c, d), starting at the corner (a, b) and moving
// away from it. Each blocking tile stays visible and blanks what lies beyond it. Going north-east,
// a wall at column 7, row 3 blanks columns 8 and up in rows 0 to 2.
void CMDisplay::ScanRay(int a, int b, int c, int d, int columnWay, int rowWay) {
  const int rowStep = StepToward(b, d), columnStep = StepToward(a, c);
  int rowFirst, rowLast, columnFirst, columnLast;
  if (!ClipScan(b, d, rowStep, rows_, &rowFirst, &rowLast)) return;
  if (!ClipScan(a, c, columnStep, columns_, &columnFirst, &columnLast)) return;
  // A ray of one cell has no steps of its own; it narrows toward the way it points instead, so that a wall
  // there hides only what lies beyond it and never the viewer.
  const bool oneCell = rowStep == 0 && columnStep == 0;
  const int narrowRow = oneCell ? rowWay : rowStep, narrowColumn = oneCell ? columnWay : columnStep;
  // An axis without a direction keeps these full bounds: on a ray straight north, a wall at row 3
  // blanks rows 0 to 2 across the full width of the screen.
  int shadowC0 = 0, shadowC1 = columns_ - 1, shadowR0 = 0, shadowR1 = rows_ - 1;
  for (int r = rowFirst;; r += rowStep) {
    for (int col = columnFirst;; col += columnStep) {
      // Read afresh at each cell, because BlankRect clears entries further along. A wall that is
      // already hidden therefore casts no shadow of its own.
      const CTile* tile = tileMap_[ScreenIndex(col, r)];
      if (tile && tile->blocking == kBlockingBlocked) {
        if (narrowColumn > 0) shadowC0 = col + 1;
        if (narrowColumn < 0) shadowC1 = col - 1;
        if (narrowRow > 0) shadowR0 = r + 1;
        if (narrowRow < 0) shadowR1 = r - 1;
        BlankRect(shadowC0, shadowR0, shadowC1, shadowR1);
      }
      // The loops have no condition of their own. With step 0 the column would never move, so one
      // pass has to end it.
      if (col == columnLast || columnStep == 0) break;
    }
    if (r == rowLast || rowStep == 0) break;
  }
}

int CMDisplay::BlockViewRay(int a, int b, int c, int d) {
  if (!EnsureCellMaps()) return 0;
  ScanRay(a, b, c, d);
  return 1;
}

// On an 11 by 11 screen the viewer is at 5, 5 and the north ray runs from row 4 to row 1. On 5 by
// 5 that ray is the single cell at row 1, which is why the ways are passed on to ScanRay.
int CMDisplay::BlockViewAll() {
  if (!EnsureCellMaps()) return 0;
  const int cx = centreColumn_, cy = centreRow_;
  // North, north-east, east, south-east, south, south-west, west, north-west: each ray runs from the viewer's
  // neighbour that way out to the last scanned row and column (the outermost ones are not scanned).
  static constexpr int kWays[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  for (const auto& way : kWays) {
    const int columnWay = way[0], rowWay = way[1];
    const int a = cx + columnWay, b = cy + rowWay;
    // On narrow or short screens a ray whose end lies behind its start would run back over the viewer's own
    // cell, so it is left out.
    if ((columnWay < 0 && a < 1) || (columnWay > 0 && a > columns_ - 2)) continue;
    if ((rowWay < 0 && b < 1) || (rowWay > 0 && b > rows_ - 2)) continue;
    const int c = columnWay > 0 ? columns_ - 2 : (columnWay < 0 ? 1 : cx);
    const int d = rowWay > 0 ? rows_ - 2 : (rowWay < 0 ? 1 : cy);
    ScanRay(a, b, c, d, columnWay, rowWay);
  }
  return 1;
}

// Unlike BlockViewAll, these rays start beside any screen cell and run to the outermost rows and
// columns. The maps are ensured once, and ScanRay is then called directly.
int CMDisplay::BlockViewFrom(int a, int b) {
  if (!OnScreen(a, b)) return 0;
  if (!EnsureCellMaps()) return 0;
  const int lastColumn = columns_ - 1, lastRow = rows_ - 1;
  // Two cells of room are required, not one. From row 1 the north ray would be row 0 alone, and a
  // one-cell ray without ways narrows nothing, so a wall there would blank the whole screen.
  const bool north = b > 1, south = b < rows_ - 2;
  if (north) ScanRay(a, b - 1, a, 0);
  if (a < columns_ - 2) {
    if (north) ScanRay(a + 1, b - 1, lastColumn, 0);
    ScanRay(a + 1, b, lastColumn, b);
    if (south) ScanRay(a + 1, b + 1, lastColumn, lastRow);
  }
  if (south) ScanRay(a, b + 1, a, lastRow);
  if (a > 1) {
    if (south) ScanRay(a - 1, b + 1, 0, lastRow);
    ScanRay(a - 1, b, 0, b);
    if (north) ScanRay(a - 1, b - 1, 0, 0);
  }
  return 1;
}

// --- Positions ---

int CMDisplay::SetViewPos(int x, int y) {
  if (!OnMap(x, y)) return 0;
  viewX_ = x;
  viewY_ = y;
  return 1;
}

int CMDisplay::GetViewPos(int* x, int* y) const {
  if (x) *x = viewX_;
  if (y) *y = viewY_;
  return 1;
}

// Uses the map size last taken by SetMap or CreateSTMap: 0.5 of a width of 50 gives column 25.
int CMDisplay::SetViewByFraction(float fx, float fy) {
  // Truncated single-precision products; a fraction that gives no number leaves the coordinate at 0.
  auto at = [](int size, float f) {
    const float v = static_cast<float>(size) * f;
    if (!std::isfinite(v)) return 0;
    // This is the largest float below 2 to the power 31. Converting a float outside the int range
    // is undefined, so both ends are caught before the cast.
    if (v >= 2147483520.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
  };
  viewX_ = at(mapWidth_, fx);
  viewY_ = at(mapHeight_, fy);
  return 1;
}

// Wraps round the map whatever its borders are: on a width of 50, column 48 shifted by 5 gives 53
// and then 3. One map width is added or taken off once, so a shift should not exceed the map's
// size.
int CMDisplay::ShiftView(int dx, int dy) {
  long long x = static_cast<long long>(viewX_) + dx, y = static_cast<long long>(viewY_) + dy;
  if (x < 0) {
    x += mapWidth_;
  } else if (x >= mapWidth_) {
    x -= mapWidth_;
  }
  if (y < 0) {
    y += mapHeight_;
  } else if (y >= mapHeight_) {
    y -= mapHeight_;
  }
  viewX_ = ClampToInt(x);
  viewY_ = ClampToInt(y);
  return 1;
}

// Changes the tile ID alone; the tile and frame show after CreateSFMap, and the next CreateSTMap
// overwrites the cell.
int CMDisplay::SetSTMapCell(int column, int row, std::uint16_t tile) {
  if (!stMap_ || !OnScreen(column, row)) return 0;
  PutSTCell(ScreenIndex(column, row), tile);
  return 1;
}

int CMDisplay::SetCenterRelCell(int dx, int dy, std::uint16_t tile) {
  return SetSTMapCell(ClampToInt(static_cast<long long>(centreColumn_) + dx),
                      ClampToInt(static_cast<long long>(centreRow_) + dy), tile);
}

// Finds the screen cell by distance from the view, without wrapping as MapToScreen does. A map
// cell that is off the screen gives 0.
int CMDisplay::SetMapCell(int x, int y, std::uint16_t tile) {
  return SetSTMapCell(ClampToInt(static_cast<long long>(x) - viewX_ + centreColumn_),
                      ClampToInt(static_cast<long long>(y) - viewY_ + centreRow_), tile);
}

// The outputs are written only when the cell is on the screen, and either may be null.
int CMDisplay::MapToScreen(int* column, int* row, int x, int y) const {
  long long c = static_cast<long long>(x) - viewX_ + centreColumn_;
  long long r = static_cast<long long>(y) - viewY_ + centreRow_;
  auto wraps = [this](int slot) {
    return map_ && map_->borders[slot] && map_->borders[slot]->viewKind == kBorderViewWrap;
  };
  if (c < 0 && wraps(kBorderW)) {
    c += mapWidth_;
  } else if (c >= columns_ && wraps(kBorderE)) {
    // With width 50, view column 1, centre 5 and 11 screen columns, map column 48 comes out at 52.
    // Taking off 50 gives screen column 2, where CreateSTMap shows column -2 wrapped round.
    c -= mapWidth_;
  }
  if (r < 0 && wraps(kBorderN)) {
    r += mapHeight_;
  } else if (r >= rows_ && wraps(kBorderS)) {
    r -= mapHeight_;
  }
  if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return 0;
  if (column) *column = static_cast<int>(c);
  if (row) *row = static_cast<int>(r);
  return 1;
}

// Writes the coordinates even when they fall outside the map; the return value tells whether they
// are on it. Border cells are not wrapped back.
int CMDisplay::ScreenToMap(int* x, int* y, int column, int row) const {
  const int mx = ClampToInt(static_cast<long long>(column) - centreColumn_ + viewX_);
  const int my = ClampToInt(static_cast<long long>(row) - centreRow_ + viewY_);
  if (x) *x = mx;
  if (y) *y = my;
  return OnMap(mx, my) ? 1 : 0;
}

// Gives a pointer into the frame set or the blank frame, not a copy, so it should be fetched again
// after a set changes. An empty cell gives the blank frame, and null when there is none.
const std::uint8_t* CMDisplay::GetCellImage(int column, int row) {
  if (!OnScreen(column, row) || !EnsureCellMaps()) return nullptr;
  return Shown(ScreenIndex(column, row));
}

// Null stands for an empty or blanked cell as well as for a position off the screen.
CTile* CMDisplay::GetCellTile(int column, int row) {
  if (!OnScreen(column, row) || !EnsureCellMaps()) return nullptr;
  return tileMap_[ScreenIndex(column, row)];
}

int CMDisplay::GetScreenPos(int* x, int* y) const {
  if (x) *x = screenX_;
  if (y) *y = screenY_;
  return 1;
}

int CMDisplay::GetScreenSize(int* columns, int* rows) const {
  if (columns) *columns = columns_;
  if (rows) *rows = rows_;
  return 1;
}

// The centre is the screen cell that shows the view position. As in the other getters, a null
// pointer skips that value.
int CMDisplay::GetCenter(int* column, int* row) const {
  if (column) *column = centreColumn_;
  if (row) *row = centreRow_;
  return 1;
}
