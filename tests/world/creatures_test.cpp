// The creatures of a map: how they are set up, stand on the map and in the object index, and go again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/console_capture.h"
#include "support/work_folder.h"
#include "world/world_fixture.h"

namespace {

using namespace worldtest;

// Must stay a different number from kFigure, because the removal test tells the item's tile and a
// creature's tile apart by this value alone.
constexpr std::uint16_t kItemTile = kWater;

// Tests build up in a fixed order: map, definitions, creatures, then ApplyList(). Creatures added
// with AddCreature() only sit in the list until it is applied, while CreateApplyCreature() lists
// and places one in a single call.
class CreaturesTest : public WorldTest {
 protected:
  // Files the new definition under its own id and hands it to game.npcDefs; nothing here deletes
  // it. The returned pointer is good only as long as something still holds the definition, so
  // don't keep it across a reset of that list.
  CGNPCDef* AddNPCDef(std::uint16_t id, std::uint8_t behavior) {
    auto* def = new CGNPCDef;
    def->id = id;
    def->behavior = behavior;
    PutInList(game.npcDefs, id, def, 8);
    return def;
  }

  // The creatures of the list put on the map as a map load does.
  void ApplyList() { ASSERT_EQ(game.ApplyCreatureList(), 1); }

  // Gives the topmost entry of the cell, or null when nothing lies there. Ask again after each
  // change to the map, since the entry returned earlier may be gone.
  const CQMapNode* TopAt(int x, int y) const { return game.GetQMapObjAtPos(x, y, 0, 0); }
};

// The slots 3, 5 and 7 leave gaps on purpose: a gameID counted up from 1 during applying would
// give 1 for the first creature and fail the check for 3.
TEST_F(CreaturesTest, AppliedCreaturesStandOnTheirCellsWithTheirOwnListIndex) {
  InstallMap(10, 5);
  AddCreatureDef(1, kFigure);
  AddCreatureDef(2, kGlass);
  CGCreatureObj* shown = AddCreature(3, 1, 2, 1);
  CGCreatureObj* clear = AddCreature(5, 2, 6, 3);
  CGCreatureObj* temporary = AddCreature(7, 1, 4, 4);
  // Has to be set before ApplyList(), which is where the flag decides whether the creature is
  // placed.
  temporary->objFlags |= kCreatureObjFlagTempDef;
  ApplyList();

  EXPECT_EQ(OverlayAt(2, 1), kFigure);
  EXPECT_EQ(game.GetCreatureAtPos(2, 1, 0), shown);
  EXPECT_EQ(shown->gameID, 3);
  EXPECT_EQ(shown->hp, 10) << "bound to its definition";
  // A CLEAR tile: indexed (it blocks and can be fought) but not drawn.
  EXPECT_EQ(game.GetCreatureAtPos(6, 3, 0), clear);
  // 0 in the overlay means no tile is drawn, so this cell looks empty although the index has an
  // entry for it.
  EXPECT_EQ(OverlayAt(6, 3), 0);
  EXPECT_TRUE(clear->objFlags & kCreatureObjFlagInvisible);
  EXPECT_FALSE(shown->objFlags & kCreatureObjFlagInvisible);
  // The removed bit keeps a creature off the map whenever the list is applied.
  EXPECT_EQ(temporary->state, kObjStateOffMap);
  EXPECT_EQ(TopAt(4, 4), nullptr);
  EXPECT_EQ(OverlayAt(4, 4), 0);
}

// Each of the three creatures fails for a different reason, yet ApplyList() still expects a result
// of 1: one bad creature is reported and skipped, and the rest of the list goes on.
TEST_F(CreaturesTest, ApplyingReportsWhatCannotBePlacedAndKeepsTheCreatureInTheList) {
  InstallMap(10, 5);
  AddCreatureDef(1, kFigure);
  AddCreature(1, 9, 1, 1);   // no such definition
  AddCreature(2, 1, 12, 1);  // off the map
  AddCreature(3, 1, 3, 3)->npcDefID = 4;
  ConsoleCapture capture;
  ApplyList();
  const std::string text = capture.Take();
  EXPECT_NE(text.find("ERROR (ApplyCreatureList): Could not get definition 9"), std::string::npos) << text;
  EXPECT_NE(text.find("ERROR (ApplyCreatureList): Could not add game object 2 to overlay map at 12,1"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("ERROR (ApplyNPCDef): Could not get definition 4"), std::string::npos) << text;
  // Position and creature definition are both good here, so the missing NPC definition is enough
  // by itself to keep the creature off the map.
  EXPECT_EQ(TopAt(3, 3), nullptr);
  EXPECT_EQ(game.creatureObjs->CountUsed(), 3);
}

TEST_F(CreaturesTest, SetUpErrorsNameTheMissingListOrDefinition) {
  struct Case {
    bool creatureDefs, npcDefs;
    std::uint16_t defID, npcID;
    const char* line;
  };
  // The NPC rows use creature definition 1, which exists, so that set-up gets past the creature
  // part and fails at the NPC part.
  const Case cases[] = {
      {false, true, 1, 0, "ERROR (SetUpCreature): Undefined creature definition list"},
      {true, true, 8, 0, "ERROR (SetUpCreature): Could not get definition 8"},
      {true, false, 1, 2, "ERROR (SetUpNPC): Undefined NPC definition list"},
      {true, true, 1, 6, "ERROR (SetUpNPC): Could not get definition 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Both lists are dropped first, so that a row sees just the lists it asks for and none left
    // from the row before.
    game.creatureDefs.reset();
    game.npcDefs.reset();
    if (c.creatureDefs) AddCreatureDef(1, kFigure);
    if (c.npcDefs) AddNPCDef(2, 0);
    ConsoleCapture capture;
    EXPECT_EQ(game.CreateCreature(c.defID, c.npcID), nullptr);
    // Compares the whole output, not a part of it: set-up must stop at the first error and print
    // no second one.
    EXPECT_EQ(capture.Take(), std::string(c.line) + "\n");
  }
}

// A behavior of 0 in the NPC definition means it has none to give, and the creature definition's
// is used. Targets are filled in from the behavior that results, and only if they were 0: with 5
// over 3 the creature ends as 5, so the hostile 3 no longer marks the party.
TEST_F(CreaturesTest, BehaviourComesFromTheNPCThenTheDefinitionAndAHostileOneAttacksTheParty) {
  struct Case {
    std::uint8_t npcBehavior, defBehavior, targets;
    std::uint8_t behavior, expectedTargets;
  };
  const Case cases[] = {
      {0, 3, 0, 3, kAttackTargetsPCs},                       // hostile: marked
      {5, 3, 0, 5, 0},                                       // the NPC's wandering wins: peaceful
      {8, 0, 0, 8, kAttackTargetsPCs},                       // attacking, from the NPC
      {0, 12, 0, 12, 0},                                     // a merchant
      {0, 11, kAttackTargetsGiven, 11, kAttackTargetsGiven},  // targets given: left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.npcBehavior} << " " << int{c.defBehavior});
    game.creatureDefs.reset();
    game.npcDefs.reset();
    AddCreatureDef(1, kFigure)->behavior = c.defBehavior;
    AddNPCDef(2, c.npcBehavior);
    // Owned by the test and never listed, so it goes at the end of each round, before the next one
    // resets the definition lists.
    std::unique_ptr<CGCreatureObj> creature(new CGCreatureObj);
    creature->attackTargets = c.targets;
    // The NPC goes first, so that its behavior is already in place when SetUpCreature() settles
    // the final behavior and the targets.
    ASSERT_EQ(game.SetUpNPC(creature.get(), 2), 1);
    ASSERT_EQ(game.SetUpCreature(creature.get(), 1), 1);
    EXPECT_EQ(creature->behavior, c.behavior);
    EXPECT_EQ(creature->attackTargets, c.expectedTargets);
    // The creature shares the list's own object; a copy with equal contents would fail here.
    EXPECT_EQ(creature->npcDef.get(), game.npcDefs->Find(2));
  }
}

TEST_F(CreaturesTest, AFullListOfTwentyGrowsToThirtyAndTheNewCreatureTakesSlotTwentyOne) {
  InstallMap(10, 5);
  AddCreatureDef(1, kFigure);
  // These only fill the slots. They are never applied, so the one creature on the map afterwards
  // is the new one.
  for (int i = 1; i <= 20; ++i) AddCreature(i, 1, 0, 0);
  CGCreatureObj* made = game.CreateApplyCreature(1, 4, 2, 0);
  ASSERT_NE(made, nullptr);
  // A full list grows by ten slots, and the new creature takes the first of them: 20 + 1 = 21.
  EXPECT_EQ(game.creatureObjs->GetCount(), 30);
  EXPECT_EQ(made->gameID, 21);
  EXPECT_EQ(game.creatureObjs->Find(21), made);
  EXPECT_EQ(game.GetCreatureAtPos(4, 2, 0), made);
  EXPECT_EQ(OverlayAt(4, 2), kFigure);
  EXPECT_EQ(made->anchorX, 4);
  EXPECT_EQ(made->anchorY, 2);
}

TEST_F(CreaturesTest, ACreationThatFailsLeavesNoCreatureInTheList) {
  InstallMap(10, 5);
  AddCreatureDef(1, kFigure);
  {
    // Must run before the AddCreature() below, which brings the creature list into being.
    ConsoleCapture capture;
    EXPECT_EQ(game.CreateApplyCreature(1, 2, 2, 0), nullptr);
    EXPECT_EQ(capture.Take(), "ERROR (CreateApplyCreature): Undefined creature list\n");
  }
  // One creature in slot 1 gives the count that has to be unchanged after each failed creation.
  AddCreature(1, 1, 0, 0, 4);
  // 65540 cut to 16 bits would be column 4.
  const int positions[][2] = {{10, 2}, {-1, 0}, {65540, 2}};
  // The map has columns 0 to 9, so 10 and -1 lie just outside on either side. 65540 - 65536 = 4
  // would be a good column, so the range has to be checked before the position is narrowed.
  for (const auto& p : positions) {
    ConsoleCapture capture;
    EXPECT_EQ(game.CreateApplyCreature(1, p[0], p[1], 0), nullptr);
    EXPECT_EQ(capture.Take(), "ERROR (CreateApplyCreature): Could not push creature to map\n");
    // The position is refused after the list is known to exist, so this makes sure no slot stays
    // taken by the creature that was turned down.
    EXPECT_EQ(game.creatureObjs->CountUsed(), 1);
  }
  // Column 4 of row 2 is where a cut 65540 would have landed.
  EXPECT_EQ(TopAt(4, 2), nullptr);
}

// Slots count from 1 and an index has 16 bits, so 65535 is the last slot that can be named.
// Growing by ten more would give slots no map entry could point to.
TEST_F(CreaturesTest, TheListStopsAtTheMostSlotsAListIndexCanName) {
  InstallMap(10, 5);
  AddCreatureDef(1, kFigure);
  game.creatureObjs.reset(new CVPList);
  ASSERT_EQ(game.creatureObjs->Init(65535), 1);
  // One block of creatures owned by the vector, not by the list. They only make the slots count as
  // taken.
  std::vector<CGCreatureObj> standIns(65535);
  for (int i = 1; i <= 65535; ++i) game.creatureObjs->SetAt(i, &standIns[static_cast<std::size_t>(i - 1)]);
  ConsoleCapture capture;
  EXPECT_EQ(game.CreateApplyCreature(1, 2, 2, 0), nullptr);
  EXPECT_EQ(capture.Take(), "ERROR (CreateApplyCreature): Could not add creature to list\n");
  EXPECT_EQ(game.creatureObjs->GetCount(), 65535);
  // The list outlives this vector, so its slots are emptied before the creatures behind them are
  // destroyed.
  for (int i = 1; i <= 65535; ++i) game.creatureObjs->SetAt(i, nullptr);
}

TEST_F(CreaturesTest, RemovingOneUnderAnItemKeepsTheItemsEntryAndTile) {
  InstallMap(10, 5);
  AddCreatureDef(1, kFigure);
  CGCreatureObj* below = AddCreature(1, 1, 3, 2);
  CGCreatureObj* gone = AddCreature(2, 1, 3, 2);
  ApplyList();
  // Placed after the creatures, so the item lies on top and its tile is the one shown. The removal
  // below then has to take an entry from under the top.
  ASSERT_EQ(game.SetObjectOverlayAndQMap(3, 2, kItemTile, kItemTile, kObjectKindItem, 1), 1);
  // Both places that can still point to the creature are set, so that the checks below prove
  // removal clears them.
  game.currentCreature = gone;
  game.scriptTarget.SetCreature(gone);

  EXPECT_EQ(game.RemoveCreature(gone), 1);
  EXPECT_EQ(game.creatureObjs->Find(2), nullptr);
  EXPECT_EQ(game.currentCreature, nullptr);
  EXPECT_TRUE(game.scriptTarget.Empty());
  ASSERT_NE(TopAt(3, 2), nullptr);
  EXPECT_EQ(TopAt(3, 2)->kind, kObjectKindItem);
  EXPECT_EQ(OverlayAt(3, 2), kItemTile);
  // The item's entry still lies on the creature that stays.
  EXPECT_EQ(game.RemoveTopObjectAt(3, 2), 1);
  EXPECT_EQ(game.GetCreatureAtPos(3, 2, 0), below);
  // Taking the item and then the remaining creature empties the cell, which shows that the removed
  // creature left no entry behind.
  EXPECT_EQ(game.RemoveTopObjectAt(3, 2), 1);
  EXPECT_EQ(TopAt(3, 2), nullptr);
}

TEST_F(CreaturesTest, RemovingEveryCreatureTakesTheLiveEncountersToNoneAndDropsTheirSurvivors) {
  InstallMap(10, 5);
  AddCreatureDef(1, kFigure);
  for (int i = 1; i <= 3; ++i) AddCreature(i, 1, i, 1);
  AddCreature(4, 1, 4, 1)->objFlags |= kCreatureObjFlagTempDef;  // off the map: no entry to take away
  ApplyList();
  game.encTable.reset(new CGEncTable);
  // Matches the three creatures that stand on the map. The fourth has no entry, so counting it too
  // would take the number past 0.
  game.encTable->liveCount = 3;
  game.zoomSurvivors.reset(new CVPILinkedList);
  ASSERT_EQ(game.zoomSurvivors->Add(2, new CGZMEncInfo), 1);

  EXPECT_EQ(game.RemoveAllCreatures(), 1);
  EXPECT_EQ(game.encTable->liveCount, 0);
  EXPECT_EQ(game.creatureObjs->CountUsed(), 0);
  EXPECT_EQ(game.zoomSurvivors->GetHead(), nullptr);
  EXPECT_EQ(game.redrawPending, 1);
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(OverlayAt(x, 1), 0);

  // With no list at all the call reports 0, in contrast to the 1 above.
  game.creatureObjs.reset();
  EXPECT_EQ(game.RemoveAllCreatures(), 0);
}

TEST_F(CreaturesTest, ACreatureWithoutItsDefinitionIsReportedAndDeleted) {
  InstallMap(10, 5);
  AddCreatureDef(1, kFigure);
  AddCreature(1, 1, 1, 1);
  // Definition 7 is never added. The list isn't applied either, so the creature is deleted without
  // ever having stood on the map.
  AddCreature(2, 7, 2, 1);
  ConsoleCapture capture;
  EXPECT_EQ(game.VerifyCreatureList(), 1);
  EXPECT_EQ(capture.Take(), "ERROR (VerifyCreatureList): Creature 2 missing definition; deleting creature\n");
  EXPECT_NE(game.creatureObjs->Find(1), nullptr);
  EXPECT_EQ(game.creatureObjs->Find(2), nullptr);
}

TEST_F(CreaturesTest, ADefinitionIsHeldWhileItsCreatureLives) {
  InstallMap(10, 5);
  CGCreatureDef* def = AddCreatureDef(1, kFigure);
  game.creatureObjs.reset(new CVPList);
  game.creatureObjs->Init(4);
  CGCreatureObj* creature = game.CreateApplyCreature(1, 2, 2, 0);
  ASSERT_NE(creature, nullptr);
  // Only the creature's hold is counted; the table's own pointer is not part of the number.
  EXPECT_EQ(def->holds.count, 1);
  // The table lets the definition go; the creature still reads it, and frees it when it goes itself.
  game.creatureDefs->SetAt(1, nullptr);
  DiscardDef(def);
  // Reads through the creature after the table has let go, so the definition must still be alive
  // at this point.
  EXPECT_EQ(game.GetCreatureAtPos(2, 2, 0)->def->maxHP, 10);
  // The last hold goes with the creature, so def must not be used after this line.
  EXPECT_EQ(game.RemoveCreature(creature), 1);
}

// Creatures reach the map by two ways, applying the list and CreateApplyCreature(), and both have
// to set the mark.
TEST_F(CreaturesTest, AStepOnCreatureMarksItsEntry) {
  InstallMap(10, 5);
  CGCreatureDef* stepOn = AddCreatureDef(1, kFigure);
  stepOn->flags2 = kCreatureFlag2MoveEffect;
  stepOn->refID = 12;
  AddCreatureDef(2, kFigure);
  AddCreature(1, 1, 1, 1);
  AddCreature(2, 2, 2, 1);
  ApplyList();
  EXPECT_EQ(TopAt(1, 1)->attribute, CGame::kQMapStepOnMark);
  EXPECT_EQ(TopAt(2, 1)->attribute, 0);
  ASSERT_NE(game.CreateApplyCreature(1, 3, 1, 0), nullptr);
  EXPECT_EQ(TopAt(3, 1)->attribute, CGame::kQMapStepOnMark);
}

TEST_F(CreaturesTest, AnEntryNamingNoCreatureGivesNone) {
  InstallMap(10, 5);
  AddCreatureDef(1, kFigure);
  AddCreature(1, 1, 1, 1);
  // In turn: index 0, which names no slot; an empty slot; a slot past the end of the list; and an
  // item whose index happens to equal the creature's. The last shows that the kind is checked as
  // well as the index.
  const CQMapNode cases[] = {{kObjectKindCreature, 0}, {kObjectKindCreature, 2}, {kObjectKindCreature, 60000},
                             {kObjectKindItem, 1}};
  for (const CQMapNode& entry : cases) EXPECT_EQ(game.GetQMapCreature(&entry), nullptr) << entry.index;
  const CQMapNode named{kObjectKindCreature, 1};
  EXPECT_NE(game.GetQMapCreature(&named), nullptr);
}

TEST_F(CreaturesTest, AVehicleLeftBehindKeepsTheCreaturesShareOfItsHull) {
  struct Case {
    int fullHull, hp, maxHP, hull;
  };
  // The share is cut down, never rounded up: a third of 100 gives 33. For 7 of 10 the expected
  // hull is 6, while whole-number 10 * 7 / 10 would give 7, so rewriting the sum that way changes
  // results. A maxHP of 0 keeps the full hull instead of dividing by it.
  const Case cases[] = {{10, 7, 10, 6}, {10, 10, 10, 10}, {10, 7, 0, 10}, {100, 1, 3, 33}, {65535, 1, 1, 65535}};
  for (const Case& c : cases) {
    EXPECT_EQ(CGame::VehicleHullLeft(static_cast<std::uint16_t>(c.fullHull), c.hp, c.maxHP), c.hull)
        << c.fullHull << " " << c.hp << "/" << c.maxHP;
  }
}

TEST_F(CreaturesTest, ACreatureLeavingAVehicleIsRemovedAndTheVehicleWaitsForVehicles) {
  InstallMap(10, 5);
  CGCreatureDef* rider = AddCreatureDef(1, kFigure);
  rider->boardFlags = kBoardFlagVehicle;
  rider->boardValues[0] = 3;
  CGCreatureObj* alive = AddCreature(1, 1, 1, 1);
  CGCreatureObj* dead = AddCreature(2, 1, 2, 1);
  ApplyList();
  // Set after ApplyList(), since applying binds the creature to its definition, which is where its
  // hit points come from.
  alive->hp = 7;
  dead->hp = 0;
  CGVehicleObj* vehicle = nullptr;
  {
    ConsoleCapture capture;
    // The result is 0 because no vehicle could be made, but the creature is removed all the same,
    // as the lookup of slot 1 below shows.
    EXPECT_EQ(game.RemoveCreatureLeavingVehicle(alive, &vehicle), 0);
    EXPECT_EQ(capture.Take(), "ERROR (CreateApplyVehicle): The game world is not built yet\n");
  }
  EXPECT_EQ(vehicle, nullptr);
  EXPECT_EQ(game.creatureObjs->Find(1), nullptr);
  EXPECT_EQ(game.RemoveCreatureLeavingVehicle(dead, &vehicle), 1) << "no hit points left: no vehicle";
  EXPECT_EQ(TopAt(2, 1), nullptr);
}

TEST_F(CreaturesTest, TheStepScriptOfTheCreatureUnderThePartyRunsAndGivesItsResult) {
  WorkFolder dir;
  // The definition's refID picks the file: 12 leads to script12.dat. The folder object has to live
  // until the loop is done, as the script is read from there.
  dir.Write("DATA1/script12.dat", "SCRIPT: 4\n1 Message stepped\n");
  InstallMap(6, 6);
  AddCreatureDef(1, kFigure)->refID = 12;
  AddCreatureDef(2, kFigure)->refID = 13;  // no such script
  AddCreatureDef(3, kFigure);
  AddCreature(1, 1, 1, 1);
  AddCreature(2, 2, 2, 2);
  AddCreature(3, 3, 3, 3);
  ApplyList();
  struct Case {
    int x, y, result;
    const char* printed;
  };
  // A script that runs gives its own result and output; one that can't be loaded gives 0 and an
  // error. A creature without a refID and a cell without a creature both give 0 and print nothing.
  const Case cases[] = {{1, 1, 1, "stepped\n"},
                        {2, 2, 0, "ERROR (RunScript): Could not load script 13\n"},
                        {3, 3, 0, ""},
                        {4, 4, 0, ""}};
  for (const Case& c : cases) {
    // RunCreatureStepScript() takes no position; the party's cell alone decides which creature is
    // meant.
    game.partyX = c.x;
    game.partyY = c.y;
    ConsoleCapture capture;
    EXPECT_EQ(game.RunCreatureStepScript(), c.result) << c.x;
    EXPECT_EQ(capture.Take(), c.printed) << c.x;
  }
}

}  // namespace
