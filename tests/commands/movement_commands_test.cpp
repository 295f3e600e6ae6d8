// The movement commands on a small map, judged on what they print: the game-running gate, one prompt per
// command on every path, the paralysed character's refusal, cheat movement and its lock box, free turning and
// the view map's turn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "data/pc_record.h"
#include "graphics/first_person_display.h"
#include "graphics/vector_tile.h"
#include "support/console_capture.h"
#include "world/world_fixture.h"

namespace {

using worldtest::kGrass;
using worldtest::kWall;

// The start is more than one step from each edge, so a single step stays on the map: from (8, 6) a
// step west ends at (7, 6) and one north at (8, 5).
constexpr int kWidth = 16, kHeight = 12, kStartX = 8, kStartY = 6;

// Each test sets up the party, runs a CGame command and judges it on three things: where the party
// ends up, the text taken from capture, and whether the command used the world's turn. SetUp
// builds the world once, while Reset puts the party and modes back so that one test can run a
// table of cases.
class MovementCommandsTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InstallMap(kWidth, kHeight);
    // A wall just east of the start.
    SetTile(kStartX + 1, kStartY, kWall);
    // figure() reads activeChar->figure, so the character and its parts have to exist before the
    // lines below and before Reset.
    game.activeChar = new CGPC;
    ASSERT_EQ(CreatePCParts(game.activeChar), 1);
    figure()->def->movement = kMoveClassLand;
    // Alive, so the world turns a command ends in go on.
    figure()->def->maxHP = 10;
    figure()->hp = 10;
    game.map->startX = kStartX;
    game.map->startY = kStartY;
    game.map->startFacing = 0;
    ASSERT_EQ(fp.Init(0, 0, 1), 1);
    ASSERT_EQ(fp.SetMap(game.map.get()), 1);
    // The first-person tiles say the same of grass and the wall as the overhead ones.
    ASSERT_EQ(vtiles.Init(16), 1);
    // Both ids placed on the map get a first-person tile: kWall becomes blocked with the wall
    // terrain, kGrass unblocked with terrain 0. Without matching tiles the two views could
    // disagree about the same step.
    for (std::uint16_t id : {kGrass, kWall}) {
      auto tile = std::make_unique<CVTile>();
      tile->blocking = id == kWall ? kBlockingBlocked : kBlockingUnblocked;
      tile->terrain = id == kWall ? worldtest::kWallTerrain : 0;
      ASSERT_EQ(vtiles.AddCircular(id, &tile), 1);
    }
    Reset();
  }
  // The party at the start, facing north, on the overhead view of a running game.
  void Reset() {
    // The position is held twice, in the game and in the character's figure. Both go back
    // together, because tests compare both after a move.
    game.partyX = kStartX;
    game.partyY = kStartY;
    game.partyFacing = 0;
    figure()->x = kStartX;
    figure()->y = kStartY;
    figure()->legsParalysed = 0;
    game.verbosity = 2;
    game.cheatMode = 0;
    // Undoes UseFirstPerson, so overhead and first-person cases can share a table. A case that
    // wants first person calls UseFirstPerson after Reset.
    game.displayKind = kDisplayTypeOverhead;
    game.fpDisplay = nullptr;
    game.fpTileSet = nullptr;
    game.mapDisplayOn = 1;
    game.gameRunning = 1;
    // Cleared by every completed world turn: whether it is still set tells if the command used the turn.
    game.freshArrival = 1;
  }
  CGCreatureObj* figure() { return game.activeChar->figure; }
  // The flag stays cleared once a turn completes, so set freshArrival to 1 again before judging
  // the next command; Reset does this too.
  bool TurnUsed() const { return game.freshArrival == 0; }
  // Counts the places where the prompt text starts. "WEST\nCMD: " gives 1, and a command that
  // prompted both itself and through the world turn would give 2.
  static int Prompts(const std::string& text) {
    int count = 0;
    for (std::size_t at = text.find("CMD: "); at != std::string::npos; at = text.find("CMD: ", at + 1)) ++count;
    return count;
  }
  // A first-person display on the map (drawing off: the tests judge positions, not pixels).
  void UseFirstPerson() {
    // The display is handed the party's place as it stands now. Set the party's position and
    // facing first when the two have to agree.
    ASSERT_EQ(fp.SetPosition(game.partyX, game.partyY, game.partyFacing), 1);
    game.fpDisplay = &fp;
    game.fpTileSet = &vtiles;
    game.displayKind = kDisplayTypeFirstPerson;
    game.mapDisplayOn = 0;
  }

  // The game holds plain pointers to fp and vtiles while in first person, so the fixture owns them
  // for the length of a test.
  CMVDisplay fp;
  CVTileSet vtiles;
  ConsoleCapture capture;
};

