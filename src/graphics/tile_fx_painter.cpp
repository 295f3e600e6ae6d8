// The tile effect painter: the painter types, the post-passes over the frame's shape, and the FX circle record.
#include "graphics/tile_fx_painter.h"

#include <cstring>
#include <new>

#include "framework/utilities.h"
#include "graphics/cell_array.h"
#include "graphics/frame_set.h"
#include "graphics/overhead_display.h"

namespace {

// The painter works on 4-byte pixels: blue, green, red, 0.
constexpr int kPixelBytes = 4;
constexpr int kColourBytes = 3;
constexpr std::uint8_t kBlackPixel[kPixelBytes] = {0, 0, 0, 0};
constexpr std::uint8_t kWhitePixel[kPixelBytes] = {255, 255, 255, 0};

// Black is blue, green and red 0; the fourth byte is not looked at.
bool IsBlack(const std::uint8_t* cell) { return cell[0] == 0 && cell[1] == 0 && cell[2] == 0; }

}  // namespace

void ApplyFXPixelPass(std::uint8_t* work, const std::uint8_t* frame, std::int64_t count, std::uint8_t pass) {
  if (!work || !frame) return;
  switch (pass) {
    case kFXPassMask:
      for (std::int64_t i = 0; i < count; ++i) {
        // Read before the write: work may be the frame.
        const bool black = IsBlack(frame + i * kPixelBytes);
        std::memcpy(work + i * kPixelBytes, black ? kWhitePixel : kBlackPixel, kPixelBytes);
      }
      return;
    case kFXPassTileOver:
      for (std::int64_t i = 0; i < count; ++i) {
        const std::uint8_t* f = frame + i * kPixelBytes;
        if (!IsBlack(f)) std::memmove(work + i * kPixelBytes, f, kColourBytes);
      }
      return;
    case kFXPassCutOut:
      for (std::int64_t i = 0; i < count; ++i) {
        if (!IsBlack(frame + i * kPixelBytes)) std::memset(work + i * kPixelBytes, 0, kColourBytes);
      }
      return;
    default:
      return;
  }
}

void InitFXCircleOptions(CGFXCircleParams* params) {
  if (params) *params = CGFXCircleParams{};
}

// Types 6 to 8 need the effect frame; a set that lacks it fails the paint.
const CGFXPainter::TypeRow CGFXPainter::kTypes[] = {
    {1, &CGFXPainter::PaintNothing, false, kFXPassMask},        // the tile's shape in black on white
    {2, &CGFXPainter::PaintDisc, false, kFXPassTileOver},       // the tile on a white disc
    {3, &CGFXPainter::PaintFill, false, kFXPassCutOut},         // the tile's shape in black on the colour
    {4, &CGFXPainter::PaintDiagonals, false, kFXPassNone},      // the frame crossed in the colour
    {5, &CGFXPainter::PaintDots, false, kFXPassNone},           // a dot grid in the colour
    {6, &CGFXPainter::PaintFXOver, true, kFXPassNone},          // the effect frame over the tile
    {7, &CGFXPainter::PaintFXUnder, true, kFXPassNone},         // the effect frame under the tile
    {8, &CGFXPainter::PaintFXDots, true, kFXPassNone},          // the effect frame through a dot grid
};

const CGFXPainter::TypeRow* CGFXPainter::FindType(std::uint8_t type) {
  for (const TypeRow& row : kTypes) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

CGFXPainter::CGFXPainter() = default;

// A painter that goes while attached must not leave the display's animation off.
CGFXPainter::~CGFXPainter() { DetachTileFXPainter(); }

int CGFXPainter::AttachTileFXPainter(CMDisplay* display) {
  if (!display) return 0;
  CBArraySet* frames = display->GetFrameSet();
  if (!frames) return 0;
  int width = 0, height = 0, bytesPerCell = 0;
  frames->GetSize(&width, &height, &bytesPerCell);
  if (bytesPerCell != kPixelBytes) return 0;
  auto work = std::unique_ptr<CBArray>(new (std::nothrow) CBArray);
  if (!work || !work->Create(width, height, bytesPerCell)) return 0;
  work->Fill(0);
  // Saving the flag again while attached would save the "off" this painter set.
  if (attached_) DetachTileFXPainter();
  display_ = display;
  workImage_ = std::move(work);
  savedAnimation_ = display->GetAnimation();
  display->SetAnimation(0);
  attached_ = true;
  return 1;
}

int CGFXPainter::DetachTileFXPainter() {
  if (!attached_ || !display_) return 1;
  display_->SetAnimation(savedAnimation_);
  attached_ = false;
  return 1;
}

void CGFXPainter::SetTileFXPainterColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  PackRGBPixel(colour_, red, green, blue);
}

