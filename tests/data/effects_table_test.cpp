// The effects table: every keyword against the loaded effects and powers, the reading rules and failures, the
// records' ownership, and the sample scenario's file.
#include "data/effects_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/console.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

// FreeEffectTable is the only release used for a loaded table. A unique_ptr skips its deleter when
// it holds null, so a load that fails, or one that succeeds without a table, needs no special
// handling in the tests.
struct TableDeleter {
  void operator()(CVPList* table) const { FreeEffectTable(table); }
};
using TablePtr = std::unique_ptr<CVPList, TableDeleter>;

// Works in a fresh folder, because the loader finds its file and the power scripts through "DATA%d".
class EffectsTableTest : public ::testing::Test {
 protected:
  // Loads the text as "DATA1/effects.dat"; *ok is the result, *printed what was printed.
  TablePtr Load(const std::string& text, int* ok = nullptr, std::string* printed = nullptr) {
    // Each call writes the same file in the test's folder again, so one test can load several
    // texts in turn. The 1 passed to the loader has to match the folder name here.
    dir_.Write("DATA1/effects.dat", text);
    CVPList* table = nullptr;
    ConsoleCapture capture;
    const int result = LoadEffectTableFile(&table, 1);
    const std::string text_printed = capture.Take();
    if (ok) *ok = result;
    if (printed) *printed = text_printed;
    if (!result) {
      // On failure the loader must leave the caller's pointer as it was, which is null here. The
      // TablePtr returned below then owns nothing.
      EXPECT_EQ(table, nullptr);
    }
    return TablePtr(table);
  }
  // Loads text that must succeed and prints nothing.
  TablePtr LoadClean(const std::string& text) {
    int ok = 0;
    std::string printed;
    TablePtr table = Load(text, &ok, &printed);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(printed, "");
    return table;
  }

  WorkFolder dir_;
};

// Puts a power at ID 2 and leaves it the current one, so a keyword line appended to this text
// fills that power. The ID matters to the callers: a bare "RID" must give 2, and the script errors
// name effect 2.
const char kPowerHead[] = "LIST: 2\nDEF: 2 POWER\nPOWER: DAMAGE \"Spark\"\n";

// Null stands both for an ID without an effect and for an effect whose object is not a power, so
// tests assert on the result before they read through it.
CGPower* PowerAt(const CVPList* table, std::uint16_t id) {
  const CGEffect* effect = GetEffectAt(table, id);
  return effect ? effect->GetPower() : nullptr;
}

