// The comment rules of the data files: "#" lines, "/*" ... "*/" blocks and header lines.
#include "framework/comment_filter.h"

#include "framework/token_reader.h"

bool CCommentFilter::IsComment(std::string_view token) {
  if (inBlock_) {
    if (token == "*/") inBlock_ = false;
    return true;
  }
  if (token == "/*") {
    inBlock_ = true;
    return true;
  }
  if (rules_.hash && !token.empty() && token[0] == '#') return true;
  return rules_.headerWord && token == kProductWord;
}
