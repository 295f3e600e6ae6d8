// Map game data: reading the head of a map file key by key, writing the saved head, round trips, includes,
// failed writes and the sample scenario's heads.
#include "data/map_game_data.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "framework/console.h"
#include "framework/random.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

using D = CGMapGameData;

// Every field that differs from a new record's, in field order, so a comparison shows what a read set and
// nothing else.
std::string Describe(const D& d) {
  // Name and getter of one field. The getters widen to 64 bits so that signed and unsigned fields
  // go through the same comparison and print their true values. A field without a row here is
  // invisible to the tests that compare by Describe, the round trip included.
  struct Field {
    const char* name;
    std::int64_t (*get)(const D&);
  };
  static const Field kFields[] = {
      {"flags", [](const D& x) -> std::int64_t { return x.flags; }},
      {"dark", [](const D& x) -> std::int64_t { return x.darkness; }},
      {"wind", [](const D& x) -> std::int64_t { return x.wind; }},
      {"food", [](const D& x) -> std::int64_t { return x.food; }},
      {"enctable", [](const D& x) -> std::int64_t { return x.encTable; }},
      {"egtable", [](const D& x) -> std::int64_t { return x.egTable; }},
      {"triggers", [](const D& x) -> std::int64_t { return x.triggerList; }},
      {"start", [](const D& x) -> std::int64_t { return x.startScript; }},
      {"exitscript", [](const D& x) -> std::int64_t { return x.exitScript; }},
      {"turn", [](const D& x) -> std::int64_t { return x.turnScript; }},
      {"aimove", [](const D& x) -> std::int64_t { return x.aiMoveType; }},
      {"aiattack", [](const D& x) -> std::int64_t { return x.aiAttackType; }},
      {"aivehicle", [](const D& x) -> std::int64_t { return x.aiAttackMapVehicle; }},
      {"ranged", [](const D& x) -> std::int64_t { return x.rangedAttack; }},
      {"novm", [](const D& x) -> std::int64_t { return x.viewLimit; }},
      {"repgroup", [](const D& x) -> std::int64_t { return x.repGroup; }},
      {"retreat", [](const D& x) -> std::int64_t { return x.rangedRetreat; }},
      {"security", [](const D& x) -> std::int64_t { return x.security; }},
      {"zmfloor", [](const D& x) -> std::int64_t { return x.zmFloor; }},
      {"zmwall", [](const D& x) -> std::int64_t { return x.zmWall; }},
      {"zmcwos", [](const D& x) -> std::int64_t { return x.zmcWos; }},
      {"zmstart", [](const D& x) -> std::int64_t { return x.zmStartScript; }},
      {"uplink", [](const D& x) -> std::int64_t { return x.upLinkType; }},
      {"up", [](const D& x) -> std::int64_t { return x.upMap; }},
      {"downlink", [](const D& x) -> std::int64_t { return x.downLinkType; }},
      {"down", [](const D& x) -> std::int64_t { return x.downMap; }},
      {"exit", [](const D& x) -> std::int64_t { return x.exitMap; }},
      {"x", [](const D& x) -> std::int64_t { return x.exitX; }},
      {"y", [](const D& x) -> std::int64_t { return x.exitY; }},
      {"save", [](const D& x) -> std::int64_t { return x.save; }},
      {"group", [](const D& x) -> std::int64_t { return x.bufferGroup; }},
      {"mbuffer", [](const D& x) -> std::int64_t { return x.mBuffer; }},
      {"fbuffer", [](const D& x) -> std::int64_t { return x.fBuffer; }},
      {"cbuffering", [](const D& x) -> std::int64_t { return x.useCBuffering; }},
      {"enccount", [](const D& x) -> std::int64_t { return x.encCount; }},
      {"crturn", [](const D& x) -> std::int64_t { return x.crTurn; }},
      {"pcrep", [](const D& x) -> std::int64_t { return x.pcRep; }},
      {"split", [](const D& x) -> std::int64_t { return x.partySplit; }},
      {"psttrigger", [](const D& x) -> std::int64_t { return x.psTrigger; }},
  };
  // The comparison is with a new record and not with 0, because some fields start elsewhere: food
  // begins at -1, so a food of 0 is shown.
  const D fresh;
  std::string out;
  for (const Field& f : kFields) {
    const std::int64_t v = f.get(d);
    if (v == f.get(fresh)) continue;
    if (!out.empty()) out += ' ';
    out += std::string(f.name) + "=" + std::to_string(v);
  }
  // The text is no number and has no row, so it is added last, and only when one is set.
  if (d.battleStartText) out += std::string(out.empty() ? "" : " ") + "bstart='" + d.battleStartText.get() + "'";
  return out;
}

