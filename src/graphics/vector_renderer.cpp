// Vector frame rendering, so tiles draw at any scale: end transforms, a function per element kind, conditions, nesting.
#include "graphics/vector_renderer.h"

#include <algorithm>
#include <cstring>

#include "framework/console.h"
#include "graphics/cell_array.h"

namespace {

// Coordinates far outside every target: truncation of larger (or undefined) values lands here, so no
// conversion overflows and no sum of two of them does.
constexpr std::int64_t kFarCoord = std::int64_t{1} << 30;

int TruncCoord(float v) {
  if (!(v > -static_cast<float>(kFarCoord) && v < static_cast<float>(kFarCoord))) {
    return v > 0.0f ? static_cast<int>(kFarCoord) : static_cast<int>(-kFarCoord);
  }
  return static_cast<int>(v);
}

float BracketOf(int base, int offset, float adjust) {
  return static_cast<float>(static_cast<std::int64_t>(base) + offset) + adjust;
}

int ClampCoord(std::int64_t v) { return static_cast<int>(std::clamp(v, -kFarCoord, kFarCoord)); }

}  // namespace

CVFRenderer::CVFRenderer() { ResetVFrameRenderer(); }

int CVFRenderer::SetVFrameRendererTarget(CBArray* target) {
  if (!target || !target->Data() || target->BytesPerCell() != 4) return 0;
  target_ = target;
  targetSides_ = EndInts{target->Width(), target->Height(), target->Width(), target->Height()};
  return 1;
}

int CVFRenderer::SetVFrameRendererSet(CVFrameSet* set) {
  set_ = set;
  return 1;
}

int CVFRenderer::ResetVFrameRenderer() {
  ResetVFramePlacement();
  ResetVFrameDrawState();
  return 1;
}

int CVFRenderer::ResetVFramePlacement() {
  baseX_ = baseY_ = 0;
  renderScaleX_ = renderScaleY_ = 1.0f;
  UpdateEndTerms();
  return 1;
}

void CVFRenderer::ResetDrawStateFields() {
  static const std::uint8_t kWhite[4] = {255, 255, 255, 0};
  std::memcpy(colour_, kWhite, sizeof(colour_));
  std::memset(key_, 0, sizeof(key_));
  offsetX_ = offsetY_ = 0;
  elementScaleX_ = elementScaleY_ = 1.0f;
  mirrorX1_ = mirrorX2_ = mirrorY1_ = mirrorY2_ = 0;
  adjustX1_ = adjustY1_ = adjustX2_ = adjustY2_ = 0.0f;
  drawingType_ = 0;
  trace_ = 0;
}

int CVFRenderer::ResetVFrameDrawState() {
  ResetDrawStateFields();
  UpdateEndTerms();
  return 1;
}

float CVFRenderer::Bracket(int base, int offset, float adjust) const { return BracketOf(base, offset, adjust); }

void CVFRenderer::UpdateEndTerms() {
  const float kx = Kx(), ky = Ky();
  endTerms_.k = EndFloats{kx, ky, kx, ky};
  endTerms_.bracket = EndFloats{BracketOf(baseX_, offsetX_, adjustX1_), BracketOf(baseY_, offsetY_, adjustY1_),
                                BracketOf(baseX_, offsetX_, adjustX2_), BracketOf(baseY_, offsetY_, adjustY2_)};
  endTerms_.mirror = EndInts{mirrorX1_ ? -1 : 0, mirrorY1_ ? -1 : 0, mirrorX2_ ? -1 : 0, mirrorY2_ ? -1 : 0};
}

// All four coordinates at once, without a branch: far views run many small elements, each paying for this.
// The lanes keep the scalar steps exactly: the product and the sum are each rounded to float, the value is
// truncated toward zero, and values out of range go far out on their side as TruncCoord puts them.
inline CVFRenderer::EndInts CVFRenderer::TransformEnds(EndInts ends, EndInts sides) const {
  constexpr float kFar = static_cast<float>(kFarCoord);
  constexpr std::int32_t kFarInt = static_cast<std::int32_t>(kFarCoord);
  const EndFloats product = __builtin_convertvector(ends, EndFloats) * endTerms_.k;
  const EndFloats v = product + endTerms_.bracket;
  // Comparisons give all ones or all zeros per lane; an undefined value is in range of neither.
  const EndInts inRange = (v > -kFar) & (v < kFar);
  const EndInts positive = v > 0.0f;
  const EndInts far = (positive & kFarInt) | (~positive & -kFarInt);
  // Lanes out of range convert 0 instead, so no conversion is out of range.
  const EndFloats safe = reinterpret_cast<EndFloats>(reinterpret_cast<EndInts>(v) & inRange);
  const EndInts truncated = (__builtin_convertvector(safe, EndInts) & inRange) | (far & ~inRange);
  // A mirrored coordinate c becomes side - 1 - c, which is ~c + side.
  return (truncated ^ endTerms_.mirror) + (endTerms_.mirror & sides);
}

