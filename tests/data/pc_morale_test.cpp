// Morale: keeping the categories in line with the total, earning and spending points, and the morale line.
#include "data/pc_morale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/pc_record.h"
#include "framework/byte_word_lists.h"
#include "framework/token_reader.h"
#include "support/keyed_text.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

// A record that frees the morale it owns.
struct MoralePC : CGPC {
  // The total and the categories are stored as given and need not agree, so a test can start from
  // a record that Update has to put right. The element size passed to InitCountedArray has to be
  // that of std::int16_t, because Values casts the raw data to that type.
  MoralePC(std::int16_t total, const std::vector<std::int16_t>& categories) {
    moraleTotal = total;
    morale = new CCountedArray();
    InitCountedArray(morale, static_cast<int>(categories.size()), sizeof(std::int16_t));
    for (std::size_t i = 0; i < categories.size(); ++i) Values()[i] = categories[i];
  }
  MoralePC() = default;
  // Frees whatever array the record holds at the end, including one that a load has put there, so
  // that array must come from new.
  ~MoralePC() { delete morale; }
  std::int16_t* Values() const { return static_cast<std::int16_t*>(morale->data); }
  std::vector<std::int16_t> Categories() const {
    if (!morale) return {};
    return std::vector<std::int16_t>(Values(), Values() + morale->count);
  }
};

TEST(PCMoraleTest, SettingsAreFixed) {
  CPCMorale rules;
  EXPECT_EQ(rules.MaxPerUse(), 5);
  EXPECT_EQ(rules.PercentPerUse(), 10);
}

TEST(PCMoraleTest, UpdateBringsCategoriesDownToTheTotal) {
  const char* const kLess = "ERROR (CPCMorale::Update): Categories less than total; resetting total\n";
  const char* const kStuck =
      "ERROR (CPCMorale::Update): Could not reduce category morale to match total; resetting total to 0\n";
  // In the 10, 10, 10 case f is 13/30, so each category gives 4.33 rounded to 4, and the 13th
  // point comes off the first one in the second pass. With -5 as the total, 10 would have to give
  // 15, but it stops at 0, so the total becomes 0 instead.
  struct Case {
    std::vector<std::int16_t> categories;
    std::int16_t total;
    std::vector<std::int16_t> after;
    std::int16_t totalAfter;
    // 1 when the total could be kept, 0 when Update had to change it; Add gives up on that 0.
    int result;
    const char* printed;
  } cases[] = {
      {{10, 6, 4}, 15, {7, 4, 4}, 15, 1, ""},           // in proportion: f is 0.25
      {{3, 2}, 5, {3, 2}, 5, 1, ""},                    // already in line
      {{3, 2}, 9, {3, 2}, 5, 0, kLess},                 // the total comes down instead
      {{10, 10, 10}, 17, {5, 6, 6}, 17, 1, ""},         // rounding leaves 1 for the second pass
      {{10}, -5, {0}, 0, 0, kStuck},                    // nothing left to take from
      {{-3, 1}, -5, {-3, 1}, -5, 1, ""},                // a sum of 0 or less is left alone
  };
  CPCMorale rules;
  for (const Case& c : cases) {
    MoralePC pc(c.total, c.categories);
    ConsoleCapture capture;
    EXPECT_EQ(rules.Update(&pc), c.result);
    EXPECT_EQ(pc.Categories(), c.after);
    EXPECT_EQ(pc.moraleTotal, c.totalAfter);
    EXPECT_EQ(capture.Take(), c.printed);
  }
  MoralePC none;
  ConsoleCapture capture;
  EXPECT_EQ(rules.Update(&none), 0);
  EXPECT_EQ(capture.Take(), "ERROR (CPCMorale::Update): Missing parameter\n");
}

