// Complex spells: "cspells.dat", its errors, and the lookups of a character's known spells.
#include "data/cspell_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "script/script_loader.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

constexpr const char* kHeader = "VORANTHIELKOSS DATA V1\n";

// The loader finds its file through "DATA%d", so each test works in a fresh folder.
class CSpellListTest : public ::testing::Test {
 protected:
  CSpellListPtr Load(const std::string& body, std::string* printed = nullptr) {
    dir_.Write("DATA1/cspells.dat", kHeader + body);
    ConsoleCapture capture;
    CSpellListPtr list(LoadCSpellList(1));
    if (printed) *printed = capture.Take();
    return list;
  }

  WorkFolder dir_;
};

std::string NameOf(const CGCSpell* spell) {
  if (!spell) return "<none>";
  return spell->name ? spell->name.get() : "<unnamed>";
}

TEST_F(CSpellListTest, ReadsSpellsAndTheirValues) {
  const std::string longName(70, 'x');
  std::string printed;
  CSpellListPtr list = Load(
      "# the vale's spells\r\n"
      "LIST: 5\r\n"
      "SPELL: 1 \"Fireball\"\r\n"
      "SP: 300\r\n"
      "REFID: 7\r\n"
      "BVALUE: 258\r\n"
      "/* a block\n"
      "SPELL: 2 \"Hidden\"\n"
      "*/\n"
      "stray words are passed over\n"
      "SPELL: 3 \"<NULL>\" anything after the name\n"
      "REFID: 65537\n"
      "SPELL: 4 \"" + longName + "\"\n"
      "SPELL: 5 \"First\"\nSP: 9\n"
      "SPELL: 5 \"Second\"\nSP: 4\n",
      &printed);
  ASSERT_TRUE(list) << printed;
  EXPECT_EQ(printed, "");
  // The count is the number of slots from "LIST: 5", not of spells read: slot 2 is empty, since
  // its line sits in the block comment, and spell 5 came twice.
  ASSERT_EQ(list->spells.GetCount(), 5);
  const CGCSpell* fireball = GetCSpell(list.get(), 1);
  ASSERT_NE(fireball, nullptr);
  EXPECT_EQ(NameOf(fireball), "Fireball");
  // The 8-bit fields keep the low bits of the file's 16-bit value.
  EXPECT_EQ(fireball->spCost, 44);
  EXPECT_EQ(fireball->refID, 7);
  // 258 is 256 + 2, so 2 remains, just as 300 less 256 gave 44 above.
  EXPECT_EQ(fireball->bValue, 2);
  EXPECT_EQ(GetCSpell(list.get(), 2), nullptr);
  EXPECT_EQ(NameOf(GetCSpell(list.get(), 3)), "<unnamed>");
  EXPECT_EQ(GetCSpell(list.get(), 3)->refID, 1);
  EXPECT_EQ(NameOf(GetCSpell(list.get(), 4)), std::string(kMaxCSpellNameLength, 'x'));
  // A spell given again replaces the earlier one.
  EXPECT_EQ(NameOf(GetCSpell(list.get(), 5)), "Second");
  EXPECT_EQ(GetCSpell(list.get(), 5)->spCost, 4);
  // Slots run from 1 to 5; IDs on either side, up to the largest 16-bit value, must give null and
  // not reach outside the list.
  for (std::uint16_t id : {0, 6, 65535}) EXPECT_EQ(GetCSpell(list.get(), id), nullptr) << id;
  EXPECT_EQ(list->heldScriptNumber, 0);
  EXPECT_FALSE(list->heldScript);
}

TEST_F(CSpellListTest, AFileWithoutAListGivesAnEmptyList) {
  std::string printed;
  // With no "LIST:" line there are no slots, and the spell lines are passed over without an error.
  // Once a list exists, such lines are checked, and a value that comes before its spell fails the
  // load.
  CSpellListPtr list = Load("SPELL: 1 \"Fireball\"\nSP: 3\n", &printed);
  ASSERT_TRUE(list) << printed;
  EXPECT_EQ(printed, "");
  EXPECT_EQ(list->spells.GetCount(), 0);
  EXPECT_EQ(GetCSpell(list.get(), 1), nullptr);
}

