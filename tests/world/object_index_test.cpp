// The object index: entries pushed with their overlay tiles, and the cell redrawn from what is left on it.
#include <gtest/gtest.h>

#include "world/world_fixture.h"

namespace {

using namespace worldtest;

class ObjectIndexTest : public WorldTest {};

TEST_F(ObjectIndexTest, TheCellShowsItsTopObjectAndWhatIsLeftWhenOneGoes) {
  InstallMap(10, 5);
  AddCreatureDef(1, kFigure);
  AddCreature(1, 1, 3, 2);
  AddCreature(2, 1, 3, 2);
  CQMapNode* entry = nullptr;
  ASSERT_EQ(game.SetObjectOverlayAndQMap(3, 2, kFigure, kFigure, kObjectKindCreature, 1, &entry), 1);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(game.SetObjectOverlayAndQMap(3, 2, kWater, kWater, kObjectKindCreature, 2), 1);
  EXPECT_EQ(OverlayAt(3, 2), kWater);
  // The top entry goes: the cell shows the creature below it by its definition's tile.
  EXPECT_EQ(game.RemoveTopObjectAt(3, 2), 1);
  EXPECT_EQ(OverlayAt(3, 2), kFigure);
  EXPECT_EQ(game.GetQMapObjAtPos(3, 2, kObjectKindCreature, 0)->index, 1);
  EXPECT_EQ(game.RemoveQMapObject(3, 2, kObjectKindCreature, 1), 1);
  EXPECT_EQ(OverlayAt(3, 2), 0);
  EXPECT_EQ(game.RemoveTopObjectAt(3, 2), 0) << "the cell is empty";
  EXPECT_EQ(game.SetObjectOverlayAndQMap(10, 2, kFigure, kFigure, kObjectKindCreature, 1), 0) << "off the map";
}

}  // namespace