using Command = std::function<int(CGame&)>;

struct CommandCase {
  const char* name;
  Command run;
};

// The step goes west, onto open ground, so when the party stays put in the test below the wall
// cannot be the cause.
const CommandCase kCommands[] = {
    {"step", [](CGame& g) { return g.MovePlayer(-1, 0, "WEST"); }},
    {"turn", [](CGame& g) { return g.TurnPlayer(1, "RIGHT"); }},
    {"advance", [](CGame& g) { return g.AdvancePlayer(1, "ADVANCE"); }},
    {"pass", [](CGame& g) { return g.Pass(); }},
    {"scroll", [](CGame& g) { return g.ScrollViewMap(1, 0); }},
    {"centre", [](CGame& g) { return g.CenterViewMap(0.5f, 0.5f); }},
};

TEST_F(MovementCommandsTest, NothingIsPrintedOrChangedWhileTheGameIsNotRunning) {
  game.gameRunning = 0;
  // Cheat mode takes its own path and prints debug lines, so the running check has to hold on both
  // paths.
  for (std::uint8_t cheat : {0, 1}) {
    game.cheatMode = cheat;
    for (const CommandCase& c : kCommands) {
      // A command refused by the gate still returns 1, so the return value does not tell a refusal
      // from a move.
      EXPECT_EQ(c.run(game), 1) << c.name;
      EXPECT_EQ(capture.Take(), "") << c.name << " cheat " << int{cheat};
      EXPECT_EQ(game.partyX, kStartX) << c.name;
      EXPECT_EQ(game.partyFacing, 0) << c.name;
      EXPECT_FALSE(TurnUsed()) << c.name;
    }
  }
}

