// Map positions: tiles of cells beyond the edges through each kind of border, the border of a position, tile
// definitions the set lacks, and the target cell of a command.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "framework/console.h"
#include "framework/key_input.h"
#include "framework/message_loop.h"
#include "graphics/cell_array.h"
#include "graphics/map_set.h"
#include "graphics/vector_tile.h"
#include "platform/platform.h"
#include "support/console_capture.h"
#include "support/key_router.h"
#include "world/world_fixture.h"

namespace {

using namespace worldtest;

// Ten columns keep the numbers of CellTile unique, as x never carries into the next row's tens:
// the cells run from 100 at 0 0 to 149 at 9 4.
constexpr int kWidth = 10, kHeight = 5;
// Below every number CellTile gives, so a fill tile cannot be mistaken for a map cell.
constexpr std::uint16_t kFillTile = 7;

// Each cell holds its own number, so a resolved tile tells which cell it came from.
std::uint16_t CellTile(int x, int y) { return static_cast<std::uint16_t>(100 + x + 10 * y); }

class MapPositionsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The map has to be in place before its cells are numbered, since SetTile writes into it.
    InstallMap(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) SetTile(x, y, CellTile(x, y));
    }
  }

  // The only border of the map: a new record in one slot (-1: none), the other slots empty.
  CGMapBorder* OnlyBorder(int slot, std::uint8_t viewKind, std::uint8_t action = 0) {
    // Clearing comes before the check of the slot, so -1 leaves a map with no borders at all.
    for (CGMapBorder*& border : game.map->borders) border = nullptr;
    if (slot < 0) return nullptr;
    CGMapBorder* border = game.map->CreateBorder();
    border->viewKind = viewKind;
    // Set for every view kind, so a WRAP or ECHO border that wrongly showed its fill would give 7
    // instead of a cell's number.
    border->fillTile = kFillTile;
    border->action = action;
    game.map->borders[slot] = border;
    return border;
  }
};