TEST_F(EffectsTableTest, PowerKeywordsFillTheirFields) {
  // Each getter packs its fields into one int, so that one comparison covers both the values and
  // their order. "RESITEM: 21 2" gives 21 * 100 + 2 = 2102, while swapped fields would give 221.
  struct Case {
    const char* line;
    std::function<int(const CGPower&)> field;
    int expected;
  };
  // Values too large for a byte field wrap: -1 is kept as 255, -2 as 254, and 300 as 300 - 256 =
  // 44. IDRANGE, WPARAM, MODTYPE and SAVERED write to the same idLow and idHigh pair, so on one
  // power a later keyword overwrites what an earlier one stored. The case with two flag words
  // shows that flags add up rather than replace each other.
  const Case cases[] = {
      {"SAVE: 14", [](const CGPower& p) { return p.save; }, 14},
      {"RESITEM: 21 2", [](const CGPower& p) { return p.resItem * 100 + p.resItemAmount; }, 2102},
      {"RESREPITEM: 8", [](const CGPower& p) { return p.resRepItem; }, 8},
      {"RID: 6", [](const CGPower& p) { return p.rid; }, 6},
      {"DAMAGE: 1 6 2", [](const CGPower& p) { return p.damage[0] * 100 + p.damage[1] * 10 + p.damage[2]; }, 162},
      {"FREQUENCY: -1", [](const CGPower& p) { return p.frequency; }, 255},
      {"TURNRATE: 3", [](const CGPower& p) { return p.turnRate; }, 3},
      {"DURATION: 400", [](const CGPower& p) { return p.duration; }, 400},
      {"PLEVEL: -2", [](const CGPower& p) { return p.pLevel; }, 254},
      {"FX: 11 12", [](const CGPower& p) { return p.fx[0] * 100 + p.fx[1]; }, 1112},
      {"RIFX: 13 14", [](const CGPower& p) { return p.riFX[0] * 100 + p.riFX[1]; }, 1314},
      {"CHANCE: 300", [](const CGPower& p) { return p.chance; }, 44},
      {"RANGE: 5", [](const CGPower& p) { return p.range; }, 5},
      {"CHECKLOS", [](const CGPower& p) { return p.checkLOS; }, 1},
      // Kept in the order read, unlike the creature section's keyword.
      {"IDRANGE: 9 5", [](const CGPower& p) { return p.idLow * 100 + p.idHigh; }, 905},
      {"WPARAM: 3 4", [](const CGPower& p) { return p.idLow * 100 + p.idHigh; }, 304},
      {"RANGEFX: 4", [](const CGPower& p) { return p.rangeFX; }, 4},
      {"SAVETYPE: REF", [](const CGPower& p) { return p.saveType; }, 2},
      {"MODTYPE: FORT", [](const CGPower& p) { return p.idHigh; }, 4},
      {"SAVERED: 99", [](const CGPower& p) { return p.idLow; }, 99},
      {"DOINITIALFX\nDOSAVE", [](const CGPower& p) { return p.flags; }, kPowerFlagDoInitialFX | kPowerFlagDoSave},
      {"FLAG1", [](const CGPower& p) { return p.flags; }, kPowerFlag1},
      {"RID", [](const CGPower& p) { return p.rid; }, 2},
      {"PMESSAGE: \"You take %d damage.\"",
       [](const CGPower& p) { return p.message ? std::string(p.message.get()) == "You take %d damage." : -1; }, 1},
  };
  // Every case loads a table of its own, so a value left by an earlier keyword cannot make a later
  // case pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TablePtr table = LoadClean(std::string(kPowerHead) + c.line + "\n");
    const CGPower* power = PowerAt(table.get(), 2);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(c.field(*power), c.expected);
  }
}

// The loads go through LoadClean, so the heading line, which is no keyword, must be passed over
// without a message. Five effects are read in ID order, each with its own mix of lines.
TEST_F(EffectsTableTest, EffectLinesAndThePowerLine) {
  TablePtr table = LoadClean(
      "VORANTHIELKOSS DATA V1\n"
      "LIST: 5\n"
      "DEF: 1 LDOOR\n"
      "MESSAGE: \"The door swings open.\"\n"
      "SCRIPT: 12\n"
      "DEF: 2 USE\n"
      "REFID: 30\n"
      "TRAPMULTI\n"
      "DEF: 3 HIDDEN\n"
      "MULTI: 1 2 7\n"
      "DEF: 4 COUNTER\n"
      "POWER: SLEEP \"Drowse\" 9\n"
      "DEF: 5 GET\n"
      "POWER: THEFT \"<NULL>\"\n"
      "MESSAGE: \"<NULL>\"\n");
  const CGEffect* door = GetEffectAt(table.get(), 1);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->kind, kEffectKindLDoor);
  EXPECT_STREQ(door->message.get(), "The door swings open.");
  // "SCRIPT:" sets both the ID and this mark. "REFID:" in the next effect fills the same scriptID
  // but leaves the mark at 0, which is how the two uses of the number are told apart.
  EXPECT_EQ(door->hasScript, 1);
  EXPECT_EQ(door->scriptID, 12);
  EXPECT_FALSE(door->HasRef());

  const CGEffect* use = GetEffectAt(table.get(), 2);
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->kind, kEffectKindUse);
  EXPECT_EQ(use->hasScript, 0);
  EXPECT_EQ(use->scriptID, 30);
  EXPECT_EQ(use->flags, kEffectFlagTrapMulti);

  // "MULTI:" and "POWER:" set the kind the "DEF:" line gave.
  const CGEffect* group = GetEffectAt(table.get(), 3);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->kind, kEffectKindMulti);
  ASSERT_NE(group->GetIDList(), nullptr);
  // The IDs are kept in the order read. The list may name IDs that have no effect, such as 7 in
  // this table of five, since loading does not look them up.
  EXPECT_EQ(group->GetIDList()->Words(), (std::vector<std::uint16_t>{1, 2, 7}));

  const CGPower* drowse = PowerAt(table.get(), 4);
  ASSERT_NE(drowse, nullptr);
  EXPECT_EQ(GetEffectAt(table.get(), 4)->kind, kEffectKindPower);
  EXPECT_EQ(drowse->type, 7);
  EXPECT_STREQ(drowse->name.get(), "Drowse");
  // The power takes the ID of the effect it was read under. The 9 at the end of its line is not
  // used for this.
  EXPECT_EQ(drowse->gameID, 4);

  const CGPower* theft = PowerAt(table.get(), 5);
  ASSERT_NE(theft, nullptr);
  EXPECT_EQ(theft->type, 3);
  // The text "<NULL>" means no text at all: the pointer stays empty instead of holding those six
  // characters. The effect's own message follows the same rule.
  EXPECT_FALSE(theft->name);
  EXPECT_FALSE(GetEffectAt(table.get(), 5)->message);
}

