// A game with a hand-made effect table of powers, a lone character and creatures on a small map, printing into a
// capture: the fixture of the powers used on creatures, over areas and by the ground.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "data/effects_table.h"
#include "data/forced_roll.h"
#include "data/pc_record.h"
#include "framework/pointer_lists.h"
#include "support/console_capture.h"
#include "world/world_fixture.h"

namespace worldtest {

class PowerTest : public WorldTest {
 protected:
  static constexpr std::uint16_t kRatID = 1;
  static constexpr int kPartyX = 4, kPartyY = 4;

  void SetUp() override {
    WorldTest::SetUp();
    InstallMap(9, 9);
    pc = AddHeroAt(kPartyX, kPartyY);
    figure = pc->figure;
    game.verbosity = 2;
    game.effectTable.reset(new CVPList);
    ASSERT_EQ(game.effectTable->Init(16), 1);
    AddCreatureDef(kRatID, kFigure, 20)->name.Set("Rat");
    console.Take();
  }

  // A rat in the state on the map at a list position.
  CGCreatureObj* Place(int position, int x, int y, std::uint8_t behavior = kBehaviorAttack, std::uint16_t hp = 20) {
    CGCreatureObj* creature = AddCreature(position, kRatID, x, y);
    creature->behavior = behavior;
    EXPECT_EQ(game.PushCreatureToMap(creature), 1);
    creature->hp = hp;
    return creature;
  }


  CGPC* pc = nullptr;
  CGCreatureObj* figure = nullptr;
  ConsoleCapture console;
};

}  // namespace worldtest
