// Tile overlay effects: the marks by mode, the single-cell and all-cells builds, and the display's restoring.
#include "graphics/tile_overlay.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_set>

#include "framework/utilities.h"
#include "graphics/cell_array.h"
#include "graphics/frame_set.h"
#include "graphics/overhead_display.h"
#include "graphics/tile_set.h"

namespace {

// Marks draw 4-byte pixels: blue, green, red, 0.
constexpr int kPixelBytes = 4;
constexpr std::uint16_t kMaxCount = 0xffff;
constexpr std::uint8_t kWhite = 255, kGrey = 127;

enum class Mark : std::uint8_t { kBox, kBoxAndDiagonals, kCross, kEffect };
// Where a mode's colour comes from.
enum class Hue : std::uint8_t {
  kFixed,    // the row's own
  kMarking,  // modes 1 and 2: white, the parameters' colour, or grey by the auto-grey rule
  kParams,   // the parameters' colour (mode 7: the effect frame's transparent colour), else the row's
};

struct ModeRow {
  std::uint16_t mode;
  Mark mark;
  Hue hue;
  std::uint8_t red, green, blue;
};

// Any mode not in a table leaves the plain copy.
constexpr ModeRow kSingleCellModes[] = {
    {1, Mark::kBox, Hue::kMarking, kWhite, kWhite, kWhite},
    {2, Mark::kBoxAndDiagonals, Hue::kMarking, kWhite, kWhite, kWhite},
    {3, Mark::kCross, Hue::kParams, kWhite, kWhite, kWhite},
    {4, Mark::kCross, Hue::kFixed, 255, 0, 0},
    {5, Mark::kCross, Hue::kFixed, 0, 255, 0},
    {6, Mark::kCross, Hue::kFixed, 0, 0, 255},
    {7, Mark::kEffect, Hue::kParams, 0, 0, 0},
    {8, Mark::kCross, Hue::kFixed, kGrey, kGrey, kGrey},
    {9, Mark::kCross, Hue::kFixed, 63, 63, 63},
    {10, Mark::kCross, Hue::kFixed, 1, 1, 1},
    {11, Mark::kCross, Hue::kFixed, 0, 0, 0},
};
constexpr ModeRow kAllCellsModes[] = {
    {7, Mark::kEffect, Hue::kParams, 0, 0, 0},
    {11, Mark::kCross, Hue::kFixed, kWhite, kWhite, kWhite},
};

template <std::size_t N>
const ModeRow* FindMode(const ModeRow (&rows)[N], std::uint16_t mode) {
  for (const ModeRow& row : rows) {
    if (row.mode == mode) return &row;
  }
  return nullptr;
}

bool WhiteAt(const CBArray& image, int x, int y) {
  static const std::uint8_t kWhitePixel[kPixelBytes] = {kWhite, kWhite, kWhite, 0};
  std::uint8_t cell[kPixelBytes] = {};
  return image.GetCell(cell, x, y) && std::memcmp(cell, kWhitePixel, kPixelBytes) == 0;
}

// The effect marks with the parameters' frame and transparent colour: a build without parameters is refused.
bool ModeLacksParams(const ModeRow* row, const CGTileOLFXParams* params) {
  return row && row->mark == Mark::kEffect && !params;
}

// Everything one build marks with.
struct MarkContext {
  const ModeRow* row;
  const CGTileOLFXParams* params;
  CMDisplay* display;
  const CBArraySet* frames;
  // The marking colour of the build: it turns grey once and stays grey.
  bool* grey;
};

void MarkValue(const MarkContext& m, const CBArray& image, std::uint8_t* value) {
  const ModeRow& row = *m.row;
  const CGTileOLFXParams* p = m.params;
  switch (row.hue) {
    case Hue::kFixed:
      PackRGBPixel(value, row.red, row.green, row.blue);
      return;
    case Hue::kParams:
      if (p) {
        PackRGBPixel(value, p->red, p->green, p->blue);
      } else {
        PackRGBPixel(value, row.red, row.green, row.blue);
      }
      return;
    case Hue::kMarking:
      if (p && !p->autoGrey) {
        PackRGBPixel(value, p->red, p->green, p->blue);
        return;
      }
      // Marks in white would not show on a frame that is white where they are drawn.
      if (p && !*m.grey && WhiteAt(image, 1, image.Height() - 2) && WhiteAt(image, image.Width() - 2, 1)) {
        *m.grey = true;
      }
      if (*m.grey) {
        PackRGBPixel(value, kGrey, kGrey, kGrey);
      } else {
        PackRGBPixel(value, kWhite, kWhite, kWhite);
      }
      return;
  }
}

void DrawBox(CBArray* image, const std::uint8_t* value) {
  const int w = image->Width(), h = image->Height();
  image->DrawHRun(value, 0, w - 1, 0);
  image->DrawHRun(value, 0, w - 1, h - 1);
  image->DrawVRun(value, 0, 0, h - 1);
  image->DrawVRun(value, w - 1, 0, h - 1);
}

void DrawCross(CBArray* image, const std::uint8_t* value) {
  const int cx = image->Width() / 2, cy = image->Height() / 2;
  image->DrawHRun(value, cx - 1, cx + 1, cy);
  image->DrawVRun(value, cx, cy - 1, cy + 1);
}

// The image of a frame ID: the set's, or the display's blank frame where the set lacks it.
const std::uint8_t* FrameImage(const MarkContext& m, std::uint16_t id) {
  const std::uint8_t* image = m.frames->Get(id);
  return image ? image : m.display->GetBlankFrame();
}

int MarkCopy(const MarkContext& m, CBArray* image) {
  if (!m.row) return 1;
  std::uint8_t value[kPixelBytes];
  MarkValue(m, *image, value);
  switch (m.row->mark) {
    case Mark::kBox:
      DrawBox(image, value);
      return 1;
    case Mark::kBoxAndDiagonals:
      DrawBox(image, value);
      return CBADrawDiagonals(image, value);
    case Mark::kCross:
      DrawCross(image, value);
      return 1;
    case Mark::kEffect:
      // The builds refuse the effect without parameters before they get here.
      return image->CopyNonKeyCells(FrameImage(m, m.params->fxFrameID), value);
  }
  return 0;
}

// Copies the frame into a new image, marks it and appends it to the overlay set under the frame's ID.
int AddMarkedCopy(const MarkContext& m, std::uint16_t id, CBArraySet* overlay) {
  int width = 0, height = 0, bytesPerCell = 0;
  m.frames->GetSize(&width, &height, &bytesPerCell);
  CBArray image;
  if (!image.Create(width, height, bytesPerCell) || !image.CopyData(FrameImage(m, id))) return 0;
  if (!MarkCopy(m, &image)) return 0;
  return overlay->AddArray(id, &image, 1);
}

// The display's frame set, when its frames are pixels the marks can draw.
const CBArraySet* MarkableFrames(const CMDisplay* display) {
  const CBArraySet* frames = display ? display->GetFrameSet() : nullptr;
  if (!frames) return nullptr;
  int width = 0, height = 0, bytesPerCell = 0;
  frames->GetSize(&width, &height, &bytesPerCell);
  return width > 0 && height > 0 && bytesPerCell == kPixelBytes ? frames : nullptr;
}

}  // namespace

