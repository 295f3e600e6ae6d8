// Frame sets: slots, the ring of adds, lookups through the ID index, and moving cells in and out of arrays.
#include "graphics/frame_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/last_error.h"
#include "framework/random.h"
#include "graphics/cell_array.h"
#include "support/console_capture.h"
#include "support/random_set_change.h"

namespace {

// A 1 x 1 block of one byte holding the value.
std::uint8_t* Block(std::uint8_t value) { return new std::uint8_t[1]{value}; }

class FrameSetTest : public ::testing::Test {
 protected:
  void Init(int capacity, int ringStart = 0) { ASSERT_EQ(set_.Init(1, 1, 1, capacity, ringStart), 1); }
  // The slot of each block value, -1 for an empty slot.
  std::vector<int> Slots() const {
    std::vector<int> out;
    for (int i = 0; i < set_.GetCapacity(); ++i) out.push_back(set_.GetAt(i) ? *set_.GetAt(i) : -1);
    return out;
  }
  CBArraySet set_;
};

TEST_F(FrameSetTest, InitChecksItsArguments) {
  CBArraySet s;
  EXPECT_EQ(s.Init(0, 1, 1, 3, 0), 0);
  EXPECT_EQ(s.Init(1, 1, 0, 3, 0), 0);
  EXPECT_EQ(s.Init(1, 1, 1, 0, 0), 0);
  EXPECT_EQ(s.Init(1, 1, 1, 3, 3), 0);
  EXPECT_EQ(s.Init(1, 1, 1, 3, -1), 0);
  ASSERT_EQ(s.Init(32, 16, 4, 3, 2), 1);
  int w = 0, h = 0, bpc = 0;
  s.GetSize(&w, &h, &bpc);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(bpc, 4);
  EXPECT_EQ(s.GetNext(), 2);
  EXPECT_EQ(s.Init(1, 1, 1, 3, 0), 0);
}

TEST_F(FrameSetTest, AddsFillInOrderThenReuseEmptiedSlotsFromTheRingStart) {
  Init(3);
  EXPECT_EQ(set_.Add(10, Block(0)), 1);
  EXPECT_EQ(set_.Add(11, Block(1)), 1);
  EXPECT_EQ(set_.Add(12, Block(2)), 1);
  std::uint8_t* extra = Block(3);
  EXPECT_EQ(set_.Add(13, extra), 0);
  delete[] extra;
  ASSERT_EQ(set_.Remove(11, 1), 1);
  EXPECT_EQ(set_.Add(14, Block(4)), 1);
  EXPECT_EQ(Slots(), (std::vector<int>{0, 4, 2}));
  EXPECT_EQ(set_.GetIDAt(1), 14);
  EXPECT_EQ(set_.Get(11), nullptr);
  EXPECT_EQ(*set_.Get(14), 4);
}

TEST_F(FrameSetTest, SlotsBelowTheRingStartAreNeverReusedByAdd) {
  Init(4, 1);
  for (std::uint8_t i = 0; i < 3; ++i) EXPECT_EQ(set_.Add(20 + i, Block(i)), 1);
  std::uint8_t* extra = Block(9);
  EXPECT_EQ(set_.Add(30, extra), 0);
  delete[] extra;
  EXPECT_EQ(Slots(), (std::vector<int>{-1, 0, 1, 2}));
  ASSERT_EQ(set_.SetAt(0, 40, Block(7)), 1);
  EXPECT_EQ(*set_.Get(40), 7);
}

TEST_F(FrameSetTest, RemovalsAndRangeChecks) {
  Init(3);
  set_.Add(5, Block(5));
  EXPECT_EQ(set_.Remove(99, 1), 1);
  EXPECT_EQ(set_.RemoveAt(3, 1), 0);
  EXPECT_EQ(set_.RemoveAt(-1, 1), 0);
  EXPECT_EQ(set_.RemoveAt(2, 1), 1);
  EXPECT_EQ(set_.SetAt(3, 1, nullptr), 0);
  EXPECT_EQ(set_.GetAt(3), nullptr);
  // A block that is not freed goes back to the caller.
  std::uint8_t* kept = set_.Get(5);
  ASSERT_EQ(set_.Remove(5, 0), 1);
  EXPECT_EQ(set_.Get(5), nullptr);
  EXPECT_EQ(*kept, 5);
  delete[] kept;
  std::uint8_t* out = nullptr;
  EXPECT_EQ(set_.Find(5, &out), 0);
  EXPECT_EQ(set_.Find(5, nullptr), 0);
}

TEST_F(FrameSetTest, DuplicateIDsAnswerTheLowerSlot) {
  Init(6);
  set_.SetAt(5, 7, Block(50));
  set_.SetAt(2, 7, Block(20));
  EXPECT_EQ(*set_.Get(7), 20);
  int index = -1;
  ASSERT_EQ(set_.FindIDIndex(7, &index), 1);
  EXPECT_EQ(index, 2);
  set_.RemoveAt(2, 1);
  EXPECT_EQ(*set_.Get(7), 50);
  set_.SetAt(0, 7, Block(0));
  EXPECT_EQ(*set_.Get(7), 0);
  // Re-storing under the same slot and ID keeps it found.
  set_.SetAt(0, 7, Block(1));
  EXPECT_EQ(*set_.Get(7), 1);
  // Storing the block a slot already holds keeps it alive.
  set_.SetAt(0, 7, set_.GetAt(0));
  EXPECT_EQ(*set_.Get(7), 1);
}

TEST_F(FrameSetTest, IDZeroNeverMatchesAnEmptySlot) {
  Init(3);
  set_.Add(4, Block(4));
  EXPECT_EQ(set_.Get(0), nullptr);
  int index = -1;
  EXPECT_EQ(set_.FindIDIndex(0, &index), 0);
  std::uint8_t* out = nullptr;
  EXPECT_EQ(set_.Find(0, &out), 0);
  EXPECT_EQ(set_.Remove(0, 1), 1);
  EXPECT_EQ(*set_.Get(4), 4);
}

TEST_F(FrameSetTest, FramesAreNeverStoredUnderIDZero) {
  ASSERT_EQ(set_.Init(1, 1, 1, 3, 0), 1);
  ConsoleCapture console;
  // A refused block stays the caller's: it is freed here, so the leak checker sees none.
  std::uint8_t* block = Block(1);
  EXPECT_EQ(set_.Add(0, block), 0);
  delete[] block;
  EXPECT_EQ(console.Take(), "ERROR (CBArraySet::Add): Frame ID 0 means none\n");
  for (std::uint8_t append : {0, 1}) {
    CBArray a;
    ASSERT_EQ(a.Create(1, 1, 1), 1);
    std::uint8_t* cells = a.Data();
    EXPECT_EQ(set_.AddArray(0, &a, append), 0) << int(append);
    EXPECT_EQ(a.Data(), cells);
    EXPECT_EQ(console.Take(), "ERROR (CBArraySet::AddArray): Frame ID 0 means none\n");
  }
  EXPECT_EQ(Slots(), (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(set_.GetNext(), 0);
  // The set is unharmed: the next add takes the first slot.
  ASSERT_EQ(set_.Add(1, Block(7)), 1);
  EXPECT_EQ(Slots(), (std::vector<int>{7, -1, -1}));
}

TEST_F(FrameSetTest, LookupsAgreeWithAScanOverManyChanges) {
  // Adds under ID 0 are refused with an error line; they are not what this test reads.
  ConsoleCapture console;
  Init(40, 5);
  SetRandomSeed(1234);
  for (int step = 0; step < 4000; ++step) {
    const std::uint16_t id = static_cast<std::uint16_t>(RandomInt(0, 12));
    const int slot = RandomInt(0, 39);
    RandomSetChange(
        set_, id, slot, [step] { return Block(static_cast<std::uint8_t>(step)); },
        [](std::uint8_t* b) { delete[] b; });
    for (std::uint16_t probe = 0; probe <= 12; ++probe) {
      int expected = -1;
      for (int i = 0; i < set_.GetCapacity() && probe != 0; ++i) {
        if (set_.GetIDAt(i) == probe) {
          expected = i;
          break;
        }
      }
      int index = -1;
      ASSERT_EQ(set_.FindIDIndex(probe, &index), expected >= 0 ? 1 : 0) << "step " << step << " id " << probe;
      if (expected >= 0) {
        ASSERT_EQ(index, expected);
        ASSERT_EQ(set_.Get(probe), set_.GetAt(expected));
      }
    }
  }
}

TEST_F(FrameSetTest, ArraysHandTheirCellsToTheSet) {
  ASSERT_EQ(set_.Init(2, 1, 4, 3, 0), 1);
  CBArray a;
  ASSERT_EQ(a.Create(2, 1, 4), 1);
  a.Fill(3);
  std::uint8_t* cells = a.Data();
  ASSERT_EQ(set_.AddArray(8, &a, 1), 1);
  EXPECT_EQ(a.Data(), nullptr);
  EXPECT_EQ(a.Width(), 0);
  EXPECT_EQ(set_.Get(8), cells);

  CBArray wrong;
  ASSERT_EQ(wrong.Create(1, 2, 4), 1);
  EXPECT_EQ(set_.AddArray(9, &wrong, 1), 0);
  EXPECT_EQ(set_.AddArray(9, &wrong, 0), 0);
  EXPECT_NE(wrong.Data(), nullptr);
  CBArray none;
  EXPECT_EQ(set_.AddArray(9, &none, 1), 0);
  EXPECT_EQ(set_.AddArray(9, nullptr, 1), 0);

  // A full set leaves the array its cells.
  for (std::uint16_t id = 20; id < 22; ++id) {
    CBArray f;
    f.Create(2, 1, 4);
    ASSERT_EQ(set_.AddArray(id, &f, 1), 1);
  }
  CBArray fourth;
  fourth.Create(2, 1, 4);
  EXPECT_EQ(set_.AddArray(30, &fourth, 1), 0);
  EXPECT_NE(fourth.Data(), nullptr);
}

TEST_F(FrameSetTest, BoundArraysBorrowTheBlock) {
  ASSERT_EQ(set_.Init(2, 2, 4, 2, 0), 1);
  CBArray a;
  a.Create(2, 2, 4);
  a.Fill(6);
  ASSERT_EQ(set_.AddArray(1, &a, 0), 1);

  CBArray holder;
  holder.Create(5, 5, 1);
  EXPECT_EQ(set_.BindArrayAt(0, &holder), 0);
  EXPECT_EQ(holder.Width(), 5);
  EXPECT_EQ(holder.BytesPerCell(), 1);

  {
    CBArray view;
    EXPECT_EQ(set_.BindArrayAt(1, &view), 0);
    EXPECT_EQ(set_.BindArrayAt(2, &view), 0);
    ASSERT_EQ(set_.BindArrayAt(0, &view), 1);
    EXPECT_EQ(view.Data(), set_.GetAt(0));
    EXPECT_EQ(view.Width(), 2);
    EXPECT_EQ(view.BytesPerCell(), 4);
    // A borrowed block cannot be given to a set a second time.
    EXPECT_EQ(set_.AddArray(2, &view, 0), 0);
    EXPECT_EQ(set_.SetArrayAt(1, 2, &view), 0);
    // Leaving the scope without a detach frees nothing of the set's.
  }
  EXPECT_EQ(set_.GetAt(0)[0], 6);
}

TEST_F(FrameSetTest, SetArrayAtReplacesOrEmptiesTheSlot) {
  ASSERT_EQ(set_.Init(1, 1, 1, 2, 0), 1);
  set_.SetAt(0, 3, Block(1));
  CBArray a;
  a.Create(1, 1, 1);
  a.Fill(9);
  ASSERT_EQ(set_.SetArrayAt(0, 4, &a), 1);
  EXPECT_EQ(*set_.Get(4), 9);
  EXPECT_EQ(set_.Get(3), nullptr);
  EXPECT_EQ(a.Data(), nullptr);
  CBArray none;
  EXPECT_EQ(set_.SetArrayAt(0, 5, &none), 0);
  EXPECT_EQ(set_.GetAt(0), nullptr);
  EXPECT_EQ(set_.Get(4), nullptr);
  EXPECT_EQ(set_.SetArrayAt(2, 5, &a), 0);
}

}  // namespace
