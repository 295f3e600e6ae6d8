// Cell arrays: the record and its basic operations, flips and turns, the cell-array file and colour adjustments.
#include "graphics/cell_array.h"

#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/files.h"
#include "framework/text_chars.h"
#include "framework/last_error.h"
#include "framework/recent_rows.h"

namespace {

bool SizeValid(int width, int height, int bytesPerCell) {
  if (width <= 0 || height <= 0 || bytesPerCell <= 0) return false;
  return static_cast<std::int64_t>(width) * height * bytesPerCell <= kMaxCellArrayBytes;
}

std::uint8_t* AllocCells(std::int64_t bytes) {
  return new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)];
}

// The first read of a cell file and every later read of its head: a small file comes in whole with it.
constexpr std::size_t kHeadBuffer = 4096;
// A head is a line and a few numbers: past this, the source is no cell file (a device that never ends, say).
constexpr std::int64_t kMaxHeadBytes = 1 << 20;
// Cells up to this many bytes are read without a look at the file's length first: so small an allocation needs
// no guard, and a file that holds fewer fails at its short read. Larger ones are checked before the allocation.
constexpr std::int64_t kUncheckedCells = 1 << 20;

// The shape of the cell files loaded last (the length of the head and the bytes of cells), by the path they
// were loaded through: a map or a picture loaded again is read whole into its cells in one call when it
// still has that shape. A guess that no longer holds costs one read more, never a different result.
struct CellFileShape {
  std::string path;
  std::int64_t head = 0;
  std::int64_t bytes = 0;
};

CRecentRows<CellFileShape, 8>& KnownShapes() {
  thread_local CRecentRows<CellFileShape, 8> shapes;
  return shapes;
}

const CellFileShape* FindShape(const char* path) {
  return KnownShapes().Find([&](const CellFileShape& row) { return row.bytes > 0 && row.path == path; });
}

void KeepShape(const char* path, std::int64_t head, std::int64_t bytes) {
  CellFileShape& row = KnownShapes().Take([&](const CellFileShape& r) { return r.bytes > 0 && r.path == path; });
  row.path = path;
  row.head = head;
  row.bytes = bytes;
}

