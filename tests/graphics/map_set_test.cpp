// Maps and the map set: sections, borders and links, saved cells first, templates, ownership and the sample maps.
#include "graphics/map_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "framework/console.h"
#include "framework/last_error.h"
#include "graphics/tile_set.h"
#include "graphics/tile_set_file.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

namespace fs = std::filesystem;

// The working folder is a fresh one, so "DATA1" and "save" are the test's own; with no text display the
// console's lines go to its sink, where the tests read them.
class MapSetTest : public ::testing::Test {
 protected:
  // A map file whose cell (x, y) holds base + x + y * width, or one tile everywhere when fill is set.
  void WriteCells(const std::string& name, int w, int h, int base, int bpc = 2, int fill = -1) const {
    CBArray a;
    ASSERT_EQ(a.Create(w, h, bpc), 1);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int v = fill >= 0 ? fill : base + x + y * w;
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), 0, 0};
        a.SetCell(bytes, x, y);
      }
    }
    fs::create_directories(fs::path(dir.Path(name)).parent_path());
    ASSERT_EQ(a.Save(dir.Path(name).c_str()), 1);
  }
  void WriteMapSet(const std::string& text) const { dir.Write("DATA1/MAPSET.dat", text); }
  static int Cell(const CGMap& map, int x, int y) {
    std::uint8_t bytes[2] = {};
    map.cells->GetCell(bytes, x, y);
    return bytes[0] | bytes[1] << 8;
  }
  // Loads map id with the console's lines captured into log.
  int Load(std::uint16_t id) {
    map.reset();
    ConsoleCapture capture;
    int result = LoadCreateMap(&map, 1, id);
    log = capture.Take();
    return result;
  }
  bool Logged(const std::string& line) const { return log.find(line + "\n") != std::string::npos; }

  WorkFolder dir;
  std::unique_ptr<CGMap> map;
  std::string log;
};