class MapGameDataTest : public ::testing::Test {
 protected:
  // Reads text as "DATA1/map1.dat"; what was printed lands in *printed when given.
  MapGameDataPtr Load(const std::string& text, std::string* printed = nullptr) {
    // Each call overwrites the same file, so a test can load several texts in turn.
    dir_.Write("DATA1/map1.dat", text);
    ConsoleCapture capture;
    MapGameDataPtr data(LoadMapGameDatFromDataMap(1, 1));
    const std::string out = capture.Take();
    // Without a place for the output, anything printed fails the test. Tests that expect messages
    // have to pass one.
    if (printed)
      *printed = out;
    else
      EXPECT_EQ(out, "");
    return data;
  }
  // The saved head of data.
  std::string Save(const D& data, std::string* printed = nullptr) {
    ConsoleCapture capture;
    // EXPECT and not ASSERT, because the function returns a value. The console is captured around
    // the save alone.
    EXPECT_EQ(SaveMapGameDat(&data, "saved.dat"), 1);
    const std::string out = capture.Take();
    if (printed)
      *printed = out;
    else
      EXPECT_EQ(out, "");
    return dir_.Read("saved.dat");
  }

  // Holds the files of one test. The loader and the saver reach them by relative path.
  WorkFolder dir_;
};