TEST_F(CSpellListTest, AMissingFileGivesNoListAndOnlyADebugLine) {
  ConsoleCapture capture;
  EXPECT_EQ(LoadCSpellList(1), nullptr);
  EXPECT_EQ(capture.Take(), "");
  // The switch outlasts the call, so it is flipped back right after the second load; otherwise
  // later tests would catch debug lines they do not expect.
  ToggleDebugMessages();
  EXPECT_EQ(LoadCSpellList(1), nullptr);
  ToggleDebugMessages();
  EXPECT_EQ(capture.Take(), "DBG: WARNING (LoadCSpellList): Could not open file: DATA1/cspells.dat\n");
}

// Loading is all or nothing: any error discards the spells read before it.
TEST_F(CSpellListTest, AnyErrorDiscardsTheWholeFile) {
  struct Case {
    const char* body;
    const char* message;
  };
  // An empty rest of line ("SP:") reads as no line, while blanks or a word in place of a number
  // count as an argument underrun. "LIST: 2" allows IDs 1 and 2, so 3 and 0 are refused. In the
  // last case spell 1 is complete, yet the bad value under spell 2 discards it too.
  const Case cases[] = {
      {"LIST: 2\nSP: 3\nSPELL: 1 \"Fireball\"\n", "ERROR (LoadCSpellList SP): Spell object not defined\n"},
      {"LIST: 2\nREFID: 3\n", "ERROR (LoadCSpellList REFID): Spell object not defined\n"},
      {"LIST: 2\nBVALUE: 3\n", "ERROR (LoadCSpellList BVALUE): Spell object not defined\n"},
      {"LIST: 2\nSPELL: 1 \"A\"\nSP:\n", "ERROR (LoadCSpellList SP): Could not read line\n"},
      {"LIST: 2\nSPELL: 1 \"A\"\nREFID: x\n", "ERROR (LoadCSpellList REFID): Argument underrun\n"},
      {"LIST: 2\nSPELL: 1 \"A\"\nBVALUE:  \n", "ERROR (LoadCSpellList BVALUE): Argument underrun\n"},
      {"LIST: 2\nSPELL:\n", "ERROR (LoadCSpellList SPELL): Could not read line\n"},
      {"LIST: 2\nSPELL: 1\n", "ERROR (LoadCSpellList SPELL): Argument underrun\n"},
      {"LIST: 2\nSPELL: \"A\"\n", "ERROR (LoadCSpellList SPELL): Argument underrun\n"},
      {"LIST: 2\nSPELL: 1 \"A\n", "ERROR (LoadCSpellList SPELL): Argument underrun\n"},
      {"LIST: 2\nSPELL: 3 \"A\"\n", "ERROR (LoadCSpellList SPELL): Could not add object to list\n"},
      {"LIST: 2\nSPELL: 0 \"A\"\n", "ERROR (LoadCSpellList SPELL): Could not add object to list\n"},
      // Past 16 bits the ID is refused, never wrapped onto slot 1.
      {"LIST: 2\nSPELL: 65537 \"A\"\n", "ERROR (LoadCSpellList SPELL): Could not add object to list\n"},
      {"LIST: 70000\n",
       "ERROR (LoadCSpellList LIST): Invalid list size 70000\n"
       "ERROR (LoadCSpellList LIST): Could not create list\n"},
      {"LIST: -1\n",
       "ERROR (LoadCSpellList LIST): Invalid list size -1\n"
       "ERROR (LoadCSpellList LIST): Could not create list\n"},
      {"LIST:\nSPELL: 1 \"A\"\n", "ERROR (LoadCSpellList LIST): Could not create list\n"},
      {"LIST: 2\nSPELL: 1 \"A\"\nSP: 3\nSPELL: 2 \"B\"\nSP: x\n", "ERROR (LoadCSpellList SP): Argument underrun\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string printed;
    EXPECT_FALSE(Load(c.body, &printed));
    EXPECT_EQ(printed, c.message);
  }
}

// Spells 4, 2 and 9 known, spell 2 over the limit; known IDs without a record are passed over.
class KnownCSpellsTest : public CSpellListTest {
 protected:
  // The costs lie around the limit of 10: Fire costs exactly 10 and counts, Thunder at 20 does
  // not. Fire Ward and the unnamed spell have records but are not in kKnown.
  void SetUp() override {
    list_ = Load(
        "LIST: 9\n"
        "SPELL: 2 \"Thunder\"\nSP: 20\n"
        "SPELL: 4 \"Fireball\"\nSP: 5\n"
        "SPELL: 6 \"Fire Ward\"\nSP: 7\n"
        "SPELL: 8 \"<NULL>\"\nSP: 1\n"
        "SPELL: 9 \"Fire\"\nSP: 10\n");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use list_
    // without checking it.
    ASSERT_TRUE(list_);
  }

  static std::string Listed(const CGCSpellList* list, const std::uint16_t* ids, int count, int byID, int* shown) {
    ConsoleCapture capture;
    *shown = ListCSpellsEx(list, ids, count, kLimit, byID);
    return capture.Take();
  }

  static constexpr int kLimit = 10;
  // 0, 7 (no record) and 12 (beyond the slots) take no part.
  static constexpr std::uint16_t kKnown[] = {0, 4, 7, 2, 12, 9};
  static constexpr int kCount = 6;
  CSpellListPtr list_;
};

TEST_F(KnownCSpellsTest, ListsNumberTheSpellsWithinTheLimit) {
  int shown = 0;
  {
    ConsoleCapture capture;
    // The walk over 0, 4, 7, 2, 12, 9 gives numbers only to the spells it prints: 4 becomes 1, 2
    // is over the limit, 9 becomes 2. IDs passed over leave no gaps.
    EXPECT_EQ(ListCSpells(list_.get(), kKnown, kCount, kLimit), 2);
    EXPECT_EQ(capture.Take(), "1: Fireball (5 SP)\n2: Fire (10 SP)\n");
  }
  // A byID of 1 prints the spell's own ID in front; 0 gives the same running numbers as
  // ListCSpells.
  EXPECT_EQ(Listed(list_.get(), kKnown, kCount, 1, &shown), "4: Fireball (5 SP)\n9: Fire (10 SP)\n");
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(Listed(list_.get(), kKnown, kCount, 0, &shown), "1: Fireball (5 SP)\n2: Fire (10 SP)\n");
  // A spell without a name lists with an empty one.
  const std::uint16_t unnamed[] = {8};
  EXPECT_EQ(Listed(list_.get(), unnamed, 1, 1, &shown), "8:  (1 SP)\n");
  // Nothing to list.
  for (int count : {0, -1}) {
    EXPECT_EQ(Listed(list_.get(), kKnown, count, 0, &shown), "");
    EXPECT_EQ(shown, 0);
  }
  EXPECT_EQ(Listed(nullptr, kKnown, kCount, 0, &shown), "");
  EXPECT_EQ(Listed(list_.get(), nullptr, kCount, 0, &shown), "");
  EXPECT_EQ(shown, 0);
}

TEST_F(KnownCSpellsTest, TheNthSpellAndItsPositionInTheKnownIds) {
  struct Case {
    int n;
    const char* name;
    int pos;
  };
  // n counts from 1 and only over usable spells, while the position is a plain index from 0 into
  // the known IDs. So n = 2 is Fire, ID 9, at index 5 of kKnown. Below 1 or past the last match
  // the results are null and -1.
  const Case cases[] = {{1, "Fireball", 1}, {2, "Fire", 5}, {3, "<none>", -1}, {0, "<none>", -1}, {-1, "<none>", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(NameOf(GetNthCSpell(list_.get(), kKnown, kCount, kLimit, c.n)), c.name);
    EXPECT_EQ(GetNthCSpellPos(list_.get(), kKnown, kCount, kLimit, c.n), c.pos);
  }
  // The known IDs 4, 2, 9 alone: the second spell is 9, at index 2.
  const std::uint16_t known[] = {4, 2, 9};
  EXPECT_EQ(NameOf(GetNthCSpell(list_.get(), known, 3, kLimit, 2)), "Fire");
  EXPECT_EQ(GetNthCSpellPos(list_.get(), known, 3, kLimit, 2), 2);
  EXPECT_EQ(GetNthCSpell(nullptr, known, 3, kLimit, 1), nullptr);
  EXPECT_EQ(GetNthCSpellPos(list_.get(), known, 0, kLimit, 1), -1);
}

TEST_F(KnownCSpellsTest, FindByNameTakesAPrefixOrTheWholeNameBeforeAFullStop) {
  const std::uint16_t known[] = {6, 8, 2, 4, 9};
  struct Case {
    const char* text;
    const char* name;
  };
  // "fire" is a prefix of three known names, and Fire Ward wins because ID 6 stands first. "fire."
  // wants the whole name, so only Fire fits, and "fireb." fits nothing. Case is ignored. Empty
  // text and a lone full stop find nothing, though an empty prefix would fit any name.
  const Case cases[] = {
      {"fire", "Fire Ward"},       {"FIREB", "Fireball"},     {"fire.", "Fire"},
      {"fireball.", "Fireball"},   {"FireBall.", "Fireball"}, {"fireb.", "<none>"},
      {"fireballs", "<none>"},     {"fire ward.", "Fire Ward"},
      // Thunder is over the limit; the unnamed spell never matches.
      {"thunder", "<none>"},       {"", "<none>"},            {".", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NameOf(FindCSpellByName(list_.get(), known, 5, kLimit, c.text)), c.name);
  }
  // The first match in the order of the known IDs.
  const std::uint16_t fireFirst[] = {9, 4, 6};
  EXPECT_EQ(NameOf(FindCSpellByName(list_.get(), fireFirst, 3, kLimit, "fire")), "Fire");
  EXPECT_EQ(FindCSpellByName(list_.get(), known, 5, kLimit, nullptr), nullptr);
  EXPECT_EQ(FindCSpellByName(list_.get(), known, 0, kLimit, "fire"), nullptr);
}

TEST_F(KnownCSpellsTest, FindKnownTakesAKnownIdWithinTheLimit) {
  struct Case {
    std::uint16_t id;
    const char* name;
  };
  // Both conditions have to hold: 2 is known but costs 20, 6 costs only 7 but is not known, and 7
  // is known but has no record.
  const Case cases[] = {{4, "Fireball"}, {9, "Fire"}, {2, "<none>"}, {6, "<none>"}, {7, "<none>"}, {0, "<none>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(NameOf(FindKnownCSpell(list_.get(), kKnown, kCount, kLimit, c.id)), c.name);
  }
  // A higher limit lets the costly spell in.
  EXPECT_EQ(NameOf(FindKnownCSpell(list_.get(), kKnown, kCount, 20, 2)), "Thunder");
  EXPECT_EQ(FindKnownCSpell(nullptr, kKnown, kCount, 20, 4), nullptr);
}

TEST_F(CSpellListTest, DestroyingTheListFreesItsSpellsAndHeldScript) {
  // Named after refID 3 and not after spell ID 1, which is how GetCSpellScriptPath finds it.
  dir_.Write("DATA1/script-spell-3.dat", "SCRIPT: 2\n10 Message \"Sparks.\"\n11 BREAK\nEND\n");
  CSpellListPtr list = Load("LIST: 2\nSPELL: 1 \"Spark\"\nREFID: 3\n");
  ASSERT_TRUE(list);
  const std::string path = GetCSpellScriptPath(1, GetCSpell(list.get(), 1)->refID);
  EXPECT_EQ(path, "DATA1/script-spell-3.dat");
  // The list owns the script from here on. Its number is a separate field, so whoever fills
  // heldScript has to set heldScriptNumber as well.
  list->heldScript.reset(LoadScriptFile(path.c_str(), 1));
  ASSERT_TRUE(list->heldScript);
  list->heldScriptNumber = 3;
  // Empties the list but leaves the list object itself in place, so it can still be queried below.
  // The smart pointer's own cleanup later runs on a list that is already empty.
  DestroyCSpellList(list.get());
  EXPECT_FALSE(list->heldScript);
  EXPECT_EQ(list->heldScriptNumber, 0);
  EXPECT_EQ(list->spells.GetCount(), 0);
  EXPECT_EQ(GetCSpell(list.get(), 1), nullptr);
}

// The sample scenario's spells load, and so does each one's script.
TEST(SampleCSpellListTest, TheSampleSpellsAndTheirScriptsLoad) {
  const std::filesystem::path old = std::filesystem::current_path();
  // Paths such as DATA1/cspells.dat are relative, so the load works only from the folder that
  // holds the sample data.
  std::filesystem::current_path(ORVANEL_GAME_DIR);
  ConsoleCapture capture;
  CSpellListPtr list(LoadCSpellList(1));
  ASSERT_TRUE(list);
  struct Case {
    std::uint16_t id;
    const char* name;
    int cost;
  };
  const Case cases[] = {{1, "Kindle", 2}, {2, "Mend Wounds", 5}};
  EXPECT_EQ(list->spells.GetCount(), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CGCSpell* spell = GetCSpell(list.get(), c.id);
    ASSERT_NE(spell, nullptr);
    EXPECT_EQ(NameOf(spell), c.name);
    EXPECT_EQ(spell->spCost, c.cost);
    const std::string path = GetCSpellScriptPath(1, spell->refID);
    std::unique_ptr<CScriptProgram, CScriptProgramDeleter> script(LoadScriptFile(path.c_str(), 1));
    EXPECT_TRUE(script) << path;
  }
  // Checked after the loop, so silence is required of the list and of each script.
  EXPECT_EQ(capture.Take(), "");
  std::filesystem::current_path(old);
}

}  // namespace