TEST_F(MapSetTest, TheExampleSectionSetsEveryField) {
  WriteCells("DATA1/town.map", 4, 3, 100);
  WriteCells("DATA1/other.map", 4, 3, 500);
  // The template: tile 0 everywhere except cell (1, 2).
  WriteCells("DATA1/townnight.map", 4, 3, 0, 2, 0);
  {
    CBArray t;
    ASSERT_EQ(t.Load(dir.Path("DATA1/townnight.map").c_str()), 1);
    const std::uint8_t v[2] = {7, 0};
    t.SetCell(v, 1, 2);
    ASSERT_EQ(t.Save(dir.Path("DATA1/townnight.map").c_str()), 1);
  }
  WriteMapSet(
      "# maps\n"
      "M: 11 other ; 1 1 0\n"
      "B: ALL ; ECHO ; WRAP\n"
      "FP\n"
      "M: 12 town ; 10 15 2\n"
      "B: N S ; WRAP ; WRAP\n"
      "B: E ; FILL 40 ; EXIT 3 5 7 1\n"
      "BMESSAGE: \"The road runs on.\"\n"
      "BCSHIFT: 4\n"
      "CRFIRSTTURN\n"
      "DRB: W 5 5\n"
      "B: NE SE ; ECHO ; LINK 9 65535 2 3\n"
      "B: SW ; WRAP ; LINKWRAP 8 -2 -3\n"
      "BSTART: 20 21\n"
      "UDB: U\n"
      "UDBMAP: 13\n"
      "UDBSTART: 4 -1\n"
      "UDCBUFFERING\n"
      "UDBG: D EXIT\n"
      "ALTSTART: 2 3 1\n"
      "BCSHIFT: ALL 6\n"
      "GAMEDAT: townmap.dat\n"
      "DR\n"
      "TEMPLATE: townnight\n"
      "some text that is no keyword\n"
      "M: 13 other\n"
      "FP\n"
      "B: ALL ; FILL 1\n");
  ASSERT_EQ(Load(12), 1) << log;
  EXPECT_EQ(log, "");
  EXPECT_EQ(map->id, 12);
  EXPECT_EQ(map->displayType, 0);  // the FP lines of the other sections
  EXPECT_EQ(map->startX, 10);
  EXPECT_EQ(map->startY, 15);
  EXPECT_EQ(map->startFacing, 2);
  EXPECT_EQ(map->altStartX, 2);
  EXPECT_EQ(map->altStartY, 3);
  EXPECT_EQ(map->altStartFacing, 1);
  EXPECT_EQ(map->collisionShift, 6);
  EXPECT_EQ(map->flags, kMapFlagLockScreen | kMapFlagZoom);
  EXPECT_STREQ(map->gameDataName, "townmap.dat");
  EXPECT_EQ(Cell(*map, 0, 0), 100);
  EXPECT_EQ(Cell(*map, 3, 2), 111);
  EXPECT_EQ(Cell(*map, 1, 2), 7);  // laid over by the template; its tile-0 cells leave the rest

  const CGMapBorder* ns = map->borders[kBorderN];
  ASSERT_NE(ns, nullptr);
  EXPECT_EQ(map->borders[kBorderS], ns);
  EXPECT_EQ(ns->viewKind, kBorderViewWrap);
  EXPECT_EQ(ns->action, kBorderActionWrap);
  EXPECT_EQ(ns->startX, 10);
  EXPECT_EQ(ns->startY, 15);

  const CGMapBorder* e = map->borders[kBorderE];
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->viewKind, kBorderViewFill);
  EXPECT_EQ(e->fillTile, 40);
  EXPECT_EQ(e->action, kBorderActionExit);
  EXPECT_EQ(e->targetMap, 3);
  EXPECT_EQ(e->x, 5);
  EXPECT_EQ(e->y, 7);
  EXPECT_EQ(e->facing, 1);
  EXPECT_STREQ(e->message, "The road runs on.");
  EXPECT_EQ(e->collisionShift, 4);
  EXPECT_EQ(e->flags, kBorderCrFirstTurn);

  const CGMapBorder* w = map->borders[kBorderW];
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->viewKind, 0);
  EXPECT_EQ(w->action, kBorderActionExit);
  EXPECT_EQ(w->targetMap, 0);
  EXPECT_EQ(w->x, -1);
  EXPECT_EQ(w->y, 0);
  EXPECT_EQ(w->facing, 3);
  EXPECT_EQ(w->startX, 5);
  EXPECT_EQ(w->startY, 5);
  EXPECT_EQ(w->flags, kBorderDoTriggers);

  const CGMapBorder* link = map->borders[kBorderNE];
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(map->borders[kBorderSE], link);
  EXPECT_EQ(link->action, kBorderActionLink);
  EXPECT_EQ(link->targetMap, 9);
  EXPECT_EQ(link->x, -1);  // LINK reads its position unsigned
  EXPECT_EQ(link->y, 2);
  EXPECT_EQ(link->facing, 3);
  const CGMapBorder* lw = map->borders[kBorderSW];
  ASSERT_NE(lw, nullptr);
  EXPECT_EQ(lw->action, kBorderActionLinkWrap);
  EXPECT_EQ(lw->targetMap, 8);
  EXPECT_EQ(lw->x, -2);
  EXPECT_EQ(lw->y, -3);
  EXPECT_EQ(lw->facing, kNoFacing);
  EXPECT_EQ(lw->startX, 20);
  EXPECT_EQ(lw->startY, 21);
  EXPECT_EQ(map->borders[kBorderNW], nullptr);

  ASSERT_NE(map->up, nullptr);
  EXPECT_EQ(map->up->targetMap, 13);
  EXPECT_EQ(map->up->startX, 4);
  EXPECT_EQ(map->up->startY, -1);
  EXPECT_EQ(map->up->buffering, 1);
  EXPECT_EQ(map->up->exitFlag, 0);
  ASSERT_NE(map->down, nullptr);
  EXPECT_EQ(map->down->exitFlag, 1);
  EXPECT_EQ(map->down->targetMap, 0);

  // Another section of the same file.
  ASSERT_EQ(Load(11), 1) << log;
  EXPECT_EQ(map->displayType, kMapDisplayFirstPerson);
  EXPECT_EQ(Cell(*map, 0, 0), 500);
  for (const CGMapBorder* b : map->borders) EXPECT_EQ(b, map->borders[0]);
  ASSERT_NE(map->borders[0], nullptr);
  EXPECT_EQ(map->borders[0]->viewKind, kBorderViewEcho);
  EXPECT_EQ(map->up, nullptr);
}

TEST_F(MapSetTest, CRLFFilesReadTheSame) {
  WriteCells("DATA1/town.map", 4, 3, 100);
  WriteMapSet("M: 12 town ; 1 2 3\r\nB: E ; FILL 40 ; EXIT 3 5 7 1\r\nBMESSAGE: \"Go.\"\r\nGAMEDAT: g.dat\r\n");
  ASSERT_EQ(Load(12), 1) << log;
  EXPECT_EQ(map->startFacing, 3);
  ASSERT_NE(map->borders[kBorderE], nullptr);
  EXPECT_EQ(map->borders[kBorderE]->facing, 1);
  EXPECT_STREQ(map->borders[kBorderE]->message, "Go.");
  EXPECT_STREQ(map->gameDataName, "g.dat");
}