TEST_F(MapGameDataTest, EachKeyTakesItsValueAtItsFieldsWidth) {
  // The text of a map file's head and what Describe must then give. An empty record means that no
  // field differs from a new one's.
  struct Case {
    const char* text;
    const char* record;
  };
  // Some numbers worked out: DARK 300 keeps 300 - 256 = 44, ZMCWOS 200 becomes 200 - 256 = -56 in
  // its signed byte, and INITDONE 256 has a low byte of 0 and so clears. INITDONE is flag 1 and
  // NOEXITMAPISC flag 2, together 3. EXITMAP fills from the left, so "5 6" leaves the earlier y of
  // 11, and EXITOBJ takes the map alone.
  const Case cases[] = {
      // 8-bit keys keep the low byte; text that is no number stores 0; a long number never overflows.
      {"DARK: 7", "dark=7"},
      {"DARK: 300", "dark=44"},
      {"DARK: 5\nDARK: dim", ""},
      {"WIND: -1\nEGTABLE: 3\nAIMOVETYPE: 4\nAIATTACKMAPVEHICLE: 5\nRANGEDATTACK: 6",
       "wind=255 egtable=3 aimove=4 aivehicle=5 ranged=6"},
      {"NOREPGROUP: 7\nSAVE: 8\nMBUFFER: 9\nFBUFFER: 10\nUSECBUFFERING: 2",
       "repgroup=7 save=8 mbuffer=9 fbuffer=10 cbuffering=2"},
      {"DARK: 99999999999999999999999", ""},
      {"ZMCWOS: -3", "zmcwos=-3"},
      {"ZMCWOS: 200", "zmcwos=-56"},
      // Flags by number: a nonzero low byte sets, zero clears.
      {"INITDONE: 1\nNOEXITMAPISC: 5", "flags=3"},
      {"INITDONE: 1\nINITDONE: 0", ""},
      {"INITDONE: 256", ""},
      {"ZMCBACK\nDOTRIGGERS\nNOGROUPRETREAT", "flags=28"},
      // 16-bit reads cut to the field; text that is no number leaves the field.
      {"FOOD: 0", "food=0"},
      {"FOOD: 70000", "food=4464"},
      {"FOOD: 5\nFOOD: much", "food=5"},
      {"CRTURN: -2\nPCREP: -300", "crturn=-2 pcrep=-300"},
      {"ENCTABLE: -1\nTRIGGERLIST: 65537", "enctable=65535 triggers=1"},
      {"STARTSCRIPT: 1\nEXITSCRIPT: 2\nTURNSCRIPT: 3\nZMSTARTSCRIPT: 4",
       "start=1 exitscript=2 turn=3 zmstart=4"},
      {"ZMFLOOR: 11\nZMWALL: 12\nGROUP: 13\nPSTTRIGGER: 14", "zmfloor=11 zmwall=12 group=13 psttrigger=14"},
      {"ENCCOUNT: -40000", "enccount=-40000"},
      {"ENCCOUNT: 99999999999", "enccount=2147483647"},
      // Keyword keys, or numbers.
      {"AIATTACKTYPE: ZOOM\nSECURITY: SAFE\nPARTYSPLIT: ECHECK", "aiattack=3 security=101 split=4"},
      {"AIATTACKTYPE: 7\nSECURITY: 102\nPARTYSPLIT: zoom", "aiattack=7 security=102"},
      // Links: a number is the map, a word the link type (and map 0).
      {"UPMAP: 12", "up=12"},
      {"UPMAP: 7th\nDOWNMAP: -1", "up=7 down=65535"},
      {"UPMAP: ENTER", "uplink=2"},
      {"UPMAP: ENTER\nUPMAP: 7", "uplink=2 up=7"},
      {"UPMAP: 7\nUPMAP: ENTER", "uplink=2"},
      {"DOWNMAP: ENTERBORDER\nDOWNMAP: 3", "downlink=5 down=3"},
      // Exits.
      {"EXITMAP: 4 10 11", "exit=4 x=10 y=11"},
      {"EXITMAP: 4 10 11\nEXITMAP: 5 6", "exit=5 x=6 y=11"},
      {"EXITMAP: 4 10 11\nEXITOBJ: 9 3", "exit=9 x=10 y=11"},
      // Keys that stand alone.
      {"NOVM", "novm=255"},
      {"NOVM: 3", "novm=3"},
      {"RANGEDRETREAT", "retreat=1"},
      // The battle start text: at most 8 blanks come off; the rest of the line is kept as it stands.
      {"BSTART:    To arms!  ", "bstart='To arms!  '"},
      {"BSTART:          x", "bstart='  x'"},
      {"BSTART: 100% %s %n", "bstart='100% %s %n'"},
      // Not keys: case, a missing colon, a value glued to the key.
      {"dark: 5\nDARK 5\nDARK:5\nNOVM:\nnovm", ""},
      // A value key with nothing after it is ignored and leaves what an earlier line set.
      {"DARK: 5\nDARK:\nFOOD: 2\nFOOD:   \nBSTART: a\nBSTART:\nUPMAP: 4\nUPMAP:\nSECURITY: 9\nSECURITY:",
       "dark=5 food=2 security=9 up=4 bstart='a'"},
      {"INITDONE: 1\nINITDONE:\nEXITMAP:\nGINCLUDE:", "flags=1"},
      // Comments and the header line.
      {"# DARK: 5\n/*\nDARK: 6\n*/\nVORANTHIELKOSS DATA V1\n\nWIND: 1", "wind=1"},
      {"DARK: 7\r\nBSTART: Hi\r\n", "dark=7 bstart='Hi'"},
      // The head ends at the first list of any letter; "LIST:" alone is no list.
      {"DARK: 1\nCLIST: 0\nDARK: 2", "dark=1"},
      {"DARK: 1\nQLIST:\nDARK: 2", "dark=1"},
      {"LIST: 3\nDARK: 2", "dark=2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Goes without a place for output, so the odd lines among the cases must also be passed over
    // in silence.
    MapGameDataPtr data = Load(c.text);
    ASSERT_TRUE(data);
    EXPECT_EQ(Describe(*data), c.record);
  }
}

TEST_F(MapGameDataTest, AHeadlessMapFileGivesTheDefaults) {
  // The list comes first, so the head is empty and the DARK line after it is not read.
  MapGameDataPtr data = Load("CLIST: 1\nC: 1 1 2 3\nDARK: 4\n");
  ASSERT_TRUE(data);
  // Checked by itself because Describe leaves out fields at their starting value and would not
  // show a wrong start.
  EXPECT_EQ(data->food, -1);
  EXPECT_EQ(Describe(*data), "");
  MapGameDataPtr fresh(InitMapGameData());
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->food, -1);
  EXPECT_EQ(Describe(*fresh), "");
}

