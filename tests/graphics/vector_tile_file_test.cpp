// The vector-tile file: tiles, rows, conditions, the ring, bad lines, and loading both sets of a data set.
#include "graphics/vector_tile_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/console_capture.h"
#include "support/temp_dir.h"
#include "support/work_folder.h"

namespace {

// Fixture that turns a text into a tile set by way of a real file, since the loader takes a folder
// and a file name. What the loader printed stays in log, both to explain an unexpected failure and
// to be compared with the expected error.
class VectorTileFileTest : public ::testing::Test {
 protected:
  std::unique_ptr<CVTileSet> Load(const std::string& text) {
    dir.Write("VTSET.dat", text);
    ConsoleCapture capture;
    // The loader returns a raw pointer that the caller must free, or null on failure, so tests
    // check the result before using it.
    std::unique_ptr<CVTileSet> set(LoadCreateVTileSet(dir.Path().c_str(), "VTSET.dat"));
    log = capture.Take();
    return set;
  }
  TempDir dir;
  std::string log;
};

TEST_F(VectorTileFileTest, TilesRowsAndConditions) {
  // Tile 3 has three rows of two frames, a quoted name that keeps its space, and a trailing word
  // that does no harm. CDEF makes four conditions and the C lines fill them in order; only three
  // are given.
  auto set = Load(
      "VORANTHIELKOSS V1\n# vector tiles\nTS: 4\n"
      "T: 3 3 2 BLOCKED LAND 7 \"Oak door\" rest\n"
      "P: 0 10 11\nP: 2 12 x\n"
      "CDEF: 4 POS\n"
      "C: 2 POS 0 DIS 2\n"
      "C: 1 POS 1 DIS 3-1 DIR N E DIS 1-4\n"
      "C: 258 DIS ALL DIR S W junk POS 2\n"
      "T: 4 1 1 UNBLOCKED 6 0\n");
  ASSERT_TRUE(set) << log;
  const CVTile* t = set->GetByID(3);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->GetVTileName(), "Oak door");
  EXPECT_EQ(t->blocking, 2);
  EXPECT_EQ(t->terrain, 5);
  EXPECT_EQ(t->number, 7);
  EXPECT_EQ(t->defaultMode, kVTileDefaultPos);
  EXPECT_EQ(t->GetVTileFrame(0, 1), 11);
  // The word "x" is not a number and reads as frame 0 without failing the line.
  EXPECT_EQ(t->GetVTileFrame(2, 1), 0);
  EXPECT_EQ(t->GetVTileConditionCount(), 4);
  const CVTCondition* c0 = t->GetVTileCondition(0);
  EXPECT_EQ(c0->row, 2);
  EXPECT_EQ(c0->distanceKind, kVTileDistanceExact);
  EXPECT_EQ(c0->low, 2);
  const CVTCondition* c1 = t->GetVTileCondition(1);
  EXPECT_EQ(c1->key, 1);
  // Directions combine as bits: N with E gives 3, and S with W gives 12 in the next condition.
  EXPECT_EQ(c1->directionMask, 3);
  // The line has two DIS entries and the later one wins, so 1-4 replaces 3-1.
  EXPECT_EQ(c1->distanceKind, kVTileDistanceRange);
  EXPECT_EQ(c1->low, 1);
  EXPECT_EQ(c1->high, 4);
  const CVTCondition* c2 = t->GetVTileCondition(2);
  // Row 258 is kept as 2, its low byte (258 - 256). The unknown word "junk" on the same line is
  // skipped, and the POS 2 after it still counts.
  EXPECT_EQ(c2->row, 2);
  EXPECT_EQ(c2->distanceKind, kVTileDistanceAny);
  EXPECT_EQ(c2->directionMask, 12);
  EXPECT_EQ(c2->key, 2);
  // No C line filled the fourth condition, so it keeps row 0.
  EXPECT_EQ(t->GetVTileCondition(3)->row, 0);
  // "3-1" alone gives the exact distance 3.
  auto exact = Load("TS: 1\nT: 1 1 1 CLEAR 0 0\nCDEF: 1\nC: 0 DIS 3-1\n");
  ASSERT_TRUE(exact) << log;
  EXPECT_EQ(exact->GetByID(1)->GetVTileCondition(0)->distanceKind, kVTileDistanceExact);
  EXPECT_EQ(exact->GetByID(1)->GetVTileCondition(0)->low, 3);
  EXPECT_EQ(exact->GetByID(1)->GetVTileName(), nullptr);
  EXPECT_EQ(exact->GetByID(1)->blocking, 3);
}

TEST_F(VectorTileFileTest, RingAndSecondSet) {
  // Three tiles go into a ring of two, so tile 3 pushes out tile 1, the oldest. The P line belongs
  // to the tile read last, which is tile 3.
  auto set = Load("TS: 2\nT: 1 1 1 0 0 0\nT: 2 1 1 0 0 0\nT: 3 1 1 0 0 0\nP: 0 9\n");
  ASSERT_TRUE(set) << log;
  EXPECT_EQ(set->GetByID(1), nullptr);
  EXPECT_EQ(set->GetByID(3)->GetVTileFrame(0, 0), 9);
  // A second "TS:" replaces the set (the old one is freed) and no tile is current.
  EXPECT_FALSE(Load("TS: 2\nT: 1 1 1 0 0 0\nTS: 1\nP: 0 1\n"));
  auto second = Load("TS: 2\nT: 1 1 1 0 0 0\nTS: 1\nT: 5 1 1 0 0 0\n");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetCount(), 1);
  EXPECT_EQ(second->GetByID(1), nullptr);
}