// A map set larger than the blocks it is read in: lines cut at the line length, a line that runs across blocks,
// one longer than a block, and a last line without a line end all read as the line reader gives them.
TEST_F(MapSetTest, LongFilesReadLineByLineAcrossBlocks) {
  WriteCells("DATA1/town.map", 4, 3, 100);
  WriteCells("DATA1/wrong.map", 4, 3, 700);
  // Only the first 4095 characters of a line count: the "M:" past them begins no line.
  std::string text = "# " + std::string(4093, 'x') + "M: 12 wrong\n";
  // A line that runs into the second block, whose tail there starts with "M:", is no line either.
  constexpr std::size_t kBlock = 65536;
  text += "# " + std::string(kBlock - text.size() - 2, 'y') + "M: 12 wrong " + std::string(kBlock, 'y') + "\n";
  // The section's first line starts just before a block ends.
  const std::size_t at = 3 * kBlock - 5;
  const std::size_t pad = at - text.size() - 1;
  text += std::string(pad, '#') + "\n";
  ASSERT_EQ(text.size(), at);
  text += "M: 12 town ; 1 2 3\n";
  // A message cut before its closing quote is none.
  text += "B: E ; FILL 40 ; EXIT 3 5 7 1\nBMESSAGE: \"" + std::string(5000, 'z') + "\"\n";
  text += "GAMEDAT: g.dat";
  WriteMapSet(text);
  ASSERT_EQ(Load(12), 1) << log;
  EXPECT_EQ(Cell(*map, 0, 0), 100);
  EXPECT_EQ(map->startX, 1);
  EXPECT_EQ(map->startY, 2);
  EXPECT_EQ(map->startFacing, 3);
  ASSERT_NE(map->borders[kBorderE], nullptr);
  EXPECT_EQ(map->borders[kBorderE]->fillTile, 40);
  EXPECT_EQ(map->borders[kBorderE]->message, nullptr);
  EXPECT_STREQ(map->gameDataName, "g.dat");
  // The saved copy looked for and missing leaves the text its failed load would.
  EXPECT_STREQ(GetLastErrorText(), "CBArray::Load: Failed to open file \"save\\Default1\\12.map\"");
}

// Only a line whose first word is "M:" starts a section, and its ID is read as every number of the file is:
// lines that hold "M:" elsewhere, IDs that only start like the one loaded, signs and leading zeros.
TEST_F(MapSetTest, TheSectionStartsAtTheFirstMapLineWithItsID) {
  WriteCells("DATA1/town.map", 4, 3, 100);
  WriteCells("DATA1/wrong.map", 4, 3, 700);
  struct Case {
    const char* text;
    int cell;
    const char* logged;
  };
  const Case cases[] = {
      {"BMESSAGE: \"M: 12 wrong\"\nB: N M: 12 wrong\nM: 12 town\n", 100, nullptr},
      {"#M: 12 wrong\nxM: 12 wrong\nM:12 wrong\n \t\r M: 12 town\n", 100, nullptr},
      {"M: 123 wrong\nM: 1 wrong\nM: 120 wrong\nM: 012 town\n", 100, nullptr},
      {"M: +12 town\nM: 12 wrong\n", 100, nullptr},
      {"M: 000012 town\nM: 12 wrong\n", 100, nullptr},
      {"M: 77548 wrong\nM: 12 town\n", 100, "WARNING (LoadCreateMapMS): Number out of range: 77548"},
      {"M: 65548 M: 12 town\n", 100, "ERROR (LoadCreateMapMS, M): Missing map ID"},
      {"M: -65524 wrong\nM:\nM: 12 town\n", 100, "ERROR (LoadCreateMapMS, M): Missing map ID"},
      {"M: 11 wrong\nM: 12 town ; 1 2 3\nM: 12 wrong\n", 100, nullptr},
  };
  for (const Case& c : cases) {
    WriteMapSet(c.text);
    ASSERT_EQ(Load(12), 1) << c.text << "\n" << log;
    EXPECT_EQ(Cell(*map, 0, 0), c.cell) << c.text;
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged)) << c.text << "\n" << log;
    } else {
      EXPECT_EQ(log, "") << c.text;
    }
  }
}

TEST_F(MapSetTest, TheSavedCopyWinsOverTheDataSet) {
  WriteCells("DATA1/town.map", 4, 3, 100);
  WriteCells("DATA1/7.map", 2, 2, 300);
  WriteMapSet("M: 12 town ; 1 1 0\n");
  ASSERT_EQ(Load(12), 1);
  EXPECT_EQ(Cell(*map, 0, 0), 100);

  // The game changes a cell and saves the map into the current game; the next load reads it.
  fs::create_directories(dir.Path("save/Default1"));
  const std::uint8_t changed[2] = {0x34, 0x12};
  map->cells->SetCell(changed, 2, 1);
  ASSERT_EQ(SaveMap(map.get(), 1), 1);
  EXPECT_TRUE(fs::exists(dir.Path("save/Default1/12.map")));
  ASSERT_EQ(Load(12), 1);
  EXPECT_EQ(Cell(*map, 2, 1), 0x1234);
  EXPECT_EQ(Cell(*map, 0, 0), 100);

  // A map without a section, and a data set without a map set, read their saved cells first too.
  WriteCells("save/Default1/7.map", 2, 2, 900);
  ASSERT_EQ(Load(7), 1);
  EXPECT_EQ(Cell(*map, 0, 0), 900);
  fs::remove(dir.Path("DATA1/MAPSET.dat"));
  ASSERT_EQ(Load(7), 1);
  EXPECT_EQ(Cell(*map, 0, 0), 900);
  fs::remove(dir.Path("save/Default1/7.map"));
  ASSERT_EQ(Load(7), 1);
  EXPECT_EQ(Cell(*map, 0, 0), 300);

  // A saved copy that is no map file (one byte per cell) is refused and the data set's is used.
  WriteMapSet("M: 12 town ; 1 1 0\n");
  WriteCells("save/Default1/12.map", 4, 3, 1, 1);
  ASSERT_EQ(Load(12), 1);
  EXPECT_EQ(Cell(*map, 0, 0), 100);
  EXPECT_TRUE(Logged("ERROR (LoadCreateMapMS): save\\Default1\\12.map has 1 bytes per cell, 2 expected")) << log;

  // Without a current-game folder the save is refused.
  fs::remove_all(dir.Path("save"));
  ConsoleCapture capture;
  EXPECT_EQ(SaveMap(map.get(), 1), 0);
  EXPECT_NE(capture.Take().find("ERROR (SaveMap): Could not save map save\\Default1\\12.map"), std::string::npos);
  CGMap empty;
  capture.Take();
  EXPECT_EQ(SaveMap(&empty, 1), 0);
  EXPECT_EQ(capture.Take(), "ERROR (SaveMap): Could not get map array for map 0\n");
}

