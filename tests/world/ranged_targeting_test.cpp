// Tests of ranged targeting: sight across the screen's cells, the target cursor's keys and marks, the missile
// path's marks and waits, and the ranged attack's refusals.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/definition_records.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/key_input.h"
#include "framework/wave_sound.h"
#include "support/console_capture.h"
#include "support/key_router.h"
#include "world/effects_fixture.h"

namespace {

using namespace effectstest;

// The blocked step's sound.
constexpr std::uint16_t kRefusedSound = 3;

// An 8 x 8 map seen through the 4 x 4 screen around (3, 3): screen cell (c, r) shows map cell (c + 1, r + 1),
// and the party's cell (3, 3) is the screen's centre (2, 2). Keys pushed on the headless platform reach the
// console's key input.
class RangedTargetingTest : public EffectsTest {
 protected:
  // The router sees each key as it arrives, before the cursor acts on it, so marksAtKeys holds
  // what was on the screen when each key was pressed. The base fixture is set up first because the
  // platform and the game it prepares are used here.
  void SetUp() override {
    EffectsTest::SetUp();
    InstallMap(8, 8, 3, 3);
    game.partyX = 3;
    game.partyY = 3;
    router.onMessage = [this](std::uint32_t message, plat::WParam) {
      if (message == plat::WM_KEYDOWN) marksAtKeys.push_back(CursorMark());
    };
    SetWindowMessageHandler(&router);
    SetConsoleInput(&input);
  }
  // The message handler points at a member of this fixture, so it is detached before the base
  // fixture is taken down.
  void TearDown() override {
    ClearConsole();
    SetWindowMessageHandler(nullptr);
    EffectsTest::TearDown();
  }

  // Keys are queued before the call under test, which then reads them without stopping. A list
  // therefore has to end the selection itself, with Esc, with Return on an allowed cell, or with a
  // window close pushed after it.
  void PushKeys(const std::vector<int>& keys) {
    for (int key : keys) watch->PushKey(key);
  }

  // A wall on the map cell shown at screen cell (column, row), drawn.
  void WallAtScreen(int column, int row) {
    // The screen's top left cell is map cell (1, 1), hence the + 1. The redraw is needed because
    // sight is judged by the tiles shown, not by the map.
    SetTile(column + 1, row + 1, kWall);
    ASSERT_EQ(game.RedrawAll(), 1);
  }

  // The screen cell a cursor box is drawn on, and its style (1 box, 2 box with diagonals); style 0 when none.
  // Ground is black at pixel (0, 0) and (1, 1) of its cell: a box whitens the first, the diagonals the second.
  struct Mark {
    // The default values stand for no cursor, so comparing with an empty Mark checks that the
    // screen is clear.
    int column = -1, row = -1, style = 0;
    bool operator==(const Mark&) const = default;
  };
  // Scans the screen row by row and reports the first cell whose corner pixel is white. The second
  // pixel then tells the plain box from the one with diagonals.
  Mark CursorMark() const {
    for (int row = 0; row < kCells; ++row) {
      for (int column = 0; column < kCells; ++column) {
        if (watch->Pixel(column * kCellPixels, row * kCellPixels) != kWhite) continue;
        const bool diagonal = watch->Pixel(column * kCellPixels + 1, row * kCellPixels + 1) == kWhite;
        return Mark{column, row, diagonal ? 2 : 1};
      }
    }
    return Mark{};
  }

