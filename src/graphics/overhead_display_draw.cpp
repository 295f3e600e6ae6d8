// The overhead display on the screen: cell blits, the full-screen buffer, animation, the overlay window, benchmark.
#include <charconv>
#include <climits>
#include <cstring>

#include "framework/console.h"
#include "framework/utilities.h"
#include "framework/window.h"
#include "graphics/frame_set.h"
#include "graphics/overhead_display.h"
#include "graphics/tile_set.h"

namespace {

// The window takes 32-bit pixels (blue, green, red, 0).
constexpr int kWindowBytesPerPixel = 4;
constexpr int kTimeTextSize = 64;

// The number at the start of a typed line; 0 when there is none.
int LeadingNumber(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  int value = 0;
  const char* end = text + std::strlen(text);
  if (*text == '+') ++text;
  if (std::from_chars(text, end, value).ec != std::errc()) return 0;
  return value;
}

}  // namespace

int CMDisplay::Blit(const std::uint8_t* image, int width, int height, int x, int y) const {
  if (!image || width <= 0 || height <= 0 || frameBytesPerCell_ != kWindowBytesPerPixel) return 0;
  return DisplayScaledBitmap(reinterpret_cast<const std::uint32_t*>(image), width, height, x, y, scale_, scale_);
}

int CMDisplay::DrawCellImage(const std::uint8_t* image, int column, int row) {
  if (!OnScreen(column, row)) return 0;
  const long long x = screenX_ + static_cast<long long>(column) * scale_ * frameWidth_;
  const long long y = screenY_ + static_cast<long long>(row) * scale_ * frameHeight_;
  if (x > INT_MAX || y > INT_MAX) return 1;
  Blit(image ? image : GetBlankFrame(), frameWidth_, frameHeight_, static_cast<int>(x), static_cast<int>(y));
  return 1;
}

int CMDisplay::DisplayCells() {
  if (!EnsureCellMaps()) return 0;
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) DrawCellImage(Shown(ScreenIndex(c, r)), c, r);
  }
  return 1;
}

int CMDisplay::Display() { return fsbMode_ ? DisplayFSBuffer() : DisplayCells(); }

int CMDisplay::Refresh() {
  // The overlay window's marks stay on the screen until its owner takes the window off.
  if (!CreateSFMap() || !DrawOverlayWindow()) return 0;
  if (fsbMode_) return RenderFSBuffer() && DisplayFSBuffer() ? 1 : 0;
  return DisplayCells();
}

int CMDisplay::ClearScreen() {
  if (fsbMode_) {
    if (!FSBufferFits() && !ResetFSBuffer()) return 0;
    if (!fsBuffer_) return 0;
    fsBuffer_->Fill(0);
    return DisplayFSBuffer();
  }
  if (!EnsureCellMaps()) return 0;
  const std::uint8_t* blank = GetBlankFrame();
  for (int i = 0; i < columns_ * rows_; ++i) frameMap_[i] = blank;
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) DrawCellImage(blank, c, r);
  }
  return 1;
}

// --- The full-screen buffer ---

bool CMDisplay::FSBufferFits() const {
  return fsBuffer_ && fsBuffer_->Data() &&
         static_cast<long long>(fsBuffer_->Width()) == static_cast<long long>(columns_) * frameWidth_ &&
         static_cast<long long>(fsBuffer_->Height()) == static_cast<long long>(rows_) * frameHeight_ &&
         fsBuffer_->BytesPerCell() == frameBytesPerCell_;
}

int CMDisplay::CreateFSBuffer() {
  if (fsBuffer_) return 1;
  const long long width = static_cast<long long>(columns_) * frameWidth_;
  const long long height = static_cast<long long>(rows_) * frameHeight_;
  if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return 0;
  auto buffer = std::make_unique<CBArray>();
  if (!buffer->Create(static_cast<int>(width), static_cast<int>(height), frameBytesPerCell_)) return 0;
  buffer->Fill(0);
  fsBuffer_ = std::move(buffer);
  return 1;
}

