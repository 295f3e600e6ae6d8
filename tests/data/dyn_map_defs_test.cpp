// Dynamic zoom-map definitions: the file's keys and faults, the bounds of its sizes and lists, and the lookup by
// tile.
#include "data/dyn_map_defs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

// Load puts this line in front of each body, so the cases give only the lines that follow it.
constexpr const char* kHeader = "VORANTHIELKOSS DATA V1\n";

// Writes the whole record as one line, so that a case can compare every field at once. A position
// without an entry shows as "-", which makes a partly filled list visible.
std::string Describe(const CGDynMapDef& d) {
  std::ostringstream out;
  out << d.entries.GetCount() << " " << d.width << "x" << d.height << " floor=" << d.floor << " wall=" << d.wall;
  for (int position = 1; position <= d.entries.GetCount(); ++position) {
    const auto* e = static_cast<const CGDynMapEntry*>(d.entries.Find(position));
    if (!e) {
      out << " | -";
      continue;
    }
    // The drawing type is widened to int because an 8-bit value would be printed as a character.
    out << " | " << e->tile << " type=" << int{e->drawType} << " feature=" << e->featureTile << " param=" << e->param
        << " floor=" << e->floor;
  }
  return out.str();
}

class DynMapDefsTest : public ::testing::Test {
 protected:
  // Writes the body as file 3 of folder 1 and loads it back. The capture starts before the load so
  // that its error lines end up in printed; a failed load comes back as an empty pointer.
  DynMapDefPtr Load(const std::string& body, std::string* printed) {
    dir_.Write("DATA1/dynmapdef3.dat", kHeader + body);
    ConsoleCapture capture;
    DynMapDefPtr defs(LoadDynamicMapDefs(1, 3));
    *printed = capture.Take();
    return defs;
  }

  WorkFolder dir_;
};