TEST_F(MapGameDataTest, ALongBattleStartTextIsCut) {
  std::string printed;
  MapGameDataPtr data = Load("BSTART: " + std::string(600, 'a') + "\n", &printed);
  // ASSERT guards the record before its text is read through the pointer.
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->battleStartText.get()), std::string(kMaxBattleStartLength, 'a'));
  // The limit is announced, not silent; the first 511 of the 600 characters are kept.
  EXPECT_EQ(printed, "WARNING (LoadMapGameDat): Battle start text cut to 511 characters\n");
}

TEST_F(MapGameDataTest, TheSavedHeadWritesSetKeysInOrder) {
  D d;
  // A new record gives just the header line and two blank lines, since keys at their starting
  // values are left out.
  EXPECT_EQ(Save(d), "VORANTHIELKOSS DATA V1\n\n\n");
  // Zero is a set value here, unlike in most fields, because -1 is what stands for no food value.
  d.food = 0;
  // Sets all the defined flags. Two are written with a number, INITDONE and NOEXITMAPISC, and
  // three as bare keys; the reader takes both forms.
  d.flags = kMapFlagsDefined;
  d.security = 101;
  // The all value is written as a bare NOVM, which reads back as 255; other limits carry their
  // number.
  d.viewLimit = kViewLimitAll;
  // The link word has to go out before the map number. On reading, a word sets the map to 0, so
  // the other order would lose map 7.
  d.upLinkType = 2;
  d.upMap = 7;
  d.downMap = 3;
  d.exitMap = 4;
  // A zero x is still written, because the three numbers of EXITMAP are told apart by their place
  // alone.
  d.exitX = 0;
  d.exitY = 9;
  d.zmcWos = -2;
  d.pcRep = -5;
  d.rangedRetreat = 1;
  d.partySplit = 3;
  d.battleStartText.Set("Ready %s%n!");
  EXPECT_EQ(Save(d),
            "VORANTHIELKOSS DATA V1\n\n"
            "INITDONE: 1\nFOOD: 0\nNOVM\nRANGEDRETREAT\nSECURITY: 101\n"
            "UPMAP: ENTER\nUPMAP: 7\nDOWNMAP: 3\nEXITMAP: 4 0 9\n"
            "ZMCBACK\nZMCWOS: -2\nBSTART: Ready %s%n!\nNOEXITMAPISC: 1\nNOGROUPRETREAT\n"
            "PCREP: -5\nDOTRIGGERS\nPARTYSPLIT: 3\n\n");
  // A food value of -1 is not written; a view limit below all is.
  d = D();
  // Shows the numbered form, and that food is left out again now that it is back at -1.
  d.viewLimit = 12;
  EXPECT_EQ(Save(d), "VORANTHIELKOSS DATA V1\n\nNOVM: 12\n\n");
}

TEST_F(MapGameDataTest, ALinkTypeWithNoKeywordIsLeftOutWithAWarning) {
  D d;
  // The type and the map are separate lines, so dropping the type with a warning still leaves
  // "UPMAP: 3" in the file. The down link has no map, so nothing of it remains.
  d.upLinkType = 9;
  d.upMap = 3;
  d.downLinkType = 200;
  std::string printed;
  EXPECT_EQ(Save(d, &printed), "VORANTHIELKOSS DATA V1\n\nUPMAP: 3\n\n");
  EXPECT_EQ(printed,
            "WARNING (SaveMapGameDat): Link type 9 has no keyword; UPMAP: not written\n"
            "WARNING (SaveMapGameDat): Link type 200 has no keyword; DOWNMAP: not written\n");
}

TEST_F(MapGameDataTest, SecurityByKeywordComesBackAsItsNumber) {
  // The keyword is not kept in the record, only its number 101, so that is what the save writes.
  // Reading takes either form, and the second load gives the same record.
  MapGameDataPtr data = Load("SECURITY: SAFE\nUPMAP: ENTER\nUPMAP: 7\n");
  ASSERT_TRUE(data);
  const std::string saved = Save(*data);
  EXPECT_NE(saved.find("SECURITY: 101\n"), std::string::npos);
  MapGameDataPtr again = Load(saved);
  ASSERT_TRUE(again);
  EXPECT_EQ(Describe(*again), "security=101 uplink=2 up=7");
}

