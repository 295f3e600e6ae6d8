// Classes, races and genders: the sections of "classes.dat", their keywords and failures, and the lookups.
#include "data/class_defs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

// Lets a unique_ptr release a list through FreeClassList instead of a plain delete. A failed load
// gives a null pointer, for which unique_ptr does not call the deleter.
struct ListDeleter {
  void operator()(CVPIList* list) const { FreeClassList(list); }
};
using ClassListPtr = std::unique_ptr<CVPIList, ListDeleter>;

// The array's length is deduced from the argument, so the same template serves the three saves and
// the six attributes. The values 1, 2, 0 become "1,2,0".
template <class T, std::size_t N>
std::string Join(const T (&values)[N]) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out;
}

// An empty vector gives an empty string, which is why Describe tests the spell and item lists
// before it prints their label.
template <class T>
std::string Join(const std::vector<T>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out;
}

// Puts the six values in the order in which the data file gives them, so "BCSTATS: 6 -1 2 1 4 -3"
// reads back as "6,-1,2,1,4,-3".
std::string Join(const CGCombatValues& v) {
  const int values[] = {v.hp, v.ac, v.ab, v.diceCount, v.diceSides, v.damageBonus};
  return Join(values);
}

// Every field of a record, the empty ones left out, so a case shows only what its lines set.
std::string Describe(const CGClass& c) {
  std::ostringstream out;
  out << c.id << " " << (c.name ? c.name.get() : "<none>") << " tile=" << c.tile << " xp=" << c.experienceFactor;
  // Widening to int here and below keeps a byte-sized field from being streamed as a character.
  if (c.levelType) out << " type=" << int{c.levelType};
  const std::uint16_t noAttributes[6] = {};
  if (!std::equal(c.attributes, c.attributes + 6, noAttributes)) out << " attrib=" << Join(c.attributes);
  if (Join(c.baseStats) != "0,0,0,0,0,0") out << " base=" << Join(c.baseStats);
  if (Join(c.levelStats) != "0,0,0,0,0,0") out << " gain=" << Join(c.levelStats);
  // One non-zero interval brings out all three, so the positions stay readable: armour class 2,
  // none for the second and damage 3 print as "every=2,0,3".
  if (c.acInterval || c.abInterval || c.damageBonusInterval) {
    out << " every=" << int{c.acInterval} << "," << int{c.abInterval} << "," << int{c.damageBonusInterval};
  }
  if (Join(c.baseSaves) != "0,0,0") out << " saves=" << Join(c.baseSaves);
  if (Join(c.saveGains) != "0,0,0") out << " savegain=" << Join(c.saveGains);
  if (Join(c.saveIntervals) != "0,0,0") out << " saveevery=" << Join(c.saveIntervals);
  if (!c.itemTypes.empty()) out << " items=" << Join(c.itemTypes);
  // The form is attribute:start/per level. "1:100/50" means attribute 1, 100 points at the start
  // and 50 more for a level.
  if (c.spellAttribute || c.spellPointsStart || c.spellPointsPerLevel) {
    out << " sp=" << int{c.spellAttribute} << ":" << int{c.spellPointsStart} << "/" << int{c.spellPointsPerLevel};
  }
  if (!c.spells.empty()) out << " spells=" << Join(c.spells);
  if (!c.startSpells.empty()) out << " start=" << Join(c.startSpells);
  // Prints the caster type, the save modifier and the two duration modifiers, in that order. A
  // lone first duration modifier of 7 gives "caster=0,0,7,0".
  if (c.casterType || c.casterSaveMod || c.casterDurMods[0] || c.casterDurMods[1]) {
    out << " caster=" << int{c.casterType} << "," << int{c.casterSaveMod} << "," << Join(c.casterDurMods);
  }
  if (c.pcModLimits[0] || c.pcModLimits[1]) out << " limits=" << Join(c.pcModLimits);
  if (c.trapSkill) out << " traps=" << int{c.trapSkill};
  return out.str();
}

// The records of a list in slot order, one line each.
std::string DescribeList(const CVPIList& list) {
  std::string out;
  // GetCount is the number of slots the list was made with, not of records read, so empty slots
  // come back null and are passed over.
  for (int i = 0; i < list.GetCount(); ++i) {
    if (const auto* c = static_cast<const CGClass*>(list.GetAt(i))) out += Describe(*c) + "\n";
  }
  return out;
}

