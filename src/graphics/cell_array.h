// Cell arrays: the engine's images, maps and masks, their drawing operations and their file form.
#pragma once

#include <cstddef>
#include <cstdint>

// First word and first line of every cell-array file.
constexpr const char* kCellArrayProductWord = "VORANTHIELKOSS";
constexpr const char* kCellArrayHeader = "VORANTHIELKOSS B1 V1";
constexpr const char* kCellArrayDataTag = "<Data>";
// What a cell-array file may describe: larger sides or other cell sizes are refused before anything is allocated.
constexpr int kMaxCellArraySide = 16384;
// The largest array that can be made at all, so every byte offset fits a signed 32-bit value.
constexpr std::int64_t kMaxCellArrayBytes = 0x7fffffff;

// A two-dimensional array of cells of bytesPerCell bytes; row 0 first, column 0 first within a row.
// Images: 4 bytes per cell (blue, green, red, 0), row 0 the bottom row. Maps: 16-bit tile IDs, low byte first.
class CBArray {
 public:
  CBArray() = default;
  ~CBArray();
  CBArray(const CBArray&) = delete;
  CBArray& operator=(const CBArray&) = delete;
  // Moving hands the cells over; the source is left empty with its bytes per cell.
  CBArray(CBArray&& other) noexcept;
  CBArray& operator=(CBArray&& other) noexcept;

  int Create(int width, int height, int bytesPerCell);
  // Sets the size without allocating; an array that holds cells keeps its byte size.
  int SetSize(int width, int height, int bytesPerCell);
  void GetSize(int* width, int* height, int* bytesPerCell) const;
  int Alloc();
  // Uses a buffer that someone else owns; it is never freed by this array.
  int Attach(std::uint8_t* buffer);
  int CopyData(const std::uint8_t* source);
  int CopyFrom(const CBArray& other);
  int GetData(std::uint8_t** out) const;
  // Gives the cells away unfreed; bytes per cell stays.
  int Detach();
  int Fill(std::uint8_t value);
  int FillPattern(const std::uint8_t* pattern, int length);
  int SetCell(const std::uint8_t* value, int x, int y);
  int GetCell(std::uint8_t* out, int x, int y) const;
  int Mirror(std::uint8_t type);
  int Save(const char* path) const;
  int Load(const char* path);

  // Drawing (cell_array_draw.cpp). A value is one cell's bytes.
  int DrawLine(const std::uint8_t* value, int x0, int y0, int x1, int y1);
  int DrawLineEx(const std::uint8_t* value, int x0, int y0, int x1, int y1, int roundingFlag);
  int DrawLineOffset(const std::uint8_t* value, int x0, int y0, int x1, int y1, int roundingFlag, float shift);
  int DrawHRun(const std::uint8_t* value, int x0, int x1, int y);
  int DrawVRun(const std::uint8_t* value, int x, int y0, int y1);
  int FillBox(const std::uint8_t* value, int x0, int y0, int x1, int y1);
  int VFillFromLine(const std::uint8_t* value, const std::uint8_t* boundary, int x0, int y0, int x1, int y1,
                    std::uint8_t towardRow0, int roundingFlag);
  int HFillFromLine(const std::uint8_t* value, const std::uint8_t* boundary, int x0, int y0, int x1, int y1,
                    std::uint8_t towardColumn0, int roundingFlag);
  int HFillFromVLine(const std::uint8_t* value, const std::uint8_t* boundary, int x, int y0, int y1,
                     std::uint8_t side);
  int BlitScaled(const CBArray& source, int x, int y, float xScale, float yScale, const std::uint8_t* key);
  int BlitScaledEx(const CBArray& source, int x, int y, float xScale, float yScale, const std::uint8_t* key,
                   std::uint8_t mirror);
  int CopyNonKeyCells(const std::uint8_t* source, const std::uint8_t* key);
  int CopyRect(const CBArray& source, int destX, int destY, int sourceX0, int sourceY0, int sourceX1,
               int sourceY1);
  int DrawPattern(int x, int y, int w, int h, const std::uint8_t* value, std::uint8_t columnGap,
                  std::uint8_t rowGap, std::uint8_t columnOffset, std::uint8_t rowOffset);
  int DrawPatternScaled(int x, int y, int w, int h, const std::uint8_t* value, std::uint8_t columnGap,
                        std::uint8_t rowGap, std::uint8_t columnOffset, std::uint8_t rowOffset, float xScale,
                        float yScale);
  int ReplaceCells(const std::uint8_t* oldValue, const std::uint8_t* newValue);

  // Plain accessors for the displays' inner loops.
  std::uint8_t* Data() const { return data_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int BytesPerCell() const { return bytesPerCell_; }
  // Whether the cells are this array's own (not lent through Attach).
  bool OwnsData() const { return data_ != nullptr && owned_; }
  // width × height × bytesPerCell, 0 when any is not above 0.
  std::int64_t ByteSize() const;

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::uint8_t* CellPtr(int x, int y) const {
    return data_ + static_cast<std::size_t>(bytesPerCell_) *
                       (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_));
  }
  bool CellEquals(int x, int y, const std::uint8_t* value) const;
  void Put(int x, int y, const std::uint8_t* value);
  void PutBlock(int x, int y, int w, int h, const std::uint8_t* value);
  void FreeData();
  int DrawLineCore(const std::uint8_t* value, int x0, int y0, int x1, int y1, double rounding, float shift);
  int BlitCore(const CBArray& source, int x, int y, float xScale, float yScale, const std::uint8_t* key,
               bool mirror);
  int PatternCore(int x, int y, int w, int h, const std::uint8_t* value, int columnGap, int rowGap,
                  int columnOffset, int rowOffset, float xScale, float yScale);
  void WalkFill(int x, int y, int dx, int dy, const std::uint8_t* value, const std::uint8_t* boundary);

  std::uint8_t* data_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int bytesPerCell_ = 0;
  bool owned_ = true;
};

// Colour adjustments of images (free functions, used by the image-editing script commands).
int CBAAdjustAllColors(CBArray* array, int mode, const float* values, const std::uint8_t* key);
int CBAAdjustAllColorsEx(CBArray* array, int mode, const float* values, const std::uint8_t* key,
                         const std::uint8_t* minimum);
int CBASetGreyscale(CBArray* array, const float* weights, std::uint8_t key);
// Blue, green, red and 0: the per-byte values of the adjustments, in pixel byte order.
float* CBAColorVector(float* out, float red, float green, float blue);

// Filled circles and the array crossed corner to corner (cell_array_draw.cpp).
int CBAFillCircle(CBArray* array, const std::uint8_t* value, int xRadius, int yRadius);
int CBAFillWhiteCircle(CBArray* array);
// Both diagonals in the value, as DrawLine draws them; 0 for an array without cells.
int CBADrawDiagonals(CBArray* array, const std::uint8_t* value);
