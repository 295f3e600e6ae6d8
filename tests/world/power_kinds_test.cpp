// The powers on the party: each kind's result code and change, resistance by item and entry, theft and sleep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/forced_roll.h"
#include "data/map_game_data.h"
#include "data/pc_resistances.h"
#include "data/point_counter_mods.h"
#include "framework/message_loop.h"
#include "framework/random.h"
#include "script/script_run.h"
#include "support/console_capture.h"
#include "world/turn_fixture.h"

namespace {

using worldtest::TurnTest;

// Kinds.
constexpr std::uint16_t kLParalyze = 1, kAParalyze = 2, kTheft = 3, kDarkness = 4, kDamage = 5, kPoison = 6,
                        kSleep = 7, kStun = 8, kHealSelf = 9, kTransferHP = 10, kSleepEx = 11, kPenalty = 12,
                        kScript = 13, kTest = 15;

// The next n rolls of 1 to 100, the generator left where it was.
std::vector<int> PeekRolls(int n) {
  // Saving the generator's state and putting it back makes the look ahead free of effects. The
  // forecast holds only while the code under test draws the same range of 1 to 100 and nothing
  // else draws in between.
  const std::uint32_t state = GetRandomState();
  std::vector<int> rolls;
  for (int i = 0; i < n; ++i) rolls.push_back(RandomInt(1, 100));
  SetRandomSeed(state);
  return rolls;
}

class PowerKindsTest : public TurnTest {
 protected:
  void SetUp() override {
    TurnTest::SetUp();
    // Gives the character an empty inventory with room for 16 positions, which the theft and
    // resistance tests fill through Give.
    pc->inventory->items.reset(new CVPList);
    ASSERT_EQ(pc->inventory->items->Init(16), 1);
    AddCreatureDef(1, worldtest::kFigure, 10);
    creature = AddCreature(1, 1, 2, 2);
    // Five points below the maximum of 10, which the healing and draining tests rely on.
    creature->hp = 5;
  }

  // The name shows up in the expected lines, and the ID 9 is what the poisoned and asleep fields
  // hold once such a power has taken. With a save of 0 the power acts without a throw.
  std::unique_ptr<CGPower> Power(std::uint16_t type, std::uint8_t save = 0) {
    auto power = std::make_unique<CGPower>();
    power->name.Set("Hex");
    power->type = type;
    power->save = save;
    power->gameID = 9;
    return power;
  }

  // A held item of the definition ID, its definition made.
  CGItemObj* Give(std::uint16_t id, std::int32_t quantity, const char* name = "Ring") {
    CGItemDef* def = AddItemDef(id, worldtest::kGrass);
    def->name.Set(name);
    // The inventory looks definitions up through a pointer of its own. It is set after AddItemDef,
    // which makes the table if there is none yet, and before the item is created from it.
    pc->inventory->itemDefs = game.itemDefs.get();
    CGItemObj* item = pc->inventory->GetCreateItem(id);
    if (item) item->quantity = quantity;
    return item;
  }

  // DoPower with the next saving throw rolling roll (0: no roll forced).
  int Apply(const CGPower& power, int roll, CGCreatureObj* user = nullptr, CGCreatureObj* target = nullptr) {
    // No test expects -1, so a roll that could not be forced fails the check on the result instead
    // of passing unnoticed.
    if (roll && !ForceNextRoll(1, 100, roll)) return -1;
    // Cleared just before the call, so the transcript holds the lines of this one power.
    transcript.Clear();
    return game.DoPower(&power, user, target);
  }

