// Point counter modifiers: adding, using up and removing them, and the modifier line of a character file.
#include "data/point_counter_mods.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/token_reader.h"
#include "support/keyed_text.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

// A plain copy of a node's four values without its link, so whole lists can be compared as
// vectors. The braced cases below rely on this field order: {2, 3, -4, 1} is type 2, group 3, -4
// points, use maximum 1.
struct Mod {
  std::uint8_t type;
  std::uint16_t group;
  std::int16_t points;
  std::uint8_t useMax;
  bool operator==(const Mod&) const = default;
};

// Builds a list in the order given by always adding after the node made last; the first pass has
// no such node, and adding after null puts the node at the head.
std::unique_ptr<CPointCounterModList> MakeList(const std::vector<Mod>& mods) {
  auto list = std::make_unique<CPointCounterModList>();
  CPointCounterMod* last = nullptr;
  for (const Mod& m : mods) {
    // The assignment below overwrites the whole node, link included. That is harmless only because
    // the new node is the tail, whose link is null anyway.
    last = list->AddAfter(last);
    *last = CPointCounterMod{m.type, m.group, m.points, m.useMax, nullptr};
  }
  return list;
}

// A null list and an empty one both come back as an empty vector, so a test that cares about the
// difference has to check the pointer itself.
std::vector<Mod> Mods(const CPointCounterModList* list) {
  std::vector<Mod> mods;
  for (const CPointCounterMod* m = list ? list->GetHead() : nullptr; m; m = m->next) {
    mods.push_back({m->type, m->group, m->points, m->useMax});
  }
  return mods;
}

TEST(PointCounterModsTest, NodesAreAddedAndRemovedWhereAsked) {
  CPointCounterModList list;
  CPointCounterMod* a = list.AddAfter(nullptr);
  a->points = 1;
  // The nodes are made out of order on purpose: 1, then 3 behind it, then 2 between them, then 0
  // at the head. This covers adding at the tail, in the middle and in front.
  CPointCounterMod* c = list.AddAfter(a);
  c->points = 3;
  list.AddAfter(a)->points = 2;
  list.AddAfter(nullptr)->points = 0;
  // Only the points were set, so the zeros elsewhere show that AddAfter hands out cleared nodes.
  EXPECT_EQ(Mods(&list), (std::vector<Mod>{{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 2, 0}, {0, 0, 3, 0}}));
  // Removing after a node takes its successor, here the 2; removing after null takes the head,
  // here the 0. That leaves 1 and 3.
  list.RemoveAfter(a);
  list.RemoveAfter(nullptr);
  list.RemoveAfter(c);  // nothing after the last
  EXPECT_EQ(Mods(&list), (std::vector<Mod>{{0, 0, 1, 0}, {0, 0, 3, 0}}));
  FreeNodeChain(&list);
  EXPECT_EQ(list.GetHead(), nullptr);

  // The node starts out linked to itself, so the null link checked below can only come from
  // InitPointCMNode.
  CPointCounterMod node{3, 4, 5, 6, &node};
  InitPointCMNode(&node);
  EXPECT_EQ(node.type + node.group + node.points + node.useMax, 0);
  EXPECT_EQ(node.next, nullptr);
}

// The result tells what happened: 1 means a modifier was added, 2 that the one of the same group
// was replaced, 3 that the existing one was kept. Use maximums are compared first, and points
// decide only when those are equal.
TEST(PointCounterModsTest, AddOrReplaceKeepsTheStrongerOfAGroup) {
  struct Case {
    Mod existing;
    Mod added;
    int result;
    Mod after;
  } cases[] = {
      {{1, 4, -6, 2}, {3, 4, 5, 2}, 3, {1, 4, -6, 2}},   // same use maximum, fewer points
      {{1, 4, -6, 2}, {3, 4, 7, 2}, 2, {3, 4, 7, 2}},    // more points: replaced, the group stays
      {{1, 4, -6, 2}, {3, 4, -6, 2}, 3, {1, 4, -6, 2}},  // as many points
      {{1, 4, 1, 3}, {3, 4, 50, 2}, 3, {1, 4, 1, 3}},    // a larger use maximum wins over points
      {{1, 4, 50, 1}, {3, 4, 1, 2}, 2, {3, 4, 1, 2}},
  };
  for (const Case& c : cases) {
    // The leading modifier belongs to group 1 and has larger values than most cases. It must stay
    // untouched, which shows that only the matching group is compared and that a replacement keeps
    // its place in the list.
    auto list = MakeList({{2, 1, 9, 9}, c.existing});
    EXPECT_EQ(list->AddOrReplace(c.added.type, c.added.group, c.added.points, c.added.useMax), c.result);
    EXPECT_EQ(Mods(list.get()), (std::vector<Mod>{{2, 1, 9, 9}, c.after}));
  }
  // Group 2 is not in this list, so the modifier goes to the end instead of competing with group
  // 1.
  auto list = MakeList({{2, 1, 9, 9}});
  EXPECT_EQ(list->AddOrReplace(5, 2, 3, 1), 1);
  EXPECT_EQ(Mods(list.get()), (std::vector<Mod>{{2, 1, 9, 9}, {5, 2, 3, 1}}));
  CPointCounterModList empty;
  EXPECT_EQ(empty.AddOrReplace(1, 0, 1, 1), 1);
  EXPECT_EQ(Mods(&empty), (std::vector<Mod>{{1, 0, 1, 1}}));
}