void InitTileOverlayParams(CGTileOLFXParams* params) {
  if (params) *params = CGTileOLFXParams{};
}

void InitTileOLFXOptions(CGTileOLFXOpts* options) {
  if (options) *options = CGTileOLFXOpts{};
}

CGTileOLFX::CGTileOLFX() = default;

CGTileOLFX::~CGTileOLFX() { ReleaseWindow(); }

void CGTileOLFX::ReleaseWindow() {
  if (windowShown_ && display_) display_->SetOverlayWindow(nullptr, 0, 0, 0, 0, nullptr);
  windowShown_ = false;
}

int CGTileOLFX::AttachTileOverlay(CMDisplay* display) {
  if (!display) return 0;
  if (display != display_) {
    ReleaseWindow();
    // The last build's tile belongs to the other display's screen.
    lastValid_ = false;
  }
  display_ = display;
  if (workTile_) return 1;
  auto work = std::make_unique<CTile>();
  if (!work->AllocFrames(1)) return 0;
  work->blocking = kBlockingOverlayWork;
  workTile_ = std::move(work);
  return 1;
}

int CGTileOLFX::DetachTileOverlay() {
  int ok = 0;
  if (display_) {
    ReleaseWindow();
    ok = display_->Refresh();
  }
  currentTile_ = nullptr;
  // The copies go: a later build on the same tile and mode must mark afresh.
  lastTile_ = nullptr;
  lastMode_ = 0;
  lastValid_ = false;
  overlayFrames_.reset();
  workTile_.reset();
  cellTiles_.reset();
  windowTile_ = nullptr;
  return ok;
}

int CGTileOLFX::NewOverlayFrames(int width, int height, int bytesPerCell, int capacity) {
  ReleaseWindow();
  overlayFrames_.reset();
  auto set = std::unique_ptr<CBArraySet>(new (std::nothrow) CBArraySet);
  if (!set || !set->Init(width, height, bytesPerCell, capacity, 0)) return 0;
  overlayFrames_ = std::move(set);
  return 1;
}

int CGTileOLFX::PrepareWorkTile(const CBArraySet& frames) {
  if (!workTile_) return 0;
  for (std::uint32_t id = kMaxCount; id > 0; --id) {
    if (!frames.Get(static_cast<std::uint16_t>(id))) return workTile_->SetFrame(0, static_cast<std::uint16_t>(id));
  }
  return 0;
}

