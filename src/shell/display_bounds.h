// Bounds on the window and display sizes "main.cfg" may ask for, and the checked pixel arithmetic behind them,
// so that no setting sizes a buffer beyond any display or overflows a layout computation.
#pragma once

#include <cstdint>
#include <initializer_list>

// A side of the main window or of a display in it, in pixels: more than any screen shows.
inline constexpr std::int32_t kMaxWindowSide = 16384;
// A side of the overhead display, in cells: the widest window filled with frames of 8 pixels.
inline constexpr std::int32_t kMaxScreenCells = kMaxWindowSide / 8;

// The product of the factors when its magnitude stays within kMaxWindowSide; false (out untouched) otherwise.
bool PixelExtent(std::initializer_list<std::int32_t> factors, std::int32_t* out);
// A pixel count worked out in single precision, truncated towards zero, when its magnitude stays within
// kMaxWindowSide; false (out untouched) otherwise, also for a value that is not a number.
bool TruncatedPixels(float value, std::int32_t* out);