  CGCreatureObj* creature = nullptr;
};

TEST_F(PowerKindsTest, ParalysisAndStunSetTheirCountersUnlessTheSaveIsMade) {
  struct Case {
    std::uint16_t type;
    std::uint8_t save;
    int roll;
    // Across these tests, 1 means the power acted without a throw, was evaded or had nothing to
    // do, 2 that it was resisted, 3 that it acted after a failed save, and 4 that the target
    // already had the effect or a stronger one.
    int result;
    const char* line;
    std::uint8_t legs, arms, turnDelay;
  };
  // A save of 50 is failed by a roll of 10 and made by one of 60. The stun of the character goes
  // into the game's turn delay and not into a counter of its figure.
  const Case cases[] = {
      {kLParalyze, 0, 0, 1, "Legs paralyzed!\n", 6, 0, 0},
      {kAParalyze, 50, 10, 3, "Arms paralyzed!\n", 0, 6, 0},
      {kAParalyze, 50, 60, 1, "Hex evaded!\n", 0, 0, 0},
      {kStun, 50, 2, 3, "Stunned!\n", 0, 0, 6},
  };
  for (const Case& c : cases) {
    // Every case compares all three counters, so the ones set by the case before have to be
    // cleared.
    pc->figure->legsParalysed = pc->figure->armsParalysed = 0;
    game.turnDelay = 0;
    auto power = Power(c.type, c.save);
    power->duration = 6;
    EXPECT_EQ(Apply(*power, c.roll), c.result) << c.type;
    EXPECT_EQ(transcript.Text(), c.line) << c.type;
    EXPECT_EQ(pc->figure->legsParalysed, c.legs);
    EXPECT_EQ(pc->figure->armsParalysed, c.arms);
    EXPECT_EQ(game.turnDelay, c.turnDelay);
  }
  // Another target is stunned through its own delay, never lowered.
  auto stun = Power(kStun);
  stun->duration = 3;
  creature->delay = 1;
  EXPECT_EQ(Apply(*stun, 0, nullptr, creature), 1);
  EXPECT_EQ(creature->delay, 3);
  // A delay of 8 outlasts a stun of 3 and stays, where the delay of 1 above was raised to 3.
  creature->delay = 8;
  EXPECT_EQ(Apply(*stun, 0, nullptr, creature), 1);
  EXPECT_EQ(creature->delay, 8);
}

TEST_F(PowerKindsTest, TheftWalksOnFromItsStartThroughTheRangesToTheFirstHeldItem) {
  struct Case {
    std::vector<CGIDRange> ranges;  // none: the pair 10-12
    int low, high, start;
  };
  // Starting at 11 of 10-12 it tries 11, 12, then 10; a list goes on from a range's end to the next range
  // and from the last range back to the first.
  const Case cases[] = {{{}, 10, 12, 11}, {{{11, 12}, {10, 10}}, 1, 3, 1}, {{{10, 10}, {11, 12}}, 1, 3, 2}};
  // Item 10 is the only one held, so each walk has to go past 11 and 12 and wrap round before it
  // finds anything.
  CGItemObj* ring = Give(10, 2);
  for (const Case& c : cases) {
    ring->quantity = 2;
    auto power = Power(kTheft);
    // The pair is set in all cases, but allocated ranges take precedence over it.
    power->idLow = 10;
    power->idHigh = 12;
    if (!c.ranges.empty()) {
      ASSERT_TRUE(power->AllocRanges(static_cast<int>(c.ranges.size())));
      for (std::size_t i = 0; i < c.ranges.size(); ++i) power->ranges[i] = c.ranges[i];
    }
    transcript.Clear();
    // The bounds must be those that theft itself rolls with. A plain pair rolls an ID from 10 to
    // 12. A list rolls a position from 1 to its total of 3, so position 2 of {10}, {11, 12} is ID
    // 11.
    ASSERT_TRUE(ForceNextRoll(c.low, c.high, c.start));
    EXPECT_EQ(game.DoPower(power.get(), nullptr, nullptr), 1);
    EXPECT_EQ(ring->quantity, 1) << c.start;
    EXPECT_EQ(transcript.Text(), "Ring was stolen!\n");
  }
  // A thief is named by the verbosity.
  auto power = Power(kTheft);
  // A low ID without a high one is enough to name item 10. The loop left one ring, so this takes
  // the last, and the pointer is not read again.
  power->idLow = 10;
  game.verbosity = 1;
  EXPECT_EQ(Apply(*power, 0, creature), 1);
  EXPECT_EQ(transcript.Text(), "A Creature stole something!\n");
}

TEST_F(PowerKindsTest, TheftWithoutRangesOrWithAnEmptyListIsAnError) {
  auto power = Power(kTheft);
  EXPECT_EQ(Apply(*power, 0), 0);
  EXPECT_EQ(transcript.Text(), "ERROR (DoPowerTheft): No range defined\n");
  ASSERT_TRUE(power->AllocRanges(1));
  // The range runs backwards and counts as no IDs at all, which leaves a list of size 0.
  power->ranges[0] = {5, 4};
  EXPECT_EQ(Apply(*power, 0), 0);
  EXPECT_EQ(transcript.Text(), "ERROR (DoPowerTheft): List size 0\n");
  ASSERT_TRUE(power->AllocRanges(2));
  power->ranges[0] = {5, 4};
  power->ranges[1] = {0, 3};
  // The backward range adds 0 and the range 0 to 3 adds 4, so the roll is over 1 to 4. Position 1
  // skips the empty range and lands on ID 0, which is no valid ID.
  ASSERT_TRUE(ForceNextRoll(1, 4, 1));
  transcript.Clear();
  EXPECT_EQ(game.DoPower(power.get(), nullptr, nullptr), 0);
  EXPECT_EQ(transcript.Text(), "ERROR (DoPowerTheft): Invalid ID 0\n");
  // Every range at its widest, with no item definitions: nothing can be held, so nothing is taken, quietly.
  ASSERT_TRUE(power->AllocRanges(65535));
  // The total is 65535 times 65535, or 4294836225, which is more than a signed 32-bit number can
  // hold.
  for (int i = 0; i < 65535; ++i) power->ranges[i] = {1, 65535};
  EXPECT_EQ(Apply(*power, 0), 1);
  EXPECT_EQ(transcript.Text(), "");
}

TEST_F(PowerKindsTest, TheftSearchesOnlyTheIDsOfItemDefinitionsHoweverWideItsList) {
  struct Case {
    std::vector<CGIDRange> ranges;
    bool taken;
  };
  // The ring is definition 10 of a table of 16.
  const Case cases[] = {
      {{{20, 65535}, {17, 19}}, false},
      {{{20, 65535}, {5, 65535}}, true},
      {std::vector<CGIDRange>(65535, CGIDRange{1, 65535}), true},
      {std::vector<CGIDRange>(65535, CGIDRange{11, 65535}), false},
  };
  CGItemObj* ring = Give(10, 2);
  for (const Case& c : cases) {
    ring->quantity = 2;
    auto power = Power(kTheft);
    ASSERT_TRUE(power->AllocRanges(static_cast<int>(c.ranges.size())));
    for (std::size_t i = 0; i < c.ranges.size(); ++i) power->ranges[i] = c.ranges[i];
    // No start is forced, because the outcome must not depend on it: wherever the walk begins, it
    // has to reach ID 10 if a range covers it. IDs above 16 have no definition and can never
    // match, so {20, 65535} with {17, 19} takes nothing.
    EXPECT_EQ(Apply(*power, 0), 1) << c.ranges.size();
    EXPECT_EQ(ring->quantity, c.taken ? 1 : 2) << c.ranges.size();
    EXPECT_EQ(transcript.Text(), c.taken ? "Ring was stolen!\n" : "") << c.ranges.size();
  }
}

TEST_F(PowerKindsTest, DarknessPutsOutTheLightOnlyOnADarkMap) {
  auto power = Power(kDarkness);
  game.mapGameData.reset(new CGMapGameData);
  game.lightLeft = 10;
  // The map is not dark yet. The power reports 1 all the same, but the light stays at 10.
  EXPECT_EQ(Apply(*power, 0), 1);
  EXPECT_EQ(game.lightLeft, 10);
  game.mapGameData->darkness = 1;
  EXPECT_EQ(Apply(*power, 0), 1);
  EXPECT_EQ(game.lightLeft, 0);
  EXPECT_EQ(game.darkness, 1);
  EXPECT_EQ(game.redrawPending, 1);
  EXPECT_EQ(transcript.Text(), "It is dark!\n");
}

TEST_F(PowerKindsTest, DamageIsScaledByAPartialSaveAndTakenByABoardedVehicle) {
  struct Case {
    std::uint8_t save, saveRed;
    int roll;
    std::uint16_t bonus;
    int result;
    std::int16_t hp;
    const char* line;
  };
  const Case cases[] = {
      {0, 0, 0, 7, 1, 13, "Hex causes 7 damage!\n"},
      {50, 0, 10, 7, 3, 13, "Hex causes 7 damage!\n"},
      {50, 0, 60, 7, 1, 20, "Hex evaded!\n"},
      // A partial save still deals at least 1.
      {50, 50, 60, 1, 1, 19, "Hex partially evaded! (50% damage)\nHex causes 1 damage!\n"},
      {50, 50, 60, 9, 1, 16, "Hex partially evaded! (50% damage)\nHex causes 4 damage!\n"},
      // The percentage is the rules' own: a product that is a whole multiple of 100 comes out one lower.
      {50, 50, 60, 4, 1, 19, "Hex partially evaded! (50% damage)\nHex causes 1 damage!\n"},
      // Never below 0, however large the blow.
      {0, 0, 0, 60000, 1, 0, "Hex causes 60000 damage!\n"},
  };
  for (const Case& c : cases) {
    pc->figure->hp = 20;
    auto power = Power(kDamage, c.save);
    // For this kind idLow is the percentage of damage that a made save still lets through, and 0
    // turns a made save into a full evasion. At 50, a blow of 9 becomes 4, and one of 1 would
    // round to 0 but is raised to 1.
    power->idLow = c.saveRed;
    // This part of the damage is a plain addition, so with nothing else set the blow is exactly
    // this number and needs no dice.
    power->damage[2] = c.bonus;
    EXPECT_EQ(Apply(*power, c.roll), c.result) << int(c.save) << " " << c.roll;
    // The blow of 60000 is larger than the signed 16-bit hit points can express, so it has to be
    // worked out in a wider type before it is cut off at 0.
    EXPECT_EQ(HP(), c.hp) << int(c.save) << " " << c.roll;
    EXPECT_EQ(transcript.Text(), c.line);
  }
  CGVehicleObj vehicle;
  vehicle.hp = 5;
  pc->vehicle = &vehicle;
  pc->figure->hp = 20;
  auto power = Power(kDamage);
  power->damage[2] = 7;
  // The hull takes the whole blow, 5 - 7 = -2, and the 2 points beyond it are not passed on to the
  // character.
  EXPECT_EQ(Apply(*power, 0), 1);
  // The hull is a signed number that may go below 0, as in combat; a wrecked one shields nobody.
  EXPECT_EQ(static_cast<std::int16_t>(vehicle.hp), -2);
  EXPECT_EQ(HP(), 20);
  // The hull is already below 0, so this second blow goes to the character: 20 - 7 = 13.
  EXPECT_EQ(Apply(*power, 0), 1);
  EXPECT_EQ(static_cast<std::int16_t>(vehicle.hp), -2);
  EXPECT_EQ(HP(), 13);
  // The character merely borrowed the local vehicle, so the pointer must be gone before the
  // vehicle is destroyed.
  pc->vehicle = nullptr;
}

TEST_F(PowerKindsTest, APowersOwnMessageTakesTheDamageAsText) {
  auto power = Power(kDamage);
  power->damage[2] = 7;
  // The message is text and not a format: %d becomes the damage and %% a percent sign, while %s
  // and %n stay as written. Handed to printf as a format, those two would ask for arguments that
  // nobody passes.
  power->message.Set("%s%n took %d%%");
  EXPECT_EQ(Apply(*power, 0), 1);
  EXPECT_EQ(transcript.Text(), "%s%n took 7%\n");
}

TEST_F(PowerKindsTest, PoisonTakesOnceAndAGainIsKeptUnlessItsSaveIsRolledAgain) {
  auto power = Power(kPoison, 50);
  // Poison has no number to fill in, so here even %d is printed as it stands.
  power->message.Set("%d venom");
  EXPECT_EQ(Apply(*power, 10), 3);
  EXPECT_EQ(pc->figure->poisoned, 9);
  EXPECT_EQ(transcript.Text(), "%d venom\n");
  pc->figure->poison = 3;
  // An unchanged generator state proves that no throw was made against a poison already at work.
  const std::uint32_t before = GetRandomState();
  EXPECT_EQ(game.DoPower(power.get(), nullptr, nullptr), 4);
  EXPECT_EQ(GetRandomState(), before);
  // The flag asks for a new throw even though the poison has taken. The result stays 4 although
  // the save is made, and neither poison field changes, so a later save does not cure.
  power->flags = kPowerFlagDoSave;
  EXPECT_EQ(Apply(*power, 100), 4);
  EXPECT_EQ(transcript.Text(), "Critical success!\nHex evaded!\n");
  EXPECT_EQ(pc->figure->poisoned, 9);
  EXPECT_EQ(pc->figure->poison, 3);
}

TEST_F(PowerKindsTest, HealingAndDrainingNeedAUserBelowItsMaximum) {
  auto heal = Power(kHealSelf);
  // The power could heal 20, but the creature lacks only 5 points, so it heals and reports 5.
  heal->damage[2] = 20;
  EXPECT_EQ(Apply(*heal, 0), 0);
  EXPECT_EQ(transcript.Text(), "ERROR (DoPower/HEALSELF): No user defined\n");
  EXPECT_EQ(Apply(*heal, 0, creature), 1);
  EXPECT_EQ(creature->hp, 10);
  EXPECT_EQ(transcript.Text(), "Creature heals 5 damage!\n");
  // At its maximum the creature gains nothing. That is no error, and nothing is printed.
  EXPECT_EQ(Apply(*heal, 0, creature), 1);
  EXPECT_EQ(transcript.Text(), "");

  auto drain = Power(kTransferHP);
  drain->damage[2] = 8;
  EXPECT_EQ(Apply(*drain, 0), 0);
  EXPECT_EQ(transcript.Text(), "ERROR (DoPower/TRANSFERHP): No user defined\n");
  // The drain is limited by what the user can take in: of the 8 points only 5 fit, so the
  // character loses 5 as well and goes from 20 to 15.
  creature->hp = 5;
  EXPECT_EQ(Apply(*drain, 0, creature), 1);
  EXPECT_EQ(creature->hp, 10);
  EXPECT_EQ(HP(), 15);
  EXPECT_EQ(transcript.Text(), "Hex transfers 5 HP to Creature!\n");
}

TEST_F(PowerKindsTest, TheLongSleepMarksTheCharacterToWakeOnItsOwnTurns) {
  auto power = Power(kSleepEx, 50);
  EXPECT_EQ(Apply(*power, 60), 1);
  EXPECT_EQ(pc->figure->asleep, 0);
  EXPECT_EQ(Apply(*power, 10), 3);
  // The field holds the power's ID, not a number of turns, and the power's save is kept beside it
  // as the difficulty of waking.
  EXPECT_EQ(pc->figure->asleep, 9);
  EXPECT_EQ(pc->figure->deepSleepDifficulty, 50);
  EXPECT_EQ(pc->statusFlags & kPCStatusAsleep, kPCStatusAsleep);
  // The character is asleep already, so this changes nothing and reports 1, not the 3 of a failed
  // save.
  EXPECT_EQ(Apply(*power, 0), 1);
}

TEST_F(PowerKindsTest, APenaltyIsAddedOrLeftToAStrongerOneOfItsGroup) {
  struct Case {
    std::uint16_t duration;
    int result;
    std::int16_t points;
  };
  // The points are the duration times the level of 3, taken off: 2 gives -6. A duration of 1 would
  // give -3, which is weaker than the -6 in place, so the result is 4 and nothing changes. A
  // duration of 3 gives -9 and takes its place.
  const Case cases[] = {{2, 1, -6}, {1, 4, -6}, {3, 1, -9}};
  for (const Case& c : cases) {
    auto power = Power(kPenalty);
    power->duration = c.duration;
    power->pLevel = 3;
    // For a penalty idLow is the group, within which only the strongest counts, and idHigh is the
    // counter it lowers.
    power->idLow = 7;
    power->idHigh = kPointCMWill;
    EXPECT_EQ(Apply(*power, 0), c.result) << c.duration;
    ASSERT_NE(pc->pointMods, nullptr);
    const CPointCounterMod* mod = pc->pointMods->GetHead();
    ASSERT_NE(mod, nullptr);
    EXPECT_EQ(mod->points, c.points);
    EXPECT_EQ(mod->group, 7);
    EXPECT_EQ(mod->type, kPointCMWill);
    // The stronger penalty replaced the weaker one. Were it added beside it, both would weigh on
    // the same counter.
    EXPECT_EQ(pc->pointMods->GetCount(), 1);
  }
  EXPECT_EQ(transcript.Text(), "Hex!\n");
}

TEST_F(PowerKindsTest, TheTestKindSpeaksAndUnknownKindsAreErrors) {
  EXPECT_EQ(Apply(*Power(kTest), 0), 1);
  EXPECT_EQ(transcript.Text(), "POWER_TEST\n");
  EXPECT_EQ(Apply(*Power(99), 0), 0);
  EXPECT_EQ(transcript.Text(), "ERROR (DoPower): Undefined power 99\n");
  // A null power is accepted as nothing to do and not treated as an error.
  EXPECT_EQ(game.DoPower(nullptr, nullptr, nullptr), 1);
}

TEST_F(PowerKindsTest, AResistanceItemIsUsedUpAndAnEntryResistsBeforeTheKindActs) {
  CGItemObj* charm = Give(5, 3, "Charm");
  auto power = Power(kLParalyze);
  power->duration = 4;
  power->resItem = 5;
  // Each resisted use costs two charms, so the three held become one, and one is too few for the
  // second use.
  power->resItemAmount = 2;
  // There is no definition 6, so the replacement cannot be given. This is reported, but the power
  // stays resisted and the charms stay spent.
  power->resRepItem = 6;
  EXPECT_EQ(Apply(*power, 0), 2);
  EXPECT_EQ(charm->quantity, 1);
  EXPECT_EQ(pc->figure->legsParalysed, 0);
  EXPECT_EQ(transcript.Text(),
            "Hex resisted by Charm\nERROR (DoPower): Could not give replacement item 6\n");
  // Too few left: the power acts.
  EXPECT_EQ(Apply(*power, 0), 1);
  EXPECT_EQ(pc->figure->legsParalysed, 4);

  pc->figure->legsParalysed = 0;
  // Without a resistance item the power falls through to the entries, which are matched by its rid
  // of 3.
  power->resItem = 0;
  power->rid = 3;
  pc->resistances = new CPCResList;
  // The entry has a single charge: it stops the next use and is then spent, so the use after that
  // acts.
  ASSERT_NE(AddPCResPointDef(pc->resistances, 3, 100, 1, 0, nullptr), nullptr);
  EXPECT_EQ(Apply(*power, 0), 2);
  EXPECT_EQ(transcript.Text(), "Hex resisted by charge-based resistance\n");
  EXPECT_EQ(pc->figure->legsParalysed, 0);
  EXPECT_EQ(Apply(*power, 0), 1);
}

// The commands of a power's script: each notes the active character it ran under and the power's pair.
class PowerScriptCommands : public CScriptCommandExecutor {
 public:
  explicit PowerScriptCommands(CGame& game) : game_(game) {}
  int ExecuteScriptCommand(CScriptEngine&, CScriptLine&) override {
    // The target and user slots are filled just for the time the script runs and are empty once
    // DoPower returns, so they have to be read from inside a command.
    active = game_.activeChar;
    target = game_.powerTarget.GetCreature();
    user = game_.powerUser.GetCreature();
    type = game_.scriptType;
    return 1;
  }
  CGPC* active = nullptr;
  CGCreatureObj* target = nullptr;
  CGCreatureObj* user = nullptr;
  int type = 0;

