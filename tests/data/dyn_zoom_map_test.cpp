// The dynamic zoom-map generator: golden maps for every drawing type, rotations and a wrapping source, the
// source cells beyond each kind of border and read through the source map, cells and rectangles, walls, the
// clipped square, the start and exits, and the sample vale.
#include "data/dyn_zoom_map.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/dyn_map_defs.h"
#include "data/zoom_map_placement.h"
#include "graphics/cell_array.h"
#include "graphics/map_set.h"
#include "support/console_capture.h"

namespace {

constexpr int kW = 9;
constexpr int kH = 7;
using Grid = std::array<std::uint16_t, kW * kH>;

void SetTile(CBArray* cells, int x, int y, std::uint16_t tile) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(tile & 0xFF), static_cast<std::uint8_t>(tile >> 8)};
  cells->SetCell(bytes, x, y);
}

std::uint16_t TileAt(const CBArray& cells, int x, int y) {
  std::uint8_t bytes[2] = {};
  cells.GetCell(bytes, x, y);
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// Rows of the source, row 0 the northern one.
std::unique_ptr<CGMap> MakeSource(std::initializer_list<std::initializer_list<std::uint16_t>> rows) {
  auto map = std::make_unique<CGMap>();
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows.begin()->size());
  CBArray* cells = map->CreateMapObjectArray();
  EXPECT_EQ(cells->Create(width, height, 2), 1);
  int y = 0;
  for (const auto& row : rows) {
    int x = 0;
    for (std::uint16_t tile : row) SetTile(cells, x++, y, tile);
    ++y;
  }
  return map;
}

void AddEntry(CGDynMapDef* defs, std::uint16_t tile, std::uint8_t type, std::uint16_t feature,
              std::uint16_t floor, std::uint16_t param = 0) {
  auto* entry = new CGDynMapEntry();
  entry->tile = tile;
  entry->drawType = type;
  entry->featureTile = feature;
  entry->floor = floor;
  entry->param = param;
  int position = 0;
  ASSERT_EQ(defs->entries.Add(&position, entry, 4), 1);
}

// One terrain of each drawing type (and one above 5); the feature tiles are 20 + type, the floors 30 + type.
DynMapDefPtr MakeDefs() {
  auto defs = std::make_unique<CGDynMapDef>();
  defs->width = kW;
  defs->height = kH;
  defs->floor = 1;
  defs->wall = 9;
  AddEntry(defs.get(), 10, 0, 20, 0);
  AddEntry(defs.get(), 11, 1, 21, 31);
  AddEntry(defs.get(), 12, 2, 22, 0);
  AddEntry(defs.get(), 13, 3, 23, 33);
  AddEntry(defs.get(), 14, 4, 24, 34, 1);
  AddEntry(defs.get(), 15, 5, 0, 35);
  AddEntry(defs.get(), 16, 6, 26, 0);
  return defs;
}

std::string Show(const CBArray& cells) {
  std::ostringstream out;
  for (int y = 0; y < cells.Height(); ++y) {
    for (int x = 0; x < cells.Width(); ++x) out << (x ? " " : "") << TileAt(cells, x, y);
    out << "\n";
  }
  return out.str();
}

std::string Show(const Grid& grid) {
  std::ostringstream out;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) out << (x ? " " : "") << grid[static_cast<std::size_t>(y * kW + x)];
    out << "\n";
  }
  return out.str();
}

// Every drawing type in a 3 x 3 source that wraps on all sides (99 has no entry).
std::unique_ptr<CGMap> GoldenSource() {
  auto map = MakeSource({{10, 15, 14}, {12, 13, 12}, {16, 11, 99}});
  CGMapBorder* wrap = map->CreateBorder();
  wrap->viewKind = kBorderViewWrap;
  map->SetMapObjectBorders(wrap);
  return map;
}

