// Map borders: closed, wrapping, exit and link edges crossed by the party's step, with the exit question, the
// arrival cell and the refusals that leave everything as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/pc_record.h"
#include "framework/key_input.h"
#include "support/key_router.h"
#include "world/map_files_fixture.h"

namespace worldtest {
namespace {

// Keys pushed through the headless platform answer the exit question; what is printed is captured. The party
// walks on map 1 (6 x 4), whose borders each test gives; map 2 (5 x 5) lies beyond.
class BorderMoveTest : public MapFilesTest {
 protected:
  // The console input and the message handler go in before any test steps the party, because the
  // exit question is answered through them. The land movement class is set by hand since the
  // character is built from an empty record, not read from a file.
  void SetUp() override {
    MapFilesTest::SetUp();
    SetWindowMessageHandler(&router);
    SetConsoleInput(&input);
    game.activeChar = InitPC(new CGPC());
    ASSERT_EQ(CreatePCParts(game.activeChar), 1);
    game.activeChar->figure->def->movement = kMoveClassLand;
  }
  // The router is a member of this fixture and is destroyed with it, so the handler is unset while
  // the router still exists.
  void TearDown() override {
    ClearConsole();
    SetWindowMessageHandler(nullptr);
    MapFilesTest::TearDown();
  }
  // Map 1 with the map-set lines of its borders, and map 2 with its own, loaded with the party at (x, y).
  void Start(const std::string& borders, int x, int y, const std::string& targetBorders = "") {
    // Some tests call this once per case, so the lines of the previous case are dropped before the
    // two maps are added again.
    mapSet.clear();
    AddMap(1, 6, 4, 1, 1, 2, borders);
    AddMap(2, 5, 5, 2, 2, 2, targetBorders);
    ASSERT_EQ(game.LoadMap(1), 1);
    game.partyX = x;
    game.partyY = y;
    ASSERT_EQ(game.MoveDisplayView(x, y), 1);
    // Drops whatever loading and drawing printed, so that the tests can compare the output of the
    // step alone.
    capture.Take();
  }
  // Walls a cell of a map's file.
  void WallIn(int id, int x, int y) {
    // The change goes to the file on disk, not to a map in memory: call this after Start has made
    // the file and before the step that loads the map.
    const std::string path = dir.Path("DATA1/m" + std::to_string(id) + ".map");
    CBArray cells;
    ASSERT_EQ(cells.Load(path.c_str()), 1);
    frametest::SetCell(&cells, x, y, kWall);
    ASSERT_EQ(cells.Save(path.c_str()), 1);
  }
  std::uint16_t MapId() const { return game.map ? game.map->id : 0; }

