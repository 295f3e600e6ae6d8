// Powers on creatures: what each kind does to a creature and says, the kinds a creature cannot suffer, the
// resistance groups and the caster's modifiers held to their byte fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "data/resistance_groups.h"
#include "framework/byte_word_lists.h"
#include "world/power_fixture.h"

namespace worldtest {
namespace {

// Fixture for DoPowerNPC with a rat as the target and the party's figure as the user. Both have 20
// HP at full health, and the expected HP below count from that. Tests shape a power, force the
// roll where the outcome hangs on one, and then compare the printed text with the rat's fields.
class NPCPowersTest : public PowerTest {
 protected:
  void SetUp() override {
    PowerTest::SetUp();
    rat = Place(1, 6, 4);
  }

  // A power of the kind that lasts 3 turns, deals 2d1+1 and whose throw (when it rolls one) a roll of 1 fails.
  static void Shape(CGPower* power, std::uint16_t kind) {
    power->type = kind;
    power->name.Set("Bolt");
    power->duration = 3;
    // Two dice with one side each give 2 and the bonus adds 1, so the damage is 3 without
    // depending on chance.
    power->damage[0] = 2;
    power->damage[1] = 1;
    power->damage[2] = 1;
    // Poison and sleep store this number in the creature, which is why the cases expect 7 in
    // poisoned and asleep.
    power->gameID = 7;
    power->save = 50;
  }