int CMDisplay::ResetFSBuffer() {
  fsBuffer_.reset();
  if (!fsbMode_) return 1;
  if (CreateFSBuffer()) return 1;
  // Without a buffer the display goes on drawing cell by cell.
  fsbMode_ = 0;
  return 0;
}

int CMDisplay::SetFSBMode(std::uint8_t flag) {
  if (!flag) {
    fsbMode_ = 0;
    return 1;
  }
  if (!FSBufferFits()) {
    fsBuffer_.reset();
    if (!CreateFSBuffer()) return 0;
  }
  fsbMode_ = flag;
  return 1;
}

int CMDisplay::RenderFSBuffer() {
  if (!fsbMode_) return 1;
  if (!fsBuffer_) return 0;
  // The screen or the frames may have changed size since the buffer was made.
  if (!FSBufferFits() && !ResetFSBuffer()) return 0;
  if (!EnsureCellMaps()) return 0;
  const std::size_t rowBytes = static_cast<std::size_t>(frameWidth_) * frameBytesPerCell_;
  const std::size_t bufferRowBytes = rowBytes * static_cast<std::size_t>(columns_);
  std::uint8_t* buffer = fsBuffer_->Data();
  for (int r = 0; r < rows_; ++r) {
    // The buffer is shown bottom-up: screen row 0 is its last band of frame rows.
    std::uint8_t* band = buffer + static_cast<std::size_t>(rows_ - 1 - r) * frameHeight_ * bufferRowBytes;
    for (int c = 0; c < columns_; ++c) {
      const std::uint8_t* image = Shown(ScreenIndex(c, r));
      std::uint8_t* dest = band + static_cast<std::size_t>(c) * rowBytes;
      for (int fy = 0; fy < frameHeight_; ++fy, dest += bufferRowBytes) {
        if (image) {
          std::memcpy(dest, image + static_cast<std::size_t>(fy) * rowBytes, rowBytes);
        } else {
          std::memset(dest, 0, rowBytes);
        }
      }
    }
  }
  return 1;
}

int CMDisplay::DisplayFSBuffer() {
  if (!fsBuffer_ || !fsBuffer_->Data()) return 0;
  // The buffer's own size, which need not be the screen's when the geometry changed since it was composed.
  Blit(fsBuffer_->Data(), fsBuffer_->Width(), fsBuffer_->Height(), screenX_, screenY_);
  return 1;
}

// --- Animation ---

int CMDisplay::SetAnimStep(int n) {
  int step = n % kAnimSteps;
  if (step < 0) step += kAnimSteps;
  animStep_ = step;
  return 1;
}

int CMDisplay::AdvanceAnimStep(int n) {
  return SetAnimStep(static_cast<int>((static_cast<long long>(animStep_) + n) % kAnimSteps));
}

int CMDisplay::SetAnimation(std::uint8_t on) {
  animationOn_ = on;
  return 1;
}

int CMDisplay::SetAnimRate(std::int32_t rate) {
  const std::uint16_t low = static_cast<std::uint16_t>(static_cast<std::uint32_t>(rate) & 0xffff);
  if (low == 0) return 0;
  animRate_ = low;
  return 1;
}

int CMDisplay::Animate(std::uint32_t ticks) {
  if (!animationOn_) return 1;
  if (ticks % animRate_ != 0) return 1;
  if (++animStep_ >= kAnimSteps) animStep_ = 0;
  // The screen tile map stays: blanked cells and tiles the game put there survive the step.
  if (!CreateSFMap()) return 0;
  if (windowTiles_) DrawOverlayWindow();
  if (fsbMode_) return RenderFSBuffer() && DisplayFSBuffer() ? 1 : 0;
  return DisplayCells();
}

// --- The overlay window ---

