// The tile effect painter: paints an effect over single cells of the overhead display, on the screen only.
#pragma once

#include <cstdint>
#include <memory>

class CBArray;
class CMDisplay;

// The parameters of an FX circle (a caller's local record).
struct CGFXCircleParams {
  // 1: the cells are painted with a CGFXPainter; any other value: a tile is placed on the cells for a moment.
  std::uint8_t kind = 0;
  std::uint8_t painterType = 0;
  std::uint8_t red = 255, green = 255, blue = 255;
  // The painter's FX frame ID (kind 1) or the tile ID placed (other kinds).
  std::int16_t fxFrameOrTile = 0;
  // Played when the circle is done.
  std::int16_t sound = 0;
  std::uint8_t postPass = 0;
};
void InitFXCircleOptions(CGFXCircleParams* params);

// The pixel passes that set a painted image against a frame's own shape (its pixels that are not black).
enum : std::uint8_t {
  kFXPassNone = 0,
  kFXPassMask = 2,      // every pixel white where the frame is black, else black
  kFXPassTileOver = 3,  // the frame's own pixels over the image
  kFXPassCutOut = 4,    // the image black where the frame has pixels
};
// Runs the pass over count 4-byte pixels of work against the frame's pixels; work may be the frame itself.
// Any other pass leaves work as it is.
void ApplyFXPixelPass(std::uint8_t* work, const std::uint8_t* frame, std::int64_t count, std::uint8_t pass);

// Takes the frame a screen cell shows, paints a version of it in a work image of one frame and draws that into
// the cell on the screen; the map and the frame set stay as they are, so the next redraw restores the cell.
// While attached, the display's animation is off so that painted cells stay. Frames of any size are painted, but
// their pixels must be 4 bytes. The display must outlive the painter: destroying an attached painter detaches it.
class CGFXPainter {
 public:
  CGFXPainter();  // InitTileFXPainter
  ~CGFXPainter();  // FreeTileFXPainter
  CGFXPainter(const CGFXPainter&) = delete;
  CGFXPainter& operator=(const CGFXPainter&) = delete;

  // 0 without a display, without a frame set, for frames that are not 32-bit pixels, or when the work image
  // cannot be made. Attaching again first gives the animation flag back to the display held.
  int AttachTileFXPainter(CMDisplay* display);
  // 1 to 8: the painting (see tile_fx_painter.cpp); any other type paints and draws nothing.
  void SetTileFXPainterType(std::uint8_t type) { type_ = type; }
  // Nonzero: the post-pass run instead of the one the type chooses.
  void SetTileFXPainterPostPass(std::uint8_t pass) { postPassOverride_ = pass; }
  // The effect frame of types 6 to 8 (read as an unsigned ID).
  void SetTileFXPainterFrame(std::int16_t id) { fxFrameID_ = id; }
  void SetTileFXPainterColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // 1, or 0 when the cell shows no frame, the effect frame is missing or the display's frames changed size
  // (the cell is then left as it was).
  int PaintTileFX(int column, int row);
  // Gives the display back its animation flag of before the painter was attached.
  int DetachTileFXPainter();

 private:
  using PaintFunction = int (CGFXPainter::*)(const std::uint8_t* frame, const std::uint8_t* fx);
  struct TypeRow {
    std::uint8_t type;
    PaintFunction paint;
    bool needsFX;
    std::uint8_t postPass;
  };
  static const TypeRow kTypes[];
  static const TypeRow* FindType(std::uint8_t type);

  int PaintNothing(const std::uint8_t* frame, const std::uint8_t* fx);
  int PaintDisc(const std::uint8_t* frame, const std::uint8_t* fx);
  int PaintFill(const std::uint8_t* frame, const std::uint8_t* fx);
  int PaintDiagonals(const std::uint8_t* frame, const std::uint8_t* fx);
  int PaintDots(const std::uint8_t* frame, const std::uint8_t* fx);
  int PaintFXOver(const std::uint8_t* frame, const std::uint8_t* fx);
  int PaintFXUnder(const std::uint8_t* frame, const std::uint8_t* fx);
  int PaintFXDots(const std::uint8_t* frame, const std::uint8_t* fx);
  void PostPass(std::uint8_t pass, const std::uint8_t* frame);
  std::uint8_t* Cell(std::int64_t index) const;
  std::int64_t CellCount() const;

  CMDisplay* display_ = nullptr;
  // One frame of the display's frame size; its size is the one the frames must still have when painting.
  std::unique_ptr<CBArray> workImage_;
  std::uint8_t colour_[4] = {255, 255, 255, 0};
  std::uint8_t type_ = 0;
  std::uint8_t postPassOverride_ = 0;
  std::int16_t fxFrameID_ = 0;
  std::uint8_t savedAnimation_ = 1;
  bool attached_ = false;
};