// The cap limits what is added, not what is already there: 8 with a cap of 10 takes 2 of the 5
// points offered, while 12 stays 12 and the call still returns 1 without a message. A cap of 0
// means no limit, so 4 plus 3 gives 7.
TEST(PCMoraleTest, AddGivesPointsUpToTheCap) {
  struct Case {
    std::vector<std::int16_t> categories;
    std::int16_t total;
    int category, amount, cap;
    int result;
    std::vector<std::int16_t> after;
    std::int16_t totalAfter;
    const char* printed;
  } cases[] = {
      {{8, 0}, 8, 0, 5, 10, 1, {10, 0}, 10, "You have gained 2 points of morale (category 0)\n"},
      {{12, 0}, 12, 0, 5, 10, 1, {12, 0}, 12, ""},
      {{10, 0}, 10, 0, 5, 10, 1, {10, 0}, 10, ""},
      {{0, 4}, 4, 1, 3, 0, 1, {0, 7}, 7, "You have gained 3 points of morale (category 1)\n"},
      {{0, 0}, 0, 2, 3, 0, 0, {0, 0}, 0,
       "ERROR (CPCMorale::Add): Category out of range (selection 2, range 0-2)\n"},
      {{0, 0}, 0, -1, 3, 0, 0, {0, 0}, 0,
       "ERROR (CPCMorale::Add): Category out of range (selection -1, range 0-2)\n"},
      {{0, 0}, 0, 0, 0, 0, 0, {0, 0}, 0, "ERROR (CPCMorale::Add): Amount must be 1 or greater (given: 0)\n"},
      // The categories hold less than the total: the total is reset and nothing is added.
      {{2, 1}, 9, 0, 4, 0, 0, {2, 1}, 3,
       "ERROR (CPCMorale::Update): Categories less than total; resetting total\n"},
  };
  CPCMorale rules;
  for (const Case& c : cases) {
    MoralePC pc(c.total, c.categories);
    ConsoleCapture capture;
    // Add brings the record in line through Update before it adds. With 2 and 1 against a total of
    // 9 that step lowers the total to 3 and fails, so the 4 points are not given; a second call
    // would find the record in line.
    EXPECT_EQ(rules.Add(&pc, c.category, c.amount, c.cap), c.result) << c.printed;
    EXPECT_EQ(pc.Categories(), c.after) << c.printed;
    EXPECT_EQ(pc.moraleTotal, c.totalAfter) << c.printed;
    EXPECT_EQ(capture.Take(), c.printed);
  }
}

// Use spends ten percent of the total with the fraction dropped, at least 1 and at most 5, and
// returns what it spent: 80 gives 5 instead of 8, and 7 gives 1 instead of 0. A total of 0 or less
// gives nothing and stays as it is.
TEST(PCMoraleTest, UseSpendsAShareOfTheTotal) {
  struct Case {
    std::int16_t total;
    int bonus;
    std::int16_t left;
  } cases[] = {{40, 4, 36}, {80, 5, 75}, {7, 1, 6}, {1, 1, 0}, {0, 0, 0}, {-3, 0, -3}};
  CPCMorale rules;
  for (const Case& c : cases) {
    MoralePC pc(c.total, {c.total});
    EXPECT_EQ(rules.Use(&pc), c.bonus) << c.total;
    EXPECT_EQ(pc.moraleTotal, c.left) << c.total;
  }
  ConsoleCapture capture;
  EXPECT_EQ(rules.Use(nullptr), 0);
  EXPECT_EQ(capture.Take(), "ERROR (CPCMorale::Use): Missing parameter\n");
}

TEST(PCMoraleTest, SpentMoraleLeavesTheCategoriesAtTheNextAdd) {
  CPCMorale rules;
  MoralePC pc(40, {20, 12, 8});
  // The share is taken from what is left each time: ten percent of 40 is 4, of 36 is 3.6 and of 33
  // is 3.3, both cut to 3, so 30 remains.
  EXPECT_EQ(rules.Use(&pc), 4);
  EXPECT_EQ(rules.Use(&pc), 3);
  EXPECT_EQ(rules.Use(&pc), 3);
  EXPECT_EQ(pc.moraleTotal, 30);
  ConsoleCapture capture;
  // f is 0.25: 5, 3 and 2 come out before the point goes in.
  EXPECT_EQ(rules.Add(&pc, 2, 1, 0), 1);
  EXPECT_EQ(pc.Categories(), (std::vector<std::int16_t>{15, 9, 7}));
  EXPECT_EQ(pc.moraleTotal, 31);
}