TEST(DynZoomMapTest, GeneratedMapsMatchTheirGoldenGrids) {
  struct Case {
    const char* name;
    std::int16_t x, y;
    int rotation;
    std::uint8_t blocked;
    Grid expected;
  };
  const Case cases[] = {
      // A wall piece between wall lines east and west: the middle row closes, open floors north and south.
      {"wall piece, rotation 0", 1, 1, 0, kDynBlockedRight | kDynBlockedLeft,
       {9,  35, 35, 35, 35, 35, 35, 35, 9,   //
        9,  33, 33, 33, 33, 33, 33, 33, 9,   //
        9,  33, 33, 33, 33, 33, 33, 33, 9,   //
        22, 9,  9,  9,  23, 9,  9,  9,  22,  //
        9,  33, 33, 33, 33, 33, 33, 33, 9,   //
        9,  33, 33, 33, 33, 33, 33, 33, 9,   //
        9,  31, 31, 31, 31, 31, 31, 31, 9}},
      // Turned once: side 0 shows the east neighbour, so the wall lines are top and bottom and the middle
      // column closes.
      {"wall piece, rotation 1", 1, 1, 1, kDynBlockedTop | kDynBlockedBottom,
       {9,  9,  9,  9,  22, 9,  9,  9,  9,   //
        35, 33, 33, 33, 9,  33, 33, 33, 31,  //
        35, 33, 33, 33, 9,  33, 33, 33, 31,  //
        35, 33, 33, 33, 23, 33, 33, 33, 31,  //
        35, 33, 33, 33, 9,  33, 33, 33, 31,  //
        35, 33, 33, 33, 9,  33, 33, 33, 31,  //
        9,  9,  9,  9,  22, 9,  9,  9,  9}},
      // A square centre on the top edge: north wraps to (2, 2), which has no entry (the default floor); east
      // wraps to (0, 0), a wall of type 0.
      {"square, wrapping", 2, 0, 0, 0,
       {9,  1,  1,  1,  1,  1,  1,  1,  9,   //
        35, 34, 34, 34, 34, 34, 34, 34, 9,   //
        35, 34, 34, 24, 24, 24, 34, 34, 9,   //
        35, 34, 34, 24, 24, 24, 34, 34, 20,  //
        35, 34, 34, 24, 24, 24, 34, 34, 9,   //
        35, 34, 34, 34, 34, 34, 34, 34, 9,   //
        9,  9,  9,  9,  22, 9,  9,  9,  9}},
      // A feature centre: north a wall piece and west a type above 5 close their sides; east has no entry;
      // south wraps to (1, 0), an open floor.
      {"feature, wrapping", 1, 2, 0, 0,
       {9,  9,  9,  9,  23, 9,  9,  9,  9,  //
        9,  31, 31, 31, 31, 31, 31, 31, 1,  //
        9,  31, 31, 31, 31, 31, 31, 31, 1,  //
        26, 31, 31, 31, 21, 31, 31, 31, 1,  //
        9,  31, 31, 31, 31, 31, 31, 31, 1,  //
        9,  31, 31, 31, 31, 31, 31, 31, 1,  //
        9,  35, 35, 35, 35, 35, 35, 35, 9}},
  };
  DynMapDefPtr defs = MakeDefs();
  std::unique_ptr<CGMap> source = GoldenSource();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGDynMap gen;
    ASSERT_EQ(SetupDynZoomMap(&gen, defs.get(), 1, source.get()), 1);
    ASSERT_EQ(GenerateDynZoomMap(&gen, c.x, c.y, c.rotation), 1);
    EXPECT_EQ(Show(*gen.newMap->cells), Show(c.expected));
    EXPECT_EQ(gen.blocked, c.blocked);
    for (int side = 0; side < 4; ++side) EXPECT_EQ(CheckBlocked(&gen, side), c.blocked >> side & 1);
  }
}

