// The object definitions loader's frame: sections, counts, comments, IDs, failures, and the sample scenario.
#include "data/objdefs_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "graphics/tile_set_file.h"
#include "objdefs_test_folder.h"
#include "support/console_capture.h"

namespace {

using LoaderTest = ObjDefsTest;

// The fixture's folder is fresh and nothing is written to it, so the file cannot exist. The 1
// passed as the last argument becomes the 1 in DATA1, and the kind letter appears in the warning.
TEST_F(LoaderTest, AMissingFileWarnsAndGivesNoList) {
  CVPList* list = nullptr;
  ConsoleCapture capture;
  EXPECT_EQ(LoadCreateDefs(&list, 'C', 1), 0);
  EXPECT_EQ(capture.Take(),
            "WARNING (loading defs C): Could not open file: DATA1/objdefs.dat\n");
  EXPECT_EQ(list, nullptr);
}

// The same text is loaded once for each kind, so a section must be found whatever stands before
// it. The count may stand on the next line, a record line of another kind inside the section is
// skipped, and reading stops at END.
TEST_F(LoaderTest, SectionsAreFoundInAnyOrderAndEndAtEnd) {
  const std::string text =
      "VORANTHIELKOSS DATA V1\n"
      "ILIST: 1\nI: 1 \"Gold\" 1 CURRENCY 0\nEND\n"
      "# CLIST: 9 in a comment is no section\n"
      "CLIST:\n 3\n"
      "C: 1 \"Rat\" 4 0 LAND HOSTILE 3 1 1 1 2 0 5 0\n"
      "N: 2 \"Not a creature\" NONE 0 \"\"\n"
      "C: 2 \"Bat\" 4 0 ALL WANDER 2 1 1 1 2 0 3 0\n"
      "C: 3 \"Snake\" 4 0 LAND STATIC 4 1 1 1 3 0 6 0\n"
      "END\n"
      "C: 1 \"After the end\" 4 0 LAND STATIC 1 1 1 1 1 0 1 0\n";
  DefListPtr creatures = Load('C', text);
  ASSERT_TRUE(creatures);
  // A count of 9 here would mean that the commented CLIST had been taken for the section.
  ASSERT_EQ(creatures->GetCount(), 3);
  // A later record with the same ID replaces the earlier one, so reading past END would show up as
  // another name here.
  EXPECT_STREQ(GetCreatureDef(creatures.get(), 1)->name.get(), "Rat");
  EXPECT_STREQ(GetCreatureDef(creatures.get(), 2)->name.get(), "Bat");
  EXPECT_STREQ(GetCreatureDef(creatures.get(), 3)->name.get(), "Snake");
  DefListPtr items = Load('I', text);
  ASSERT_TRUE(items);
  EXPECT_STREQ(GetItemDef(items.get(), 1)->name.get(), "Gold");
  // No section: no list and no message.
  std::string errors;
  EXPECT_FALSE(Load('V', text, &errors));
  EXPECT_EQ(errors, "");
}

// The count must lie between 0 and 65535, the range of a 16-bit ID. An empty list is valid.
// Numbers outside the range are reported, while a missing or unreadable count fails silently.
TEST_F(LoaderTest, CountsAreBoundedBeforeTheyMakeAList) {
  struct Case {
    const char* count;
    bool loads;
    const char* error;
  };
  // The longest number is held at 1000000000000000000 instead of wrapping round, so it cannot come
  // out as a small count that passes the check.
  const Case cases[] = {
      {"1", true, ""},
      {"65535", true, ""},
      {"0", true, ""},
      {"-1", false, "ERROR (LoadCreateDefs): Invalid list size -1\n"},
      {"65536", false, "ERROR (LoadCreateDefs): Invalid list size 65536\n"},
      {"99999999999999999999999", false, "ERROR (LoadCreateDefs): Invalid list size 1000000000000000000\n"},
      {"many", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::string errors;
    DefListPtr list = Load('L', std::string("LLIST: ") + c.count + "\n", &errors);
    EXPECT_EQ(static_cast<bool>(list), c.loads);
    EXPECT_EQ(errors, c.error);
    // Only numeric counts get this far; std::stoi would throw on "many" or on an empty word.
    if (list) {
      EXPECT_EQ(list->GetCount(), std::stoi(c.count));
      // The list has its full number of places, but none of them holds a record yet.
      EXPECT_EQ(list->CountUsed(), 0);
    }
  }
}

// With a count of 3 the valid IDs are 1 to 3, so 4 and 0 both miss. Their LOOK lines still need a
// record to go to, and the load carries on to its end.
TEST_F(LoaderTest, IDsOutsideTheListAreReportedAndStillTakeTheirKeywords) {
  std::string errors;
  DefListPtr list = Load('C',
                         "CLIST: 3\n"
                         "C: 4 \"Giant\" 4 0 LAND HOSTILE 30 1 1 1 2 0 50 0\n"
                         "LOOK: \"Only the giant sees this.\"\n"
                         "C: 0 \"Zero\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "C: nothing\n"
                         "LOOK: \"Nor this.\"\n"
                         "END\n",
                         &errors);
  ASSERT_TRUE(list);
  // Two messages for three bad lines: the one without a readable number is passed over silently.
  EXPECT_EQ(errors,
            "ERROR (LoadCreateDefs): Could not load creature def 4\n"
            "ERROR (LoadCreateDefs): Could not load creature def 0\n");
  EXPECT_EQ(list->CountUsed(), 0);
}

// POWER-DAMAGE ends the load when there is no current power. That this load succeeds shows that
// the power of First is still current after Second took its place.
TEST_F(LoaderTest, ADuplicateIDReplacesTheEarlierRecordWhosePowerStaysCurrent) {
  DefListPtr list = Load('C',
                         "CLIST: 2\n"
                         "C: 1 \"First\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "POWER: \"Sting\" POISON 50\n"
                         "C: 1 \"Second\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "POWER-DAMAGE: 1 2 3\n"
                         "POWER-IDRANGES: 2 ; 4-5 6\n"
                         "END\n");
  ASSERT_TRUE(list);
  CGCreatureDef* def = GetCreatureDef(list.get(), 1);
  ASSERT_NE(def, nullptr);
  EXPECT_STREQ(def->name.get(), "Second");
  // The power lines below Second went to the power of First, so Second must not have gained one.
  EXPECT_FALSE(def->power);
}

// Replaced records stay alive to the end of the load (the current power, offer and spell carry over), so
// their number is bounded; each line below replaces the record of the line before it.
TEST_F(LoaderTest, TheRecordsKeptAsideInOneSectionAreBounded) {
  struct Case {
    char kind;
    const char* head;
    const char* line;
  };
  // The creature case needs a creature in its head for the POWER lines to belong to. The other
  // case starts with an empty list, and its first N line fills ID 1.
  const Case cases[] = {
      {'C', "CLIST: 1\nC: 1 \"A\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n", "POWER:\n"},
      {'N', "NLIST: 1\n", "N: 1\n"},
  };
  // Built from the constant, so the test follows when the limit changes.
  const std::string error = "ERROR (LoadCreateDefs): More than " + std::to_string(kMaxKeptDefRecords) +
                            " replaced or unlisted records in one section\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    for (int extra : {0, 1}) {
      std::string text = c.head;
      // The first line replaces nothing, hence one line more than the records to be kept aside.
      // With a limit of 3, extra 0 would write 4 lines and keep 3 records, which loads; extra 1
      // would write 5 lines and keep 4, which fails.
      for (int i = 0; i <= kMaxKeptDefRecords + extra; ++i) text += c.line;
      std::string errors;
      DefListPtr list = Load(c.kind, text, &errors);
      EXPECT_EQ(static_cast<bool>(list), extra == 0);
      EXPECT_EQ(errors, extra == 0 ? "" : error);
    }
  }
}