// The category values are shown in brackets only while the total is above 0.
TEST(PCMoraleTest, DisplayAndClear) {
  CPCMorale rules;
  struct Case {
    std::int16_t total;
    std::vector<std::int16_t> categories;
    const char* printed;
  } cases[] = {{5, {3, 2}, "Morale: 5 (3 2)\n"}, {0, {0, 0}, "Morale: 0\n"}, {-2, {0}, "Morale: -2\n"}};
  for (const Case& c : cases) {
    MoralePC pc(c.total, c.categories);
    ConsoleCapture capture;
    EXPECT_EQ(rules.Display(&pc), 1);
    EXPECT_EQ(capture.Take(), c.printed);
  }
  MoralePC none;
  MoralePC pc(5, {3, 2});
  ConsoleCapture capture;
  // A record without morale is no error for Display: it returns 1 and leaves nothing in the text
  // taken below.
  EXPECT_EQ(rules.Display(&none), 1);
  EXPECT_EQ(rules.Clear(&pc), 1);
  EXPECT_EQ(pc.moraleTotal, 0);
  EXPECT_EQ(pc.Categories(), (std::vector<std::int16_t>{0, 0}));
  EXPECT_EQ(rules.Clear(nullptr), 0);
  EXPECT_EQ(capture.Take(), "ERROR (CPCMorale::Use): Missing parameter\n");
}

class MoraleLineTest : public ::testing::Test {
 protected:
  // Reads the line after its key; *next is the token that follows.
  int Load(const std::string& text, MoralePC* pc, std::string* printed, std::string* next = nullptr) {
    return ReadAfterKey(dir_, text, "MORALE:", printed, next,
                        [&](CDataFileReader& reader) { return LoadPCMoraleOpenFile(&reader, pc); });
  }

  // Expects success from the writer, also for a record with nothing to write, where the file is
  // left empty.
  std::string Save(const CGPC& pc) {
    std::FILE* file = std::fopen(dir_.Path("out.dat").c_str(), "w");
    EXPECT_EQ(SavePCMoraleOpenFile(file, &pc, "MORALE"), 1);
    std::fclose(file);
    return dir_.Read("out.dat");
  }

  TempDir dir_;
};

TEST_F(MoraleLineTest, ReadsTheLineAndStopsAtItsEnd) {
  struct Case {
    const char* text;
    std::int16_t total;
    std::vector<std::int16_t> categories;
  } cases[] = {
      {"MORALE: 12 3 5 4 3\nNEXT\n", 12, {5, 4, 3}},
      {"MORALE: 5 4 5\nNEXT\n", 5, {5, 0, 0, 0}},             // missing values stay 0
      {"MORALE: 5 2 3 2 9 9 9\nNEXT\n", 5, {3, 2}},          // surplus values are passed over
      {"MORALE: -7 2 -7 0\r\nNEXT\r\n", -7, {-7, 0}},        // CRLF
      {"MORALE: 65535 1 65535\nNEXT\n", -1, {-1}},           // low 16 bits
      {"MORALE:\t3 1\t3  \nNEXT\n", 3, {3}},
  };
  for (const Case& c : cases) {
    MoralePC pc;
    std::string printed, next;
    EXPECT_EQ(Load(c.text, &pc, &printed, &next), 1) << c.text;
    EXPECT_EQ(printed, "") << c.text;
    EXPECT_EQ(pc.moraleTotal, c.total) << c.text;
    EXPECT_EQ(pc.Categories(), c.categories) << c.text;
    // Shows that the loader passed over surplus values yet took nothing from the following line,
    // even when its own line had fewer values than announced.
    EXPECT_EQ(next, "NEXT") << c.text;
  }
}