 private:
  CGame& game_;
};

TEST_F(PowerKindsTest, AScriptRunsAsTheConcernedMemberAndTheActiveCharacterComesBack) {
  // A party of two: the power's target is the second member's figure.
  CGPC* second = InitPC(new CGPC());
  ASSERT_EQ(CreatePCParts(second), 1);
  // These two fields mark the figure as a party member's and lead back from it to its character,
  // the one the script must run as.
  second->figure->def->behavior = kBehaviorPartyMember;
  second->figure->def->pc = second;
  game.party.reset(new CVPList);
  ASSERT_EQ(game.party->Init(2), 1);
  game.party->SetAt(1, pc);
  game.party->SetAt(2, second);

  // The program starts after its file's "SCRIPT:" key.
  char text[] = " 16\n1 CM probe\n";
  // The size leaves out the terminating zero, so the reader meets the end of the file right after
  // the last line.
  std::FILE* file = fmemopen(text, sizeof text - 1, "r");
  ASSERT_NE(file, nullptr);
  auto power = Power(kScript);
  // Catches what the loader prints, so that a failed load can say why in the assertion below.
  ConsoleCapture loading;
  power->script.reset(LoadScriptProgram(file, 1));
  std::fclose(file);
  ASSERT_NE(power->script, nullptr) << loading.Take();
  PowerScriptCommands commands(game);
  // The game keeps just a pointer to this local object, so it is set back to null before the
  // object goes out of scope.
  game.commandExecutor = &commands;

  EXPECT_EQ(Apply(*power, 0, creature, second->figure), 1);
  EXPECT_EQ(commands.active, second);
  EXPECT_EQ(commands.target, second->figure);
  EXPECT_EQ(commands.user, creature);
  EXPECT_EQ(commands.type, kScriptTypePower);
  EXPECT_EQ(game.activeChar, pc);
  EXPECT_TRUE(game.powerTarget.Empty());
  EXPECT_TRUE(game.powerUser.Empty());
  // Running the script must leave the program with the power, or the power could be used only
  // once.
  EXPECT_NE(power->script, nullptr);
  game.commandExecutor = nullptr;
}

class SleepTest : public PowerKindsTest {
 protected:
  void SetUp() override {
    PowerKindsTest::SetUp();
    // A dozing creature speaks in every NPC pass: its lines count the world turns. It is kept from waking.
    creature->asleep = 1;
    transcript.onText = [this](const std::string& text) {
      if (text == "Creature is asleep!") creature->deepSleepCount = 0;
      // DoPower runs all turns of the sleep before it returns, so this callback is the test's one
      // chance to step in. It counts the lines and acts on the third.
      if (text == "You are asleep!" && ++asleepLines == 3 && onThirdSleep) onThirdSleep();
    };
  }
  void TearDown() override {
    // The callback refers to this test's members, so it is taken off before the base class tears
    // down and might still print.
    transcript.onText = nullptr;
    PowerKindsTest::TearDown();
  }
  int WorldTurns() const { return transcript.Count("Creature is asleep!"); }