// Each use hands out points up to the use maximum, with the sign kept, and takes them off the
// modifier. With 7 points and a maximum of 3 the rolls get 3, 3, 1 and then 0, the spent modifier
// being gone. A maximum of 0 gives nothing and leaves the points alone.
TEST(PointCounterModsTest, UsePointsGivesAtMostTheUseMaximumPerRoll) {
  struct Case {
    std::vector<Mod> mods;
    std::uint8_t type;
    std::vector<int> given;  // one roll each
    std::vector<Mod> after;
  } cases[] = {
      {{{3, 0, 7, 3}}, kPointCMAB, {3, 3, 1, 0}, {}},
      {{{3, 0, 7, 0}}, kPointCMAB, {0, 0}, {{3, 0, 7, 0}}},
      {{{4, 0, -4, 3}}, kPointCMFort, {-3, -1, 0}, {}},
      // ALL serves every roll but AC, in list order with the roll's own kind.
      {{{kPointCMAll, 0, 5, 2}, {kPointCMAC, 0, 5, 1}}, kPointCMAC, {1}, {{1, 0, 5, 2}, {2, 0, 4, 1}}},
      {{{kPointCMAll, 0, 5, 2}, {kPointCMAB, 0, -1, 1}, {kPointCMAC, 0, 5, 1}}, kPointCMAB, {1, 2},
       {{1, 0, 1, 2}, {2, 0, 5, 1}}},
      // A modifier with no points goes at the next use of any kind.
      {{{kPointCMWill, 0, 0, 1}, {kPointCMAC, 0, 2, 1}}, kPointCMRef, {0}, {{2, 0, 2, 1}}},
      {{{kPointCMAll, 0, 0, 1}, {kPointCMAll, 0, 0, 3}, {kPointCMAll, 0, 1, 1}}, kPointCMAC, {0}, {{1, 0, 1, 1}}},
  };
  // In the case mixing ALL and AB, the first AB roll gets 2 - 1 = 1 and uses up the AB modifier.
  // The second gets 2 from ALL alone, leaving it 1 of its 5 points. The last case has two
  // pointless modifiers in a row, so a removal must not make the walk skip the next node.
  for (const Case& c : cases) {
    auto list = MakeList(c.mods);
    std::vector<int> given;
    // The number of rolls is the length of the expected results, so a trailing 0 in a case is a
    // real extra roll.
    for (std::size_t i = 0; i < c.given.size(); ++i) given.push_back(list->UsePoints(c.type));
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(Mods(list.get()), c.after);
  }
}