TEST_F(MovementCommandsTest, EveryPathPrintsExactlyOnePrompt) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    Command run;
    const char* start;  // what the transcript begins with
    bool turnUsed;
  };
  // Where the turn is used, the expected start stops before the prompt, leaving room for what the
  // world turn may print. Where it is not, the start runs through the prompt, which the command
  // prints itself. In the first-person wall case facing 1 is east, so advancing from (8, 6) aims
  // at the wall on (9, 6). The cheat step enters that same tile, as cheat movement ignores walls.
  const Case cases[] = {
      {"open step", nullptr, [](CGame& g) { return g.MovePlayer(-1, 0, "WEST"); }, "WEST\n", true},
      {"into the wall", nullptr, [](CGame& g) { return g.MovePlayer(1, 0, "EAST"); }, "EAST--INVALID MOVE!\nCMD: ",
       false},
      {"first-person wall", [this] { UseFirstPerson(); game.partyFacing = 1; },
       [](CGame& g) { return g.AdvancePlayer(1, "ADVANCE"); }, "ADVANCE--BLOCKED!\nCMD: ", false},
      {"paralysed step", [this] { figure()->legsParalysed = 3; },
       [](CGame& g) { return g.MovePlayer(-1, 0, "WEST"); }, "WEST\nCan't move (legs paralyzed)\nCMD: ", false},
      {"paralysed, terse", [this] { figure()->legsParalysed = 3; game.verbosity = 1; },
       [](CGame& g) { return g.MovePlayer(-1, 0, "WEST"); }, "WEST\nCMD: ", false},
      {"paralysed turn", [this] { UseFirstPerson(); figure()->legsParalysed = 1; },
       [](CGame& g) { return g.TurnPlayer(-1, "LEFT"); }, "LEFT\nCan't move (legs paralyzed)\nCMD: ", false},
      {"turn", [this] { UseFirstPerson(); },
       [](CGame& g) { return g.TurnPlayer(-1, "LEFT"); }, "LEFT\n", true},
      {"pass", nullptr, [](CGame& g) { return g.Pass(); }, "PASS\n", true},
      {"cheat pass", [this] { game.cheatMode = 1; }, [](CGame& g) { return g.Pass(); },
       "PASS\nDBG: Position: 8 6, Facing: NORTH\n", true},
      {"cheat step", [this] { game.cheatMode = 1; },
       [](CGame& g) { return g.MovePlayer(1, 0, "EAST"); }, "EAST\nDBG: Position: 9 6, Facing: NORTH\nCMD: ",
       false},
      {"cheat turn", [this] { UseFirstPerson(); game.cheatMode = 1; },
       [](CGame& g) { return g.TurnPlayer(-1, "LEFT"); }, "LEFT\nDBG: Position: 8 6, Facing: WEST\nCMD: ", false},
  };
  for (const Case& c : cases) {
    Reset();
    // The case's own settings come after Reset, which would clear them again. An empty function
    // means the plain start is wanted.
    if (c.setUp) c.setUp();
    // Drops what the setup printed, so the transcript holds the command's output alone.
    capture.Take();
    EXPECT_EQ(c.run(game), 1) << c.name;
    const std::string printed = capture.Take();
    // Searching backwards from position 0 can match only at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(printed.rfind(c.start, 0), 0u) << c.name << ": " << printed;
    EXPECT_EQ(Prompts(printed), 1) << c.name << ": " << printed;
    // Together with the count of 1, this proves that the single prompt is the last thing printed.
    EXPECT_EQ(printed.substr(printed.size() - 5), "CMD: ") << c.name << ": " << printed;
    EXPECT_EQ(TurnUsed(), c.turnUsed) << c.name;
  }
}

TEST_F(MovementCommandsTest, AParalysedCharacterStaysWithoutUsingTheTurn) {
  figure()->legsParalysed = 2;
  EXPECT_EQ(game.MovePlayer(-1, 0, "WEST"), 1);
  EXPECT_EQ(game.partyX, kStartX);
  EXPECT_EQ(figure()->x, kStartX);
  EXPECT_FALSE(TurnUsed());
  // Once the legs move again the same key walks.
  figure()->legsParalysed = 0;
  // freshArrival needs no new setting here: the refused step left it at 1, as just checked.
  EXPECT_EQ(game.MovePlayer(-1, 0, "WEST"), 1);
  EXPECT_EQ(game.partyX, kStartX - 1);
  EXPECT_TRUE(TurnUsed());
}

