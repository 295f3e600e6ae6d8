// Static zoom-map definitions: the file's keys and faults, the search by criteria, condition and chance, the
// start and exits of a zoom map, and the sample definitions.
#include "data/zoom_map_defs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "data/forced_roll.h"
#include "graphics/map_set.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

constexpr const char* kHeader = "VORANTHIELKOSS DATA V1\n";

// The nonzero fields of a definition.
std::string Describe(const CGZoomMapDef& d) {
  // Zero fields are skipped, so a definition that sets nothing gives an empty string and a value
  // read as 0 looks the same as an unset one.
  std::ostringstream out;
  auto field = [&](const char* name, int value) {
    // tellp() is above 0 once something was written, which puts a blank before every field but the
    // first.
    if (value) out << (out.tellp() > 0 ? " " : "") << name << "=" << value;
  };
  field("pterrain", d.partyTerrain);
  field("eterrain", d.enemyTerrain);
  field("ptile", d.partyTile);
  field("etile", d.enemyTile);
  field("ttile", d.thirdTile);
  field("edef", d.enemyDef);
  field("vtype", d.vehicleType);
  field("etype", d.enemyType);
  field("flags", d.flags);
  field("random", d.random);
  field("map", d.map);
  field("dedef", d.enemyGroup);
  return out.str();
}

// The slot count comes first, then one part per position, with "-" for an empty slot: "2 | map=4 |
// -" is one definition in a list of two.
std::string Describe(const CVPList& list) {
  std::string out = std::to_string(list.GetCount());
  for (int position = 1; position <= list.GetCount(); ++position) {
    const auto* def = static_cast<const CGZoomMapDef*>(list.Find(position));
    out += def ? " | " + Describe(*def) : " | -";
  }
  return out;
}

class ZoomMapDefsTest : public ::testing::Test {
 protected:
  // Stores the body under the header as the file that numbers 1 and 2 select. A failed load
  // returns null, and its messages are still handed over in printed.
  ZoomMapDefsPtr Load(const std::string& body, std::string* printed) {
    dir_.Write("DATA1/zoommapdef2.dat", kHeader + body);
    ConsoleCapture capture;
    ZoomMapDefsPtr list(LoadZoomMapDefs(1, 2));
    *printed = capture.Take();
    return list;
  }

  WorkFolder dir_;
};

