// Placement on a zoom map: side and corner starts, rows for 7, 8 and 15 creatures on every side, row options,
// result lists, templates on each side, and creatures whose place lies outside the map.
#include "data/zoom_map_placement.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "data/encounter_results.h"
#include "data/map_objects.h"
#include "support/console_capture.h"

namespace {

struct CreatureListDelete {
  void operator()(CVPList* list) const { FreeCreatureObjList(list); }
};
using CreatureList = std::unique_ptr<CVPList, CreatureListDelete>;

CreatureList MakeList(int n) {
  CreatureList list(new CVPList());
  list->Init(n);
  return list;
}

// "x,y" of each creature in list order; the kind is added as ":id" when it differs from 7, and a game ID that
// is not the position is flagged.
std::string Places(const CVPList& list) {
  std::ostringstream out;
  for (int position = 1; position <= list.GetCount(); ++position) {
    const auto* c = static_cast<const CGCreatureObj*>(list.Find(position));
    if (!c) continue;
    out << (out.tellp() > 0 ? " " : "") << c->x << "," << c->y;
    if (c->defID != 7) out << ":" << c->defID;
    if (c->gameID != position) out << "!id" << c->gameID;
  }
  return out.str();
}

struct ResultsDelete {
  void operator()(CVPList* list) const {
    DestroyEncSpecList(list);
    delete list;
  }
};
using Results = std::unique_ptr<CVPList, ResultsDelete>;

Results MakeResults(std::initializer_list<CGEncSpec> pairs) {
  Results list(new CVPList());
  list->Init(static_cast<int>(pairs.size()) + 1);
  int position = 1;
  for (const CGEncSpec& pair : pairs) list->SetAt(position++, new CGEncSpec(pair));
  return list;
}

TEST(ZoomMapPlacementTest, SideAndCornerStartsOnNineBySeven) {
  struct Case {
    int side, sideX, sideY, cornerX, cornerY;
  };
  const Case cases[] = {{0, 4, 1, 0, 0}, {1, 7, 3, 8, 0}, {2, 4, 5, 8, 6}, {3, 1, 3, 0, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    int x = -9, y = -9;
    ASSERT_EQ(GetZMSideStart(&x, &y, 9, 7, c.side), 1);
    EXPECT_EQ(x, c.sideX);
    EXPECT_EQ(y, c.sideY);
    ASSERT_EQ(GetZMCornerStart(&x, &y, 9, 7, c.side), 1);
    EXPECT_EQ(x, c.cornerX);
    EXPECT_EQ(y, c.cornerY);
  }
  int x = -9, y = -9;
  EXPECT_EQ(GetZMSideStart(&x, &y, 9, 7, 4), 0);
  EXPECT_EQ(GetZMCornerStart(&x, &y, 9, 7, -1), 0);
  EXPECT_EQ(x, -9);
  EXPECT_EQ(y, -9);
}

// Rows of 7 on a map 9 wide; the deepest row first, each from the middle out, mirrored by the parity of the
// total placed before it.
TEST(ZoomMapPlacementTest, RowsPlaceSevenEightAndFifteenOnEverySide) {
  struct Case {
    int side, count;
    const char* places;
  };
  const Case cases[] = {
      {0, 7, "4,1 3,1 5,1 2,1 6,1 1,1 7,1"},
      {0, 8, "4,2 3,2 5,2 2,2 6,2 1,2 7,2 4,1"},
      {0, 15, "4,3 3,3 5,3 2,3 6,3 1,3 7,3 4,2 5,2 3,2 6,2 2,2 7,2 1,2 4,1"},
      {1, 7, "7,3 7,2 7,4 7,1 7,5 7,0 7,6"},
      {1, 8, "6,3 6,2 6,4 6,1 6,5 6,0 6,6 7,3"},
      {1, 15, "5,3 5,2 5,4 5,1 5,5 5,0 5,6 6,3 6,4 6,2 6,5 6,1 6,6 6,0 7,3"},
      {2, 7, "4,5 5,5 3,5 6,5 2,5 7,5 1,5"},
      {2, 8, "4,4 5,4 3,4 6,4 2,4 7,4 1,4 4,5"},
      {2, 15, "4,3 5,3 3,3 6,3 2,3 7,3 1,3 4,4 3,4 5,4 2,4 6,4 1,4 7,4 4,5"},
      {3, 7, "1,3 1,4 1,2 1,5 1,1 1,6 1,0"},
      {3, 8, "2,3 2,4 2,2 2,5 2,1 2,6 2,0 1,3"},
      {3, 15, "3,3 3,4 3,2 3,5 3,1 3,6 3,0 2,3 2,2 2,4 2,1 2,5 2,0 2,6 1,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " count " << c.count);
    CreatureList list = MakeList(20);
    ASSERT_EQ(PlaceZMRows(list.get(), 9, 7, c.count, 7, nullptr, c.side, nullptr), 1);
    EXPECT_EQ(Places(*list), c.places);
  }
}

TEST(ZoomMapPlacementTest, RowOptionsShiftTheRowsAndChangeTheirLength) {
  struct Case {
    int side, count;
    CGZMRowOptions options;
    const char* places;
  };
  const Case cases[] = {
      // Shifted back: three rows from a start row of 1 would need row -1, so they start at row 0.
      {0, 15, {1, 0}, "4,2 3,2 5,2 2,2 6,2 1,2 7,2 4,1 5,1 3,1 6,1 2,1 7,1 1,1 4,0"},
      {2, 8, {1, 0}, "4,5 5,5 3,5 6,5 2,5 7,5 1,5 4,6"},
      // Narrower rows: 7 - 2 * 2 = 3.
      {0, 4, {0, -2}, "4,2 3,2 5,2 4,1"},
      // A negative adjustment as wide as the map still leaves rows of one.
      {0, 3, {0, -4}, "4,3 4,2 4,1"},
      {0, 2, {0, -128}, "4,2 4,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " count " << c.count);
    CreatureList list = MakeList(20);
    ASSERT_EQ(PlaceZMRows(list.get(), 9, 7, c.count, 7, nullptr, c.side, &c.options), 1);
    EXPECT_EQ(Places(*list), c.places);
  }
}

// Shifted back, the rows move toward the side's own edge on every side: the deepest lies where the first row
// would, the nearest on the edge row; a single row stays where it is.
TEST(ZoomMapPlacementTest, ShiftedRowsMoveBackTowardTheirOwnEdgeOnEverySide) {
  struct Case {
    int side, count;
    const char* places;
  };
  const Case cases[] = {
      {0, 8, "4,1 3,1 5,1 2,1 6,1 1,1 7,1 4,0"},
      {0, 15, "4,2 3,2 5,2 2,2 6,2 1,2 7,2 4,1 5,1 3,1 6,1 2,1 7,1 1,1 4,0"},
      {1, 7, "7,3 7,2 7,4 7,1 7,5 7,0 7,6"},
      {1, 8, "7,3 7,2 7,4 7,1 7,5 7,0 7,6 8,3"},
      {1, 15, "6,3 6,2 6,4 6,1 6,5 6,0 6,6 7,3 7,4 7,2 7,5 7,1 7,6 7,0 8,3"},
      {2, 7, "4,5 5,5 3,5 6,5 2,5 7,5 1,5"},
      {2, 15, "4,4 5,4 3,4 6,4 2,4 7,4 1,4 4,5 3,5 5,5 2,5 6,5 1,5 7,5 4,6"},
      {3, 8, "1,3 1,4 1,2 1,5 1,1 1,6 1,0 0,3"},
      {3, 15, "2,3 2,4 2,2 2,5 2,1 2,6 2,0 1,3 1,2 1,4 1,1 1,5 1,0 1,6 0,3"},
  };
  const CGZMRowOptions shift{1, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " count " << c.count);
    CreatureList list = MakeList(20);
    ASSERT_EQ(PlaceZMRows(list.get(), 9, 7, c.count, 7, nullptr, c.side, &shift), 1);
    EXPECT_EQ(Places(*list), c.places);
  }
}

// Wider rows than the right side is long: the creatures whose places lie above or below the map are not
// placed, but they count, so the others keep their places and the placing ends after count.
TEST(ZoomMapPlacementTest, CreaturesOutsideTheMapAreSkippedAndCount) {
  const CGZMRowOptions wide{0, 3};
  CreatureList list = MakeList(20);
  ASSERT_EQ(PlaceZMRows(list.get(), 9, 7, 13, 7, nullptr, 1, &wide), 1);
  EXPECT_EQ(Places(*list), "7,3 7,2 7,4 7,1 7,5 7,0 7,6");
  // Ten rows of 7 reach beyond the bottom of a map 7 high from the top side: the deep rows are skipped.
  CreatureList deep = MakeList(80);
  ASSERT_EQ(PlaceZMRows(deep.get(), 9, 7, 70, 7, nullptr, 0, nullptr), 1);
  EXPECT_EQ(deep->CountUsed(), 42);
  for (int position = 1; position <= deep->CountUsed(); ++position) {
    const auto* c = static_cast<const CGCreatureObj*>(deep->Find(position));
    EXPECT_LT(c->y, 7);
  }
}

TEST(ZoomMapPlacementTest, ResultListsGiveTheKindsAmountByAmount) {
  // A pair of no creatures gives none; the list running out ends the placing with success.
  Results results = MakeResults({{3, 2}, {5, 0}, {4, 1}, {6, -2}});
  CreatureList list = MakeList(20);
  ToggleDebugMessages();
  ConsoleCapture capture;
  const int placed = PlaceZMRows(list.get(), 9, 7, 7, 7, results.get(), 0, nullptr);
  const std::string printed = capture.Take();
  ToggleDebugMessages();
  ASSERT_EQ(placed, 1);
  EXPECT_EQ(Places(*list), "4,1:3 3,1:3 5,1:4");
  EXPECT_EQ(printed, "DBG: Creating 2 of type 3\nDBG: Creating 1 of type 4\n");
  // The count stops first.
  CreatureList two = MakeList(20);
  ASSERT_EQ(PlaceZMRows(two.get(), 9, 7, 2, 7, results.get(), 2, nullptr), 1);
  EXPECT_EQ(Places(*two), "4,5:3 5,5:3");
}

TEST(ZoomMapPlacementTest, RowsRefuseBadArgumentsAndAFullList) {
  CreatureList list = MakeList(3);
  EXPECT_EQ(PlaceZMRows(nullptr, 9, 7, 3, 7, nullptr, 0, nullptr), 0);
  EXPECT_EQ(PlaceZMRows(list.get(), 3, 7, 3, 7, nullptr, 0, nullptr), 0);
  EXPECT_EQ(PlaceZMRows(list.get(), 9, 3, 3, 7, nullptr, 0, nullptr), 0);
  EXPECT_EQ(PlaceZMRows(list.get(), 9, 7, 0, 7, nullptr, 0, nullptr), 0);
  EXPECT_EQ(PlaceZMRows(list.get(), 9, 7, 3, 7, nullptr, 4, nullptr), 0);
  EXPECT_EQ(list->CountUsed(), 0);
  // What was placed before the list filled stays.
  EXPECT_EQ(PlaceZMRows(list.get(), 9, 7, 5, 7, nullptr, 0, nullptr), 0);
  EXPECT_EQ(Places(*list), "4,1 3,1 5,1");
  EXPECT_EQ(AddZMPlacement(list.get(), 7, 0, 0), 0);
  EXPECT_EQ(AddZMPlacement(nullptr, 7, 0, 0), 0);
}

TEST(ZoomMapPlacementTest, TemplatesAreTurnedFromTheCornerOfEachSide) {
  const CGZMTemplate pattern{{{0, 0}, {1, 0}, {0, 1}, {2, 1}}};
  struct Case {
    int side;
    const char* places;
  };
  const Case cases[] = {
      {0, "0,0 1,0 0,1 2,1"},
      {1, "8,0 8,1 7,0 7,2"},
      {2, "8,6 7,6 8,5 6,5"},
      {3, "0,6 0,5 1,6 1,4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    CreatureList list = MakeList(10);
    ASSERT_EQ(PlaceZMTemplate(list.get(), 9, 7, &pattern, 10, 7, nullptr, c.side), 1);
    EXPECT_EQ(Places(*list), c.places);
  }
  // The count stops before the template's end; the result list gives the kinds.
  Results results = MakeResults({{2, 1}, {9, 5}});
  CreatureList list = MakeList(10);
  ASSERT_EQ(PlaceZMTemplate(list.get(), 9, 7, &pattern, 3, 0, results.get(), 0), 1);
  EXPECT_EQ(Places(*list), "0,0:2 1,0:9 0,1:9");
}

TEST(ZoomMapPlacementTest, TemplateOffsetsOutsideTheMapAreSkippedAndCount) {
  const CGZMTemplate pattern{{{-1, 0}, {1, 1}, {20, 0}, {2, 2}, {3, 3}}};
  CreatureList list = MakeList(10);
  ASSERT_EQ(PlaceZMTemplate(list.get(), 9, 7, &pattern, 4, 7, nullptr, 0), 1);
  EXPECT_EQ(Places(*list), "1,1 2,2");
}

TEST(ZoomMapPlacementTest, TemplatesRefuseBadArguments) {
  const CGZMTemplate pattern{{{0, 0}}};
  const CGZMTemplate empty;
  CreatureList list = MakeList(1);
  EXPECT_EQ(PlaceZMTemplate(list.get(), 9, 7, &pattern, 0, 7, nullptr, 0), 0);
  EXPECT_EQ(PlaceZMTemplate(list.get(), 9, 7, &pattern, 1, 0, nullptr, 0), 0);
  EXPECT_EQ(PlaceZMTemplate(list.get(), 9, 7, &empty, 1, 7, nullptr, 0), 0);
  EXPECT_EQ(PlaceZMTemplate(list.get(), 9, 7, nullptr, 1, 7, nullptr, 0), 0);
  EXPECT_EQ(PlaceZMTemplate(list.get(), 9, 7, &pattern, 1, 7, nullptr, 5), 0);
  EXPECT_EQ(PlaceZMTemplate(nullptr, 9, 7, &pattern, 1, 7, nullptr, 0), 0);
  EXPECT_EQ(list->CountUsed(), 0);
  const CGZMTemplate two{{{0, 0}, {1, 0}}};
  EXPECT_EQ(PlaceZMTemplate(list.get(), 9, 7, &two, 2, 7, nullptr, 0), 0);
  EXPECT_EQ(Places(*list), "0,0");
}

}  // namespace
