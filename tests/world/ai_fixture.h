// A running game with a lone character and creatures placed on the map by hand, with rolls chosen by seed: the
// fixture of the creature AI, its steps and the hostility rules.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "data/map_game_data.h"
#include "data/pc_record.h"
#include "framework/random.h"
#include "graphics/map_set.h"
#include "world/world_fixture.h"

namespace worldtest {

class AITest : public WorldTest {
 protected:
  static constexpr std::uint16_t kRatID = 1;

  void SetUp() override {
    WorldTest::SetUp();
    pc = AddActiveCharacter();
    pc->figure->def->name.Set("Hero");
    pc->figure->def->maxHP = 20;
    pc->figure->hp = 20;
    game.gameRunning = 1;
    game.freshArrival = 0;
    game.mapGameData.reset(InitMapGameData());
    rat = AddCreatureDef(kRatID, kFigure);
    rat->name.Set("Rat");
    rat->movement = kMoveClassLand;
    // A bite too weak to kill anything of 10 hit points in one blow.
    rat->dice[0] = 1;
    rat->dice[1] = 2;
  }

  // A map of the size with the party on it; walls where asked.
  void MakeMap(int width, int height, int partyX, int partyY) {
    InstallMap(width, height);
    game.partyX = partyX;
    game.partyY = partyY;
  }

  // Every side of the map gets one record of the action (WRAP also shows the far side).
  void SetBorders(std::uint8_t action) {
    CGMapBorder* border = game.map->CreateBorder();
    border->action = action;
    border->viewKind = action == kBorderActionWrap ? kBorderViewWrap : kBorderViewFill;
    for (CGMapBorder*& slot : game.map->borders) slot = border;
  }

  // A creature of the definition placed on the map in the state.
  CGCreatureObj* Place(int position, int x, int y, std::uint8_t behavior, std::uint16_t defID = kRatID) {
    CGCreatureObj* creature = AddCreature(position, defID, x, y, 64);
    creature->hp = 10;
    creature->behavior = behavior;
    creature->anchorX = static_cast<std::int16_t>(x);
    creature->anchorY = static_cast<std::int16_t>(y);
    EXPECT_EQ(game.PushCreatureToMap(creature), 1);
    return creature;
  }

  // Seeds the generator so that the next draws of RandomInt(min, max) give the values in turn.
  static void SeedDraws(std::initializer_list<std::pair<std::pair<int, int>, int>> draws) {
    for (std::uint32_t seed = 1; seed < 1000000; ++seed) {
      SetRandomSeed(seed);
      bool fits = true;
      for (const auto& draw : draws) fits = fits && RandomInt(draw.first.first, draw.first.second) == draw.second;
      if (fits) {
        SetRandomSeed(seed);
        return;
      }
    }
    FAIL() << "no seed gives those draws";
  }

  CGPC* pc = nullptr;
  CGCreatureDef* rat = nullptr;
};

}  // namespace worldtest
