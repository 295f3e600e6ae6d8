// Object handles and the script target slot: a kept reference finds its object, or none once it went.
#include <gtest/gtest.h>

#include "world/game.h"
#include "world_fixture.h"

namespace {

// The map and the two definitions come before any object, because the tests add creatures and
// items of definition 1 by list position and cell.
class ObjectHandlesTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InstallMap(8, 8);
    AddCreatureDef(1, worldtest::kFigure);
    AddItemDef(1, worldtest::kFigure);
  }
};

TEST_F(ObjectHandlesTest, AHandleResolvesWhileItsObjectIsInItsSlotAndToNoneAfterwards) {
  CGCreatureObj* rat = AddCreature(2, 1, 3, 3);
  ASSERT_EQ(game.PushCreatureToMap(rat), 1);
  const CGObjectHandle handle = game.MakeCreatureHandle(rat);
  EXPECT_EQ(game.ResolveCreature(handle), rat);
  EXPECT_EQ(game.ResolveObjectHandle(handle), rat);

  // Removal empties the slot but leaves the handle's own index and serial as they were, so
  // resolving has to notice that the object went.
  ASSERT_EQ(game.RemoveCreature(rat), 1);
  EXPECT_EQ(game.ResolveCreature(handle), nullptr);
  // A new creature in the same slot is another object.
  CGCreatureObj* newcomer = AddCreature(2, 1, 4, 4);
  // The index is the same again, so the index alone would find the newcomer; the serial is what
  // tells the two apart.
  ASSERT_EQ(newcomer->gameID, handle.index);
  EXPECT_EQ(game.ResolveCreature(handle), nullptr);
  EXPECT_EQ(game.ResolveCreature(game.MakeCreatureHandle(newcomer)), newcomer);
}

TEST_F(ObjectHandlesTest, HandlesOfEmptySlotsAndOtherKindsNameNothing) {
  CGItemObj* coin = AddItem(1, 1, 2, 2);
  // Position 1 holds an item but no creature. Serial 0 marks a handle that names nothing.
  EXPECT_EQ(game.MakeObjectHandle(kObjectKindCreature, 1).serial, 0u);
  EXPECT_EQ(game.ResolveObjectHandle({}), nullptr);
  const CGObjectHandle item = game.MakeObjectHandle(kObjectKindItem, 1);
  EXPECT_EQ(game.ResolveObjectHandle(item), coin);
  EXPECT_EQ(game.ResolveCreature(item), nullptr);
  // A creature that is no list's member has no handle.
  CGCreatureObj loose;
  EXPECT_EQ(game.MakeCreatureHandle(&loose).serial, 0u);
}

TEST(ScriptTargetTest, AReaderOfAnotherKindSeesNoObjectAndOwnedRecordsGoWithTheSlot) {
  CGScriptTarget slot;
  EXPECT_TRUE(slot.Empty());
  // The slot takes the iterator over from the unique_ptr; the raw pointer is good only until the
  // slot is set to something else.
  CCircleIterator* ring = slot.Own(std::make_unique<CCircleIterator>());
  EXPECT_EQ(slot.GetCircleIterator(), ring);
  EXPECT_EQ(slot.GetItem(), nullptr) << "an iterator read as an item is no object";
  EXPECT_EQ(slot.GetSLineIterator(), nullptr);
  EXPECT_TRUE(slot.Names(ring));

  CGItemObj item;
  slot.SetItem(&item);  // frees the iterator (LeakSanitizer watches)
  EXPECT_EQ(slot.GetItem(), &item);
  EXPECT_EQ(slot.GetCreature(), nullptr);
  CGItemObj other;
  // Forget empties the slot only for the object it names, so the loss of another item leaves the
  // target alone.
  slot.Forget(&other);
  EXPECT_EQ(slot.GetItem(), &item);
  slot.Forget(&item);
  EXPECT_TRUE(slot.Empty());
  slot.SetCreature(nullptr);
  EXPECT_TRUE(slot.Empty());
}

TEST(ObjectSerialTest, CopiesAreOtherObjectsAndAssignmentKeepsTheNumber) {
  CGCreatureObj a;
  CGCreatureObj b;
  EXPECT_NE(a.serial.Get(), b.serial.Get());
  const std::uint32_t kept = b.serial.Get();
  // The serial belongs to the object and not to its contents. If a copy carried it along, two
  // creatures would answer to one number.
  ASSERT_EQ(CopyCreatureObj(&a, &b), 1);
  EXPECT_EQ(b.serial.Get(), kept);
  EXPECT_NE(a.serial.Get(), 0u);
}

}  // namespace