TEST_F(VectorTileFileTest, BadLinesFailTheLoad) {
  // Each text breaks one rule: a line before the set, tile or condition list it needs, a number
  // out of range, or a value missing or in excess. Rows count from 0, so P: 2 is outside a tile of
  // two rows. A grid may be 256 wide, as the bounds test below loads, but not 257.
  const char* cases[] = {
      "T: 1 1 1 0 0 0\n",
      "TS: 1\nP: 0 1\n",
      "TS: 1\nCDEF: 1\n",
      "TS: -1\n",
      "TS: 70000\n",
      "TS: 1\nT: 1 1 1 0 0\n",
      "TS: 1\nT: 70000 1 1 0 0 0\n",
      "TS: 1\nT: 1 -1 1 0 0 0\n",
      "TS: 1\nT: 1 1 257 0 0 0\n",
      "TS: 1\nT: 1 1000000 1000000 0 0 0\n",
      "TS: 1\nT: 1 2 2 0 0 0\nP: 2 1\n",
      "TS: 1\nT: 1 2 2 0 0 0\nP: 0 1 2 3\n",
      "TS: 1\nT: 1 2 2 0 0 0\nP: 0\n",
      "TS: 1\nT: 1 1 1 0 0 0\nCDEF: 1 SOME\n",
      "TS: 1\nT: 1 1 1 0 0 0\nCDEF: 70000\n",
      "TS: 1\nT: 1 1 1 0 0 0\nCDEF: 1\nC: 0\nC: 0\n",
      "TS: 1\nT: 1 1 1 0 0 0\nC: 0\n",
      "TS: 1\nT: 1 1 1 0 0 0\nCDEF: 1\nC: 0 POS\n",
      "TS: 1\nT: 1 1 1 0 0 0\nCDEF: 1\nC: 0 DIS\n",
      "TS: 1\nT: 1 1 1 0 0 0\nCDEF: 1\nC: 0 DIS far\n",
  };
  for (const char* text : cases) {
    EXPECT_FALSE(Load(text)) << text;
    EXPECT_EQ(log, "ERROR (LoadCreateVTileSet): Failed\n") << text;
  }
  ConsoleCapture capture;
  // A file that does not exist gives null without printing anything, unlike a bad line, which
  // prints the error.
  EXPECT_EQ(LoadCreateVTileSet(dir.Path().c_str(), "none.dat"), nullptr);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_FALSE(Load("# empty\n"));
}

TEST_F(VectorTileFileTest, GridCellsAndConditionsAreBoundedPerFile) {
  // 64 lines of the largest grid, or of the longest condition list, are as much as one file may make.
  constexpr const char* kGrid = "T: 1 256 256 0 0 0\n";
  // 64 grids of 256 x 256 make 4194304 cells, exactly the bound, while 64 lists of 65535 make
  // 4194240 conditions, just below it. A 65th line passes the bound in both cases.
  constexpr const char* kConditions = "CDEF: 65535\n";
  struct Case {
    const char* first;
    const char* line;
    int lines;
    const char* error;  // null: the file loads
  } cases[] = {
      {"", kGrid, 64, nullptr},
      {"", kGrid, 65, "ERROR (LoadCreateVTileSet): More than 4194304 grid cells in one file\n"},
      {"T: 1 0 0 0 0 0\n", kConditions, 64, nullptr},
      {"T: 1 0 0 0 0 0\n", kConditions, 65, "ERROR (LoadCreateVTileSet): More than 4194304 conditions in one file\n"},
  };
  for (const Case& k : cases) {
    // For the condition cases the first line makes a tile without cells, as CDEF needs a current
    // tile. All the CDEF lines then go to that one tile, so the bound adds up the lines of the
    // file.
    std::string text = std::string("TS: 100\n") + k.first;
    for (int i = 0; i < k.lines; ++i) text += k.line;
    auto set = Load(text);
    const std::string where = std::to_string(k.lines) + " x " + k.line;
    EXPECT_EQ(set != nullptr, k.error == nullptr) << where;
    // Passing a bound prints its own message first and then the general failure line.
    EXPECT_EQ(log, k.error ? std::string(k.error) + "ERROR (LoadCreateVTileSet): Failed\n" : "") << where;
  }
}

// The frame file is valid from the start, yet frames stays empty until the tile file exists too. A
// caller therefore never gets one set of a data set without the other.
TEST_F(VectorTileFileTest, DataSetLoadsBothOrNeither) {
  WorkFolder work;
  work.Write("DATA3/VFSET.dat", "FS: 1\nF: 1 0\n");
  std::unique_ptr<CVTileSet> tiles;
  std::unique_ptr<CVFrameSet> frames;
  EXPECT_EQ(LoadDataSetVSets(&tiles, &frames, 3), 0);
  EXPECT_FALSE(frames);
  work.Write("DATA3/VTSET.dat", "TS: 1\nT: 1 1 1 0 0 0\n");
  EXPECT_EQ(LoadDataSetVSets(&tiles, &frames, 3), 1);
  EXPECT_TRUE(frames && frames->GetByID(1));
  EXPECT_TRUE(tiles && tiles->GetByID(1));
}

}  // namespace