TEST_F(MapSetTest, MapsWithoutCellsOrSectionFailWithTheirLines) {
  WriteMapSet("M: 12 town ; 1 1 0\nM: 20\n");
  EXPECT_EQ(Load(12), 0);
  EXPECT_TRUE(Logged("ERROR (LoadCreateMapMS, M): Could not load DATA1\\town.map")) << log;
  EXPECT_TRUE(Logged("ERROR: Could not load DATA1\\12.map")) << log;
  EXPECT_EQ(map, nullptr);
  // A section without a name reads the cells named by its ID.
  WriteCells("DATA1/20.map", 2, 2, 1);
  EXPECT_EQ(Load(20), 1) << log;
  EXPECT_EQ(Load(30), 0);
  EXPECT_TRUE(Logged("ERROR (LoadCreateMapMS): Could not load DATA1\\30.map")) << log;
  // Map files hold 16-bit cells only.
  WriteCells("DATA1/30.map", 2, 2, 1, 4);
  EXPECT_EQ(Load(30), 0);
  EXPECT_TRUE(Logged("ERROR (LoadCreateMapMS): DATA1\\30.map has 4 bytes per cell, 2 expected")) << log;
}

// A folder where the map set or a map's cells should be is refused as a file that does not open.
TEST_F(MapSetTest, FoldersInPlaceOfTheFilesAreRefused) {
  fs::create_directories(dir.Path("DATA1/MAPSET.dat"));
  WriteCells("DATA1/12.map", 2, 2, 500);
  ToggleDebugMessages();
  ConsoleCapture capture;
  const int fromMapSet = LoadCreateMapMS(&map, 1, 12);
  log = capture.Take();
  ToggleDebugMessages();
  EXPECT_EQ(fromMapSet, 0);
  EXPECT_EQ(map, nullptr);
  EXPECT_TRUE(Logged("DBG: WARNING: Could not open file: DATA1\\MAPSET.dat")) << log;
  // The map is then read from its cells alone.
  ASSERT_EQ(Load(12), 1) << log;
  EXPECT_EQ(Cell(*map, 0, 0), 500);

  fs::remove(dir.Path("DATA1/MAPSET.dat"));
  WriteMapSet("M: 12 town ; 1 1 0\n");
  fs::create_directories(dir.Path("DATA1/town.map"));
  fs::remove(dir.Path("DATA1/12.map"));
  fs::create_directories(dir.Path("DATA1/12.map"));
  EXPECT_EQ(Load(12), 0);
  EXPECT_TRUE(Logged("ERROR (LoadCreateMapMS, M): Could not load DATA1\\town.map")) << log;
  EXPECT_TRUE(Logged("ERROR: Could not load DATA1\\12.map")) << log;
  EXPECT_STREQ(GetLastErrorText(), "CBArray::Load: Failed to open file \"DATA1\\12.map\"");
}

