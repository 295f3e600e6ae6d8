// Vector frames: typed lists of drawing and state elements, the set that finds them by ID, copy and recolouring.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "graphics/cell_array.h"
#include "graphics/owned_id_ring.h"

// Element types, as the vector-frame file and the script commands number them.
constexpr std::uint16_t kVFEmpty = 0;
constexpr std::uint16_t kVFLine = 1;
constexpr std::uint16_t kVFImage = 2;
constexpr std::uint16_t kVFImageRef = 3;
constexpr std::uint16_t kVFVFill = 4;
constexpr std::uint16_t kVFHFill = 5;
constexpr std::uint16_t kVFHFillFVL = 6;
constexpr std::uint16_t kVFBox = 7;
constexpr std::uint16_t kVFFrame = 8;
constexpr std::uint16_t kVFColor = 9;
constexpr std::uint16_t kVFRev = 10;
constexpr std::uint16_t kVFScale = 11;
constexpr std::uint16_t kVFOffset = 12;
constexpr std::uint16_t kVFRA = 13;
constexpr std::uint16_t kVFRA2 = 14;
constexpr std::uint16_t kVFType = 15;
constexpr std::uint16_t kVFCScale = 16;
constexpr std::uint16_t kVFCEnd = 17;
constexpr std::uint16_t kVFCElse = 18;
constexpr std::uint16_t kVFPixels = 19;
constexpr std::uint16_t kVFCLine = 20;
constexpr std::uint16_t kVFPPatBox = 21;
constexpr std::uint16_t kVFDbgOn = 22;
constexpr std::uint16_t kVFDbg = 23;
constexpr std::uint16_t kVFTest = 24;

// The most positions one frame may have (IMAGEREF names a position in 16 bits).
constexpr int kMaxVFrameElements = 65535;
// The most points one PIXELS element may hold: one per cell of the largest image.
constexpr int kMaxVFramePixels = 4096 * 4096;
// Images of vector frames are drawn into 32-bit targets; larger sides are refused.
constexpr int kMaxVFrameImageSide = 4096;
constexpr int kVFrameBytesPerCell = 4;

// LINE, VFILL, HFILL, BOX.
struct VFLineRec {
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct VFImageRefRec {
  std::uint16_t frameID = 0;  // 0: the frame being drawn
  std::uint16_t position = 0;
};
struct VFHFillFVLRec {
  std::int16_t x = 0, y1 = 0, y2 = 0;
  std::uint8_t side = 0;
};
struct VFFrameRec {
  std::uint16_t frameID = 0;
};
struct VFColorRec {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const VFColorRec&) const = default;
};
// Mirror flags: bit 0 x1, bit 1 y1, bit 2 x2, bit 3 y2.
struct VFRevRec {
  std::uint8_t flags = 0;
};
// SCALE, RA, RA2, CSCALE.
struct VFFloatPairRec {
  float x = 0.0f, y = 0.0f;
};
struct VFOffsetRec {
  std::int16_t x = 0, y = 0;
};
struct VFTypeRec {
  std::uint8_t type = 0;
};
// count is twice the number of points; values are x, y pairs.
struct VFPixelsRec {
  std::int32_t count = 0;
  std::vector<std::int16_t> values;
};
struct VFCLineRec {
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::uint8_t roundingType = 0;
  float shift = 0.0f;
};
// Flags: bit 0 fast (unscaled).
constexpr std::uint8_t kPPatBoxFast = 1;
struct VFPPatBoxRec {
  std::uint8_t flags = 0;
  std::int16_t width = 0, height = 0;
  std::uint8_t columnGap = 0, rowGap = 0, columnOffset = 0, rowOffset = 0;
};

// An element's record, by its kind; monostate for the types that carry no data (and for a missing record).
using VFRecord = std::variant<std::monostate, VFLineRec, std::unique_ptr<CBArray>, VFImageRefRec, VFHFillFVLRec,
                              VFFrameRec, VFColorRec, VFRevRec, VFFloatPairRec, VFOffsetRec, VFTypeRec, VFPixelsRec,
                              VFCLineRec, VFPPatBoxRec>;

