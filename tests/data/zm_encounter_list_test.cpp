// The zoom-map encounter list: its records, the "egsave%d.dat" round trip, damaged files that lose only what
// is damaged, and saves that fail without harming the old file.
#include "data/zm_encounter_list.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "data/encounter_results.h"
#include "framework/files.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

// The nodes carry plain data pointers, so lists are released through FreeZMEncList rather than by
// deleting the list object alone.
struct ListDeleter {
  void operator()(CVPILinkedList* list) const { FreeZMEncList(list); }
};
using ZMListPtr = std::unique_ptr<CVPILinkedList, ListDeleter>;

// A record whose list has slots positions, holding {creature, amount} at the given positions.
CGZMEncInfo* Info(std::int16_t total, int slots, std::initializer_list<std::pair<int, CGEncSpec>> pairs) {
  // With slots 0 the record gets no spec list, which Describe shows by leaving out the brackets.
  // The record is on the heap for the list it is added to.
  auto* info = new CGZMEncInfo();
  info->origTotal = total;
  if (slots > 0) {
    info->specList = new CVPList();
    info->specList->Init(slots);
    // Each spec is copied to the heap because the initializer list ends with the call. Positions
    // count from 1, and those not named stay empty.
    for (const auto& [position, spec] : pairs) info->specList->SetAt(position, new CGEncSpec(spec));
  }
  return info;
}

// "id: total [amount x creature ...]" per entry.
std::string Describe(const CVPILinkedList* list) {
  if (!list) return "null";
  std::string text;
  for (const CVPILinkedListNode* node = list->GetHead(); node; node = node->next) {
    const auto* info = static_cast<const CGZMEncInfo*>(node->data);
    text += std::to_string(node->id) + ": ";
    if (!info) {
      text += "none; ";
      continue;
    }
    text += std::to_string(info->origTotal);
    if (info->specList) {
      text.append(" [").append(std::to_string(info->specList->GetCount())).append(":");
      for (int position = 1; position <= info->specList->GetCount(); ++position) {
        if (const auto* spec = static_cast<const CGEncSpec*>(info->specList->Find(position))) {
          text.append(" ").append(std::to_string(spec->amount)).append("x").append(std::to_string(spec->creatureID));
        }
      }
      text += "]";
    }
    text += "; ";
  }
  return text;
}

class ZMEncounterListTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.MakeDir("save/Default1"); }
  // The fault setting outlives a test, so it is cleared even when an assertion ended the test
  // early.
  void TearDown() override { SetSaveFileFault(SaveFileStep::kNone); }

  // Stores the text as file 3 of save folder 1, the pair passed to the loader. The output stays in
  // printed_ until the next Load replaces it.
  ZMListPtr Load(const std::string& text) {
    dir_.Write("save/Default1/egsave3.dat", text);
    ConsoleCapture capture;
    ZMListPtr list(LoadZMEncList(1, 3));
    printed_ = capture.Take();
    return list;
  }

  WorkFolder dir_;
  std::string printed_;
};

