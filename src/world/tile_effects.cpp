// Tile effects: hits, flashes, effect tiles laid over cells and rings, shown on the displays and then redrawn
// from the map, so no map data changes.
#include <algorithm>

#include "framework/console.h"
#include "framework/message_loop.h"
#include "graphics/cell_array.h"
#include "graphics/first_person_display.h"
#include "graphics/frame_set.h"
#include "graphics/overhead_display.h"
#include "graphics/sound_set.h"
#include "graphics/tile_fx_painter.h"
#include "graphics/tile_overlay.h"
#include "graphics/tile_set.h"
#include "world/display_glue.h"
#include "world/game.h"
#include "world/map_iterators.h"

namespace {

// Effects draw 4-byte pixels: blue, green, red, 0.
constexpr int kPixelBytes = 4;
constexpr std::uint8_t kFull = 255;
// The overlay's marking kind that lays an effect frame over a tile's frames.
constexpr std::uint16_t kOverlayEffectFrame = 7;
// However long its sound, an overlay effect stops after this many passes.
constexpr int kMaxOverlayPasses = 99;
// The cells one circle effect takes from its rings.
constexpr int kMaxCircleCells = 255;

// Cell shapes and how the shape meets the tile's own pixels.
constexpr int kShapeDisc = 2, kShapeFill = 3, kShapeBox = 4;
constexpr int kModeDefault = 0, kModePlain = 1, kModeBehindTile = 2, kModeTileCutOut = 3;

// Hit kinds shown on one cell; kind 1, and any kind not here above 0, flash the whole screen.
struct CellFXRow {
  int kind;
  int shape;
  int mode;
  std::uint8_t red, green, blue;
};
constexpr CellFXRow kCellFXKinds[] = {
    {2, kShapeDisc, kModeDefault, kFull, kFull, kFull},    {3, kShapeFill, kModeDefault, kFull, kFull, kFull},
    {4, kShapeFill, kModeDefault, kFull, 0, 0},            {5, kShapeFill, kModeDefault, 0, kFull, 0},
    {6, kShapeFill, kModeDefault, 0, 0, kFull},            {7, kShapeFill, kModeTileCutOut, kFull, kFull, kFull},
    {8, kShapeBox, kModeDefault, kFull, kFull, kFull},
};

const CellFXRow* FindCellFXKind(int kind) {
  for (const CellFXRow& row : kCellFXKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// Every black pixel of the image white, every other one black.
void MakeSilhouette(std::uint8_t* pixels, std::int64_t count) {
  ApplyFXPixelPass(pixels, pixels, count, kFXPassMask);
}

// The shape's work image over a copy of the cell's own image (both frames of the display's size).
int PaintCellShape(CBArray* work, const std::uint8_t* cell, int shape, int mode, const std::uint8_t* colour) {
  const int w = work->Width(), h = work->Height();
  if (shape == kShapeBox) {
    if (!work->CopyData(cell)) return 0;
    work->DrawHRun(colour, 0, w - 1, 0);
    work->DrawHRun(colour, 0, w - 1, h - 1);
    work->DrawVRun(colour, 0, 0, h - 1);
    work->DrawVRun(colour, w - 1, 0, h - 1);
    if (mode == kModeDefault) mode = kModePlain;
  } else if (shape == kShapeFill) {
    if (!work->FillPattern(colour, kPixelBytes)) return 0;
    if (mode == kModeDefault) mode = kModeBehindTile;
  } else {
    static const std::uint8_t kWhite[kPixelBytes] = {kFull, kFull, kFull, 0};
    const int radius = std::min(w / 2, h / 2);
    if (!CBAFillCircle(work, kWhite, radius, radius)) return 0;
    if (mode == kModeDefault) mode = kModeTileCutOut;
  }
  std::uint8_t pass = kFXPassNone;
  if (mode == kModeBehindTile) pass = kFXPassTileOver;
  if (mode == kModeTileCutOut) pass = kFXPassCutOut;
  ApplyFXPixelPass(work->Data(), cell, static_cast<std::int64_t>(w) * h, pass);
  return 1;
}

// The display's animation flag, switched off for an effect and given back however the effect ends.
template <class Display>
class AnimationPause {
 public:
  explicit AnimationPause(Display* display) : display_(display), saved_(display->GetAnimation()) {
    display_->SetAnimation(0);
  }
  ~AnimationPause() { display_->SetAnimation(saved_); }
  AnimationPause(const AnimationPause&) = delete;
  AnimationPause& operator=(const AnimationPause&) = delete;

 private:
  Display* display_;
  std::uint8_t saved_;
};

}  // namespace

// --- Pacing ---

namespace {

// The effect's pause: its sound played to the end when there is one and sound is on, else the FX delay.
void PauseForEffect(CGame& game, std::uint16_t sound) {
  if (sound != 0 && game.soundOn) {
    game.PlaySoundEffect(sound, kSoundPlayWait);
    return;
  }
  // A delay of 0 or less waits nothing.
  if (game.fxDelay > 0) ASleep(static_cast<std::uint32_t>(game.fxDelay));
}

// What is left of an effect without a display to show it on.
int SoundOnly(CGame& game, std::uint16_t sound) {
  game.PlaySoundEffect(sound, kSoundPlayWait);
  return 1;
}

int NoOverheadDisplay(const char* operation) { return NoDisplay(operation, "overhead"); }

// The cells of a circle effect: ring by ring from ring 1, at most kMaxCircleCells, skipping cells off the map
// (beyond a side that does not wrap) and, from ring 2 on, cells the centre cannot see. visit(x, y) gets the
// position the ring gave (beyond the edge when the cell is seen through a wrap) and answers false to stop.
// Null, or the error's text when the rings failed ("" when a visit did); the caller restores the screen before
// telling it.
template <class Visit>
const char* WalkCircleCells(const CGame& game, int x, int y, int radius, Visit visit) {
  CCircleIterator rings;
  if (!rings.InitCircleIterator(1, radius)) return "Could not init iterator";
  rings.SetCircleIteratorCentre(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  for (int taken = 0; taken < kMaxCircleCells; ++taken) {
    int ringX = 0, ringY = 0;
    const int next = rings.NextCircleIteratorPos(&ringX, &ringY);
    if (next == kIteratorRingsDone) break;
    if (next != kIteratorCell) return "Error in iterator";
    auto cellX = static_cast<std::int16_t>(ringX), cellY = static_cast<std::int16_t>(ringY);
    std::uint16_t tile = 0;
    // Only a wrapping side folds the position back onto the map; a side without a view leaves it outside.
    game.GetTileAtPosEx(&cellX, &cellY, &tile);
    if (cellX < 0 || cellY < 0 || cellX >= game.mapWidth || cellY >= game.mapHeight) continue;
    if (rings.GetCircleIteratorRadius() >= 2) {
      int sight = 1;
      game.CheckMapLOS(&sight, x, y, cellX, cellY);
      if (sight == 2) continue;
    }
    if (!visit(ringX, ringY)) return "";
  }
  return nullptr;
}

// The screen as the map describes it again, then the error line.
int FailCircle(CGame& game, const char* text) {
  game.RedrawAll();
  PrintMessage("ERROR (FXCircleIterator): %s", text);
  return 0;
}

}  // namespace

// --- Cell and screen flashes ---

int CGame::ShowTileFX(int kind, std::uint16_t sound, int x, int y) {
  if (kind == 0) return SoundOnly(*this, sound);
  if (displayKind != kDisplayTypeOverhead) return ShowFPFlash(sound);
  const CellFXRow* row = FindCellFXKind(kind);
  if (!row) return ShowScreenFX(sound);
  return ShowCellFX(row->shape, sound, x, y, row->mode, row->red, row->green, row->blue);
}

int CGame::ShowPartyTileFX(int kind, std::uint16_t sound) { return ShowTileFX(kind, sound, partyX, partyY); }

int CGame::ShowCellFX(int shape, std::uint16_t sound, int x, int y, int mode, std::uint8_t red, std::uint8_t green,
                      std::uint8_t blue) {
  int column = 0, row = 0;
  if (!mapDisplayOn || !overheadDisplay || !overheadDisplay->MapToScreen(&column, &row, x, y)) {
    return SoundOnly(*this, sound);
  }
  CMDisplay* d = overheadDisplay;
  const CBArraySet* frames = d->GetFrameSet();
  int width = 0, height = 0, bytesPerCell = 0;
  if (frames) frames->GetSize(&width, &height, &bytesPerCell);
  const std::uint8_t* shown = d->GetCellImage(column, row);
  if (!shown) shown = d->GetBlankFrame();
  CBArray work, own;
  if (bytesPerCell != kPixelBytes || !shown || !work.Create(width, height, bytesPerCell) || !work.Fill(0) ||
      !own.Create(width, height, bytesPerCell) || !own.CopyData(shown)) {
    PrintMessage("ERROR (ShowCellFX): Could not make the cell's image");
    return 0;
  }
  std::uint8_t colour[kPixelBytes] = {blue, green, red, 0};
  if (!PaintCellShape(&work, own.Data(), shape, mode, colour)) {
    PrintMessage("ERROR (ShowCellFX): Could not draw the effect");
    return 0;
  }
  AnimationPause<CMDisplay> still(d);
  if (!d->DrawCellImage(work.Data(), column, row)) return 0;
  PauseForEffect(*this, sound);
  return d->DrawCellImage(own.Data(), column, row);
}

int CGame::ShowScreenFX(std::uint16_t sound) {
  if (!mapDisplayOn) return SoundOnly(*this, sound);
  if (!overheadDisplay) return NoOverheadDisplay("ShowScreenFX");
  CMDisplay* d = overheadDisplay;
  const CBArraySet* frames = d->GetFrameSet();
  int width = 0, height = 0, bytesPerCell = 0, columns = 0, rows = 0;
  if (frames) frames->GetSize(&width, &height, &bytesPerCell);
  d->GetScreenSize(&columns, &rows);
  CBArray work;
  if (bytesPerCell != kPixelBytes || !work.Create(width, height, bytesPerCell)) {
    PrintMessage("ERROR (ShowScreenFX): Could not make a cell's image");
    return 0;
  }
  AnimationPause<CMDisplay> still(d);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::uint8_t* shown = d->GetCellImage(c, r);
      if (!shown) shown = d->GetBlankFrame();
      if (!shown || !work.CopyData(shown)) return 0;
      MakeSilhouette(work.Data(), static_cast<std::int64_t>(width) * height);
      if (!d->DrawCellImage(work.Data(), c, r)) return 0;
    }
  }
  PauseForEffect(*this, sound);
  return RedrawAll();
}

int CGame::ShowFPFlash(std::uint16_t sound) {
  if (sound == 0) return 1;
  if (!mapDisplayOn) return SoundOnly(*this, sound);
  CBArray* target = fpDisplay ? fpDisplay->GetTarget() : nullptr;
  if (!target || !target->Data() || target->BytesPerCell() != kPixelBytes) {
    PrintMessage("ERROR (ShowFPFlash): No first-person image");
    return 0;
  }
  AnimationPause<CMVDisplay> still(fpDisplay);
  MakeSilhouette(target->Data(), static_cast<std::int64_t>(target->Width()) * target->Height());
  if (!fpDisplay->Display()) return 0;
  PauseForEffect(*this, sound);
  return RedrawAll();
}

// --- Effect tiles over cells ---

namespace {

// What both overlay effects share: the effect tile's frames laid over the display pass after pass, paced by the
// frame delay, until enough passes ran and the sound ended.
class OverlayPasses {
 public:
  OverlayPasses(CGame& game, const char* operation) : game_(game), operation_(operation) {}

