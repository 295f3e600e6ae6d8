// Space locations: the file "space.dat" and the lookups by map and by coordinates.
#include "data/space_locations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/console.h"
#include "support/console_capture.h"
#include "support/work_folder.h"

namespace {

struct ListDeleter {
  void operator()(CVPList* list) const { FreeSpaceDefs(list); }
};
using SpaceListPtr = std::unique_ptr<CVPList, ListDeleter>;

// Works in a fresh folder, because the loader finds its file through "DATA%d".
class SpaceLocationsTest : public ::testing::Test {
 protected:
  // The list the loader gives for text (null when it gives none), and what it printed in *printed.
  SpaceListPtr Load(const std::string& text, std::string* printed) {
    dir_.Write("DATA1/space.dat", text);
    ConsoleCapture capture;
    SpaceListPtr list(LoadSpaceDefsFile(1));
    *printed = capture.Take();
    return list;
  }

  WorkFolder dir_;
};

const CGSpaceLoc* At(const CVPList* list, int position) { return static_cast<const CGSpaceLoc*>(list->Find(position)); }

TEST_F(SpaceLocationsTest, ReadsEveryPlaceAndSkipsShortLines) {
  std::string printed;
  SpaceListPtr list = Load(
      "VORANTHIELKOSS DATA V1\r\n"
      "# x y z kind \"name\" map\r\n"
      "LIST: 6\r\n"
      "E: 10 -20 30 1 \"Pale Moon\" 4\r\n"
      "E: 5 5\r\n"  // only two numbers: dropped, the places after it still load
      "E: 1 2 3\n"  // no kind: dropped too
      "E: -7 0 99 2 \"<NULL>\" 65537\n"
      "/* a comment block\n"
      "E: 1 1 1 9\n"
      "*/\n"
      "NOTE: E: 8 8 8 8 a line of another key is skipped whole\n"
      "E: 10 -20 30 2 \"Ember\"\n"  // the same coordinates as the first place
      "E: 0 0 0 1\n",               // no name, no map
      &printed);
  EXPECT_EQ(printed, "");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 6);
  EXPECT_EQ(list->CountUsed(), 4);

  const CGSpaceLoc* moon = At(list.get(), 1);
  ASSERT_NE(moon, nullptr);
  EXPECT_EQ(moon->x, 10);
  EXPECT_EQ(moon->y, -20);
  EXPECT_EQ(moon->z, 30);
  EXPECT_EQ(moon->kind, kSpaceLocOrbit);
  EXPECT_STREQ(moon->name.get(), "Pale Moon");
  EXPECT_EQ(moon->mapID, 4);

  const CGSpaceLoc* nameless = At(list.get(), 2);
  ASSERT_NE(nameless, nullptr);
  EXPECT_EQ(nameless->x, -7);
  EXPECT_EQ(nameless->kind, kSpaceLocCollision);
  EXPECT_EQ(nameless->name.get(), nullptr);
  EXPECT_EQ(nameless->mapID, 1);

  const CGSpaceLoc* ember = At(list.get(), 3);
  ASSERT_NE(ember, nullptr);
  EXPECT_STREQ(ember->name.get(), "Ember");
  EXPECT_EQ(ember->mapID, 0);

  // A short line keeps its place with an empty name and map 0.
  const CGSpaceLoc* bare = At(list.get(), 4);
  ASSERT_NE(bare, nullptr);
  EXPECT_STREQ(bare->name.get(), "");
  EXPECT_EQ(bare->mapID, 0);
  EXPECT_EQ(At(list.get(), 5), nullptr);

  // Two places at the same coordinates: the first in the file is found.
  EXPECT_EQ(FindSpaceLocAt(list.get(), 10, -20, 30), moon);
  EXPECT_EQ(FindSpaceLocAt(list.get(), 0, 0, 0), bare);
  EXPECT_EQ(FindSpaceLocAt(list.get(), 10, -20, 31), nullptr);
  EXPECT_EQ(FindSpaceLocAt(list.get(), 5, 5, 0), nullptr);
  EXPECT_EQ(FindSpaceLocByMap(list.get(), 4), moon);
  EXPECT_EQ(FindSpaceLocByMap(list.get(), 1), nameless);
  EXPECT_EQ(FindSpaceLocByMap(list.get(), 0), ember);
  EXPECT_EQ(FindSpaceLocByMap(list.get(), 2), nullptr);
}

TEST_F(SpaceLocationsTest, MorePlacesThanPositionsLoadNothing) {
  std::string printed;
  const std::string two = "LIST: 2\nE: 1 1 1 1 \"A\" 1\nE: 2 2 2 1 \"B\" 2\n";
  SpaceListPtr list = Load(two + "E: 3 3\n", &printed);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->CountUsed(), 2);
  list = Load(two + "E: 3 3 3 1 \"C\" 3\n", &printed);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(printed, "ERROR (LoadSpaceDefs): More places than the list's 2 positions\n");
  list = Load("LIST: 0\nE: 3 3 3 1\n", &printed);
  EXPECT_EQ(list, nullptr);
}

TEST_F(SpaceLocationsTest, NoListWithoutAGoodListLine) {
  struct Case {
    const char* text;
    const char* printed;
  };
  const Case cases[] = {
      {"E: 1 1 1 1 \"A\" 1\n", "ERROR (LoadSpaceDefs): Could not create list\n"},
      {"LIST: many\n", "ERROR (LoadSpaceDefs): Could not create list\n"},
      // The count sizes nothing before it is known to be in range.
      {"LIST: 65536\n",
       "ERROR (CDataFileReader::LoadCreateVPList): Invalid list size 65536\n"
       "ERROR (LoadSpaceDefs): Could not create list\n"},
      {"LIST: -1\n",
       "ERROR (CDataFileReader::LoadCreateVPList): Invalid list size -1\n"
       "ERROR (LoadSpaceDefs): Could not create list\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string printed;
    EXPECT_EQ(Load(c.text, &printed), nullptr);
    EXPECT_EQ(printed, c.printed);
  }
}

TEST_F(SpaceLocationsTest, AMissingFileIsADebugWarning) {
  ConsoleCapture capture;
  EXPECT_EQ(LoadSpaceDefsFile(1), nullptr);
  EXPECT_EQ(capture.Take(), "");
  ToggleDebugMessages();
  EXPECT_EQ(LoadSpaceDefsFile(1), nullptr);
  ToggleDebugMessages();
  EXPECT_EQ(capture.Take(), "DBG: Loading space locations\nDBG: WARNING: Could not open file: DATA1/space.dat\n");
}

TEST_F(SpaceLocationsTest, ANameIsBoundedByItsLine) {
  std::string printed;
  SpaceListPtr list = Load("LIST: 1\nE: 1 2 3 1 \"" + std::string(10000, 'n') + "\" 5\n", &printed);
  ASSERT_NE(list, nullptr);
  const CGSpaceLoc* place = At(list.get(), 1);
  ASSERT_NE(place, nullptr);
  EXPECT_LT(std::string(place->name.Show()).size(), 4096u);
}

TEST(SpaceLocationLookupTest, NoListFindsNothing) {
  EXPECT_EQ(FindSpaceLocByMap(nullptr, 1), nullptr);
  EXPECT_EQ(FindSpaceLocAt(nullptr, 0, 0, 0), nullptr);
  FreeSpaceDefs(nullptr);
  CGSpaceLoc place;
  place.name.Set("Ember");
  place.kind = 2;
  DestroySpaceLoc(&place);
  EXPECT_EQ(place.name.get(), nullptr);
  InitSpaceLoc(&place);
  EXPECT_EQ(place.kind, 0);
}

}  // namespace
