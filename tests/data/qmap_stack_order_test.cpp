// The stacking-order file: a saved order comes back, stale files leave the index sound, saves fail safely.
#include "data/qmap_stack_order.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/qmap_stack_fixture.h"
#include "framework/files.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

using QMapStackOrderTest = QMapStackTest;

TEST_F(QMapStackOrderTest, ReversedStacksComeBackInTheirSavedOrderWithTheNewTopsShown) {
  TempDir dir;
  const std::string path = dir.Path("order.dat");
  Creature(1, 2, 3);
  Item(1, 2, 3);
  Location(1, 2, 3);
  Vehicle(1, 6, 0);
  Item(2, 6, 0);
  Item(3, 6, 0);
  Creature(2, 0, 7);  // alone on its cell
  Push(2, 3, {{kC, 1}, {kI, 1}, {kL, 1}});
  Push(6, 0, {{kV, 1}, {kI, 2}, {kI, 3}});
  Push(0, 7, {{kC, 2}});
  SetAttribute(6, 0, 0, 9);
  SetAttribute(6, 0, 2, 200);
  const StackEntries cell23 = StackOf(qmap_, 2, 3);
  const StackEntries cell60 = StackOf(qmap_, 6, 0);
  ASSERT_EQ(SaveQMapStackFile(game_, path.c_str()), 1);
  const std::string saved = dir.Read("order.dat");
  EXPECT_EQ(saved,
            "STACK: 2 3\nE: 3 1 0\nE: 4 1 0\nE: 1 1 0\n"
            "STACK: 6 0\nE: 4 3 9\nE: 4 2 0\nE: 2 1 200\n");

  // The next load pushes the same objects in the other order, with fresh attributes.
  ResetIndex();
  Push(2, 3, {{kL, 1}, {kI, 1}, {kC, 1}});
  Push(6, 0, {{kI, 3}, {kI, 2}, {kV, 1}});
  Push(0, 7, {{kC, 2}});
  ConsoleCapture capture;
  ASSERT_EQ(LoadQMapStackFile(game_, path.c_str()), 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(StackOf(qmap_, 2, 3), cell23);
  EXPECT_EQ(StackOf(qmap_, 6, 0), cell60);
  EXPECT_EQ(overlay_.shown, (std::vector<ShownTile>{{2, 3, kStackLocationTile}, {6, 0, kStackItemTile}}));
  // What was restored saves to the same bytes.
  ASSERT_EQ(SaveQMapStackFile(game_, dir.Path("again.dat").c_str()), 1);
  EXPECT_EQ(dir.Read("again.dat"), saved);

  // A display that refuses the tile fails the load; the order is set all the same.
  overlay_.refuse = true;
  EXPECT_EQ(LoadQMapStackFile(game_, path.c_str()), 0);
  EXPECT_NE(capture.Take().find("ERROR (LoadQMapStackOrder): Load of stack order save file failed"),
            std::string::npos);
  EXPECT_EQ(StackOf(qmap_, 6, 0), cell60);
  // No file is no error.
  EXPECT_EQ(LoadQMapStackFile(game_, dir.Path("none.dat").c_str()), 1);
}

TEST_F(QMapStackOrderTest, StaleOrBrokenFileNeverCorruptsTheIndex) {
  const StackEntries kAsPushed{{kC, 1, 0}, {kI, 1, 0}, {kI, 2, 0}};
  struct Case {
    const char* text;
    int result;
    StackEntries stack;
    const char* printed;  // a text the output must hold, or "" for none at all
    int shown;
  } cases[] = {
      // Stale blocks are skipped, their cells left as they were.
      {"STACK: 1 1\nE: 4 2 0\nE: 4 9 0\n", 1, kAsPushed, "WARNING (LoadQMapStackOrder): Cell 1 1", 0},
      {"STACK: 1 1\nE: 4 2 0\nE: 4 1 0\nE: 1 1 0\nE: 4 2 0\n", 1, kAsPushed, "WARNING", 0},
      {"STACK: 5 5\nE: 1 1 0\n", 1, kAsPushed, "WARNING (LoadQMapStackOrder): Cell 5 5", 0},
      // A number beyond its field names no entry (cut to 16 bits, 65537 would pass for creature 1).
      {"STACK: 1 1\nE: 65537 1 0\n", 1, kAsPushed, "WARNING", 0},
      {"STACK: 1 1\nE: 1 1 256\n", 1, kAsPushed, "WARNING", 0},
      // Off-map cells are skipped with their entries; the next block still counts and moves only what it names.
      {"STACK: 8 1\nE: 1 1 0\nSTACK: -1 0\nSTACK: 1 99999999999999999999\nE: 4 1 0\nSTACK: 1 1\nE: 4 2 3\n", 1,
       {{kI, 2, 3}, {kC, 1, 0}, {kI, 1, 0}}, "WARNING (LoadQMapStackOrder): Cell 8 1 lies off the map", 1},
      // A full order, with line ends of other systems and other lines passed over.
      {"// kept\r\nSTACK: 1 1\r\nE: 4 2 1\r\nX: 9\r\nE: 4 1 2\r\nE: 1 1 3\r\n", 1,
       {{kI, 2, 1}, {kI, 1, 2}, {kC, 1, 3}}, "", 1},
      // A broken file changes nothing, not even its sound blocks.
      {"STACK: 1 1\nE: 4 2 0\nE: 4 1\n", 0, kAsPushed, "ERROR (LoadQMapStackOrder)", 0},
      {"STACK: 1 1\nE: 4 2 0\nSTACK: 1\n", 0, kAsPushed, "ERROR (LoadQMapStackOrder)", 0},
      {"E: 1 1 0\nSTACK: 1 1\n", 0, kAsPushed, "ERROR (LoadQMapStackOrder)", 0},
  };
  Creature(1, 1, 1);
  Item(1, 1, 1);
  Item(2, 1, 1);
  TempDir dir;
  const std::string path = dir.Path("stale.dat");
  for (const Case& c : cases) {
    dir.Write("stale.dat", c.text);
    ResetIndex();
    Push(1, 1, {{kI, 2}, {kI, 1}, {kC, 1}});
    overlay_.shown.clear();
    ConsoleCapture capture;
    EXPECT_EQ(LoadQMapStackFile(game_, path.c_str()), c.result) << c.text;
    const std::string printed = capture.Take();
    EXPECT_EQ(StackOf(qmap_, 1, 1), c.stack) << c.text;
    EXPECT_EQ(qmap_.IsQMapCellEmpty(5, 5), 1) << c.text;
    if (*c.printed) {
      EXPECT_NE(printed.find(c.printed), std::string::npos) << c.text << "\n" << printed;
    } else {
      EXPECT_EQ(printed, "") << c.text;
    }
    EXPECT_EQ(static_cast<int>(overlay_.shown.size()), c.shown) << c.text;
  }
}

TEST_F(QMapStackOrderTest, SingleEntryStacksLeaveNoFileAndDeleteAnOldOne) {
  TempDir dir;
  const std::string path = dir.Path("order.dat");
  dir.Write("order.dat", "STACK: 1 1\nE: 1 1 0\n");
  Creature(1, 1, 1);
  Item(1, 2, 2);
  Push(1, 1, {{kC, 1}});
  Push(2, 2, {{kI, 1}});
  ASSERT_EQ(SaveQMapStackFile(game_, path.c_str()), 1);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(path + kReplacingSaveSuffix));
  EXPECT_EQ(SaveQMapStackFile(game_, path.c_str()), 1);  // nothing to delete is fine too
}

