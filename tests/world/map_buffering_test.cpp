// Leaving a map: when the game would be saved and the map buffered, maps held in memory and in their group's
// folder, and the end of a group's buffers.
#include <gtest/gtest.h>

#include <string>

#include "framework/files.h"
#include "world/map_files_fixture.h"

namespace worldtest {
namespace {

class MapBufferingTest : public MapFilesTest {
 protected:
  bool Buffered(std::uint16_t mapId) const {
    int slot = -1;
    return game.bufferedMaps && game.bufferedMaps->FindPos(mapId, &slot) == 1;
  }
};

TEST_F(MapBufferingTest, AMemoryBufferedMapComesBackAsItWasLeftThoughItsFilesAreGone) {
  AddMap(3, 8, 6, 1, 1);
  AddMap(4, 8, 6, 1, 1);
  WriteMapData(3, "GROUP: 3\nMBUFFER: 1\nCLIST: 4\nC: 0 1 2 2; 4 0 HOSTILE\nEND\n");
  WriteMapData(4, "GROUP: 3\n");
  AddCreatureDef(1, kFigure);
  ASSERT_EQ(game.LoadMap(3), 1);
  auto* creature = static_cast<CGCreatureObj*>(game.creatureObjs->Find(1));
  ASSERT_NE(creature, nullptr);
  creature->x = 5;
  creature->y = 4;
  ASSERT_EQ(game.SetObjectOverlayAndQMap(5, 4, kFigure, kFigure, kObjectKindCreature, 1), 1);
  // The game's borrowed pointers forget the creatures that leave with the map, and only those.
  CGItemObj elsewhere;
  game.currentCreature = creature;
  game.scriptTarget.SetItem(&elsewhere);
  game.scriptContextFlags = 1;  // the command's targets outlive the load
  ASSERT_EQ(game.GoToMap(4, -1, -1, 1), 1);
  EXPECT_EQ(game.currentCreature, nullptr);
  EXPECT_EQ(game.scriptTarget.GetItem(), &elsewhere);
  game.scriptTarget.Clear();
  EXPECT_TRUE(Buffered(3));
  EXPECT_EQ(game.creatureObjs->Find(1), nullptr);  // map 4's list
  std::filesystem::remove(dir.Path("DATA1/map3.dat"));
  std::filesystem::remove(dir.Path("DATA1/m3.map"));
  game.controlledExit = 1;  // left through a location
  ASSERT_EQ(game.GoToMap(3, 2, 2, 1), 1);
  EXPECT_FALSE(Buffered(3));
  EXPECT_NE(game.mapOptionFlags & kMapOptionFromBuffer, 0);
  EXPECT_EQ(game.controlledExit, 0);
  EXPECT_EQ(game.creatureObjs->Find(1), creature);
  EXPECT_EQ(creature->x, 5);
  EXPECT_EQ(creature->y, 4);
  const CQMapNode* entry = game.GetQMapObjAtPos(5, 4, kObjectKindCreature, 0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->index, 1);
  EXPECT_EQ(OverlayAt(5, 4), kFigure);
  EXPECT_EQ(game.RedrawAll(), 1);
}

TEST_F(MapBufferingTest, AMapOfAnotherGroupEndsTheGroupsBuffersInMemoryAndOnDisk) {
  AddMap(3, 6, 4, 1, 1);
  AddMap(5, 6, 4, 1, 1);
  AddMap(6, 6, 4, 1, 1);
  WriteMapData(3, "GROUP: 3\nMBUFFER: 1\n");
  WriteMapData(5, "GROUP: 3\nFBUFFER: 1\nCLIST: 4\nC: 0 1 2 2; 4 0 HOSTILE\nEND\n");
  WriteMapData(6, "GROUP: 4\n");
  ASSERT_EQ(game.LoadMap(5), 1);
  EXPECT_TRUE(Exists("save/Buffer3"));
  static_cast<CGCreatureObj*>(game.creatureObjs->Find(1))->x = 4;
  ASSERT_EQ(game.GoToMap(3, -1, -1, 1), 1);
  EXPECT_TRUE(Exists("save/Buffer3/map5.dat"));
  // Map 5 comes back from its group's folder, where its creature moved.
  ASSERT_EQ(game.GoToMap(5, -1, -1, 1), 1);
  EXPECT_EQ(static_cast<CGCreatureObj*>(game.creatureObjs->Find(1))->x, 4);
  EXPECT_TRUE(Buffered(3));
  ASSERT_EQ(game.GoToMap(6, -1, -1, 1), 1);
  EXPECT_FALSE(Buffered(3));
  EXPECT_FALSE(Exists("save/Buffer3"));
  EXPECT_EQ(game.bufferGroup, 4);
  EXPECT_EQ(game.groupFolder, 0);
}

// The group is entered through a map without FBUFFER: the folder is made when its first FBUFFER map is loaded,
// and the copy an earlier game left there is not taken for the map's state.
TEST_F(MapBufferingTest, AGroupsFolderIsMadeForItsFirstFolderBufferedMap) {
  AddMap(3, 6, 4, 1, 1);
  AddMap(5, 6, 4, 1, 1);
  WriteMapData(3, "GROUP: 3\n");
  WriteMapData(5, "GROUP: 3\nFBUFFER: 1\nCLIST: 4\nC: 0 1 2 2; 4 0 HOSTILE\nEND\n");
  WriteMapFile("save/Buffer3/map5.dat", "CLIST: 4\nC: 0 1 3 1; 4 0 HOSTILE\nEND\n");
  ASSERT_EQ(game.LoadMap(3), 1);
  EXPECT_EQ(game.groupFolder, 0);
  ASSERT_EQ(game.GoToMap(5, -1, -1, 1), 1);
  EXPECT_EQ(game.groupFolder, 1);
  EXPECT_EQ(static_cast<CGCreatureObj*>(game.creatureObjs->Find(1))->x, 2) << "the stale copy was read";
  static_cast<CGCreatureObj*>(game.creatureObjs->Find(1))->x = 4;
  ASSERT_EQ(game.GoToMap(3, -1, -1, 1), 1);
  ASSERT_EQ(game.GoToMap(5, -1, -1, 1), 1);
  EXPECT_EQ(static_cast<CGCreatureObj*>(game.creatureObjs->Find(1))->x, 4);
}

TEST_F(MapBufferingTest, LeavingSavesAndBuffersByTheMapsSettingsAndTheKindOfExit) {
  AddMap(3, 6, 4, 1, 1);
  WriteMapData(3, "GROUP: 3\nMBUFFER: 1\n");
  struct Case {
    std::uint8_t useCBuffering, controlled, save;
    int forceSave, wouldSave, buffered;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 1, 1}, {0, 1, 1, 0, 1, 1}, {0, 1, 0, 1, 0, 1},
      {1, 0, 1, 0, 1, 0}, {1, 1, 1, 0, 0, 1}, {1, 1, 1, 1, 1, 1}, {1, 0, 0, 1, 0, 0},
      {2, 0, 1, 0, 1, 1}, {2, 1, 1, 0, 0, 1}, {2, 1, 0, 1, 0, 1}, {2, 0, 0, 0, 0, 1},
  };
  ASSERT_EQ(game.LoadMap(3), 1);
  ASSERT_EQ(game.CreatePC("missing.dat"), 1);
  // Leaving saves the whole game, which needs the state file's writer; without it every save fails, and a
  // failed save must stop the map change.
  ConsoleCapture capture;
  const bool savable = game.SaveCurrentGame() == 1;
  capture.Take();
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.useCBuffering) + std::to_string(c.controlled) +
                             std::to_string(c.save) + std::to_string(c.forceSave);
    game.mapGameData->useCBuffering = c.useCBuffering;
    game.mapGameData->save = c.save;
    game.controlledExit = c.controlled;
    int save = -1, buffer = -1;
    game.ChooseLeaveActions(c.forceSave, &save, &buffer);
    EXPECT_EQ(save, c.wouldSave) << name;
    if (c.wouldSave && !savable) {
      EXPECT_EQ(game.LeaveMap(c.forceSave), 0) << name;
      EXPECT_NE(capture.Take().find("ERROR: Failed to save game"), std::string::npos) << name;
      EXPECT_FALSE(Buffered(3)) << name;
      continue;
    }
    ASSERT_EQ(game.LeaveMap(c.forceSave), 1) << name;
    if (c.wouldSave) {
      EXPECT_TRUE(FileExists("save/Default1/pc.dat")) << name;
    }
    EXPECT_EQ(Buffered(3), c.buffered == 1) << name;
    EXPECT_EQ(game.map == nullptr, c.buffered == 1) << name;
    if (c.buffered) {
      ASSERT_EQ(game.LoadMap(3), 1) << name;
    }
  }
}

TEST_F(MapBufferingTest, TheBufferRingFreesTheOldestRecordItReplaces) {
  constexpr int kMaps = CGame::kBufferedMapCapacity + 2;
  for (int id = 1; id <= kMaps; ++id) {
    AddMap(id, 2, 2, 0, 0);
    WriteMapData(id, "GROUP: 1\nMBUFFER: 1\n");
  }
  ASSERT_EQ(game.LoadMap(1), 1);
  for (int id = 2; id <= kMaps; ++id) ASSERT_EQ(game.GoToMap(static_cast<std::uint16_t>(id), -1, -1, 1), 1) << id;
  // Maps 1 to 257 were buffered into 256 slots: map 1's record went (and was freed) when map 257's came.
  EXPECT_FALSE(Buffered(1));
  EXPECT_TRUE(Buffered(2));
  EXPECT_TRUE(Buffered(kMaps - 1));
  ASSERT_EQ(game.GoToMap(1, -1, -1, 1), 1);
  EXPECT_EQ(game.mapOptionFlags & kMapOptionFromBuffer, 0);
}

}  // namespace
}  // namespace worldtest