// A block comment hides the rest of the line that closes it as well, so creature 3 is not loaded
// from there. Without an END line the section runs to the end of the file.
TEST_F(LoaderTest, CommentBlocksAndCommentLinesHideRecords) {
  DefListPtr list = Load('C',
                         "CLIST: 3\n"
                         "/* C: 1 \"Hidden\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "C: 2 \"Hidden too\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "*/ C: 3 \"After the block end\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "#C: 3 \"Commented\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "C: 2 \"Seen\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0 # a trailing comment\n");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->CountUsed(), 1);
  EXPECT_STREQ(GetCreatureDef(list.get(), 2)->name.get(), "Seen");
}

// Some keywords need a current creature or power, or a value, and the whole load fails without it.
TEST_F(LoaderTest, KeywordsThatFailWithoutTheirRecordEndTheLoad) {
  const char* const rat = "C: 1 \"Rat\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n";
  const std::string cases[] = {
      std::string(rat) + "POWER-DAMAGE: 1 2 3\n",
      std::string(rat) + "POWER-CHECKLOS\n",
      "EPOWER: 3\n",
      "RESISTANCE: 3\n",
      "MOVEEFFECT\n",
      "BOARDTILE\n",
      "TYPE: 1 2\n",
      std::string(rat) + "TYPE:\n",
      std::string(rat) + "PLEVEL:\n",
  };
  for (const std::string& body : cases) {
    SCOPED_TRACE(body);
    // The tested line stands between a valid count and a valid creature, so nothing else in the
    // text can cause the failure.
    EXPECT_FALSE(Load('C', "CLIST: 2\n" + body + "C: 2 \"Bat\" 4 0 ALL WANDER 2 1 1 1 2 0 3 0\nEND\n"));
  }
  // Ignored ones do not.
  DefListPtr list = Load('C', "CLIST: 1\nPOWER-IDRANGE: 1 2\nPOWER-IDRANGES: 2 ; 1-2\nSAVES: 1 2 3\nEND\n");
  EXPECT_TRUE(list);
}

// The folder holds no definitions file, yet no warning about opening one appears: the kind is
// checked first. The message gives the letter as its character code, and X is 88.
TEST_F(LoaderTest, UnknownKindsAreRefused) {
  CVPList* list = nullptr;
  ConsoleCapture capture;
  EXPECT_EQ(LoadCreateDefs(&list, 'X', 1), 0);
  EXPECT_EQ(capture.Take(), "ERROR (LoadCreateDefs): Unknown definition kind 88\n");
}

// The sample scenario's definitions load, and every tile they name is in its tile set.
TEST(SampleScenarioTest, ObjectDefinitionsLoadWithTilesOfTheTileSet) {
  // The loaders look for DATA1 relative to the working folder, which belongs to the whole process,
  // so the old one is kept for the end of the test.
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(ORVANEL_GAME_DIR);
  std::unique_ptr<CTileSet> tiles;
  ASSERT_EQ(LoadCreateTS("DATA1", nullptr, &tiles), 1);
  struct Section {
    char kind;
    int minimum;
  };
  // The minimum counts records in use, not the size of the list, so the scenario may grow without
  // a change here.
  const Section sections[] = {{'C', 3}, {'N', 1}, {'L', 1}, {'V', 1}, {'I', 8}};
  for (const Section& s : sections) {
    SCOPED_TRACE(s.kind);
    CVPList* raw = nullptr;
    ConsoleCapture capture;
    const int ok = LoadCreateDefs(&raw, s.kind, 1);
    // The definitions must load without a single warning, not merely succeed.
    EXPECT_EQ(capture.Take(), "");
    ASSERT_EQ(ok, 1);
    DefListPtr list(raw);
    EXPECT_GE(list->CountUsed(), s.minimum);
    // IDs start at 1. The counter is an int because a list may hold 65535 places, and a 16-bit
    // counter would wrap to 0 and never pass that end.
    for (int id = 1; id <= list->GetCount(); ++id) {
      const CGDef* def = GetDefAt(list.get(), static_cast<std::uint16_t>(id));
      // Gaps between IDs are allowed; only places in use are checked.
      if (!def) continue;
      CTile* tile = nullptr;
      EXPECT_EQ(def->id, id);
      // Records of kind N are checked for their ID alone, not for a name or tile.
      if (s.kind != 'N') {
        EXPECT_TRUE(def->name);
        EXPECT_EQ(tiles->Find(def->tile, &tile), 1) << "tile " << def->tile << " of " << def->name.Show();
      }
    }
  }
  std::filesystem::current_path(old);
}

}  // namespace