TEST_F(MapSetTest, BadLinesArePrintedAndSkipped) {
  WriteCells("DATA1/town.map", 4, 3, 100);
  WriteCells("DATA1/big.map", 5, 3, 100);
  WriteCells("outside.map", 4, 3, 100);
  WriteMapSet(
      "M: x\n"
      "M: 12 town\n"
      "BSTART: 1 2\n"
      "BMESSAGE: \"lost\"\n"
      "BCSHIFT: 2\n"
      "DOTRIGGERS\n"
      "CRFIRSTTURN\n"
      "UDBMAP: 3\n"
      "UDBSTART: 1 1\n"
      "UDBEXIT\n"
      "UDCBUFFERING\n"
      "B: N UP ; FILL 3\n"
      "BCSHIFT:\n"
      "BCSHIFT: ALL\n"
      "DRB: Q 1 1\n"
      "DOTRIGGERS\n"
      "UDB: U X\n"
      "UDBG: Q 5\n"
      "TEMPLATE:\n"
      "TEMPLATE: ../outside\n"
      "TEMPLATE: big\n"
      "TEMPLATE: none\n"
      "GAMEDAT: /etc/passwd\n"
      "ALTSTART: 4 5\n"
      "B: S ; FILL 99999 ; EXIT 1 2 3 4\n");
  ASSERT_EQ(Load(12), 1) << log;
  const char* lines[] = {
      "ERROR (LoadCreateMapMS, M): Missing map ID",
      "ERROR (LoadCreateMapMS, BSTART): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, BMESSAGE): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, BCSHIFT): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, DOTRIGGERS): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, CRFIRSTTURN): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDBMAP): Can't set UD border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDBSTART): Can't set UD border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDBEXIT): Can't set UD border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDCBUFFERING): Can't set UD border entry; border not defined",
      "ERROR (LoadCreateMapMS, B): Invalid border UP",
      "ERROR (LoadCreateMapMS, BCSHIFT): Missing parameter",
      "ERROR (LoadCreateMapMS, BCSHIFT ALL): Missing parameter",
      "ERROR (LoadCreateMapMS, DRB): Invalid border Q",
      "ERROR (LoadCreateMapMS, UDB): Invalid UD border X",
      "ERROR (LoadCreateMapMS, UDB): Invalid UD border Q 5",
      "ERROR (LoadCreateMapMS, TEMPLATE): Missing file param",
      "ERROR (LoadCreateMapMS, TEMPLATE): Invalid file name ../outside",
      "ERROR (LoadCreateMapMS, TEMPLATE): Template dims 5 3 2 do not match 4 3 2",
      "ERROR (LoadCreateMapMS, TEMPLATE): Could not load none",
      "ERROR (LoadCreateMapMS, GAMEDAT): Invalid file name /etc/passwd",
      "WARNING (LoadCreateMapMS): Number out of range: 99999",
  };
  for (const char* line : lines) EXPECT_TRUE(Logged(line)) << line << "\n" << log;
  // The refused "DRB:" line takes the following options with it; the "B:" record before it is untouched.
  ASSERT_NE(map->borders[kBorderN], nullptr);
  EXPECT_EQ(map->borders[kBorderN]->flags, 0);
  EXPECT_EQ(map->borders[kBorderN]->viewKind, kBorderViewFill);
  EXPECT_EQ(map->borders[kBorderN]->fillTile, 3);
  EXPECT_EQ(map->borders[kBorderN]->action, 0);
  // No start: -1 and facing 255, and the border start is -1 read unsigned.
  EXPECT_EQ(map->startX, -1);
  EXPECT_EQ(map->startY, -1);
  EXPECT_EQ(map->startFacing, kNoFacing);
  const CGMapBorder* s = map->borders[kBorderS];
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->fillTile, 0);
  EXPECT_EQ(s->action, kBorderActionExit);
  EXPECT_EQ(s->facing, 4);
  EXPECT_EQ(s->startX, 65535);
  EXPECT_EQ(s->startY, 65535);
  // Two numbers: the alternate facing and the collision shift keep their values.
  EXPECT_EQ(map->altStartX, 4);
  EXPECT_EQ(map->altStartY, 5);
  EXPECT_EQ(map->altStartFacing, kNoFacing);
  EXPECT_EQ(map->collisionShift, 0);
  EXPECT_EQ(map->gameDataName, nullptr);
  ASSERT_NE(map->up, nullptr);
  EXPECT_EQ(map->down, nullptr);
  EXPECT_EQ(Cell(*map, 0, 0), 100);

  // A name that leaves the data-set folder is refused.
  WriteMapSet("M: 12 ../outside ; 1 1 0\n");
  EXPECT_EQ(Load(12), 0);
  EXPECT_TRUE(Logged("ERROR (LoadCreateMapMS, M): Invalid map name ../outside")) << log;
}

// An "M:" line reads on past a number it refuses: an out-of-range start number keeps its default, and an
// unreadable map ID goes on with the word after it.
TEST_F(MapSetTest, MapLinesReadOnPastARefusedNumber) {
  WriteCells("DATA1/town.map", 4, 3, 100);
  struct Case {
    const char* line;
    int x, y, facing;
    const char* logged;
  };
  const Case cases[] = {
      {"M: 12 town ; 70000 15 2", -1, 15, 2, "WARNING (LoadCreateMapMS): Number out of range: 70000"},
      {"M: 12 town ; 10 -40000 2", 10, -1, 2, "WARNING (LoadCreateMapMS): Number out of range: -40000"},
      {"M: 12 town ; 10 15 99999999999", 10, 15, kNoFacing,
       "WARNING (LoadCreateMapMS): Number out of range: 99999999999"},
      {"M: 12 town ; 70000 70000 3", -1, -1, 3, "WARNING (LoadCreateMapMS): Number out of range: 70000"},
      {"M: 99999 M: 12 town ; 4 5 1", 4, 5, 1, "ERROR (LoadCreateMapMS, M): Missing map ID"},
      {"M: M: 12 town ; 6 7 0", 6, 7, 0, "ERROR (LoadCreateMapMS, M): Missing map ID"},
  };
  for (const Case& c : cases) {
    WriteMapSet(std::string(c.line) + "\nFP\n");
    ASSERT_EQ(Load(12), 1) << c.line << "\n" << log;
    EXPECT_EQ(map->startX, c.x) << c.line;
    EXPECT_EQ(map->startY, c.y) << c.line;
    EXPECT_EQ(map->startFacing, c.facing) << c.line;
    EXPECT_EQ(map->displayType, kMapDisplayFirstPerson) << c.line;
    EXPECT_TRUE(Logged(c.logged)) << c.line << "\n" << log;
  }
}