// Reads exactly bytes at offset of a file, straight into out.
bool ReadAt(int fd, std::uint8_t* out, std::int64_t bytes, std::int64_t offset) {
  while (bytes > 0) {
    const ssize_t got = pread(fd, out, static_cast<std::size_t>(bytes), static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    bytes -= got;
    offset += got;
  }
  return true;
}

// Bytes of a file past offset: a regular file's length tells them, any other kind is measured by its end.
std::int64_t BytesAfter(int fd, std::int64_t offset) {
  struct stat st;
  if (fstat(fd, &st) != 0) return -1;
  if (S_ISREG(st.st_mode)) return static_cast<std::int64_t>(st.st_size) - offset;
  const off_t end = lseek(fd, 0, SEEK_END);
  return end < 0 ? -1 : static_cast<std::int64_t>(end) - offset;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() { close(fd_); }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

// The text head of a cell-array file, read through its descriptor as the file holds it. The first read is
// the only look at what was opened: a folder fails it. Reads are positioned, so a file that cannot seek shows
// at once (it is read on, and its cells refused later, as their count cannot be checked against it). Tokens
// are bounded: a longer one is consumed whole and matches nothing.
class HeadReader {
 public:
  explicit HeadReader(int fd) : fd_(fd) {}

  // Reads one white-space-delimited token; false at the end of the file.
  bool Token() {
    length_ = 0;
    tooLong_ = false;
    int c = SkipSpace();
    if (c == EOF) return false;
    while (c != EOF && !IsSpace(c)) {
      if (length_ < kMaxToken) {
        token_[length_++] = static_cast<char>(c);
      } else {
        tooLong_ = true;
      }
      c = Get();
    }
    Unget(c);
    token_[length_] = '\0';
    return true;
  }

  bool TokenIs(const char* word) const { return !tooLong_ && std::strcmp(token_, word) == 0; }

  void SkipLine() {
    int c;
    while ((c = Get()) != EOF && c != '\n') {
    }
  }

  // An unsigned decimal number after white space ("+" may lead), held once past 2^40. 0: end of file before
  // it, -1: something that is no number.
  int Number(std::uint64_t* out) {
    *out = 0;
    int c = SkipSpace();
    if (c == EOF) return 0;
    if (c == '+') c = Get();
    if (!IsDigit(c)) {
      Unget(c);
      return -1;
    }
    std::int64_t value = 0;
    while (IsDigit(c)) {
      value = AddDecimalDigit(value, c - '0', DecimalCap::kHold40Bits);
      c = Get();
    }
    Unget(c);
    *out = static_cast<std::uint64_t>(value);
    return 1;
  }

  // Passes over the byte after the data tag; the cells follow it.
  void SkipByte() { Get(); }

  // Whether the first read found a folder.
  bool Folder() const { return folder_; }
  bool Seekable() const { return seekable_; }
  // Bytes of the file consumed so far: the offset of what follows.
  std::int64_t Taken() const { return read_ - static_cast<std::int64_t>(end_ - at_); }
  // The first read brings the first headBytes of the file into the head and the bytes after them into
  // cells (at most cellBytes), so a file of a known shape needs no read for its cells.
  void ReadFirstWith(std::uint8_t* cells, std::size_t cellBytes, std::size_t headBytes) {
    cells_ = cells;
    cellBytes_ = cellBytes;
    headBytes_ = std::min(headBytes, sizeof buffer_);
  }
  // The bytes the first read brought into cells; they follow the first headBytes of the file.
  std::size_t CellsRead() const { return cellsRead_; }
  // Bytes read past what was consumed, and the offset of the file's next unread byte.
  const char* Buffered() const { return buffer_ + at_; }
  std::size_t BufferedSize() const { return end_ - at_; }
  std::int64_t ReadOffset() const { return read_; }

 private:
  static constexpr std::size_t kMaxToken = 64;

  int Get() {
    if (at_ == end_ && !Fill()) return EOF;
    return static_cast<unsigned char>(buffer_[at_++]);
  }
  // c was the last byte Get gave (EOF gives nothing back).
  void Unget(int c) {
    if (c != EOF) --at_;
  }
  int SkipSpace() {
    int c;
    while ((c = Get()) != EOF && IsSpace(c)) {
    }
    return c;
  }
  ssize_t ReadBlock() {
    ssize_t got;
    if (cells_ && seekable_ && read_ == 0) {
      iovec parts[2] = {{buffer_, headBytes_}, {cells_, cellBytes_}};
      do {
        got = preadv(fd_, parts, 2, 0);
      } while (got < 0 && errno == EINTR);
      cells_ = nullptr;
      if (got > static_cast<ssize_t>(headBytes_)) {
        cellsRead_ = static_cast<std::size_t>(got) - headBytes_;
        got = static_cast<ssize_t>(headBytes_);
      }
      if (got >= 0 || errno != ESPIPE) return got;
    }
    do {
      got = seekable_ ? pread(fd_, buffer_, sizeof buffer_, static_cast<off_t>(read_))
                      : read(fd_, buffer_, sizeof buffer_);
    } while (got < 0 && errno == EINTR);
    return got;
  }
  bool Fill() {
    if (ended_ || read_ >= kMaxHeadBytes) return false;
    ssize_t got = ReadBlock();
    if (got < 0 && errno == ESPIPE && seekable_) {
      seekable_ = false;
      got = ReadBlock();
    }
    folder_ = got < 0 && errno == EISDIR;
    if (got <= 0) {
      ended_ = true;
      return false;
    }
    at_ = 0;
    end_ = static_cast<std::size_t>(got);
    read_ += got;
    return true;
  }

  int fd_;
  char buffer_[kHeadBuffer];
  std::size_t at_ = 0, end_ = 0;
  std::int64_t read_ = 0;
  bool seekable_ = true;
  bool ended_ = false;
  bool folder_ = false;
  std::uint8_t* cells_ = nullptr;
  std::size_t cellBytes_ = 0, headBytes_ = 0, cellsRead_ = 0;
  char token_[kMaxToken + 1] = {};
  std::size_t length_ = 0;
  bool tooLong_ = false;
};

// Clamps in floating point first, so no value (NaN, huge) is converted outside the byte range.
std::uint8_t ClampToByte(float v, float low) {
  if (!(v >= low)) return static_cast<std::uint8_t>(low);
  if (v >= 255.0f) return 255;
  return static_cast<std::uint8_t>(v);
}

int AdjustColors(const char* tag, CBArray* array, int mode, const float* values, const std::uint8_t* key,
                 const std::uint8_t* minimum) {
  if (!array || !values) {
    PrintMessage("ERROR (%s): Missing param(s)", tag);
    return 0;
  }
  if (array->ByteSize() <= 0) return 1;
  std::uint8_t* cells = array->Data();
  if (!cells) {
    PrintMessage("ERROR (%s): Could not get array", tag);
    return 0;
  }
  const int bpc = array->BytesPerCell();
  const std::int64_t count = static_cast<std::int64_t>(array->Width()) * array->Height();
  for (std::int64_t n = 0; n < count; ++n) {
    std::uint8_t* cell = cells + n * bpc;
    if (key && std::memcmp(cell, key, static_cast<std::size_t>(bpc)) == 0) continue;
    for (int i = 0; i < bpc; ++i) {
      float v = mode == 1 ? static_cast<float>(cell[i]) * values[i] : static_cast<float>(cell[i]) + values[i];
      cell[i] = ClampToByte(v, minimum ? static_cast<float>(minimum[i]) : 0.0f);
    }
  }
  return 1;
}

}  // namespace

CBArray::~CBArray() { FreeData(); }

CBArray::CBArray(CBArray&& other) noexcept { *this = std::move(other); }

CBArray& CBArray::operator=(CBArray&& other) noexcept {
  if (this == &other) return *this;
  FreeData();
  data_ = other.data_;
  owned_ = other.owned_;
  width_ = other.width_;
  height_ = other.height_;
  bytesPerCell_ = other.bytesPerCell_;
  other.Detach();
  return *this;
}

void CBArray::FreeData() {
  if (owned_) delete[] data_;
  data_ = nullptr;
  owned_ = true;
}

std::int64_t CBArray::ByteSize() const {
  if (width_ <= 0 || height_ <= 0 || bytesPerCell_ <= 0) return 0;
  return static_cast<std::int64_t>(width_) * height_ * bytesPerCell_;
}

int CBArray::Create(int width, int height, int bytesPerCell) {
  if (data_ || !SizeValid(width, height, bytesPerCell)) return 0;
  std::uint8_t* cells = AllocCells(static_cast<std::int64_t>(width) * height * bytesPerCell);
  if (!cells) return 0;
  data_ = cells;
  owned_ = true;
  width_ = width;
  height_ = height;
  bytesPerCell_ = bytesPerCell;
  return 1;
}

int CBArray::SetSize(int width, int height, int bytesPerCell) {
  if (!SizeValid(width, height, bytesPerCell)) return 0;
  // The cells already there must still cover the array.
  if (data_ && static_cast<std::int64_t>(width) * height * bytesPerCell != ByteSize()) return 0;
  width_ = width;
  height_ = height;
  bytesPerCell_ = bytesPerCell;
  return 1;
}

void CBArray::GetSize(int* width, int* height, int* bytesPerCell) const {
  if (width) *width = width_;
  if (height) *height = height_;
  if (bytesPerCell) *bytesPerCell = bytesPerCell_;
}

int CBArray::Alloc() {
  if (data_ || !SizeValid(width_, height_, bytesPerCell_)) return 0;
  std::uint8_t* cells = AllocCells(ByteSize());
  if (!cells) return 0;
  data_ = cells;
  owned_ = true;
  return 1;
}

int CBArray::Attach(std::uint8_t* buffer) {
  if (data_ || !buffer) return 0;
  data_ = buffer;
  owned_ = false;
  return 1;
}

int CBArray::CopyData(const std::uint8_t* source) {
  if (!source) return 0;
  if (!data_ && !Alloc()) return 0;
  std::memcpy(data_, source, static_cast<std::size_t>(ByteSize()));
  return 1;
}

int CBArray::CopyFrom(const CBArray& other) {
  if (data_ || !other.data_ || &other == this) return 0;
  if (!SizeValid(other.width_, other.height_, other.bytesPerCell_)) return 0;
  std::uint8_t* cells = AllocCells(other.ByteSize());
  if (!cells) return 0;
  std::memcpy(cells, other.data_, static_cast<std::size_t>(other.ByteSize()));
  data_ = cells;
  owned_ = true;
  width_ = other.width_;
  height_ = other.height_;
  bytesPerCell_ = other.bytesPerCell_;
  return 1;
}

int CBArray::GetData(std::uint8_t** out) const {
  if (out) *out = data_;
  return 1;
}

int CBArray::Detach() {
  data_ = nullptr;
  owned_ = true;
  width_ = 0;
  height_ = 0;
  return 1;
}

int CBArray::Fill(std::uint8_t value) {
  if (data_) std::memset(data_, value, static_cast<std::size_t>(ByteSize()));
  return 1;
}

int CBArray::FillPattern(const std::uint8_t* pattern, int length) {
  if (!pattern || length <= 0) return 0;
  if (!data_) return 1;
  const std::int64_t total = ByteSize();
  for (std::int64_t i = 0; i < total; ++i) data_[i] = pattern[i % length];
  return 1;
}

int CBArray::SetCell(const std::uint8_t* value, int x, int y) {
  if (!value || !data_ || !Inside(x, y)) return 0;
  std::memcpy(CellPtr(x, y), value, static_cast<std::size_t>(bytesPerCell_));
  return 1;
}

int CBArray::GetCell(std::uint8_t* out, int x, int y) const {
  if (!out || !data_ || !Inside(x, y)) return 0;
  std::memcpy(out, CellPtr(x, y), static_cast<std::size_t>(bytesPerCell_));
  return 1;
}

int CBArray::Mirror(std::uint8_t type) {
  if (type < 1 || type > 7) {
    PrintMessage("ERROR (CBArray::Mirror): Invalid type %d", type);
    return 0;
  }
  if (!data_ || ByteSize() <= 0) return 1;
  std::unique_ptr<std::uint8_t[]> temp(AllocCells(ByteSize()));
  if (!temp) {
    PrintMessage("ERROR (CBArray::Mirror): Could not allocate temp array");
    return 0;
  }
  // The diagonal types work on the square at the origin; cells beyond it stay where they are.
  const bool diagonal = type == 1 || type == 3 || type == 5 || type == 7;
  const int w = diagonal ? std::min(width_, height_) : width_;
  const int h = diagonal ? w : height_;
  std::memcpy(temp.get(), data_, static_cast<std::size_t>(ByteSize()));
  const std::size_t bpc = static_cast<std::size_t>(bytesPerCell_);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sx = x, sy = y;
      switch (type) {
        case 1: sx = y; sy = x; break;
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - y; sy = x; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = h - 1 - x; break;
        case 6: sx = w - 1 - x; sy = h - 1 - y; break;
        default: sx = w - 1 - y; sy = h - 1 - x; break;
      }
      std::memcpy(temp.get() + bpc * (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width_),
                  CellPtr(sx, sy), bpc);
    }
  }
  std::memcpy(data_, temp.get(), static_cast<std::size_t>(ByteSize()));
  return 1;
}

