// The overhead display: a map shown from above as a grid of tile frames, with borders, overlays and view blocking.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/cell_array.h"

class CBArraySet;
class CGMap;
struct CGMapBorder;
class CTile;
class CTileSet;

// Animation steps run 0 to kAnimSteps - 1, so tiles of 1, 2, 3, 4, 6, 8, 12 or 24 frames cycle evenly.
constexpr int kAnimSteps = 24;
// Sides of a map, as the displays number them (1 N ... 8 NW, the map's border slots in order).
constexpr int kSideN = 1, kSideNE = 2, kSideE = 3, kSideSE = 4, kSideS = 5, kSideSW = 6, kSideW = 7, kSideNW = 8;

// Screen cell (c, r) is entry c + r * columns of the screen maps; row 0 is the top row. Map cell (x, y) is entry
// x + y * mapWidth of the map's cells and of the overlay map. The sets and the map belong to their owners.
class CMDisplay {
 public:
  CMDisplay();
  ~CMDisplay();
  CMDisplay(const CMDisplay&) = delete;
  CMDisplay& operator=(const CMDisplay&) = delete;

  // --- Set-up ---
  // Negative x or y and a scale not above 0 keep the present values; so does a count not above 0.
  int SetGeometry(int x, int y, int columns, int rows, int scale);
  int SetTileAndFrameSets(CTileSet* tiles, CBArraySet* frames);
  int SetMap(CGMap* map);
  int SetBlank(std::uint8_t flag);

  // --- Screen tile map and frames ---
  int CreateSTMap();
  std::uint16_t GetBorderTile(int x, int y, const CGMapBorder* border, int side) const;
  int CreateSFMap();
  // Both ends included; an empty rectangle (first beyond last) blanks nothing.
  int BlankRect(int column0, int row0, int column1, int row1);
  int BlockViewRay(int a, int b, int c, int d);
  int BlockViewAll();
  int BlockViewFrom(int a, int b);

  // --- Overlay map ---
  CBArray* CreateOverlayMap();
  int SetOverlayCell(int x, int y, std::uint16_t tile);
  int MoveOverlayCell(int x, int y, int x2, int y2);
  // Borrows the caller's array (never destroyed here); null forgets the present one (destroying it when owned).
  int SetOverlayMap(CBArray* overlay);
  CBArray* GetOverlayMap() const { return overlayMap_; }
  // Forgets the overlay map without destroying it; one the display owned becomes the caller's. Null when none.
  CBArray* DetachOverlayMap();
  bool OwnsOverlayMap() const { return overlayMap_ && overlayOwned_; }

  // --- Positions ---
  int SetViewPos(int x, int y);
  int GetViewPos(int* x, int* y) const;
  int SetViewByFraction(float fx, float fy);
  int ShiftView(int dx, int dy);
  int SetCenterRelCell(int dx, int dy, std::uint16_t tile);
  int SetSTMapCell(int column, int row, std::uint16_t tile);
  int SetMapCell(int x, int y, std::uint16_t tile);
  int MapToScreen(int* column, int* row, int x, int y) const;
  int ScreenToMap(int* x, int* y, int column, int row) const;
  const std::uint8_t* GetCellImage(int column, int row);
  CTile* GetCellTile(int column, int row);
  int GetScreenPos(int* x, int* y) const;
  int GetScreenSize(int* columns, int* rows) const;
  int GetCenter(int* column, int* row) const;
  CBArray* GetSTMap() const { return stMap_.get(); }
  // The frame set the screen's frames come from (the effects copy and paint its frames); null before one is set.
  CBArraySet* GetFrameSet() const { return frameSet_; }
  CTileSet* GetTileSet() const { return tileSet_; }
  const std::uint8_t* GetBlankFrame() const { return blankFrame_ ? blankFrame_->Data() : nullptr; }
  int GetScale() const { return scale_; }

  // --- Drawing (overhead_display_draw.cpp) ---
  int Display();
  int DisplayCells();
  // A null image is drawn as the blank frame.
  int DrawCellImage(const std::uint8_t* image, int column, int row);
  int ClearScreen();
  // Builds the screen's frames from its tile map, lays the overlay window (when one is set) over them and shows
  // them; in buffer mode the buffer is composed again first.
  int Refresh();
  int SetFSBMode(std::uint8_t flag);
  std::uint8_t GetFSBMode() const { return fsbMode_; }
  int CreateFSBuffer();
  int ResetFSBuffer();
  int RenderFSBuffer();
  int DisplayFSBuffer();
  const CBArray* GetFSBuffer() const { return fsBuffer_.get(); }

