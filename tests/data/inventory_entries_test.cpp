// The character inventory lines: slots by definition ID, the entries' secondary lines, bounds and repairs.
#include "data/inventory_entries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>

#include "data/container_entries.h"
#include "framework/token_reader.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

// Each test writes text to a temporary file, drives the inventory readers over it key by key and
// then checks inv_, the console output and the text written back. inv_ lives for the whole test,
// so a second Load shows what a new list does to the old one. The last-entry pointer is local to
// each Load, so a secondary line can only attach to an entry in the same text.
class InventoryEntriesTest : public ::testing::Test {
 protected:
  // Reads the "INV:" key, then the list and every following line as the character file's inventory does.
  int Load(const std::string& text, std::string* printed, const std::uint16_t* minSize = nullptr) {
    dir_.Write("inv.dat", text);
    std::FILE* file = std::fopen(dir_.Path("inv.dat").c_str(), "r");
    EXPECT_NE(file, nullptr);
    ConsoleCapture capture;
    CGItemObj* last = nullptr;
    int ok = 1;
    while (ok) {
      const char* word = ReadWordOpenFile(file);
      // A null word can mean the end of the file or just a blank line. Only feof tells them apart,
      // and a blank line must not end the loop.
      if (!word) {
        if (std::feof(file)) break;
        SkipLineOpenFile(file);
        continue;
      }
      const std::string key = word;
      if (key == "INV:") {
        // Sets last to the final entry on the line, which is where a secondary line that follows
        // directly is applied.
        ok = LoadInventoryList(file, &inv_, &last, minSize);
      } else if (key == "INVEX:") {
        ok = LoadInventoryEntry(file, inv_.items.get(), &last);
      } else {
        ok = LoadInventorySecEntries(key.c_str(), file, last);
      }
      // This also runs after a handler has failed; the loop condition then ends the reading, so
      // the lines after a damaged one are not looked at.
      SkipLineOpenFile(file);
    }
    std::fclose(file);
    *printed = capture.Take();
    return ok;
  }
  // Writes to a second file so that the input stays as it was, and returns the text for a byte
  // comparison.
  std::string Saved() {
    std::FILE* file = std::fopen(dir_.Path("out.dat").c_str(), "w");
    EXPECT_EQ(SaveInventoryList(file, inv_.items.get()), 1);
    std::fclose(file);
    return dir_.Read("out.dat");
  }
  CGItemObj* At(int slot) { return static_cast<CGItemObj*>(inv_.items->Get(slot)); }

  TempDir dir_;
  CGInventory inv_;
};

TEST_F(InventoryEntriesTest, EntriesAndSecondaryLinesReadBackToTheSameBytes) {
  // An entry gives the listed slot, the definition ID and the quantity. The text is already in the
  // form the saver writes, blank lines included, so loading and saving must reproduce it exactly.
  const std::string text =
      "INV: 120; 4 4 1; 9 9 2\n"
      "CHARGES: 3\n"
      "INVEX: 15 15 1\n"
      "V: 2 3 -1 -1 40\n"
      "\n"
      "VNAME: \"Reed Skiff\"\n"
      "\n"
      "SECCHECK\n"
      "INVEX: 17 17 40\n";
  std::string printed;
  ASSERT_EQ(Load(text, &printed), 1) << printed;
  EXPECT_EQ(printed, "");
  ASSERT_EQ(inv_.items->GetCount(), 120);
  // The CHARGES: line follows a line with two entries and goes to the later one, 9, not to 4.
  EXPECT_EQ(At(9)->charges, 3);
  EXPECT_EQ(At(17)->quantity, 40);
  // get_if gives null when the variant holds something else, so both the pointer and the
  // unique_ptr behind it are tested before use.
  auto* vehicle = std::get_if<std::unique_ptr<CGVehicleObj>>(&At(15)->attached);
  ASSERT_TRUE(vehicle && *vehicle);
  EXPECT_STREQ((*vehicle)->ownName.get(), "Reed Skiff");
  EXPECT_EQ((*vehicle)->x, -1);
  EXPECT_EQ(At(15)->itemFlags & kItemObjFlagSecCheck, kItemObjFlagSecCheck);
  EXPECT_EQ(Saved(), text);
}

TEST_F(InventoryEntriesTest, EmptyListsAndMinimumSize) {
  std::string printed;
  ASSERT_EQ(Load("INV: 120\n", &printed), 1);
  EXPECT_EQ(inv_.items->GetCount(), 120);
  EXPECT_EQ(inv_.items->CountUsed(), 0);
  EXPECT_EQ(Saved(), "INV: 120\n");
  const std::uint16_t minimum = 200;
  // The list asks for 5 slots, but the minimum of 200 wins.
  ASSERT_EQ(Load("INV: 5; 3 3 1\n", &printed, &minimum), 1);
  EXPECT_EQ(inv_.items->GetCount(), 200);
  // A second list replaces the first; the first one's items are freed (the leak checker sees them).
  ASSERT_EQ(Load("INV: 4; 2 2 1\nINV: 6; 1 1 9\n", &printed), 1);
  EXPECT_EQ(inv_.items->GetCount(), 6);
  EXPECT_EQ(inv_.items->CountUsed(), 1);
}

