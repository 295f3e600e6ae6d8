// The stacking-order file's folder forms: "qmstack<map>.dat" of the current map, in a folder or the current game.
#include "data/qmap_stack_order.h"

#include <gtest/gtest.h>

#include <string>

#include "data/game_map_state.h"
#include "data/qmap.h"
#include "framework/pointer_lists.h"
#include "graphics/map_set.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

// A map of no objects whose cell 1 1 holds two entries: its stack is never recorded, and a block naming
// them finds no object to show.
class QMapStackFolderTest : public ::testing::Test {
 protected:
  QMapStackFolderTest() {
    empty_.Init(0);
    map_.id = 5;
    game_.dataSet = 2;
    game_.map = &map_;
    game_.qmap = &qmap_;
    game_.creatures = game_.vehicles = game_.locations = game_.items = &empty_;
    EXPECT_EQ(qmap_.SetupQMap(4, 4, 4), 1);
    qmap_.AddQMapEntry(1, 1, 4, 1);
    qmap_.AddQMapEntry(1, 1, 4, 2);
  }
  CVPList empty_;
  CGMap map_;
  CQMap qmap_;
  CGameMapState game_;
};

TEST_F(QMapStackFolderTest, TheFileOfTheCurrentMapIsFoundInTheFolderAndInTheCurrentGame) {
  WorkFolder work;
  const char* const kStale = "STACK: 1 1\nE: 4 7 0\n";
  struct Case {
    const char* file;  // where the forms below look, from the working folder
    int (*save)(const CGameMapState&, const std::string&);
    int (*load)(const CGameMapState&, const std::string&);
  } cases[] = {
      {"save/Default2/qmstack5.dat", [](const CGameMapState& g, const std::string&) { return SaveQMapStackOrder(g); },
       [](const CGameMapState& g, const std::string&) { return LoadQMapStackOrder(g); }},
      {"stage/qmstack5.dat",
       [](const CGameMapState& g, const std::string& f) { return SaveQMapStackOrderToFolder(g, f.c_str()); },
       [](const CGameMapState& g, const std::string& f) { return LoadQMapStackOrderFromFolder(g, f.c_str()); }},
  };
  for (const Case& c : cases) {
    const std::string folder = work.Path("stage");
    work.Write(c.file, kStale);
    ConsoleCapture capture;
    // The stale block is read from that file, and skipped.
    EXPECT_EQ(c.load(game_, folder), 1) << c.file;
    EXPECT_NE(capture.Take().find("WARNING (LoadQMapStackOrder): Cell 1 1"), std::string::npos) << c.file;
    // With nothing to record the save deletes it.
    EXPECT_EQ(c.save(game_, folder), 1) << c.file;
    EXPECT_EQ(work.Read(c.file), "<missing>") << c.file;
  }
  ConsoleCapture capture;
  game_.map = nullptr;
  EXPECT_EQ(SaveQMapStackOrder(game_), 0);
  EXPECT_EQ(LoadQMapStackOrder(game_), 0);
  EXPECT_EQ(capture.Take().rfind("ERROR (SaveQMapStackOrder): No current map", 0), 0u);
}

}  // namespace