  // Seeds the generator so that none of the next n throws is a critical success, which always wakes.
  static bool SeedWithoutCriticalSuccess(int n) {
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
      SetRandomSeed(seed);
      // Peeking puts the state back, so on success the generator stands at the start of the very
      // rolls that were checked.
      const std::vector<int> rolls = PeekRolls(n);
      if (std::find(rolls.begin(), rolls.end(), 100) == rolls.end()) return true;
    }
    return false;
  }

  int asleepLines = 0;
  std::function<void()> onThirdSleep;
};

TEST_F(SleepTest, TheSleepLastsAtMostItsTurnsAndEndsOnWaking) {
  auto power = Power(kSleep, 50);
  // A run whose first throw fails and whose later throws fail for a known number of turns.
  int wakeTurn = 0;
  for (std::uint32_t seed = 1; seed < 10000 && !wakeTurn; ++seed) {
    SetRandomSeed(seed);
    const std::vector<int> rolls = PeekRolls(8);
    // The first roll is the save against falling asleep. It has to fail, which means below 50, or
    // there is no sleep to measure.
    if (rolls[0] >= 50) continue;
    for (int i = 1; i < 8; ++i) {
      // Roll i is the throw of turn i, so the first one of 50 or more names the turn of waking.
      if (rolls[i] >= 50) {
        wakeTurn = i;
        break;
      }
    }
    // Waking on the first turn would not show that the sleep goes on after a failed throw, so such
    // a seed is passed over.
    if (wakeTurn < 2) wakeTurn = 0;
  }
  ASSERT_GE(wakeTurn, 2);
  transcript.Clear();
  EXPECT_EQ(game.DoPower(power.get(), nullptr, nullptr), 3);
  EXPECT_EQ(WorldTurns(), wakeTurn);
  EXPECT_EQ(transcript.Count("You wake up!"), 1);
  EXPECT_EQ(pc->figure->asleep, 0);

  // A throw that never succeeds: 64 turns.
  power->save = 200;
  // One save and 64 throws to wake make 65 rolls, which 70 checked ones cover.
  ASSERT_TRUE(SeedWithoutCriticalSuccess(70));
  transcript.Clear();
  EXPECT_EQ(game.DoPower(power.get(), nullptr, nullptr), 3);
  EXPECT_EQ(WorldTurns(), 64);
  EXPECT_EQ(transcript.Count("You are asleep!"), 64);
  EXPECT_EQ(transcript.Count("You wake up!"), 0);
  // The sleep ends at its limit without the waking line, but the mark is still taken off.
  EXPECT_EQ(pc->figure->asleep, 0);
}

