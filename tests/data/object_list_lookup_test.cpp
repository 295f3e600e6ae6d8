// Map object lists: the places the current map's lists are looked for, in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "data/map_game_data.h"
#include "data/object_lists.h"
#include "graphics/map_set.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

struct ListDeleter {
  char letter;
  void operator()(CVPList* list) const { FreeObjectList(list, letter); }
};
using ListPtr = std::unique_ptr<CVPList, ListDeleter>;

class ObjectListLookupTest : public ::testing::Test {
 protected:
  WorkFolder dir_;
};

// The places a map's list comes from, first found first: the buffer group (only with folder buffering), the
// current game, the data set, then an empty list of the default size. Locations come from the data set alone.
TEST_F(ObjectListLookupTest, MapListsAreLookedForInOrder) {
  CGMap map;
  map.id = 4;
  CGMapGameData data;
  CGameMapState game;
  game.dataSet = 1;
  game.map = &map;
  game.gameData = &data;
  game.bufferGroup = 2;
  game.defaultListSize = 9;
  struct Case {
    bool buffer, saved, dataSet, folderBuffering;
    int capacity;
  };
  const Case cases[] = {
      {true, true, true, true, 5},   {false, true, true, true, 4}, {true, true, true, false, 4},
      {true, false, true, false, 3}, {false, false, true, true, 3}, {false, false, false, true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    std::filesystem::remove_all(dir_.Path("save"));
    std::filesystem::remove(dir_.Path("DATA1/map4.dat"));
    if (c.buffer) dir_.Write("save/Buffer2/map4.dat", "VORANTHIELKOSS DATA V1\nCLIST: 5\nEND\n");
    if (c.saved) dir_.Write("save/Default1/map4.dat", "VORANTHIELKOSS DATA V1\n\nFOOD: 1\n\nCLIST: 4\nEND\n");
    if (c.dataSet) dir_.Write("DATA1/map4.dat", "VORANTHIELKOSS DATA V1\nCLIST: 3\nEND\nLLIST: 7\nEND\n");
    data.fBuffer = c.folderBuffering ? 1 : 0;
    CVPList* list = nullptr;
    ConsoleCapture capture;
    ASSERT_EQ(LoadMapObjectList(&game, &list, 'C'), 1);
    ListPtr owned(list, ListDeleter{'C'});
    EXPECT_EQ(list->GetCount(), c.capacity);
    CVPList* locations = nullptr;
    ASSERT_EQ(LoadMapObjectList(&game, &locations, 'L'), 1);
    ListPtr ownedLocations(locations, ListDeleter{'L'});
    EXPECT_EQ(locations->GetCount(), c.dataSet ? 7 : 9);
    EXPECT_EQ(capture.Take(), "");
  }
  // A saved copy of the head alone has no section: the data set's list is taken.
  dir_.Write("save/Default1/map4.dat", "VORANTHIELKOSS DATA V1\n\nFOOD: 1\n\n");
  dir_.Write("DATA1/map4.dat", "CLIST: 3\nEND\n");
  CVPList* list = nullptr;
  ASSERT_EQ(LoadMapObjectList(&game, &list, 'C'), 1);
  ListPtr owned(list, ListDeleter{'C'});
  EXPECT_EQ(list->GetCount(), 3);
  // A map that names its own file is read from it; a name that leaves the data set is refused.
  dir_.Write("DATA1/cavern.dat", "LLIST: 2\nEND\n");
  map.gameDataName = strdup("cavern");
  CVPList* locations = nullptr;
  ASSERT_EQ(LoadMapDataObjectList(&game, &locations, 'L'), 1);
  ListPtr ownedLocations(locations, ListDeleter{'L'});
  EXPECT_EQ(locations->GetCount(), 2);
  std::free(map.gameDataName);
  map.gameDataName = strdup("../cavern");
  ConsoleCapture capture;
  CVPList* refused = nullptr;
  ASSERT_EQ(LoadMapDataObjectList(&game, &refused, 'L'), 1);
  ListPtr ownedRefused(refused, ListDeleter{'L'});
  EXPECT_EQ(refused->GetCount(), 9);
  EXPECT_EQ(capture.Take(), "ERROR (LoadObjectListFromDataFile): Invalid file name ../cavern\n");
  // Without a current map there is nothing to look for.
  CGameMapState none;
  EXPECT_EQ(LoadMapObjectList(&none, &refused, 'C'), 0);
  EXPECT_EQ(capture.Take(), "ERROR (LoadMapObjectList): No current map\n");
}

}  // namespace
