// Lists of pointers: positions, IDs with ring and first-free adds and the lookup cache, typed and linked lists.
#include "framework/pointer_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/console.h"
#include "support/console_capture.h"

namespace {
int g_items[10];
// Only the addresses matter: the tests compare pointers and never read the ints, so each item is a
// distinct non-null pointer for i from 0 to 9.
void* Item(int i) { return &g_items[i]; }
}  // namespace

TEST(CVPListTest, AddGrowsAFullListAndGetReportsBadPositions) {
  CVPList list;
  ASSERT_EQ(list.Init(3), 1);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(list.AddFirstFree(nullptr, Item(i)), 1);
  // All three positions are taken, and neither a first-free add nor an Add with a growth of 0
  // makes room, so both are refused.
  EXPECT_EQ(list.AddFirstFree(nullptr, Item(3)), 0);
  EXPECT_EQ(list.Add(nullptr, Item(3), 0), 0);
  int position = 0;
  // The last argument is how far a full list may grow: 3 + 5 = 8 positions, with the item in the
  // first new one, 4.
  ASSERT_EQ(list.Add(&position, Item(3), 5), 1);
  EXPECT_EQ(position, 4);
  EXPECT_EQ(list.GetCount(), 8);
  for (int p = 5; p <= 8; ++p) EXPECT_EQ(list.Get(p), nullptr);
  EXPECT_EQ(list.Get(2), Item(1));
  EXPECT_EQ(list.CountUsed(), 4);
  EXPECT_EQ(list.SetAt(9, Item(0)), 0);

  ConsoleCapture capture;
  // Positions count from 1, while the error line prints the index counted from 0, hence -1 for
  // position 0.
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_NE(capture.Take().find("ERROR (CVPList::Get): Position out of range: -1"),
            std::string::npos);
  // Find answers the same positions without a line.
  EXPECT_EQ(list.Find(2), Item(1));
  EXPECT_EQ(list.Find(0), nullptr);
  EXPECT_EQ(list.Find(9), nullptr);
  EXPECT_EQ(capture.Take(), "");

  // Shrinking drops the positions above the new count and keeps the items below it.
  ASSERT_EQ(list.Resize(2), 1);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.Get(2), Item(1));
}

TEST(CVPIListTest, AddCircularKeepsTheSlotsBelowTheRingStart) {
  struct Case {
    int ringStart;
    int expectedSlots[4];  // index into g_items, -1 for empty
  };
  // With ring start 1, the six adds go to slots 1, 2, 3, 1, 2, 3, so items 3, 4 and 5 remain and
  // slot 0 stays empty. With ring start 0 they go to 0, 1, 2, 3, 0, 1, so items 4 and 5 replace 0
  // and 1.
  const Case cases[] = {{1, {-1, 3, 4, 5}}, {0, {4, 5, 2, 3}}};
  for (const Case& c : cases) {
    CVPIList list;
    ASSERT_EQ(list.Init(4, c.ringStart), 1);
    for (int i = 0; i < 6; ++i) {
      // The slot named beforehand is the one the add fills.
      const int next = list.NextCircularSlot();
      // IDs start at 1 because an empty slot reads back as ID 0.
      ASSERT_EQ(list.AddCircular(static_cast<std::uint16_t>(i + 1), Item(i)), 1);
      EXPECT_EQ(list.GetAt(next), Item(i)) << "ring " << c.ringStart << " add " << i;
    }
    for (int slot = 0; slot < 4; ++slot) {
      int e = c.expectedSlots[slot];
      EXPECT_EQ(list.GetAt(slot), e < 0 ? nullptr : Item(e)) << "ring " << c.ringStart << " slot " << slot;
      EXPECT_EQ(list.GetIDAt(slot), e < 0 ? 0 : e + 1);
    }
  }
  CVPIList noRing;
  // A ring start past the last slot leaves nowhere to wrap to: there is no next slot and the add
  // is refused.
  ASSERT_EQ(noRing.Init(2, 5), 1);
  EXPECT_EQ(noRing.NextCircularSlot(), -1);
  EXPECT_EQ(noRing.AddCircular(1, Item(0)), 0);
}