// Records that fill several slots, that later lines push out of their slots, and records made elsewhere: each
// is freed once (the sanitizer build reports a leak or a second free).
TEST_F(MapSetTest, EveryRecordIsFreedOnce) {
  WriteCells("DATA1/town.map", 4, 3, 100);
  WriteMapSet(
      "M: 12 town\n"
      "B: N SW ; FILL 40\n"
      "BMESSAGE: \"one\"\n"
      "BMESSAGE: \"two\"\n"
      "B: ALL ; ECHO\n"
      "B: N ; WRAP ; WRAP\n"
      "DRB: N 1 1\n"
      "UDB: U D\n"
      "UDB: U\n"
      "UDBG: D 4\n"
      "UDBG: U EXIT\n");
  ASSERT_EQ(Load(12), 1) << log;
  EXPECT_EQ(map->borders[kBorderN]->action, kBorderActionExit);
  EXPECT_EQ(map->borders[kBorderSW]->viewKind, kBorderViewEcho);
  EXPECT_EQ(map->down->targetMap, 4);
  EXPECT_EQ(map->up->exitFlag, 1);
  EXPECT_EQ(map->up->targetMap, 0);
  map.reset();

  // One record in two slots, and one up/down record for both links.
  WriteMapSet("M: 12 town\nB: N SW ; FILL 40\nUDB: U D\n");
  ASSERT_EQ(Load(12), 1);
  EXPECT_EQ(map->borders[kBorderN], map->borders[kBorderSW]);
  EXPECT_EQ(map->borders[kBorderN]->fillTile, 40);
  EXPECT_EQ(map->up, map->down);
  map.reset();

  CGMap built;
  ASSERT_NE(built.CreateMapObjectArray(), nullptr);
  EXPECT_EQ(built.CreateMapObjectArray(), nullptr);
  built.SetMapObjectBorders(new CGMapBorder);
  built.SetMapObjectBorders(built.borders[0]);
  built.SetMapObjectBorders(new CGMapBorder);  // the first record, now in no slot, is still the map's
  built.borders[kBorderE] = new CGMapBorder;   // put in directly
  built.up = built.down = new CGMapUDBorder;
}

// Everything a load gives, records shared between slots shown by the slot that holds them first.
std::string DescribeMap(const CGMap& m) {
  std::string text = std::to_string(m.id) + " " + std::to_string(m.displayType) + " " + std::to_string(m.startX) +
                     " " + std::to_string(m.startY) + " " + std::to_string(m.startFacing) + " " +
                     std::to_string(m.altStartX) + " " + std::to_string(m.altStartY) + " " +
                     std::to_string(m.altStartFacing) + " " + std::to_string(m.collisionShift) + " " +
                     std::to_string(m.flags) + " " + (m.gameDataName ? m.gameDataName : "-") + "\n";
  for (int i = 0; i < kBorderCount; ++i) {
    const CGMapBorder* b = m.borders[i];
    text += std::to_string(i) + ": ";
    const int first = static_cast<int>(std::find(m.borders, m.borders + i, b) - m.borders);
    if (!b) {
      text += "-";
    } else if (first < i) {
      text += "as " + std::to_string(first);
    } else {
      for (int v : {int{b->viewKind}, int{b->fillTile}, int{b->action}, int{b->targetMap}, int{b->x}, int{b->y},
                    int{b->facing}, int{b->collisionShift}, int{b->startX}, int{b->startY}, int{b->flags}}) {
        text += std::to_string(v) + " ";
      }
      text += b->message ? b->message : "-";
    }
    text += "\n";
  }
  for (const CGMapUDBorder* r : {m.up, m.down}) {
    if (!r) {
      text += "no link\n";
      continue;
    }
    text += std::to_string(r->targetMap) + " " + std::to_string(r->exitFlag) + " " + std::to_string(r->buffering) +
            " " + std::to_string(r->startX) + " " + std::to_string(r->startY) + "\n";
  }
  if (m.up && m.up == m.down) text += "one link\n";
  text += std::to_string(m.cells->Width()) + "x" + std::to_string(m.cells->Height()) + " " +
          std::to_string(ReadMapCell(m.cells.get(), 0, 0)) + " " +
          std::to_string(ReadMapCell(m.cells.get(), m.cells->Width() - 1, m.cells->Height() - 1));
  return text;
}

