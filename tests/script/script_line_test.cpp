// Tests of script lines: owned argument slots.
#include "script/script_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/command_table.h"
#include "script/script_loader.h"

TEST(ScriptLine, SlotsAreBoundedByTheCount) {
  CScriptLine line;
  EXPECT_EQ(line.GetScriptLineArgCount(), 0);
  EXPECT_EQ(line.GetScriptLineArg(0), nullptr);
  ASSERT_EQ(line.AllocScriptLineArgs(2), 1);
  EXPECT_EQ(line.GetScriptLineArgCount(), 2);
  EXPECT_EQ(line.GetScriptLineArg(0), nullptr);  // empty slot
  EXPECT_EQ(line.GetScriptLineArg(2), nullptr);
  EXPECT_EQ(line.GetScriptLineArg(-1), nullptr);

  char* mine = CopyScriptText("kept");
  EXPECT_EQ(line.SetScriptLineArg(2, mine), 0);  // refused: the caller keeps it
  std::free(mine);
  EXPECT_EQ(line.SetScriptLineArgCopy(5, "x"), 0);
  EXPECT_EQ(line.AllocScriptLineArgs(0), 1);
  EXPECT_EQ(line.GetScriptLineArgCount(), 0);
}

TEST(ScriptLine, OwnsReplacesAndDetachesTexts) {
  CScriptLine line;
  ASSERT_EQ(line.AllocScriptLineArgs(2), 1);
  ASSERT_EQ(line.SetScriptLineArg(0, CopyScriptText("one")), 1);
  ASSERT_EQ(line.SetScriptLineArg(0, CopyScriptText("two")), 1);  // the old text is freed
  const char* outside = "three";
  ASSERT_EQ(line.SetScriptLineArgCopy(1, outside), 1);
  EXPECT_NE(line.GetScriptLineArg(1), outside);
  EXPECT_STREQ(line.GetScriptLineArg(1), "three");
  ASSERT_EQ(line.SetScriptLineArgCopy(1, nullptr), 1);
  EXPECT_EQ(line.GetScriptLineArg(1), nullptr);

  char* taken = line.DetachScriptLineArg(0);
  EXPECT_STREQ(taken, "two");
  EXPECT_EQ(line.GetScriptLineArg(0), nullptr);
  std::free(taken);
  EXPECT_EQ(line.DetachScriptLineArg(2), nullptr);

  line.code = 6;
  line.ClearScriptLine();
  EXPECT_EQ(line.code, 0);
  EXPECT_EQ(line.GetScriptLineArgCount(), 0);
}

TEST(ScriptLine, AFailedAllocationLeavesNoCount) {
  CScriptLine line;
  ASSERT_EQ(line.AllocScriptLineArgs(3), 1);
  EXPECT_EQ(line.AllocScriptLineArgs(-1), 0);
  EXPECT_EQ(line.GetScriptLineArgCount(), 0);
  EXPECT_EQ(line.AllocScriptLineArgs(40000), 0);  // past what the 16-bit count holds
  EXPECT_EQ(line.GetScriptLineArgCount(), 0);
  EXPECT_EQ(line.GetScriptLineArg(0), nullptr);
}

TEST(ScriptLine, ATypedLineGivesItsCommandAndArguments) {
  struct Case {
    const char* text;
    int result;
    std::uint16_t code;
    std::vector<std::string> args;
  };
  const std::string longWord(kMaxScriptArgLength + 10, 'w');
  const Case cases[] = {
      {"Message hello world", 1, kCmdMessage, {"hello", "world"}},
      {"  CM \"two words\"  x\t\"open to the end", 1, kCmdCMessage, {"two words", "x", "open to the end"}},
      {"M \"\" a\"b", 1, kCmdMessage, {"\"\"", "a\"b"}},
      {"M first\nsecond", 1, kCmdMessage, {"first"}},
      {"Nonsense 1", 1, 0, {"1"}},  // the executor reports the unknown code
      {"M", 1, kCmdMessage, {}},
      {" \t ", 0, 0, {}},
      {"", 0, 0, {}},
      {nullptr, 0, 0, {}},
  };
  for (const Case& c : cases) {
    CScriptLine line;
    line.code = 99;
    EXPECT_EQ(ParseScriptLineText(c.text, &line), c.result) << (c.text ? c.text : "null");
    EXPECT_EQ(line.code, c.code) << (c.text ? c.text : "null");
    std::vector<std::string> args;
    for (int i = 0; i < line.GetScriptLineArgCount(); ++i) args.emplace_back(line.GetScriptLineArg(i));
    EXPECT_EQ(args, c.args) << (c.text ? c.text : "null");
  }
  // Bounded: an argument is cut to what a statement keeps, and a line keeps at most its number of arguments.
  CScriptLine line;
  std::string name;
  std::string many = "M";
  for (int i = 0; i < kMaxScriptArgs + 5; ++i) many += " a";
  ASSERT_EQ(ParseScriptLineText(many.c_str(), &line, &name), 1);
  EXPECT_EQ(name, "M");
  EXPECT_EQ(line.GetScriptLineArgCount(), kMaxScriptArgs);
  ASSERT_EQ(ParseScriptLineText(("Bogus " + longWord).c_str(), &line, &name), 1);
  EXPECT_EQ(name, "Bogus");
  EXPECT_EQ(std::string(line.GetScriptLineArg(0)).size(), static_cast<std::size_t>(kMaxScriptArgLength));
}