// The first free position is found again after every way a position can be freed (the search keeps where it
// got to, so a freed position below that must bring it back).
TEST(CVPListTest, AddFirstFreeFindsTheLowestFreedPosition) {
  CVPList list;
  ASSERT_EQ(list.Init(5), 1);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(list.AddFirstFree(nullptr, Item(i)), 1);
  int position = 0;
  // The higher position is freed first, so the search has to move back a second time for position
  // 2, then go on to 4.
  ASSERT_EQ(list.SetAt(4, nullptr), 1);
  ASSERT_EQ(list.SetAt(2, nullptr), 1);
  ASSERT_EQ(list.AddFirstFree(&position, Item(7)), 1);
  EXPECT_EQ(position, 2);
  ASSERT_EQ(list.AddFirstFree(&position, Item(8)), 1);
  EXPECT_EQ(position, 4);
  EXPECT_EQ(list.AddFirstFree(&position, Item(9)), 0);
  // Cutting to 3 drops the item at 4, and growing to 6 brings 4 back empty. Positions 1 to 3 are
  // still filled, so 4 is the lowest free one.
  ASSERT_EQ(list.Resize(3), 1);
  ASSERT_EQ(list.Resize(6), 1);
  ASSERT_EQ(list.AddFirstFree(&position, Item(9)), 1);
  EXPECT_EQ(position, 4);
  // A second Init empties the list, so the search must start over at position 1.
  ASSERT_EQ(list.Init(2), 1);
  ASSERT_EQ(list.AddFirstFree(&position, Item(1)), 1);
  EXPECT_EQ(position, 1);
}

TEST(CVPIListTest, AddFirstFreeFindsTheLowestFreedSlot) {
  CVPIList list;
  ASSERT_EQ(list.Init(4, 0), 1);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(list.AddFirstFree(static_cast<std::uint16_t>(10 + i), Item(i)), 1);
  int index = -1;
  ASSERT_EQ(list.RemoveAt(3), 1);
  // Storing ID 0 with a null item frees a slot just as RemoveAt does. Slots count from 0 here,
  // unlike the positions of CVPList.
  ASSERT_EQ(list.SetAt(1, 0, nullptr), 1);
  ASSERT_EQ(list.AddFirstFree(20, Item(5), &index), 1);
  EXPECT_EQ(index, 1);
  ASSERT_EQ(list.AddFirstFree(21, Item(6), &index), 1);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.AddFirstFree(22, Item(7), &index), 0);
  ASSERT_EQ(list.Init(2, 0), 1);
  ASSERT_EQ(list.AddFirstFree(23, Item(8), &index), 1);
  EXPECT_EQ(index, 0);
}

TEST(CVPIListTest, AddStopsWhenFullAndAddFirstFreeFillsGaps) {
  CVPIList list;
  ASSERT_EQ(list.Init(3, 0), 1);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(list.Add(static_cast<std::uint16_t>(10 + i), Item(i)), 1);
  EXPECT_EQ(list.Add(99, Item(9)), 0);
  EXPECT_EQ(list.AddFirstFree(99, Item(9)), 0);
  ASSERT_EQ(list.RemoveAt(1), 1);
  int index = -1;
  ASSERT_EQ(list.AddFirstFree(42, Item(7), &index), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.GetByID(42), Item(7));
  // Grow takes the number of slots to add, not the new total: 3 + 2 = 5, and the stored IDs are
  // still found.
  ASSERT_EQ(list.Grow(2), 1);
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.GetByID(12), Item(2));
  EXPECT_EQ(list.RemoveAt(5), 0);
}

