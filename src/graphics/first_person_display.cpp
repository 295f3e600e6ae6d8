// The first-person display: the view map, cells beyond the map, drawing far to near, animation, benchmark.
#include "graphics/first_person_display.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/console.h"
#include "framework/utilities.h"
#include "graphics/map_set.h"
#include "graphics/picture_display.h"
#include "graphics/vector_frame.h"
#include "graphics/vector_tile.h"

namespace {

// Draws a first-person view of a grid map into an off-screen pixel array and shows it on the
// screen. CreateSTMap turns the cells around the viewer into a view map of slots by distance,
// Render paints that view map from far to near, and Display shows the result; FullRedraw runs the
// three in this order. Moving the viewer or editing the overlay has no effect on the picture until
// the view map is rebuilt, while an animation step needs only Render and Display. Size and depth
// must be set before Init, which allocates from them.
void WriteCell16(CBArray* cells, int x, int y, std::uint16_t id) {
  // Low byte first whatever the machine's byte order: id 0x0102 is stored as 02, 01.
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(id & 0xff), static_cast<std::uint8_t>(id >> 8)};
  cells->SetCell(bytes, x, y);
}


}  // namespace

CMVDisplay::CMVDisplay() = default;
CMVDisplay::~CMVDisplay() = default;

// --- Set-up ---

int CMVDisplay::SetTargetSize(int width, int height) {
  // The target is made by Init; a later size could not be honoured.
  if (initialised_ || width <= 0 || height <= 0 || width > kMaxFPTargetSide || height > kMaxFPTargetSide) return 0;
  width_ = width;
  height_ = height;
  return 1;
}

int CMVDisplay::SetDepth(int n) {
  // The view map is sized by Init.
  if (initialised_ || n <= 0 || n > kMaxFPDepth) return 0;
  depth_ = n;
  return 1;
}

// Unlike size and depth, the offsets may change after Init, because Render works the placements
// out again before it draws tiles.
int CMVDisplay::SetRenderOffset(int x, int y) {
  if (x < 0 || y < 0) return 0;
  renderOffsetX_ = x;
  renderOffsetY_ = y;
  return 1;
}

int CMVDisplay::SetSideOffset(int x, int y) {
  if (x < 0 || y < 0) return 0;
  sideOffsetX_ = x;
  sideOffsetY_ = y;
  return 1;
}

int CMVDisplay::SetBorder(std::uint8_t mode, std::uint16_t id) {
  borderMode_ = mode;
  borderID_ = id;
  return 1;
}