  // The input is declared before the router, which keeps its address, so the router is destroyed
  // first.
  CKeyInput input{nullptr};
  KeyRouter router{&input};
  // One entry is added per key press and nothing clears the list, so it covers all selections made
  // in a test.
  std::vector<Mark> marksAtKeys;
};

// A sight of 1 means clear and 2 means blocked; the return value is 1 in both cases. The end cells
// do not count, so neighbouring cells see each other even when both are walls, and a cell always
// sees itself.
TEST_F(RangedTargetingTest, ScreenSightIsBlockedOnlyByAWallBetweenTheEnds) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> walls;  // screen cells
    int x1, y1, x2, y2;
    int sight;
  };
  // On the way from (0, 0) to (3, 1), column 1 has a height of 1/3, which rounds to row 0, and
  // column 2 has 2/3, which rounds to row 1. A wall at (1, 1) is therefore passed by, and one at
  // (2, 1) is hit.
  const Case cases[] = {
      {"open screen", {}, 0, 2, 3, 2, 1},
      {"a wall between", {{1, 2}}, 0, 2, 3, 2, 2},
      {"a wall at the start", {{0, 2}}, 0, 2, 3, 2, 1},
      {"a wall at the end", {{3, 2}}, 0, 2, 3, 2, 1},
      {"walls at both ends of a short line", {{0, 0}, {1, 1}}, 0, 0, 1, 1, 1},
      {"a wall on the diagonal", {{1, 1}}, 0, 0, 2, 2, 2},
      {"the same cell on a wall", {{2, 2}}, 2, 2, 2, 2, 1},
      // The shorter axis rounds half up: from (0, 0) to (3, 1) the line passes (1, 0) and (2, 1).
      {"a wall the line passes by", {{1, 1}}, 0, 0, 3, 1, 1},
      {"a wall the line crosses", {{2, 1}}, 0, 0, 3, 1, 2},
  };
  for (const Case& c : cases) {
    // Returning the whole map to ground removes the walls of the case before.
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) SetTile(x, y, kGround);
    }
    for (const auto& [column, row] : c.walls) SetTile(column + 1, row + 1, kWall);
    ASSERT_EQ(game.RedrawAll(), 1);
    int sight = 0;
    EXPECT_EQ(game.CheckScreenLOS(&sight, c.x1, c.y1, c.x2, c.y2), 1) << c.what;
    EXPECT_EQ(sight, c.sight) << c.what;
  }
}

// The screen shows what was drawn: the sight follows the screen, not the map under it, and never wraps.
TEST_F(RangedTargetingTest, ScreenSightReadsTheTilesShownAndDoesNotWrap) {
  WrapAllSides();
  SetTile(2, 3, kWall);  // screen cell (1, 2), not yet drawn
  int sight = 0;
  game.CheckScreenLOS(&sight, 0, 2, 3, 2);
  // The wall is on the map but not on the screen yet, so the line still counts as clear. Only
  // after the redraw does the same call report 2.
  EXPECT_EQ(sight, 1);
  ASSERT_EQ(game.RedrawAll(), 1);
  game.CheckScreenLOS(&sight, 0, 2, 3, 2);
  EXPECT_EQ(sight, 2);
  // From column 0 to column 3 the short way round a wrapping map would skip the wall; the screen goes across.
  game.CheckScreenLOS(&sight, 3, 2, 0, 2);
  EXPECT_EQ(sight, 2);
}

