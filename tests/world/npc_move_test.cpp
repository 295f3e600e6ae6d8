// Tests of a creature's single step: what stops it, the borders, the index and overlay it leaves behind, and a
// move-effect creature's way through objects.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/console_capture.h"
#include "world/ai_fixture.h"

namespace {

using namespace worldtest;

constexpr std::uint8_t kBorderActionExit = 2;

// Fixture for NPCMove on a small map. The highest x is 7, where the wrap test lands, and the party
// stands at 6, 3, which the refusal test uses as a blocked cell. Tests place creatures by list
// position and cell, then ask for a step by its target cell.
class NPCMoveTest : public AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    MakeMap(8, 6, 6, 3);
  }

  // A vehicle of its own definition on the cell.
  CGVehicleObj* PlaceVehicle(int position, int x, int y) {
    // The definition, the object and the index entry are made in that order: the object is bound
    // to its definition, and the index refers to the object by its list position.
    auto* def = new CGVehicleDef;
    def->id = 1;
    def->tile = kGlass;
    def->name.Set("Rowboat");
    PutInList(game.vehicleDefs, 1, def, 4);
    auto* vehicle = new CGVehicleObj;
    vehicle->x = static_cast<std::int16_t>(x);
    vehicle->y = static_cast<std::int16_t>(y);
    BindVehicleObjDef(vehicle, static_cast<std::uint16_t>(position), def);
    PutInList(game.vehicleObjs, position, vehicle, 4);
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a pointer.
    EXPECT_EQ(game.SetObjectOverlayAndQMap(x, y, kGlass, kGlass, kObjectKindVehicle, position), 1);
    return vehicle;
  }
};