  int Fail(const char* text) {
    StopSound();
    overlay_.DetachTileOverlay();
    PrintMessage("ERROR (%s): %s", operation_, text);
    return 0;
  }

  // The effect tile and its frame delay and colour; colours of the options, or none.
  const CTile* Prepare(std::uint16_t fxTile, const CGTileOLFXOpts* options) {
    const CTile* tile = game_.tileSet ? game_.tileSet->Get(fxTile) : nullptr;
    if (!tile || tile->GetFrameCount() < 1 || !overlay_.AttachTileOverlay(game_.overheadDisplay)) return nullptr;
    InitTileOverlayParams(&params_);
    params_.singleFrame = tile->GetFrameCount() == 1 ? 1 : 0;
    if (options) {
      // A delay with its top bit set is none given.
      if (options->delay >= 0) delay_ = options->delay;
      params_.red = options->red;
      params_.green = options->green;
      params_.blue = options->blue;
      params_.skipEmpty = options->skipEmpty;
    }
    return tile;
  }

  // build(params) lays one frame over the display.
  template <class Build>
  int Run(const CTile& tile, int count, std::uint16_t soundId, Build build) {
    sound_ = soundId != 0 && game_.soundOn ? GetSoundByID(game_.soundSet.get(), soundId) : nullptr;
    if (sound_ && !PlaySoundObject(sound_, kSoundPlayKept)) sound_ = nullptr;
    for (int passes = 1;; ++passes) {
      for (int i = 0; i < tile.GetFrameCount(); ++i) {
        std::uint16_t frame = 0;
        if (!tile.GetFrame(i, &frame)) return Fail("Could not read the effect tile");
        params_.fxFrameID = frame;
        if (!build(&params_)) return Fail("Could not show the effect");
        if (delay_ > 0) ASleep(static_cast<std::uint32_t>(delay_));
      }
      // A finished kept play is released here and no longer needs stopping.
      if (sound_ && PlaySoundObject(sound_, kSoundReleaseDone)) sound_ = nullptr;
      if (passes >= count && !sound_) break;
      if (passes >= kMaxOverlayPasses || IsQuitting()) {
        StopSound();
        break;
      }
    }
    if (!overlay_.DetachTileOverlay()) {
      PrintMessage("ERROR (%s): Could not restore the display", operation_);
      return 0;
    }
    return 1;
  }

