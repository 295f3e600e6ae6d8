// The vector frame renderer: runs a frame's elements in order into a 32-bit target image.
#pragma once

#include <cstdint>
#include <variant>

#include "graphics/vector_frame.h"

class CBArray;

// FRAME elements nest at most this deep (depths 0 to kMaxVFrameDepth - 1).
constexpr int kMaxVFrameDepth = 32;
// The most element positions one render runs through, its FRAME elements' frames included: nesting alone
// could otherwise make a small file run 2^31 elements.
constexpr int kMaxVFrameRenderElements = 1 << 20;

// Draws into a target it does not own, finding FRAME and IMAGEREF frames in a set it does not own. Whatever
// the frame says, nothing is written outside the target.
class CVFRenderer {
 public:
  CVFRenderer();  // InitVFrameRenderer
  CVFRenderer(const CVFRenderer&) = delete;
  CVFRenderer& operator=(const CVFRenderer&) = delete;

  // Targets must have cells of 4 bytes (blue, green, red, 0).
  int SetVFrameRendererTarget(CBArray* target);
  int SetVFrameRendererSet(CVFrameSet* set);
  CVFrameSet* GetVFrameRendererSet() const { return set_; }
  int ResetVFrameRenderer();
  int ResetVFramePlacement();
  int ResetVFrameDrawState();
  // 1, or 0 at the first element that fails (what was drawn before stays). A render that would run more
  // than kMaxVFrameRenderElements positions stops there with an error line and 0.
  int RenderVFrame(const CVFrame* frame, int baseX, int baseY, float scaleX, float scaleY, std::uint8_t depth);
  int RenderVFrameByID(std::uint16_t id, int baseX, int baseY, float scaleX, float scaleY);
  // Frame units to target cells: the end transform of both ends, and the origin of images and pixel blocks.
  int TransformVFrameLine(int* x1, int* y1, int* x2, int* y2) const;
  int TransformVFramePoint(int* x, int* y) const;
  int DrawVFramePixels(const VFPixelsRec* pixels);

 private:
  enum class Condition { kDrawing, kSkipToElse, kSkipToEnd };

  float Kx() const { return elementScaleX_ * renderScaleX_; }
  float Ky() const { return elementScaleY_ * renderScaleY_; }
  // The float bracket of the end transform: base and offset summed as integers, then the adjustment.
  float Bracket(int base, int offset, float adjust) const;
  // Four lanes, one per end coordinate: x1, y1, x2, y2.
  using EndFloats = float __attribute__((vector_size(4 * sizeof(float))));
  using EndInts = std::int32_t __attribute__((vector_size(4 * sizeof(std::int32_t))));
  // The end transform of two ends (x1, y1, x2, y2), mirrors included; sides holds the target's width, height,
  // width, height.
  EndInts TransformEnds(EndInts ends, EndInts sides) const;
  // The same into ends[4], for the target whose sides were taken when the render started.
  void TransformEnds(int x1, int y1, int x2, int y2, int* ends) const;
  // ResetVFrameDrawState without its UpdateEndTerms, for a caller that changes the placement next.
  void ResetDrawStateFields();
  // Brings endTerms_ up to date after the placement, a scale, the offset or an adjustment changed.
  void UpdateEndTerms();
  // The element at a position of the frame being run, as each element's function sees it.
  struct Element {
    const CVFrame* frame;
    const CVFElement* element;
    int position;
    std::uint8_t depth;
    Condition* condition;
  };
  template <class R>
  static const R* Record(const Element& element) {
    return std::get_if<R>(&element.element->record);
  }
  using ElementFunction = int (CVFRenderer::*)(const Element& element);
  // The function of an element kind; null for kinds that draw nothing and change nothing.
  static ElementFunction FindElementFunction(std::uint16_t type);
  // Runs an element through its function; 1 for kinds that have none.
  int RunElement(const Element& element);
  // Whether both transformed ends are the same cell of the target.
  bool OneCellInTarget(const int* ends) const;
  // Sets the cell when both transformed ends are the same cell of the target; false, drawing nothing, otherwise.
  bool SetOneCell(const int* ends);
  // Draws a frame, in the fresh draw state, whose lines and boxes all shrink to one cell of the target, as that
  // cell; false, drawing nothing, for any other frame.
  bool DrawAsOneCell(const CVFrame& frame, int end);
  void SetColour(const VFColorRec& colour);
  int DrawLineElement(const Element& element);
  int DrawImageElement(const Element& element);
  int DrawImageRefElement(const Element& element);
  int DrawVFillElement(const Element& element);
  int DrawHFillElement(const Element& element);
  int FillFromLine(const Element& element, bool vertical);
  int DrawHFillFVLElement(const Element& element);
  int DrawBoxElement(const Element& element);
  int DrawFrameElement(const Element& element);
  int SetColorElement(const Element& element);
  int SetRevElement(const Element& element);
  int SetScaleElement(const Element& element);
  int SetRAElement(const Element& element);
  int SetRA2Element(const Element& element);
  int SetAdjustment(const Element& element, bool firstEnds);
  int TestCScaleElement(const Element& element);
  int SetOffsetElement(const Element& element);
  int SetTypeElement(const Element& element);
  int CElseElement(const Element& element);
  int DrawPixelsElement(const Element& element);
  int DrawCLineElement(const Element& element);
  int DrawPPatBoxElement(const Element& element);
  int DbgOnElement(const Element& element);
  int DbgElement(const Element& element);
  int DrawImage(const CBArray* image);
  void TraceLine(const VFLineRec& rec, int position, const int* ends) const;
  void DumpState(int position) const;

  CBArray* target_ = nullptr;
  std::uint8_t colour_[4] = {255, 255, 255, 0};
  std::uint8_t key_[4] = {0, 0, 0, 0};
  int baseX_ = 0, baseY_ = 0;
  float renderScaleX_ = 1.0f, renderScaleY_ = 1.0f;
  int offsetX_ = 0, offsetY_ = 0;
  float elementScaleX_ = 1.0f, elementScaleY_ = 1.0f;
  std::uint8_t mirrorX1_ = 0, mirrorX2_ = 0, mirrorY1_ = 0, mirrorY2_ = 0;
  float adjustX1_ = 0.0f, adjustY1_ = 0.0f, adjustX2_ = 0.0f, adjustY2_ = 0.0f;
  std::uint8_t drawingType_ = 0;
  std::uint8_t trace_ = 0;
  // What the end transform of every drawing element shares, worked out when the state changes rather than per end:
  // the scales, the float brackets and the mirrors of both ends, a lane per coordinate.
  struct EndTerms {
    EndFloats k = {1.0f, 1.0f, 1.0f, 1.0f};
    EndFloats bracket = {};
    EndInts mirror = {};  // all ones where the coordinate is mirrored
  } endTerms_;
  // The target's width, height, width, height: taken when a render starts, since the target keeps its size while
  // one runs, rather than read for every element.
  EndInts targetSides_ = {};
  CVFrameSet* set_ = nullptr;
  // Renders under way (FRAME elements nest them) and the positions the outermost one may still run.
  int rendering_ = 0;
  int positionsLeft_ = 0;
};