// Three walled sides: the wall piece closes every side that its neighbour left open with a feature or a
// square (or no entry), with its own feature in the middle; no side counts as blocked.
TEST(DynZoomMapTest, AWallPieceWithoutMatchingLinesClosesItsOpenFeatureSides) {
  DynMapDefPtr defs = MakeDefs();
  std::unique_ptr<CGMap> source = MakeSource({{10, 10, 14}, {12, 13, 12}, {16, 11, 99}});
  CGDynMap gen;
  ASSERT_EQ(SetupDynZoomMap(&gen, defs.get(), 1, source.get()), 1);
  ASSERT_EQ(GenerateDynZoomMap(&gen, 1, 1, 0), 1);
  const Grid expected = {9,  9,  9,  9,  20, 9,  9,  9,  9,   //
                         9,  33, 33, 33, 33, 33, 33, 33, 9,   //
                         9,  33, 33, 33, 33, 33, 33, 33, 9,   //
                         22, 33, 33, 33, 33, 33, 33, 33, 22,  //
                         9,  33, 33, 33, 33, 33, 33, 33, 9,   //
                         9,  33, 33, 33, 33, 33, 33, 33, 9,   //
                         9,  9,  9,  9,  23, 9,  9,  9,  9};
  EXPECT_EQ(Show(*gen.newMap->cells), Show(expected));
  EXPECT_EQ(gen.blocked, 0);
}

// A square of radius 10 covers the 9 x 7 map, corners included, before the sides are drawn; the sides then
// draw their lines but leave the corners.
TEST(DynZoomMapTest, ASquareCentreIsClippedToTheMap) {
  auto defs = std::make_unique<CGDynMapDef>();
  defs->width = kW;
  defs->height = kH;
  defs->floor = 1;
  defs->wall = 9;
  AddEntry(defs.get(), 14, 4, 24, 0, 10);
  std::unique_ptr<CGMap> source = MakeSource({{14, 14, 14}, {14, 14, 14}, {14, 14, 14}});
  CGDynMap gen;
  ASSERT_EQ(SetupDynZoomMap(&gen, defs.get(), 1, source.get()), 1);
  // No border: every neighbour beyond the source reads 0, which has no entry and shows the default floor, as
  // the centre's does.
  ASSERT_EQ(GenerateDynZoomMap(&gen, 0, 0, 0), 1);
  Grid expected;
  expected.fill(24);
  EXPECT_EQ(Show(*gen.newMap->cells), Show(expected));
}

TEST(DynZoomMapTest, SourceCellsBeyondTheSidesFollowTheirBorders) {
  std::unique_ptr<CGMap> source = MakeSource({{1, 2, 3}, {4, 5, 6}});
  struct Slot {
    int slot;
    std::uint8_t view;
  };
  CGMapBorder* borders[kBorderCount] = {};
  for (int slot = 0; slot < kBorderCount; ++slot) borders[slot] = source->CreateBorder();
  const Slot views[] = {{kBorderN, kBorderViewFill}, {kBorderNE, kBorderViewWrap}, {kBorderE, kBorderViewEcho},
                        {kBorderSE, 0},              {kBorderS, kBorderViewWrap},  {kBorderSW, kBorderViewEcho},
                        {kBorderW, 7},               {kBorderNW, kBorderViewFill}};
  for (const Slot& v : views) {
    borders[v.slot]->viewKind = v.view;
    borders[v.slot]->fillTile = static_cast<std::uint16_t>(40 + v.slot);
    source->borders[v.slot] = borders[v.slot];
  }
  struct Case {
    int x, y;
    std::uint16_t tile;
  };
  const Case cases[] = {
      {0, 0, 1},   {2, 1, 6},  {1, -1, 40 + kBorderN},  {-1, -1, 40 + kBorderNW},
      {3, -1, 4},  // NE wraps both ways to (0, 1)
      {3, 0, 3},   {5, 1, 6},  // E echoes the nearest edge cell
      {3, 2, 0},   // SE: view kind 0
      {1, 2, 2},   {2, 9, 6},  // S wraps by the height, however far
      {-4, 5, 4},  // SW echoes the corner
      {-1, 0, 0},  // W: an unknown view kind
  };
  CGDynMap gen;
  CGDynMapDef defs;
  defs.width = defs.height = 3;
  ASSERT_EQ(SetupDynZoomMap(&gen, &defs, 1, source.get()), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(GetDynSourceCell(&gen, c.x, c.y), c.tile);
  }
  // A side without a border record gives 0.
  source->borders[kBorderN] = nullptr;
  EXPECT_EQ(GetDynSourceCell(&gen, 1, -1), 0);
}

