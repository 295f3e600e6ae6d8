// The game's revert list: run-time changes undone at the next map load unless kept for one load, and a change
// that cannot be undone never stops a load.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/revert_list.h"
#include "world/map_files_fixture.h"

namespace worldtest {
namespace {

class GameRevertListTest : public MapFilesTest {
 protected:
  void SetUp() override {
    MapFilesTest::SetUp();
    AddMap(3, 4, 4, 1, 1);
    AddMap(4, 4, 4, 1, 1);
    ASSERT_EQ(game.LoadMap(3), 1);
  }
  // Water becomes terrain 9 for the rest of the map, as a script's tile command would make it.
  void ChangeWater() {
    int slot = -1;
    ASSERT_EQ(tiles.FindIDIndex(kWater, &slot), 1);
    CTCRevSavedTile old(tiles.GetAt(slot));
    ASSERT_EQ(tiles.RemoveAt(slot, 0), 1);
    CTile* changed = frametest::MakeTile({kWater}, kBlockingUnblocked);
    changed->terrain = 9;
    ASSERT_EQ(tiles.SetAt(slot, kWater, changed), 1);
    Record(kTCRevTile, kWater, kTCRevRestore, std::move(old));
  }
  void Record(std::uint8_t kind, std::uint16_t id, std::uint8_t type, CTCRevSaved saved = {}) {
    ASSERT_EQ(game.CreateTCRevList(), 1);
    auto entry = std::make_unique<CGTCRevEntry>();
    entry->kind = kind;
    entry->id = id;
    entry->revertType = type;
    entry->saved = std::move(saved);
    ASSERT_EQ(AddTCRevEntry(game.revertList.get(), &entry), 1);
  }
  std::uint16_t WaterTerrain() const {
    CTile* tile = nullptr;
    return tiles.Find(kWater, &tile) && tile ? tile->terrain : 0;
  }
};

TEST_F(GameRevertListTest, ATileChangedOnOneMapIsBackOnTheNext) {
  ChangeWater();
  ASSERT_EQ(WaterTerrain(), 9);
  ConsoleCapture capture;
  ASSERT_EQ(game.GoToMap(4, -1, -1, 1), 1);
  EXPECT_EQ(WaterTerrain(), kWaterTerrain);
  EXPECT_EQ(game.revertList, nullptr);
  // With nothing recorded every playback answers 1 and says nothing.
  EXPECT_EQ(game.CGProcessTCRevList(), 1);
  ASSERT_EQ(game.GoToMap(3, -1, -1, 1), 1);
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(GameRevertListTest, TheKeepBitSparesTheChangesForOneLoad) {
  ChangeWater();
  game.mapOptionFlags |= kMapOptionKeepRevertList;
  ASSERT_EQ(game.LoadMap(4), 1);
  EXPECT_EQ(WaterTerrain(), 9);
  EXPECT_EQ(game.mapOptionFlags & kMapOptionKeepRevertList, 0);
  ASSERT_EQ(game.LoadMap(3), 1);
  EXPECT_EQ(WaterTerrain(), kWaterTerrain);
}

TEST_F(GameRevertListTest, AnEntryThatCannotBeUndoneStaysAndBlocksNoLoad) {
  // No first-person display: a vector frame's entry has no table to go back into.
  Record(kTCRevVFrame, 6, kTCRevRestore, std::make_unique<CVFrame>());
  ChangeWater();
  for (std::uint16_t id : {4, 3}) {
    ConsoleCapture capture;
    ASSERT_EQ(game.GoToMap(id, -1, -1, 1), 1) << id;
    EXPECT_EQ(game.map->id, id);
    EXPECT_NE(capture.Take().find("ERROR (ProcessTCRevList): Missing"), std::string::npos) << id;
    ASSERT_NE(game.revertList, nullptr);
    EXPECT_NE(game.revertList->Find(1), nullptr);
  }
  EXPECT_EQ(WaterTerrain(), kWaterTerrain);
}

TEST_F(GameRevertListTest, PlaybackNeedsTheOverheadFramesAndCreatingTwiceKeepsTheList) {
  ASSERT_EQ(game.CreateTCRevList(), 1);
  CVPList* list = game.revertList.get();
  ASSERT_EQ(game.CreateTCRevList(), 1);
  EXPECT_EQ(game.revertList.get(), list);
  EXPECT_EQ(list->GetCount(), kTCRevListGrowth);
  CMDisplay bare;
  game.overheadDisplay = &bare;
  ConsoleCapture capture;
  EXPECT_EQ(game.CGProcessTCRevList(), 0);
  EXPECT_EQ(capture.Take(), "ERROR (CGProcessTCRevList): Could not get frameset\n");
  EXPECT_EQ(game.revertList.get(), list);
  game.overheadDisplay = &display;
  EXPECT_EQ(game.CGProcessTCRevList(), 1);
  EXPECT_EQ(game.revertList, nullptr);
}

}  // namespace
}  // namespace worldtest