// The chosen cell comes back as an offset from the party, with west and north negative. Each
// accepted step prints a new distance. A refused Return prints nothing, and a step off the screen
// prints BLOCKED! and leaves the cursor where it was.
TEST_F(RangedTargetingTest, TheCursorKeysMoveChooseAndCancel) {
  struct Case {
    const char* what;
    int range;
    std::vector<std::pair<int, int>> walls;  // screen cells
    std::vector<int> keys;
    int cancelled, dx, dy;
    const char* printed;
  };
  // Half the shorter axis is rounded down: offset (-1, -1) has distance 1 + 0 = 1, and (-1, -2)
  // has 2 + 0 = 2. In the case off the screen, the third step west would leave column 0, so Return
  // still chooses -2. In the case out of sight, the wall's own cell at distance 1 is allowed and
  // only the cell behind it is marked blocked.
  const Case cases[] = {
      {"Return on the party", 3, {}, {plat::VK_RETURN}, 0, 0, 0, "DIST: 0\nCMD: "},
      {"Esc", 3, {}, {plat::VK_ESCAPE}, 1, 0, 0, "DIST: 0\nCMD: "},
      {"every arrow, then back to the party",
       3,
       {},
       {plat::VK_UP, plat::VK_RIGHT, plat::VK_DOWN, plat::VK_LEFT, plat::VK_LEFT, plat::VK_SPACE, plat::VK_RETURN},
       0,
       0,
       0,
       "DIST: 0\nCMD: NORTH\nDIST: 1\nCMD: EAST\nDIST: 1\nCMD: SOUTH\nDIST: 1\nCMD: WEST\nDIST: 0\n"
       "CMD: WEST\nDIST: 1\nCMD: CENTER\nDIST: 0\nCMD: "},
      {"a distance is the longer axis and half the shorter",
       3,
       {},
       {plat::VK_UP, plat::VK_LEFT, plat::VK_UP, plat::VK_RETURN},
       0,
       -1,
       -2,
       "DIST: 0\nCMD: NORTH\nDIST: 1\nCMD: WEST\nDIST: 1\nCMD: NORTH\nDIST: 2\nCMD: "},
      {"off the screen",
       3,
       {},
       {plat::VK_LEFT, plat::VK_LEFT, plat::VK_LEFT, plat::VK_RETURN},
       0,
       -2,
       0,
       "DIST: 0\nCMD: WEST\nDIST: 1\nCMD: WEST\nDIST: 2\nCMD: WEST\nBLOCKED!\nCMD: "},
      {"beyond the range Return is ignored",
       1,
       {},
       {plat::VK_LEFT, plat::VK_LEFT, plat::VK_RETURN, plat::VK_ESCAPE},
       1,
       0,
       0,
       "DIST: 0\nCMD: WEST\nDIST: 1\nCMD: WEST\nDIST: 2\nCMD: "},
      {"out of sight Return is ignored; back on the party it is allowed",
       3,
       {{1, 2}},
       {plat::VK_LEFT, plat::VK_LEFT, plat::VK_RETURN, plat::VK_RIGHT, plat::VK_RIGHT, plat::VK_RETURN},
       0,
       0,
       0,
       "DIST: 0\nCMD: WEST\nDIST: 1\nCMD: WEST\nDIST: 2 (BLOCKED)\nCMD: EAST\nDIST: 1\nCMD: EAST\nDIST: 0\nCMD: "},
      {"other keys do nothing", 3, {}, {'A', plat::VK_TAB, plat::VK_RETURN}, 0, 0, 0, "DIST: 0\nCMD: "},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    for (const auto& [column, row] : c.walls) WallAtScreen(column, row);
    PushKeys(c.keys);
    // The 9 is neither of the two answers, so a call that never set the flag would fail the check.
    int dx = 0, dy = 0, cancelled = 9;
    EXPECT_EQ(game.SelectRangedTarget(&dx, &dy, &cancelled, c.range), 1) << c.what;
    EXPECT_EQ(cancelled, c.cancelled) << c.what;
    // After a cancel the offsets mean nothing to the caller, so they are compared only for a
    // choice.
    if (!c.cancelled) {
      EXPECT_EQ(dx, c.dx) << c.what;
      EXPECT_EQ(dy, c.dy) << c.what;
    }
    EXPECT_EQ(capture.Take(), c.printed) << c.what;
    EXPECT_EQ(CursorMark(), Mark{}) << c.what << ": the cursor is taken off the screen";
    // The walls go back to ground and the screen is redrawn, or they would block sight in the next
    // case.
    for (const auto& [column, row] : c.walls) SetTile(column + 1, row + 1, kGround);
    ASSERT_EQ(game.RedrawAll(), 1);
  }
}

// The mark says whether Return would choose the cell: a box where it may, diagonals where it may not.
TEST_F(RangedTargetingTest, TheCursorIsMarkedAsAllowedOrNot) {
  WallAtScreen(1, 2);
  // The third key moves to offset (-2, -1), whose distance of 2 + 0 is within the range of 2, so
  // only sight can refuse it. The line from (2, 2) to (0, 1) crosses column 1 at height 1.5, which
  // rounds up to row 2, where the wall stands.
  PushKeys({plat::VK_LEFT, plat::VK_LEFT, plat::VK_UP, plat::VK_SPACE, plat::VK_ESCAPE});
  int dx = 0, dy = 0, cancelled = 0;
  ConsoleCapture capture;
  ASSERT_EQ(game.SelectRangedTarget(&dx, &dy, &cancelled, 2), 1);
  // Before each key: the party's cell, the wall's own cell (nothing lies between), twice behind the wall, and the
  // party's cell again.
  const std::vector<Mark> seen = {{2, 2, 1}, {1, 2, 1}, {0, 2, 2}, {0, 1, 2}, {2, 2, 1}};
  EXPECT_EQ(marksAtKeys, seen);
}