TEST(CVPIListTest, GetByIDFindsTheFirstSlotAndItsCacheFollowsEveryStore) {
  CVPIList list;
  ASSERT_EQ(list.Init(6, 0), 1);
  list.SetAt(2, 7, Item(2));
  list.SetAt(5, 7, Item(5));
  // The lookups between the changes matter: each one gives the cache an answer that the next store
  // or removal makes stale.
  EXPECT_EQ(list.GetByID(7), Item(2));
  ASSERT_EQ(list.RemoveAt(2), 1);
  EXPECT_EQ(list.GetByID(7), Item(5));
  // A store into the first slot with the ID must be seen at once, though the cache held slot 5.
  list.SetAt(0, 7, Item(0));
  EXPECT_EQ(list.GetByID(7), Item(0));
  list.AddFirstFree(7, Item(9));  // lands after slot 0: the answer stays slot 0's
  EXPECT_EQ(list.GetByID(7), Item(0));
  // The slot and ID stay the same and only the item changes, so a cached pointer would give the
  // old Item(0).
  list.SetAt(0, 7, Item(3));
  EXPECT_EQ(list.GetByID(7), Item(3));
  // Empty slots carry ID 0, yet a lookup of 0 must not report one of them as a match.
  EXPECT_EQ(list.GetByID(0), nullptr);
  EXPECT_EQ(list.GetByID(8), nullptr);
}

TEST(CVPIListTest, LinearSearchesFromAStart) {
  CVPIList list;
  ASSERT_EQ(list.Init(5, 0), 1);
  list.SetAt(1, 4, Item(1));
  list.SetAt(3, 4, Item(3));
  int index = -1;
  // ID 4 sits in slots 1 and 3. From slot 2 the forward search meets 3 and the backward one 1;
  // from slot 4 nothing lies ahead.
  EXPECT_EQ(list.GetPosLSForward(4, &index, 2), 1);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.GetPosLSBackward(4, &index, 2), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.GetPosLSForward(4, &index, 4), 0);

  // The call flips a shared switch, so the second call below restores it for later tests. Keep
  // ASSERT macros out from between the two, as their early return would skip the restore.
  ToggleDebugMessages();
  ConsoleCapture capture;
  EXPECT_EQ(list.GetPosLSForward(4, &index, 5), 0);
  EXPECT_EQ(list.GetPosLSBackward(4, &index, -1), 0);
  std::string out = capture.Take();
  ToggleDebugMessages();
  EXPECT_NE(out.find("DBG (CVPIList::GetPosLSForward): Invalid start position 5"), std::string::npos);
  EXPECT_NE(out.find("Invalid start position -1"), std::string::npos);
}

TEST(CVPTListTest, TypedSlotsFromOne) {
  CVPTList list;
  ASSERT_EQ(InitVPTList(&list, 2), 1);
  int position = 0;
  ASSERT_EQ(AddVPTListFirstFree(&list, &position, Item(0), 9), 1);
  EXPECT_EQ(position, 1);
  ASSERT_EQ(SetVPTListAt(&list, 2, Item(1), 4), 1);
  EXPECT_EQ(AddVPTListFirstFree(&list, &position, Item(2), 1), 0);
  EXPECT_EQ(GetVPTListType(&list, 1), 9);
  EXPECT_EQ(GetVPTListItem(&list, 2), Item(1));
  // Position 3 is past the end and gives type 0; position 0 is refused because positions start at
  // 1.
  EXPECT_EQ(GetVPTListType(&list, 3), 0);
  EXPECT_EQ(SetVPTListAt(&list, 0, Item(1), 4), 0);
  ZeroVPTList(&list);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(CVPLinkedListTest, AddPosAppendsOrInsertsWithAWarning) {
  CVPLinkedList list;
  CVPLinkedListNode* a = list.AddPos(Item(0), nullptr);
  CVPLinkedListNode* b = list.AddPos(Item(1), a);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(list.GetTail(), b);
  ConsoleCapture capture;
  // Node a already has b after it, so the new node goes between them, giving items 0, 2, 1, and
  // the warning is printed.
  list.AddPos(Item(2), a);
  EXPECT_NE(capture.Take().find("WARNING (CVPLinkedList::AddPos): Next exists"),
            std::string::npos);
  EXPECT_EQ(list.GetAt(0), Item(0));
  EXPECT_EQ(list.GetAt(1), Item(2));
  EXPECT_EQ(list.GetAt(2), Item(1));
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);

  ASSERT_EQ(list.AddHead(Item(3)), 1);
  EXPECT_EQ(list.RemoveAt(-5), Item(3));  // i <= 0 is the head
  EXPECT_EQ(list.RemoveAt(1), Item(2));
  // With 1 as second argument the node is taken out of the list, not just looked up. The removals
  // above left items 0 and 1, so index 1 holds Item(1).
  CVPLinkedListNode* unlinked = list.GetNodeAt(1, 1);
  ASSERT_NE(unlinked, nullptr);
  EXPECT_EQ(unlinked->data, Item(1));
  EXPECT_EQ(list.GetAt(1), nullptr);
  // A null predecessor means the head. The same node is linked back in, so the order becomes items
  // 1, 0.
  EXPECT_EQ(list.InsertNodeAfter(unlinked, nullptr), unlinked);
  EXPECT_EQ(list.GetAt(0), Item(1));
  EXPECT_EQ(list.GetAt(1), Item(0));
  list.FreeNodes();
  EXPECT_EQ(list.GetHead(), nullptr);
}