TEST_F(NPCMoveTest, AStepIsRefusedByItsOwnCellWallsCreaturesThePartyAndAMissingBorder) {
  struct Case {
    const char* what;
    int x, y;
    int result;
  };
  SetTile(3, 2, kWall);
  Place(2, 1, 2, 2);
  CGCreatureObj* walker = Place(1, 2, 2, kBehaviorAttack);
  // The walker starts at 2, 2, and a refused step must leave it there for the next case. The one
  // step that succeeds therefore comes last, and the two checks after the loop read its result, 2,
  // 3.
  const Case cases[] = {
      {"own cell", 2, 2, 0},   {"wall", 3, 2, 0},        {"creature", 1, 2, 0},
      {"party", 6, 3, 0},      {"off the map", 2, -1, 0}, {"open grass", 2, 3, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(game.NPCMove(walker, c.x, c.y), c.result) << c.what;
  EXPECT_EQ(walker->x, 2);
  EXPECT_EQ(walker->y, 3);
  // IsCreaturePosBlocked is given a move class and no creature, and must agree with NPCMove about
  // the wall, the other creature and the party.
  EXPECT_EQ(game.IsCreaturePosBlocked(kMoveClassLand, 3, 2), 1);
  EXPECT_EQ(game.IsCreaturePosBlocked(kMoveClassLand, 1, 2), 1);
  EXPECT_EQ(game.IsCreaturePosBlocked(kMoveClassLand, 6, 3), 1);
  EXPECT_EQ(game.IsCreaturePosBlocked(kMoveClassLand, 4, 4), 0);
}

TEST_F(NPCMoveTest, TheEntryAndTheTileGoWithTheCreatureAndWhatItStoodOnStays) {
  AddItemDef(1, kWater);
  CGItemObj* item = AddItem(1, 1, 3, 3);
  ASSERT_EQ(game.SetObjectOverlayAndQMap(3, 3, kWater, kWater, kObjectKindItem, 1), 1);
  // The creature goes onto the cell after the item, so its tile hides the item's until it leaves.
  CGCreatureObj* walker = Place(4, 3, 3, kBehaviorAttack);
  EXPECT_EQ(OverlayAt(3, 3), kFigure);
  // Cleared here so that the 1 found after the step must come from the step itself.
  game.redrawPending = 0;
  ASSERT_EQ(game.NPCMove(walker, 4, 3), 1);
  EXPECT_EQ(game.GetCreatureAtPos(4, 3, 0), walker);
  EXPECT_EQ(OverlayAt(4, 3), kFigure);
  // With the creature's entry unlinked, the item is on top again, and its water tile is back in
  // the overlay.
  const CQMapNode* left = game.GetQMapObjAtPos(3, 3, 0, 0);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->kind, kObjectKindItem);
  EXPECT_EQ(OverlayAt(3, 3), kWater);
  EXPECT_EQ(item->x, 3);
  EXPECT_EQ(game.redrawPending, 1);
  // It may step onto an item whose tile lets it pass, which then lies under it.
  ASSERT_EQ(game.NPCMove(walker, 3, 3), 1);
  EXPECT_EQ(game.GetCreatureAtPos(3, 3, 0), walker);
  // Nothing else lay on 4, 3, so the overlay there falls back to 0.
  EXPECT_EQ(OverlayAt(4, 3), 0);
}

TEST_F(NPCMoveTest, AtTheEdgeAWrapCarriesItOverAndAnExitStopsAllButTheFleeing) {
  struct Case {
    std::uint8_t action;
    std::uint8_t behavior;
    std::uint8_t retreatType;
    int result;
    int x;
    std::uint8_t after;
  };
  // Each case steps from 0, 2 to -1, 2. The wrap brings the creature in at x 7. An exit refuses
  // the attacker with 0 but returns 1 for a retreating creature. Even then x stays 0, so a result
  // of 1 does not prove that the creature changed cells. With retreat type 1 its behavior also
  // becomes kBehaviorFled.
  const Case cases[] = {
      {kBorderActionWrap, kBehaviorAttack, 0, 1, 7, kBehaviorAttack},
      {kBorderActionExit, kBehaviorAttack, 0, 0, 0, kBehaviorAttack},
      {kBorderActionExit, kBehaviorRetreat, 0, 1, 0, kBehaviorRetreat},
      {kBorderActionExit, kBehaviorRetreat, 1, 1, 0, kBehaviorFled},
  };
  for (const Case& c : cases) {
    // Each case puts its walker at list position 1 on the same cell, so the creature and the index
    // entries of the case before must go first.
    game.creatureObjs.reset();
    game.CreateQMap();
    SetBorders(c.action);
    game.aiRetreatType = c.retreatType;
    CGCreatureObj* walker = Place(1, 0, 2, c.behavior);
    EXPECT_EQ(game.NPCMove(walker, -1, 2), c.result) << int{c.action} << "/" << int{c.behavior};
    EXPECT_EQ(walker->x, c.x) << int{c.action} << "/" << int{c.behavior};
    EXPECT_EQ(walker->behavior, c.after) << int{c.action} << "/" << int{c.behavior};
  }
}

TEST_F(NPCMoveTest, AMoveEffectRunsDownAVehicleButIsStoppedByOtherObjects) {
  // The flag is set on the fixture's rat and not on wave, which nevertheless moves as a move
  // effect from here on.
  rat->flags2 = kCreatureFlag2MoveEffect;
  CGCreatureObj* wave = Place(1, 1, 1, kBehaviorAttack);
  PlaceVehicle(1, 2, 1);
  AddItemDef(1, kGrass);
  AddItem(1, 1, 1, 2);
  ASSERT_EQ(game.SetObjectOverlayAndQMap(1, 2, kGrass, kGrass, kObjectKindItem, 1), 1);
  ConsoleCapture console;
  // The creature in the test above could step onto an item. A move effect is refused by one and
  // says nothing about it.
  EXPECT_EQ(game.NPCMove(wave, 1, 2), 0) << "an item stops it";
  EXPECT_EQ(console.Take(), "");
  EXPECT_EQ(game.NPCMove(wave, 2, 1), 1);
  EXPECT_EQ(console.Take(), "Rowboat has been destroyed!\n");
  EXPECT_EQ(game.hitSound, 7);
  EXPECT_EQ(game.vehicleObjs->Find(1), nullptr);
  EXPECT_EQ(game.GetCreatureAtPos(2, 1, 0), wave);
  // The top entry is the wave's own, and a next of 0 ends the chain, so the vehicle's entry was
  // unlinked and not just covered.
  const CQMapNode* under = game.qmap->GetQMapEntry(game.qmap->GetQMapCell(2, 1)->top, 0, 0);
  EXPECT_EQ(under->next, 0) << "nothing of the vehicle is left on the cell";
  // Into the party's cell: the move effect's script runs, and a missing one is reported.
  game.partyX = 3;
  game.partyY = 1;
  // The refusal test has an ordinary creature stopped at the party's cell. A move effect enters
  // it, and the missing script is reported without undoing the step.
  EXPECT_EQ(game.NPCMove(wave, 3, 1), 1);
  EXPECT_EQ(console.Take(), "ERROR (NPCMove): Move effect undefined script\n");
  EXPECT_EQ(wave->x, 3);
}

}  // namespace

