// Tests of script lines: owned argument slots.
#include "script/script_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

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