// An offset that could not be chosen is replaced by the party's cell, so the cursor opens at
// distance 0 and Return gives (0, 0). The offset (2, 0) is refused although the range is 9,
// because the party stands in column 2 of 4 and column 4 does not exist.
TEST_F(RangedTargetingTest, TheCursorStartsAtTheOffsetOnlyWhenItCouldChooseIt) {
  struct Case {
    const char* what;
    int dx, dy, range;
    bool wall;  // at screen cell (1, 2)
    int printedDistance;
  };
  // The far offset has values whose distance does not fit an int: 2000000000 plus half of it is
  // 3000000000, above the limit of 2147483647. It must end up refused like any other cell off the
  // screen.
  const Case cases[] = {
      {"in range and sight", -2, 0, 2, false, 2}, {"beyond the range", -2, 0, 1, false, 0},
      {"out of sight", -2, 0, 3, true, 0},         {"off the screen", 2, 0, 9, false, 0},
      {"far off the screen", -2000000000, 2000000000, 9, false, 0},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    SetTile(2, 3, c.wall ? kWall : kGround);
    ASSERT_EQ(game.RedrawAll(), 1);
    // A lone Return accepts whatever cell the cursor opened on, which reveals the starting offset.
    PushKeys({plat::VK_RETURN});
    int dx = c.dx, dy = c.dy, cancelled = 9;
    EXPECT_EQ(game.SelectRangedTarget(&dx, &dy, &cancelled, c.range), 1) << c.what;
    EXPECT_EQ(capture.Take(), "DIST: " + std::to_string(c.printedDistance) + "\nCMD: ") << c.what;
    EXPECT_EQ(cancelled, 0) << c.what;
    // A printed distance of 0 marks the refused cases, where the offset must have been reset.
    const bool kept = c.printedDistance != 0;
    EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(kept ? c.dx : 0, kept ? c.dy : 0)) << c.what;
  }
}

// The party's cell is its locked screen cell while the screen is locked.
TEST_F(RangedTargetingTest, TheCursorMeasuresFromTheLockedPartyCell) {
  // With this lock the cursor opens on screen cell (0, 0) and not on the centre (2, 2), as the
  // first recorded mark shows. One step right and one down is then offset (1, 1), at distance 1.
  game.screenLock = CGScreenLock{1, 0, 0, 3, 3};
  PushKeys({plat::VK_RIGHT, plat::VK_DOWN, plat::VK_RETURN});
  int dx = 0, dy = 0, cancelled = 9;
  ConsoleCapture capture;
  ASSERT_EQ(game.SelectRangedTarget(&dx, &dy, &cancelled, 3), 1);
  EXPECT_EQ(capture.Take(), "DIST: 0\nCMD: EAST\nDIST: 1\nCMD: SOUTH\nDIST: 1\nCMD: ");
  EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(1, 1));
  EXPECT_EQ(marksAtKeys.front(), (Mark{0, 0, 1}));
}