// Load writes the given text to a file, reads one section from it and returns the list with
// whatever was printed, so a test can judge both the records and the messages.
class ClassDefsTest : public ::testing::Test {
 protected:
  // The section of text read, with what was printed in *printed.
  ClassListPtr Load(const std::string& text, const char* section, std::string* printed) {
    dir_.Write("classes.dat", text);
    // Lives just for this call, so the caller gets the output of this load and nothing from
    // earlier ones.
    ConsoleCapture capture;
    ClassListPtr list(LoadCreateClassList(dir_.Path("classes.dat").c_str(), section));
    *printed = capture.Take();
    return list;
  }

  TempDir dir_;
};

// Several lines are here to show up in the result if misread. Record 9 sits inside a block
// comment, and the ATTRIB: on the END line would turn Witch's attributes into nines. The first
// count of 3 is one more than the records given, and the races have no END, so the next section's
// LIST: has to stop them.
constexpr const char* kThreeSections =
    "VORANTHIELKOSS DATA V1\n"
    "# the classes\n"
    "LIST: 3\n"
    "C: 1 Warden 4 100\n"
    "ATTRIB: 1 2 3\n"
    "   4 5 6 the values run on over line ends\n"
    "/*\n"
    "C: 9 Hidden 0 0\n"
    "*/\n"
    "C: 2 Witch 5 -80 extra words on a record line\n"
    "BCSTATS: 6 -1 2 1 4 -3\n"
    "BSAVES: 1 2\n"
    "LSAVES: 3 3 3\n"
    "END passed over with its line ATTRIB: 9 9 9 9 9 9\n"
    "RACES\n"
    "LIST: 2\n"
    "C: 1 Fenfolk\n"
    "C: 2 Hillfolk 0 0\n"
    "# no END: the genders' list line ends the races\n"
    "GENDER\n"
    "LIST: 1\n"
    "C: 1 Female 0 0\n";