int CMDisplay::SetOverlayWindow(CTile** tiles, int column0, int row0, int column1, int row1, CBArraySet* frameSet) {
  if (tiles) {
    // The whole rectangle must lie on the screen, or the window would be drawn outside the screen's maps.
    if (!OnScreen(column0, row0) || !OnScreen(column1, row1) || column1 < column0 || row1 < row0) return 0;
  }
  // Frames of the old window may come from a set its owner frees once the window is gone.
  if (builtWindowSet_) cellMapsStale_ = true;
  windowTiles_ = tiles;
  windowFrameSet_ = tiles ? frameSet : nullptr;
  windowColumn0_ = static_cast<std::int16_t>(tiles ? column0 : 0);
  windowRow0_ = static_cast<std::int16_t>(tiles ? row0 : 0);
  windowColumn1_ = static_cast<std::int16_t>(tiles ? column1 : 0);
  windowRow1_ = static_cast<std::int16_t>(tiles ? row1 : 0);
  return 1;
}

int CMDisplay::DrawOverlayWindow() {
  if (!windowTiles_ || !frameMap_ || !tileMap_) return 1;
  if (!CellMapsCurrent()) return EnsureCellMaps();
  CBArraySet* set = windowFrameSet_ ? windowFrameSet_ : frameSet_;
  if (!set) return 1;
  // Images of another size than the display's frames would be read past their end.
  int width = 0, height = 0, bytesPerCell = 0;
  set->GetSize(&width, &height, &bytesPerCell);
  if (width != frameWidth_ || height != frameHeight_ || bytesPerCell != frameBytesPerCell_) return 1;
  CTile* const* entry = windowTiles_;
  for (int r = windowRow0_; r <= windowRow1_; ++r) {
    for (int c = windowColumn0_; c <= windowColumn1_; ++c, ++entry) {
      CTile* tile = *entry;
      std::uint16_t frameID = 0;
      if (!tile || !OnScreen(c, r) || !tile->GetFrame(animStep_, &frameID)) continue;
      const std::uint8_t* image = set->Get(frameID);
      if (!image) continue;
      const int i = ScreenIndex(c, r);
      frameMap_[i] = image;
      tileMap_[i] = tile->blocking == kBlockingOverlayWork ? nullptr : tile;
    }
  }
  builtWindowSet_ = set;
  builtWindowChanges_ = set->GetChangeCount();
  return 1;
}

// --- Benchmark ---

int CMDisplay::UIBenchmark() {
  static const char* const kMenu[] = {"*** CMDisplay Benchmarks ***", "1) CreateSTMap", "2) CreateSFMap",
                                      "3) Display", "4) FS buffer", "5) FSB display test"};
  for (;;) {
    for (const char* line : kMenu) PrintMessage("%s", line);
    PrintMessageInline("Choice: ");
    const int choice = LeadingNumber(InputLine(0));
    if (choice == 0) return 1;
    PrintMessageInline("Iterations: ");
    const int count = LeadingNumber(InputLine(0));
    char start[kTimeTextSize], end[kTimeTextSize];
    GetTimeText(start, sizeof start);
    switch (choice) {
      case 1: for (int i = 0; i < count; ++i) CreateSTMap(); break;
      case 2: for (int i = 0; i < count; ++i) CreateSFMap(); break;
      case 3: for (int i = 0; i < count; ++i) Display(); break;
      case 4: for (int i = 0; i < count; ++i) RenderFSBuffer(); break;
      case 5: {
        const std::uint8_t animation = animationOn_, mode = fsbMode_;
        animationOn_ = 0;
        int ok = SetFSBMode(1);
        if (!ok) PrintMessage("%s", "ERROR (UIBenchmark): SetFSBMode failed");
        if (ok && !RenderFSBuffer()) {
          PrintMessage("%s", "ERROR (UIBenchmark): RenderFSBuffer failed");
          ok = 0;
        }
        if (ok) {
          for (int i = 0; i < count; ++i) DisplayFSBuffer();
        }
        animationOn_ = animation;
        SetFSBMode(mode);
        if (!ok) return 0;
        break;
      }
      default: break;
    }
    GetTimeText(end, sizeof end);
    PrintMessage("Start time: %s", start);
    PrintMessage("End time: %s", end);
  }
}
