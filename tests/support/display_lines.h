// Test support: the lines a text display holds, as text to compare.
#pragma once

#include <string>
#include <vector>

#include "framework/text_display.h"

// The display's first count ring lines (all by default), trailing blanks cut.
inline std::vector<std::string> DisplayLines(const CTextDisplay& display, int count = -1) {
  if (count < 0 || count > display.ringLines) count = display.ringLines;
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    std::string line(display.RingLine(i), static_cast<std::size_t>(display.columns));
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// The lines that hold anything, each ended by "\n".
inline std::string ShownText(const CTextDisplay& display) {
  std::string all;
  for (const std::string& line : DisplayLines(display)) {
    if (!line.empty()) all += line + "\n";
  }
  return all;
}