TEST_F(ZMEncounterListTest, SavedSurvivorsReadBackInOrder) {
  ZMListPtr list(new CVPILinkedList());
  // Position 2 stays empty. The file records three slots but only two E: lines, and a pair's
  // position is not written, so on reading creature 3 moves from position 3 to 2.
  list->Add(9, Info(6, 3, {{1, {1, 4}}, {3, {3, 1}}}));
  list->Add(4, Info(2, 2, {{2, {2, 2}}}));
  ConsoleCapture capture;
  ASSERT_EQ(SaveZMEncList(1, 3, list.get()), 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(dir_.Read("save/Default1/egsave3.dat"),
            "VORANTHIELKOSS DATA V1\n\nEI: 9 6\nSL: 3\nE: 1 4\nE: 3 1\n\nEI: 4 2\nSL: 2\nE: 2 2\n");

  ZMListPtr back(LoadZMEncList(1, 3));
  EXPECT_EQ(capture.Take(), "");
  // Pairs come back from the first position on.
  EXPECT_EQ(Describe(back.get()), "9: 6 [3: 4x1 1x3]; 4: 2 [2: 2x2]; ");
  // The save goes through a temporary file, which must be gone after a success.
  EXPECT_EQ(dir_.Read("save/Default1/egsave3.dat.tmp"), "<missing>");
}

TEST_F(ZMEncounterListTest, WhatTheReaderRefusesIsNotWritten) {
  ZMListPtr list(new CVPILinkedList());
  // Amounts 0 and -1 and creature 0 are left out, so one pair remains, yet SL: still gives 4
  // slots. Below, ID 0, total 0 and the entry without a record are skipped whole, while entry 6
  // needs no spec list to be written.
  list->Add(1, Info(3, 4, {{1, {2, 0}}, {2, {3, -1}}, {3, {0, 2}}, {4, {1, 3}}}));
  list->Add(0, Info(5, 0, {}));
  list->Add(2, Info(0, 0, {}));
  list->Add(5, nullptr);
  list->Add(6, Info(4, 0, {}));
  ASSERT_EQ(SaveZMEncListToFolder(dir_.Path("save").c_str(), 8, list.get()), 1);
  EXPECT_EQ(dir_.Read("save/egsave8.dat"), "VORANTHIELKOSS DATA V1\n\nEI: 1 3\nSL: 4\nE: 1 3\n\nEI: 6 4\n");
  ConsoleCapture capture;
  ZMListPtr back(LoadZMEncListFromFolder(dir_.Path("save").c_str(), 8));
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(Describe(back.get()), "1: 3 [4: 3x1]; 6: 4; ");
}

TEST_F(ZMEncounterListTest, NoListKeepsTheOlderFile) {
  dir_.Write("save/Default1/egsave3.dat", "older");
  // A null list counts as success and writes nothing, so it cannot be used to clear an older file.
  EXPECT_EQ(SaveZMEncList(1, 3, nullptr), 1);
  EXPECT_EQ(dir_.Read("save/Default1/egsave3.dat"), "older");
}

TEST_F(ZMEncounterListTest, AFailedWriteKeepsTheOldFile) {
  ZMListPtr list(new CVPILinkedList());
  list->Add(9, Info(6, 1, {{1, {1, 6}}}));
  const SaveFileStep steps[] = {SaveFileStep::kOpen, SaveFileStep::kWrite, SaveFileStep::kFlush,
                                SaveFileStep::kClose, SaveFileStep::kRename};
  for (const SaveFileStep step : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    // Written anew for each step, so every pass starts from a known old file.
    dir_.Write("save/Default1/egsave3.dat", "older");
    SetSaveFileFault(step);
    ConsoleCapture capture;
    EXPECT_EQ(SaveZMEncList(1, 3, list.get()), 0);
    const std::string printed = capture.Take();
    // rfind with position 0 matches only at the start of the text; the rest of the message is left
    // open because it may differ by step.
    EXPECT_EQ(printed.rfind("ERROR (SaveZMEncList): Could not ", 0), 0u) << printed;
    EXPECT_EQ(dir_.Read("save/Default1/egsave3.dat"), "older");
    EXPECT_EQ(dir_.Read("save/Default1/egsave3.dat.tmp"), "<missing>");
  }
}

TEST_F(ZMEncounterListTest, ABadEntryOrPairIsDroppedAndTheOthersSurvive) {
  // SL: and E: lines without a live entry, and E: lines before SL:, are passed over silently. In
  // entry 2 the bad pairs use up no slot, so 2 1, 3 2 and 1 1 fill the three slots and 4 4 finds
  // none left. A bad SL: drops its whole entry, as with 4, 5 and 6, and the lines after a dropped
  // entry print nothing more. The unknown key in entry 8 does no harm.
  ZMListPtr list = Load(
      "VORANTHIELKOSS DATA V1\n"
      "SL: 2\n"
      "E: 1 1\n"
      "EI: 2 4\n"
      "E: 1 1\n"
      "SL: 3\n"
      "E: 0 1\n"
      "E: 2 -1\n"
      "E: 2 1\n"
      "E: 3\n"
      "E: 3 2\n"
      "E: 1 1\n"
      "E: 4 4\n"
      "EI: 0 5\n"
      "SL: 2\n"
      "E: 7 7\n"
      "EI: 3 0\n"
      "E: 7 7\n"
      "EI: 4 2\n"
      "SL: 0\n"
      "E: 7 7\n"
      "EI: 5 1\n"
      "SL: 5000\n"
      "EI: 6 2\n"
      "SL:\n"
      "EI: 7\n"
      "EI: 8 3\n"
      "OTHER: 1\n"
      "SL: 1\n"
      "E: 1 3\n");
  EXPECT_EQ(Describe(list.get()), "2: 4 [3: 1x2 2x3 1x1]; 8: 3 [1: 3x1]; ");
  EXPECT_EQ(printed_,
            "ERROR (LoadZMEncList): Invalid spec ID 0\n"
            "ERROR (LoadZMEncList): Invalid spec amount -1\n"
            "ERROR (LoadZMEncList): Missing values of E:\n"
            "ERROR (LoadZMEncList): Could not add spec object to list\n"
            "ERROR (LoadZMEncList): Invalid list ID 0\n"
            "ERROR (LoadZMEncList): Invalid original total 0\n"
            "ERROR (LoadZMEncList): Invalid spec list buffer size 0\n"
            "ERROR (LoadZMEncList): Invalid spec list buffer size 5000\n"
            "ERROR (LoadZMEncList): Missing values of SL:\n"
            "ERROR (LoadZMEncList): Missing values of EI:\n");
}

TEST_F(ZMEncounterListTest, FileSizesAreBounded) {
  // Slots of all the lists together.
  std::string text;
  // With 1024 slots in each list, 65536 / 1024 = 64 lists fit. The 65th is asked for below and
  // must be dropped, entry included.
  const int lists = kMaxZMEncSlotsPerFile / kMaxEncSpecs;
  for (int i = 1; i <= lists + 1; ++i) text += "EI: " + std::to_string(i) + " 1\nSL: 1024\n";
  ZMListPtr list = Load(text);
  ASSERT_TRUE(list);
  int count = 0;
  for (const CVPILinkedListNode* node = list->GetHead(); node; node = node->next) ++count;
  EXPECT_EQ(count, lists);
  EXPECT_EQ(printed_, "ERROR (LoadZMEncList): More than 65536 spec slots in one file\n");

  // Entries, reported once.
  text.clear();
  // Three entries over the limit of 8192 must give one message, not three.
  for (int i = 1; i <= kMaxZMEncEntriesPerFile + 3; ++i) text += "EI: " + std::to_string(i) + " 1\n";
  list = Load(text);
  ASSERT_TRUE(list);
  count = 0;
  for (const CVPILinkedListNode* node = list->GetHead(); node; node = node->next) ++count;
  EXPECT_EQ(count, kMaxZMEncEntriesPerFile);
  EXPECT_EQ(printed_, "ERROR (LoadZMEncList): More than 8192 entries in one file\n");
}

TEST_F(ZMEncounterListTest, AMissingFileIsNoSurvivors) {
  ConsoleCapture capture;
  EXPECT_EQ(LoadZMEncList(1, 12), nullptr);
  EXPECT_EQ(capture.Take(), "");
  // A file that opens gives a list, empty when it holds no entries.
  ZMListPtr empty = Load("VORANTHIELKOSS DATA V1\n");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetHead(), nullptr);
}