TEST_F(MapPositionsTest, AMapCellIsWrittenOnlyInsideTheCellsOfTileWidth) {
  struct Case {
    int x, y;
    int result;
  };
  // A check of the flat index alone would not do: 10 2 gives 10 + 2 * 10 = 30, which is the cell 0
  // 3, and -1 2 gives 19, the cell 9 1. Rows -1 and 5 give -7 and 53, outside the 50 cells.
  const Case cases[] = {{0, 0, 1}, {kWidth - 1, kHeight - 1, 1}, {-1, 2, 0}, {kWidth, 2, 0},
                        {3, -1, 0},  {3, kHeight, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // The whole map is compared, not just the cell written, so a value that lands in a wrong cell
    // is seen. The copy is taken for each row because earlier rows have already changed cells.
    const std::vector<std::uint16_t> before(game.mapTileData, game.mapTileData + kWidth * kHeight);
    EXPECT_EQ(WriteMapCell(game.mapCells, c.x, c.y, 0xBEEF), c.result);
    std::vector<std::uint16_t> expected = before;
    if (c.result) expected[static_cast<std::size_t>(c.x + c.y * kWidth)] = 0xBEEF;
    EXPECT_EQ(std::vector<std::uint16_t>(game.mapTileData, game.mapTileData + kWidth * kHeight), expected);
    if (c.result) {
      // The two bytes differ, so a swapped order would read back as 0xEFBE.
      EXPECT_EQ(game.GetMapTile(c.x, c.y), 0xBEEF) << "low byte first, as it is read";
    }
  }
  CBArray bytes;
  ASSERT_EQ(bytes.Create(2, 2, 1), 1);
  EXPECT_EQ(WriteMapCell(&bytes, 0, 0, 1), 0) << "cells of another width";
  EXPECT_EQ(WriteMapCell(nullptr, 0, 0, 1), 0);
}

TEST_F(MapPositionsTest, ResolveMapPosShowsEachBorderKindAndTellsRealCells) {
  struct Case {
    int slot;  // the border's slot, -1 none
    std::uint8_t viewKind;
    int x, y;
    int resolvedX, resolvedY;
    std::uint16_t tile;
    int result;
  };
  // A result of 0 goes with a tile taken from a real cell and 1 with a position that stays
  // outside, except for the last row, where a record without a view kind gives 0 and tile 0. A
  // position past two edges belongs to the corner: 10 7 is south-east, so a record in the east
  // slot does not serve it. Wrapping takes off or adds whole sizes: 25 - 2 * 10 = 5, -21 + 3 * 10
  // = 9 and -12 + 3 * 5 = 3.
  const Case cases[] = {
      {-1, 0, 3, 2, 3, 2, CellTile(3, 2), 0},
      // The side of a position: the record only in that slot is found.
      {kBorderSE, kBorderViewFill, 10, 7, 10, 7, kFillTile, 1},
      {kBorderE, kBorderViewFill, 10, 3, 10, 3, kFillTile, 1},
      {kBorderE, kBorderViewFill, 10, 7, 10, 7, 0, 1},
      {kBorderN, kBorderViewFill, 4, -1, 4, -1, kFillTile, 1},
      // WRAP brings every side inside, the position written back.
      {kBorderN, kBorderViewWrap, 4, -1, 4, 4, CellTile(4, 4), 0},
      {kBorderNE, kBorderViewWrap, 10, -1, 0, 4, CellTile(0, 4), 0},
      {kBorderE, kBorderViewWrap, 10, 2, 0, 2, CellTile(0, 2), 0},
      {kBorderSE, kBorderViewWrap, 10, 5, 0, 0, CellTile(0, 0), 0},
      {kBorderS, kBorderViewWrap, 4, 5, 4, 0, CellTile(4, 0), 0},
      {kBorderSW, kBorderViewWrap, -1, 5, 9, 0, CellTile(9, 0), 0},
      {kBorderW, kBorderViewWrap, -1, 2, 9, 2, CellTile(9, 2), 0},
      {kBorderNW, kBorderViewWrap, -1, -1, 9, 4, CellTile(9, 4), 0},
      // Far past a WRAP side the position still lands inside.
      {kBorderE, kBorderViewWrap, 25, 2, 5, 2, CellTile(5, 2), 0},
      {kBorderW, kBorderViewWrap, -21, 3, 9, 3, CellTile(9, 3), 0},
      {kBorderN, kBorderViewWrap, 4, -12, 4, 3, CellTile(4, 3), 0},
      // ECHO repeats the nearest edge cell of the row or column; corners have none.
      {kBorderN, kBorderViewEcho, 4, -1, 4, -1, CellTile(4, 0), 1},
      {kBorderE, kBorderViewEcho, 12, 2, 12, 2, CellTile(9, 2), 1},
      {kBorderS, kBorderViewEcho, 4, 6, 4, 6, CellTile(4, 4), 1},
      {kBorderW, kBorderViewEcho, -3, 1, -3, 1, CellTile(0, 1), 1},
      {kBorderNE, kBorderViewEcho, 10, -1, 10, -1, 0, 1},
      {kBorderSW, kBorderViewEcho, -1, 5, -1, 5, 0, 1},
      // No record, and a record that shows nothing (an exit border of its own).
      {-1, 0, 4, -1, 4, -1, 0, 1},
      {kBorderN, 0, 4, -1, 4, -1, 0, 0},
  };
  for (const Case& c : cases) {
    OnlyBorder(c.slot, c.viewKind);
    int x = c.x, y = c.y;
    // Neither a cell number nor a fill tile, so the rows expecting 0 prove that the tile is
    // written even when there is nothing to show.
    std::uint16_t tile = 9999;
    EXPECT_EQ(game.ResolveMapPos(&x, &y, &tile), c.result) << c.x << "," << c.y << " slot " << c.slot;
    EXPECT_EQ(tile, c.tile) << c.x << "," << c.y << " slot " << c.slot;
    EXPECT_EQ(x, c.resolvedX) << c.x << "," << c.y << " slot " << c.slot;
    EXPECT_EQ(y, c.resolvedY) << c.x << "," << c.y << " slot " << c.slot;
  }
  OnlyBorder(kBorderE, kBorderViewWrap);
  EXPECT_EQ(game.GetTileAtPos(10, 2), CellTile(0, 2));
  // This variant works on 16-bit coordinates and, like ResolveMapPos, writes the wrapped position
  // back.
  std::int16_t x = -1, y = 2;
  std::uint16_t tile = 0;
  OnlyBorder(kBorderW, kBorderViewWrap);
  EXPECT_EQ(game.GetTileAtPosEx(&x, &y, &tile), 0);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(tile, CellTile(9, 2));
  EXPECT_EQ(game.GetMapTile(10, 2), 0) << "outside the map without a border";
  // The west side still has its WRAP border here, yet the answer is 0: GetMapTile reads the map's
  // own cells and does not go through borders.
  EXPECT_EQ(game.GetMapTile(-1, 0), 0);
}

TEST_F(MapPositionsTest, GetBorderForPosFindsTheSideAndWrapsOnlyForAWrapAction) {
  struct Case {
    int slot;
    std::uint8_t action;
    int x, y;
    int side, resolvedX, resolvedY;
    bool found;
    int result;
  };
  // Sides count clockwise from north as 1, with east 3, south-east 4, south-west 6 and west 7, and
  // 0 for a position inside. Only the WRAP action moves the position, on both axes at a corner: 10
  // 7 becomes 0 2. The call fails only where the side has no record, and even then it reports the
  // side.
  const Case cases[] = {
      {kBorderN, kBorderActionWrap, 3, 2, 0, 3, 2, false, 1},  // inside: no border, side 0
      {kBorderN, kBorderActionWrap, 4, -1, 1, 4, 4, true, 1},
      {kBorderSE, kBorderActionWrap, 10, 7, 4, 0, 2, true, 1},
      {kBorderE, kBorderActionExit, 10, 2, 3, 10, 2, true, 1},
      {kBorderW, kBorderActionLinkWrap, -1, 2, 7, -1, 2, true, 1},
      {kBorderN, kBorderActionWrap, -1, 5, 6, -1, 5, false, 0},  // the south-west side has no record
  };
  for (const Case& c : cases) {
    // The view kind is FILL in every row, so any wrapping seen here comes from the action and not
    // from what the border shows.
    CGMapBorder* expected = OnlyBorder(c.slot, kBorderViewFill, c.action);
    // Starts out as the real record, so the rows that expect none prove that the pointer is
    // cleared.
    CGMapBorder* border = expected;
    int side = -1, x = c.x, y = c.y;
    EXPECT_EQ(game.GetBorderForPos(&border, &side, &x, &y), c.result) << c.x << "," << c.y;
    EXPECT_EQ(border, c.found ? expected : nullptr) << c.x << "," << c.y;
    EXPECT_EQ(side, c.side) << c.x << "," << c.y;
    EXPECT_EQ(x, c.resolvedX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.resolvedY) << c.x << "," << c.y;
  }
}

TEST_F(MapPositionsTest, GetMapBorderNamesTheFourMainSides) {
  // A separate record in every slot, corners included, so a direction mapped to the wrong slot
  // gives a different pointer.
  for (CGMapBorder*& border : game.map->borders) border = game.map->CreateBorder();
  const std::pair<int, int> directions[] = {{0, kBorderN}, {1, kBorderE}, {2, kBorderS}, {3, kBorderW}};
  for (const auto& [direction, slot] : directions) {
    EXPECT_EQ(game.GetMapBorder(direction), game.map->borders[slot]) << direction;
  }
  EXPECT_EQ(game.GetMapBorder(4), nullptr);
  EXPECT_EQ(game.GetMapBorder(-1), nullptr);
  // Without a map there are no slots to look in, and the answer is the same as for a bad
  // direction.
  game.map.reset();
  EXPECT_EQ(game.GetMapBorder(0), nullptr);
}

TEST_F(MapPositionsTest, TilesTheSetLacksHaveNoValuesButStillShowThemselves) {
  // A set with a default tile: only the tiles it holds may answer, never the default standing in.
  CTileSet set;
  ASSERT_EQ(set.Init(4, 0, kWater), 1);
  CTile* water = frametest::MakeTile({kWater}, kBlockingBlocked);
  water->terrain = kWaterTerrain;
  water->effect = 3;
  ASSERT_EQ(water->SetName("water"), 1);
  ASSERT_EQ(set.Add(kWater, water), 1);
  CTile* glass = frametest::MakeTile({kGlass}, kBlockingClear);
  ASSERT_EQ(set.Add(kGlass, glass), 1);
  game.tileSet = &set;
  constexpr std::uint16_t kMissing = 99;

  EXPECT_EQ(game.GetTileTerrain(kMissing), 0);
  EXPECT_EQ(game.GetTileBlockKind(kMissing), 0);
  EXPECT_EQ(game.GetTileEffectID(kMissing), 0);
  EXPECT_EQ(game.GetTileName(kMissing), nullptr);
  CGTileInfo info;
  // A leftover value that the failing call has to overwrite with 0.
  info.terrain = 77;
  EXPECT_EQ(game.GetTileInfo(kMissing, &info), 0);
  EXPECT_EQ(info.terrain, 0);
  // The info of a missing tile says blocked, although GetTileBlockKind answers 0 for the same
  // tile.
  EXPECT_EQ(info.blocking, 1);
  EXPECT_EQ(game.GetObjectTile(kMissing, kWater), kMissing);

  EXPECT_EQ(game.GetTileTerrain(kWater), kWaterTerrain);
  EXPECT_EQ(game.GetTileBlockKind(kWater), kBlockingBlocked);
  EXPECT_EQ(game.GetTileEffectID(kWater), 3);
  EXPECT_STREQ(game.GetTileName(kWater), "water");
  ASSERT_EQ(game.GetTileInfo(kWater, &info), 1);
  EXPECT_EQ(info.terrain, kWaterTerrain);
  // The first tile is for the overhead display and the second for first person. Overhead the
  // missing second tile plays no part, so the first one comes back.
  EXPECT_EQ(game.GetObjectTile(kWater, kMissing), kWater);
  EXPECT_EQ(game.GetObjectTile(kGlass, kWater), 0) << "a CLEAR tile is not drawn";

  // The first-person kind asks its own set, by the vector tile.
  CVTileSet vtiles;
  ASSERT_EQ(vtiles.Init(4), 1);
  auto vtile = std::make_unique<CVTile>();
  vtile->terrain = 6;
  vtile->blocking = kBlockingClear;
  ASSERT_EQ(vtiles.SetAt(0, 40, &vtile), 1);
  game.fpTileSet = &vtiles;
  // Both sets stay installed; from here on the display kind decides which one is asked.
  game.displayKind = kDisplayTypeFirstPerson;
  EXPECT_EQ(game.GetTileTerrain(40), 6);
  // The tile set still holds water, but the vector set has nothing under that number, and there is
  // no falling back from one to the other.
  EXPECT_EQ(game.GetTileTerrain(kWater), 0);
  // Now the second tile counts: 40 is CLEAR in the vector set and gives 0, while in the next check
  // the missing one shows itself.
  EXPECT_EQ(game.GetObjectTile(kWater, 40), 0);
  EXPECT_EQ(game.GetObjectTile(40, kMissing), kMissing);
}

TEST_F(MapPositionsTest, TheFacingOffsetStepsAheadByTheDistance) {
  struct Case {
    std::uint8_t facing;
    int dx, dy;
  };
  // North is towards smaller y, so facing 0 with a distance of 3 gives 0 -3. Values that are no
  // direction, such as 4 and 255, give no offset.
  const Case cases[] = {{0, 0, -3}, {1, 3, 0}, {2, 0, 3}, {3, -3, 0}, {4, 0, 0}, {255, 0, 0}};
  for (const Case& c : cases) {
    game.partyFacing = c.facing;
    // Neither 0 nor 3, so a zero offset has to be written and not merely left alone.
    int dx = 9, dy = 9;
    game.GetFacingOffset(&dx, &dy, 3);
    EXPECT_EQ(dx, c.dx) << int{c.facing};
    EXPECT_EQ(dy, c.dy) << int{c.facing};
  }
}

// Keys pushed through the headless platform reach the console's key input; what is printed is captured.
class TargetPromptTest : public MapPositionsTest {
 protected:
  void SetUp() override {
    MapPositionsTest::SetUp();
    // Window messages go to the router, which passes keys on to the input that the console reads,
    // so both links are needed before a pushed key can reach a prompt.
    SetWindowMessageHandler(&router);
    SetConsoleInput(&input);
  }
  void TearDown() override {
    ClearConsole();
    // The router is a member of this fixture, so the platform must let go of it before the fixture
    // is destroyed.
    SetWindowMessageHandler(nullptr);
    MapPositionsTest::TearDown();
  }

  // Declared ahead of the router, which holds its address, so the input is built first and
  // destroyed last.
  CKeyInput input{nullptr};
  KeyRouter router{&input};
};

TEST_F(TargetPromptTest, PromptTargetPosGivesTheCellOfTheKeyOrTheCellAhead) {
  struct Case {
    std::uint8_t displayKind;
    int partyX, partyY;
    std::uint8_t facing;
    int key;  // 0: no key is read
    int westAction;  // the west border's action, -1 no border
    int result, x, y;
    const char* printed;
  };
  // Overhead, a refused target gives 0 and leaves x and y at -7. In first person a cell beyond the
  // edge is written and marked by a result of 2. The west border has the WRAP view in every row
  // that has one, so its action alone decides: from column 0 a step west reaches 9 with the WRAP
  // action, while EXIT is refused overhead and gives -1 in first person.
  const Case cases[] = {
      {kDisplayTypeOverhead, 5, 2, 0, plat::VK_UP, -1, 1, 5, 1, "-NORTH"},
      {kDisplayTypeOverhead, 5, 0, 0, plat::VK_UP, -1, 0, -7, -7, "-NORTHNOT HERE!\n"},
      {kDisplayTypeOverhead, 0, 2, 0, plat::VK_LEFT, kBorderActionWrap, 1, 9, 2, "-WEST"},
      {kDisplayTypeOverhead, 0, 2, 0, plat::VK_LEFT, kBorderActionExit, 0, -7, -7, "-WESTNOT HERE!\n"},
      {kDisplayTypeOverhead, 5, 2, 0, plat::VK_SPACE, -1, 0, -7, -7, "-NOT HERE!\n"},
      {kDisplayTypeOverhead, 5, 2, 0, 'A', -1, 0, -7, -7, "-NOTHING!\n"},
      {kDisplayTypeFirstPerson, 5, 2, 1, 0, -1, 1, 6, 2, ""},
      {kDisplayTypeFirstPerson, 0, 3, 3, 0, kBorderActionWrap, 1, 9, 3, ""},
      // The cell ahead beyond the edge is still given: the command decides what it comes to.
      {kDisplayTypeFirstPerson, 5, 4, 2, 0, -1, 2, 5, 5, ""},
      {kDisplayTypeFirstPerson, 0, 3, 3, 0, kBorderActionExit, 2, -1, 3, ""},
  };
  ConsoleCapture capture;
  for (const Case& c : cases) {
    // With no border the action is cast from -1, which does no harm because OnlyBorder returns
    // before using it.
    OnlyBorder(c.westAction < 0 ? -1 : kBorderW, kBorderViewWrap, static_cast<std::uint8_t>(c.westAction));
    game.displayKind = c.displayKind;
    game.partyX = c.partyX;
    game.partyY = c.partyY;
    game.partyFacing = c.facing;
    // The key has to be waiting before the prompt is called, as nothing else supplies one while it
    // reads.
    if (c.key) Headless().PushKey(c.key);
    int x = -7, y = -7;
    EXPECT_EQ(game.PromptTargetPos(&x, &y), c.result) << c.printed;
    EXPECT_EQ(x, c.x) << c.printed;
    EXPECT_EQ(y, c.y) << c.printed;
    EXPECT_EQ(capture.Take(), c.printed);
  }
  EXPECT_FALSE(Headless().Starved()) << "the first-person target reads no key";
}

}  // namespace