TEST(CVPILinkedListTest, AppendsAndRemovesByID) {
  CVPILinkedList list;
  ASSERT_EQ(list.Add(5, Item(0)), 1);
  ASSERT_EQ(list.Add(6, Item(1)), 1);
  ASSERT_EQ(list.Add(5, Item(2)), 1);
  // With duplicate IDs the node nearest the head goes first, so the two nodes with ID 5 come out
  // in the order they were added.
  EXPECT_EQ(list.Remove(5), Item(0));
  EXPECT_EQ(list.Remove(5), Item(2));
  EXPECT_EQ(list.Remove(5), nullptr);
  CVPILinkedListNode* chain = DetachListNodes(&list);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->id, 6);
  EXPECT_EQ(list.GetHead(), nullptr);
  // Detaching hands the nodes to the caller. Only the node with ID 6 is left, so one delete frees
  // the whole chain.
  delete chain;
}

// The list keeps its tail: appending after the tail was removed, the chain detached or the nodes freed links
// the new node where a walk from the head would have.
TEST(CVPILinkedListTest, AppendsAfterTheTailIsRemovedDetachedOrFreed) {
  auto ids = [](const CVPILinkedList& list) {
    std::string text;
    // Walks the next links from the head, so a node appended to a stale tail would be absent from
    // the text.
    for (const CVPILinkedListNode* node = list.GetHead(); node; node = node->next) text += std::to_string(node->id);
    return text;
  };
  CVPILinkedList list;
  ASSERT_EQ(list.Add(1, Item(0)), 1);
  ASSERT_EQ(list.Add(2, Item(1)), 1);
  EXPECT_EQ(list.Remove(2), Item(1));
  ASSERT_EQ(list.Add(3, Item(2)), 1);
  EXPECT_EQ(ids(list), "13");
  // Removing the last node must clear the tail as well, or node 4 would be linked behind a removed
  // node and the head would stay null.
  EXPECT_EQ(list.Remove(1), Item(0));
  EXPECT_EQ(list.Remove(3), Item(2));
  ASSERT_EQ(list.Add(4, Item(3)), 1);
  EXPECT_EQ(ids(list), "4");

  CVPILinkedListNode* chain = DetachListNodes(&list);
  ASSERT_EQ(list.Add(5, Item(0)), 1);
  EXPECT_EQ(ids(list), "5");
  // Had the list kept its old tail, node 5 would hang off the detached node 4.
  EXPECT_EQ(chain->next, nullptr);
  delete chain;
  FreeNodeChain(&list);
  ASSERT_EQ(list.Add(6, Item(1)), 1);
  EXPECT_EQ(ids(list), "6");
}

TEST(CVPILinkedListTest, RemoveTellsAMissingNodeFromOneWithoutData) {
  CVPILinkedList list;
  // A null item is accepted, so a null result from Remove is ambiguous and only the flag tells the
  // two cases apart.
  ASSERT_EQ(list.Add(7, nullptr), 1);
  bool found = false;
  EXPECT_EQ(list.Remove(7, &found), nullptr);
  EXPECT_TRUE(found);
  // The flag is still true from the call before, so this also checks that a miss writes false.
  EXPECT_EQ(list.Remove(7, &found), nullptr);
  EXPECT_FALSE(found);
}