TEST_F(MovementCommandsTest, CheatMovementWrapsAtTheEdgesAndTakesNoTurn) {
  // A width unlike the height shows that each axis wraps by its own size.
  InstallMap(64, kHeight);
  game.cheatMode = 1;
  struct Case {
    int x, y, dx, dy, expectedX, expectedY;
  };
  // Going west from x 0 lands on 63 and going north from y 0 on 11, the last column and row of the
  // 64 by 12 map. The last case is a plain step away from the edges.
  const Case cases[] = {{0, 6, -1, 0, 63, 6}, {63, 6, 1, 0, 0, 6}, {5, 0, 0, -1, 5, kHeight - 1},
                        {5, kHeight - 1, 0, 1, 5, 0}, {10, 4, 1, 0, 11, 4}};
  for (const Case& c : cases) {
    // Just the party is moved here; the figure stays where the previous step left it. The checks
    // below therefore need the command to set the figure from the party's new place, not to add
    // the step to the figure's old one.
    game.partyX = c.x;
    game.partyY = c.y;
    EXPECT_EQ(game.MovePlayer(c.dx, c.dy, "STEP"), 1);
    EXPECT_EQ(game.partyX, c.expectedX) << c.x << "," << c.y;
    EXPECT_EQ(game.partyY, c.expectedY) << c.x << "," << c.y;
    EXPECT_EQ(figure()->x, c.expectedX);
    EXPECT_EQ(figure()->y, c.expectedY);
    int viewX = 0, viewY = 0;
    display.GetViewPos(&viewX, &viewY);
    EXPECT_EQ(viewX, c.expectedX) << "the view follows the party";
    EXPECT_EQ(viewY, c.expectedY);
  }
  // One check covers all five steps, since nothing in the loop sets the flag again.
  EXPECT_FALSE(TurnUsed());
}

TEST_F(MovementCommandsTest, CheatMovementStaysInsideTheLockedScreen) {
  game.cheatMode = 1;
  game.screenLock.on = 1;
  // Columns and rows of the box count from 0, so the last one is the view's size less one.
  game.screenLock.lastColumn = worldtest::kViewColumns - 1;
  game.screenLock.lastRow = worldtest::kViewRows - 1;
  // The party's place in the box is separate from its place on the map: column 0 here goes with
  // map x 8.
  game.screenLock.partyColumn = 0;
  game.screenLock.partyRow = 3;
  int viewX = 0, viewY = 0;
  display.GetViewPos(&viewX, &viewY);
  capture.Take();

  EXPECT_EQ(game.MovePlayer(-1, 0, "WEST"), 1);
  // A step stopped by the box still prints the debug position, unchanged at 8 6, and the prompt.
  EXPECT_EQ(capture.Take(), "WEST\nBlocked\nDBG: Position: 8 6, Facing: NORTH\nCMD: ");
  EXPECT_EQ(game.partyX, kStartX);
  EXPECT_EQ(game.screenLock.partyColumn, 0);

  // Puts the party at the other side of the box without moving it on the map. The tile to the east
  // is the wall, but cheat movement ignores walls, so the box alone stops the step.
  game.screenLock.partyColumn = worldtest::kViewColumns - 1;
  EXPECT_EQ(game.MovePlayer(1, 0, "EAST"), 1);
  EXPECT_EQ(game.partyX, kStartX) << "the box's last column holds too";

  // Inside the box the party moves and the view stays.
  EXPECT_EQ(game.MovePlayer(-1, 0, "WEST"), 1);
  EXPECT_EQ(game.partyX, kStartX - 1);
  EXPECT_EQ(game.screenLock.partyColumn, worldtest::kViewColumns - 2);
  int afterX = 0, afterY = 0;
  display.GetViewPos(&afterX, &afterY);
  EXPECT_EQ(afterX, viewX);
  EXPECT_EQ(afterY, viewY);
}