// Inline: every drawing element runs it, and only this file calls it.
inline void CVFRenderer::TransformEnds(int x1, int y1, int x2, int y2, int* ends) const {
  const EndInts out = TransformEnds(EndInts{x1, y1, x2, y2}, targetSides_);
  std::memcpy(ends, &out, sizeof(out));
}

int CVFRenderer::TransformVFrameLine(int* x1, int* y1, int* x2, int* y2) const {
  if (!x1 || !y1 || !x2 || !y2) return 0;
  const int width = target_ ? target_->Width() : 0;
  const int height = target_ ? target_->Height() : 0;
  const EndInts out = TransformEnds(EndInts{*x1, *y1, *x2, *y2}, EndInts{width, height, width, height});
  *x1 = out[0];
  *y1 = out[1];
  *x2 = out[2];
  *y2 = out[3];
  return 1;
}

int CVFRenderer::TransformVFramePoint(int* x, int* y) const {
  if (!x || !y) return 0;
  *x = ClampCoord(static_cast<std::int64_t>(TruncCoord(static_cast<float>(offsetX_) * renderScaleX_ + adjustX1_)) +
                  baseX_);
  *y = ClampCoord(static_cast<std::int64_t>(TruncCoord(static_cast<float>(offsetY_) * renderScaleY_ + adjustY1_)) +
                  baseY_);
  return 1;
}

int CVFRenderer::DrawVFramePixels(const VFPixelsRec* pixels) {
  if (!pixels) return 1;
  const float kx = Kx(), ky = Ky();
  int bw = TruncCoord(kx + adjustX1_);
  int bh = TruncCoord(ky + adjustY1_);
  if (bw == 0) bw = 1;
  if (bh == 0) bh = 1;
  int ox = 0, oy = 0;
  TransformVFramePoint(&ox, &oy);
  std::uint8_t* cells = target_ ? target_->Data() : nullptr;
  if (bw < 0 || bh < 0 || !cells || target_->BytesPerCell() != 4) return 1;
  const std::int64_t width = target_->Width(), height = target_->Height();
  const std::size_t points =
      std::min(static_cast<std::size_t>(std::max(pixels->count, 0) / 2), pixels->values.size() / 2);
  for (std::size_t i = 0; i < points; ++i) {
    const std::int64_t x = ox + static_cast<std::int64_t>(
                                    TruncCoord(static_cast<float>(pixels->values[2 * i]) * kx + adjustX1_));
    const std::int64_t y = oy + static_cast<std::int64_t>(
                                    TruncCoord(static_cast<float>(pixels->values[2 * i + 1]) * ky + adjustY1_));
    // Only the part of the block inside the target is written.
    const std::int64_t c0 = std::max<std::int64_t>(x, 0), c1 = std::min<std::int64_t>(x + bw, width);
    const std::int64_t r0 = std::max<std::int64_t>(y, 0), r1 = std::min<std::int64_t>(y + bh, height);
    for (std::int64_t r = r0; r < r1; ++r) {
      for (std::int64_t c = c0; c < c1; ++c) std::memcpy(cells + 4 * (c + r * width), colour_, 4);
    }
  }
  return 1;
}

int CVFRenderer::DrawImage(const CBArray* image) {
  if (!image || !target_) return 0;
  int ox = 0, oy = 0;
  TransformVFramePoint(&ox, &oy);
  if (drawingType_ == 1) return target_->BlitScaledEx(*image, ox, oy, Kx(), Ky(), key_, 1);
  return target_->BlitScaled(*image, ox, oy, Kx(), Ky(), key_);
}