TEST_F(QMapStackOrderTest, FailedSaveReturnsZeroAndKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.Path("order.dat");
  const std::string temp = path + kReplacingSaveSuffix;
  Creature(1, 2, 2);
  Item(1, 2, 2);
  Push(2, 2, {{kI, 1}, {kC, 1}});
  ASSERT_EQ(SaveQMapStackFile(game_, path.c_str()), 1);
  const std::string before = dir.Read("order.dat");
  ResetIndex();
  Push(2, 2, {{kC, 1}, {kI, 1}});  // now the creature lies under the item

  for (SaveFileStep step :
       {SaveFileStep::kOpen, SaveFileStep::kWrite, SaveFileStep::kClose, SaveFileStep::kRename}) {
    SetSaveFileFault(step);
    ConsoleCapture capture;
    EXPECT_EQ(SaveQMapStackFile(game_, path.c_str()), 0) << static_cast<int>(step);
    EXPECT_NE(capture.Take().find("ERROR (SaveQMapStackOrder)"), std::string::npos) << static_cast<int>(step);
    EXPECT_EQ(dir.Read("order.dat"), before) << static_cast<int>(step);
    EXPECT_FALSE(std::filesystem::exists(temp)) << static_cast<int>(step);
  }
  // An old file that cannot be deleted would be applied again: that fails the save too.
  ResetIndex();
  Push(2, 2, {{kC, 1}});
  SetSaveFileFault(SaveFileStep::kDelete);
  {
    ConsoleCapture capture;
    EXPECT_EQ(SaveQMapStackFile(game_, path.c_str()), 0);
    EXPECT_NE(capture.Take().find("ERROR (SaveQMapStackOrder): Could not delete"), std::string::npos);
  }
  EXPECT_EQ(dir.Read("order.dat"), before);
  SetSaveFileFault(SaveFileStep::kNone);
  Push(2, 2, {{kI, 1}});

  // Real refusals: a folder that is not there, a folder in the temporary file's place, a missing index.
  {
    ConsoleCapture capture;
    EXPECT_EQ(SaveQMapStackFile(game_, dir.Path("missing/order.dat").c_str()), 0);
    dir.Write("order.dat.tmp/keep", "x");
    EXPECT_EQ(SaveQMapStackFile(game_, path.c_str()), 0);
    std::filesystem::remove_all(temp);
    game_.qmap = nullptr;
    EXPECT_EQ(SaveQMapStackFile(game_, path.c_str()), 0);
    EXPECT_EQ(LoadQMapStackFile(game_, path.c_str()), 0);
    game_.qmap = &qmap_;
    game_.creatures = nullptr;
    EXPECT_EQ(SaveQMapStackFile(game_, path.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(temp));
    game_.creatures = &creatures_;
  }
  EXPECT_EQ(dir.Read("order.dat"), before);
  ASSERT_EQ(SaveQMapStackFile(game_, path.c_str()), 1);
  EXPECT_EQ(dir.Read("order.dat"), "STACK: 2 2\nE: 4 1 0\nE: 1 1 0\n");
}

}  // namespace
