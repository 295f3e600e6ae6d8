// The slot-and-ring container: its adds, stores and removals by rule, its two lookups, and what it frees.
#include "framework/slot_ring.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/random.h"

namespace {

int g_freed = 0;
struct CountingDelete {
  void operator()(int* item) const {
    ++g_freed;
    delete item;
  }
};
using Ring = CSlotRing<int, CountingDelete>;

// One step on the container; expected is the call's result (for a first-free add and a find: the slot, -1
// for none).
struct Op {
  char kind;  // A append, C circular, I in ring, F first free ID, S store at slot, R remove at slot, f find
  std::uint16_t id;
  int slot;
  int expected;
};

// A refused item is still the caller's: Apply frees it outside the count.
int Apply(Ring& ring, const Op& op) {
  if (op.kind == 'R') return ring.RemoveAt(op.slot);
  if (op.kind == 'f') return ring.Find(op.id);
  int* item = new int(op.id);
  int slot = -1;
  int result = 0;
  switch (op.kind) {
    case 'A':
      result = ring.Append(op.id, item);
      break;
    case 'C':
      result = ring.AddCircular(op.id, item);
      break;
    case 'I':
      result = ring.AddInRing(op.id, item);
      break;
    case 'F':
      result = ring.AddFirstFreeID(op.id, item, &slot);
      break;
    default:
      result = ring.StoreAt(op.slot, op.id, item);
      break;
  }
  if (!result) delete item;
  return op.kind == 'F' ? (result ? slot : -1) : result;
}

TEST(SlotRingTest, EachRuleByCase) {
  struct Case {
    const char* rule;
    int count;
    int ringStart;
    std::vector<Op> ops;
    std::vector<std::uint16_t> ids;  // the slots' IDs afterwards
    int freed;                       // items freed by the steps (a refused item is the caller's)
  };
  const Case cases[] = {
      {"append starts at the ring start and stops at the end", 3, 1,
       {{'A', 1, 0, 1}, {'A', 2, 0, 1}, {'A', 3, 0, 0}}, {0, 1, 2}, 0},
      {"circular add wraps to the ring start, freeing what it replaces", 3, 1,
       {{'C', 1, 0, 1}, {'C', 2, 0, 1}, {'C', 3, 0, 1}, {'C', 4, 0, 1}}, {0, 3, 4}, 2},
      {"a ring start at the end leaves no ring", 2, 2, {{'C', 1, 0, 0}, {'A', 1, 0, 0}}, {0, 0}, 0},
      {"add in ring takes the next slot without an item, once round", 3, 0,
       {{'I', 1, 0, 1}, {'I', 2, 0, 1}, {'I', 3, 0, 1}, {'I', 4, 0, 0}, {'R', 0, 1, 1}, {'I', 5, 0, 1}},
       {1, 5, 3}, 1},
      {"add in ring skips filled slots and never goes below the ring start", 4, 1,
       {{'S', 9, 0, 1}, {'S', 8, 2, 1}, {'I', 1, 0, 1}, {'I', 2, 0, 1}, {'I', 3, 0, 0}}, {9, 1, 8, 2}, 0},
      {"add in ring refuses once append ran past the end", 2, 0,
       {{'A', 1, 0, 1}, {'A', 2, 0, 1}, {'R', 0, 0, 1}, {'I', 3, 0, 0}}, {0, 2}, 1},
      {"first free ID looks from slot 0 whatever the ring", 3, 2,
       {{'S', 5, 2, 1}, {'F', 7, 0, 0}, {'F', 8, 0, 1}, {'F', 9, 0, -1}}, {7, 8, 5}, 0},
      {"duplicate IDs: the lowest slot answers, then the next", 4, 0,
       {{'S', 7, 3, 1}, {'S', 7, 1, 1}, {'f', 7, 0, 1}, {'R', 0, 1, 1}, {'f', 7, 0, 3}, {'S', 7, 0, 1},
        {'f', 7, 0, 0}, {'S', 7, 0, 1}, {'f', 7, 0, 0}},
       {7, 0, 0, 7}, 2},
      {"a store replaces the slot's ID and frees its item", 2, 0,
       {{'S', 1, 0, 1}, {'S', 2, 0, 1}, {'f', 1, 0, -1}, {'f', 2, 0, 0}, {'S', 3, 2, 0}, {'S', 3, -1, 0}},
       {2, 0}, 1},
      {"remove: an empty slot counts, one outside does not", 2, 0,
       {{'R', 0, 1, 1}, {'R', 0, 2, 0}, {'R', 0, -1, 0}, {'f', 0, 0, -1}}, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    g_freed = 0;
    {
      Ring ring;
      ASSERT_EQ(ring.Make(c.count, c.ringStart), CSlotMake::kMade);
      for (const Op& op : c.ops) {
        const std::uint32_t before = ring.GetChangeCount();
        const int result = Apply(ring, op);
        EXPECT_EQ(result, op.expected) << op.kind << " " << op.id << " at " << op.slot;
        // A refused store changes nothing.
        if (op.kind != 'f' && op.kind != 'R' && result == (op.kind == 'F' ? -1 : 0)) {
          EXPECT_EQ(ring.GetChangeCount(), before);
        }
      }
      std::vector<std::uint16_t> ids;
      for (int i = 0; i < ring.GetCount(); ++i) ids.push_back(ring.GetIDAt(i));
      EXPECT_EQ(ids, c.ids);
      EXPECT_EQ(g_freed, c.freed);
    }
  }
}

TEST(SlotRingTest, OwnedItemsAreFreedOnceAndOnlyByTheirSlot) {
  g_freed = 0;
  {
    Ring ring;
    ASSERT_EQ(ring.Make(3, 0), CSlotMake::kMade);
    int* a = new int(1);
    ASSERT_EQ(ring.StoreAt(0, 1, a), 1);
    // The item the slot already holds, stored again under another ID, stays alive.
    ASSERT_EQ(ring.StoreAt(0, 2, a), 1);
    EXPECT_EQ(g_freed, 0);
    EXPECT_EQ(ring.GetByID(1), nullptr);
    EXPECT_EQ(*ring.GetByID(2), 1);
    // A taken item is the caller's; the slot is empty.
    int* taken = ring.TakeAt(0);
    EXPECT_EQ(taken, a);
    EXPECT_EQ(ring.GetByID(2), nullptr);
    EXPECT_EQ(ring.TakeAt(0), nullptr);
    delete taken;
    ring.StoreAt(1, 4, new int(4));
    ring.StoreAt(2, 5, new int(5));
    ring.Reset();
    EXPECT_EQ(g_freed, 2);
    EXPECT_EQ(ring.GetCount(), 0);
    EXPECT_FALSE(ring.IsMade());
    ASSERT_EQ(ring.Make(1, 0), CSlotMake::kMade);
    ring.StoreAt(0, 6, new int(6));
  }
  EXPECT_EQ(g_freed, 3);  // the last one with the container

  // A container that only points frees nothing (these items live on the stack).
  int items[2] = {};
  CSlotRing<void, CNotOwned, CIDSlotScan> list;
  ASSERT_EQ(list.Make(1, 0), CSlotMake::kMade);
  ASSERT_EQ(list.AddCircular(1, &items[0]), 1);
  ASSERT_EQ(list.AddCircular(2, &items[1]), 1);
  EXPECT_EQ(list.GetByID(2), &items[1]);
  EXPECT_EQ(list.RemoveAt(0), 1);
}

TEST(SlotRingTest, IDZeroIsFoundOnlyByTheScan) {
  int item = 0;
  CSlotRing<void, CNotOwned, CIDSlotScan> scan;
  CSlotRing<void, CNotOwned, CIDSlotIndex> index;
  ASSERT_EQ(scan.Make(3, 0), CSlotMake::kMade);
  ASSERT_EQ(index.Make(3, 0), CSlotMake::kMade);
  scan.StoreAt(0, 4, &item);
  index.StoreAt(0, 4, &item);
  EXPECT_EQ(scan.Find(0), 1);  // the first free slot
  EXPECT_EQ(index.Find(0), -1);
  EXPECT_EQ(scan.GetByID(0), nullptr);
  EXPECT_EQ(index.GetByID(0), nullptr);
}

// Random stores, removals, adds, takes and one growth; after each, every ID must answer what a scan from slot
// 0 answers (this is what a stale index entry or a stale remembered slot would break).
template <class Lookup>
void CheckLookupsAgainstAScan(std::uint32_t seed) {
  CSlotRing<int, std::default_delete<int>, Lookup> ring;
  ASSERT_EQ(ring.Make(24, 4), CSlotMake::kMade);
  SetRandomSeed(seed);
  for (int step = 0; step < 3000; ++step) {
    if (step == 1500) {
      ASSERT_EQ(ring.Grow(8), 1);
    }
    const std::uint16_t id = static_cast<std::uint16_t>(RandomInt(0, 9));
    const int slot = RandomInt(0, ring.GetCount() - 1);
    int* item = new int(step);
    int taken = 0;
    switch (RandomInt(0, 4)) {
      case 0:
        taken = ring.StoreAt(slot, id, item);
        break;
      case 1:
        taken = ring.AddCircular(id, item);
        break;
      case 2:
        taken = ring.AddInRing(id, item);
        break;
      case 3:
        ring.RemoveAt(slot);
        break;
      default:
        delete ring.TakeAt(slot);
        break;
    }
    if (!taken) delete item;
    // In random order, so the ID a scan remembers from the last step is asked for again after a change.
    for (int n = 0; n < 12; ++n) {
      const std::uint16_t probe = static_cast<std::uint16_t>(RandomInt(1, 9));
      int expected = -1;
      for (int i = 0; i < ring.GetCount() && expected < 0; ++i) {
        if (ring.GetIDAt(i) == probe) expected = i;
      }
      ASSERT_EQ(ring.Find(probe), expected) << "step " << step << " id " << probe;
      ASSERT_EQ(ring.GetByID(probe), expected >= 0 ? ring.GetAt(expected) : nullptr);
    }
  }
}

TEST(SlotRingTest, IndexedLookupsAgreeWithAScanOverManyChanges) { CheckLookupsAgainstAScan<CIDSlotIndex>(77); }
TEST(SlotRingTest, ScannedLookupsAgreeWithAScanOverManyChanges) { CheckLookupsAgainstAScan<CIDSlotScan>(78); }

}  // namespace
