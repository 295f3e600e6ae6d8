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

  // A POWER effect at the index whose power has the kind; named "Bolt".
  CGPower* AddPowerEffect(std::uint16_t index, std::uint16_t kind) {
    auto* effect = new CGEffect;
    effect->kind = kEffectKindPower;
    auto power = std::make_unique<CGPower>();
    CGPower* raw = power.get();
    raw->type = kind;
    raw->name.Set("Bolt");
    effect->ReplaceRef(std::move(power));
    game.effectTable->SetAt(index, effect);
    return raw;
  }

  // A rat in the state on the map at a list position.
  CGCreatureObj* Place(int position, int x, int y, std::uint8_t behavior = kBehaviorAttack, std::uint16_t hp = 20) {
    CGCreatureObj* creature = AddCreature(position, kRatID, x, y);
    creature->behavior = behavior;
    EXPECT_EQ(game.PushCreatureToMap(creature), 1);
    creature->hp = hp;
    return creature;
  }

  // Whether the effect lookups and the party's powers are in place (their stand-ins find no effect).
  bool EffectsBuilt() {
    if (game.GetEffectPower(15)) return true;
    AddPowerEffect(15, kPowerTypeTest);
    const bool built = game.GetEffectPower(15) != nullptr;
    CGEffect* probe = GetEffectAt(game.effectTable.get(), 15);
    game.effectTable->SetAt(15, nullptr);
    delete probe;
    return built;
  }
  // Whether the saving throw rolls (its stand-in always totals 1).
  bool SavesRoll() {
    CGPower probe;
    int total = 0;
    if (!ForceNextRoll(1, 100, 50)) return false;
    return game.GetPowerSave(&total, &probe, 1, figure, nullptr) == 1 && total != 1;
  }

  CGPC* pc = nullptr;
  CGCreatureObj* figure = nullptr;
  ConsoleCapture console;
};

}  // namespace worldtest
