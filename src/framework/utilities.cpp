// Small shared helpers: time seed and text, heap texts, case-insensitive compares, bits, array moves, pixels.
#include "framework/utilities.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/console.h"
#include "framework/random.h"
#include "framework/token_reader.h"
#include "platform/platform.h"

namespace {

// Stateless helpers shared across the framework, apart from LowerCaseScratch, which writes into
// the console's shared line buffer. Most report success as 1 and failure as 0, or hand their
// argument back, and test pointers before using them. The cursor functions move the caller's
// pointer along the text, and their char** overloads run the const char** versions on a copy and
// then apply the distance moved. The public array moves are thin wrappers around one template.
// UtilityBenchmarks stands apart as an interactive console routine.
constexpr int kParseScanLimit = 4096;
constexpr int kLowerCaseScratchLimit = 512;

// Folds only A to Z, whatever the locale. Callers pass bytes as unsigned char, so values above 127
// come through unchanged.
int LowerChar(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// Takes one item out and closes the gap by shifting the items between the two places by one. With
// A B C D, from 0 to 2 gives B C A D, and from 2 to 0 gives C A B D. Indices outside the array
// return 0 and change nothing.
template <typename T>
int MoveArrayItem(T* values, int size, std::uint16_t from, std::uint16_t to) {
  if (!values || from >= size || to >= size) return 0;
  if (from == to) return 1;
  T kept = values[from];
  if (from < to) {
    for (int i = from; i < to; ++i) values[i] = values[i + 1];
  } else {
    for (int i = from; i > to; --i) values[i] = values[i - 1];
  }
  values[to] = kept;
  return 1;
}

}  // namespace

int GetTimeSeed() {
  plat::LocalTime t = plat::Get().GetLocalTime();
  return t.second * t.millisecond;
}

void GetTimeText(char* out, std::size_t size) {
  if (!out || size == 0) return;
  plat::LocalTime t = plat::Get().GetLocalTime();
  std::snprintf(out, size, "H:%d M:%d S:%d MS:%d", t.hour, t.minute, t.second, t.millisecond);
}

// The caller owns the copy. Null input gives null without a message, while a failed allocation
// also prints an error.
char* AllocString(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (!copy) {
    PrintMessage("ERROR (AllocString): Could not allocate memory");
    return nullptr;
  }
  std::memcpy(copy, text, n);
  return copy;
}

int UpdateAllocString(char** text, const char* newText) {
  if (!text || !newText) {
    PrintMessage("ERROR (UpdateAllocString): Missing parameter(s)");
    return 0;
  }
  std::size_t n = std::strlen(newText);
  // Equal lengths reuse the block, so the pointer the caller holds stays the same and the old
  // terminator still fits. memmove allows the two texts to overlap.
  if (*text && std::strlen(*text) == n) {
    if (*text != newText) std::memmove(*text, newText, n);
    return 1;
  }
  std::free(*text);
  *text = nullptr;
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (!copy) {
    PrintMessage("ERROR (UpdateAllocString): Could not allocate memory");
    return 0;
  }
  std::memcpy(copy, newText, n + 1);
  *text = copy;
  return 1;
}

// Writes at most n characters. The target is terminated only when the source is shorter than n,
// which is why LowerCaseScratch adds its own terminator.
void LowerCaseCopy(const char* source, char* target, int n) {
  if (n <= 0 || !target) return;
  if (!source) {
    target[0] = '\0';
    return;
  }
  for (int i = 0; i < n; ++i) {
    target[i] = static_cast<char>(LowerChar(static_cast<unsigned char>(source[i])));
    if (source[i] == '\0') return;
  }
}

// The result lies in a shared buffer, so copy it if it must outlive the next use of that buffer.
// Null text gives an empty string.
char* LowerCaseScratch(const char* text) {
  char* buffer = GetSharedLineBuffer();
  // One character short of the limit, so the copy always ends terminated.
  LowerCaseCopy(text, buffer, kLowerCaseScratchLimit - 1);
  buffer[kLowerCaseScratchLimit - 1] = '\0';
  return buffer;
}

// With n of 0 or less the whole texts are compared; otherwise at most n characters. "ABc" and
// "abD" are equal for n = 2 but not for n = 3. Null on either side counts as unequal.
int EqualNoCaseN(const char* a, const char* b, int n) {
  if (!a || !b) return 0;
  for (int i = 0; n <= 0 || i < n; ++i) {
    if (LowerChar(static_cast<unsigned char>(a[i])) != LowerChar(static_cast<unsigned char>(b[i]))) return 0;
    if (a[i] == '\0') return 1;
  }
  return 1;
}

void SkipSpaces(const char** cursor, int max) {
  if (!cursor || !*cursor) return;
  for (int i = 0; i < max && **cursor == ' '; ++i) ++*cursor;
}

void SkipSpaces(char** cursor, int max) {
  if (!cursor) return;
  const char* c = *cursor;
  SkipSpaces(&c, max);
  *cursor += c - *cursor;
}

int IsDigitChar(int c) { return c >= '0' && c <= '9'; }

// Leading spaces and the word share one scan limit. A word too long for the buffer is cut, yet the
// cursor still passes all of it: "  north 5" with wordSize 4 gives "nor" and leaves the cursor at
// the space before 5. At the end of a line the result is still 1 with an empty word, and the
// cursor stays on the line break.
int ParseStringArg(const char** cursor, char* word, std::size_t wordSize) {
  if (!cursor || !*cursor || !word || wordSize == 0) {
    PrintMessage("ERROR (ParseStringArg): Missing param(s)");
    return 0;
  }
  const char* c = *cursor;
  int scanned = 0;
  while (scanned < kParseScanLimit && *c == ' ') {
    ++c;
    ++scanned;
  }
  std::size_t length = 0;
  while (scanned < kParseScanLimit && *c != '\0' && *c != '\n' && *c != '\r' && *c != ' ') {
    if (length + 1 < wordSize) word[length++] = *c;
    ++c;
    ++scanned;
  }
  word[length] = '\0';
  *cursor = c;
  return 1;
}

int ParseStringArg(char** cursor, char* word, std::size_t wordSize) {
  if (!cursor) return ParseStringArg(static_cast<const char**>(nullptr), word, wordSize);
  const char* c = *cursor;
  int result = ParseStringArg(&c, word, wordSize);
  if (*cursor) *cursor += c - *cursor;
  return result;
}

// Keys outside 32 to 126 lose their low byte and keep the higher bits: 13 becomes 0 and 0x10D
// becomes 0x100.
int FilterPrintableKey(int key) { return (key >= 32 && key <= 126) ? key : (key & ~0xFF); }

std::uint8_t* SetBits(std::uint8_t* value, std::uint8_t mask, int on) {
  if (!value) return value;
  if (on) {
    *value = static_cast<std::uint8_t>(*value | mask);
  } else {
    *value = static_cast<std::uint8_t>(*value & ~mask);
  }
  return value;
}

int TestBits(int value, int mask) { return (value & mask & 0xFF) != 0 ? 1 : 0; }

// Sets bits low to high inclusive: 2 and 4 give 32 - 4 = 0x1C. High is clamped to 0..7 first, so a
// low above it falls back to that single bit.
std::uint8_t BitRangeMask(int low, int high) {
  if (high > 7) high = 7;
  if (high < 0) high = 0;
  if (low > high) low = high;
  if (low < 0) low = 0;
  return static_cast<std::uint8_t>((1 << (high + 1)) - (1 << low));
}

// Tries m / i for rising i, which yields the divisors of the smaller number from largest to
// smallest, so the first that divides both is the answer. For 12 and 18 it tries 12, then returns
// 6. Zero or negative input gives 1.
int GreatestCommonDivisor(int a, int b) {
  int m = a < b ? a : b;
  if (m <= 0) return 1;
  for (int i = 1; i <= m; ++i) {
    int d = m / i;
    if (a % d == 0 && b % d == 0) return d;
  }
  return 1;
}

int MoveShortArrayItem(std::int16_t* values, int size, std::uint16_t from, std::uint16_t to) {
  return MoveArrayItem(values, size, from, to);
}

int MoveShortArrayItem(std::uint16_t* values, int size, std::uint16_t from, std::uint16_t to) {
  return MoveArrayItem(values, size, from, to);
}

int MoveIntArrayItem(std::int32_t* values, int size, std::uint16_t from, std::uint16_t to) {
  return MoveArrayItem(values, size, from, to);
}

std::uint8_t* PackRGBPixel(std::uint8_t* cell, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  if (!cell) return cell;
  cell[0] = blue;
  cell[1] = green;
  cell[2] = red;
  cell[3] = 0;
  return cell;
}

void UnpackRGBPixel(std::uint32_t pixel, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue) {
  if (red) *red = static_cast<std::uint8_t>(pixel >> 16);
  if (green) *green = static_cast<std::uint8_t>(pixel >> 8);
  if (blue) *blue = static_cast<std::uint8_t>(pixel);
}

int CellEqualsValue(int x, int y, const std::uint8_t* value, const std::uint8_t* cells, int width, int height,
                    int bytesPerCell) {
  if (!value || !cells || bytesPerCell <= 0) return 0;
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Cells lie row by row: x = 2, y = 1 in a width of 10 with 4 bytes each starts at byte 48.
  std::size_t offset = (static_cast<std::size_t>(y) * width + x) * bytesPerCell;
  return std::memcmp(cells + offset, value, bytesPerCell) == 0 ? 1 : 0;
}

int UtilityBenchmarks() {
  PrintMessage("*** Utility Benchmarks ***");
  PrintMessage("1) Random number generator");
  PrintMessageInline("Choice: ");
  std::int32_t choice = 0;
  if (!InputInt(&choice) || choice != 1) return 1;

  std::int32_t iterations = 0, minRoll = 0, maxRoll = 0;
  PrintMessageInline("Iterations? ");
  if (!InputInt(&iterations)) return 1;
  if (iterations <= 0) {
    PrintMessage("Out of range");
    return 1;
  }
  PrintMessageInline("Min roll? ");
  if (!InputInt(&minRoll)) return 1;
  if (minRoll < 0) {
    PrintMessage("Out of range");
    return 1;
  }
  PrintMessageInline("Max roll? ");
  if (!InputInt(&maxRoll)) return 1;
  if (minRoll >= maxRoll) {
    PrintMessage("Max must be greater than min");
    return 1;
  }

  // One 16-bit counter per value; the range is bounded so the counters fit in memory.
  std::int64_t span = static_cast<std::int64_t>(maxRoll) - minRoll + 1;
  // The span is computed in 64 bits because 0 to the largest int would overflow 32. Failing to get
  // the counters is the one case that returns 0.
  std::vector<std::uint16_t> counts;
  try {
    counts.resize(static_cast<std::size_t>(span));
  } catch (...) {
    return 0;
  }
  do {
    std::fill(counts.begin(), counts.end(), 0);
    int lowest = maxRoll, highest = minRoll;
    for (std::int32_t i = 0; i < iterations; ++i) {
      int r = RandomInt(minRoll, maxRoll);
      // Must come before the count, since the roll is used as an index.
      if (r < minRoll || r > maxRoll) {
        PrintMessage("A result was out of range: %d", r);
        return 1;
      }
      ++counts[static_cast<std::size_t>(r - minRoll)];
      if (r < lowest) lowest = r;
      if (r > highest) highest = r;
    }
    PrintMessage("Results:");
    // A 64-bit counter lets the loop end even when maxRoll is the largest int.
    for (std::int64_t v = minRoll; v <= maxRoll; ++v) {
      PrintMessageInline("%d: %d  ", static_cast<int>(v), counts[static_cast<std::size_t>(v - minRoll)]);
    }
    PrintLineEnd();
    PrintMessage("Lowest: %d, Highest: %d", lowest, highest);
    PrintMessageInline("Again? ");
  } while (GetYesNo());
  return 1;
}