void CVFRenderer::TraceLine(const VFLineRec& rec, int position, const int* ends) const {
  PrintMessage("*** LINE:  E#%d  TP: %d %d %d %d", position, ends[0], ends[1], ends[2], ends[3]);
  struct End {
    const char* format;
    int value;
    float k;
    int base, offset;
    float adjust;
    std::uint8_t mirror;
  };
  const End rows[4] = {
      {"x1: %d * %g (%g) + %g  ", rec.x1, Kx(), baseX_, offsetX_, adjustX1_, mirrorX1_},
      {"y1: %d * %g (%g) + %g  ", rec.y1, Ky(), baseY_, offsetY_, adjustY1_, mirrorY1_},
      {"x2: %d * %g (%g) + %g  ", rec.x2, Kx(), baseX_, offsetX_, adjustX2_, mirrorX2_},
      {"y2: %d * %g (%g) + %g  ", rec.y2, Ky(), baseY_, offsetY_, adjustY2_, mirrorY2_},
  };
  for (const End& e : rows) {
    const float product = static_cast<float>(e.value) * e.k;
    PrintMessageInline(e.format, e.value, static_cast<double>(e.k), static_cast<double>(product),
                       static_cast<double>(Bracket(e.base, e.offset, e.adjust)));
    PrintMessage("OS: %d + %d + %g  R: %d", e.base, e.offset, static_cast<double>(e.adjust), e.mirror);
  }
}

void CVFRenderer::DumpState(int position) const {
  PrintMessage("*** DBG: E#%d", position);
  PrintMessage("X: ST %d  SC %g  ESC %g  OS %d  EOS %d", baseX_, static_cast<double>(renderScaleX_),
               static_cast<double>(elementScaleX_), baseX_, offsetX_);
  PrintMessage("X1: TSC %g  TOS %g  RA %g  RV %d", static_cast<double>(Kx()),
               static_cast<double>(Bracket(baseX_, offsetX_, adjustX1_)), static_cast<double>(adjustX1_), mirrorX1_);
  PrintMessage("X2: TSC %g  TOS %g  RA %g  RV %d", static_cast<double>(Kx()),
               static_cast<double>(Bracket(baseX_, offsetX_, adjustX2_)), static_cast<double>(adjustX2_), mirrorX2_);
  PrintMessage("Y: ST %d  SC %g  ESC %g  OS %d  EOS %d", baseY_, static_cast<double>(renderScaleY_),
               static_cast<double>(elementScaleY_), baseY_, offsetY_);
  PrintMessage("Y1: TSC %g  TOS %g  RA %g  RV %d", static_cast<double>(Ky()),
               static_cast<double>(Bracket(baseY_, offsetY_, adjustY1_)), static_cast<double>(adjustY1_), mirrorY1_);
  PrintMessage("Y2: TSC %g  TOS %g  RA %g  RV %d", static_cast<double>(Ky()),
               static_cast<double>(Bracket(baseY_, offsetY_, adjustY2_)), static_cast<double>(adjustY2_), mirrorY2_);
}

inline bool CVFRenderer::OneCellInTarget(const int* ends) const {
  return ends[0] == ends[2] && ends[1] == ends[3] &&
         static_cast<unsigned>(ends[0]) < static_cast<unsigned>(target_->Width()) &&
         static_cast<unsigned>(ends[1]) < static_cast<unsigned>(target_->Height());
}

// Inline: lines and boxes of far walls shrink to one cell, and this is all they draw.
inline bool CVFRenderer::SetOneCell(const int* ends) {
  if (!OneCellInTarget(ends)) return false;
  std::memcpy(target_->Data() + 4 * (static_cast<std::size_t>(ends[1]) * target_->Width() + ends[0]), colour_, 4);
  return true;
}

int CVFRenderer::DrawLineElement(const Element& element) {
  const VFLineRec* rec = Record<VFLineRec>(element);
  if (!rec || !target_) return 0;
  int e[4];
  TransformEnds(rec->x1, rec->y1, rec->x2, rec->y2, e);
  // A line of one cell, as every line of a far wall is: whatever its rounding, it is that cell.
  if (!SetOneCell(e) && !(drawingType_ == 1 ? target_->DrawLineEx(colour_, e[0], e[1], e[2], e[3], 1)
                                            : target_->DrawLine(colour_, e[0], e[1], e[2], e[3]))) {
    return 0;
  }
  if (trace_) {
    TraceLine(*rec, element.position, e);
    trace_ = 0;
  }
  return 1;
}

int CVFRenderer::DrawImageElement(const Element& element) {
  const auto* image = Record<std::unique_ptr<CBArray>>(element);
  return image ? DrawImage(image->get()) : 0;
}