// The key queued before the close is still handled, as the printed WEST shows. The close then
// counts as a cancel, and the call itself still returns 1.
TEST_F(RangedTargetingTest, AClosingWindowCancelsTheCursor) {
  PushKeys({plat::VK_LEFT});
  watch->PushClose();
  int dx = 0, dy = 0, cancelled = 0;
  ConsoleCapture capture;
  EXPECT_EQ(game.SelectRangedTarget(&dx, &dy, &cancelled, 3), 1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(capture.Take(), "DIST: 0\nCMD: WEST\nDIST: 1\nCMD: ");
  EXPECT_FALSE(watch->Starved());
}

// A played sound shows up as a buffer of its wave, so counting buffers tells whether it was
// played. The set needs the sound loaded under the number the game asks for, from a file named
// after that number.
TEST_F(RangedTargetingTest, ABlockedStepPlaysTheRefusedSound) {
  game.soundSet.reset(new CVPIList);
  ASSERT_EQ(game.soundSet->Init(8, 0), 1);
  WriteRampWave(soundDir, std::to_string(kRefusedSound) + ".wav", kMixerRate / 100);
  ASSERT_EQ(LoadSoundIntoSet(game.soundSet.get(), kRefusedSound, soundDir.Path().c_str()), 1);
  CWaveSound* sound = GetSoundByID(game.soundSet.get(), kRefusedSound);
  ASSERT_NE(sound, nullptr);
  ConsoleCapture capture;
  int dx = 0, dy = 0, cancelled = 0;
  PushKeys({plat::VK_LEFT, plat::VK_ESCAPE});
  ASSERT_EQ(game.SelectRangedTarget(&dx, &dy, &cancelled, 3), 1);
  EXPECT_EQ(sound->CountBuffers(), 0) << "a step on the screen is quiet";
  // The party stands in row 2 of 4, so the first step down reaches the last row and only the
  // second one is refused.
  PushKeys({plat::VK_DOWN, plat::VK_DOWN, plat::VK_ESCAPE});
  ASSERT_EQ(game.SelectRangedTarget(&dx, &dy, &cancelled, 3), 1);
  EXPECT_EQ(sound->CountBuffers(), 1);
}

// A missing offset and a missing cancel flag are both errors, with the same message and a return
// of 0. A map display that is switched off is not an error: the call succeeds and reports a
// cancel.
TEST_F(RangedTargetingTest, TheCursorRefusesMissingOutputsAndCancelsWithoutAMapDisplay) {
  ConsoleCapture capture;
  int dx = 0, dy = 0, cancelled = 0;
  EXPECT_EQ(game.SelectRangedTarget(nullptr, &dy, &cancelled, 3), 0);
  EXPECT_EQ(game.SelectRangedTarget(&dx, &dy, nullptr, 3), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (SelectRangedTarget): Position required\nERROR (SelectRangedTarget): Position required\n");
  game.mapDisplayOn = 0;
  EXPECT_EQ(game.SelectRangedTarget(&dx, &dy, &cancelled, 3), 1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_FALSE(watch->Starved()) << "no key is read without the map display";
}

// This call works in map cells: it turns the remembered cell into an offset from the party at (3,
// 3) and the chosen offset back into a cell. Cell (1, 2) is offset (-2, -1) at distance 2, just
// within the range. Cell (4, 0) is offset (1, -3) at distance 3, so the cursor opens on the party,
// and the choice replaces what was remembered.
TEST_F(RangedTargetingTest, TheRememberedTargetStartsTheCursorAndTheChoiceIsRemembered) {
  struct Case {
    const char* what;
    int rememberedX, rememberedY;
    std::vector<int> keys;
    int x, y;
    const char* printed;
  };
  const Case cases[] = {
      {"none remembered", -1, -1, {plat::VK_LEFT, plat::VK_RETURN}, 2, 3, "DIST: 0\nCMD: WEST\nDIST: 1\nCMD: "},
      {"remembered in range", 1, 2, {plat::VK_RETURN}, 1, 2, "DIST: 2\nCMD: "},
      {"remembered beyond the range", 4, 0, {plat::VK_RETURN}, 3, 3, "DIST: 0\nCMD: "},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    game.rememberedTargetX = static_cast<std::int16_t>(c.rememberedX);
    game.rememberedTargetY = static_cast<std::int16_t>(c.rememberedY);
    PushKeys(c.keys);
    // The -7 values show whether the position was written: a choice overwrites them, and the
    // cancel at the end of the test must leave them alone.
    int x = -7, y = -7, cancelled = 9;
    EXPECT_EQ(game.SelectRangedTargetPos(&x, &y, &cancelled, 2), 1) << c.what;
    EXPECT_EQ(cancelled, 0) << c.what;
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << c.what;
    EXPECT_EQ(std::make_pair(int{game.rememberedTargetX}, int{game.rememberedTargetY}), std::make_pair(c.x, c.y))
        << c.what;
    EXPECT_EQ(capture.Take(), c.printed) << c.what;
  }
  // A cancelled choice keeps what was remembered.
  PushKeys({plat::VK_LEFT, plat::VK_ESCAPE});
  int x = -7, y = -7, cancelled = 0;
  EXPECT_EQ(game.SelectRangedTargetPos(&x, &y, &cancelled, 2), 1);
  EXPECT_EQ(cancelled, 1);
  // The last case left (3, 3) remembered, and the cancelled move to the west must not change it.
  EXPECT_EQ(std::make_pair(int{game.rememberedTargetX}, int{game.rememberedTargetY}), std::make_pair(3, 3));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(-7, -7));
}

// An active character of range 2 for one test; the game forgets it at the end.
struct RangeTwoCharacter {
  explicit RangeTwoCharacter(CGame& owner) : game(owner) {
    def.range = 2;
    figure.def.reset(&def);
    character.figure = &figure;
    game.activeChar = &character;
  }
  // The character dies with this object while the game lives on in the fixture, so the pointer may
  // not stay behind.
  ~RangeTwoCharacter() { game.activeChar = nullptr; }

  CGame& game;
  CGCreatureDef def;
  CGCreatureObj figure;
  CGPC character;
};

// The ranged attack asks with the character's range; a cancelled one names the command and keeps the turn.
TEST_F(RangedTargetingTest, ACancelledRangedAttackSaysNoneByVerbosity) {
  RangeTwoCharacter archer(game);
  struct Case {
    const char* name;
    std::uint8_t verbosity;
    const char* printed;
  };
  const Case cases[] = {
      {nullptr, 2, "\nDIST: 0\nCMD: ATTACK--NONE!\nCMD: "},
      {"FIRE", 1, "\nDIST: 0\nCMD: FIRE--NONE!\nCMD: "},
      {"FIRE", 4, "\nDIST: 0\nCMD: FIRE -- NONE!\nCMD: "},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    game.verbosity = c.verbosity;
    PushKeys({plat::VK_ESCAPE});
    EXPECT_EQ(game.RangedAttack(c.name), 1) << c.printed;
    EXPECT_EQ(capture.Take(), c.printed);
  }
  // Beyond the range of 2, Return chooses nothing.
  PushKeys({plat::VK_LEFT, plat::VK_LEFT, plat::VK_UP, plat::VK_UP, plat::VK_RETURN, plat::VK_ESCAPE});
  EXPECT_EQ(game.RangedAttack("FIRE"), 1);
  EXPECT_NE(capture.Take().find("FIRE -- NONE!"), std::string::npos);
}

// The miss and hit sounds start at 4 and 5, so the change to 10 and 11 must come from the attack.
// Return at once chooses the party's own cell, which is then remembered as (3, 3).
TEST_F(RangedTargetingTest, AChosenRangedTargetSetsTheRangedSounds) {
  RangeTwoCharacter archer(game);
  game.missSound = 4;
  game.hitSound = 5;
  PushKeys({plat::VK_RETURN});
  ConsoleCapture capture;
  game.RangedAttack(nullptr);
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the output and leaves the rest of the attack's text open.
  EXPECT_EQ(capture.Take().rfind("\nDIST: 0\nCMD: ATTACK", 0), 0u);
  EXPECT_EQ(game.missSound, 10);
  EXPECT_EQ(game.hitSound, 11);
  EXPECT_EQ(std::make_pair(int{game.rememberedTargetX}, int{game.rememberedTargetY}), std::make_pair(3, 3));
  // Without an active character the attack is refused with an error and asks for no target, so no
  // key is queued for it.
  game.activeChar = nullptr;
  EXPECT_EQ(game.RangedAttack(nullptr), 0);
  EXPECT_EQ(capture.Take(), "\nERROR (RangedAttack): No active character\n");
}

// --- The missile path ---

// The cell whose centre carries a cross of the colour (ground is grey there), as map cells; none: (-1, -1).
class MissilePathTest : public RangedTargetingTest {
 protected:
  // The path is already off the screen when ShowMissilePath returns, so it has to be observed from
  // within. Every wait of the flight records the cell that is marked at that moment.
  void SetUp() override {
    RangedTargetingTest::SetUp();
    watch->onWait = [this] { crossed.push_back(CrossedCell()); };
  }
  // The centre pixel is ground grey unless something is drawn over it, so the first centre of
  // another colour is taken as the cross. Adding 1 to column and row turns the screen cell into a
  // map cell.
  std::pair<int, int> CrossedCell() const {
    for (int row = 0; row < kCells; ++row) {
      for (int column = 0; column < kCells; ++column) {
        const std::uint32_t centre = watch->Pixel(column * kCellPixels + 2, row * kCellPixels + 2);
        if (centre != kGrey) return {column + 1, row + 1};
      }
    }
    return {-1, -1};
  }
  // Makes the same scan but returns the colour found, or grey when no cell is crossed.
  std::uint32_t CrossColour() const {
    for (int row = 0; row < kCells; ++row) {
      for (int column = 0; column < kCells; ++column) {
        const std::uint32_t centre = watch->Pixel(column * kCellPixels + 2, row * kCellPixels + 2);
        if (centre != kGrey) return centre;
      }
    }
    return kGrey;
  }
  std::vector<std::pair<int, int>> crossed;
};

using CellList = std::vector<std::pair<int, int>>;

// Columns and rows 1 to 4 of the map are on the screen. From (3, 3) to (7, 3), the cells 5 to 7
// are neither marked nor waited for, so the flight takes two waits of 100 and not five. A path
// from a cell to itself marks nothing.
TEST_F(MissilePathTest, EachCellOnTheScreenIsMarkedForOneHundredMilliseconds) {
  struct Case {
    const char* what;
    bool wrap;
    int x1, y1, x2, y2;
    CellList marked;
  };
  const Case cases[] = {
      {"start and end included", false, 1, 2, 4, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {"cells off the screen are skipped", false, 3, 3, 7, 3, {{3, 3}, {4, 3}}},
      {"from off the screen onto it", false, 6, 1, 1, 1, {{4, 1}, {3, 1}, {2, 1}, {1, 1}}},
      {"a diagonal", false, 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"a line that leaves the map ends there", false, 2, 2, 2, -3, {{2, 2}, {2, 1}}},
      // Across the wrapping west side: 1, 0, then 7 and 6 off the screen.
      {"across a wrapping side", true, 1, 2, 6, 2, {{1, 2}}},
      {"the same cell", false, 2, 2, 2, 2, {}},
  };
  for (const Case& c : cases) {
    // Nothing turns wrapping off again, so a case that needs closed map edges has to stand before
    // this one in the table.
    if (c.wrap) WrapAllSides();
    // Both logs are emptied so that each case compares only its own marks and waits.
    crossed.clear();
    watch->waits.clear();
    EXPECT_EQ(game.ShowMissilePath(c.x1, c.y1, c.x2, c.y2, 0), 1) << c.what;
    EXPECT_EQ(crossed, c.marked) << c.what;
    // One wait of 100 per marked cell: a cell skipped without a mark but with a wait would make
    // this list longer.
    EXPECT_EQ(watch->waits, std::vector<std::uint64_t>(c.marked.size(), 100)) << c.what;
    EXPECT_EQ(CrossedCell(), std::make_pair(-1, -1)) << c.what << ": the path is taken off the screen";
  }
}

// Styles 0 and 3 both give white, while 4, 5 and 6 each have a colour of their own. The path
// covers two cells, so the same colour must be seen twice, at the start and at the end.
TEST_F(MissilePathTest, TheStyleGivesTheCrossItsColour) {
  struct Case {
    int style;
    std::uint32_t colour;
  };
  const Case cases[] = {{0, kWhite}, {3, kWhite}, {4, kRed}, {5, kGreen}, {6, kBlue}};
  for (const Case& c : cases) {
    std::vector<std::uint32_t> colours;
    // This replaces the fixture's recorder, so crossed is not filled in this test.
    watch->onWait = [&] { colours.push_back(CrossColour()); };
    EXPECT_EQ(game.ShowMissilePath(1, 1, 2, 1, c.style), 1) << c.style;
    EXPECT_EQ(colours, std::vector<std::uint32_t>(2, c.colour)) << c.style;
  }
}

// With the display off the call still returns 1 but makes no waits, so nothing is recorded. With a
// redraw pending, the screen is brought up to date before the first mark, and the flag is cleared.
TEST_F(MissilePathTest, NothingFliesWithoutTheMapDisplayAndAPendingRedrawComesFirst) {
  game.mapDisplayOn = 0;
  EXPECT_EQ(game.ShowMissilePath(1, 1, 4, 1, 0), 1);
  EXPECT_TRUE(crossed.empty());
  game.mapDisplayOn = 1;
  // A wall put on the map shows before the missile passes it.
  SetTile(2, 1, kWall);
  game.redrawPending = 1;
  std::vector<std::uint16_t> shown;
  // The first wait belongs to cell (1, 1), before the missile reaches the wall at (2, 1). Seeing
  // the wall already then proves that the redraw came before the flight and not during it.
  watch->onWait = [&] { shown.push_back(ShownTile(2, 1)); };
  EXPECT_EQ(game.ShowMissilePath(1, 1, 2, 1, 0), 1);
  EXPECT_EQ(shown, (std::vector<std::uint16_t>{kWall, kWall}));
  EXPECT_EQ(game.redrawPending, 0);
}

TEST_F(MissilePathTest, AClosingWindowEndsTheFlight) {
  // The close arrives during the first wait, so the path is cut off after (1, 1) and the cells 2
  // to 4 are never marked. The call still returns 1.
  watch->onWait = [this] {
    crossed.push_back(CrossedCell());
    watch->PushClose();
  };
  EXPECT_EQ(game.ShowMissilePath(1, 1, 4, 1, 0), 1);
  EXPECT_EQ(crossed, (CellList{{1, 1}}));
}

}  // namespace