TEST_F(ZoomMapDefsTest, KeysFillTheCurrentDefinitionInFileOrder) {
  struct Case {
    const char* body;
    const char* defs;
  };
  // The first body gives LAND as 5, sets flags to 1 through EBMCOL and cuts VTYPE to one byte: 300
  // - 256 = 44. DEFS: 3 with two E: lines leaves the third slot empty. In the second, -1 wraps to
  // 65535 and 65537 to 1.
  const Case cases[] = {
      {"DEFS: 3\nE:\nPTERRAIN: LAND\nETERRAIN: 6\nPTILE: 11\nETILE: 12\nTTILE: 13\nEDEF: 14\n"
       "VTYPE: 300\nETYPE: 2\nRANDOM: 50\nMAP: 4\nDEDEF: 9\nEBMCOL\nE:\r\nMAP: 5\r\n",
       "3 | pterrain=5 eterrain=6 ptile=11 etile=12 ttile=13 edef=14 vtype=44 etype=2 flags=1 random=50 map=4 "
       "dedef=9 | map=5 | -"},
      // Terrain words and numbers; a word that is neither gives 0; numbers wrap to their field.
      {"DEFS: 1\nE:\nPTERRAIN: WATER\nETERRAIN: swamp\nPTILE: -1\nMAP: 65537\n",
       "1 | pterrain=6 ptile=65535 map=1"},
      // A number that does not read leaves the field; unknown tokens pass with their line; comments.
      {"DEFS: 1\nE:\nMAP: 3\nMAP: many\nNOTE: MAP: 8\n# MAP: 9\n/*\nMAP: 10\n*/\n", "1 | map=3"},
      {"DEFS: 0\n", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string printed;
    ZoomMapDefsPtr list = Load(c.body, &printed);
    ASSERT_TRUE(list) << printed;
    EXPECT_EQ(printed, "");
    EXPECT_EQ(Describe(*list), c.defs);
  }
}

TEST_F(ZoomMapDefsTest, LinesOutOfOrderHaveNoEffectAndFaultsFailTheLoad) {
  struct Case {
    const char* body;
    const char* defs;  // null: the load fails
    const char* printed;
  };
  // Lines that come too early, and a second DEFS:, are reported and ignored while the load goes
  // on. A full list, a bad size or a missing value ends it with null. The last body only has an
  // early line, but as no DEFS: ever follows there is no list to return.
  const Case cases[] = {
      {"E:\nMAP: 3\nDEFS: 1\nE:\nMAP: 4\n", "1 | map=4",
       "ERROR (LoadZoomMapDefs): Main object has not been defined\n"
       "ERROR (LoadZoomMapDefs): Entry object has not been defined\n"},
      {"DEFS: 2\nMAP: 3\nEBMCOL\nE:\nMAP: 4\n", "2 | map=4 | -",
       "ERROR (LoadZoomMapDefs): Entry object has not been defined\n"
       "ERROR (LoadZoomMapDefs): Entry object has not been defined\n"},
      // A second list would drop the first's definitions unseen.
      {"DEFS: 1\nE:\nMAP: 4\nDEFS: 3\n", "1 | map=4", "ERROR (LoadZoomMapDefs): Main object has already been defined\n"},
      {"DEFS: 1\nE:\nE:\n", nullptr, "ERROR (LoadZoomMapDefs): Could not add definition (list full)\n"},
      {"DEFS: 0\nE:\n", nullptr, "ERROR (LoadZoomMapDefs): Could not add definition (list full)\n"},
      {"DEFS:\nE:\n", nullptr, "ERROR (LoadZoomMapDefs): Invalid syntax in DEFS line\n"},
      {"DEFS: many\n", nullptr, "ERROR (LoadZoomMapDefs): Invalid syntax in DEFS line\n"},
      {"DEFS: 65536\n", nullptr, "ERROR (LoadZoomMapDefs): Invalid list size 65536\n"},
      {"DEFS: -1\n", nullptr, "ERROR (LoadZoomMapDefs): Invalid list size -1\n"},
      {"DEFS: 99999999999999999999\n", nullptr, "ERROR (LoadZoomMapDefs): Invalid list size 99999999999999999999\n"},
      {"DEFS: 1\nE:\nMAP:\n", nullptr, "ERROR (LoadZoomMapDefs): Missing value\n"},
      {"DEFS: 1\nE:\nPTERRAIN:   \r\n", nullptr, "ERROR (LoadZoomMapDefs): Missing value\n"},
      // No list at all.
      {"E:\n", nullptr, "ERROR (LoadZoomMapDefs): Main object has not been defined\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string printed;
    ZoomMapDefsPtr list = Load(c.body, &printed);
    // Checked before the failing cases leave the loop, so their messages are verified too.
    EXPECT_EQ(printed, c.printed);
    if (!c.defs) {
      EXPECT_FALSE(list);
      continue;
    }
    ASSERT_TRUE(list);
    EXPECT_EQ(Describe(*list), c.defs);
  }
}

TEST_F(ZoomMapDefsTest, AMissingFileGivesNothingSilently) {
  ConsoleCapture capture;
  EXPECT_EQ(LoadZoomMapDefs(1, 7), nullptr);
  EXPECT_EQ(capture.Take(), "");
}

// A long word or line is cut, never overruns: a word of 10000 letters is no terrain keyword, a token of 70000
// passes with its line, and a value within the line's 4095 characters still reads.
TEST_F(ZoomMapDefsTest, LongWordsAndLinesAreBounded) {
  std::string printed;
  ZoomMapDefsPtr list =
      Load("DEFS: 1\nE:\nPTERRAIN: " + std::string(10000, 'W') + "\nMAP: " + std::string(4000, ' ') + "3\n" +
               std::string(70000, 'X') + "\nETILE: 2\n",
           &printed);
  ASSERT_TRUE(list) << printed;
  // The terrain is absent because the overlong word gave 0, which Describe skips; the later keys
  // show that reading went on at the right lines.
  EXPECT_EQ(Describe(*list), "1 | etile=2 map=3");
  // Past the line's bound only blanks are left of it: nothing follows the key.
  EXPECT_FALSE(Load("DEFS: 1\nE:\nMAP: " + std::string(5000, ' ') + "3\n", &printed));
  EXPECT_EQ(printed, "ERROR (LoadZoomMapDefs): Missing value\n");
}

// The list gets exactly as many slots as definitions, in the order given, and each one is a heap
// copy because the initializer list ends with the call.
ZoomMapDefsPtr MakeList(std::initializer_list<CGZoomMapDef> defs) {
  ZoomMapDefsPtr list(new CVPList());
  list->Init(static_cast<int>(defs.size()));
  int position = 0;
  for (const CGZoomMapDef& def : defs) list->AddFirstFree(&position, new CGZoomMapDef(def));
  return list;
}

// Fixes the situation searched for: party terrain 5, enemy terrain 6, tiles 11, 12 and 13, enemy
// definition 14, vehicle type 2 and enemy type 3. The test cases match or miss these numbers.
const CGZoomMapDef* Find(const CVPList* list, bool condition = false) {
  return FindZoomMapDef(list, 5, 6, 11, 12, 13, 14, 2, 3, condition);
}

TEST(FindZoomMapDefTest, EveryNonzeroCriterionMustMatch) {
  struct Case {
    CGZoomMapDef def;
    bool matches;
  };
  // A zero field accepts anything, so the empty definition matches. Each failing row sets a single
  // field to a wrong value, so a search that ignored that field would be noticed.
  const Case cases[] = {
      {{}, true},
      {{.partyTerrain = 5, .enemyTerrain = 6, .partyTile = 11, .enemyTile = 12, .thirdTile = 13, .enemyDef = 14,
        .vehicleType = 2, .enemyType = 3},
       true},
      {{.partyTerrain = 6}, false},
      {{.enemyTerrain = 5}, false},
      {{.partyTile = 12}, false},
      {{.enemyTile = 11}, false},
      {{.thirdTile = 1}, false},
      {{.enemyDef = 1}, false},
      {{.vehicleType = 3}, false},
      {{.enemyType = 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.def));
    CGZoomMapDef def = c.def;
    def.map = 8;
    ZoomMapDefsPtr list = MakeList({def});
    EXPECT_EQ(Find(list.get()) != nullptr, c.matches);
  }
  EXPECT_EQ(Find(nullptr), nullptr);
}

TEST(FindZoomMapDefTest, TheFirstMatchInListOrderUnderItsConditionAndChance) {
  ZoomMapDefsPtr list = MakeList({{.enemyDef = 1, .map = 1},
                                  {.flags = kZoomMapDefFlagCondition, .map = 2},
                                  {.random = 50, .map = 3},
                                  {.map = 4}});
  // The first definition wants enemy 1 and never matches 14. With the condition on, the second
  // wins without a roll, so the forced 50 is still waiting for the next search. That one skips the
  // second, and 50 against a chance of 50 takes the third.
  ASSERT_TRUE(ForceNextRoll(1, 100, 50));
  EXPECT_EQ(Find(list.get(), true)->map, 2);
  EXPECT_EQ(Find(list.get())->map, 3);
  // A roll above the chance goes on to the next definition.
  ASSERT_TRUE(ForceNextRoll(1, 100, 51));
  EXPECT_EQ(Find(list.get())->map, 4);
}

TEST(SetZoomMapStartTest, AMissingStartBecomesTheMiddleOfTheSideAndEverySideExits) {
  struct Case {
    std::int16_t startX, startY;
    int side;
    int x, y;
  };
  // The map is 9 by 7 and a start lies one cell inside its side: side 1 gives x = 9 - 2 = 7 and y
  // = 7 / 2 = 3, side 2 gives x = 9 / 2 = 4 and y = 7 - 2 = 5. If one coordinate is missing both
  // are replaced, so the 3 of the second case becomes 4.
  const Case cases[] = {
      {-1, -1, 2, 4, 5}, {3, -1, 0, 4, 1}, {-1, 2, 1, 7, 3}, {-1, -1, 3, 1, 3},
      // A start the map gives is kept.
      {6, 2, 0, 6, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    CGMap map;
    ASSERT_EQ(map.CreateMapObjectArray()->Create(9, 7, 2), 1);
    map.startX = c.startX;
    map.startY = c.startY;
    // A link border is already in place, to show that an existing border is replaced and not kept.
    CGMapBorder* old = map.CreateBorder();
    old->action = kBorderActionLink;
    map.borders[kBorderE] = old;
    ASSERT_EQ(SetZoomMapStart(&map, c.side), 1);
    EXPECT_EQ(map.startX, c.x);
    EXPECT_EQ(map.startY, c.y);
    ASSERT_NE(map.borders[0], nullptr);
    EXPECT_NE(map.borders[0], old);
    EXPECT_EQ(map.borders[0]->action, kBorderActionExit);
    // One exit border object is shared by every side, so a change to it through one side affects
    // the others.
    for (CGMapBorder* border : map.borders) EXPECT_EQ(border, map.borders[0]);
  }
  CGMap noCells;
  // Zero comes back for a map without cells, for no map, and below for side 4, as sides run from 0
  // to 3.
  EXPECT_EQ(SetZoomMapStart(&noCells, 0), 0);
  EXPECT_EQ(SetZoomMapStart(nullptr, 0), 0);
  CGMap map;
  ASSERT_EQ(map.CreateMapObjectArray()->Create(9, 7, 2), 1);
  EXPECT_EQ(SetZoomMapStart(&map, 4), 0);
}

TEST(SampleZoomMapDefsTest, FightsOnTheValeUseMapOne) {
  const std::filesystem::path old = std::filesystem::current_path();
  // The loader opens its file relative to the working directory. The old directory is restored
  // before the first assertion, so a failure here does not leave later tests in the wrong place.
  std::filesystem::current_path(ORVANEL_GAME_DIR);
  ConsoleCapture capture;
  ZoomMapDefsPtr list(LoadZoomMapDefs(1, 1));
  std::filesystem::current_path(old);
  ASSERT_TRUE(list);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(Describe(*list), "4 | eterrain=6 edef=3 random=50 map=1 | pterrain=5 eterrain=5 map=1 | - | -");
  // The grass under the party and a goat on the grass.
  const CGZoomMapDef* land = FindZoomMapDef(list.get(), 5, 5, 1, 1, 0, 2, 0, 0, false);
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->map, 1);
  // A fen wisp over the lake, when the chance fails, finds no map.
  ASSERT_TRUE(ForceNextRoll(1, 100, 51));
  // The first definition fits, but 51 is above its chance of 50. The second needs enemy terrain 5
  // instead of 6, and the other two slots are empty.
  EXPECT_EQ(FindZoomMapDef(list.get(), 5, 6, 1, 2, 0, 3, 0, 0, false), nullptr);
}

}  // namespace