int CGFXPainter::PaintTileFX(int column, int row) {
  if (!display_ || !workImage_ || !workImage_->Data()) return 0;
  // The display may have been given other frames since the painter was attached; F and X must be of W's size.
  CBArraySet* frames = display_->GetFrameSet();
  if (!frames) return 0;
  int width = 0, height = 0, bytesPerCell = 0;
  frames->GetSize(&width, &height, &bytesPerCell);
  if (width != workImage_->Width() || height != workImage_->Height() || bytesPerCell != workImage_->BytesPerCell()) {
    return 0;
  }
  const std::uint8_t* frame = display_->GetCellImage(column, row);
  if (!frame) return 0;
  const TypeRow* type = FindType(type_);
  if (!type) return 1;
  const std::uint8_t* fx = nullptr;
  if (type->needsFX) {
    fx = frames->Get(static_cast<std::uint16_t>(fxFrameID_));
    if (!fx) return 0;
  }
  if (!(this->*type->paint)(frame, fx)) return 0;
  PostPass(postPassOverride_ ? postPassOverride_ : type->postPass, frame);
  return display_->DrawCellImage(workImage_->Data(), column, row);
}

void CGFXPainter::PostPass(std::uint8_t pass, const std::uint8_t* frame) {
  ApplyFXPixelPass(workImage_->Data(), frame, CellCount(), pass);
}

std::uint8_t* CGFXPainter::Cell(std::int64_t index) const {
  return workImage_->Data() + index * workImage_->BytesPerCell();
}

std::int64_t CGFXPainter::CellCount() const {
  return static_cast<std::int64_t>(workImage_->Width()) * workImage_->Height();
}

int CGFXPainter::PaintNothing(const std::uint8_t*, const std::uint8_t*) { return 1; }

int CGFXPainter::PaintDisc(const std::uint8_t*, const std::uint8_t*) {
  // Outside the disc W is black, so the cells there do not show what an earlier paint left.
  workImage_->Fill(0);
  return CBAFillWhiteCircle(workImage_.get());
}

int CGFXPainter::PaintFill(const std::uint8_t*, const std::uint8_t*) {
  return workImage_->FillPattern(colour_, kPixelBytes);
}

int CGFXPainter::PaintDiagonals(const std::uint8_t* frame, const std::uint8_t*) {
  workImage_->CopyData(frame);
  return CBADrawDiagonals(workImage_.get(), colour_);
}

int CGFXPainter::PaintDots(const std::uint8_t* frame, const std::uint8_t*) {
  workImage_->CopyData(frame);
  // Odd columns of odd rows.
  return workImage_->DrawPattern(0, 0, workImage_->Width(), workImage_->Height(), colour_, 1, 1, 1, 1);
}

int CGFXPainter::PaintFXOver(const std::uint8_t* frame, const std::uint8_t* fx) {
  workImage_->CopyData(frame);
  return workImage_->CopyNonKeyCells(fx, kBlackPixel);
}

int CGFXPainter::PaintFXUnder(const std::uint8_t* frame, const std::uint8_t* fx) {
  workImage_->CopyData(fx);
  return workImage_->CopyNonKeyCells(frame, kBlackPixel);
}

int CGFXPainter::PaintFXDots(const std::uint8_t* frame, const std::uint8_t* fx) {
  workImage_->CopyData(frame);
  const int width = workImage_->Width(), height = workImage_->Height();
  for (int y = 1; y < height; y += 2) {
    for (int x = 1; x < width; x += 2) {
      const std::int64_t i = x + static_cast<std::int64_t>(y) * width;
      const std::uint8_t* f = fx + i * kPixelBytes;
      if (!IsBlack(f)) std::memcpy(Cell(i), f, kPixelBytes);
    }
  }
  return 1;
}