struct CVFElement {
  std::uint16_t type = kVFEmpty;
  VFRecord record;
};

// Whether elements of a type carry a record (CEND, CELSE, DBGON, DBG and TEST do not).
bool VFTypeHasData(std::uint16_t type);

// A vector frame: positions 1 to capacity, fixed when the frame is made; an empty position has type 0.
// The frame owns its elements' records, images and pixel values. Room for an element is made when it is
// stored, not when the frame is made: a frame declared with many positions costs only what it holds.
class CVFrame {
 public:
  CVFrame() = default;
  CVFrame(const CVFrame&) = delete;
  CVFrame& operator=(const CVFrame&) = delete;

  // 0 when the frame already has positions or n is outside 0 to kMaxVFrameElements.
  int Init(int n);
  int GetCapacity() const { return capacity_; }
  // Every position after this one is empty: walks over the elements stop here.
  int GetStoredEnd() const { return static_cast<int>(elements_.size()); }
  // Puts the element into the first empty position; that position, or 0 when none is left.
  int AddElement(std::uint16_t type, VFRecord record);
  // Replaces the element at a position (type 0 empties it); 0 outside 1 to capacity.
  int SetElement(int position, std::uint16_t type, VFRecord record);
  std::uint16_t GetType(int position) const { return Stored(position) ? elements_[position - 1].type : 0; }
  // The element of a position, an empty one for a position that holds none; null outside 1 to capacity.
  const CVFElement* GetElement(int position) const;
  // Positions 1 to GetStoredEnd() in order, for walks that visit every element.
  const CVFElement* StoredElements() const { return elements_.data(); }
  // The record of a position when it is of kind R, else null.
  template <class R>
  const R* GetRecord(int position) const {
    return Stored(position) ? std::get_if<R>(&elements_[position - 1].record) : nullptr;
  }
  // A record changed through this pointer must be changed before the next render: the frame's summary is
  // worked out again at the render after this call, not after the change.
  template <class R>
  R* GetRecord(int position) {
    summaryStale_ = true;
    return Stored(position) ? std::get_if<R>(&elements_[position - 1].record) : nullptr;
  }
  // The image of an IMAGE position, else null.
  CBArray* GetImageAt(int position) const;

  // What a frame made only of colours, lines and boxes (and positions that do nothing) draws when its lines and
  // boxes all shrink to one cell. Far views draw many such frames, and running their elements one by one costs
  // far more than the one cell they leave.
  struct OneCellSummary {
    bool plain = false;
    // At least one line or box; then the extremes of their ends, in frame units.
    bool draws = false;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The colour set before the last line or box, and the last colour set; unset ones leave the colour as it was.
    bool drawnSet = false, lastSet = false;
    VFColorRec drawn, last;
  };
  // Worked out again after any change to the elements.
  const OneCellSummary& GetOneCellSummary() const;

 private:
  bool InRange(int position) const { return position >= 1 && position <= capacity_; }
  bool Stored(int position) const { return position >= 1 && position <= GetStoredEnd(); }
  // Makes room up to the position; false when there is no memory for it.
  bool StoreUpTo(int position);

  std::vector<CVFElement> elements_;
  int capacity_ = 0;
  bool initialised_ = false;
  // No position below this one is empty.
  int firstFree_ = 0;
  mutable OneCellSummary summary_;
  mutable bool summaryStale_ = true;
};

// The frames of a data set by frame ID; it owns its frames.
class CVFrameSet : public COwnedIDRing<CVFrame> {};

void DeleteVFrame(CVFrame* frame);
void DeleteVFrameSet(CVFrameSet* set);
int DeleteVFrameByID(CVFrameSet* set, std::uint16_t id);
int InitByCopyVFrame(const CVFrame* source, CVFrame* target);
int ReplaceVFColor(CVFrame* frame, const VFColorRec* oldColor, const VFColorRec* newColor);
CBArray* GetVFrameImage(const CVFrame* frame, int n);
// Whether one of the frame's IMAGE elements holds the image.
bool VFrameHoldsImage(const CVFrame* frame, const CBArray* image);
