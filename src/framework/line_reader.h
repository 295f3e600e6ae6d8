// The one bounded reader of whole lines, with each file's line-end rule named.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

struct CLineReadRules {
  // A longer line is cut here; the rest of it is read and dropped.
  std::size_t maxLength = 4095;
  // One "\r" ending the kept text is dropped, so "\r\n" ends a line like "\n".
  bool dropCarriageReturn = true;
};

// The main configuration and the tile-set file.
inline constexpr CLineReadRules kCrLfLines{};
// The map-set file, whose blanks take the "\r" in.
inline constexpr CLineReadRules kRawLines{4095, false};

// One line without its "\n"; false only when the file ends before any character of it.
bool ReadBoundedLine(std::FILE* file, std::string* line, const CLineReadRules& rules);