  CGTileOLFX& Overlay() { return overlay_; }

 private:
  // A kept play still running when the passes end early would hold its buffer for good: the stop ends and
  // frees it.
  void StopSound() {
    if (sound_) PlaySoundObject(sound_, kSoundStop);
    sound_ = nullptr;
  }

  CGame& game_;
  const char* operation_;
  CGTileOLFX overlay_;
  CGTileOLFXParams params_;
  CWaveSound* sound_ = nullptr;
  int delay_ = kTileOLFXDefaultDelay;
};

}  // namespace

int CGame::TileOLFX(int x, int y, std::uint16_t fxTile, int count, std::uint16_t sound,
                    const CGTileOLFXOpts* options) {
  if (!mapDisplayOn) return SoundOnly(*this, sound);
  if (!overheadDisplay) return NoOverheadDisplay("TileOLFX");
  int column = 0, row = 0;
  if (!overheadDisplay->MapToScreen(&column, &row, x, y)) return 1;
  OverlayPasses passes(*this, "TileOLFX");
  const CTile* tile = passes.Prepare(fxTile, options);
  if (!tile) return passes.Fail("No effect tile to show");
  CGTileOLFX& overlay = passes.Overlay();
  return passes.Run(*tile, count, sound, [&](const CGTileOLFXParams* params) {
    return overlay.OverlayTileFrames(column, row, kOverlayEffectFrame, params);
  });
}

int CGame::TileOLFXMulti(std::uint16_t fxTile, int count, std::uint16_t sound, const CGTileOLFXOpts* options) {
  if (!mapDisplayOn) return SoundOnly(*this, sound);
  if (!overheadDisplay) return NoOverheadDisplay("TileOLFXMulti");
  OverlayPasses passes(*this, "TileOLFXMulti");
  const CTile* tile = passes.Prepare(fxTile, options);
  if (!tile) return passes.Fail("No effect tile to show");
  const std::uint16_t shownFrames = CountDisplayedFrames(overheadDisplay);
  if (shownFrames == 0) return passes.Fail("No frames shown");
  CGTileOLFX& overlay = passes.Overlay();
  return passes.Run(*tile, count, sound, [&](const CGTileOLFXParams* params) {
    return overlay.OverlayAllTileFrames(kOverlayEffectFrame, shownFrames, params);
  });
}

// --- Rings ---

int CGame::FXCircleIterator(int x, int y, int radius, int withCentre, std::uint16_t tile, std::uint16_t sound) {
  if (!mapDisplayOn) return SoundOnly(*this, sound);
  if (!overheadDisplay) return NoOverheadDisplay("FXCircleIterator");
  CMDisplay* d = overheadDisplay;
  // A tick of the animation would rebuild the screen from the map and wipe the ring's tiles.
  AnimationPause<CMDisplay> still(d);
  auto place = [&](int cellX, int cellY) {
    int column = 0, row = 0;
    if (d->MapToScreen(&column, &row, cellX, cellY)) d->SetSTMapCell(column, row, tile);
    return true;
  };
  // From the first tile placed on, every way out goes through the redraw: ring tiles left in the screen's
  // tile map would show at the next animation tick.
  if (const char* error = WalkCircleCells(*this, x, y, radius, place)) return FailCircle(*this, error);
  if (withCentre) place(x, y);
  if (!d->Refresh()) return FailCircle(*this, "Could not redraw (apply temporary changes)");
  SoundOnly(*this, sound);
  if (!RedrawAll()) {
    PrintMessage("ERROR (FXCircleIterator): Could not redraw (restore without changes)");
    return 0;
  }
  return 1;
}

int CGame::FXCircleIteratorDef(int x, int y, int radius, int withCentre, const CGFXCircleParams* params) {
  if (!params) {
    PrintMessage("ERROR (FXCircleIterator): FX definition param missing");
    return 0;
  }
  const auto sound = static_cast<std::uint16_t>(params->sound);
  if (params->kind != 1) {
    return FXCircleIterator(x, y, radius, withCentre, static_cast<std::uint16_t>(params->fxFrameOrTile), sound);
  }
  if (!mapDisplayOn) return SoundOnly(*this, sound);
  if (!overheadDisplay) return NoOverheadDisplay("FXCircleIterator");
  CMDisplay* d = overheadDisplay;
  CGFXPainter painter;
  if (!painter.AttachTileFXPainter(d)) {
    PrintMessage("ERROR (FXCircleIterator): Could not init standard FX object");
    return 0;
  }
  painter.SetTileFXPainterType(params->painterType);
  painter.SetTileFXPainterColor(params->red, params->green, params->blue);
  painter.SetTileFXPainterFrame(params->fxFrameOrTile);
  painter.SetTileFXPainterPostPass(params->postPass);
  int failedColumn = 0, failedRow = 0;
  auto paint = [&](int cellX, int cellY) {
    int column = 0, row = 0;
    if (!d->MapToScreen(&column, &row, cellX, cellY) || painter.PaintTileFX(column, row)) return true;
    failedColumn = column;
    failedRow = row;
    return false;
  };
  // The painter gives the display its animation flag back as it goes, whichever way this ends; the painted
  // cells go with the redraw.
  const char* error = WalkCircleCells(*this, x, y, radius, paint);
  if (!error && withCentre && !paint(x, y)) error = "";
  if (error && *error) return FailCircle(*this, error);
  if (error) {
    RedrawAll();
    PrintMessage("ERROR (FXCircleIterator): Error in draw function for pos %d %d", failedColumn, failedRow);
    return 0;
  }
  SoundOnly(*this, sound);
  const int redrawn = RedrawAll();
  painter.DetachTileFXPainter();
  if (!redrawn) {
    PrintMessage("ERROR (FXCircleIterator): Could not redraw (restore without changes)");
    return 0;
  }
  return 1;
}