TEST_F(MoraleLineTest, RefusedLinesLeaveTheRecordAsItWas) {
  // Far more digits than a 64-bit integer holds. The number stops at 1000000000000000000, as the
  // message shows, and is then refused by the ordinary limit of 32767, so the count has to be
  // checked before it is narrowed.
  const std::string kLong(5000, '7');
  struct Case {
    std::string text;
    const char* printed;
  } cases[] = {
      {"MORALE: 5 0\n", "ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category\n"},
      {"MORALE: 5 -3 1\n", "ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category\n"},
      {"MORALE: 5 4000000000\n",
       "ERROR (LoadPCMoraleOpenFile): Too many morale categories (4000000000, at most 32767)\n"},
      {"MORALE: 5 " + kLong + "\n",
       "ERROR (LoadPCMoraleOpenFile): Too many morale categories (1000000000000000000, at most 32767)\n"},
      {"MORALE: 5 32768\n",
       "ERROR (LoadPCMoraleOpenFile): Too many morale categories (32768, at most 32767)\n"},
      // A line cut short never takes its values from the next line.
      {"MORALE: 5\n2 3 2\n", "ERROR (LoadPCMoraleOpenFile): Missing morale total or category count\n"},
      {"MORALE:\n", "ERROR (LoadPCMoraleOpenFile): Missing morale total or category count\n"},
      {"MORALE: x 1 1\n", "ERROR (LoadPCMoraleOpenFile): Missing morale total or category count\n"},
      {"MORALE: 5 2x 1\n", "ERROR (LoadPCMoraleOpenFile): Missing morale total or category count\n"},
      {"MORALE: 5 2 3 ;\n", "ERROR (LoadPCMoraleOpenFile): Invalid category value: ;\n"},
      {"MORALE: 5", "ERROR (LoadPCMoraleOpenFile): Missing morale total or category count\n"},
  };
  for (const Case& c : cases) {
    MoralePC pc(9, {4, 5});
    CCountedArray* before = pc.morale;
    std::string printed;
    EXPECT_EQ(Load(c.text, &pc, &printed), 0) << c.text.substr(0, 40);
    EXPECT_EQ(printed, c.printed) << c.text.substr(0, 40);
    // The same array, not just equal values: a line such as "5 2 3 ;" fails after its first value
    // has been read, so the loader must fill a new array and hand it over only when the whole line
    // is good.
    EXPECT_EQ(pc.morale, before);
    EXPECT_EQ(pc.moraleTotal, 9);
    EXPECT_EQ(pc.Categories(), (std::vector<std::int16_t>{4, 5}));
  }
  ConsoleCapture capture;
  CDataFileReader closed;
  MoralePC pc;
  EXPECT_EQ(LoadPCMoraleOpenFile(nullptr, &pc), 0);
  EXPECT_EQ(LoadPCMoraleOpenFile(&closed, &pc), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (LoadPCMoraleOpenFile): Missing parameter(s)\n"
            "ERROR (LoadPCMoraleOpenFile): Could not get file handle\n");
}

TEST_F(MoraleLineTest, WriteReadWriteGivesTheSameBytes) {
  MoralePC pc(-32768, {32767, -32768, 0, 1});
  const std::string first = Save(pc);
  EXPECT_EQ(first, "MORALE: -32768 4 32767 -32768 0 1\n");
  MoralePC read;
  std::string printed;
  ASSERT_EQ(Load(first, &read, &printed), 1) << printed;
  EXPECT_EQ(Save(read), first);
}

TEST_F(MoraleLineTest, WriterRefusals) {
  MoralePC none;
  EXPECT_EQ(Save(none), "");
  MoralePC empty;
  // An array object that InitCountedArray never set up counts as no morale: the writer succeeds
  // and writes nothing. Below, a count of 0 on an array that was set up is an error instead.
  empty.morale = new CCountedArray();
  EXPECT_EQ(Save(empty), "");

  MoralePC pc(3, {3});
  ConsoleCapture capture;
  EXPECT_EQ(SavePCMoraleOpenFile(nullptr, &pc, "MORALE"), 0);
  pc.morale->count = 0;
  std::FILE* file = std::fopen(dir_.Path("out.dat").c_str(), "w");
  EXPECT_EQ(SavePCMoraleOpenFile(file, &pc, "MORALE"), 0);
  std::fclose(file);
  // Put back so that the next refusal comes from the failed write and not from the size of the
  // list.
  pc.morale->count = 1;
  // A file open for reading refuses every write.
  dir_.Write("read_only.dat", "");
  file = std::fopen(dir_.Path("read_only.dat").c_str(), "r");
  EXPECT_EQ(SavePCMoraleOpenFile(file, &pc, "MORALE"), 0);
  std::fclose(file);
  EXPECT_EQ(capture.Take(),
            "ERROR (SavePCMoraleOpenFile): Missing parameter(s)\n"
            "ERROR (SavePCMoraleOpenFile): Categories list size invalid\n"
            "ERROR (SavePCMoraleOpenFile): Could not write the morale line\n");
}

}  // namespace