// A map loaded again from an unchanged map-set file gives what the first load read; a change to the file in
// place or by a new file put in its place, a saved copy come or gone, and lines that print or read other
// files are all seen at the next load.
TEST_F(MapSetTest, MapsLoadedAgainFollowEveryChange) {
  WriteCells("DATA1/town.map", 4, 3, 100);
  WriteCells("DATA1/mask.map", 4, 3, 0, 2, 0);
  const std::string section =
      "M: 11 other ; 1 1 0\n"
      "B: ALL ; ECHO ; WRAP\n"
      "M: 12 town ; 10 15 2\n"
      "B: N S ; WRAP ; WRAP\n"
      "B: E ; FILL 40 ; EXIT 3 5 7 1\n"
      "BMESSAGE: \"The road runs on.\"\n"
      "BCSHIFT: 4\n"
      "DRB: W 5 5\n"
      "B: NE SE ; ECHO ; LINK 9 65535 2 3\n"
      "UDB: U D\n"
      "UDBMAP: 13\n"
      "UDBSTART: 4 -1\n"
      "ALTSTART: 2 3 1\n"
      "GAMEDAT: townmap.dat\n"
      "FP\n"
      "DR\n";
  WriteMapSet(section);
  // Files younger than a clock tick or two are read at every load.
  const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); };
  settle();
  ASSERT_EQ(Load(12), 1) << log;
  const std::string read = DescribeMap(*map);
  EXPECT_NE(map->borders[kBorderE]->message, nullptr);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(Load(12), 1) << log;
    EXPECT_EQ(log, "");
    EXPECT_EQ(DescribeMap(*map), read) << round;
  }
  // A map without a section of its own, kept too.
  WriteCells("DATA1/30.map", 2, 2, 700);
  ASSERT_EQ(Load(30), 1) << log;
  ASSERT_EQ(Load(30), 1) << log;
  EXPECT_EQ(Cell(*map, 0, 0), 700);

  // The same length written in place, then again at once.
  std::string changed = section;
  changed.replace(changed.find("10 15 2"), 7, "11 15 2");
  WriteMapSet(changed);
  ASSERT_EQ(Load(12), 1) << log;
  EXPECT_EQ(map->startX, 11);
  changed.replace(changed.find("11 15 2"), 7, "12 15 2");
  WriteMapSet(changed);
  ASSERT_EQ(Load(12), 1) << log;
  EXPECT_EQ(map->startX, 12);

  // A settled file of the same length put in its place.
  changed.replace(changed.find("12 15 2"), 7, "13 15 2");
  dir.Write("DATA1/next.dat", changed);
  settle();
  ASSERT_EQ(Load(12), 1) << log;
  EXPECT_EQ(map->startX, 12);
  fs::rename(dir.Path("DATA1/next.dat"), dir.Path("DATA1/MAPSET.dat"));
  ASSERT_EQ(Load(12), 1) << log;
  EXPECT_EQ(map->startX, 13);

  // The cells are loaded at every load: a saved copy that comes or goes, and cells that go.
  settle();
  ASSERT_EQ(Load(12), 1) << log;
  WriteCells("save/Default1/12.map", 4, 3, 900);
  ASSERT_EQ(Load(12), 1) << log;
  EXPECT_EQ(Cell(*map, 0, 0), 900);
  EXPECT_EQ(map->startX, 13);
  fs::remove(dir.Path("save/Default1/12.map"));
  ASSERT_EQ(Load(12), 1) << log;
  EXPECT_EQ(Cell(*map, 0, 0), 100);
  fs::rename(dir.Path("DATA1/town.map"), dir.Path("DATA1/gone.map"));
  EXPECT_EQ(Load(12), 0);
  EXPECT_TRUE(Logged("ERROR (LoadCreateMapMS, M): Could not load DATA1\\town.map")) << log;
  EXPECT_TRUE(Logged("ERROR: Could not load DATA1\\12.map")) << log;
  fs::rename(dir.Path("DATA1/gone.map"), dir.Path("DATA1/town.map"));
  fs::remove(dir.Path("DATA1/30.map"));
  EXPECT_EQ(Load(30), 0);
  EXPECT_TRUE(Logged("ERROR (LoadCreateMapMS): Could not load DATA1\\30.map")) << log;

  // A reading that printed prints again; a template is laid over the cells again, as its file now holds.
  WriteMapSet(section + "M: 14 town\nBMESSAGE: \"none\"\nM: 15 town\nTEMPLATE: mask\n");
  settle();
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(Load(14), 1);
    EXPECT_TRUE(Logged("ERROR (LoadCreateMapMS, BMESSAGE): Can't set border entry; border not defined")) << log;
    ASSERT_EQ(Load(15), 1) << log;
    EXPECT_EQ(Cell(*map, 1, 2), round == 0 ? 109 : 7) << round;
    CBArray mask;
    ASSERT_EQ(mask.Load(dir.Path("DATA1/mask.map").c_str()), 1);
    const std::uint8_t v[2] = {7, 0};
    mask.SetCell(v, 1, 2);
    ASSERT_EQ(mask.Save(dir.Path("DATA1/mask.map").c_str()), 1);
  }
}

