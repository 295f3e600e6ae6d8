// The fighting commands on a small map, keys through the headless platform: the game-running gate, melee or
// ranged by the map and the character's range, the attack delay, the first-person attack on the cell ahead,
// and firing the vehicle's weapon with its values and flags put back on every path and its ammunition spent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/forced_roll.h"
#include "data/item_container.h"
#include "data/map_game_data.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/key_input.h"
#include "platform/headless_platform.h"
#include "support/console_capture.h"
#include "support/key_router.h"
#include "world/world_fixture.h"

namespace {

using worldtest::kFigure;

constexpr int kPartyX = 5, kPartyY = 5;
constexpr std::uint16_t kRatID = 1, kVehicleID = 1, kCannonID = 1, kShotID = 2;
constexpr std::uint8_t kShotType = 3;
// The wait of each world turn the attack delay adds.
constexpr std::uint64_t kDelayedTurnMs = 250;

class FightCommandsTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InstallMap(10, 10);
    game.mapGameData.reset(new CGMapGameData);
    pc = AddHeroAt(kPartyX, kPartyY);
    figure = pc->figure;
    // The fixture's frames are not effect pixels: a hit shows no cell effect here.
    game.fxAttack = 0;
    keys.Attach();
  }
  void TearDown() override {
    keys.Detach();
    WorldTest::TearDown();
  }

  void PushKeys(const std::vector<int>& keys) {
    for (int key : keys) Headless().PushKey(key);
  }

  // A rat of the given HP east of the party; it has no dice, so its blows in the world turns hurt nobody.
  CGCreatureObj* PlaceRatEast(std::uint16_t hp = 30) {
    CGCreatureDef* def = AddCreatureDef(kRatID, kFigure, 30);
    def->name.Set("Rat");
    CGCreatureObj* rat = AddCreature(1, kRatID, kPartyX + 1, kPartyY);
    rat->behavior = kBehaviorHostile;
    EXPECT_EQ(game.ApplyCreature(rat, def, 1), 1);
    rat->hp = hp;
    return rat;
  }

  // A boarded ship with a cannon (to-hit 10, 2d1+1, range 1, needing shot of type 3) and a cargo hold of
  // `shots` pieces of readied shot (damage +1).
  void BoardArmedShip(std::int32_t shots) {
    CGItemDef* cannon = AddItemDef(kCannonID, kFigure);
    cannon->itemFlags |= kItemFlagWeapon;
    cannon->kind = kItemTypeWeapon;
    cannon->weapon[0] = 10;
    cannon->weapon[1] = 2;
    cannon->weapon[2] = 1;
    cannon->weapon[3] = 1;
    cannon->weapon[4] = 1;
    cannon->ammoType = kShotType;
    CGItemDef* shot = AddItemDef(kShotID, kFigure);
    shot->kind = kItemTypeAmmo;
    shot->ammoType = kShotType;
    shot->weapon[3] = 1;
    auto* ship = new CGVehicleDef;
    ship->id = kVehicleID;
    ship->items[0] = kCannonID;
    ship->cargoCapacity = 100;
    PutInList(game.vehicleDefs, kVehicleID, ship, 4);
    pc->vehicle = new CGVehicleObj;
    pc->vehicle->def.reset(ship);
    pc->vehicle->ammo = kShotID;
    pc->vehicle->cargo.reset(new CIContainer);
    ASSERT_EQ(pc->vehicle->cargo->Init(), 1);
    if (shots > 0) {
      auto* piece = new CGItemObj;
      piece->defID = kShotID;
      piece->def.reset(shot);
      piece->quantity = shots;
      ASSERT_EQ(pc->vehicle->cargo->AddItem(piece, ship->cargoCapacity), 1);
    }
    // The character's own values, which the shot replaces only for its length.
    pc->baseDiceCount = 1;
    pc->baseDiceSides = 1;
    pc->damageBonus = 2;
    figure->def->toHit = 7;
    figure->def->dice[0] = 1;
    figure->def->dice[1] = 4;
    figure->def->dice[2] = 0;
    figure->def->range = 1;
    figure->def->attackDelay = 0;
  }

  // The combat values and flags that a shot must leave as it found them.
  struct Values {
    std::uint16_t toHit, count, sides, bonus, range, rangeFX, effect;
    std::uint8_t attackDelay, ammoNeeded, zoomAttack, noReward;
    bool operator==(const Values&) const = default;
  };
  Values Current() const {
    const CGCreatureDef* d = figure->def.get();
    return {d->toHit,   d->dice[0],  d->dice[1],      d->dice[2],      d->range,     d->rangeFX,
            d->arEffect, d->attackDelay, pc->ammoNeeded, game.zoomAttack, game.noReward};
  }

  // Cleared by every completed world turn: whether it is still set tells if the command used the turn.
  bool TurnUsed() const { return game.freshArrival == 0; }

  CGPC* pc = nullptr;
  CGCreatureObj* figure = nullptr;
  ConsoleKeys keys;
  ConsoleCapture capture;
};