int CVFRenderer::DrawImageRefElement(const Element& element) {
  const VFImageRefRec* rec = Record<VFImageRefRec>(element);
  if (!rec || !set_) return 0;
  const CVFrame* source = rec->frameID == 0 ? element.frame : set_->GetByID(rec->frameID);
  if (!source || source->GetType(rec->position) != kVFImage) return 0;
  return DrawImage(source->GetImageAt(rec->position));
}

int CVFRenderer::DrawVFillElement(const Element& element) { return FillFromLine(element, true); }

int CVFRenderer::DrawHFillElement(const Element& element) { return FillFromLine(element, false); }

int CVFRenderer::FillFromLine(const Element& element, bool vertical) {
  const VFLineRec* rec = Record<VFLineRec>(element);
  if (!rec || !target_) return 0;
  int e[4];
  TransformEnds(rec->x1, rec->y1, rec->x2, rec->y2, e);
  const std::uint8_t toward = drawingType_ == 1 || drawingType_ == 3 ? 1 : 0;
  const int rounding = drawingType_ == 2 || drawingType_ == 3 ? 1 : 0;
  return vertical ? target_->VFillFromLine(colour_, colour_, e[0], e[1], e[2], e[3], toward, rounding)
                  : target_->HFillFromLine(colour_, colour_, e[0], e[1], e[2], e[3], toward, rounding);
}

int CVFRenderer::DrawHFillFVLElement(const Element& element) {
  const VFHFillFVLRec* rec = Record<VFHFillFVLRec>(element);
  if (!rec || !target_) return 0;
  int e[4];
  TransformEnds(rec->x, rec->y1, rec->x, rec->y2, e);
  const std::uint8_t side = rec->side == 1 || rec->side == 2 ? rec->side : 0;
  return target_->HFillFromVLine(colour_, colour_, e[0], e[1], e[3], side);
}

int CVFRenderer::DrawBoxElement(const Element& element) {
  const VFLineRec* rec = Record<VFLineRec>(element);
  if (!rec || !target_) return 0;
  int e[4];
  TransformEnds(rec->x1, rec->y1, rec->x2, rec->y2, e);
  if (SetOneCell(e)) return 1;
  return target_->FillBox(colour_, e[0], e[1], e[2], e[3]);
}

int CVFRenderer::DrawFrameElement(const Element& element) {
  const VFFrameRec* rec = Record<VFFrameRec>(element);
  if (!rec || !set_) return 0;
  const CVFrame* sub = set_->GetByID(rec->frameID);
  if (!sub) return 0;
  const int baseX = baseX_, baseY = baseY_;
  const float scaleX = renderScaleX_, scaleY = renderScaleY_;
  if (!RenderVFrame(sub, baseX, baseY, scaleX, scaleY, static_cast<std::uint8_t>(element.depth + 1))) return 0;
  ResetVFrameDrawState();
  return 1;
}

void CVFRenderer::SetColour(const VFColorRec& colour) {
  colour_[0] = colour.blue;
  colour_[1] = colour.green;
  colour_[2] = colour.red;
}

int CVFRenderer::SetColorElement(const Element& element) {
  const VFColorRec* rec = Record<VFColorRec>(element);
  if (!rec) return 0;
  SetColour(*rec);
  return 1;
}

int CVFRenderer::SetRevElement(const Element& element) {
  const VFRevRec* rec = Record<VFRevRec>(element);
  if (!rec) return 0;
  mirrorX1_ = rec->flags & 1;
  mirrorY1_ = (rec->flags >> 1) & 1;
  mirrorX2_ = (rec->flags >> 2) & 1;
  mirrorY2_ = (rec->flags >> 3) & 1;
  UpdateEndTerms();
  return 1;
}

int CVFRenderer::SetScaleElement(const Element& element) {
  const VFFloatPairRec* rec = Record<VFFloatPairRec>(element);
  if (!rec) return 0;
  elementScaleX_ = rec->x;
  elementScaleY_ = rec->y;
  UpdateEndTerms();
  return 1;
}

int CVFRenderer::SetRAElement(const Element& element) { return SetAdjustment(element, true); }

int CVFRenderer::SetRA2Element(const Element& element) { return SetAdjustment(element, false); }

// RA adjusts both ends of a line, RA2 only the second.
int CVFRenderer::SetAdjustment(const Element& element, bool firstEnds) {
  const VFFloatPairRec* rec = Record<VFFloatPairRec>(element);
  if (!rec) return 0;
  // At full size no adjustment applies.
  if (renderScaleX_ != 1.0f) {
    if (firstEnds) adjustX1_ = rec->x;
    adjustX2_ = rec->x;
  }
  if (renderScaleY_ != 1.0f) {
    if (firstEnds) adjustY1_ = rec->y;
    adjustY2_ = rec->y;
  }
  UpdateEndTerms();
  return 1;
}