// A map loaded again is read from its section's lines alone: each section ends there as it did in the file,
// whether its lines end in CRLF, cross a block of the file, are cut at the line bound, or end the file without
// a line end, and the next map's line is indented.
TEST_F(MapSetTest, SectionsLoadedAgainEndWhereTheFileEndedThem) {
  WriteCells("DATA1/town.map", 4, 3, 100);
  WriteCells("DATA1/mask.map", 4, 3, 0, 2, 0);
  std::string text = std::string("#").append(65536 - 12, 'p').append("\n");
  text += "M: 12 town ; 10 15 2\r\nB: N S ; WRAP ; WRAP\r\n\r\n# a note\r\nBMESSAGE: \"Crossed.\"\r\n";
  text += "  M: 13 town ; 1 2 3\nB: ALL ; FILL 40 ; WRAP\nBMESSAGE: \"";
  text.append(5000, 'x').append("\"\n");
  text += "BSTART: 3 4\n\tM: 99 other\nBSTART: 9 9\n";
  text += "M: 14 town\nTEMPLATE: mask\nUDB: D\nUDBMAP: 20\n";
  text += "M: 15 town ; 5 5 1\nDR\nGAMEDAT: g.dat\nALTSTART: 1 1 2";
  WriteMapSet(text);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  for (int id = 12; id <= 15; ++id) {
    ASSERT_EQ(Load(static_cast<std::uint16_t>(id)), 1) << log;
    EXPECT_EQ(log, "") << id;
    const std::string read = DescribeMap(*map);
    ASSERT_EQ(Load(static_cast<std::uint16_t>(id)), 1) << log;
    EXPECT_EQ(log, "") << id;
    EXPECT_EQ(DescribeMap(*map), read) << id;
  }
  EXPECT_EQ(map->borders[kBorderN], nullptr);
  EXPECT_EQ(map->altStartFacing, 2);
}

TEST_F(MapSetTest, TheSampleMapsFitTheSampleTileSet) {
  dir.CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
  std::unique_ptr<CTileSet> tiles;
  ASSERT_EQ(LoadDataSetTS(1, nullptr, &tiles), 1);
  auto has = [&tiles](int id) {
    CTile* tile = nullptr;
    return tiles->Find(static_cast<std::uint16_t>(id), &tile) == 1;
  };

  ASSERT_EQ(Load(1), 1) << log;
  EXPECT_EQ(log, "");
  std::unique_ptr<CGMap> vale = std::move(map);
  ASSERT_EQ(Load(2), 1) << log;
  EXPECT_EQ(log, "");
  std::unique_ptr<CGMap> town = std::move(map);

  for (const CGMap* m : {vale.get(), town.get()}) {
    ASSERT_GE(m->startX, 0);
    ASSERT_GE(m->startY, 0);
    for (int y = 0; y < m->cells->Height(); ++y) {
      for (int x = 0; x < m->cells->Width(); ++x) {
        EXPECT_TRUE(has(Cell(*m, x, y))) << m->id << ": " << x << "," << y;
      }
    }
  }
  // The vale: the lake beyond its edges, and its east side links to the town's west gate, on the start's row.
  const CGMapBorder* fill = vale->borders[kBorderN];
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->viewKind, kBorderViewFill);
  EXPECT_TRUE(has(fill->fillTile));
  const CGMapBorder* gate = vale->borders[kBorderE];
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->action, kBorderActionLink);
  EXPECT_EQ(gate->targetMap, town->id);
  EXPECT_EQ(gate->x, 0);
  EXPECT_EQ(gate->y, town->startY);
  EXPECT_EQ(gate->facing, 1);
  EXPECT_EQ(Cell(*town, gate->x, gate->y), Cell(*town, town->startX, town->startY));
  ASSERT_NE(gate->message, nullptr);
  // The town wraps north and south; its west gate links back to the vale's east edge, onto its own grass.
  EXPECT_EQ(town->borders[kBorderN]->viewKind, kBorderViewWrap);
  EXPECT_EQ(town->borders[kBorderS]->action, kBorderActionWrap);
  const CGMapBorder* back = town->borders[kBorderW];
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->action, kBorderActionLink);
  EXPECT_EQ(back->targetMap, vale->id);
  EXPECT_EQ(back->x, vale->cells->Width() - 1);
  EXPECT_EQ(back->facing, 3);
  EXPECT_EQ(Cell(*vale, back->x, back->y), Cell(*vale, vale->startX, vale->startY));
}

}  // namespace