  CKeyInput input{nullptr};
  KeyRouter router{&input};
  ConsoleCapture capture;
};

TEST_F(BorderMoveTest, AClosedEdgeRefusesTheStepWithItsMessageOrTheViewsWord) {
  Start("B: W ; FILL 2\nBMESSAGE: \"A cliff drops away.\"\nB: N ; FILL 2\nBMESSAGE: \"north\"\n", 0, 0);
  // The step leaves the map on both sides at once, at (-1, -1). Only the west message may appear,
  // although the north border has one of its own.
  EXPECT_EQ(game.MoveParty(-1, -1), CGame::kMoveHandled) << "the west side is tested first";
  EXPECT_EQ(capture.Take(), "\nA cliff drops away.\nCMD: ");
  EXPECT_EQ(game.MoveParty(0, 1), CGame::kMoveMoved);
  game.partyX = 5;
  EXPECT_EQ(game.MoveParty(1, 0), CGame::kMoveHandled) << "an edge without a border is closed";
  EXPECT_EQ(capture.Take(), "\n--INVALID MOVE!\nCMD: ");
  // Calls the border code directly with a default border and the cell just past the east edge (6,
  // 1), so that only the display kind differs from the refusal above. The overhead kind is put
  // back before the checks.
  CGMapBorder closed;
  int x = 6, y = 1;
  game.displayKind = kDisplayTypeFirstPerson;
  EXPECT_EQ(game.BorderMove(&x, &y, &closed, 1, 1), CGame::kMoveHandled);
  game.displayKind = kDisplayTypeOverhead;
  EXPECT_EQ(capture.Take(), "\n--BLOCKED!\nCMD: ");
  EXPECT_EQ(game.partyX, 5);
  EXPECT_EQ(game.partyY, 1);
  EXPECT_EQ(MapId(), 1);
}

TEST_F(BorderMoveTest, AWrappingEdgeLeadsToTheOppositeEdgeOfTheSameMap) {
  struct Case {
    int x, y, dx, dy, toX, toY;
    const char* printed;
  };
  const Case cases[] = {
      {0, 2, -1, 0, 5, 2, ""}, {5, 1, 1, 0, 0, 1, "Round again.\n"}, {3, 0, 0, -1, 3, 3, ""}, {2, 3, 0, 1, 2, 0, ""}};
  // The later E line replaces what ALL gave that side, so only the step east from (5, 1) prints a
  // message.
  Start("B: ALL ; WRAP ; WRAP\nB: E ; WRAP ; WRAP\nBMESSAGE: \"Round again.\"\n", 0, 0);
  for (const Case& c : cases) {
    game.partyX = c.x;
    game.partyY = c.y;
    EXPECT_EQ(game.MoveParty(c.dx, c.dy), CGame::kMoveMoved) << c.x << " " << c.y;
    EXPECT_EQ(game.partyX, c.toX) << c.x << " " << c.y;
    EXPECT_EQ(game.partyY, c.toY) << c.x << " " << c.y;
    EXPECT_EQ(capture.Take(), c.printed);
  }
  EXPECT_EQ(MapId(), 1);
}

TEST_F(BorderMoveTest, AnExitWithoutOffsetsReturnsToTheStoredPositionTheOtherWayRound) {
  Start("", 2, 2, "B: ALL ; FILL 2 ; EXIT 0 0 0\n");
  ASSERT_EQ(game.LoadMap(2), 1);
  game.partyX = 3;
  game.partyY = 0;
  // The return position is map 1, cell (4, 1). The exit must lead there, since its own map and
  // offsets are all 0.
  ASSERT_EQ(game.PushReturnPos(1, 4, 1), 1);
  capture.Take();
  // The key is queued before the step because the question is asked and answered inside MoveParty.
  Headless().PushKey('Y');
  EXPECT_EQ(game.MoveParty(0, -1), CGame::kMoveHandled);
  // Finding the text at position 0 checks only how the output begins; what the arrival prints
  // after it is left open.
  EXPECT_EQ(capture.Take().rfind("\nAre you sure you wish to exit? YES\n", 0), 0u);
  EXPECT_EQ(MapId(), 1);
  EXPECT_EQ(game.partyX, 4);
  EXPECT_EQ(game.partyY, 1);
  EXPECT_EQ(game.lastMoveDirection, 2) << "the step north is reversed";
  EXPECT_EQ(game.returnStack[0].map, 0) << "the return position is taken";
  EXPECT_EQ(game.arrivalKind, 3);
}

TEST_F(BorderMoveTest, AnExitOnAnEmptyReturnStackOrALinkToMapZeroIsAnError) {
  // Two ways to have no target: EXIT with nothing pushed on the return stack, and LINK naming map
  // 0. No key is queued, so a question would show up as starved input at the end.
  for (const char* border : {"B: E ; FILL 2 ; EXIT 2 0 0\n", "B: E ; FILL 2 ; LINK 0 1 1\n"}) {
    Start(border, 5, 2);
    EXPECT_EQ(game.MoveParty(1, 0), CGame::kMoveError) << border;
    EXPECT_EQ(capture.Take(), "\nERROR (BorderMove): Link map undefined\n") << border;
    EXPECT_EQ(MapId(), 1);
    EXPECT_EQ(game.partyX, 5);
    EXPECT_EQ(game.lastMoveDirection, 1) << "the step's own direction: no exit was made to reverse it";
  }
  EXPECT_FALSE(Headless().Starved()) << "no question is asked";
}

TEST_F(BorderMoveTest, ALinkAsksFirstAndANoKeepsTheParty) {
  Start("B: E ; FILL 2 ; LINK 2 0 3\nBMESSAGE: \"Into the town.\"\n", 5, 2);
  Headless().PushKey('N');
  EXPECT_EQ(game.MoveParty(1, 0), CGame::kMoveHandled);
  // The exact match also proves that the border's message is not printed when the answer is no.
  EXPECT_EQ(capture.Take(), "\nAre you sure you wish to exit? NO\nCMD: ");
  EXPECT_EQ(MapId(), 1);
  EXPECT_EQ(game.partyX, 5);
  Headless().PushKey('Y');
  EXPECT_EQ(game.MoveParty(1, 0), CGame::kMoveHandled);
  EXPECT_EQ(capture.Take().rfind("\nAre you sure you wish to exit? YES\nInto the town.\n", 0), 0u)
      << "the message is shown on arrival";
  EXPECT_EQ(MapId(), 2);
  EXPECT_EQ(game.partyX, 0);
  EXPECT_EQ(game.partyY, 3);
  EXPECT_EQ(game.arrivalKind, 3);
}

TEST_F(BorderMoveTest, ArrivalCellsOffTheTargetMapAreBroughtOntoItOrWrapped) {
  struct Case {
    const char* border;
    const char* targetBorders;
    int toX, toY;
  };
  // Map 2 has cells 0 to 4 each way. Without borders (-1, 9) is clamped to (0, 4). With wrapping
  // borders a coordinate goes to the opposite edge, not to its remainder: 7 becomes 0, not 2, and
  // -3 becomes 4, not 2.
  const Case cases[] = {
      {"B: E ; FILL 2 ; LINK 2 -1 9\n", "", 0, 4},
      {"B: E ; FILL 2 ; LINK 2 -1 9\n", "B: ALL ; WRAP ; WRAP\n", 4, 0},
      {"B: E ; FILL 2 ; LINK 2 7 -3\n", "", 4, 0},
      {"B: E ; FILL 2 ; LINK 2 7 -3\n", "B: ALL ; WRAP ; WRAP\n", 0, 4},
      {"B: E ; FILL 2 ; LINKWRAP 2 0 1\n", "", 0, 3},   // wrapped to x 0, then offset
      {"B: E ; FILL 2 ; LINKWRAP 2 2 4\n", "", 2, 4},   // (2, 6) clamped
  };
  for (const Case& c : cases) {
    Start(c.border, 5, 2, c.targetBorders);
    Headless().PushKey('Y');
    EXPECT_EQ(game.MoveParty(1, 0), CGame::kMoveHandled) << c.border << c.targetBorders;
    EXPECT_EQ(MapId(), 2) << c.border << c.targetBorders;
    EXPECT_EQ(game.partyX, c.toX) << c.border << c.targetBorders;
    EXPECT_EQ(game.partyY, c.toY) << c.border << c.targetBorders;
  }
}

TEST_F(BorderMoveTest, ABlockedArrivalShiftsTurnedByTheSideAndTheFlagsMarkTheArrival) {
  // Type 1 turned by the east side is type 2: west (off the map), then north.
  Start("B: E ; FILL 2 ; LINK 2 0 3\nBCSHIFT: 1\nDOTRIGGERS\nCRFIRSTTURN\n", 5, 2);
  // Blocks the very cell the link names, (0, 3), so the arrival has to shift.
  WallIn(2, 0, 3);
  Headless().PushKey('Y');
  EXPECT_EQ(game.MoveParty(1, 0), CGame::kMoveHandled);
  EXPECT_EQ(MapId(), 2);
  EXPECT_EQ(game.partyX, 0);
  EXPECT_EQ(game.partyY, 2);
  // The plain link and the exit in the tests above leave 3 here; the border's extra flag lines
  // make it 4.
  EXPECT_EQ(game.arrivalKind, 4);
  EXPECT_NE(game.mapOptionFlags & 8, 0) << "one NPC pass on the fresh arrival";
}

TEST_F(BorderMoveTest, AMissingTargetOrAnUnknownActionChangesNothing) {
  Start("B: E ; FILL 2 ; LINK 9 1 1\n", 5, 2);
  WriteMapData(1, "GROUP: 3\nMBUFFER: 1\n");
  // Start loaded map 1 before its data file was written, so it is loaded again to pick up the
  // group and the buffer setting, and the party is placed anew.
  ASSERT_EQ(game.LoadMap(1), 1);
  game.partyX = 5;
  game.partyY = 2;
  capture.Take();
  // The question comes before the target is loaded, so a yes is needed to reach the failure.
  Headless().PushKey('Y');
  EXPECT_EQ(game.MoveParty(1, 0), CGame::kMoveError);
  const std::string printed = capture.Take();
  EXPECT_NE(printed.find("ERROR (BorderMove): Could not load map 9\n"), std::string::npos) << printed;
  EXPECT_EQ(MapId(), 1);
  ASSERT_NE(game.mapGameData, nullptr) << "the map was not left";
  EXPECT_TRUE(!game.bufferedMaps || !game.bufferedMaps->GetByID(1)) << "nor buffered";
  EXPECT_FALSE(Exists("save"));
  EXPECT_EQ(game.partyX, 5);
  EXPECT_EQ(game.partyY, 2);

  // The action is changed in the loaded border itself. No key is queued this time: the error comes
  // without a question, as the exact output shows.
  game.map->borders[kBorderE]->action = 5;
  EXPECT_EQ(game.MoveParty(1, 0), CGame::kMoveError);
  EXPECT_EQ(capture.Take(), "\nERROR (BorderMove): Invalid border type 5\n");
  EXPECT_EQ(MapId(), 1);
}

}  // namespace
}  // namespace worldtest