TEST_F(MovementCommandsTest, FreeTurningTurnsAtOnceWithoutAWorldTurn) {
  UseFirstPerson();
  struct Case {
    std::uint8_t free, facing;
    int delta;
    std::uint8_t expected;
    bool turnUsed;
  };
  // Facings run 0 north, 1 east, 2 south, 3 west and wrap both ways: left from 0 gives 3, right
  // from 3 gives 0. The last case repeats the first turn with free turning off, and then it uses
  // the turn.
  const Case cases[] = {{1, 0, -1, 3, false}, {1, 3, 1, 0, false}, {0, 1, 1, 2, true}, {0, 0, -1, 3, true}};
  for (const Case& c : cases) {
    game.fpTurningFree = c.free;
    game.partyFacing = c.facing;
    game.freshArrival = 1;
    EXPECT_EQ(game.TurnPlayer(c.delta, c.delta < 0 ? "LEFT" : "RIGHT"), 1);
    // 9 is no facing, so a GetPosition that wrote nothing would fail the check.
    std::uint8_t shown = 9;
    fp.GetPosition(nullptr, nullptr, &shown);
    EXPECT_EQ(game.partyFacing, c.expected);
    EXPECT_EQ(shown, c.expected) << "the view turns with the party";
    EXPECT_EQ(TurnUsed(), c.turnUsed) << int{c.free};
  }
  // Advancing and retreating follow the facing; retreating does not turn.
  struct Step {
    std::uint8_t facing;
    int step, expectedX, expectedY;
  };
  // Facing east with step -1 goes west to (7, 6); facing south with step -1 goes north to (8, 5).
  // None of the steps heads for the wall at (9, 6).
  const Step steps[] = {{1, -1, kStartX - 1, kStartY}, {0, 1, kStartX, kStartY - 1}, {2, -1, kStartX, kStartY - 1},
                        {3, 1, kStartX - 1, kStartY}};
  for (const Step& s : steps) {
    // The order matters: Reset sets the facing to 0, the case then sets its own, and
    // UseFirstPerson passes that one to the display.
    Reset();
    game.partyFacing = s.facing;
    UseFirstPerson();
    EXPECT_EQ(game.AdvancePlayer(s.step, s.step > 0 ? "ADVANCE" : "RETREAT"), 1);
    EXPECT_EQ(game.partyX, s.expectedX) << int{s.facing} << " " << s.step;
    EXPECT_EQ(game.partyY, s.expectedY) << int{s.facing} << " " << s.step;
    EXPECT_EQ(game.partyFacing, s.facing);
  }
}

TEST_F(MovementCommandsTest, LeavingTheViewMapCostsATurnOutsideCheatMode) {
  CMDisplay viewMap;
  ASSERT_EQ(viewMap.SetGeometry(0, 0, worldtest::kViewColumns, worldtest::kViewRows, 1), 1);
  ASSERT_EQ(viewMap.SetTileAndFrameSets(&tiles, &frames), 1);
  game.viewMapDisplay = &viewMap;
  struct Case {
    std::uint8_t cheat, cheatAfter;
    bool turnUsed;
  };
  // A cheat value of 2 lasts until the view map closes: leaving takes no turn and drops the value
  // to 0. A value of 1 stays on.
  const Case cases[] = {{0, 0, true}, {1, 1, false}, {2, 0, false}};
  for (const Case& c : cases) {
    game.cheatMode = c.cheat;
    game.freshArrival = 1;
    ASSERT_EQ(game.OpenViewMap(), 1);
    EXPECT_EQ(control.mode, kModeViewMap);
    EXPECT_EQ(game.ScrollViewMap(1, 0), 1);
    EXPECT_EQ(game.CenterViewMap(0.5f, 0.5f), 1);
    // Opening, scrolling and centring may print as well; dropping that leaves the exit's own
    // output to judge.
    capture.Take();
    EXPECT_EQ(game.ExitViewMap(), 1);
    EXPECT_EQ(capture.Take(), "CMD: ") << int{c.cheat};
    EXPECT_EQ(control.mode, kModeOverhead);
    EXPECT_EQ(game.cheatMode, c.cheatAfter);
    EXPECT_EQ(TurnUsed(), c.turnUsed) << int{c.cheat};
  }
  // A game that ended while the view map was open closes it quietly.
  game.cheatMode = 0;
  game.freshArrival = 1;
  ASSERT_EQ(game.OpenViewMap(), 1);
  game.gameRunning = 0;
  capture.Take();
  EXPECT_EQ(game.ExitViewMap(), 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(control.mode, kModeOverhead);
  EXPECT_FALSE(TurnUsed());
  // viewMap is local to this test, so the game must let go of the pointer before it is destroyed.
  game.viewMapDisplay = nullptr;
}

}  // namespace