TEST_F(ClassDefsTest, EachSectionEndsAtTheNextListLine) {
  struct Case {
    const char* section;
    const char* records;
  };
  // Warden's six attributes come from two lines, and the words after the 6 are ignored. Witch's
  // BSAVES: has two of three values, so the third stays 0. Fenfolk has no numbers after its name
  // and gets tile 0 and factor 0.
  const Case cases[] = {
      {nullptr,
       "1 Warden tile=4 xp=100 attrib=1,2,3,4,5,6\n"
       // A short stream stops at the next line's keyword without passing over that line.
       "2 Witch tile=5 xp=-80 base=6,-1,2,1,4,-3 saves=1,2,0 savegain=3,3,3\n"},
      {kRaceSection, "1 Fenfolk tile=0 xp=0\n2 Hillfolk tile=0 xp=0\n"},
      {kGenderSection, "1 Female tile=0 xp=0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section ? c.section : "classes");
    std::string printed;
    ClassListPtr list = Load(kThreeSections, c.section, &printed);
    ASSERT_TRUE(list);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(DescribeList(*list), c.records);
  }
  std::string printed;
  ClassListPtr list = Load(kThreeSections, nullptr, &printed);
  ASSERT_TRUE(list);
  // The count is the 3 of the LIST: line although the section holds two records; the slot left
  // over is empty.
  EXPECT_EQ(list->GetCount(), 3);
}

TEST_F(ClassDefsTest, KeywordsFillTheCurrentRecord) {
  // 255 item types and, below, 4095 spells are the longest lists accepted; 256 and 4096 are
  // refused in ASectionFailsWhole.
  const std::string items255 = [] {
    std::string line = "ITEMTYPES: 255";
    for (int i = 1; i <= 255; ++i) line.append(" ").append(std::to_string(i));
    return line + "\n";
  }();
  std::string spells4095 = "SPELLS: 4095";
  for (int i = 1; i <= 4095; ++i) spells4095.append(" ").append(std::to_string(i));
  struct Case {
    std::string lines;
    const char* record;
  };
  // Numbers too large for their field lose the high bits: 65537 is 65536 + 1 and reads as 1, 263
  // is 256 + 7 and reads as item type 7, and -1 becomes attribute 65535. A repeated ITEMTYPES:
  // replaces the earlier list. Text that is no number ends the values, so "1 -1 x 3" leaves the
  // last four at 0. CPCMMAX: does not go on to the next line, unlike LSAVES:. A keyword counts
  // only at the start of a line, in capitals and as a word of its own.
  const Case cases[] = {
      {"LEVELTYPE: 1\nPLAC: 2\nPLAB: 3\nPLDDB: 4\nTRAPS: 5\n", "type=1 every=2,3,4 traps=5"},
      {"LCSTATS: 65537 1 2 3 4 5\nPLSAVES: 1 0 2\nLSAVES:\n 1 1 1\n", "gain=1,1,2,3,4,5 savegain=1,1,1 saveevery=1,0,2"},
      {"ITEMTYPES: 2 6 263\nSPELLS: 3 4 2 9\nSTSPELLS: 1 2\n", "items=6,7 spells=4,2,9 start=2"},
      {"ITEMTYPES: 1 5\nITEMTYPES: 2 6 7\n", "items=6,7"},
      {"SPATTRIB: 2\nSPMOD: 50\nCASTERTYPE: 1\nCASTERSAVEMOD: 2\nCASTERDURMOD: 3 4\nCPCMMAX: -5 6\n",
       "sp=2:50/0 caster=1,2,3,4 limits=-5,6"},
      {"CASTERDURMOD: 7\nCPCMMAX: -1\n9 9\n", "caster=0,0,7,0 limits=-1,0"},
      {"ATTRIB: 1 -1 x 3\n", "attrib=1,65535,0,0,0,0"},
      {"# ATTRIB: 9\nattrib: 9\nATTRIB:x 9\nNOKEYWORD ATTRIB: 9\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::string printed;
    ClassListPtr list = Load("LIST: 1\nC: 3 Scout 2 10\n" + c.lines, nullptr, &printed);
    ASSERT_TRUE(list);
    EXPECT_EQ(printed, "");
    // The leading part is fixed by the "C: 3 Scout 2 10" line put before the case's own lines. A
    // case whose lines set nothing expects no space after it.
    EXPECT_EQ(DescribeList(*list), std::string("3 Scout tile=2 xp=10") + (*c.record ? " " : "") + c.record + "\n");
  }
  // The largest item-type and spell lists.
  std::string printed;
  ClassListPtr list = Load("LIST: 1\nC: 3 Scout 2 10\n" + items255 + spells4095 + "\n", nullptr, &printed);
  ASSERT_TRUE(list);
  EXPECT_EQ(printed, "");
  // The lookup goes by the record's ID, 3, though the list has a single slot.
  const CGClass* scout = GetClassDef(list.get(), 3);
  ASSERT_NE(scout, nullptr);
  EXPECT_EQ(scout->itemTypes.size(), 255u);
  EXPECT_EQ(scout->spells.size(), 4095u);
  EXPECT_EQ(scout->spells.back(), 4095);
}

TEST_F(ClassDefsTest, RecordLinesGiveWhatTheyHold) {
  std::string printed;
  // A line with nothing after "C:" makes a current record that no list holds; a line with only an ID a
  // nameless listed one.
  ClassListPtr list = Load("LIST: 3\nC:\nATTRIB: 1\nC: 4\nC: 5 Long" + std::string(600, 'n') + " 7 8\n", nullptr,
                           &printed);
  ASSERT_TRUE(list);
  EXPECT_EQ(printed, "");
  // Names are cut at 511 characters: "Long" and 507 of the 600 letters stay. The 7 and 8 after the
  // name are still read as tile and factor, so the rest of a long name is passed over.
  EXPECT_EQ(DescribeList(*list), "4 <none> tile=0 xp=0\n5 Long" + std::string(511 - 4, 'n') + " tile=7 xp=8\n");
  // A listed record without a name gives an empty string; an ID that no record has gives "None",
  // as the lookup test shows.
  EXPECT_STREQ(GetClassDefName(list.get(), 4), "");
}

// One bad line costs the whole section: the caller gets null even when the records before it were
// good, and the printed text tells which line or count was at fault.
TEST_F(ClassDefsTest, ASectionFailsWhole) {
  struct Case {
    std::string text;
    const char* section;
    const char* printed;
  };
  // Where a value reader refuses a size, its message comes first and the section's line second. A
  // keyword with no value at all fails, although one with too few is accepted. A count of 1 leaves
  // no room for a second record. In the last case the count stands before RACES, so it does not
  // serve that section.
  const Case cases[] = {
      {"LIST: 2\nATTRIB: 1 2 3 4 5 6\nC: 1 Warden 0 0\n", nullptr,
       "ERROR (LoadCreateClassList): ATTRIB: before any C: line\n"},
      {"LIST: 2\nC: 1 Warden 0 0\nITEMTYPES: 0\n", nullptr,
       "ERROR (ReadSizedByteArray): Invalid list size 0\nERROR (LoadCreateClassList ITEMTYPES): Failed\n"},
      {"LIST: 2\nC: 1 Warden 0 0\nITEMTYPES: 256 1\n", nullptr,
       "ERROR (ReadSizedByteArray): Invalid list size 256\nERROR (LoadCreateClassList ITEMTYPES): Failed\n"},
      {"LIST: 2\nC: 1 Warden 0 0\nSPELLS: 4096 1\n", nullptr,
       "ERROR (ReadSizedWordArray): Invalid list size 4096\nERROR (LoadCreateClassList SPELLS): Failed\n"},
      {"LIST: 2\nC: 1 Warden 0 0\nSTSPELLS: -1\n", nullptr,
       "ERROR (ReadSizedWordArray): Invalid list size -1\nERROR (LoadCreateClassList STARTSPELLS): Failed\n"},
      {"LIST: 2\nC: 1 Warden 0 0\nATTRIB:\nBCSTATS: 1 2 3 4 5 6\n", nullptr,
       "ERROR (LoadCreateClassList): Could not read the values of ATTRIB:\n"},
      {"LIST: 2\nC: 1 Warden 0 0\nCPCMMAX: x\n", nullptr,
       "ERROR (LoadCreateClassList): Could not read the values of CPCMMAX:\n"},
      {"LIST: 1\nC: 1 Warden 0 0\nC: 2 Witch 0 0\n", nullptr,
       "ERROR (LoadCreateClassList): Could not add record 2 to the list\n"},
      {"LIST: 0\nC: 1 Warden 0 0\n", nullptr, "ERROR (LoadCreateClassList): Could not add record 1 to the list\n"},
      // The data-file reader bounds the count and says why; the section's line follows.
      {"LIST: 65536\n", nullptr,
       "ERROR (CDataFileReader::LoadCreateVPIList): Invalid list size 65536\n"
       "ERROR (LoadCreateClassList): No list size for the classes\n"},
      {"LIST: -1\n", nullptr,
       "ERROR (CDataFileReader::LoadCreateVPIList): Invalid list size -1\n"
       "ERROR (LoadCreateClassList): No list size for the classes\n"},
      {"LIST: many\n", nullptr, "ERROR (LoadCreateClassList): No list size for the classes\n"},
      {"C: 1 Warden 0 0\n", nullptr, "ERROR (LoadCreateClassList): No list size for the classes\n"},
      {"LIST: 1\nC: 1 Warden 0 0\nGENDER\nLIST: 1\n", kRaceSection, "ERROR (LoadCreateClassList): No RACES section\n"},
      {"LIST: 1\nRACES\nC: 1 Fenfolk 0 0\n", kRaceSection, "ERROR (LoadCreateClassList): No list size for RACES\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string printed;
    EXPECT_FALSE(Load(c.text, c.section, &printed));
    EXPECT_EQ(printed, c.printed);
  }
}

TEST_F(ClassDefsTest, EmptyAndMissingFiles) {
  std::string printed;
  // A file that ends with its count hands back the empty list.
  ClassListPtr list = Load("LIST: 4", nullptr, &printed);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetCount(), 4);
  EXPECT_EQ(DescribeList(*list), "");
  // Made after Load has returned, whose own capture is gone by then, so this one sees just the two
  // calls below.
  ConsoleCapture capture;
  // A file that cannot be opened and a null path both give null without a message, unlike a file
  // with bad contents.
  EXPECT_EQ(LoadCreateClassList(dir_.Path("missing.dat").c_str(), nullptr), nullptr);
  EXPECT_EQ(LoadCreateClassList(nullptr, kRaceSection), nullptr);
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(ClassDefsTest, LookupsByTypeSpellIDAndName) {
  std::string printed;
  // Warden has no lists, Witch has item types 6 and 7 and spells 4 and 9, and record 3 has no
  // name. The cases below depend on these differences.
  ClassListPtr list = Load("LIST: 4\nC: 1 Warden\nC: 2 Witch\nITEMTYPES: 2 6 7\nSPELLS: 2 4 9\nC: 3\nC: 4 Wizard\n",
                           nullptr, &printed);
  ASSERT_TRUE(list);
  const CGClass* warden = GetClassDef(list.get(), 1);
  const CGClass* witch = GetClassDef(list.get(), 2);
  ASSERT_TRUE(warden && witch);

  struct TypeCase {
    const CGClass* cls;
    int type;
    int allowed;
  };
  // No class, or a class without an item list, allows any type tried here. With a list, only the
  // type's low byte is compared: 256 + 6 is 262, whose low byte is 6, so Witch may use it.
  const TypeCase types[] = {{warden, 3, 1}, {witch, 6, 1}, {witch, 7, 1}, {witch, 8, 0},
                            {witch, 256 + 6, 1}, {witch, 0, 0}, {nullptr, 8, 1}};
  for (const TypeCase& c : types) {
    EXPECT_EQ(IsItemTypeAllowed(c.cls, c.type), c.allowed) << c.type;
  }
  EXPECT_EQ(IsClassSpell(witch, 9), 1);
  EXPECT_EQ(IsClassSpell(witch, 5), 0);
  // Spells work the other way round from item types: a class with no spell list, or no class at
  // all, has no spell.
  EXPECT_EQ(IsClassSpell(warden, 4), 0);
  EXPECT_EQ(IsClassSpell(nullptr, 4), 0);

  EXPECT_STREQ(GetClassDefName(list.get(), 2), "Witch");
  EXPECT_STREQ(GetClassDefName(list.get(), 7), "None");
  EXPECT_STREQ(GetClassDefName(list.get(), 0), "None");
  EXPECT_STREQ(GetClassDefName(nullptr, 1), "None");

  // length is how many characters of text are compared, so the text may run on past the name.
  struct NameCase {
    const char* text;
    int length;
    std::uint16_t id;
  };
  // In list order, past the nameless record; case counts.
  const NameCase names[] = {{"Wi", 2, 2}, {"Wiz", 3, 4}, {"Wizards", 6, 4}, {"War", 3, 1},
                            {"wit", 3, 0}, {"Wanderer", 8, 0}};
  for (const NameCase& c : names) {
    EXPECT_EQ(FindClassByName(list.get(), c.text, c.length), c.id) << c.text << " " << c.length;
  }
  EXPECT_EQ(FindClassByName(nullptr, "War", 3), 0);
  EXPECT_EQ(FindClassByName(list.get(), nullptr, 3), 0);
}

// The sample scenario's classes, races and genders load from the committed data set.
TEST(SampleClassDefsTest, TheSampleSectionsLoad) {
  const std::filesystem::path old = std::filesystem::current_path();
  // LoadClassListFile is given a number instead of a path, so the data set is reached through the
  // current directory.
  std::filesystem::current_path(ORVANEL_GAME_DIR);
  struct Case {
    const char* section;
    const char* records;
  };
  // Warden shows no item list, which by IsItemTypeAllowed leaves its item types unrestricted,
  // while Fenwitch is held to the nine listed.
  const Case cases[] = {
      {nullptr,
       "1 Warden tile=4 xp=100 type=1 attrib=2,0,2,0,0,0 base=12,1,1,1,6,0 gain=6,1,1,0,0,1 every=2,0,3 "
       "saves=1,2,0 savegain=1,1,1 saveevery=2,1,3 traps=1\n"
       "2 Fenwitch tile=4 xp=80 type=1 attrib=0,1,0,2,1,0 base=6,0,0,1,4,0 gain=3,0,1,0,0,0 every=0,2,0 "
       "saves=0,0,2 savegain=0,1,1 saveevery=2,2,1 items=1,2,3,4,5,6,9,10,11 sp=1:100/50 spells=1,2 start=1 "
       "caster=1,0,0,0\n"},
      {kRaceSection,
       "1 Fenfolk tile=0 xp=0 attrib=0,1,1,0,0,0 saves=0,1,0\n2 Hillfolk tile=0 xp=0 attrib=1,0,0,0,1,0 "
       "saves=1,0,0\n"},
      {kGenderSection, "1 Male tile=0 xp=0\n2 Female tile=0 xp=0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section ? c.section : "classes");
    ConsoleCapture capture;
    ClassListPtr list(LoadClassListFile(1, c.section));
    EXPECT_EQ(capture.Take(), "");
    ASSERT_TRUE(list);
    EXPECT_EQ(DescribeList(*list), c.records);
  }
  // The current directory belongs to the whole process, so it is put back for the tests that run
  // after this one.
  std::filesystem::current_path(old);
}

}  // namespace
