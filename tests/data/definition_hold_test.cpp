// Held definitions: the hold is released when the holder goes, moved with it, and taken again by a copy.
#include "data/definition_hold.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// A creature definition that owns a character record tells, through the installed deleter, when it is freed.
int g_freed = 0;
char g_pcToken;
void CountFreedPC(CGPC*) { ++g_freed; }

class DefinitionHoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_freed = 0;
    SetPCRecordDeleter(CountFreedPC);
  }
  void TearDown() override { SetPCRecordDeleter(nullptr); }
  static CGCreatureDef* Traced() {
    auto* def = new CGCreatureDef();
    def->pc = reinterpret_cast<CGPC*>(&g_pcToken);
    def->defFlags = kDefFlagOwnsPC;
    return def;
  }
};

TEST_F(DefinitionHoldTest, TheHoldEndsWithTheHoldersScope) {
  CGCreatureDef* def = Traced();
  {
    CDefHold<CGCreatureDef> hold(def);
    EXPECT_EQ(def->holds.count, 1);
    EXPECT_EQ(hold.get(), def);
    DiscardDef(def);  // the list lets it go while it is held
    EXPECT_EQ(g_freed, 0);
  }
  EXPECT_EQ(g_freed, 1);

  // A definition its list keeps only loses the count.
  CGCreatureDef kept;
  {
    CDefHold<CGDef> hold(&kept);
    CDefHold<CGDef> again(&kept);
    EXPECT_EQ(kept.holds.count, 2);
  }
  EXPECT_EQ(kept.holds.count, 0);
}

TEST_F(DefinitionHoldTest, MovingHandsTheHoldOver) {
  CGCreatureDef* def = Traced();
  CDefHold<CGCreatureDef> first(def);
  CDefHold<CGCreatureDef> second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), def);
  EXPECT_EQ(def->holds.count, 1);
  DiscardDef(def);

  // Moving onto a holder releases what it held: here the last hold of a discarded definition.
  CGCreatureDef other;
  CDefHold<CGCreatureDef> third(&other);
  second = std::move(third);
  EXPECT_EQ(g_freed, 1);
  EXPECT_EQ(second.get(), &other);
  EXPECT_EQ(other.holds.count, 1);
  second = CDefHold<CGCreatureDef>();
  EXPECT_EQ(other.holds.count, 0);
}

TEST_F(DefinitionHoldTest, ACopyTakesAHoldOfItsOwn) {
  CGCreatureDef other;  // outlives every holder below
  CGCreatureDef* def = Traced();
  auto first = std::make_unique<CDefHold<CGCreatureDef>>(def);
  CDefHold<CGCreatureDef> copy(*first);
  EXPECT_EQ(def->holds.count, 2);
  DiscardDef(def);
  first.reset();
  EXPECT_EQ(g_freed, 0);  // the copy still holds it
  EXPECT_EQ(copy.get(), def);

  // Assigning a copy releases what the holder held; assigning the holder to itself keeps it.
  CDefHold<CGCreatureDef> another(&other);
  copy = another;
  EXPECT_EQ(g_freed, 1);
  EXPECT_EQ(other.holds.count, 2);
  const CDefHold<CGCreatureDef>& same = copy;
  copy = same;
  EXPECT_EQ(other.holds.count, 2);
}

TEST_F(DefinitionHoldTest, ResetToTheSameDefinitionKeepsIt) {
  CGCreatureDef* def = Traced();
  CDefHold<CGCreatureDef> hold(def);
  DiscardDef(def);
  hold.reset(def);
  EXPECT_EQ(g_freed, 0);
  EXPECT_EQ(def->holds.count, 1);
  hold.reset();
  EXPECT_EQ(g_freed, 1);
  EXPECT_FALSE(hold);
}

}  // namespace
