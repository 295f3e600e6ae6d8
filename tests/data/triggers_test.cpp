// Trigger files: automatic IDs, flag and value keys, cells, zones, scripts, includes, list bounds, failed loads
// and the sample scenario's list.
#include "data/triggers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/trigger_test_folder.h"

namespace {

// Feeds small trigger files to the loader and compares the resulting triggers, map cells, zones
// and console text with exact strings. Two kinds of error are told apart throughout: a bad line is
// reported and reading goes on, while a missing or invalid list size or a full list makes the
// whole load return null. The map and the zone list are outputs beside the returned list, and a
// failed load must leave both as they were. Lines such as flags, positions, zones and scripts
// apply to the latest trigger, so their order in the text matters.
const char* const kNotCreated = "ERROR (Trigger loader): Trigger not created\n";

TEST_F(TriggerFileTest, TriggerLinesTakeTheirIDsFlagsAndValues) {
  struct Case {
    const char* text;
    const char* triggers;
    const char* printed;
  };
  // The third value of "T:" is a yes or no, so 7 gives flags=1 just as 1 does. An ID may occur
  // twice, as 11 does. Five of the six flag words add up to 117 = 64+32+16+4+1 and one lands in
  // the second flag field; DONE sets two bits, 1 and 2. SFLAG 300 is cut to 8 bits: 300 - 256 =
  // 44.
  const Case cases[] = {
      {"AUTOID: 5\nLIST: 4\nT: 0 0 1\nT: 0 0 1\nT: 0 0 1\n", "5 flags=1 | 6 flags=1 | 7 flags=1", ""},
      // An explicit ID at or above the next automatic one moves it past; a lower one leaves it; missing values
      // are 0.
      {"LIST: 5\nT: 9\nT: 0\nT: 3 0 0\nT:\nT: 11 0 7\n", "9 | 10 | 3 | 11 | 11 flags=1", ""},
      {"LIST: 1\nT: 4\nONCE\nREMOVE\nNOINCAP\nMOVEONLY\nIMMEDIATE\nNODARK\n", "4 flags=117 more=1", ""},
      {"LIST: 1\nT: 4\nDONE\n", "4 flags=3", ""},
      // Values are cut to their fields; terrain words or numbers.
      {"LIST: 1\nT: 4\nREDRAW: 0\nSFLAG: 300\nTCAP: WATER\nNPCTERRAIN: 7\n",
       "4 redraw=0 tcap=6 npcterrain=7 sflag=44", ""},
      {"LIST: 1\nT: 4\nTCAP: BLOCKED\nNPCTERRAIN: LAND\n", "4 tcap=1 npcterrain=5", ""},
      // A value key with nothing after it changes nothing.
      {"LIST: 1\nT: 4\nREDRAW:\nTCAP:   \nAUTOID:\n", "4", ""},
      // Keys before any trigger.
      {"T: 1\nLIST: 2\nONCE\nREDRAW: 3\nT: 2\n", "2",
       "ERROR (Trigger loader): List not created\nERROR (Trigger loader): Trigger not created\n"
       "ERROR (Trigger loader): Trigger not created\n"},
      // Unknown words pass with their line; "END" ends the file; "#" lines and blocks are comments.
      {"LIST: 3\nFOO: T: 8\n# T: 9\n/*\nT: 10\n*/\nT: 1\nEND\nT: 2\n", "1", ""},
      // Automatic IDs stop at the largest ID rather than wrap to 0, which marks a free slot.
      {"AUTOID: 65535\nLIST: 3\nT:\nT:\nT: 6\n", "65535 | 6", "ERROR (Trigger loader): No automatic trigger ID left\n"},
      {"AUTOID: 0\nAUTOID: 70000\nLIST: 1\nT:\n", "1",
       "ERROR (Trigger loader): Invalid automatic ID 0\nERROR (Trigger loader): Invalid automatic ID 70000\n"},
      // A second "LIST:" would drop the triggers read so far.
      {"LIST: 1\nT: 1\nLIST: 5\nT: 2\n", "<no list>",
       "ERROR (Trigger loader): List already created\nERROR (Trigger loader): Could not add trigger ID 2\n"},
      {"LIST: 0\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string printed;
    CTriggerListPtr list = Load(c.text, nullptr, nullptr, &printed);
    // A failed load reads "<no list>", while "LIST: 0" gives a real list whose description is
    // empty.
    EXPECT_EQ(DescribeTriggers(list.get()), c.triggers);
    EXPECT_EQ(printed, c.printed);
  }
}

TEST_F(TriggerFileTest, ListCountsAreBoundedAndAFullListFailsTheLoad) {
  struct Case {
    const char* text;
    const char* printed;
  };
  // "LIST: 0" is valid by itself, but its first trigger has no slot and fails the load. Without
  // any "LIST:" the message comes twice: once for the "T:" line and once more because there is
  // still no list when the file ends.
  const Case cases[] = {
      {"LIST: 65536\nT: 1\n", "ERROR (Trigger loader): Invalid list size 65536\n"},
      {"LIST: -1\n", "ERROR (Trigger loader): Invalid list size -1\n"},
      {"LIST: 99999999999999999999\n", "ERROR (Trigger loader): Invalid list size 99999999999999999999\n"},
      {"LIST:\nT: 1\n", "ERROR (Trigger loader): Missing list size\n"},
      {"LIST: 0\nT: 1\n", "ERROR (Trigger loader): Could not add trigger ID 1\n"},
      {"LIST: 1\nT: 1\nT: 2\n", "ERROR (Trigger loader): Could not add trigger ID 2\n"},
      {"T: 1\n", "ERROR (Trigger loader): List not created\nERROR (Trigger loader): List not created\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string printed;
    EXPECT_EQ(Load(c.text, nullptr, nullptr, &printed), nullptr);
    EXPECT_EQ(printed, c.printed);
  }
  // The largest count is a list.
  std::string printed;
  CTriggerListPtr list = Load("LIST: 65535\n", nullptr, nullptr, &printed);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetCount(), 65535);
}

TEST_F(TriggerFileTest, PositionLinesSetACellARowOrARectangle) {
  struct Case {
    const char* line;
    const char* cells;
    const char* printed;
  };
  // The third and fourth numbers are the last column and row, both included: 3..6 by 4..5 sets 4 *
  // 2 = 8 cells. Columns end at 9 on this map, and a row reaching 10 is refused whole rather than
  // clipped, so no cell is set. These errors do not fail the load.
  const Case cases[] = {
      {"P: 3 4", "3,4=1", ""},
      {"P: 3 4 6", "3,4=1 4,4=1 5,4=1 6,4=1", ""},
      {"P: 3 4 6 5", "3,4=1 4,4=1 5,4=1 6,4=1 3,5=1 4,5=1 5,5=1 6,5=1", ""},
      {"P: 3", "", "ERROR (Trigger loader): Must provide x,y pair (trigger 1)\n"},
      {"P:", "", "ERROR (Trigger loader): Must provide x,y pair (trigger 1)\n"},
      {"P: 10 4", "", "ERROR (Trigger loader): Failed to set triggers into qmap (trigger 1)\n"},
      {"P: 3 4 10", "", "ERROR (Trigger loader): Failed to set triggers into qmap (trigger 1)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CQMap qmap;
    ASSERT_EQ(qmap.SetupQMap(10, 8, 16), 1);
    std::string printed;
    CTriggerListPtr list = Load(std::string("LIST: 1\nT: 1\n") + c.line + "\n", &qmap, nullptr, &printed);
    ASSERT_TRUE(list);
    EXPECT_EQ(DescribeCells(qmap), c.cells);
    EXPECT_EQ(printed, c.printed);
  }
  std::string printed;
  // The first "P:" lacks both a trigger and a map but prints only the trigger message, so that
  // check comes first. The second one has its trigger and gets the map message.
  EXPECT_TRUE(Load("LIST: 1\nP: 1 1\nT: 1\nP: 1 1\n", nullptr, nullptr, &printed));
  EXPECT_EQ(printed, std::string(kNotCreated) +
                         "ERROR (Trigger loader): Invalid quality map preventing setting position\n");
}

TEST_F(TriggerFileTest, AFailedLoadPutsTheCellsBackAsTheyWere) {
  CQMap qmap;
  ASSERT_EQ(qmap.SetupQMap(10, 8, 16), 1);
  ASSERT_EQ(qmap.SetQMapTriggers(9, 2, 2, 3, -1), 1);
  std::string printed;
  // The rectangle 0..4 by 0..4 covers both cells that held 9 before trigger 2 overflows the list
  // of one. Merely clearing the new cells would lose those IDs, so the old values have to be
  // restored.
  EXPECT_EQ(Load("LIST: 1\nT: 1\nP: 0 0 4 4\nT: 2\n", &qmap, nullptr, &printed), nullptr);
  EXPECT_EQ(printed, "ERROR (Trigger loader): Could not add trigger ID 2\n");
  EXPECT_EQ(DescribeCells(qmap), "2,2=9 3,2=9");
}

TEST_F(TriggerFileTest, ZonesAreMadeOnlyWhenAskedFor) {
  struct Case {
    const char* text;
    bool loads;
    const char* zones;
    const char* printed;
  };
  // "ALL" spans the 40 x 30 map, hence 0,0-39,29, even with another word after it. Explicit
  // corners are not checked against the map: -1 is kept, and 70000 is cut to 70000 - 65536 = 4464.
  // "ZLIST: 0" hands over an empty list, no "ZLIST:" hands over null, and a zone too many fails
  // the load.
  const Case cases[] = {
      {"LIST: 2\nZLIST: 3\nT: 1\nZONE: ALL\nT: 2\nZONE: 1 2 3 4\nZONE: -1 0 5 70000\n", true,
       "0,0-39,29=1 1,2-3,4=2 -1,0-5,4464=2", ""},
      {"LIST: 1\nT: 1\n", true, "<no zones>", ""},
      {"LIST: 1\nZLIST: 0\nT: 1\n", true, "", ""},
      {"LIST: 1\nZLIST: 1\nZONE: 1 2 3 4\nT: 1\nZONE: 1 2 3\nZONE: ALL 1\n", true, "0,0-39,29=1",
       "ERROR (Trigger loader): Trigger not created\nERROR (Trigger loader): Missing params (trigger 1)\n"},
      {"LIST: 1\nT: 1\nZONE: ALL\n", true, "<no zones>", "ERROR (Trigger loader): Zone list not created\n"},
      {"LIST: 1\nZLIST: 1\nT: 1\nZONE: ALL\nZONE: ALL\n", false, "",
       "ERROR (Trigger loader): Could not add zone (trigger 1)\n"},
      {"LIST: 1\nZLIST: 70000\n", false, "", "ERROR (Trigger loader): Invalid list size 70000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CQMap qmap;
    ASSERT_EQ(qmap.SetupQMap(40, 30, 16), 1);
    CVPList* handed = reinterpret_cast<CVPList*>(&qmap);  // untouched by a failed load
    std::string printed;
    CTriggerListPtr list = Load(c.text, &qmap, &handed, &printed);
    EXPECT_EQ(list != nullptr, c.loads);
    EXPECT_EQ(printed, c.printed);
    if (!c.loads) {
      EXPECT_EQ(handed, reinterpret_cast<CVPList*>(&qmap));
      // Must skip the part below: after a failed load the pointer still holds the map's address,
      // and the owning zone pointer would try to free it.
      continue;
    }
    CTriggerZoneListPtr zones(handed);
    std::string out = zones ? "" : "<no zones>";
    // Zone slots are numbered from 1, and an unused slot gives null.
    for (int i = 1; zones && i <= zones->GetCount(); ++i) {
      const CGTriggerZone* z = GetTriggerZone(zones.get(), i);
      if (!z) continue;
      if (!out.empty()) out += ' ';
      out += std::to_string(z->x0) + "," + std::to_string(z->y0) + "-" + std::to_string(z->x1) + "," +
             std::to_string(z->y1) + "=" + std::to_string(z->triggerID);
    }
    EXPECT_EQ(out, c.zones);
  }
}

TEST_F(TriggerFileTest, ZoneKeysWithoutAZoneListOrAMapAreErrorLines) {
  std::string printed;
  // No zones asked for: the list loads and "ZLIST:" is reported.
  EXPECT_TRUE(Load("LIST: 1\nZLIST: 2\nT: 1\nZONE: ALL\n", nullptr, nullptr, &printed));
  EXPECT_EQ(printed,
            "ERROR (Trigger loader): Missing zone trigger param\nERROR (Trigger loader): Zone list not created\n");
  // "ALL" needs the map's size.
  CVPList* handed = nullptr;
  CTriggerListPtr list = Load("LIST: 1\nZLIST: 2\nT: 1\nZONE: ALL\nZONE: 0 0 1 1\n", nullptr, &handed, &printed);
  CTriggerZoneListPtr zones(handed);
  ASSERT_TRUE(list);
  ASSERT_TRUE(zones);
  EXPECT_EQ(printed, "ERROR (Trigger loader): Invalid quality map preventing setting zone (trigger 1)\n");
  // The refused "ALL" took no slot; only the zone with explicit corners was stored, since that
  // needs no map.
  EXPECT_EQ(zones->CountUsed(), 1);
}

TEST_F(TriggerFileTest, ScriptsComeFromScriptFilesOrFollowTheirKey) {
  dir_.Write("DATA1/script3.dat", "SCRIPT: 2\n10 Message \"Hello\"\n11 BREAK\nEND\n");
  dir_.Write("DATA1/more.dat", "T: 5\nONCE\n");
  struct Case {
    const char* text;
    const char* triggers;
    const char* printed;
  };
  // The second value of "T:" names the script file; if it is missing, the trigger stays without a
  // program. Text after a program's "END" is dropped, so the ONCE there sets no flag. The included
  // trigger 5 lands between 1 and 2, and its ONCE applies to it. An include name with a path is
  // refused, but the load goes on.
  const Case cases[] = {
      {"LIST: 2\nT: 1 3\nT: 2 4\n", "1 lines=2 | 2", "ERROR (Trigger loader): Could not load external script 4 (trigger 2)\n"},
      // The file goes on after the program's "END".
      {"LIST: 2\nT: 1\nSCRIPT: 3\n10 Message \"A\"\n11 Message \"B\"\n12 BREAK\nEND ONCE\nT: 2\n", "1 lines=3 | 2", ""},
      // Without a trigger the program is still read past, so its "END" never ends the file.
      {"LIST: 2\nSCRIPT: 1\n10 BREAK\nEND\nT: 2\n", "2", kNotCreated},
      // The program of the line replaces one from a script file.
      {"LIST: 1\nT: 1 3\nSCRIPT: 1\n10 BREAK\nEND\n", "1 lines=1", ""},
      {"LIST: 2\nT: 1\nSCRIPT: x\nT: 2\n", "1 | 2", "ERROR (Trigger loader): Could not load internal script (trigger 1)\n"},
      // An included file is read at its line, up to its "END".
      {"LIST: 3\nT: 1\nINCLUDE: more.dat\nT: 2\n", "1 | 5 flags=1 | 2", ""},
      {"LIST: 1\nINCLUDE: ../DATA1/more.dat\nT: 1\n", "1", "ERROR (Include): Invalid file name ../DATA1/more.dat\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string printed;
    CTriggerListPtr list = Load(c.text, nullptr, nullptr, &printed);
    EXPECT_EQ(DescribeTriggers(list.get()), c.triggers);
    EXPECT_EQ(printed, c.printed);
  }
}

TEST_F(TriggerFileTest, AMissingFileIsAnErrorLine) {
  ConsoleCapture capture;
  // No list 9 was written. Unlike the treasure loader, this one reports a missing file without
  // debug messages being switched on.
  EXPECT_EQ(LoadTriggerListFile(1, 9, nullptr, nullptr), nullptr);
  EXPECT_EQ(capture.Take(), "ERROR (Trigger loader): Could not open file \"DATA1/triglist9.dat\"\n");
}

TEST(TriggerRecordTest, InitAndDestroyGiveTheDefaultsBack) {
  CGTrigger trigger;
  trigger.flags = 5;
  trigger.redraw = 0;
  trigger.program.reset(new CScriptProgram);
  // Destroying frees only the program and leaves the flags at 5. The other defaults return with
  // InitTrigger, where redraw is 1 and not 0.
  DestroyTrigger(&trigger);
  EXPECT_EQ(trigger.program, nullptr);
  EXPECT_EQ(trigger.flags, 5);
  InitTrigger(&trigger);
  EXPECT_EQ(trigger.flags, 0);
  EXPECT_EQ(trigger.redraw, 1);
  CGTriggerZone zone{1, 2, 3, 4, 5};
  InitTriggerZone(&zone);
  EXPECT_EQ(zone.x1 + zone.triggerID, 0);
}

// The vale's list: the innkeeper's greeting one step past the cottage door, and a zone by the lake.
TEST(SampleTriggerListTest, TheValeListLoads) {
  const std::filesystem::path old = std::filesystem::current_path();
  // The loader finds "DATA1" relative to the current folder. The old folder is put back before the
  // first check, because a failing ASSERT returns at once and would leave later tests in the wrong
  // place.
  std::filesystem::current_path(ORVANEL_GAME_DIR);
  CQMap qmap;
  ASSERT_EQ(qmap.SetupQMap(16, 12, 256), 1);
  CVPList* handed = nullptr;
  ConsoleCapture capture;
  CTriggerListPtr list(LoadTriggerListFile(1, 1, &qmap, &handed));
  // Taken over right after the load, so the zones are freed even if a later ASSERT leaves the test
  // early.
  CTriggerZoneListPtr zones(handed);
  std::filesystem::current_path(old);
  EXPECT_EQ(capture.Take(), "");
  ASSERT_TRUE(list);
  // The line counts 24 and 2 come from the sample's own data, so a change to its scripts has to be
  // matched here.
  EXPECT_EQ(DescribeTriggers(list.get()), "1 flags=32 lines=24 | 2 flags=1 lines=2");
  EXPECT_EQ(DescribeCells(qmap), "10,9=1");
  ASSERT_TRUE(zones);
  const CGTriggerZone* zone = GetTriggerZone(zones.get(), 1);
  ASSERT_NE(zone, nullptr);
  // Packs two checks into one number: 7 * 100 + 5 = 705 means x1 is 7 and y1 is 5.
  EXPECT_EQ(zone->x1 * 100 + zone->y1, 705);
  EXPECT_EQ(zone->triggerID, 2);
}

}  // namespace