// The source map's cells are read through the map each time: cells replaced after the set-up are the ones read,
// and cells of another width read as nothing.
TEST(DynZoomMapTest, SourceCellsAreReadThroughTheSourceMap) {
  std::unique_ptr<CGMap> source = MakeSource({{1, 2}, {3, 4}});
  CGDynMapDef defs;
  defs.width = defs.height = 3;
  CGDynMap gen;
  ASSERT_EQ(SetupDynZoomMap(&gen, &defs, 1, source.get()), 1);
  EXPECT_EQ(GetDynSourceCell(&gen, 1, 1), 4);
  source->cells = std::make_unique<CBArray>();
  ASSERT_EQ(source->cells->Create(2, 2, 2), 1);
  SetTile(source->cells.get(), 1, 1, 8);
  EXPECT_EQ(GetDynSourceCell(&gen, 1, 1), 8);
  source->cells = std::make_unique<CBArray>();
  ASSERT_EQ(source->cells->Create(2, 2, 4), 1);
  EXPECT_EQ(GetDynSourceCell(&gen, 1, 1), 0);
  source->cells.reset();
  EXPECT_EQ(GetDynSourceCell(&gen, 1, 1), 0);
}

// Cells and rectangles of the new map: a cell outside is refused, a rectangle is clipped to the map, and one
// clipped away or given with its corners the wrong way round draws nothing.
TEST(DynZoomMapTest, CellsAndRectanglesStayOnTheNewMap) {
  CGDynMapDef defs;
  defs.width = kW;
  defs.height = kH;
  std::unique_ptr<CGMap> source = MakeSource({{1}});
  CGDynMap gen;
  ASSERT_EQ(SetupDynZoomMap(&gen, &defs, 1, source.get()), 1);
  EXPECT_EQ(SetDynCell(&gen, 0x1234, 8, 6), 1);
  EXPECT_EQ(SetDynCell(&gen, 5, 9, 0), 0);
  EXPECT_EQ(SetDynCell(&gen, 5, 0, -1), 0);
  EXPECT_EQ(FillDynRect(&gen, 3, 6, -2, 20, 1), 1);
  EXPECT_EQ(FillDynRect(&gen, 4, 3, 3, 2, 4), 1);
  EXPECT_EQ(FillDynRect(&gen, 4, 10, 0, 12, 6), 1);
  EXPECT_EQ(FillDynRect(&gen, 6, 1, 4, 2, 5), 1);
  const Grid expected = {0, 0, 0, 0, 0, 0, 3, 3, 3,  //
                         0, 0, 0, 0, 0, 0, 3, 3, 3,  //
                         0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                         0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                         0, 6, 6, 0, 0, 0, 0, 0, 0,  //
                         0, 6, 6, 0, 0, 0, 0, 0, 0,  //
                         0, 0, 0, 0, 0, 0, 0, 0, 0x1234};
  EXPECT_EQ(Show(*gen.newMap->cells), Show(expected));
  CGDynMap none;
  EXPECT_EQ(SetDynCell(&none, 5, 0, 0), 0);
  EXPECT_EQ(FillDynRect(&none, 5, 0, 0, 1, 1), 0);
  EXPECT_EQ(FillDynRect(nullptr, 5, 0, 0, 1, 1), 0);
}