// Target and renderer are built in local owners and moved into the members last, so a failure
// leaves initialised_ false and Init can be tried again. After a success it refuses to run a
// second time.
int CMVDisplay::Init(int screenX, int screenY, int scale) {
  if (initialised_) return 0;
  screenX_ = screenX;
  screenY_ = screenY;
  scale_ = scale;
  centre_ = slots_ / 2;
  try {
    viewTiles_.assign(static_cast<std::size_t>(slots_) * depth_, 0);
    viewOverlays_.assign(static_cast<std::size_t>(slots_) * depth_, 0);
    placements_.assign(static_cast<std::size_t>(depth_), Placement{0, 0, 1.0f});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::unique_ptr<CBArray> target(new (std::nothrow) CBArray());
  if (!target || !target->Create(width_, height_, 4)) return 0;
  target->Fill(0);
  std::unique_ptr<CVFRenderer> renderer(new (std::nothrow) CVFRenderer());
  if (!renderer || !renderer->SetVFrameRendererTarget(target.get())) return 0;
  renderer->SetVFrameRendererSet(frameSet_);
  // Moving the owner leaves the array at the same address, so the pointer the renderer was given
  // above stays valid.
  target_ = std::move(target);
  renderer_ = std::move(renderer);
  initialised_ = true;
  return 1;
}

void CMVDisplay::GetTargetSize(int* width, int* height) const {
  if (width) *width = width_;
  if (height) *height = height_;
}

// Works before or after Init: without a renderer the frame set is only remembered, and Init passes
// it on. The display holds plain pointers, so both sets must outlive their use here.
int CMVDisplay::SetTileAndFrameSets(CVTileSet* tiles, CVFrameSet* frames) {
  tileSet_ = tiles;
  frameSet_ = frames;
  if (renderer_) renderer_->SetVFrameRendererSet(frames);
  return 1;
}

// --- Map and viewer ---

int CMVDisplay::SetMap(CGMap* map) {
  const CBArray* cells = map ? map->cells.get() : nullptr;
  if (!cells || !cells->Data() || cells->BytesPerCell() != kMapBytesPerCell) return 0;
  // A refused map leaves the display on the one it had, never pointing at the refused one.
  const bool startFits = map->startX >= 0 && map->startY >= 0 && map->startX < cells->Width() &&
                         map->startY < cells->Height();
  if (!startFits || (map->startFacing > 3 && map->startFacing != kNoFacing)) return 0;
  map_ = map;
  mapCells_ = cells;
  mapWidth_ = cells->Width();
  mapHeight_ = cells->Height();
  // The size fields are set before this call, because the start position is tested against the new
  // map.
  if (!SetPosition(map->startX, map->startY, map->startFacing)) return 0;
  // An overlay made for the previous map may have another size, so the new map starts without one.
  // The view map still holds the old cells until CreateSTMap runs.
  overlay_.reset();
  blank_ = 0;
  return 1;
}

// kNoFacing moves the viewer without turning; a refused position or facing changes nothing.
int CMVDisplay::SetPosition(int x, int y, std::uint8_t facing) {
  if (!OnMap(x, y) || (facing > 3 && facing != kNoFacing)) return 0;
  x_ = x;
  y_ = y;
  if (facing != kNoFacing) facing_ = facing;
  return 1;
}

int CMVDisplay::GetPosition(int* x, int* y, std::uint8_t* facing) const {
  if (x) *x = x_;
  if (y) *y = y_;
  if (facing) *facing = facing_;
  return 1;
}

int CMVDisplay::SetBlank(std::uint8_t flag) {
  blank_ = flag;
  return 1;
}

std::uint16_t CMVDisplay::MapCell(int x, int y) const { return map_ ? ReadMapCell(map_->cells.get(), x, y) : 0; }

// SetOverlayMap takes an array of any shape, so the fit is tested at each use instead. An overlay
// that does not fit reads as 0 and refuses writes.
bool CMVDisplay::OverlayFits() const {
  return overlay_ && overlay_->Data() && overlay_->BytesPerCell() == kMapBytesPerCell &&
         overlay_->Width() == mapWidth_ && overlay_->Height() == mapHeight_;
}

std::uint16_t CMVDisplay::OverlayCell(int x, int y) const {
  return OverlayFits() ? ReadMapCell(overlay_.get(), x, y) : 0;
}

// --- Overlay map ---

CBArray* CMVDisplay::CreateOverlayMap() {
  if (!map_ || mapWidth_ <= 0 || mapHeight_ <= 0) return nullptr;
  std::unique_ptr<CBArray> overlay(new (std::nothrow) CBArray());
  if (!overlay || !overlay->Create(mapWidth_, mapHeight_, kMapBytesPerCell)) return nullptr;
  overlay->Fill(0);
  // This destroys any earlier overlay, so pointers returned by previous calls become invalid. The
  // display keeps ownership of the array it returns.
  overlay_ = std::move(overlay);
  return overlay_.get();
}

int CMVDisplay::SetOverlayCell(int x, int y, std::uint16_t id) {
  if (!OnMap(x, y) || !OverlayFits()) return 0;
  WriteCell16(overlay_.get(), x, y, id);
  return 1;
}

int CMVDisplay::MoveOverlayCell(int x, int y, int x2, int y2) {
  if (!OnMap(x, y) || !OnMap(x2, y2) || !OverlayFits()) return 0;
  const std::uint16_t id = ReadMapCell(overlay_.get(), x, y);
  // Clearing the source before writing the target lets a cell be moved onto itself and keep its
  // id; the other order would erase it.
  WriteCell16(overlay_.get(), x, y, 0);
  WriteCell16(overlay_.get(), x2, y2, id);
  return 1;
}

// Takes ownership and destroys the overlay held before; a null pointer simply removes it.
int CMVDisplay::SetOverlayMap(std::unique_ptr<CBArray> overlay) {
  overlay_ = std::move(overlay);
  return 1;
}

// Hands ownership to the caller and leaves the display without an overlay, so overlay cells read
// as 0 from then on.
std::unique_ptr<CBArray> CMVDisplay::DetachOverlayMap() { return std::move(overlay_); }

// --- Animation ---

int CMVDisplay::SetAnimation(std::uint8_t on) {
  animationOn_ = on;
  return 1;
}

int CMVDisplay::SetAnimRate(std::uint16_t rate) {
  if (rate == 0) return 0;
  animRate_ = rate;
  return 1;
}

int CMVDisplay::SetAnimStep(int n) {
  animStep_ = WrapInto(n, kFPAnimSteps);
  return 1;
}

int CMVDisplay::AdvanceAnimStep(int n) {
  // The sum is taken in 64 bits and reduced before the cast, so a large n cannot overflow int. The
  // remainder can be negative, which SetAnimStep then wraps.
  return SetAnimStep(static_cast<int>((static_cast<long long>(animStep_) + n) % kFPAnimSteps));
}

int CMVDisplay::Animate(std::uint32_t ticks) {
  // A tick that is not due counts as success: with a rate of 5, ticks 10 and 15 advance the step
  // and 11 to 14 do nothing. The rate is the divisor, and SetAnimRate refuses 0.
  if (!animationOn_ || ticks % animRate_ != 0) return 1;
  animStep_ = animStep_ + 1 >= kFPAnimSteps ? 0 : animStep_ + 1;
  // The view map is reused, since a step only selects other frames for the same cells. Display
  // runs even if Render failed.
  const int rendered = Render();
  const int shown = Display();
  return rendered && shown ? 1 : 0;
}

// --- View map ---

int CMVDisplay::GetBorderTile(std::uint16_t* tile, std::uint16_t* overlay, int column, int row) const {
  std::uint16_t t = 0, o = 0;
  // Stays -1 for a cell on the map, which gives 0 for both outputs. Columns are tested first, so
  // the corners are settled before the north and south sides.
  int side = -1;
  if (column < 0) {
    side = row < 0 ? kBorderNW : row < mapHeight_ ? kBorderW : kBorderSW;
  } else if (column >= mapWidth_) {
    side = row < 0 ? kBorderNE : row < mapHeight_ ? kBorderE : kBorderSE;
  } else if (row < 0) {
    side = kBorderN;
  } else if (row >= mapHeight_) {
    side = kBorderS;
  }
  const CGMapBorder* border = map_ && side >= 0 ? map_->borders[side] : nullptr;
  if (border && mapWidth_ > 0 && mapHeight_ > 0) {
    if (border->viewKind == kBorderViewFill) {
      t = border->fillTile;
    } else if (border->viewKind == kBorderViewEcho) {
      // Echo carries the nearest edge cell straight outward: on a map 10 wide, column 12 of row 4
      // shows cell (9, 4). The corner sides match none of these tests and stay 0.
      if (side == kBorderN) t = MapCell(column, 0);
      if (side == kBorderS) t = MapCell(column, mapHeight_ - 1);
      if (side == kBorderW) t = MapCell(0, row);
      if (side == kBorderE) t = MapCell(mapWidth_ - 1, row);
    } else if (border->viewKind == kBorderViewWrap) {
      // Wrap is the only kind that also yields an overlay id.
      const int x = WrapInto(column, mapWidth_), y = WrapInto(row, mapHeight_);
      t = MapCell(x, y);
      o = OverlayCell(x, y);
    }
  }
  if (tile) *tile = t;
  if (overlay) *overlay = o;
  return 1;
}

// Turns slot and distance into map cells by rotating around the viewer; distance grows forward and
// slot centre_ is the line straight ahead. With centre_ 1 and a viewer at (5, 5) facing 1, slot 0
// at distance 2 is cell (7, 4), north of the line and so on the left of someone looking east.
int CMVDisplay::CreateSTMap() {
  // Blanking keeps the old view map and reports success, so it has to be rebuilt after blanking
  // ends if the viewer has moved.
  if (blank_) return 1;
  if (facing_ > 3 || viewTiles_.empty()) return 0;
  for (int s = 0; s < slots_; ++s) {
    for (int d = 0; d < depth_; ++d) {
      // Slot 0 is always on the viewer's left.
      long long column = x_, row = y_;
      switch (facing_) {
        case 0:
          column = static_cast<long long>(x_) - centre_ + s;
          row = static_cast<long long>(y_) - d;
          break;
        case 1:
          column = static_cast<long long>(x_) + d;
          row = static_cast<long long>(y_) - centre_ + s;
          break;
        case 2:
          column = static_cast<long long>(x_) + centre_ - s;
          row = static_cast<long long>(y_) + d;
          break;
        default:
          column = static_cast<long long>(x_) - d;
          row = static_cast<long long>(y_) + centre_ - s;
          break;
      }
      const int c = static_cast<int>(column), r = static_cast<int>(row);
      std::uint16_t tile = 0, overlay = 0;
      if (OnMap(c, r)) {
        tile = MapCell(c, r);
        overlay = OverlayCell(c, r);
      } else {
        GetBorderTile(&tile, &overlay, c, r);
      }
      // The distances of one slot lie next to each other: with depth_ 4, slot 2 at distance 1 is
      // entry 9. The two getters below use the same formula.
      viewTiles_[static_cast<std::size_t>(s) * depth_ + d] = tile;
      viewOverlays_[static_cast<std::size_t>(s) * depth_ + d] = overlay;
    }
  }
  return 1;
}

// Anything outside the view map reads as 0, which the drawing code treats as an empty cell, so
// callers may ask for a slot or distance that does not exist.
std::uint16_t CMVDisplay::GetViewTile(int slot, int distance) const {
  if (slot < 0 || slot >= slots_ || distance < 0 || distance >= depth_ || viewTiles_.empty()) return 0;
  return viewTiles_[static_cast<std::size_t>(slot) * depth_ + distance];
}

std::uint16_t CMVDisplay::GetViewOverlay(int slot, int distance) const {
  if (slot < 0 || slot >= slots_ || distance < 0 || distance >= depth_ || viewOverlays_.empty()) return 0;
  return viewOverlays_[static_cast<std::size_t>(slot) * depth_ + distance];
}

// --- Drawing ---

void CMVDisplay::GetDistancePlacement(int distance, int* x, int* y, float* scale) const {
  long long bx = renderOffsetX_, by = renderOffsetY_;
  int sx = sideOffsetX_, sy = sideOffsetY_;
  float k = 1.0f;
  for (int d = 0; d < distance; ++d) {
    // Each step moves by the side offset, which halves for the next one.
    bx += sx;
    by += sy;
    // Integer halving drops fractions: a side offset of 25 adds 25, 12 and 6, so distance 3 lies
    // 43 past the render offset, at scale 0.125.
    sx /= 2;
    sy /= 2;
    k *= 0.5f;
  }
  // The sum is kept in 64 bits because two large offsets can exceed int. Only the upper end is
  // clamped, as the setters refuse negative offsets.
  if (x) *x = static_cast<int>(bx > INT32_MAX ? INT32_MAX : bx);
  if (y) *y = static_cast<int>(by > INT32_MAX ? INT32_MAX : by);
  if (scale) *scale = k;
}

// Must give the same numbers as GetDistancePlacement, so a change to the halving or the clamping
// belongs in both.
void CMVDisplay::UpdatePlacements() {
  // The steps of GetDistancePlacement, taken once for all distances rather than from 0 for each.
  long long bx = renderOffsetX_, by = renderOffsetY_;
  int sx = sideOffsetX_, sy = sideOffsetY_;
  float k = 1.0f;
  // Each entry is stored before the step is taken, so entry 0 is the plain render offset at scale
  // 1.
  for (Placement& p : placements_) {
    p.x = static_cast<int>(bx > INT32_MAX ? INT32_MAX : bx);
    p.y = static_cast<int>(by > INT32_MAX ? INT32_MAX : by);
    p.scale = k;
    bx += sx;
    by += sy;
    sx /= 2;
    sy /= 2;
    k *= 0.5f;
  }
}

// Relies on UpdatePlacements having run since the offsets last changed, and on a distance from 0
// to depth_ - 1.
int CMVDisplay::DrawAtDistance(std::uint16_t frameID, int distance) {
  const Placement& p = placements_[static_cast<std::size_t>(distance)];
  return renderer_->RenderVFrameByID(frameID, p.x, p.y, p.scale, p.scale);
}

// The result tells whether the lookup worked, and *frame what to draw. Id 0 or an id without a
// tile succeeds with frame 0, so an unknown tile is left out instead of ending the render.
bool CMVDisplay::TileFrame(std::uint16_t id, std::uint8_t key, int distance, std::uint16_t* frame) const {
  *frame = 0;
  const CVTile* tile = id != 0 && tileSet_ ? tileSet_->GetByID(id) : nullptr;
  if (!tile) return true;
  return tile->GetVTileViewFrame(frame, animStep_, key, static_cast<std::uint8_t>(distance), facing_) != 0;
}

int CMVDisplay::RenderBorder() {
  // Cleared whatever the mode, so nothing of the previous picture remains. The border is drawn
  // next and the view goes on top of it.
  target_->Fill(0);
  if (borderMode_ == kFPBorderNone) return 1;
  if (borderMode_ == kFPBorderFrame) return renderer_->RenderVFrameByID(borderID_, 0, 0, 1.0f, 1.0f);
  if (borderMode_ == kFPBorderTile) {
    const CVTile* tile = tileSet_ ? tileSet_->GetByID(borderID_) : nullptr;
    // A missing border tile leaves the target empty and still counts as success.
    if (!tile) return 1;
    std::uint16_t frame = 0;
    if (!tile->GetVTileViewFrame(&frame, animStep_, kFPKeyCentre, 0, facing_)) return 0;
    return renderer_->RenderVFrameByID(frame, 0, 0, 1.0f, 1.0f);
  }
  // Any other mode gets a one-pixel outline. The side lines start at row 1 and end at h - 2, so
  // the corners stay white.
  std::uint8_t white[4], green[4], purple[4];
  PackRGBPixel(white, 255, 255, 255);
  PackRGBPixel(green, 31, 191, 0);
  PackRGBPixel(purple, 159, 0, 255);
  const int w = width_, h = height_;
  target_->DrawLine(white, 0, 0, w - 1, 0);
  target_->DrawLine(white, 0, h - 1, w - 1, h - 1);
  // A target one row high has no side lines between the top and bottom ones.
  if (h > 2) {
    target_->DrawLine(green, 0, 1, 0, h - 2);
    target_->DrawLine(purple, w - 1, 1, w - 1, h - 2);
  }
  return 1;
}

// Walks one side slot from far to near, so nearer frames cover farther ones. A cell can add up to
// three frames: the farther neighbour's far-key frame, its own frame, and its second-key frame.
// previous and previousBlocks carry the farther cell over to the next step.
int CMVDisplay::RenderSide(int slot, std::uint8_t key, std::uint8_t farKey, std::uint8_t secondKey,
                           int farDistance, bool farBlocked, bool ownCell) {
  const CVTile* previous = nullptr;
  bool previousBlocks = false;
  for (int d = farDistance; d >= 0; --d) {
    const std::uint16_t id = GetViewTile(slot, d);
    const CVTile* tile = id != 0 && tileSet_ ? tileSet_->GetByID(id) : nullptr;
    std::uint16_t frame = 0;
    bool blocks = false;
    if (tile) {
      if (!tile->GetVTileViewFrame(&frame, animStep_, key, static_cast<std::uint8_t>(d), facing_)) return 0;
      // Values 0 and 1 leave the view open; Render uses the same threshold straight ahead.
      blocks = tile->blocking > 1;
    }
    // The side frame is dropped at the blocking cell that ends the view, and at distance 0 when
    // the viewer's own cell blocks. Its second frame goes with it, but the tile is still carried
    // on as previous.
    if ((d == farDistance && farBlocked) || (d == 0 && ownCell)) frame = 0;
    // The farther tile's frame is looked up and placed at this cell's distance: a tile at 3 seen
    // past an open cell at 2 is drawn with the placement of 2.
    if (!blocks && previous) {
      std::uint16_t far = 0;
      if (!previous->GetVTileViewFrame(&far, animStep_, farKey, static_cast<std::uint8_t>(d), facing_)) return 0;
      if (far != 0 && !DrawAtDistance(far, d)) return 0;
    }
    // A non-zero frame implies that tile is set, so tile needs no test of its own here.
    if (frame != 0) {
      if (!DrawAtDistance(frame, d)) return 0;
      // Left out when the next farther cell blocks: of two blocking cells at distances 3 and 2,
      // with nothing beyond them, only the one at 3 asks for its second frame.
      if (!previous || !previousBlocks) {
        std::uint16_t second = 0;
        if (!tile->GetVTileViewFrame(&second, animStep_, secondKey, static_cast<std::uint8_t>(d), facing_)) {
          return 0;
        }
        if (second != 0 && !DrawAtDistance(second, d)) return 0;
      }
    }
    previous = tile;
    previousBlocks = blocks;
  }
  return 1;
}

// Paints the current view map, so CreateSTMap must have run for this position. Both sides come
// before the centre, which therefore covers them where they overlap. A failed lookup or draw
// returns 0 and leaves the target partly drawn.
int CMVDisplay::Render() {
  if (!target_ || !renderer_) return 0;
  if (!RenderBorder()) return 0;
  if (blank_) return 1;
  UpdatePlacements();

  // How far the view reaches: the first blocking cell straight ahead beyond the viewer's own.
  bool ownCell = false, farBlocked = false;
  int farDistance = depth_ - 1;
  for (int d = 0; d < depth_; ++d) {
    const std::uint16_t id = GetViewTile(centre_, d);
    const CVTile* tile = id != 0 && tileSet_ ? tileSet_->GetByID(id) : nullptr;
    if (!tile || tile->blocking <= 1) continue;
    // Blocking in the viewer's own cell does not end the view; it only hides the side frames at
    // distance 0, and the search goes on.
    if (d == 0) {
      ownCell = true;
      continue;
    }
    // With depth_ 4 and a blocking tile at distance 2, drawing starts at 2 and the cells at 3 are
    // skipped. Without one, farDistance stays 3 and farBlocked false.
    farDistance = d;
    farBlocked = true;
    break;
  }

  if (!RenderSide(centre_ - 1, kFPKeyLeft, kFPKeyLeftFar, kFPKeyLeftSecond, farDistance, farBlocked, ownCell)) {
    return 0;
  }
  if (!RenderSide(centre_ + 1, kFPKeyRight, kFPKeyRightFar, kFPKeyRightSecond, farDistance, farBlocked, ownCell)) {
    return 0;
  }
  for (int d = farDistance; d >= 0; --d) {
    // Tile before overlay, so an overlay lies on top of its own cell but beneath everything nearer
    // in the centre slot.
    for (const std::uint16_t id : {GetViewTile(centre_, d), GetViewOverlay(centre_, d)}) {
      std::uint16_t frame = 0;
      if (!TileFrame(id, kFPKeyCentre, d, &frame)) return 0;
      if (frame != 0 && !DrawAtDistance(frame, d)) return 0;
    }
  }
  return 1;
}

int CMVDisplay::Display() { return DisplayImageArray(target_.get(), screenX_, screenY_, scale_); }

// Clears only the picture; the view map and position remain, so a later Render can bring the view
// back.
int CMVDisplay::ClearAndDisplay() {
  if (!target_) return 0;
  target_->Fill(0);
  return Display();
}

// Stops at the first failure, so after a failed Render the screen is not updated, unlike in
// Animate.
int CMVDisplay::FullRedraw() {
  if (!CreateSTMap()) {
    PrintMessage("ERROR (FullRedraw vector): Create screen tile map failed");
    return 0;
  }
  if (!Render()) {
    PrintMessage("ERROR (FullRedraw vector): Render failed");
    return 0;
  }
  if (!Display()) {
    PrintMessage("ERROR (FullRedraw vector): Display function failed");
    return 0;
  }
  return 1;
}

int CMVDisplay::Benchmark() {
  PrintMessage("*** CMVDisplay Benchmarks ***");
  PrintMessage("1) Render frame");
  PrintMessage("2) Full render");
  PrintMessageInline("Choice: ");
  std::int32_t choice = 0;
  if (!InputInt(&choice)) return 0;
  // Any other number leaves the menu and counts as success.
  if (choice != 1 && choice != 2) return 1;
  std::uint16_t frame = 0;
  if (choice == 1) {
    PrintMessageInline("Frame? ");
    if (!InputUShort(&frame)) return 0;
  }
  PrintMessageInline("Iterations? ");
  std::int32_t iterations = 0;
  if (!InputInt(&iterations)) return 0;
  char start[64], end[64];
  GetTimeText(start, sizeof(start));
  for (std::int32_t i = 0; i < iterations; ++i) {
    // Choice 1 draws a single frame over and over without clearing the target. Choice 2 repeats
    // Render on the present view map, so neither building that map nor showing the picture is
    // timed. Zero or negative iterations run nothing and still print both times.
    const int ok = choice == 1 ? (renderer_ ? renderer_->RenderVFrameByID(frame, renderOffsetX_, renderOffsetY_,
                                                                           1.0f, 1.0f)
                                            : 0)
                               : Render();
    if (!ok) {
      PrintMessage("ERROR (Benchmark)");
      return 0;
    }
  }
  GetTimeText(end, sizeof(end));
  PrintMessage("Start time: %s", start);
  PrintMessage("End time: %s", end);
  return 1;
}
