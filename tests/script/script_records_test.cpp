// Tests of the small script records: the owned text and the zoom-map start options.
#include "script/script_records.h"

#include <gtest/gtest.h>

#include "fake_script_console.h"

TEST(ScriptRecords, StringObjectKeepsItsFirstText) {
  FakeScriptConsole console;
  CStringObject object;
  EXPECT_EQ(object.Get(), nullptr);
  const char* first = object.Alloc("first");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "first");
  EXPECT_EQ(object.Alloc("second"), nullptr);
  EXPECT_EQ(console.out, "ERROR (CStringObject::Alloc): Value already set\n");
  EXPECT_STREQ(object.Get(), "first");
}

TEST(ScriptRecords, StartOptionsClear) {
  CGZMStartOpts opts{1, 7};
  InitZMStartOptions(&opts);
  EXPECT_EQ(opts.noRedraw, 0);
  EXPECT_EQ(opts.enemyTerrain, 0);
  CGDynZMStartOpts dyn{1};
  InitDynamicZMStartOptions(&dyn);
  EXPECT_EQ(dyn.noRedraw, 0);
  CScriptKeyword keyword;
  EXPECT_TRUE(keyword.text.empty());
  EXPECT_EQ(keyword.tag, 0);
}