TEST_F(FightCommandsTest, NothingIsPrintedWhileTheGameIsNotRunning) {
  game.gameRunning = 0;
  const std::function<int()> commands[] = {[&] { return game.AttackOH(); }, [&] { return game.AttackFP(); },
                                           [&] { return game.Fire(); }};
  for (const auto& command : commands) {
    EXPECT_EQ(command(), 1);
    EXPECT_EQ(capture.Take(), "");
  }
}

TEST_F(FightCommandsTest, TheOverheadAttackIsRangedOnlyWhereTheMapAllowsItAndTheRangeReaches) {
  struct Case {
    std::uint8_t mapRanged;
    std::uint16_t range;
    std::uint8_t verbosity;
    const char* printed;
  };
  const Case cases[] = {
      // Melee: the direction prompt, which Escape cancels.
      {0, 2, 2, "ATTACK--NOTHING!\nCMD: "},
      {1, 1, 2, "ATTACK--NOTHING!\nCMD: "},
      {0, 1, 4, "ATTACK -- NOTHING!\nCMD: "},
      // Ranged: the target cursor, which Escape cancels.
      {1, 2, 2, "ATTACK--\nDIST: 0\nCMD: ATTACK--NONE!\nCMD: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mapRanged) + " " + std::to_string(c.range));
    game.mapGameData->rangedAttack = c.mapRanged;
    figure->def->range = c.range;
    game.verbosity = c.verbosity;
    PushKeys({plat::VK_ESCAPE});
    EXPECT_EQ(game.AttackOH(), 1);
    EXPECT_EQ(capture.Take(), c.printed);
    EXPECT_FALSE(TurnUsed());
    EXPECT_EQ(game.missSound, 4);
    EXPECT_EQ(game.hitSound, 5);
  }
}

TEST_F(FightCommandsTest, TheAttackDelayBecomesTheTurnDelay) {
  for (std::uint8_t delay : {0, 3}) {
    SCOPED_TRACE(int{delay});
    figure->def->attackDelay = delay;
    game.freshArrival = 1;
    PushKeys({plat::VK_LEFT});
    const std::uint64_t start = Headless().Now();
    EXPECT_EQ(game.AttackOH(), 1);
    EXPECT_EQ(Headless().Now() - start, delay * kDelayedTurnMs);
    EXPECT_TRUE(TurnUsed());
    EXPECT_EQ(game.turnDelay, 0);
    EXPECT_EQ(capture.Take().rfind("ATTACK--WEST--MISS\n", 0), 0u);
  }
}

TEST_F(FightCommandsTest, TheFirstPersonAttackStrikesTheCellAhead) {
  CGCreatureObj* rat = PlaceRatEast();
  figure->def->dice[0] = 1;
  figure->def->dice[1] = 1;
  figure->def->attackDelay = 5;
  // Facing north the cell ahead is empty; facing east the rat takes a critical hit of 2 x 1.
  game.partyFacing = 0;
  EXPECT_EQ(game.AttackFP(), 1);
  EXPECT_EQ(capture.Take().rfind("ATTACK--MISS\n", 0), 0u);
  EXPECT_TRUE(TurnUsed());
  EXPECT_EQ(rat->hp, 30);
  game.partyFacing = 1;
  ASSERT_TRUE(ForceNextRoll(1, 100, 100));
  const std::uint64_t start = Headless().Now();
  EXPECT_EQ(game.AttackFP(), 1);
  EXPECT_EQ(rat->hp, 28);
  // No attack delay in the first-person view.
  EXPECT_EQ(Headless().Now() - start, 0u);
  // Arms paralysed: refused, the turn kept.
  figure->armsParalysed = 2;
  game.freshArrival = 1;
  capture.Take();
  EXPECT_EQ(game.AttackFP(), 1);
  EXPECT_EQ(capture.Take(), "ATTACK -- NOTHING!\nCan't attack (arms paralyzed)\nCMD: ");
  EXPECT_FALSE(TurnUsed());
}

TEST_F(FightCommandsTest, FirePutsTheValuesAndFlagsBackOnEveryPath) {
  BoardArmedShip(2);
  CGVehicleObj* ship = pc->vehicle;
  CGItemDef* cannon = GetItemDef(game.itemDefs.get(), kCannonID);
  CGItemDef* shot = GetItemDef(game.itemDefs.get(), kShotID);
  CGCreatureObj* rat = PlaceRatEast();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<int> keys;
    int result;
    const char* printedStart;
    std::int32_t shotsLeft;
    std::uint16_t ratHP;
  };
  const Case cases[] = {
      {"no vehicle", [&] { pc->vehicle = nullptr; }, {}, 1, "FIRE WHAT?\nCMD: ", 2, 30},
      {"no weapon on the vehicle", [&] { ship->def->items[0] = 0; }, {}, 1, "FIRE WHAT?\nCMD: ", 2, 30},
      {"no ammunition readied", [&] { ship->ammo = 0; }, {}, 1, "FIRE \nAmmo not readied!\nCMD: ", 2, 30},
      {"ammunition of another type", [&] { shot->ammoType = kShotType + 1; }, {}, 1,
       "FIRE \nAmmo not readied!\nCMD: ", 2, 30},
      {"empty hold", [&] { ship->cargo->Init(); }, {}, 1, "FIRE \nOut of ammo!\nCMD: ", 0, 30},
      {"cancelled", nullptr, {plat::VK_ESCAPE}, 1, "FIRE DIRECT-NOTHING!\nCMD: ", 2, 30},
      {"error",
       [&] {
         cannon->weapon[4] = 3;
         game.overheadDisplay = nullptr;
       },
       {}, 0, "FIRE TARGET-\nERROR (SelectRangedTarget): No overhead display\n", 2, 30},
      // A critical hit: 2 x (3d2 + 2 x 100% + 1 + 1) = 20.
      {"hit", nullptr, {plat::VK_RIGHT}, 1, "FIRE DIRECT-EAST--", 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Armed and loaded again: the ship, its cannon, two pieces of shot, the readied shot of the right type.
    pc->vehicle = ship;
    ship->def->items[0] = kCannonID;
    cannon->weapon[4] = 1;
    shot->ammoType = kShotType;
    ship->ammo = kShotID;
    int position = 0;
    if (CGItemObj* piece = ship->cargo->FindByDefID(&position, kShotID)) {
      piece->quantity = 2;
    } else {
      auto* fresh = new CGItemObj;
      fresh->defID = kShotID;
      fresh->def.reset(shot);
      fresh->quantity = 2;
      ASSERT_EQ(ship->cargo->AddItem(fresh, ship->def->cargoCapacity), 1);
    }
    rat->hp = 30;
    game.overheadDisplay = &display;
    game.zoomAttack = 1;
    game.noReward = 0;
    game.freshArrival = 1;
    const Values before = Current();
    if (c.arrange) c.arrange();
    PushKeys(c.keys);
    ASSERT_TRUE(ForceNextRoll(1, 100, 100));
    EXPECT_EQ(game.Fire(), c.result);
    const std::string printed = capture.Take();
    EXPECT_EQ(printed.rfind(c.printedStart, 0), 0u) << printed;
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(GetCargoItemQty(ship, kShotID), c.shotsLeft);
    EXPECT_EQ(rat->hp, c.ratHP);
    EXPECT_EQ(TurnUsed(), c.ratHP != 30);
  }
}

TEST_F(FightCommandsTest, TheLastShotEmptiesTheHoldAndTheNextIsOutOfAmmo) {
  BoardArmedShip(1);
  figure->def->attackDelay = 5;
  GetItemDef(game.itemDefs.get(), kCannonID)->weapon6 = 2;
  PushKeys({plat::VK_LEFT});
  const std::uint64_t start = Headless().Now();
  EXPECT_EQ(game.Fire(), 1);
  // The weapon's attack delay, not the character's, delays the turn.
  EXPECT_EQ(Headless().Now() - start, 2 * kDelayedTurnMs);
  EXPECT_EQ(capture.Take().rfind("FIRE DIRECT-WEST--MISS\n", 0), 0u);
  int position = 0;
  EXPECT_EQ(pc->vehicle->cargo->FindByDefID(&position, kShotID), nullptr);
  EXPECT_EQ(game.Fire(), 1);
  EXPECT_EQ(capture.Take(), "FIRE \nOut of ammo!\nCMD: ");
}

}  // namespace