int CBArray::Save(const char* path) const {
  // An array without cells is saved as its header and an empty data block; one whose size promises cells it
  // does not hold cannot be saved.
  const std::int64_t bytes = ByteSize();
  if (bytes > 0 && !data_) {
    SetLastErrorText("CBArray::Save: Failed to save byte data");
    return 0;
  }
  // A link at the path is replaced, never followed.
  FilePtr f(CreateFileNoFollow(path));
  if (!f) {
    SetLastErrorText("CBArray::Save: Failed to open file \"%s\"", path ? path : "");
    return 0;
  }
  if (std::fprintf(f.get(), "%s\n", kCellArrayHeader) < 0) {
    SetLastErrorText("CBArray::Save: Failed to save file type header");
    return 0;
  }
  if (std::fprintf(f.get(), "%u %u %u\n%s\n", static_cast<unsigned>(height_), static_cast<unsigned>(width_),
                   static_cast<unsigned>(bytesPerCell_), kCellArrayDataTag) < 0) {
    SetLastErrorText("CBArray::Save: Failed to save data header");
    return 0;
  }
  const std::size_t size = static_cast<std::size_t>(bytes);
  const std::size_t written = size ? std::fwrite(data_, 1, size, f.get()) : 0;
  // A write error can show only when the buffered bytes go out.
  if (std::fclose(f.release()) != 0 || written != size) {
    SetLastErrorText("CBArray::Save: Failed to save byte data");
    return 0;
  }
  return 1;
}