namespace {

// A trigger whose creature terrain is a wall stops an ordinary step and the cell test alike.
TEST_F(NPCMoveTest, ATriggersCreatureTerrainBlocksTheStepAndTheCellTestAlike) {
  game.triggers.reset(new CVPIList);
  game.triggers->Init(4, 0);
  auto* fence = new CGTrigger;
  fence->npcTerrain = kWallTerrain;
  game.triggers->Add(3, fence);
  // The trigger covers the single cell 3, 2. No wall tile is set there, so the block can come from
  // npcTerrain alone.
  game.qmap->SetQMapTriggers(3, 3, 2, 3, 2);
  CGCreatureObj* walker = Place(1, 2, 2, kBehaviorAttack);
  EXPECT_EQ(game.IsCreaturePosBlocked(kMoveClassLand, 3, 2), 1);
  EXPECT_EQ(game.NPCMove(walker, 3, 2), 0);
  EXPECT_EQ(game.IsCreaturePosBlocked(kMoveClassLand, 2, 3), 0);
}

// A creature that lost its index entry gets one again only under a number that still names it.
TEST_F(NPCMoveTest, ALostEntryIsRemadeOnlyUnderANumberThatStillNamesTheCreature) {
  CGCreatureObj* other = Place(2, 4, 4, kBehaviorAttack);
  CGCreatureObj* walker = Place(1, 2, 2, kBehaviorAttack);
  const auto kind = static_cast<std::uint16_t>(kObjectKindCreature);
  int depth = -1;
  // This takes the creature out of the index but leaves it in the creature list, so the next step
  // finds no entry to move.
  ASSERT_NE(game.qmap->UnlinkQMapObject(&depth, 2, 2, kind, 1, 0), 0);
  walker->gameID = 2;  // stale: slot 2 is the other creature
  ConsoleCapture console;
  // Slot 2 holds the other creature. An entry made under that number would show it on two cells,
  // so the step is refused before the walker's position or the index changes.
  EXPECT_EQ(game.NPCMove(walker, 2, 3), 0);
  EXPECT_EQ(console.Take(), "ERROR (NPCMove): Creature 2 is not in the creature list\n");
  EXPECT_EQ(walker->y, 2);
  EXPECT_EQ(game.GetCreatureAtPos(2, 3, 0), nullptr);
  EXPECT_EQ(game.GetCreatureAtPos(4, 4, 0), other);
  walker->gameID = 1;
  // With the number right again the same step succeeds, and the missing entry is made on the new
  // cell.
  EXPECT_EQ(game.NPCMove(walker, 2, 3), 1);
  EXPECT_EQ(game.GetCreatureAtPos(2, 3, 0), walker);
}

}  // namespace