// Both calls return 1 when something was removed and 2 when nothing was. RemoveFirstInRange takes
// the first modifier with the sign of n and a size of at most n's: 3 passes over the 5 and removes
// the 2. RemoveBySign ignores size and removes every modifier of that sign, so -9 removes both -2
// and -6. Zero matches nothing in either.
TEST(PointCounterModsTest, RemovalsBySizeAndSign) {
  const std::vector<Mod> kMods = {{1, 1, 5, 1}, {1, 2, -2, 1}, {1, 3, 2, 1}, {1, 4, -6, 1}};
  struct Case {
    bool bySign;
    int n;
    int result;
    std::vector<std::uint16_t> groupsLeft;
  } cases[] = {
      {false, 3, 1, {1, 2, 4}},  {false, 5, 1, {2, 3, 4}}, {false, 1, 2, {1, 2, 3, 4}},
      {false, -2, 1, {1, 3, 4}}, {false, -1, 2, {1, 2, 3, 4}}, {false, 0, 2, {1, 2, 3, 4}},
      {true, 1, 1, {2, 4}},      {true, -9, 1, {1, 3}},      {true, 0, 2, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    auto list = MakeList(kMods);
    EXPECT_EQ(c.bySign ? list->RemoveBySign(c.n) : list->RemoveFirstInRange(c.n), c.result) << c.n;
    // Each modifier in kMods has its own group, so the groups left over identify the survivors and
    // their order.
    std::vector<std::uint16_t> groups;
    for (const Mod& m : Mods(list.get())) groups.push_back(m.group);
    EXPECT_EQ(groups, c.groupsLeft) << c.n;
  }
  CPointCounterModList empty;
  EXPECT_EQ(empty.RemoveBySign(1), 2);
  EXPECT_EQ(empty.RemoveFirstInRange(1), 2);
}

// The answer is n, cut down to what the maximum leaves after the points already in the list: with
// 8 of 10 taken, a request for 5 gets 2. Excluding group 1 in the fifth case leaves only the 6
// counted, so 4 fit. An excluded group of 0 matches none of these modifiers.
TEST(PointCounterModsTest, AllowedPointsFitUnderTheMaximum) {
  struct Case {
    std::vector<Mod> mods;
    int n, maximum;
    std::uint16_t excluded;
    int allowed;
  } cases[] = {
      {{{1, 1, 8, 1}}, 5, 10, 0, 2},
      {{{1, 1, 10, 1}}, 5, 10, 0, 0},
      {{{1, 1, 3, 1}, {1, 2, -5, 1}}, 2, 10, 0, 2},  // penalties count by size
      {{{1, 1, 8, 1}, {1, 2, 6, 1}}, 5, 10, 2, 2},   // the excluded group does not count
      {{{1, 1, 8, 1}, {1, 2, 6, 1}}, 5, 10, 1, 4},
      {{}, 5, 3, 0, 3},
  };
  for (const Case& c : cases) {
    auto list = MakeList(c.mods);
    EXPECT_EQ(list->GetAllowedPoints(c.n, c.maximum, c.excluded), c.allowed);
  }
}

TEST(PointCounterModsTest, ListsAndNames) {
  EXPECT_STREQ(GetPointCMTypeName(0), "NONE");
  EXPECT_STREQ(GetPointCMTypeName(6), "WILL");
  // 7 is the first value past the named types, and 9 further down prints the same word.
  EXPECT_STREQ(GetPointCMTypeName(7), "UNDEF");

  ConsoleCapture capture;
  CPointCounterModList* list = nullptr;
  EXPECT_EQ(CheckCreatePointCMList(nullptr), 0);
  EXPECT_EQ(CheckCreatePointCMList(&list), 1);
  ASSERT_NE(list, nullptr);
  // Kept so the second call can be shown to succeed without replacing a list that already exists.
  CPointCounterModList* made = list;
  EXPECT_EQ(CheckCreatePointCMList(&list), 1);
  EXPECT_EQ(list, made);
  list->Display();  // nothing for an empty list
  // Exactly one message is expected: the null call complains, while creating, finding and
  // displaying an empty list print nothing.
  EXPECT_EQ(capture.Take(), "ERROR (CheckCreatePointCMList): Missing param(s)\n");
  delete list;

  // Type 9 has no name, so both listings have to fall back on UNDEF. The group appears only in
  // DebugList's output.
  auto mods = MakeList({{2, 3, -4, 1}, {9, 0, 5, 2}});
  mods->DebugList();
  mods->Display();
  EXPECT_EQ(capture.Take(),
            "0: MT: AC  GR: 3  PTS: -4  UM: 1\n"
            "1: MT: UNDEF  GR: 0  PTS: 5  UM: 2\n"
            "Point modifiers:\n"
            " Type: AC  Points: -4  Use Max: 1\n"
            " Type: UNDEF  Points: 5  Use Max: 2\n");
}

class ModifierLineTest : public ::testing::Test {
 protected:
  // Reads the line after its key into *list; *next is the token that follows.
  int Load(const std::string& text, CPointCounterModList** list, std::string* printed, std::string* next = nullptr) {
    // Tests that do not care where the reader stops leave next null.
    return ReadAfterKey(dir_, text, "POINTCM:", printed, next,
                        [&](CDataFileReader& reader) { return LoadPCMListOpenFile(&reader, list); });
  }

  // Opening with "w" empties the file, so a second Save in one test does not append to the first.
  // The file is closed before it is read back because the output may still be buffered until then.
  std::string Save(const CPointCounterModList* list) {
    std::FILE* file = std::fopen(dir_.Path("out.dat").c_str(), "w");
    EXPECT_EQ(SavePCMListOpenFile(file, list, "POINTCM"), 1);
    std::fclose(file);
    return dir_.Read("out.dat");
  }

  TempDir dir_;
};

TEST_F(ModifierLineTest, ReadsModifiersInOrder) {
  struct Case {
    const char* text;
    std::vector<Mod> mods;
  } cases[] = {
      {"POINTCM: MT AC GR 2 PTS 5 UM 1; MT ALL PTS -3 UM 2\nNEXT\n", {{2, 2, 5, 1}, {1, 0, -3, 2}}},
      // A ";" right after the type word ends the modifier: it is not read as type 0 and no two run together.
      {"POINTCM: MT AC; MT AB PTS 2\nNEXT\n", {{2, 0, 0, 0}, {3, 0, 2, 0}}},
      {"POINTCM: PTS 4;UM 3 ;  MT WILL\nNEXT\n", {{0, 0, 4, 0}, {0, 0, 0, 3}, {6, 0, 0, 0}}},
      {"POINTCM:\nNEXT\n", {}},
      {"POINTCM: \nNEXT\n", {}},
      {"POINTCM:\t \r\nNEXT\n", {}},
      {"POINTCM: MT 9 GR 65535 PTS -32768 UM 255\r\nNEXT\r\n", {{9, 65535, -32768, 255}}},
      {"POINTCM: GR -1 UM 300\nNEXT\n", {{0, 65535, 0, 44}}},  // reduced to the field's width
  };
  // Fields not named on the line stay 0, and each line must leave the reader at the next one,
  // hence the NEXT check. The narrowing in the last case works out as -1 to 65535 in 16 bits and
  // 300 - 256 = 44 in 8.
  for (const Case& c : cases) {
    CPointCounterModList* list = nullptr;
    std::string printed, next;
    EXPECT_EQ(Load(c.text, &list, &printed, &next), 1) << c.text;
    EXPECT_EQ(printed, "") << c.text;
    // The pointer started as null, so even a line without modifiers must create a list, one that
    // is empty.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Mods(list), c.mods) << c.text;
    EXPECT_EQ(next, "NEXT") << c.text;
    delete list;
  }
}

TEST_F(ModifierLineTest, RefusedLinesKeepTheOldList) {
  // Far longer than the 63 characters that the error message shows, so the expected text holds
  // only the first 63.
  const std::string kLongWord(5000, 'Q');
  struct Case {
    std::string text;
    std::string printed;
  } cases[] = {
      {"POINTCM: MT\n", "ERROR (LoadPCMListOpenFile MT): Missing parameter\n"},
      {"POINTCM: MT; PTS 1\n", "ERROR (LoadPCMListOpenFile MT): Missing parameter\n"},
      {"POINTCM: GR AC\n", "ERROR (LoadPCMListOpenFile GR): Missing parameter\n"},
      {"POINTCM: PTS 1; GR\n", "ERROR (LoadPCMListOpenFile GR): Missing parameter\n"},
      {"POINTCM: PTS x\n", "ERROR (LoadPCMListOpenFile PTS): Missing parameter\n"},
      {"POINTCM: UM\n2\n", "ERROR (LoadPCMListOpenFile UM): Missing parameter\n"},
      {"POINTCM:\tMT AC\n", "ERROR (LoadPCMListOpenFile MT): Invalid token: MT\n"},
      {"POINTCM: MT AC XX 3\n", "ERROR (LoadPCMListOpenFile MT): Invalid token: XX\n"},
      {"POINTCM: PTS 1 2\n", "ERROR (LoadPCMListOpenFile MT): Invalid token: 2\n"},
      {"POINTCM: " + kLongWord + "\n",
       "ERROR (LoadPCMListOpenFile MT): Invalid token: " + std::string(63, 'Q') + "\n"},
      {"POINTCM: PTS " + std::string(30, '9') + " " + kLongWord + "\n",
       "ERROR (LoadPCMListOpenFile MT): Invalid token: " + std::string(63, 'Q') + "\n"},
  };
  // Some cases fail only after a good modifier, such as "PTS 1; GR", so nothing read before the
  // error may reach the caller's list. A value on the next line does not count for UM, and thirty
  // nines are accepted as a number: that case is refused for the word after them.
  for (const Case& c : cases) {
    // Released from its owner because the loader takes the address of a raw pointer and may
    // replace what it points to; the test therefore deletes the list itself.
    CPointCounterModList* list = MakeList({{1, 2, 3, 4}}).release();
    CPointCounterModList* before = list;
    std::string printed;
    EXPECT_EQ(Load(c.text, &list, &printed), 0) << c.text.substr(0, 40);
    EXPECT_EQ(printed, c.printed);
    // Checks the same object as well as the same contents, so a refused line may neither swap the
    // list nor edit it.
    EXPECT_EQ(list, before);
    EXPECT_EQ(Mods(list), (std::vector<Mod>{{1, 2, 3, 4}}));
    delete list;
  }
  ConsoleCapture capture;
  CDataFileReader reader;
  CPointCounterModList* list = nullptr;
  EXPECT_EQ(LoadPCMListOpenFile(nullptr, &list), 0);
  EXPECT_EQ(LoadPCMListOpenFile(&reader, nullptr), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (LoadPCMListOpenFile): Missing parameter(s)\n"
            "ERROR (LoadPCMListOpenFile): Missing parameter(s)\n");
}

TEST_F(ModifierLineTest, ASecondLineReplacesTheFirst) {
  CPointCounterModList* list = MakeList({{1, 2, 3, 4}}).release();
  std::string printed;
  EXPECT_EQ(Load("POINTCM: PTS 7\n", &list, &printed), 1);
  // The old modifier must be gone, not followed by the new one. The delete below frees whichever
  // list the pointer holds after the load.
  EXPECT_EQ(Mods(list), (std::vector<Mod>{{0, 0, 7, 0}}));
  delete list;
}

TEST_F(ModifierLineTest, WriteReadWriteGivesTheSameBytes) {
  // Every field at its extremes, a type with no word, and a modifier with nothing set.
  auto list = MakeList({{kPointCMAC, 2, 5, 1},
                        {kPointCMAll, 0, -3, 0},
                        {9, 65535, -32768, 255},
                        {0, 0, 0, 0},
                        {kPointCMWill, 0, 32767, 0}});
  // Fields at 0 are left out, and a type without a word is written as its number. The modifier
  // with nothing set is written as "GR 0", which gives the reader something to find between the
  // separators, so it is not lost.
  const std::string first = Save(list.get());
  EXPECT_EQ(first,
            "POINTCM: MT AC GR 2 PTS 5 UM 1; MT ALL PTS -3; MT 9 GR 65535 PTS -32768 UM 255; GR 0;"
            " MT WILL PTS 32767\n");
  CPointCounterModList* read = nullptr;
  std::string printed;
  ASSERT_EQ(Load(first, &read, &printed), 1) << printed;
  // Comparing values and then bytes catches both a field lost in reading and a text that changes
  // on each save.
  EXPECT_EQ(Mods(read), Mods(list.get()));
  EXPECT_EQ(Save(read), first);
  delete read;
}

// A null or empty list is not a refusal: Save itself expects the result 1, and the file stays
// empty. A missing file, a missing key and a failed write give 0 and a message.
TEST_F(ModifierLineTest, WriterRefusals) {
  CPointCounterModList empty;
  EXPECT_EQ(Save(nullptr), "");
  EXPECT_EQ(Save(&empty), "");
  auto list = MakeList({{1, 0, 1, 1}});
  ConsoleCapture capture;
  EXPECT_EQ(SavePCMListOpenFile(nullptr, list.get(), "POINTCM"), 0);
  std::FILE* file = std::fopen(dir_.Path("out.dat").c_str(), "w");
  EXPECT_EQ(SavePCMListOpenFile(file, list.get(), nullptr), 0);
  std::fclose(file);
  // A file open for reading refuses every write.
  dir_.Write("read_only.dat", "");
  // The file was created just above because opening with "r" needs an existing one.
  file = std::fopen(dir_.Path("read_only.dat").c_str(), "r");
  EXPECT_EQ(SavePCMListOpenFile(file, list.get(), "POINTCM"), 0);
  std::fclose(file);
  EXPECT_EQ(capture.Take(),
            "ERROR (SavePCMListOpenFile): Missing parameter(s)\n"
            "ERROR (SavePCMListOpenFile): Missing parameter(s)\n"
            "ERROR (SavePCMListOpenFile): Could not write the modifier line\n");
}

}  // namespace