int CBArray::Load(const char* path) {
  if (!path || !*path) {
    SetLastErrorText("CBArray::Load: Empty string invalid file name");
    return 0;
  }
  const int fd = OpenForRead(path);
  if (fd < 0) {
    SetLastErrorText("CBArray::Load: Failed to open file \"%s\"", path);
    return 0;
  }
  FdCloser closer(fd);
  HeadReader head(fd);
  // A file loaded before is read with its cells in one call, into cells of the size it had.
  const CellFileShape* shape = FindShape(path);
  std::unique_ptr<std::uint8_t[]> guessed;
  std::int64_t guessedHead = 0;
  if (shape) {
    guessedHead = shape->head;
    guessed.reset(AllocCells(shape->bytes));
    if (guessed) {
      head.ReadFirstWith(guessed.get(), static_cast<std::size_t>(shape->bytes),
                         static_cast<std::size_t>(shape->head));
    }
  }
  const std::int64_t guessedBytes = guessed ? shape->bytes : 0;
  if (!head.Token()) {
    if (head.Folder()) {
      SetLastErrorText("CBArray::Load: Failed to open file \"%s\"", path);
    } else {
      SetLastErrorText("CBArray::Load: Failed to load file type header");
    }
    return 0;
  }
  if (!head.TokenIs(kCellArrayProductWord)) {
    SetLastErrorText("CBArray::Load: Incorrect header");
    return 0;
  }
  head.SkipLine();

  // Height, width and bytes per cell; each must describe an array this engine can hold.
  std::uint64_t size[3];
  for (std::uint64_t& value : size) {
    if (head.Number(&value) != 1) {
      SetLastErrorText("CBArray::Load: Failed to load data header");
      return 0;
    }
  }
  const std::uint64_t height = size[0], width = size[1], bpc = size[2];
  if (height < 1 || height > kMaxCellArraySide || width < 1 || width > kMaxCellArraySide ||
      (bpc != 1 && bpc != 2 && bpc != 4)) {
    SetLastErrorText("CBArray::Load: Failed to load data header");
    return 0;
  }

  bool found = false;
  while (head.Token()) {
    if (head.TokenIs(kCellArrayDataTag)) {
      found = true;
      break;
    }
  }
  if (!found) {
    SetLastErrorText("CBArray::Load: Failed to find data tag");
    return 0;
  }
  head.SkipByte();

  // A file that cannot seek cannot show that it holds every cell; a large count must be held by the file
  // before a byte is allocated for it.
  const std::int64_t bytes = static_cast<std::int64_t>(height * width * bpc);
  if (!head.Seekable() || (bytes > kUncheckedCells && BytesAfter(fd, head.Taken()) < bytes)) {
    SetLastErrorText("CBArray::Load: Failed to load byte data");
    return 0;
  }
  const std::int64_t cellsAt = head.Taken();
  std::unique_ptr<std::uint8_t[]> cells(guessedBytes == bytes ? guessed.release() : AllocCells(bytes));
  guessed.reset();
  if (!cells) {
    SetLastErrorText("CBArray::Load: Failed to resize memory");
    return 0;
  }
  std::int64_t have = 0;
  std::int64_t next = head.ReadOffset();
  if (guessedBytes == bytes && cellsAt == guessedHead && next == guessedHead) {
    // The head ended where it did before: the first read brought the cells with it.
    have = std::min(bytes, static_cast<std::int64_t>(head.CellsRead()));
    next += have;
  } else {
    // The cells the head's last read brought are copied; the rest are read straight into the array.
    const std::size_t buffered = std::min(static_cast<std::size_t>(bytes), head.BufferedSize());
    std::memcpy(cells.get(), head.Buffered(), buffered);
    have = static_cast<std::int64_t>(buffered);
  }
  if (!ReadAt(fd, cells.get() + have, bytes - have, next)) {
    SetLastErrorText("CBArray::Load: Failed to load byte data");
    return 0;
  }
  if (cellsAt <= static_cast<std::int64_t>(kHeadBuffer) && bytes <= kUncheckedCells) KeepShape(path, cellsAt, bytes);
  if (data_ && ByteSize() == bytes) {
    // Same byte size: the cells stay where they are (a lent buffer keeps being used).
    std::memcpy(data_, cells.get(), static_cast<std::size_t>(bytes));
  } else {
    FreeData();
    data_ = cells.release();
    owned_ = true;
  }
  height_ = static_cast<int>(height);
  width_ = static_cast<int>(width);
  bytesPerCell_ = static_cast<int>(bpc);
  return 1;
}

