// Tile overlay effects: marked copies of the frames shown at screen cells, put into the overhead display's overlay window.
#pragma once

#include <cstdint>
#include <memory>

class CBArraySet;
class CMDisplay;
class CTile;

// Milliseconds between effect frames when the options give none.
constexpr int kTileOLFXDefaultDelay = 100;

// The parameters of one build (a caller's local record).
struct CGTileOLFXParams {
  // A single-cell build on the tile and mode of the last one shows the last copies again.
  std::uint8_t singleFrame = 0;
  // The effect frame of mode 7.
  std::uint16_t fxFrameID = 0;
  // The marking colour (modes 1 to 3), or the effect frame's transparent colour (mode 7).
  std::uint8_t red = 0, green = 0, blue = 0;
  // Modes 1 and 2: white marks, turning grey from the first frame that is white where the marks would show.
  std::uint8_t autoGrey = 0;
  // All-cells build: screen cells without a tile are left out.
  std::uint8_t skipEmpty = 0;
};
void InitTileOverlayParams(CGTileOLFXParams* params);

// The options of the script's tile effects, built by the script command and read by the game's tile effect.
struct CGTileOLFXOpts {
  // Milliseconds between effect frames; negative means none given (kTileOLFXDefaultDelay).
  std::int16_t delay = -1;
  std::uint8_t red = 0, green = 0, blue = 0;
  std::uint8_t skipEmpty = 0;
};
void InitTileOLFXOptions(CGTileOLFXOpts* options);

// Marks cells of the overhead display without touching the map, the tile set or the frame set: the marked
// copies stay in the display's overlay window (and animate with it) until the overlay is detached. Nothing is
// printed; every operation answers 1, or 0 at the first step that fails, and the callers report. The display
// must outlive an overlay attached to it: destroying the overlay takes its window off the display.
class CGTileOLFX {
 public:
  CGTileOLFX();  // InitTileOverlay
  ~CGTileOLFX();  // FreeTileOverlay
  CGTileOLFX(const CGTileOLFX&) = delete;
  CGTileOLFX& operator=(const CGTileOLFX&) = delete;

  // Takes the display and makes the work tile when there is none.
  int AttachTileOverlay(CMDisplay* display);
  // Shows the display without the marks, then frees the copies, the work tile and the cell tiles, and forgets
  // the current and the last tile and mode, so the next build marks afresh.
  int DetachTileOverlay();
  // Marks the frames of the tile at one screen cell by the mode; params may be null.
  int OverlayTileFrames(int column, int row, std::uint16_t mode, const CGTileOLFXParams* params);
  // Marks every distinct frame shown on the screen (mode 7: the effect frame, 11: a white cross, else none); a
  // capacity of 0 makes room for CountDisplayedFrames.
  int OverlayAllTileFrames(std::uint16_t mode, std::uint16_t capacity, const CGTileOLFXParams* params);

  CMDisplay* GetDisplay() const { return display_; }
  CTile* GetCurrentTile() const { return currentTile_; }

 private:
  // Takes this overlay's window off the display, so the display never draws from copies about to be freed.
  void ReleaseWindow();
  int NewOverlayFrames(int width, int height, int bytesPerCell, int capacity);
  // The work tile's one frame: an ID the display's frame set lacks, so its copy is the blank frame (the sets
  // keep nothing under ID 0).
  int PrepareWorkTile(const CBArraySet& frames);
  int ShowWindow(CTile** tiles, int column0, int row0, int column1, int row1);

  CTile* currentTile_ = nullptr;
  std::unique_ptr<CBArraySet> overlayFrames_;
  std::unique_ptr<CTile> workTile_;
  CTile* lastTile_ = nullptr;
  std::uint16_t lastMode_ = 0;
  // Whether the last tile and mode name a completed single-cell build whose copies are still held.
  bool lastValid_ = false;
  CMDisplay* display_ = nullptr;
  std::unique_ptr<CTile*[]> cellTiles_;
  // The tile list of a single-cell window.
  CTile* windowTile_ = nullptr;
  bool windowShown_ = false;
};

// The sum of the frame counts of the distinct tiles shown on the screen's cells, all cells without a tile
// counting 1 together; 0 without a frame set. A sum beyond 16 bits answers 65535.
std::uint16_t CountDisplayedFrames(CMDisplay* display);
