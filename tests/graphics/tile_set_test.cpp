// Tiles and tile sets: frames by animation step, names, keywords, default tile and the lookup cache.
#include "graphics/tile_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/random.h"
#include "support/console_capture.h"
#include "support/random_set_change.h"

namespace {

// Returns a raw pointer for a set to own: a successful Add, Append or SetAt takes the tile over,
// while a refused one is still the caller's to delete.
CTile* Tile(const char* name) {
  auto* t = new CTile;
  t->SetName(name);
  return t;
}

TEST(TileTest, FramesAnimateByStep) {
  CTile t;
  std::uint16_t frame = 0;
  EXPECT_EQ(t.GetFrame(0, &frame), 0);
  EXPECT_EQ(t.AllocFrames(0), 0);
  ASSERT_EQ(t.AllocFrames(3), 1);
  EXPECT_EQ(t.AllocFrames(3), 0);
  EXPECT_EQ(t.GetFrameCount(), 3);
  const std::uint16_t ids[3] = {21, 22, 23};
  for (int i = 0; i < 3; ++i) ASSERT_EQ(t.SetFrame(i, ids[i]), 1);
  EXPECT_EQ(t.SetFrame(3, 1), 0);
  EXPECT_EQ(t.SetFrame(-1, 1), 0);
  ASSERT_EQ(t.GetFrame(1, &frame), 1);
  EXPECT_EQ(frame, 22);
  // Steps wrap by the frame count: step 3 is frame 3 % 3 = 0 and gives 21, step 23 is frame 23 % 3
  // = 2 and gives 23. Negative steps are refused, not wrapped.
  ASSERT_EQ(t.GetFrame(3, &frame), 1);
  EXPECT_EQ(frame, 21);
  ASSERT_EQ(t.GetFrame(23, &frame), 1);
  EXPECT_EQ(frame, 23);
  EXPECT_EQ(t.GetFrame(-1, &frame), 0);
  EXPECT_EQ(t.GetFrame(0, nullptr), 0);
}

TEST(TileTest, DefaultsNamesAndCopies) {
  CTile t;
  EXPECT_EQ(t.blocking, 1);
  EXPECT_EQ(t.terrain, 0);
  EXPECT_EQ(t.effect, 0);
  EXPECT_EQ(t.GetName(), nullptr);
  ASSERT_EQ(t.SetName("deep water"), 1);
  EXPECT_STREQ(t.GetName(), "deep water");
  ASSERT_EQ(t.SetName(nullptr), 1);
  EXPECT_EQ(t.GetName(), nullptr);
  t.SetName("wall");
  t.AllocFrames(2);
  t.SetFrame(0, 5);
  t.SetFrame(1, 6);
  t.blocking = 2;
  t.terrain = 6;
  t.effect = 9;

  CTile copy;
  ASSERT_EQ(copy.Copy(t), 1);
  EXPECT_STREQ(copy.GetName(), "wall");
  // Different pointers prove that the copy has its own text, so neither name depends on the other
  // tile's lifetime.
  EXPECT_NE(copy.GetName(), t.GetName());
  std::uint16_t frame = 0;
  copy.GetFrame(1, &frame);
  EXPECT_EQ(frame, 6);
  EXPECT_EQ(copy.blocking, 2);
  EXPECT_EQ(copy.terrain, 6);
  EXPECT_EQ(copy.effect, 9);
  // A tile that is already filled refuses a second Copy.
  EXPECT_EQ(copy.Copy(t), 0);
}

TEST(TileTest, KeywordsAndNumbers) {
  struct Case {
    const char* word;
    int blocking;
    int terrain;
  };
  // Keywords match whole words in upper case only, so "water" and "WATERY" give 0. Numbers are cut
  // to 8 bits for blocking and 16 for terrain: 258 becomes 258 - 256 = 2 in the first but stays
  // 258 in the second, and -1 becomes 255 and 65535.
  const Case cases[] = {
      {"UNBLOCKED", 1, 2}, {"BLOCKED", 2, 1}, {"CLEAR", 3, 0},  {"ALL", 0, 3},   {"EMPTY", 0, 4},
      {"LAND", 0, 5},      {"WATER", 0, 6},   {"water", 0, 0},  {"WATERY", 0, 0}, {"7", 7, 7},
      {"258", 2, 258},     {"", 0, 0},        {"-1", 255, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(ParseBlockingKeyword(c.word), c.blocking);
    EXPECT_EQ(ParseTerrainKeyword(c.word), c.terrain);
  }
}

class TileSetTest : public ::testing::Test {
 protected:
  void Init(int capacity, std::uint16_t defaultID) { ASSERT_EQ(set_.Init(capacity, 0, defaultID), 1); }
  CTileSet set_;
};

TEST_F(TileSetTest, InitChecksItsArguments) {
  CTileSet s;
  EXPECT_EQ(s.Init(0, 0, 1), 0);
  EXPECT_EQ(s.Init(3, 3, 1), 0);
  ASSERT_EQ(s.Init(3, 0, 1), 1);
  EXPECT_EQ(s.Init(3, 0, 1), 0);
  EXPECT_EQ(s.GetDefaultID(), 1);
}

TEST_F(TileSetTest, MissingIDsFallBackToTheDefaultTile) {
  Init(5, 1);
  CTile* grass = Tile("grass");
  ASSERT_EQ(set_.Append(1, grass), 1);
  ASSERT_EQ(set_.Append(7, Tile("water")), 1);
  EXPECT_EQ(set_.Get(42), grass);
  // ID 0 means none and does not lead to the default tile, while an unknown ID like 42 does. Find,
  // unlike Get, reports the missing ID and has no fallback.
  EXPECT_EQ(set_.Get(0), nullptr);
  CTile* found = nullptr;
  EXPECT_EQ(set_.Find(42, &found), 0);
  ASSERT_EQ(set_.Find(7, &found), 1);
  EXPECT_STREQ(found->GetName(), "water");

  CTileSet noDefault;
  ASSERT_EQ(noDefault.Init(2, 0, 0), 1);
  noDefault.Append(3, Tile("x"));
  EXPECT_EQ(noDefault.Get(4), nullptr);
  EXPECT_EQ(noDefault.Get(0), nullptr);
}

TEST_F(TileSetTest, RemovingTheLookedUpTileFallsBackToTheDefault) {
  Init(5, 1);
  CTile* grass = Tile("grass");
  set_.Append(1, grass);
  set_.Append(5, Tile("five"));
  EXPECT_STREQ(set_.Get(5)->GetName(), "five");
  // Get(5) above left this tile in the lookup cache. The 1 destroys the tile, so Remove has to
  // drop the cached pointer too, or the next Get(5) would return freed memory.
  ASSERT_EQ(set_.Remove(5, 1), 1);
  EXPECT_EQ(set_.Get(5), grass);
}

TEST_F(TileSetTest, RemovingTheDefaultTileWhileAMissingIDIsCached) {
  Init(5, 1);
  set_.Append(1, Tile("grass"));
  ASSERT_NE(set_.Get(42), nullptr);  // the default, now cached under 42
  // The cache entry is under 42 but points to tile 1, so clearing entries by the removed ID alone
  // would miss it.
  ASSERT_EQ(set_.Remove(1, 1), 1);
  EXPECT_EQ(set_.Get(42), nullptr);
  EXPECT_EQ(set_.Get(1), nullptr);

  // Replacing the default tile through its slot is seen as well.
  CTileSet s;
  ASSERT_EQ(s.Init(3, 0, 1), 1);
  s.Append(1, Tile("old"));
  ASSERT_STREQ(s.Get(9)->GetName(), "old");
  ASSERT_EQ(s.SetAt(0, 1, Tile("new")), 1);
  EXPECT_STREQ(s.Get(9)->GetName(), "new");
  ASSERT_EQ(s.RemoveAt(0, 1), 1);
  EXPECT_EQ(s.Get(9), nullptr);
}

TEST_F(TileSetTest, AddingUnderACachedIDIsSeen) {
  Init(5, 1);
  set_.Append(1, Tile("grass"));
  ASSERT_STREQ(set_.Get(9)->GetName(), "grass");
  // The cached answer for 9 is the default tile; the real tile 9 must take its place.
  ASSERT_EQ(set_.Add(9, Tile("nine")), 1);
  EXPECT_STREQ(set_.Get(9)->GetName(), "nine");
  ASSERT_EQ(set_.SetAt(4, 10, Tile("ten")), 1);
  ASSERT_STREQ(set_.Get(10)->GetName(), "ten");
  // Slot 4 gets another ID here, so the tile cached under 10 is gone and 10 falls back to the
  // default.
  ASSERT_EQ(set_.SetAt(4, 11, Tile("eleven")), 1);
  EXPECT_STREQ(set_.Get(10)->GetName(), "grass");
}

TEST_F(TileSetTest, SlotsRingAndMaxID) {
  Init(3, 0);
  EXPECT_EQ(set_.Add(300, Tile("a")), 1);
  EXPECT_EQ(set_.Add(2, Tile("b")), 1);
  EXPECT_EQ(set_.Append(4, Tile("c")), 1);
  CTile* extra = Tile("d");
  EXPECT_EQ(set_.Append(5, extra), 0);
  EXPECT_EQ(set_.Add(5, extra), 0);
  // Both calls refused the tile because the three slots are full, so the set did not take it over.
  delete extra;
  EXPECT_EQ(set_.GetMaxID(), 300);
  set_.Remove(300, 1);
  // The highest ID is not worked out again on removal: 300 stays the maximum although no tile has
  // it.
  EXPECT_EQ(set_.GetMaxID(), 300);
  EXPECT_EQ(set_.RemoveAt(3, 1), 0);
  EXPECT_EQ(set_.RemoveAt(0, 1), 1);
  EXPECT_EQ(set_.SetAt(-1, 1, nullptr), 0);
  // A tile that is not destroyed goes back to the caller.
  CTile* kept = set_.Get(2);
  ASSERT_EQ(set_.Remove(2, 0), 1);
  EXPECT_EQ(set_.Get(2), nullptr);
  delete kept;
  int index = -1;
  EXPECT_EQ(set_.FindIDIndex(4, &index), 1);
  EXPECT_EQ(index, 2);
  // Storing the tile a slot already holds keeps it alive.
  ASSERT_EQ(set_.SetAt(2, 4, set_.GetAt(2)), 1);
  EXPECT_STREQ(set_.Get(4)->GetName(), "c");
}

TEST_F(TileSetTest, TilesAreNeverStoredUnderIDZero) {
  Init(3, 0);
  ConsoleCapture console;
  struct Case {
    const char* operation;
    int (CTileSet::*store)(std::uint16_t, CTile*);
  } cases[] = {{"CTileSet::Add", &CTileSet::Add}, {"CTileSet::Append", &CTileSet::Append}};
  for (const Case& k : cases) {
    // A refused tile stays the caller's.
    auto tile = std::make_unique<CTile>();
    EXPECT_EQ((set_.*k.store)(0, tile.get()), 0) << k.operation;
    EXPECT_EQ(console.Take(), std::string("ERROR (") + k.operation + "): Tile ID 0 means none\n");
  }
  for (int i = 0; i < set_.GetCapacity(); ++i) EXPECT_EQ(set_.GetAt(i), nullptr) << i;
  EXPECT_EQ(set_.GetMaxID(), 0);
  // The refusals used up no slot: the first valid Append still lands in slot 0.
  ASSERT_EQ(set_.Append(1, Tile("first")), 1);
  EXPECT_EQ(set_.GetAt(0), set_.Get(1));
}

TEST_F(TileSetTest, CachedLookupsAgreeWithAScanOverManyChanges) {
  Init(30, 3);
  SetRandomSeed(99);
  for (int step = 0; step < 3000; ++step) {
    // The few IDs spread over 30 slots make duplicates common, which tests that the first slot
    // with an ID decides. The probes below range from 0 to 9 and so also ask for IDs that are not
    // stored.
    const std::uint16_t id = static_cast<std::uint16_t>(RandomInt(1, 8));
    const int slot = RandomInt(0, 29);
    RandomSetChange(
        set_, id, slot, [] { return new CTile; }, [](CTile* t) { delete t; });
    for (int n = 0; n < 3; ++n) {
      const std::uint16_t probe = static_cast<std::uint16_t>(RandomInt(0, 9));
      // Gives the reference answer without the cache: the tile in the lowest slot with the ID. The
      // default is tried only when that gives nothing and the ID is not 0.
      auto scan = [&](std::uint16_t want) -> CTile* {
        if (want == 0) return nullptr;
        for (int i = 0; i < set_.GetCapacity(); ++i) {
          if (set_.GetIDAt(i) == want) return set_.GetAt(i);
        }
        return nullptr;
      };
      CTile* expected = scan(probe);
      if (!expected && probe != 0) expected = scan(set_.GetDefaultID());
      ASSERT_EQ(set_.Get(probe), expected) << "step " << step << " id " << probe;
    }
  }
}

}  // namespace