TEST(DynZoomMapTest, WallsRunAlongTheirPlacements) {
  CGDynMapDef defs;
  defs.width = kW;
  defs.height = kH;
  defs.wall = 9;
  std::unique_ptr<CGMap> source = MakeSource({{1}});
  struct Case {
    int placement;
    int x0, y0, x1, y1, middleX, middleY;
  };
  const Case cases[] = {
      {0, 1, 0, 7, 0, 4, 0}, {1, 8, 1, 8, 5, 8, 3}, {2, 1, 6, 7, 6, 4, 6},
      {3, 0, 1, 0, 5, 0, 3}, {4, 1, 3, 7, 3, 4, 3}, {5, 4, 1, 4, 5, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    CGDynMap gen;
    ASSERT_EQ(SetupDynZoomMap(&gen, &defs, 1, source.get()), 1);
    ASSERT_EQ(DrawDynDefaultWall(&gen, c.placement, 7), 1);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const bool onLine = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
        const int want = x == c.middleX && y == c.middleY ? 7 : onLine ? 9 : 0;
        EXPECT_EQ(TileAt(*gen.newMap->cells, x, y), want) << x << "," << y;
      }
    }
    // Tiles of 0 draw nothing.
    CGDynMap blank;
    ASSERT_EQ(SetupDynZoomMap(&blank, &defs, 1, source.get()), 1);
    ASSERT_EQ(DrawDynWall(&blank, c.placement, 0, 0), 1);
    Grid zero{};
    EXPECT_EQ(Show(*blank.newMap->cells), Show(zero));
  }
  CGDynMap gen;
  ASSERT_EQ(SetupDynZoomMap(&gen, &defs, 1, source.get()), 1);
  ConsoleCapture capture;
  EXPECT_EQ(DrawDynWall(&gen, 6, 9, 0), 0);
  EXPECT_EQ(DrawDynWall(&gen, -1, 9, 0), 0);
  EXPECT_EQ(CheckBlocked(&gen, 4), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (DrawDynWall): Invalid position 6\nERROR (DrawDynWall): Invalid position -1\n"
            "ERROR (CheckBlocked): Invalid position 4\n");
}

