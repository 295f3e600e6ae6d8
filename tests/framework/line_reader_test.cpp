// The bounded line reader under each file's line-end rule.
#include "framework/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Reads the bytes back through a real file until the reader reports no more lines. The temporary
// file is binary, so carriage returns arrive as written, and it has to be rewound because writing
// left the position at its end.
std::vector<std::string> Lines(const std::string& bytes, const CLineReadRules& rules) {
  std::FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  std::vector<std::string> lines;
  std::string line;
  while (ReadBoundedLine(f, &line, rules)) lines.push_back(line);
  std::fclose(f);
  return lines;
}

TEST(LineReaderTest, EachRuleEndsAndCutsLinesItsOwnWay) {
  // Keeps three characters and drops a carriage return. In "abc\r\n" the return is the fourth
  // character, so it goes with the cut rest.
  constexpr CLineReadRules kShortCrLf{3, true};
  struct Case {
    const char* name;
    std::string bytes;
    const CLineReadRules* rules;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"crlf drops the \\r", "a\r\nb", &kCrLfLines, {"a", "b"}},
      {"raw keeps it", "a\r\nb", &kRawLines, {"a\r", "b"}},
      {"only one \\r is dropped", "a\r\r\n", &kCrLfLines, {"a\r"}},
      {"empty lines count, the end after a \\n adds none", "\n\n", &kCrLfLines, {"", ""}},
      {"an empty file has no line", "", &kRawLines, {}},
      {"a long line is cut and its rest dropped", "abcdef\nx", &kShortCrLf, {"abc", "x"}},
      {"a \\r past the cut stays unseen", "abc\r\n", &kShortCrLf, {"abc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lines(c.bytes, *c.rules), c.lines);
  }
  // The standard rules cut as well: 4095 of 5000 characters stay.
  EXPECT_EQ(Lines(std::string(5000, 'a'), kCrLfLines)[0].size(), 4095u);
}

}  // namespace