TEST_F(SleepTest, TheSleepEndsOnDeathTheGamesEndAndAQuit) {
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"death", [this] { pc->figure->hp = 0; }},
      {"end", [this] { game.gameRunning = 0; }},
      {"quit", [] { RequestQuit(); }},
  };
  for (const Case& c : cases) {
    // A quit request stays with the message loop until it is reset, so it would otherwise carry
    // over into the next case.
    ResetMessageLoop();
    game.gameRunning = 1;
    pc->figure->hp = 20;
    auto power = Power(kSleep, 200);
    asleepLines = 0;
    onThirdSleep = c.act;
    ASSERT_TRUE(SeedWithoutCriticalSuccess(10));
    transcript.Clear();
    EXPECT_EQ(game.DoPower(power.get(), nullptr, nullptr), 3) << c.what;
    onThirdSleep = nullptr;
    // The turn in which the event strikes is still played to its end, but no fourth one begins.
    EXPECT_EQ(WorldTurns(), 3) << c.what;
    EXPECT_EQ(transcript.Count("You are asleep!"), 3) << c.what;
    EXPECT_EQ(pc->figure->asleep, 0) << c.what;
  }
  // The last case leaves a quit request behind, which later tests must not see.
  ResetMessageLoop();
}

TEST_F(SleepTest, AnAlreadySleepingTargetOrAMadeSaveLeavesTheWorldAlone) {
  auto power = Power(kSleep, 50);
  EXPECT_EQ(Apply(*power, 60), 1);
  EXPECT_EQ(transcript.Text(), "Hex evaded!\n");
  // The 2 stands for a sleep from another source. It must not be overwritten with this power's ID
  // 9, and no world turns may pass.
  pc->figure->asleep = 2;
  EXPECT_EQ(Apply(*power, 0), 1);
  EXPECT_EQ(WorldTurns(), 0);
  EXPECT_EQ(pc->figure->asleep, 2);
}

}  // namespace