TEST(DynZoomMapTest, SetupRefusesMissingPartsAndSizesOutOfRange) {
  std::unique_ptr<CGMap> source = MakeSource({{1}});
  CGMap noCells;
  struct Case {
    int width, height;
    const CGMap* map;
    const char* printed;
  };
  const Case cases[] = {
      {2, 7, source.get(), "ERROR (SetupDynZoomMap): Invalid map size 2 x 7\n"},
      {9, 2, source.get(), "ERROR (SetupDynZoomMap): Invalid map size 9 x 2\n"},
      {257, 7, source.get(), "ERROR (SetupDynZoomMap): Invalid map size 257 x 7\n"},
      {9, 65535, source.get(), "ERROR (SetupDynZoomMap): Invalid map size 9 x 65535\n"},
      {9, 7, nullptr, "ERROR (SetupDynZoomMap): Missing definitions or source map\n"},
      {9, 7, &noCells, "ERROR (SetupDynZoomMap): Missing definitions or source map\n"},
      {3, 3, source.get(), ""},
      {256, 256, source.get(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    CGDynMapDef defs;
    defs.width = static_cast<std::uint16_t>(c.width);
    defs.height = static_cast<std::uint16_t>(c.height);
    CGDynMap gen;
    ConsoleCapture capture;
    EXPECT_EQ(SetupDynZoomMap(&gen, &defs, 1, c.map), c.printed[0] ? 0 : 1);
    EXPECT_EQ(capture.Take(), c.printed);
    EXPECT_EQ(gen.newMap != nullptr, !c.printed[0]);
  }
  // A refused set-up keeps the map made before.
  CGDynMapDef good;
  good.width = good.height = 3;
  CGDynMapDef bad;
  CGDynMap held;
  ASSERT_EQ(SetupDynZoomMap(&held, &good, 1, source.get()), 1);
  const CGMap* before = held.newMap.get();
  const CBArray* cellsBefore = before->cells.get();
  {
    ConsoleCapture quiet;
    EXPECT_EQ(SetupDynZoomMap(&held, &bad, 1, source.get()), 0);
  }
  EXPECT_EQ(held.newMap.get(), before);
  EXPECT_EQ(held.newMap->cells.get(), cellsBefore);
  EXPECT_EQ(SetDynCell(&held, 5, 2, 2), 1);

  CGDynMap gen;
  ConsoleCapture capture;
  EXPECT_EQ(GenerateDynZoomMap(&gen, 0, 0, 0), 0);
  EXPECT_EQ(SetDynZoomMapStart(&gen, 0), 0);
  EXPECT_EQ(capture.Take(), "ERROR (GenerateDynZoomMap): Map has not been set up\n");
}

TEST(DynZoomMapTest, TheStartIsTheMiddleOfTheSideAndEverySideExits) {
  DynMapDefPtr defs = MakeDefs();
  std::unique_ptr<CGMap> source = GoldenSource();
  struct Case {
    int side, x, y;
  };
  const Case cases[] = {{0, 4, 1}, {1, 7, 3}, {2, 4, 5}, {3, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    CGDynMap gen;
    ASSERT_EQ(SetupDynZoomMap(&gen, defs.get(), 1, source.get()), 1);
    // A start set before is replaced: the generated map's start is always the side's.
    ASSERT_EQ(SetDynZoomMapStart(&gen, (c.side + 1) % 4), 1);
    ASSERT_EQ(SetDynZoomMapStart(&gen, c.side), 1);
    std::unique_ptr<CGMap> map = DetachDynZoomMapObject(&gen);
    ASSERT_TRUE(map);
    EXPECT_EQ(gen.newMap, nullptr);
    // The generator draws on nothing once the map is handed over.
    EXPECT_EQ(SetDynCell(&gen, 5, 1, 1), 0);
    EXPECT_EQ(FillDynRect(&gen, 5, 0, 0, 1, 1), 0);
    EXPECT_EQ(map->startX, c.x);
    EXPECT_EQ(map->startY, c.y);
    ASSERT_NE(map->borders[0], nullptr);
    EXPECT_EQ(map->borders[0]->action, kBorderActionExit);
    for (CGMapBorder* border : map->borders) EXPECT_EQ(border, map->borders[0]);
  }
  CGDynMap gen;
  ASSERT_EQ(SetupDynZoomMap(&gen, defs.get(), 1, source.get()), 1);
  EXPECT_EQ(SetDynZoomMapStart(&gen, 4), 0);
}

// The committed vale with the sample definitions, read through the map set: at the hut's door the walls on
// either side close the east and west sides; in the north-west corner the lake beyond the edges (the vale's
// FILL border) lines the top and the left.
TEST(SampleDynZoomMapTest, TheValeGeneratesWithTheSampleDefinitions) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(ORVANEL_GAME_DIR);
  ConsoleCapture capture;
  DynMapDefPtr defs(LoadDynamicMapDefs(1, 1));
  std::unique_ptr<CGMap> vale;
  const int loaded = LoadCreateMap(&vale, 1, 1);
  std::filesystem::current_path(old);
  ASSERT_TRUE(defs);
  ASSERT_EQ(loaded, 1);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(defs->width, kW);
  EXPECT_EQ(defs->height, kH);
  struct Case {
    std::int16_t x, y;
    const char* expected;
  };
  const Case cases[] = {
      {10, 8,
       "3 1 1 1 1 1 1 1 3\n3 1 1 1 1 1 1 1 3\n3 1 1 1 1 1 1 1 3\n3 1 1 1 1 1 1 1 3\n"
       "3 1 1 1 1 1 1 1 3\n3 1 1 1 1 1 1 1 3\n3 1 1 1 1 1 1 1 3\n"},
      {0, 0,  // the vale's northern edge shows the hillside's rock, its western edge the lake
       "3 3 3 3 3 3 3 3 3\n2 1 1 1 1 1 1 1 1\n2 1 1 1 1 1 1 1 1\n2 1 1 1 1 1 1 1 1\n"
       "2 1 1 1 1 1 1 1 1\n2 1 1 1 1 1 1 1 1\n3 1 1 1 1 1 1 1 3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    CGDynMap gen;
    ASSERT_EQ(SetupDynZoomMap(&gen, defs.get(), 1, vale.get()), 1);
    ASSERT_EQ(GenerateDynZoomMap(&gen, c.x, c.y, 0), 1);
    ASSERT_EQ(SetDynZoomMapStart(&gen, 2), 1);
    EXPECT_EQ(Show(*gen.newMap->cells), c.expected);
    EXPECT_EQ(gen.newMap->startX, 4);
    EXPECT_EQ(gen.newMap->startY, 5);
  }
}

}  // namespace
