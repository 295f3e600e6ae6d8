// The comment filter under each file's comment rules.
#include "framework/comment_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/token_reader.h"

namespace {

TEST(CommentFilterTest, LinesThatAreCommentUnderEachRuleSet) {
  // The first tokens of successive lines; true where the line is comment.
  struct Case {
    const char* name;
    const CCommentRules* rules;
    std::vector<bool> comment;
  };
  const char* const tokens[] = {"#x", kProductWord, "/*", "KEY", "*/", "KEY", "*/", "/**/"};
  const Case cases[] = {
      {"data files", &kDataFileComments, {true, true, true, true, true, false, false, false}},
      {"hash only", &kHashComments, {true, false, true, true, true, false, false, false}},
      {"blocks only", &kBlockComments, {false, false, true, true, true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCommentFilter filter(*c.rules);
    for (std::size_t i = 0; i < c.comment.size(); ++i) EXPECT_EQ(filter.IsComment(tokens[i]), c.comment[i]) << i;
    EXPECT_FALSE(filter.InBlock());
  }
}

}  // namespace