  CGCreatureObj* rat = nullptr;
};

// Hit points are stored unsigned. 2 less 3 is kept as 65535, which this reads back as -1.
int Signed(std::uint16_t hp) { return static_cast<std::int16_t>(hp); }

TEST_F(NPCPowersTest, EachKindChangesTheCreatureAndSaysSo) {
  struct Case {
    std::uint16_t kind;
    std::uint16_t ratHP;
    const char* said;
    std::function<bool(const CGCreatureObj&, const CGCreatureObj&)> changed;
  };
  // Paralysis and stun store the duration of 3, while poison and sleep store the power's number.
  // Both paralysis cases also check that the other pair of limbs is left alone.
  const Case cases[] = {
      {kPowerTypeLParalyze, 20, "Rat movement immobilized!",
       [](const CGCreatureObj& r, const CGCreatureObj&) { return r.legsParalysed == 3 && r.armsParalysed == 0; }},
      {kPowerTypeAParalyze, 20, "Rat attacks immobilized!",
       [](const CGCreatureObj& r, const CGCreatureObj&) { return r.armsParalysed == 3 && r.legsParalysed == 0; }},
      // Damage may take a creature below 0; the kill check sees how far.
      {kPowerTypeDamage, 2, "Bolt causes 3 damage to Rat!",
       [](const CGCreatureObj& r, const CGCreatureObj&) { return Signed(r.hp) == -1; }},
      {kPowerTypePoison, 20, "Rat has been poisoned!",
       [](const CGCreatureObj& r, const CGCreatureObj&) { return r.poisoned == 7 && r.poison == 0; }},
      {kPowerTypeSleep, 20, "",
       [](const CGCreatureObj& r, const CGCreatureObj&) {
         // The count falls from the 5 set before the call to 0, and the difficulty is the power's
         // save of 50.
         return r.asleep == 7 && r.deepSleepCount == 0 && r.deepSleepDifficulty == 50;
       }},
      {kPowerTypeStun, 20, "Rat has been stunned!", [](const CGCreatureObj& r, const CGCreatureObj&) { return r.delay == 3; }},
      // The user lacks 2 HP: only 2 of the 3 move over.
      {kPowerTypeTransferHP, 20, "Bolt transfers 2 HP from Rat to Hero!",
       [](const CGCreatureObj& r, const CGCreatureObj& user) { return r.hp == 18 && user.hp == 20; }},
      {kPowerTypeTest, 20, "POWER_TEST", [](const CGCreatureObj&, const CGCreatureObj&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A condition that is already there is not replaced, so what one case leaves behind would hide
    // the effect of the next.
    rat->legsParalysed = rat->armsParalysed = rat->delay = rat->poison = 0;
    rat->poisoned = rat->asleep = 0;
    rat->deepSleepCount = 5;
    rat->hp = c.ratHP;
    // 18 is 2 short of full health, which limits the transfer to 2 of the 3 points: the rat drops
    // to 18 and the user rises to 20.
    figure->hp = 18;
    CGPower power;
    Shape(&power, c.kind);
    // The roll is compared with the power's save of 50. A 1 fails to evade, so the full effect
    // lands.
    ASSERT_TRUE(ForceNextRoll(1, 100, 1));
    EXPECT_EQ(game.DoPowerNPC(&power, rat, figure, nullptr), 1);
    const std::string said = console.Take();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_TRUE(c.changed(*rat, *figure));
  }
}

TEST_F(NPCPowersTest, AConditionAlreadyThereIsLeftAsItWas) {
  CGPower power;
  Shape(&power, kPowerTypePoison);
  // The power's number is 7, so a 2 that survives shows that the poison was not written again. The
  // call still returns 1, because a power without effect is not an error.
  rat->poisoned = 2;
  EXPECT_EQ(game.DoPowerNPC(&power, rat, figure, nullptr), 1);
  EXPECT_EQ(rat->poisoned, 2);
  Shape(&power, kPowerTypeSleep);
  rat->asleep = 3;
  EXPECT_EQ(game.DoPowerNPC(&power, rat, figure, nullptr), 1);
  EXPECT_EQ(rat->asleep, 3);
  // A user at full health takes nothing.
  Shape(&power, kPowerTypeTransferHP);
  // Full health leaves no room for a transfer, so the rat must keep its points as well.
  figure->hp = 20;
  EXPECT_EQ(game.DoPowerNPC(&power, rat, figure, nullptr), 1);
  EXPECT_EQ(rat->hp, 20);
  // One check covers the three calls: a power that changes nothing prints nothing either.
  EXPECT_EQ(console.Take(), "");
}

TEST_F(NPCPowersTest, ThePartysOwnKindsAreUndefinedForACreature) {
  const std::uint16_t kinds[] = {kPowerTypeTheft, kPowerTypeDarkness, kPowerTypeHealSelf, kPowerTypeSleepEx,
                                 kPowerTypePenalty, 0, 16};
  for (std::uint16_t kind : kinds) {
    CGPower power;
    Shape(&power, kind);
    // An undefined kind returns 0 and names its number in the message, unlike a power that merely
    // has no effect and returns 1.
    EXPECT_EQ(game.DoPowerNPC(&power, rat, figure, nullptr), 0);
    EXPECT_EQ(console.Take(), "ERROR (DoPowerNPC): Undefined power " + std::to_string(kind) + "\n");
  }
  EXPECT_EQ(game.DoPowerNPC(nullptr, rat, figure, nullptr), 0);
  EXPECT_EQ(console.Take(), "ERROR (DoPowerNPC): No power defined\n");
  CGPower power;
  Shape(&power, kPowerTypeTransferHP);
  // A transfer needs someone to receive the points, so a missing user is an error here, with a
  // message of its own.
  EXPECT_EQ(game.DoPowerNPC(&power, rat, nullptr, nullptr), 0);
  EXPECT_EQ(console.Take(), "ERROR (DoPowerNPC/TRANSFERHP): No user defined\n");
}

TEST_F(NPCPowersTest, TheResistanceGroupRollsAgainstThePowersType) {
  auto* group = new CCountedArray;
  auto* entries = static_cast<CGResGroupEntry*>(InitCountedArray(group, 1, sizeof(CGResGroupEntry)));
  ASSERT_NE(entries, nullptr);
  // The group's single entry covers type 5, and a power is matched to it through its rid.
  entries[0].type = 5;
  game.resistanceGroups.reset(new CVPList);
  ASSERT_EQ(game.resistanceGroups->Init(4), 1);
  game.resistanceGroups->SetAt(2, group);
  // The creature's definition names its group by list index, so this must match the index given to
  // SetAt.
  rat->def->resistance = 2;
  struct Case {
    std::uint16_t rid;
    std::uint8_t chance;
    int roll;
    bool resists;
  };
  // The entry resists when its type equals the power's rid and the roll is not above its chance:
  // with a chance of 40, a roll of 40 resists and 41 does not. A chance of 0 fails even on a roll
  // of 1, and a rid of 6 or 0 finds no entry, so the chance of 100 does not help.
  const Case cases[] = {{5, 100, 100, true}, {5, 40, 40, true}, {5, 40, 41, false}, {5, 0, 1, false},
                        {6, 100, 1, false}, {0, 100, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rid << " " << int{c.chance} << " " << c.roll);
    entries[0].chance = c.chance;
    rat->legsParalysed = 0;
    CGPower power;
    Shape(&power, kPowerTypeLParalyze);
    // With a save of 0 the throw cannot evade the power, so the resistance alone decides whether
    // the legs are paralysed.
    power.save = 0;
    power.rid = c.rid;
    ASSERT_TRUE(ForceNextRoll(1, 100, c.roll));
    EXPECT_EQ(game.DoPowerNPC(&power, rat, figure, nullptr), 1);
    const std::string said = console.Take();
    EXPECT_EQ(said.find("Bolt resisted by Rat") != std::string::npos, c.resists) << said;
    EXPECT_EQ(rat->legsParalysed, c.resists ? 0 : 3);
  }
}

TEST_F(NPCPowersTest, TheCastersModifiersAreHeldToTheirBytes) {
  struct Case {
    std::uint16_t duration;
    std::uint8_t save;
    CGCasterMods mods;
    int legs;
    int wake;
  };
  // The first modifier goes to the save and the second to the duration, the reverse of the columns
  // before them. In the first case 3 + 2 gives 5 turns and 10 + 5 a difficulty of 15. 250 + 100 is
  // held at 255, and 3 - 10 at 0 instead of wrapping around.
  const Case cases[] = {
      {3, 10, {5, 2}, 5, 15},
      // Only the low byte of a duration counts.
      {0x0105, 10, {0, 0}, 5, 10},
      {250, 250, {100, 100}, 255, 255},
      {3, 3, {-10, -10}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    rat->legsParalysed = rat->asleep = rat->deepSleepDifficulty = 0;
    CGPower power;
    // The duration is read from paralysis, which stores it directly. The save is read from sleep
    // further down, where it becomes the waking difficulty.
    Shape(&power, kPowerTypeLParalyze);
    power.duration = c.duration;
    power.save = 0;
    EXPECT_EQ(game.DoPowerNPC(&power, rat, figure, &c.mods), 1);
    EXPECT_EQ(rat->legsParalysed, c.legs);
    // Shaping again puts the save back to 50 and the duration to 3, so the case's own save has to
    // be set after it.
    Shape(&power, kPowerTypeSleep);
    power.save = c.save;
    ASSERT_TRUE(ForceNextRoll(1, 100, 1));
    game.DoPowerNPC(&power, rat, figure, &c.mods);
    if (c.wake > 1) {
      EXPECT_EQ(rat->deepSleepDifficulty, c.wake);
    }
  }
}

TEST_F(NPCPowersTest, ASavedThrowEvadesOrHalvesTheBlow) {
  CGPower power;
  Shape(&power, kPowerTypeStun);
  // 100 is above the save of 50, so the throw is made. A stun has no partial form here and is
  // evaded whole, leaving the delay at 0.
  ASSERT_TRUE(ForceNextRoll(1, 100, 100));
  EXPECT_EQ(game.DoPowerNPC(&power, rat, figure, nullptr), 1);
  EXPECT_NE(console.Take().find("Bolt evaded by Rat!"), std::string::npos);
  EXPECT_EQ(rat->delay, 0);

  // A save of a damage power with a reduction still deals at least 1.
  Shape(&power, kPowerTypeDamage);
  // One die with one side and no bonus makes a blow of 1. Half of that would round down to
  // nothing, but the blow is held to 1 and the rat goes from 20 to 19.
  power.damage[0] = 1;
  power.damage[2] = 0;
  // For a damage power idLow holds the percentage that applies when the throw is made; the message
  // prints it.
  power.idLow = 50;
  ASSERT_TRUE(ForceNextRoll(1, 100, 100));
  EXPECT_EQ(game.DoPowerNPC(&power, rat, figure, nullptr), 1);
  const std::string said = console.Take();
  EXPECT_NE(said.find("Bolt partially evaded by Rat! (50% damage)"), std::string::npos) << said;
  EXPECT_NE(said.find("Bolt causes 1 damage to Rat!"), std::string::npos) << said;
  EXPECT_EQ(rat->hp, 19);
}

TEST_F(NPCPowersTest, AReductionOfAWholeBlowOrMoreIsNoneAndTheSaveEvadesAsOnTheParty) {
  struct Case {
    std::uint16_t reduction;
    const char* said;
    std::uint16_t hp;
  };
  // A creature's range keyword may hold any reduction; the blow of 3 is never raised by a made save.
  const Case cases[] = {
      {100, "Bolt evaded by Rat!\n", 20}, {150, "Bolt evaded by Rat!\n", 20},
      {60, "Bolt partially evaded by Rat! (60% damage)\nBolt causes 1 damage to Rat!\n", 19},
  };
  for (const Case& c : cases) {
    rat->hp = 20;
    // A new power for each case, since Shape does not touch idLow and a reused one would carry it
    // over.
    CGPower power;
    Shape(&power, kPowerTypeDamage);
    power.idLow = c.reduction;
    ASSERT_TRUE(ForceNextRoll(1, 100, 100));
    console.Take();
    EXPECT_EQ(game.DoPowerNPC(&power, rat, figure, nullptr), 1);
    const std::string said = console.Take();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(rat->hp, c.hp) << c.reduction;
  }
}

}  // namespace
}  // namespace worldtest
