// Tests of the command-name table.
#include "script/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Checks the table that links script words to command codes, and the lookups in both directions.
// Words must be unique and match exactly, while a code may have two words, so going from word to
// code and back can give a different word. Unknown words give 0 and unused codes give null.
TEST(CommandTable, HoldsEveryCodeButNinetyNineWithTwoAliases) {
  auto table = GetScriptCommandTable();
  EXPECT_EQ(table.size(), 187u);
  std::set<int> codes;
  std::set<std::string> names;
  for (const CScriptCommandName& row : table) {
    codes.insert(row.code);
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    // Every word finds its own code: no word is shadowed by an earlier one.
    EXPECT_EQ(GetScriptCommandCode(row.name), row.code) << row.name;
  }
  // Two codes have a second word, hence 187 rows for 185 codes.
  EXPECT_EQ(codes.size(), 185u);
  EXPECT_EQ(codes.count(99), 0u);
  // The set is sorted, so these are the lowest and highest codes. With 185 distinct values between
  // 1 and 186 and 99 absent, no other code can be missing.
  EXPECT_EQ(*codes.begin(), 1);
  EXPECT_EQ(*codes.rbegin(), 186);
}

TEST(CommandTable, LooksWordsUpExactly) {
  struct Case {
    const char* word;
    int code;
  } cases[] = {
      {"NOOP", 1},    {"PING", 22},      {"M", 6},          {"Message", 6},   {"CM", 23},
      {"CMessage", 23}, {"ScriptVal", 98}, {"StartCircleIterator", 100}, {"Party", 185}, {"Test", 186},
      {"message", 0}, {"MESSAGE", 0},    {"Messag", 0},     {"Message ", 0},  {"", 0},
      {"noop", 0},
  };
  // Case, a missing letter and a trailing blank each spoil the match.
  for (const Case& c : cases) EXPECT_EQ(GetScriptCommandCode(c.word), c.code) << c.word;
  EXPECT_EQ(GetScriptCommandCode(nullptr), 0);
}

TEST(CommandTable, BuiltInRangeIsOneToTwentyTwo) {
  EXPECT_FALSE(IsBuiltInScriptCode(0));
  EXPECT_TRUE(IsBuiltInScriptCode(1));
  EXPECT_TRUE(IsBuiltInScriptCode(22));
  // CM has code 23, the first one past the built-in range.
  EXPECT_FALSE(IsBuiltInScriptCode(GetScriptCommandCode("CM")));
}

TEST(CommandTable, NamesACodeByItsLongerWord) {
  struct Case {
    std::uint16_t code;
    const char* name;
  } cases[] = {
      {kCmdMessage, "Message"}, {kCmdCMessage, "CMessage"}, {kCmdPing, "PING"}, {kCmdTeleport, "Teleport"},
      {kCmdScriptVal, "ScriptVal"}, {kCmdStartCircleIterator, "StartCircleIterator"}, {kCmdTest, "Test"},
      {0, nullptr}, {99, nullptr}, {187, nullptr},
  };
  for (const Case& c : cases) {
    const char* name = GetScriptCommandName(c.code);
    if (!c.name) {
      EXPECT_EQ(name, nullptr) << c.code;
    } else {
      EXPECT_STREQ(name, c.name) << c.code;
    }
  }
  // Every code reads back through its name.
  for (const CScriptCommandName& row : GetScriptCommandTable()) {
    // Codes are compared, not words: the row for M gives 6, which reads back as "Message" and
    // again as 6.
    EXPECT_EQ(GetScriptCommandCode(GetScriptCommandName(row.code)), row.code) << row.name;
  }
}
