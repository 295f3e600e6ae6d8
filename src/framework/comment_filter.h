// The comment rules of the data files: "#" lines, "/*" ... "*/" blocks and header lines, told apart by one
// filter that every reading loop asks before it looks at a token.
#pragma once

#include <string_view>

struct CCommentRules {
  // A token that begins with "#" comments out its line.
  bool hash = true;
  // The header line's first word comments out its line.
  bool headerWord = true;
};

// The token reader, the keyword search and the object definitions' section.
inline constexpr CCommentRules kDataFileComments{};
// "#" lines and blocks, no header word: the main configuration and the object definitions.
inline constexpr CCommentRules kHashComments{true, false};
// Scripts know only blocks.
inline constexpr CCommentRules kBlockComments{false, false};

// Whether a line is comment follows from its first token ("/*" and "*/" must stand alone); the caller then
// passes over the rest of the line. The filter remembers an open block from line to line.
class CCommentFilter {
 public:
  explicit CCommentFilter(const CCommentRules& rules = kDataFileComments) : rules_(rules) {}

  // True when the line of this token is comment (inside a block, or opening or closing one).
  bool IsComment(std::string_view token);
  bool InBlock() const { return inBlock_; }

 private:
  CCommentRules rules_;
  bool inBlock_ = false;
};
