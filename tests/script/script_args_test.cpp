// Tests of the argument cursor and of decimal argument reading.
#include "script/script_args.h"

#include <gtest/gtest.h>

#include "fake_script_console.h"
#include "script/script_line.h"

namespace {

// Fills script lines with arguments and reads them through a cursor, whose index is owned by the
// caller and names the last argument consumed. Each read moves it forward first, and checks leave
// it alone. The number reader is tested on its own with text that is malformed or out of range.
void FillLine(CScriptLine* line, std::initializer_list<const char*> args) {
  ASSERT_EQ(line->AllocScriptLineArgs(static_cast<int>(args.size())), 1);
  int i = 0;
  for (const char* a : args) line->SetScriptLineArgCopy(i++, a);
}

}  // namespace

TEST(ScriptArgs, CursorWalksOptionValues) {
  FakeScriptConsole console;
  CScriptLine line;
  FillLine(&line, {"-A", "-B", "7", "last"});
  std::int32_t index = 2;
  CScriptArgs args;
  args.SetArgReader("Give", line.GetScriptLineArgCount(), &line, &index);

  // The index 2 stands on "7", so of four arguments only "last" remains: asking for one succeeds
  // and asking for two fails.
  EXPECT_EQ(args.CheckArgsLeft("-X", 1), 1);
  EXPECT_EQ(console.out, "");
  EXPECT_EQ(args.CheckArgsLeft("-X", 2), 0);
  EXPECT_EQ(console.out, "SCRIPT ERROR (Give -X): Argument underrun\n");
  EXPECT_EQ(index, 2);

  console.out.clear();
  const char* text = nullptr;
  EXPECT_EQ(args.GetNextArgString("-X", &text), 1);
  EXPECT_STREQ(text, "last");
  EXPECT_EQ(index, 3);
  EXPECT_EQ(args.GetNextArgString("-X", &text), 0);
  EXPECT_EQ(console.out, "SCRIPT ERROR (Give -X): Argument underrun\n");

  index = 1;
  std::int32_t value = 0;
  EXPECT_EQ(args.GetNextArgInt("-B", &value), 1);
  EXPECT_EQ(value, 7);
  // A null option name and a count of 0 are refused as such; the index is 2 here, so an argument
  // is still left.
  EXPECT_EQ(args.CheckArgsLeft(nullptr, 1), 0);
  EXPECT_EQ(args.CheckArgsLeft("-X", 0), 0);
  EXPECT_EQ(args.GetNextArgString(nullptr, &text), 0);
}

TEST(ScriptArgs, UncheckedReadNeverLeavesTheSlots) {
  CScriptLine line;
  FillLine(&line, {"5"});
  // One before the first slot, so that the first read lands on slot 0. The second read is past the
  // end and gives 0.
  std::int32_t index = -1;
  CScriptArgs args;
  args.SetArgReader("Set", 1, &line, &index);
  EXPECT_EQ(args.GetNextArgIntUnchecked(), 5);
  EXPECT_EQ(args.GetNextArgIntUnchecked(), 0);
}

TEST(ScriptArgs, TextToIntFollowsAtoiWithoutOverflow) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"12", 12},          {"  -7", -7},          {"+3", 3},         {"12abc", 12},
      {"abc", 0},          {"", 0},               {"- 5", 0},        {"\t42", 42},
      {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"-2147483648", INT32_MIN},
      {"99999999999999999999999", 2147483647}, {"-99999999999999999999", INT32_MIN},
  };
  // Leading blanks and one sign are accepted and reading stops at the first other character.
  // Values beyond 32 bits stick at the nearest limit, so 2147483648 gives 2147483647.
  for (const Case& c : cases) EXPECT_EQ(ScriptTextToInt(c.text), c.value) << c.text;
  EXPECT_EQ(ScriptTextToInt(nullptr), 0);
}