TEST_F(DynMapDefsTest, KeysFillTheDefinitionsAndTheCurrentEntry) {
  struct Case {
    const char* body;
    const char* defs;
  };
  // Values wrap to the width of their field: TILE -1 becomes 65535, WALL 65537 becomes 65537 -
  // 65536 = 1, and DTYPE 261 becomes 261 - 256 = 5. A keyword counts only at the start of its
  // line, so "OTHER: TILE: 4" leaves the tile at 0. The first case makes two entries for three
  // places, hence the closing "-".
  const Case cases[] = {
      {"DEFS: 3 9 7\nFLOOR: 1\nWALL: 3\nE:\nTILE: 2\nDTILE: 4\nDTYPE: 4\nWPARAM: 10\nEFLOOR: 5\r\nE:\r\nTILE: 6\r\n",
       "3 9x7 floor=1 wall=3 | 2 type=4 feature=4 param=10 floor=5 | 6 type=0 feature=0 param=0 floor=0 | -"},
      // The drawing type keeps its low byte; a value that does not read leaves the old one.
      {"DEFS: 1 3 256\nE:\nDTYPE: 3\nDTYPE: x\nTILE: -1\nWALL: 65537\n",
       "1 3x256 floor=0 wall=1 | 65535 type=3 feature=0 param=0 floor=0"},
      {"DEFS: 1 9 7\nE:\nDTYPE: 261\nOTHER: TILE: 4\n# TILE: 5\n", "1 9x7 floor=0 wall=0 | 0 type=5 feature=0 param=0 floor=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string printed;
    DynMapDefPtr defs = Load(c.body, &printed);
    ASSERT_TRUE(defs) << printed;
    // Even "DTYPE: x" is passed over without a message, unlike a key with no value at all, which
    // fails the load.
    EXPECT_EQ(printed, "");
    EXPECT_EQ(Describe(*defs), c.defs);
  }
}

TEST_F(DynMapDefsTest, LinesOutOfOrderHaveNoEffectAndFaultsFailTheLoad) {
  struct Case {
    const char* body;
    const char* defs;  // null: the load fails
    const char* printed;
  };
  const char* const kNoMain = "ERROR (LoadDynamicMapDefs): Main object has not been defined\n";
  const char* const kNoEntry = "ERROR (LoadDynamicMapDefs): Entry object has not been defined\n";
  // A line in the wrong order prints an error and is skipped, and loading goes on. A full list, a
  // bad DEFS line or a missing value ends it. The last case fails although its only line is merely
  // out of order, because no DEFS line ever made a main object to return.
  const Case cases[] = {
      {"E:\nFLOOR: 1\nWALL: 2\nDEFS: 1 9 7\nE:\nTILE: 4\n",
       "1 9x7 floor=0 wall=0 | 4 type=0 feature=0 param=0 floor=0", "*"},
      {"DEFS: 1 9 7\nTILE: 4\nDTYPE: 1\nE:\n", "1 9x7 floor=0 wall=0 | 0 type=0 feature=0 param=0 floor=0", "**"},
      {"DEFS: 1 9 7\nDEFS: 4 5 5\n", "1 9x7 floor=0 wall=0 | -",
       "ERROR (LoadDynamicMapDefs): Main object has already been defined\n"},
      {"DEFS: 1 9 7\nE:\nE:\n", nullptr, "ERROR (LoadDynamicMapDefs): Could not add entry (list full)\n"},
      {"DEFS: 1 9\n", nullptr, "ERROR (LoadDynamicMapDefs): Invalid syntax in DEFS line\n"},
      {"DEFS:\n", nullptr, "ERROR (LoadDynamicMapDefs): Invalid syntax in DEFS line\n"},
      {"DEFS: 70000 9 7\n", nullptr, "ERROR (LoadDynamicMapDefs): Invalid list size 70000\n"},
      // Generated maps are 3 to 256 cells on each side.
      {"DEFS: 1 2 7\n", nullptr, "ERROR (LoadDynamicMapDefs): Invalid map size 2\n"},
      {"DEFS: 1 9 257\n", nullptr, "ERROR (LoadDynamicMapDefs): Invalid map size 257\n"},
      {"DEFS: 1 65535 65535\n", nullptr, "ERROR (LoadDynamicMapDefs): Invalid map size 65535\n"},
      {"DEFS: 1 9 7\nFLOOR:\n", nullptr, "ERROR (LoadDynamicMapDefs): Missing value\n"},
      {"DEFS: 1 9 7\nE:\nDTYPE:  \n", nullptr, "ERROR (LoadDynamicMapDefs): Missing value\n"},
      {"TILE: 4\n", nullptr, "ERROR (LoadDynamicMapDefs): Entry object has not been defined\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string printed;
    DynMapDefPtr defs = Load(c.body, &printed);
    std::string want = c.printed;
    // "*" stands for three messages, one each for the E:, FLOOR: and WALL: lines that come before
    // DEFS:. "**" stands for the two entry keys that come before E:.
    if (want == "*") want = std::string(kNoMain) + kNoMain + kNoMain;
    if (want == "**") want = std::string(kNoEntry) + kNoEntry;
    EXPECT_EQ(printed, want);
    if (!c.defs) {
      EXPECT_FALSE(defs);
      continue;
    }
    ASSERT_TRUE(defs);
    EXPECT_EQ(Describe(*defs), c.defs);
  }
}

TEST_F(DynMapDefsTest, EntriesAreFoundByTileWithTheirPosition) {
  std::string printed;
  // Tile 8 is given twice, and the first in file order must win: position 2 with type 1, not
  // position 3 with type 2. The fourth place stays empty, so the search for tile 9 also has to get
  // past a place without an entry.
  DynMapDefPtr defs = Load("DEFS: 4 9 7\nE:\nTILE: 5\nE:\nTILE: 8\nDTYPE: 1\nE:\nTILE: 8\nDTYPE: 2\n", &printed);
  ASSERT_TRUE(defs) << printed;
  int position = 0;
  const CGDynMapEntry* entry = FindDynMapDef(defs.get(), 8, &position);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->drawType, 1);
  EXPECT_EQ(position, 2);
  // The position argument may be left out.
  EXPECT_EQ(FindDynMapDef(defs.get(), 5)->tile, 5);
  EXPECT_EQ(FindDynMapDef(defs.get(), 9), nullptr);
  EXPECT_EQ(FindDynMapDef(nullptr, 5), nullptr);
  // Init frees the entries and clears the record.
  InitDynMapDefs(defs.get());
  // The entry found above has been freed by now and must not be used any more.
  EXPECT_EQ(Describe(*defs), "0 0x0 floor=0 wall=0");
}

TEST_F(DynMapDefsTest, AMissingFileOrOneWithoutDefsGivesNothing) {
  std::string printed;
  // "FLOORS:" is not the key "FLOOR:", so the line is ignored without a message. With no DEFS line
  // there is no record to return.
  EXPECT_FALSE(Load("FLOORS: 1\n", &printed));
  EXPECT_EQ(printed, "");
  ConsoleCapture capture;
  // File 9 was never written: a missing file gives null and prints nothing, so a caller can tell
  // it from a faulty file only by the output.
  EXPECT_EQ(LoadDynamicMapDefs(1, 9), nullptr);
  EXPECT_EQ(capture.Take(), "");
}

}  // namespace
