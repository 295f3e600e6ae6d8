// Typed definition lists: each kind's lookup answers its own kind only.
#include "data/definition_list.h"

#include <gtest/gtest.h>

namespace {

// One list holding one definition of every kind, at IDs 1 to 5, as a list filled by hand might.
class DefinitionListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(list_.Init(6), 1);
    CGDef* defs[] = {new CGCreatureDef(), new CGNPCDef(), new CGLocationDef(), new CGVehicleDef(), new CGItemDef()};
    for (int i = 0; i < 5; ++i) list_.SetAt(i + 1, defs[i]);
  }
  void TearDown() override {
    for (int id = 1; id <= list_.GetCount(); ++id) DiscardDef(static_cast<CGDef*>(list_.Get(id)));
  }
  CVPList list_;
};

TEST_F(DefinitionListTest, ALookupOfAnotherKindAnswersNull) {
  // The ID that holds each kind; every typed lookup must answer only its own, and null around the list.
  const std::uint16_t creature = 1, npc = 2, location = 3, vehicle = 4, item = 5;
  for (std::uint16_t id = 0; id <= 7; ++id) {
    SCOPED_TRACE(id);
    const CGDef* at = id >= 1 && id <= 6 ? static_cast<CGDef*>(list_.Get(id)) : nullptr;
    EXPECT_EQ(CCreatureDefList(&list_).Get(id), id == creature ? at : nullptr);
    EXPECT_EQ(CNPCDefList(&list_).Get(id), id == npc ? at : nullptr);
    EXPECT_EQ(CLocationDefList(&list_).Get(id), id == location ? at : nullptr);
    EXPECT_EQ(CVehicleDefList(&list_).Get(id), id == vehicle ? at : nullptr);
    EXPECT_EQ(CItemDefList(&list_).Get(id), id == item ? at : nullptr);
    // The named lookups keep the same rule.
    EXPECT_EQ(GetCreatureDef(&list_, id), id == creature ? at : nullptr);
    EXPECT_EQ(GetNPCDef(&list_, id), id == npc ? at : nullptr);
    EXPECT_EQ(GetLocationDef(&list_, id), id == location ? at : nullptr);
    EXPECT_EQ(GetVehicleDef(&list_, id), id == vehicle ? at : nullptr);
    EXPECT_EQ(GetItemDef(&list_, id), id == item ? at : nullptr);
  }
  EXPECT_EQ(CCreatureDefList(&list_).GetCount(), 6);
  EXPECT_EQ(CCreatureDefList(nullptr).Get(1), nullptr);
  EXPECT_EQ(CCreatureDefList(nullptr).GetCount(), 0);
}

}  // namespace