// Object lists appended to a saved copy are no part of its head.
TEST_F(MapGameDataTest, ASavedCopyEndsItsHeadBeforeAppendedLists) {
  D d;
  d.darkness = 2;
  const std::string saved = Save(d);
  // rfind with position 0 can match at the start only, so this checks that the text begins with
  // the header.
  EXPECT_EQ(saved.rfind("VORANTHIELKOSS DATA V1\n\n", 0), 0u);
  EXPECT_EQ(saved.substr(saved.size() - 2), "\n\n");
  // The DARK line after the list must not replace the saved 2, or a value among the objects could
  // change the head.
  MapGameDataPtr again = Load(saved + "CLIST: 0\nDARK: 9\nVLIST: 0\n");
  ASSERT_TRUE(again);
  EXPECT_EQ(Describe(*again), "dark=2");
}

// Records drawn from what the format holds come back as they went out.
TEST_F(MapGameDataTest, RandomRecordsSurviveSaveAndLoad) {
  // A fixed seed repeats the same records on each run, so a failing record number can be found
  // again.
  SetRandomSeed(20240613);
  // Gives 0 about one time in three, so that records with many keys left out are tried as well as
  // full ones.
  auto often0 = [](int value) { return RandomInt(0, 2) == 0 ? 0 : value; };
  auto byte = [] { return RandomInt(0, 255); };
  // Two draws make one 16-bit value, from 0 to 255 x 256 + 255 = 65535.
  auto word = [] { return RandomInt(0, 255) * 256 + RandomInt(0, 255); };
  for (int i = 0; i < 300; ++i) {
    D d;
    d.flags = static_cast<std::uint8_t>(often0(RandomInt(0, kMapFlagsDefined)));
    d.darkness = static_cast<std::uint8_t>(often0(byte()));
    d.wind = static_cast<std::uint8_t>(often0(byte()));
    // One in four keeps -1, the value that is not written; the rest are 0 to 32767 and include the
    // zero that is.
    d.food = static_cast<std::int16_t>(RandomInt(0, 3) == 0 ? -1 : RandomInt(0, 32767));
    d.encTable = static_cast<std::uint16_t>(often0(word()));
    d.egTable = static_cast<std::uint8_t>(often0(byte()));
    d.triggerList = static_cast<std::uint16_t>(often0(word()));
    d.startScript = static_cast<std::uint16_t>(often0(word()));
    d.exitScript = static_cast<std::uint16_t>(often0(word()));
    d.turnScript = static_cast<std::uint16_t>(often0(word()));
    d.aiMoveType = static_cast<std::uint8_t>(often0(byte()));
    d.aiAttackType = static_cast<std::uint8_t>(often0(byte()));
    d.aiAttackMapVehicle = static_cast<std::uint8_t>(often0(byte()));
    d.rangedAttack = static_cast<std::uint8_t>(often0(byte()));
    // The all value gets a share of its own, because it is written without a number and would be
    // rare among 256 values.
    d.viewLimit = static_cast<std::uint8_t>(RandomInt(0, 3) == 0 ? kViewLimitAll : often0(byte()));
    d.repGroup = static_cast<std::uint8_t>(often0(byte()));
    d.rangedRetreat = static_cast<std::uint8_t>(RandomInt(0, 1));
    d.security = static_cast<std::uint8_t>(often0(byte()));
    d.zmFloor = static_cast<std::uint16_t>(often0(word()));
    d.zmWall = static_cast<std::uint16_t>(often0(word()));
    d.zmcWos = static_cast<std::int8_t>(often0(RandomInt(-128, 127)));
    d.zmStartScript = static_cast<std::uint16_t>(often0(word()));
    if (RandomInt(0, 1)) {
      // No blank first (the reader takes blanks off with the key), no line end, within the kept length.
      std::string text(1, static_cast<char>(RandomInt('!', '~')));
      // With the first character already there, the longest text is exactly kMaxBattleStartLength.
      // One more would be cut with a warning, and the unexpected output would fail the load. Bytes
      // from 0xA0 up check that characters outside ASCII survive.
      const int length = RandomInt(0, 2) == 0 ? RandomInt(0, kMaxBattleStartLength - 1) : RandomInt(0, 20);
      for (int k = 0; k < length; ++k)
        text += static_cast<char>(RandomInt(0, 9) == 0 ? RandomInt(0xA0, 0xFF) : RandomInt(' ', '~'));
      d.battleStartText.Set(text.c_str());
    }
    // Only 1 to 5 are drawn. A type without a keyword would be dropped with a warning, which fails
    // both the save and the comparison.
    d.upLinkType = static_cast<std::uint8_t>(often0(RandomInt(1, 5)));
    d.upMap = static_cast<std::uint16_t>(often0(word()));
    d.downLinkType = static_cast<std::uint8_t>(often0(RandomInt(1, 5)));
    d.downMap = static_cast<std::uint16_t>(often0(word()));
    d.exitMap = static_cast<std::uint16_t>(often0(word()));
    // The coordinates share a line with the exit map, so they are drawn only for a record that has
    // one.
    if (d.exitMap) {
      d.exitX = static_cast<std::uint16_t>(word());
      d.exitY = static_cast<std::uint16_t>(word());
    }
    d.save = static_cast<std::uint8_t>(often0(byte()));
    d.bufferGroup = static_cast<std::uint16_t>(often0(word()));
    d.mBuffer = static_cast<std::uint8_t>(often0(byte()));
    d.fBuffer = static_cast<std::uint8_t>(often0(byte()));
    d.useCBuffering = static_cast<std::uint8_t>(often0(RandomInt(0, 2)));
    // The high half is shifted as unsigned, since shifting a large signed value could overflow.
    // With the low half joined on, the cast covers negative counts too; a high half of 0 gives
    // small ones.
    d.encCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(often0(word())) << 16 | word());
    // Values above 32767 turn negative in the cast, 65535 into -1, so both signs are tried.
    d.crTurn = static_cast<std::int16_t>(often0(word()));
    d.pcRep = static_cast<std::int16_t>(often0(word()));
    d.partySplit = static_cast<std::uint8_t>(often0(byte()));
    d.psTrigger = static_cast<std::uint16_t>(often0(word()));

    const std::string saved = Save(d);
    // Puts the whole saved head into the failure report, next to the record number.
    SCOPED_TRACE(saved);
    MapGameDataPtr back = Load(saved);
    ASSERT_TRUE(back);
    // Stops at the first record that differs, since the text shown belongs to that one.
    ASSERT_EQ(Describe(*back), Describe(d)) << "record " << i;
  }
}