int CGTileOLFX::ShowWindow(CTile** tiles, int column0, int row0, int column1, int row1) {
  if (!display_->SetOverlayWindow(tiles, column0, row0, column1, row1, overlayFrames_.get())) return 0;
  windowShown_ = true;
  return display_->Refresh();
}

int CGTileOLFX::OverlayTileFrames(int column, int row, std::uint16_t mode, const CGTileOLFXParams* params) {
  if (!display_) return 0;
  int columns = 0, rows = 0;
  display_->GetScreenSize(&columns, &rows);
  if (column < 0 || row < 0 || column >= columns || row >= rows) return 0;
  currentTile_ = display_->GetCellTile(column, row);
  if (lastValid_ && overlayFrames_ && currentTile_ == lastTile_ && mode == lastMode_ &&
      (!params || params->singleFrame)) {
    windowTile_ = currentTile_ ? currentTile_ : workTile_.get();
    if (!windowTile_) return 0;
    return ShowWindow(&windowTile_, column, row, column, row);
  }
  lastValid_ = false;
  const ModeRow* modeRow = FindMode(kSingleCellModes, mode);
  if (ModeLacksParams(modeRow, params)) return 0;
  const CBArraySet* frames = MarkableFrames(display_);
  if (!frames) return 0;
  CTile* tile = currentTile_;
  if (!tile) {
    if (!PrepareWorkTile(*frames)) return 0;
    tile = workTile_.get();
  }
  int width = 0, height = 0, bytesPerCell = 0;
  frames->GetSize(&width, &height, &bytesPerCell);
  const int count = tile->GetFrameCount();
  if (!NewOverlayFrames(width, height, bytesPerCell, std::max(count, 1))) return 0;
  bool grey = false;
  const MarkContext marks{modeRow, params, display_, frames, &grey};
  for (int i = 0; i < count; ++i) {
    std::uint16_t id = 0;
    if (!tile->GetFrame(i, &id) || !AddMarkedCopy(marks, id, overlayFrames_.get())) return 0;
  }
  windowTile_ = tile;
  if (!ShowWindow(&windowTile_, column, row, column, row)) return 0;
  lastTile_ = currentTile_;
  lastMode_ = mode;
  lastValid_ = true;
  return 1;
}

int CGTileOLFX::OverlayAllTileFrames(std::uint16_t mode, std::uint16_t capacity, const CGTileOLFXParams* params) {
  if (!display_) return 0;
  const CBArraySet* frames = MarkableFrames(display_);
  if (!frames) return 0;
  const ModeRow* modeRow = FindMode(kAllCellsModes, mode);
  if (ModeLacksParams(modeRow, params)) return 0;
  if (capacity == 0) capacity = CountDisplayedFrames(display_);
  // The single-cell copies are replaced here, so a later single-cell build must not take these for them.
  lastValid_ = false;
  int width = 0, height = 0, bytesPerCell = 0;
  frames->GetSize(&width, &height, &bytesPerCell);
  if (!NewOverlayFrames(width, height, bytesPerCell, capacity)) return 0;
  int columns = 0, rows = 0;
  display_->GetScreenSize(&columns, &rows);
  const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  cellTiles_.reset(new (std::nothrow) CTile*[cells]());
  if (!cellTiles_) return 0;
  const bool haveWork = PrepareWorkTile(*frames) != 0;
  bool grey = false;
  const MarkContext marks{modeRow, params, display_, frames, &grey};
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      CTile* tile = display_->GetCellTile(c, r);
      if (!tile) {
        if (params && params->skipEmpty) continue;
        if (!haveWork) return 0;
        tile = workTile_.get();
      }
      for (int i = 0; i < tile->GetFrameCount(); ++i) {
        std::uint16_t id = 0;
        if (!tile->GetFrame(i, &id)) return 0;
        if (overlayFrames_->Get(id)) continue;
        if (!AddMarkedCopy(marks, id, overlayFrames_.get())) return 0;
      }
      cellTiles_[static_cast<std::size_t>(c) + static_cast<std::size_t>(r) * columns] = tile;
    }
  }
  return ShowWindow(cellTiles_.get(), 0, 0, columns - 1, rows - 1);
}

std::uint16_t CountDisplayedFrames(CMDisplay* display) {
  if (!display || !display->GetFrameSet()) return 0;
  int columns = 0, rows = 0;
  display->GetScreenSize(&columns, &rows);
  std::unordered_set<const CTile*> seen;
  std::uint32_t sum = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const CTile* tile = display->GetCellTile(c, r);
      if (!seen.insert(tile).second) continue;
      // All cells without a tile show one frame between them: the work tile's.
      sum += tile ? static_cast<std::uint32_t>(std::max(tile->GetFrameCount(), 0)) : 1;
      // A capacity that wrapped would leave the all-cells build without room.
      if (sum >= kMaxCount) return kMaxCount;
    }
  }
  return static_cast<std::uint16_t>(sum);
}