TEST_F(InventoryEntriesTest, EntriesAreKeptInTheirDefinitionsSlot) {
  // Two entries for one slot end differently. In "5 5 1; 3 5 2" the second is redirected from 3 to
  // 5, finds it taken and is dropped, so quantity 1 stays. In "5 5 1; 5 5 7" the second stands at
  // its own slot and replaces the first.
  struct Case {
    const char* text;
    int slot;
    int quantity;  // 0: the slot stays empty
    const char* printed;
  } cases[] = {
      {"INV: 10; 3 5 1\n", 5, 1, "WARNING (LoadInventoryEntry): Item 5 listed at 3; stored at 5"},
      {"INV: 10; 3 5 1\n", 3, 0, ""},
      {"INV: 10; 5 5 1; 3 5 2\n", 5, 1, "slot is taken; dropped"},
      // A repeated entry replaces (and frees) the earlier one.
      {"INV: 10; 5 5 1; 5 5 7\n", 5, 7, ""},
      // Beyond the list: dropped with its line, and the other entries still load.
      {"INV: 10; 12 12 1; 4 4 2\n", 4, 2, "Could not load item 12"},
      {"INV: 10; ; x; 4 4 2\n", 4, 2, ""},
  };
  for (const Case& c : cases) {
    std::string printed;
    ASSERT_EQ(Load(c.text, &printed), 1) << c.text;
    CGItemObj* item = At(c.slot);
    if (c.quantity == 0) {
      EXPECT_EQ(item, nullptr) << c.text;
    } else {
      ASSERT_NE(item, nullptr) << c.text;
      EXPECT_EQ(item->quantity, c.quantity) << c.text;
      EXPECT_EQ(item->gameID, c.slot) << c.text;
    }
    // An empty expected text is found in any output, so those cases check only the slot and not
    // that the console stayed silent.
    EXPECT_NE(printed.find(c.printed), std::string::npos) << c.text << printed;
  }
}

TEST_F(InventoryEntriesTest, DamagedLinesFail) {
  // Unlike the repairs above, these make the reader return 0. The count must stand on the INV:
  // line itself: the 3 on the next line is not taken for it. Secondary lines fail without an entry
  // before them, and VNAME: fails on an item that has no vehicle.
  struct Case {
    const char* text;
    const char* printed;
  } cases[] = {
      {"INV: 99999999; 1 1 1\n", "Invalid slot count 99999999"},
      {"INV: -1\n", "Invalid slot count -1"},
      {"INV:\n3\n", "Missing slot count"},
      {"INV: 10; 4 0 1\n", "ERROR: Must define type ID"},
      {"INV: 10; 4\n", "ERROR: Must define type ID"},
      {"CHARGES: 3\nINV: 10\n", "ERROR (LoadInventorySecEntries): Failed"},
      {"INV: 10; 4 4 1\nVNAME: \"No Vehicle\"\n", "ERROR (LoadInventorySecEntries): Failed"},
      {"INV: 10; 4 4 1\nV: 1 0 2 3 4\n", "Must define type ID"},
  };
  for (const Case& c : cases) {
    std::string printed;
    EXPECT_EQ(Load(c.text, &printed), 0) << c.text;
    EXPECT_NE(printed.find(c.printed), std::string::npos) << c.text << printed;
  }
  // Any non-null value will do here, as the pointer is only compared. It shows that a failing call
  // still clears last instead of leaving an old entry in it.
  CGItemObj* last = reinterpret_cast<CGItemObj*>(&inv_);
  EXPECT_EQ(LoadInventoryEntry(nullptr, nullptr, &last), 0);
  EXPECT_EQ(last, nullptr);
}

TEST_F(InventoryEntriesTest, WritesAreChecked) {
  inv_.items.reset(new CVPList);
  ASSERT_EQ(inv_.items->Init(3), 1);
  auto* item = new CGItemObj;
  item->gameID = item->defID = 2;
  item->quantity = 1;
  inv_.items->SetAt(2, item);
  // On Linux this device opens normally but refuses every write for lack of space.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  // Without a buffer the error reaches the write call itself. With one, the few bytes could sit in
  // memory until fclose, after the result was already returned.
  std::setvbuf(full, nullptr, _IONBF, 0);
  EXPECT_EQ(SaveInventoryList(full, inv_.items.get()), 0);
  std::fclose(full);
  EXPECT_EQ(SaveInventoryList(nullptr, inv_.items.get()), 0);
  std::FILE* file = std::fopen(dir_.Path("none.dat").c_str(), "w");
  // No list counts as nothing to save: success, with an empty file. A missing file, just above, is
  // a failure.
  EXPECT_EQ(SaveInventoryList(file, nullptr), 1);
  std::fclose(file);
  EXPECT_EQ(dir_.Read("none.dat"), "");
}

}  // namespace