int CVFRenderer::TestCScaleElement(const Element& element) {
  const VFFloatPairRec* rec = Record<VFFloatPairRec>(element);
  if (!rec) return 0;
  if (renderScaleX_ < rec->x || renderScaleY_ < rec->y) *element.condition = Condition::kSkipToElse;
  return 1;
}

int CVFRenderer::SetOffsetElement(const Element& element) {
  const VFOffsetRec* rec = Record<VFOffsetRec>(element);
  if (!rec) return 0;
  offsetX_ = rec->x;
  offsetY_ = rec->y;
  UpdateEndTerms();
  return 1;
}

int CVFRenderer::SetTypeElement(const Element& element) {
  const VFTypeRec* rec = Record<VFTypeRec>(element);
  if (!rec) return 0;
  drawingType_ = rec->type;
  return 1;
}

// Reached while drawing: the branch taken is done, so the rest up to CEND is skipped.
int CVFRenderer::CElseElement(const Element& element) {
  *element.condition = Condition::kSkipToEnd;
  return 1;
}

int CVFRenderer::DrawPixelsElement(const Element& element) {
  const VFPixelsRec* rec = Record<VFPixelsRec>(element);
  return rec ? DrawVFramePixels(rec) : 0;
}

int CVFRenderer::DrawCLineElement(const Element& element) {
  const VFCLineRec* rec = Record<VFCLineRec>(element);
  if (!rec || !target_) return 0;
  int e[4];
  TransformEnds(rec->x1, rec->y1, rec->x2, rec->y2, e);
  return target_->DrawLineOffset(colour_, e[0], e[1], e[2], e[3], rec->roundingType, rec->shift);
}

int CVFRenderer::DrawPPatBoxElement(const Element& element) {
  const VFPPatBoxRec* rec = Record<VFPPatBoxRec>(element);
  if (!rec || !target_) return 0;
  int ox = 0, oy = 0;
  TransformVFramePoint(&ox, &oy);
  if (rec->flags & kPPatBoxFast) {
    return target_->DrawPattern(ox, oy, rec->width, rec->height, colour_, rec->columnGap, rec->rowGap,
                                rec->columnOffset, rec->rowOffset);
  }
  return target_->DrawPatternScaled(ox, oy, rec->width, rec->height, colour_, rec->columnGap, rec->rowGap,
                                    rec->columnOffset, rec->rowOffset, Kx(), Ky());
}

int CVFRenderer::DbgOnElement(const Element&) {
  trace_ = 1;
  return 1;
}

int CVFRenderer::DbgElement(const Element& element) {
  DumpState(element.position);
  return 1;
}

// Inline: it runs for every element drawn, and only this file calls it.
inline CVFRenderer::ElementFunction CVFRenderer::FindElementFunction(std::uint16_t type) {
  struct Row {
    std::uint16_t type;
    ElementFunction function;
  };
  // Empty positions, CEND, TEST and unknown kinds have no row.
  static constexpr Row kRows[] = {
      {kVFLine, &CVFRenderer::DrawLineElement},
      {kVFImage, &CVFRenderer::DrawImageElement},
      {kVFImageRef, &CVFRenderer::DrawImageRefElement},
      {kVFVFill, &CVFRenderer::DrawVFillElement},
      {kVFHFill, &CVFRenderer::DrawHFillElement},
      {kVFHFillFVL, &CVFRenderer::DrawHFillFVLElement},
      {kVFBox, &CVFRenderer::DrawBoxElement},
      {kVFFrame, &CVFRenderer::DrawFrameElement},
      {kVFColor, &CVFRenderer::SetColorElement},
      {kVFRev, &CVFRenderer::SetRevElement},
      {kVFScale, &CVFRenderer::SetScaleElement},
      {kVFOffset, &CVFRenderer::SetOffsetElement},
      {kVFRA, &CVFRenderer::SetRAElement},
      {kVFRA2, &CVFRenderer::SetRA2Element},
      {kVFType, &CVFRenderer::SetTypeElement},
      {kVFCScale, &CVFRenderer::TestCScaleElement},
      {kVFCElse, &CVFRenderer::CElseElement},
      {kVFPixels, &CVFRenderer::DrawPixelsElement},
      {kVFCLine, &CVFRenderer::DrawCLineElement},
      {kVFPPatBox, &CVFRenderer::DrawPPatBoxElement},
      {kVFDbgOn, &CVFRenderer::DbgOnElement},
      {kVFDbg, &CVFRenderer::DbgElement},
  };
  // Every element of every frame is looked up here, so the rows are laid out once by type.
  struct ByType {
    ElementFunction functions[kVFTest + 1] = {};
    constexpr ByType() {
      for (const Row& row : kRows) functions[row.type] = row.function;
    }
  };
  static constexpr ByType kByType;
  return type <= kVFTest ? kByType.functions[type] : nullptr;
}