int CBAAdjustAllColors(CBArray* array, int mode, const float* values, const std::uint8_t* key) {
  return AdjustColors("CBAAdjustAllColors", array, mode, values, key, nullptr);
}

int CBAAdjustAllColorsEx(CBArray* array, int mode, const float* values, const std::uint8_t* key,
                         const std::uint8_t* minimum) {
  return AdjustColors("CBAAdjustAllColorsEx", array, mode, values, key, minimum);
}

int CBASetGreyscale(CBArray* array, const float* weights, std::uint8_t key) {
  if (!array || !weights) {
    PrintMessage("ERROR (CBASetGreyscale): Missing param(s)");
    return 0;
  }
  if (array->ByteSize() <= 0) return 1;
  std::uint8_t* cells = array->Data();
  if (!cells) {
    PrintMessage("ERROR (CBASetGreyscale): Could not get array");
    return 0;
  }
  const int bpc = array->BytesPerCell();
  const std::int64_t count = static_cast<std::int64_t>(array->Width()) * array->Height();
  for (std::int64_t n = 0; n < count; ++n) {
    std::uint8_t* cell = cells + n * bpc;
    int used = 0;
    bool allKey = true;
    float sum = 0.0f;
    for (int i = 0; i < bpc; ++i) {
      if (weights[i] < 0.0f) continue;
      ++used;
      sum += weights[i] * static_cast<float>(cell[i]);
      if (cell[i] != key) allKey = false;
    }
    if (allKey) continue;
    std::uint8_t grey = ClampToByte(sum / static_cast<float>(used) + 0.5f, 0.0f);
    // The grey must not turn the cell into the key; at the top of the range it steps down instead.
    if (grey == key) grey = key == 255 ? 254 : static_cast<std::uint8_t>(key + 1);
    for (int i = 0; i < bpc; ++i) {
      if (weights[i] >= 0.0f) cell[i] = grey;
    }
  }
  return 1;
}

float* CBAColorVector(float* out, float red, float green, float blue) {
  if (!out) return out;
  out[0] = blue;
  out[1] = green;
  out[2] = red;
  out[3] = 0.0f;
  return out;
}