  // --- Animation and the overlay window ---
  int Animate(std::uint32_t ticks);
  int SetAnimStep(int n);
  int AdvanceAnimStep(int n);
  int GetAnimStep() const { return animStep_; }
  int SetAnimation(std::uint8_t on);
  std::uint8_t GetAnimation() const { return animationOn_; }
  int SetAnimRate(std::int32_t rate);
  std::uint16_t GetAnimRate() const { return animRate_; }
  // One tile pointer (or null) per cell of the rectangle, row by row from the top-left; the list stays the
  // caller's. A null frame set means the display's own.
  int SetOverlayWindow(CTile** tiles, int column0, int row0, int column1, int row1, CBArraySet* frameSet);
  int DrawOverlayWindow();

  // The developer benchmark menu (through the console).
  int UIBenchmark();

 private:
  bool OnScreen(int column, int row) const { return column >= 0 && row >= 0 && column < columns_ && row < rows_; }
  bool OnMap(int x, int y) const { return x >= 0 && y >= 0 && x < mapWidth_ && y < mapHeight_; }
  int ScreenIndex(int column, int row) const { return column + row * columns_; }
  std::uint16_t MapTile(int x, int y) const;
  // The overlay's tile of a map cell, 0 when there is no usable overlay.
  std::uint16_t OverlayTile(int x, int y) const;
  bool OverlayFits() const;
  void DestroyOverlayMap();
  std::uint16_t STCell(int index) const;
  void PutSTCell(int index, std::uint16_t tile);
  // The frame and tile maps hold pointers into the sets; after a change of a set they are built again before use.
  bool CellMapsCurrent() const;
  void NoteCellMapsBuilt();
  int EnsureCellMaps();
  int MakeScreenMaps(int columns, int rows);
  int MakeBlankFrame();
  bool FSBufferFits() const;
  const std::uint8_t* Shown(int index) const;
  int Blit(const std::uint8_t* image, int width, int height, int x, int y) const;
  // The ways (-1, 0, +1) say where a ray of a single cell points; longer rays take theirs from their ends.
  void ScanRay(int a, int b, int c, int d, int columnWay = 0, int rowWay = 0);

  CTileSet* tileSet_ = nullptr;
  CBArraySet* frameSet_ = nullptr;
  int frameWidth_ = 0, frameHeight_ = 0, frameBytesPerCell_ = 0;
  int animStep_ = 0;
  CGMap* map_ = nullptr;
  CBArray* mapCells_ = nullptr;
  const std::uint8_t* mapData_ = nullptr;
  int mapWidth_ = 0, mapHeight_ = 0;
  int screenX_ = 0, screenY_ = 0;
  int scale_ = 1;
  std::uint8_t blank_ = 0;
  std::unique_ptr<CBArray> stMap_;
  std::unique_ptr<const std::uint8_t*[]> frameMap_;
  std::unique_ptr<CTile*[]> tileMap_;
  int columns_ = 1, rows_ = 1;
  int centreColumn_ = 0, centreRow_ = 0;
  int viewX_ = 0, viewY_ = 0;
  std::unique_ptr<CBArray> blankFrame_;
  CBArray* overlayMap_ = nullptr;
  bool overlayOwned_ = false;
  std::uint8_t fsbMode_ = 0;
  std::unique_ptr<CBArray> fsBuffer_;
  std::uint8_t animationOn_ = 1;
  std::uint16_t animRate_ = 1;
  CTile** windowTiles_ = nullptr;
  std::int16_t windowColumn0_ = 0, windowRow0_ = 0, windowColumn1_ = 0, windowRow1_ = 0;
  CBArraySet* windowFrameSet_ = nullptr;

  // What the frame and tile maps were built from.
  bool cellMapsStale_ = false;
  const CTileSet* builtTileSet_ = nullptr;
  const CBArraySet* builtFrameSet_ = nullptr;
  const CBArraySet* builtWindowSet_ = nullptr;
  std::uint32_t builtTileChanges_ = 0, builtFrameChanges_ = 0, builtWindowChanges_ = 0;
};