TEST_F(MapGameDataTest, IncludesReadFilesOfTheDataFolderOnly) {
  dir_.Write("DATA1/extra.dat", "WIND: 3\n");
  dir_.Write("DATA1/listed.dat", "WIND: 4\nCLIST: 0\n");
  // Exists in the folder above DATA1, so the refused include fails because of its name and not for
  // want of a file.
  dir_.Write("secret.dat", "DARK: 9\n");
  struct Case {
    const char* text;
    const char* record;
    const char* printed;
  };
  // An include that is refused or cannot be opened costs its own line only: the FOOD line after it
  // still counts. The list in listed.dat differs, as it ends the including file's head too.
  const Case cases[] = {
      {"DARK: 1\nGINCLUDE: extra.dat\nFOOD: 4\n", "dark=1 wind=3 food=4", ""},
      // A list in the included file ends the whole head.
      {"GINCLUDE: listed.dat\nFOOD: 4\n", "wind=4", ""},
      {"GINCLUDE: ../secret.dat\nFOOD: 4\n", "food=4", "ERROR (Include): Invalid file name ../secret.dat\n"},
      {"GINCLUDE: /etc/hostname\nFOOD: 4\n", "food=4", "ERROR (Include): Invalid file name /etc/hostname\n"},
      {"GINCLUDE: missing.dat\nFOOD: 4\n", "food=4", "ERROR (Include): Could not open file DATA1/missing.dat\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string printed;
    MapGameDataPtr data = Load(c.text, &printed);
    ASSERT_TRUE(data);
    EXPECT_EQ(Describe(*data), c.record);
    EXPECT_EQ(printed, c.printed);
  }
}

TEST_F(MapGameDataTest, TheLookupPlacesAndWhatTheyPrint) {
  dir_.Write("DATA1/cavern.dat", "DARK: 2\n");
  // The folder has to be made first, because the saver does not create it.
  dir_.MakeDir("save/Default1");
  ConsoleCapture capture;
  // A file that does not open gives no record and no message, apart from the debug line.
  ToggleDebugMessages();
  // Debug messages are on for this one load, which accounts for the single line. The later loads
  // run with them off and must print nothing.
  EXPECT_EQ(LoadMapGameDatFromDataMap(1, 5), nullptr);
  // Toggled back at once, since the setting would otherwise add debug lines to the output checked
  // below.
  ToggleDebugMessages();
  EXPECT_EQ(capture.Take(), "DBG: Loading map game data\n");
  EXPECT_EQ(LoadMapGameDatFromDefault(1, 5), nullptr);
  EXPECT_EQ(LoadMapGameDat(nullptr, 1), nullptr);
  EXPECT_EQ(capture.Take(), "");
  // A named data file.
  MapGameDataPtr named(LoadMapGameDatFromDataFile(1, "cavern"));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->darkness, 2);
  // This path would lead to the very file just loaded, but a name that leaves the folder is
  // refused before it is opened.
  EXPECT_EQ(LoadMapGameDatFromDataFile(1, "../DATA1/cavern"), nullptr);
  EXPECT_EQ(capture.Take(), "ERROR (LoadMapGameDatFromDataFile): Invalid file name ../DATA1/cavern\n");
  // The current game's copy.
  D d;
  d.wind = 6;
  // Writes to the current game's folder, not over DATA1, and the load from the same place must
  // give the record back.
  ASSERT_EQ(SaveMapGameDatToDefault(&d, 1, 5), 1);
  EXPECT_EQ(dir_.Read("save/Default1/map5.dat"), "VORANTHIELKOSS DATA V1\n\nWIND: 6\n\n");
  MapGameDataPtr saved(LoadMapGameDatFromDefault(1, 5));
  ASSERT_TRUE(saved);
  EXPECT_EQ(Describe(*saved), "wind=6");
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(MapGameDataTest, AFailedSaveGivesZeroWithItsError) {
  D d;
  d.darkness = 1;
  ConsoleCapture capture;
  EXPECT_EQ(SaveMapGameDat(&d, "nofolder/map1.dat"), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SaveMapGameDat): Could not open file: nofolder/map1.dat\n");
  EXPECT_EQ(SaveMapGameDat(nullptr, "map1.dat"), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SaveMapGameDat): No map game data\n");
  // The current game's folder is missing.
  EXPECT_EQ(SaveMapGameDatToDefault(&d, 1, 2), 0);
  // The message shows the path with backslashes, although the saved copy is found under forward
  // slashes, as in the lookup test.
  EXPECT_EQ(capture.Take(), "ERROR (SaveMapGameDat): Could not open file: save\\Default1\\map2.dat\n");
  // A device that takes no bytes: the write or the close fails, so the copy is never taken as written.
  if (access("/dev/full", W_OK) == 0) {
    // Writes to this Linux device fail for lack of space. With buffered output that can come out
    // as late as the close, so both results have to be checked. Systems without the device skip
    // this step.
    EXPECT_EQ(SaveMapGameDat(&d, "/dev/full"), 0);
    EXPECT_EQ(capture.Take(), "ERROR (SaveMapGameDat): Could not write file: /dev/full\n");
  }
}

// The sample scenario's three maps carry heads that read back as written.
TEST(SampleMapGameDataTest, TheSampleHeadsLoad) {
  // The current folder belongs to the whole process and other tests use relative paths, so it is
  // remembered here and put back at the end.
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(ORVANEL_GAME_DIR);
  // Map and expected record; the fields follow Describe's order, not the order of the keys in the
  // file.
  struct Case {
    std::uint16_t map;
    const char* record;
  };
  const Case cases[] = {
      {1, "wind=2 food=1 enctable=1 egtable=1 triggers=1 turn=3 ranged=1 security=102 save=1 group=1 "
          "mbuffer=1"},
      {2, "start=4 turn=5 security=101 down=3 exit=1 x=14 y=6 group=1 fbuffer=1 split=2"},
      {3, "dark=3 food=0 novm=255 up=2 exit=2 x=5 y=4 bstart='Shapes stir between the barrels!'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    ConsoleCapture capture;
    MapGameDataPtr data(LoadMapGameDatFromDataMap(1, c.map));
    ASSERT_TRUE(data);
    EXPECT_EQ(Describe(*data), c.record);
    // The sample heads must load without any message, so an unknown file or a cut text in them
    // would show here.
    EXPECT_EQ(capture.Take(), "");
  }
  std::filesystem::current_path(old);
}

}  // namespace