TEST_F(ZMEncounterListTest, EntriesAreRemovedListedAndFreed) {
  ZMListPtr list(new CVPILinkedList());
  list->Add(9, Info(6, 2, {{1, {1, 4}}, {2, {3, 2}}}));
  list->Add(4, Info(2, 0, {}));
  // A second entry with ID 9 shows that removal takes the first match only and leaves the later
  // one.
  list->Add(9, Info(1, 1, {{1, {2, 1}}}));

  ConsoleCapture capture;
  DebugListZMEncList(list.get());
  // The number after "Spec" is the creature, not the position: creature 3 sits at position 2 here.
  EXPECT_EQ(capture.Take(), "List:\n9:\nOrig Total: 6\nSpec 1: 4\nSpec 3: 2\n4:\nOrig Total: 2\n9:\nOrig Total: 1\nSpec 2: 1\n");
  DebugListZMEncList(nullptr);
  EXPECT_EQ(capture.Take(), "List:\nEmpty\n");

  EXPECT_EQ(RemoveZMEncEntry(list.get(), 9), 1);
  EXPECT_EQ(Describe(list.get()), "4: 2; 9: 1 [1: 1x2]; ");
  EXPECT_EQ(RemoveZMEncEntry(list.get(), 5), 0);
  EXPECT_EQ(RemoveZMEncEntry(nullptr, 5), 0);
  // An entry without a record is still an entry.
  ASSERT_EQ(list->Add(5, nullptr), 1);
  EXPECT_EQ(RemoveZMEncEntry(list.get(), 5), 1);
  EXPECT_EQ(Describe(list.get()), "4: 2; 9: 1 [1: 1x2]; ");

  // The record is on the stack, so DestroyZMEncEntry may free only what it holds, never the record
  // itself. It also has to null the list pointer.
  CGZMEncInfo info;
  info.specList = new CVPList();
  info.specList->Init(1);
  info.specList->SetAt(1, new CGEncSpec{1, 1});
  DestroyZMEncEntry(&info);
  EXPECT_EQ(info.specList, nullptr);
  FreeZMEncList(nullptr);
}

TEST(ZMStartValuesTest, ZeroThreeShortsClearsAllThree) {
  CGZMStartValues values;
  // The OR of the three values is 0 only when each of them is 0; a new object has to start that
  // way.
  EXPECT_EQ(values.values[0] | values.values[1] | values.values[2], 0);
  values.values[0] = 1;
  values.values[1] = 2;
  values.values[2] = 65535;
  ZeroThreeShorts(&values);
  EXPECT_EQ(values.values[0] | values.values[1] | values.values[2], 0);
  ZeroThreeShorts(nullptr);
}

}  // namespace