TEST_F(EffectsTableTest, EveryKindWord) {
  // The words stand in the order of their kind numbers, so the loop below can use position + 1
  // both as the effect's ID and as the kind it must have: COUNTER is second, so effect 2 has kind
  // 2.
  const char* const kinds[] = {"POWER", "COUNTER", "LDOOR", "BOARD", "GET", "UD", "USE", "HIDDEN", "MULTI"};
  std::string text = "LIST: 10\n";
  for (int i = 0; i < 9; ++i) text += "DEF: " + std::to_string(i + 1) + " " + kinds[i] + "\n";
  text += "DEF: 10 DRAGON\n";
  TablePtr table = LoadClean(text);
  for (std::uint16_t id = 1; id <= 10; ++id) {
    SCOPED_TRACE(id);
    ASSERT_NE(GetEffectAt(table.get(), id), nullptr);
    // An unknown word such as DRAGON does not fail the file. The effect is still stored, with kind
    // 0.
    EXPECT_EQ(GetEffectAt(table.get(), id)->kind, id == 10 ? 0 : id);
    // A kind word alone brings no object.
    EXPECT_FALSE(GetEffectAt(table.get(), id)->HasRef());
  }
}

TEST_F(EffectsTableTest, SaveReductionOf100OrMoreKeepsTheEarlierValue) {
  const struct {
    const char* value;
    const char* printed;
  } cases[] = {
      {"100", "ERROR (LoadEffectTable): Invalid save reduction 100\n"},
      {"250", "ERROR (LoadEffectTable): Invalid save reduction 250\n"},
      {"-5", "ERROR (LoadEffectTable): Invalid save reduction -5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    int ok = 0;
    std::string printed;
    // The first "SAVERED: 99" gives the field a value other than its default, so a refused second
    // line can be told from one that reset the field. A refusal is only reported and loading still
    // succeeds. -5 has to be caught as a number, before narrowing could turn it into a large
    // positive value.
    TablePtr table = Load(std::string(kPowerHead) + "SAVERED: 99\nSAVERED: " + c.value + "\n", &ok, &printed);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(printed, c.printed);
    ASSERT_NE(PowerAt(table.get(), 2), nullptr);
    EXPECT_EQ(PowerAt(table.get(), 2)->idLow, 99);
  }
}

TEST_F(EffectsTableTest, TheCurrentPowerCarriesOverToLaterEffects) {
  // "RID" gives the ID of the effect being read, which need not be the power's own.
  TablePtr table = LoadClean(
      "LIST: 8\n"
      "DEF: 7 POWER\n"
      "POWER: DAMAGE \"Spikes\"\n"
      "RID\n"
      "DEF: 3 LDOOR\n"
      "DAMAGE: 2 6 1\n");
  const CGPower* spikes = PowerAt(table.get(), 7);
  ASSERT_NE(spikes, nullptr);
  EXPECT_EQ(spikes->rid, 7);
  // These three values were read under "DEF: 3". A new effect does not clear the current power, so
  // the line still fills the power of effect 7.
  EXPECT_EQ(spikes->damage[0], 2);
  EXPECT_EQ(spikes->damage[1], 6);
  EXPECT_EQ(spikes->damage[2], 1);
  // Filling a power through a later effect must not attach it there as well, or two effects would
  // own one object.
  EXPECT_FALSE(GetEffectAt(table.get(), 3)->HasRef());
}

TEST_F(EffectsTableTest, FailingFilesHandBackNothing) {
  // The silent failures are, in order: an effect before any "LIST:", a power keyword with no
  // current power, an effect keyword with no current effect, and IDs outside 1 to the list size.
  // 65537 cut to 16 bits would be 1, a valid ID, so the range check must come before the
  // narrowing. A bad list size is the one failure reported here, and it is printed as written,
  // even when it is too long for any integer type.
  const struct {
    const char* text;
    const char* printed;
  } cases[] = {
      {"DEF: 1 POWER\nPOWER: DAMAGE \"Spark\"\n", ""},
      {"LIST: 2\nDEF: 1 LDOOR\nDAMAGE: 1 4 0\n", ""},
      {"LIST: 2\nMESSAGE: \"No effect yet\"\n", ""},
      {"LIST: 2\nTRAPMULTI\n", ""},
      {"LIST: 2\nDEF: 1 USE\nSAVE: 4\n", ""},
      {"LIST: 2\nDEF: 1 USE\nWPARAM: 4 5\n", ""},
      {"LIST: 2\nDEF: 0 USE\n", ""},
      {"LIST: 2\nDEF: 3 USE\n", ""},
      // An ID past 16 bits does not wrap into the table.
      {"LIST: 2\nDEF: 65537 USE\n", ""},
      {"LIST: 0\nDEF: 1 USE\n", ""},
      {"LIST: -1\n", "ERROR (LoadEffectTable): Invalid list size -1\n"},
      {"LIST: 65536\n", "ERROR (LoadEffectTable): Invalid list size 65536\n"},
      {"LIST: 99999999999999999999\n", "ERROR (LoadEffectTable): Invalid list size 99999999999999999999\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int ok = 1;
    std::string printed;
    // A marker that is only compared and never followed. Being non-null, it tells a pointer the
    // loader left alone from one it set to null, which Load above could not show because it starts
    // from null.
    CVPList* untouched = reinterpret_cast<CVPList*>(&ok);
    dir_.Write("DATA1/effects.dat", c.text);
    CVPList* out = untouched;
    {
      // The capture lives only for this block, so it is gone before the expectations below run and
      // may need to print.
      ConsoleCapture capture;
      ok = LoadEffectTableFile(&out, 1);
      printed = capture.Take();
    }
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(out, untouched);
    EXPECT_EQ(printed, c.printed);
  }
}

TEST_F(EffectsTableTest, FilesWithoutATable) {
  // No "LIST:" line: success with no table; the file that cannot be opened says so only as a debug line.
  for (const char* text : {"", "VORANTHIELKOSS DATA V1\n# nothing yet\n", "IDRANGE: 1 2\n"}) {
    SCOPED_TRACE(text);
    int ok = 0;
    TablePtr table = Load(text, &ok);
    // Success does not promise a table. Callers have to test the pointer as well as the result,
    // since a file without a list gives 1 and null.
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(table, nullptr);
  }
  CVPList* out = nullptr;
  ConsoleCapture capture;
  // Only DATA1 was written in this folder, so the file of number 2 cannot be opened. With debug
  // messages off, the result 0 is the only sign of it.
  EXPECT_EQ(LoadEffectTableFile(&out, 2), 0);
  EXPECT_EQ(capture.Take(), "");
  // The switch is a toggle, so it has to be flipped back right after the call. Left on, it would
  // add debug lines to the output that later tests compare exactly.
  ToggleDebugMessages();
  EXPECT_EQ(LoadEffectTable(&out, "DATA2/effects.dat", 2), 0);
  ToggleDebugMessages();
  EXPECT_EQ(capture.Take(),
            "DBG: Loading effects table\nDBG: WARNING (LoadEffectTable): Could not open file: DATA2/effects.dat\n");
  EXPECT_EQ(out, nullptr);
}

// "IDRANGE:" before any power is let through here, while "WPARAM:", which fills the same two
// fields, fails the file in that position. The two keywords must not be merged without keeping
// this difference.
TEST_F(EffectsTableTest, ReadingRules) {
  // Comment lines and blocks, words that are no keyword and "END" each pass over their line; "IDRANGE:"
  // without a power and a line keyword with nothing after it take no effect, and reading goes on.
  TablePtr table = LoadClean(
      "LIST: 3\n"
      "IDRANGE: 4 5\n"
      "# DEF: 1 USE\n"
      "/*\n"
      "DEF: 1 USE\n"
      "*/\n"
      "SPARKLE DEF: 1 USE\n"
      "END\n"
      "DEF: 2 POWER\n"
      "POWER: DAMAGE \"Spark\"\n"
      "SAVE:\n"
      "DEF: 3 MULTI\n");
  // Three lines try to define effect 1: one behind "#", one inside a block and one after an
  // unknown word. The keyword has to be the first word of a live line, so the slot stays empty.
  EXPECT_EQ(GetEffectAt(table.get(), 1), nullptr);
  ASSERT_NE(PowerAt(table.get(), 2), nullptr);
  EXPECT_EQ(PowerAt(table.get(), 2)->save, 0);
  ASSERT_NE(GetEffectAt(table.get(), 3), nullptr);
  EXPECT_EQ(GetEffectAt(table.get(), 3)->kind, kEffectKindMulti);
}

TEST_F(EffectsTableTest, ADefLineWithoutValuesIsCurrentButNotStored) {
  // The effect made by a "DEF:" line without a usable ID still counts as current, so the lines
  // after it are accepted rather than failing for want of an effect. Its power becomes the current
  // power too, which is why "DAMAGE:" under effect 1 finds one to fill, although effect 1 has
  // none.
  TablePtr table = LoadClean(
      "LIST: 2\n"
      "DEF:\n"
      "MESSAGE: \"Lost\"\n"
      "POWER: DAMAGE \"Spark\"\n"
      "RID\n"
      "DEF: 1 USE\n"
      "DAMAGE: 1 4 0\n"
      "DEF: x\n"
      "TRAPMULTI\n");
  ASSERT_NE(table, nullptr);
  ASSERT_NE(GetEffectAt(table.get(), 1), nullptr);
  EXPECT_EQ(GetEffectAt(table.get(), 1)->kind, kEffectKindUse);
  // "DEF: x" starts another effect that is not stored, and "TRAPMULTI" goes to that one. Had
  // effect 1 stayed current, its flags would be set here.
  EXPECT_EQ(GetEffectAt(table.get(), 1)->flags, 0);
  EXPECT_EQ(GetEffectAt(table.get(), 2), nullptr);
}

TEST_F(EffectsTableTest, ReplacedObjectsAndEffects) {
  // Each replaced power, list and effect is freed exactly once, the current power staying usable, so the
  // sanitizer build sees neither a leak nor a use after free.
  TablePtr table = LoadClean(
      "LIST: 4\n"
      "DEF: 1 POWER\n"
      "POWER: DAMAGE \"First\"\n"
      "POWER: SLEEP \"Second\"\n"
      "DAMAGE: 1 2 3\n"
      "DEF: 2 POWER\n"
      "POWER: DAMAGE \"Dropped\"\n"
      "MULTI: 1 3\n"
      "DAMAGE: 4 4 4\n"
      "DEF: 3 MULTI\n"
      "MULTI: 9\n"
      "POWER: STUN \"Daze\"\n"
      "DEF: 4 POWER\n"
      "POWER: DAMAGE \"Old\"\n"
      "DEF: 4 USE\n"
      "SAVE: 9\n"
      "LIST: 1\n"
      "DEF: 1 GET\n"
      "DAMAGE: 5 5 5\n");
  ASSERT_NE(table, nullptr);
  // The second "LIST:" replaces the whole table, so its size of 1 counts and not the earlier 4.
  // The lines after it still load: the power "Old" stays current through the redefinition of
  // effect 4 and through the new list, so "SAVE: 9" and "DAMAGE: 5 5 5" have a live object to
  // write to.
  EXPECT_EQ(table->GetCount(), 1);
  ASSERT_NE(GetEffectAt(table.get(), 1), nullptr);
  EXPECT_EQ(GetEffectAt(table.get(), 1)->kind, kEffectKindGet);

  // Nearly the same replacements without the second "LIST:", so that what they leave behind can be
  // examined.
  TablePtr kept = LoadClean(
      "LIST: 3\n"
      "DEF: 1 POWER\n"
      "POWER: DAMAGE \"First\"\n"
      "POWER: SLEEP \"Second\"\n"
      "DAMAGE: 1 2 3\n"
      "DEF: 2 POWER\n"
      "POWER: DAMAGE \"Dropped\"\n"
      "MULTI: 1 3\n"
      "DEF: 3 MULTI\n"
      "MULTI: 9\n"
      "POWER: STUN \"Daze\"\n");
  const CGPower* second = PowerAt(kept.get(), 1);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->name.get(), "Second");
  // The damage line follows two "POWER:" lines and must reach the second, so replacing an effect's
  // power also moves the current power to the new one.
  EXPECT_EQ(second->damage[1], 2);
  EXPECT_EQ(GetEffectAt(kept.get(), 2)->kind, kEffectKindMulti);
  // An effect holds one object at a time. "MULTI:" after "POWER:" drops the power and changes the
  // kind with it, and effect 3 goes the other way. Kind and object must change together, because
  // the destructor judges the object by the kind.
  EXPECT_EQ(GetEffectAt(kept.get(), 2)->GetPower(), nullptr);
  ASSERT_NE(GetEffectAt(kept.get(), 2)->GetIDList(), nullptr);
  EXPECT_EQ(GetEffectAt(kept.get(), 3)->kind, kEffectKindPower);
  EXPECT_EQ(GetEffectAt(kept.get(), 3)->GetIDList(), nullptr);
  ASSERT_NE(PowerAt(kept.get(), 3), nullptr);
  EXPECT_EQ(PowerAt(kept.get(), 3)->gameID, 3);
}

TEST_F(EffectsTableTest, GroupListsAreBounded) {
  std::string ids;
  // One ID more than a group may hold. Each number equals its position, so a last kept value equal
  // to the bound shows that the first 256 stayed, in order, and that only the extra one was
  // dropped.
  for (int i = 1; i <= kMaxEffectGroupIDs + 1; ++i) ids.append(" ").append(std::to_string(i));
  int ok = 0;
  std::string printed;
  TablePtr table = Load("LIST: 2\nDEF: 1 MULTI\nMULTI:" + ids + "\nDEF: 2 USE\n", &ok, &printed);
  // Too long a group is reported and cut, but it does not fail the file.
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(printed, "ERROR (LoadCreateWORDArrayOpenFile): Array exceeds max size (256)\n");
  ASSERT_NE(GetEffectAt(table.get(), 1), nullptr);
  ASSERT_NE(GetEffectAt(table.get(), 1)->GetIDList(), nullptr);
  EXPECT_EQ(GetEffectAt(table.get(), 1)->GetIDList()->GetCount(), kMaxEffectGroupIDs);
  EXPECT_EQ(GetEffectAt(table.get(), 1)->GetIDList()->Words().back(), kMaxEffectGroupIDs);
  // The IDs past the bound are passed over with their line, not read as keywords.
  ASSERT_NE(GetEffectAt(table.get(), 2), nullptr);
}

TEST_F(EffectsTableTest, PowerScripts) {
  // The scripts differ in length, one command against two, so the count checked at the end tells
  // which program the power holds. No script 9 is written, so that load has to fail.
  dir_.Write("DATA1/script7.dat", "SCRIPT: 1\n1 PING\n");
  dir_.Write("DATA1/script8.dat", "SCRIPT: 2\n1 PING\n2 PING\n");
  int ok = 0;
  std::string printed;
  // A second "PSCRIPT:" frees the program it replaces (a leak otherwise, seen by the sanitizer build); one
  // that cannot be loaded, or 0, leaves the program there.
  TablePtr table = Load(std::string(kPowerHead) + "PSCRIPT: 7\nPSCRIPT: 8\nPSCRIPT: 9\nPSCRIPT: 0\nPSCRIPT: 70000\n",
                        &ok, &printed);
  EXPECT_EQ(ok, 1);
  // There is no message for 0, which counts as nothing to load and not as a failure. 70000 is
  // reported in full, so it was not cut to 16 bits, where it would have named script 4464.
  EXPECT_EQ(printed,
            "ERROR (LoadEffectTable): Could not load external script 9 (effect 2)\n"
            "ERROR (LoadEffectTable): Could not load external script 70000 (effect 2)\n");
  const CGPower* power = PowerAt(table.get(), 2);
  ASSERT_NE(power, nullptr);
  ASSERT_NE(power->script, nullptr);
  EXPECT_EQ(power->script->GetCount(), 2);
}

TEST(EffectRecordTest, TheDestructorNamesAnObjectItsKindDoesNotOwn) {
  // Only a power under the power kind and an ID list under the multi kind are deleted silently,
  // and an effect without an object prints nothing whatever its kind. The number in the message is
  // the effect's kind: 2 for a counter, 3 for a locked door, 1 for a power.
  const struct {
    std::uint16_t kind;
    int ref;  // 0 none, 1 a power, 2 an ID list
    const char* printed;
  } cases[] = {
      {kEffectKindPower, 1, ""},
      {kEffectKindMulti, 2, ""},
      {kEffectKindCounter, 0, ""},
      {kEffectKindCounter, 1, "ERROR (CGEffect destructor): No delete for ref object with game ID 2\n"},
      {kEffectKindLDoor, 2, "ERROR (CGEffect destructor): No delete for ref object with game ID 3\n"},
      {kEffectKindPower, 2, "ERROR (CGEffect destructor): No delete for ref object with game ID 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.ref);
    ConsoleCapture capture;
    {
      // The effect lives in a block inside the capture's lifetime, because the text under test is
      // printed by its destructor and has to be out before Take is called.
      CGEffect effect;
      effect.kind = c.kind;
      if (c.ref == 1) effect.ReplaceRef(std::make_unique<CGPower>());
      if (c.ref == 2) effect.ReplaceRef(std::make_unique<CWList>());
    }
    EXPECT_EQ(capture.Take(), c.printed);
  }
}

TEST(EffectRecordTest, LookupsOutsideTheTableAreSilent) {
  CVPList* table = new CVPList();
  ASSERT_TRUE(table->Init(2));
  table->SetAt(2, new CGEffect());
  // From here the table and the effect in it are freed together; the raw pointer stays valid for
  // the lookups below.
  TablePtr owned(table);
  ConsoleCapture capture;
  EXPECT_EQ(GetEffectAt(nullptr, 1), nullptr);
  // IDs count from 1, so in a table of two both 0 and 3 are outside. Slot 1 is inside but empty,
  // and all three give the same null.
  EXPECT_EQ(GetEffectAt(table, 0), nullptr);
  EXPECT_EQ(GetEffectAt(table, 1), nullptr);
  EXPECT_NE(GetEffectAt(table, 2), nullptr);
  EXPECT_EQ(GetEffectAt(table, 3), nullptr);
  EXPECT_EQ(capture.Take(), "");
}

}  // namespace

namespace {

// The sample scenario's own file loads whole: a trap's damage power, a locked door, and both as one group.
TEST(SampleEffectsFileTest, Loads) {
  WorkFolder dir;
  dir.CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
  CVPList* out = nullptr;
  ConsoleCapture capture;
  // The streamed text is evaluated only when the assertion fails, so on success the output is
  // still there for the check that nothing was printed.
  ASSERT_EQ(LoadEffectTableFile(&out, 1), 1) << capture.Take();
  TablePtr table(out);
  EXPECT_EQ(capture.Take(), "");
  ASSERT_NE(table, nullptr);
  const CGPower* needle = PowerAt(table.get(), 1);
  ASSERT_NE(needle, nullptr);
  EXPECT_EQ(needle->damage[1], 6);
  // idLow is the field that "SAVERED:" fills for a power.
  EXPECT_EQ(needle->idLow, 50);
  EXPECT_EQ(needle->flags, kPowerFlagDoSave);
  ASSERT_NE(GetEffectAt(table.get(), 2), nullptr);
  EXPECT_EQ(GetEffectAt(table.get(), 2)->kind, kEffectKindLDoor);
  const CGEffect* group = GetEffectAt(table.get(), 3);
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->GetIDList(), nullptr);
  // Every member of the group is an effect of the table.
  for (std::uint16_t id : group->GetIDList()->Words()) EXPECT_NE(GetEffectAt(table.get(), id), nullptr) << id;
}

}  // namespace