// The kinds a wall is made of are tested in turn and called directly: each test is a branch of its own that the
// processor learns from the elements before it, where one shared indirect call (or a jump table) keeps missing its
// target when a far view runs many small elements; the calls can also be inlined. Written as tests rather than a
// switch, which the compiler would turn back into a jump table.
inline int CVFRenderer::RunElement(const Element& element) {
  const std::uint16_t type = element.element->type;
  if (type == kVFLine) return DrawLineElement(element);
  if (type == kVFColor) return SetColorElement(element);
  if (type == kVFFrame) return DrawFrameElement(element);
  if (type == kVFBox) return DrawBoxElement(element);
  if (type == kVFVFill) return DrawVFillElement(element);
  const ElementFunction function = FindElementFunction(type);
  return !function || (this->*function)(element);
}

// The end transform keeps the order of coordinates, so the extremes of the ends bound every cell the lines and
// boxes draw: when both extremes are one cell, each line and box sets that cell, and the last one's colour stays.
bool CVFRenderer::DrawAsOneCell(const CVFrame& frame, int end) {
  const CVFrame::OneCellSummary& s = frame.GetOneCellSummary();
  if (!s.plain || !target_ || end > positionsLeft_) return false;
  if (s.draws) {
    int e[4];
    TransformEnds(s.minX, s.minY, s.maxX, s.maxY, e);
    // Checked before the colour changes: a refused frame runs its elements from the fresh state.
    if (!OneCellInTarget(e)) return false;
    if (s.drawnSet) SetColour(s.drawn);
    SetOneCell(e);
  }
  if (s.lastSet) SetColour(s.last);
  positionsLeft_ -= end;
  return true;
}

int CVFRenderer::RenderVFrame(const CVFrame* frame, int baseX, int baseY, float scaleX, float scaleY,
                              std::uint8_t depth) {
  if (depth >= kMaxVFrameDepth || !frame) return 0;
  // The budget is the outermost render's, shared by every frame its FRAME elements draw.
  struct Nesting {
    int& count;
    ~Nesting() { --count; }
  } nesting{++rendering_};
  if (rendering_ == 1) {
    positionsLeft_ = kMaxVFrameRenderElements;
    const int width = target_ ? target_->Width() : 0, height = target_ ? target_->Height() : 0;
    targetSides_ = EndInts{width, height, width, height};
  }
  // ResetVFrameRenderer with the placement given.
  baseX_ = baseX;
  baseY_ = baseY;
  renderScaleX_ = scaleX;
  renderScaleY_ = scaleY;
  ResetVFrameDrawState();
  const int end = frame->GetStoredEnd();
  if (DrawAsOneCell(*frame, end)) return 1;
  Condition condition = Condition::kDrawing;
  const CVFElement* elements = frame->StoredElements();
  for (int pos = 1; pos <= end; ++pos) {
    // Reported where the budget runs out; the enclosing renders then fail without a word of their own.
    if (--positionsLeft_ < 0) {
      PrintMessage("ERROR (RenderVFrame): More than %d elements in one render", kMaxVFrameRenderElements);
      return 0;
    }
    const CVFElement& element = elements[pos - 1];
    if (condition == Condition::kDrawing) {
      if (!RunElement(Element{frame, &element, pos, depth, &condition})) return 0;
      continue;
    }
    if (element.type == kVFCEnd) {
      condition = Condition::kDrawing;
    } else if (element.type == kVFCElse && condition == Condition::kSkipToElse) {
      condition = Condition::kDrawing;
    }
  }
  return 1;
}

int CVFRenderer::RenderVFrameByID(std::uint16_t id, int baseX, int baseY, float scaleX, float scaleY) {
  if (!set_) return 0;
  const CVFrame* frame = set_->GetByID(id);
  if (!frame) return 0;
  return RenderVFrame(frame, baseX, baseY, scaleX, scaleY, 0);
}
