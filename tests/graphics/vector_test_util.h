// Shared helpers of the vector tests: sets loaded from text, images written as files, targets read as art.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/cell_array.h"
#include "graphics/vector_frame_file.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace vectortest {

// One character per pixel: '.' black, 'W' white, 'R' red, 'G' green, 'B' blue, '?' anything else.
inline char PixelChar(const std::uint8_t* p) {
  struct Row {
    std::uint8_t b, g, r;
    char c;
  };
  static constexpr Row kColours[] = {
      {0, 0, 0, '.'}, {255, 255, 255, 'W'}, {0, 0, 255, 'R'}, {0, 255, 0, 'G'}, {255, 0, 0, 'B'}};
  for (const Row& row : kColours) {
    if (p[0] == row.b && p[1] == row.g && p[2] == row.r) return row.c;
  }
  return '?';
}

// Row 0 first (stored order), one line per row.
inline std::string Art(const CBArray& image) {
  std::string out;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      out += PixelChar(image.Data() + 4 * (x + y * image.Width()));
    }
    out += '\n';
  }
  return out;
}

inline std::unique_ptr<CBArray> BlackImage(int w, int h) {
  auto image = std::make_unique<CBArray>();
  image->Create(w, h, 4);
  image->Fill(0);
  return image;
}

// A solid image file of one colour (red, green, blue).
inline void WriteImage(const TempDir& dir, const std::string& name, int w, int h, std::uint8_t r, std::uint8_t g,
                       std::uint8_t b, int bpc = 4) {
  CBArray a;
  ASSERT_EQ(a.Create(w, h, bpc), 1);
  for (int i = 0; i < w * h; ++i) {
    std::uint8_t* p = a.Data() + i * bpc;
    for (int k = 0; k < bpc; ++k) p[k] = 0;
    if (bpc >= 3) {
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  }
  ASSERT_EQ(a.Save(dir.Path(name).c_str()), 1);
}

// Loads "VFSET.dat" written from text; what the console prints (no display is current) into log.
inline std::unique_ptr<CVFrameSet> LoadFrames(const TempDir& dir, const std::string& text, std::string* log = nullptr,
                                              const CVFrameLoadStart* start = nullptr) {
  dir.Write("VFSET.dat", text);
  ConsoleCapture capture;
  CVFrameSet* set = LoadCreateVFrameSet(dir.Path().c_str(), "VFSET.dat", start);
  const std::string captured = capture.Take();
  if (log) *log = captured;
  // A start set comes back as it went in; only a new set is the caller's to free.
  if (start && set == start->set) return nullptr;
  return std::unique_ptr<CVFrameSet>(set);
}

}  // namespace vectortest
