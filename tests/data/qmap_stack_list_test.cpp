// The stacking-order blocks of one list: which cells are recorded, the refusals, and broken stacks.
#include "data/qmap_stack_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/qmap_stack_fixture.h"
#include "data/qmap_stack_order.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

using QMapStackListTest = QMapStackTest;

// What the list's blocks write, or "<failed>".
std::string Written(const CGameMapState& game, const CVPList* list, int kind) {
  std::FILE* file = std::tmpfile();
  if (!file) return "<no file>";
  std::string text = "<failed>";
  if (SaveQMapStackList(game, file, list, kind)) {
    text.clear();
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  }
  std::fclose(file);
  return text;
}

TEST_F(QMapStackListTest, OnlyCellsToppedByAKeptObjectOnTheMapAreRecorded) {
  Creature(1, 1, 1);  // alone on its cell
  CGCreatureObj* temp = Creature(2, 3, 3);
  temp->objFlags = kCreatureObjFlagTempDef;  // the game makes such a creature again
  Creature(3, 5, 5);
  CGLocationObj* away = Location(1, 4, 4);
  away->state = kObjStateOffMap;
  Item(1, 3, 3);
  Item(2, 4, 4);
  Item(3, 5, 5);
  Push(1, 1, {{kC, 1}});
  Push(3, 3, {{kI, 1}, {kC, 2}});
  Push(4, 4, {{kI, 2}, {kL, 1}});
  Push(5, 5, {{kC, 3}, {kI, 3}});  // the item tops it: its list records the cell
  EXPECT_EQ(Written(game_, &creatures_, kC), "");
  EXPECT_EQ(Written(game_, &locations_, kL), "");
  EXPECT_EQ(Written(game_, &items_, kI), "STACK: 5 5\nE: 4 3 0\nE: 1 3 0\n");

  temp->objFlags = 0;
  away->state = 0;
  EXPECT_EQ(Written(game_, &creatures_, kC), "STACK: 3 3\nE: 1 2 0\nE: 4 1 0\n");
  EXPECT_EQ(Written(game_, &locations_, kL), "STACK: 4 4\nE: 3 1 0\nE: 4 2 0\n");
  // An object whose cell lies off the index has nothing to record.
  away->x = 40;
  EXPECT_EQ(Written(game_, &locations_, kL), "");
}

TEST_F(QMapStackListTest, MissingPiecesAndBadKindsAreRefused) {
  Item(1, 0, 0);
  CVPList empty;
  empty.Init(0);
  struct Case {
    const CVPList* list;
    int kind;
    const char* result;
    const char* printed;  // the line the output starts with, or "" for none
  } cases[] = {
      {nullptr, kI, "<failed>", "ERROR (SaveQMapStackOrder): List cannot be NULL"},
      {&items_, 5, "<failed>", "ERROR (SaveQMapStackOrder): Invalid object type 5"},
      {&empty, 5, "", ""},  // no position to examine
  };
  for (const Case& c : cases) {
    ConsoleCapture capture;
    EXPECT_EQ(Written(game_, c.list, c.kind), c.result) << c.printed;
    const std::string printed = capture.Take();
    EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
    if (!*c.printed) {
      EXPECT_EQ(printed, "");
    }
  }
  ConsoleCapture capture;
  EXPECT_EQ(SaveQMapStackList(game_, nullptr, &items_, kI), 0);
  EXPECT_EQ(capture.Take().rfind("ERROR (SaveQMapStackOrder): File handle cannot be NULL", 0), 0u);
}

TEST_F(QMapStackListTest, ALoopingStackIsRefusedNotWalkedForever) {
  Item(1, 2, 2);
  Push(2, 2, {{kC, 1}, {kI, 1}});
  std::vector<std::uint16_t> handles;
  ASSERT_TRUE(GetQMapStackHandles(qmap_, 2, 2, &handles));
  EXPECT_EQ(handles.size(), 2u);
  EXPECT_TRUE(GetQMapStackHandles(qmap_, 7, 7, &handles));  // no record: no entries
  EXPECT_TRUE(handles.empty());
  // The bottom node pointing back at the top.
  qmap_.GetQMapEntry(qmap_.GetQMapEntry(qmap_.GetQMapCell(2, 2)->top, 0, 0)->next, 0, 0)->next =
      qmap_.GetQMapCell(2, 2)->top;
  EXPECT_FALSE(GetQMapStackHandles(qmap_, 2, 2, &handles));
  ConsoleCapture capture;
  EXPECT_EQ(Written(game_, &items_, kI), "<failed>");
  EXPECT_NE(capture.Take().find("ERROR (SaveQMapStackOrder): The stack of cell 2 2 is broken"), std::string::npos);
  // A file naming that cell leaves it alone.
  TempDir dir;
  dir.Write("order.dat", "STACK: 2 2\nE: 1 1 0\nE: 4 1 0\n");
  EXPECT_EQ(LoadQMapStackFile(game_, dir.Path("order.dat").c_str()), 1);
  EXPECT_NE(capture.Take().find("WARNING (LoadQMapStackOrder): Cell 2 2"), std::string::npos);
  EXPECT_TRUE(overlay_.shown.empty());
}

}  // namespace
