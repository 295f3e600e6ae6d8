// Effects and powers: the effect lookups, the saving throw and the character's resistance entries.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "data/effects_table.h"
#include "data/forced_roll.h"
#include "data/pc_resistances.h"
#include "data/point_counter_mods.h"
#include "world/turn_fixture.h"

namespace {

using worldtest::TurnTest;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every test here starts with a power named Venom and an empty resistance list on the character.
// The tests that loop empty that same list with FreePCResList between cases instead of allocating
// another.
class PowersTest : public TurnTest {
 protected:
  void SetUp() override {
    TurnTest::SetUp();
    power.name.Set("Venom");
    pc->resistances = new CPCResList;
  }

  CGPower power;
};

// Forcing the roll makes each total predictable: 50 plus the save of 10 is 60, and 20 plus 10
// minus 80 is -50. The two end rolls skip the sum: 100 gives INT_MAX, and 1 gives 1 although the
// save would have made it 11. The return value is 1 even for a failed throw, so success has to be
// read from the total.
TEST_F(PowersTest, TheSavingThrowIsTheRollPlusSavesWithCriticalEndsAndNegativeTotalsFailQuietly) {
  struct Case {
    int roll;
    std::int16_t penalty;  // a WILL modifier of the character
    int total;
    const char* line;
  };
  const Case cases[] = {
      {100, 0, INT_MAX, "Critical success!\n"},
      {1, 0, 1, "Critical failure!\n"},
      {50, 0, 60, ""},
      // Penalties may take a total below 1: a failed throw, not an error.
      {20, -80, -50, ""},
  };
  // Save type 3 reads slot 2 of the array, so this 10 is the bonus in every case.
  pc->figure->def->saves[2] = 10;
  for (const Case& c : cases) {
    // A new modifier list per case keeps one case's penalty out of the next. The character holds
    // the list by raw pointer, so the old one is deleted first.
    delete pc->pointMods;
    pc->pointMods = new CPointCounterModList;
    if (c.penalty) {
      ASSERT_EQ(pc->pointMods->AddOrReplace(kPointCMWill, 1, c.penalty, 100), 1);
    }
    transcript.Clear();
    // The forced value serves the next roll, so it is set again for each case.
    ASSERT_TRUE(ForceNextRoll(1, 100, c.roll));
    int total = 0;
    EXPECT_EQ(game.GetPowerSave(&total, &power, 3, pc->figure, pc), 1) << c.roll;
    EXPECT_EQ(total, c.total) << c.roll;
    EXPECT_EQ(transcript.Text(), c.line) << c.roll;
  }
}

// The power's own save type wins over the argument: type 1 is used although 3 is passed, so the
// total is 40 + 5 = 45 and the line says F. The line needs both the party member behaviour and the
// raised verbosity set up here.
TEST_F(PowersTest, TheSavingThrowShowsItsRollToPartyMembersAtHighVerbosity) {
  pc->figure->def->behavior = kBehaviorPartyMember;
  // The definition keeps its saves REF, FORT, WILL.
  pc->figure->def->saves[1] = 5;
  game.verbosity = 3;
  power.saveType = 1;
  ASSERT_TRUE(ForceNextRoll(1, 100, 40));
  int total = 0;
  EXPECT_EQ(game.GetPowerSave(&total, &power, 3, pc->figure, nullptr), 1);
  EXPECT_EQ(total, 45);
  EXPECT_EQ(transcript.Text(), "Save: F  Roll: 40  Modified: 45\n");
}

// The saves are stored unsigned but count as signed. A save of -30 is kept as 65506 and must still
// give 40 - 30 = 10; added as unsigned it would give 65546.
TEST_F(PowersTest, EachSaveTypeAddsItsOwnSaveReadAsASignedNumber) {
  struct Case {
    int type;
    std::int16_t ref, fort, will;
    int total;
  };
  // A roll of 40 and saves kept REF, FORT, WILL; a negative save lowers the total.
  const Case cases[] = {
      {kPowerSaveFort, 7, 5, 3, 45}, {kPowerSaveRef, 7, 5, 3, 47},  {kPowerSaveWill, 7, 5, 3, 43},
      {kPowerSaveFort, 0, -30, 0, 10}, {kPowerSaveRef, -50, 0, 0, -10},
  };
  for (const Case& c : cases) {
    std::uint16_t* saves = pc->figure->def->saves;
    // The cast wraps a negative value into the unsigned field, which is the form GetPowerSave has
    // to undo.
    saves[0] = static_cast<std::uint16_t>(c.ref);
    saves[1] = static_cast<std::uint16_t>(c.fort);
    saves[2] = static_cast<std::uint16_t>(c.will);
    ASSERT_TRUE(ForceNextRoll(1, 100, 40));
    int total = 0;
    EXPECT_EQ(game.GetPowerSave(&total, &power, c.type, pc->figure, nullptr), 1);
    EXPECT_EQ(total, c.total) << c.type << " " << c.ref << " " << c.fort;
  }
  // Ordinary rolls print nothing at the default verbosity, not even the one that ends at -10.
  EXPECT_EQ(transcript.Text(), "");
}

// Each of the three calls returns 0 and prints its own error line. The type is taken from the
// power first and from the argument when the power has 0, so a 4 on the power is refused despite
// the valid argument 1, and 0 in both places leaves no type at all.
TEST_F(PowersTest, ASavingThrowWithoutPowerOrOfAnUnknownTypeIsAnError) {
  int total = 7;
  EXPECT_EQ(game.GetPowerSave(&total, nullptr, 1, pc->figure, nullptr), 0);
  power.saveType = 4;
  EXPECT_EQ(game.GetPowerSave(&total, &power, 1, pc->figure, nullptr), 0);
  power.saveType = 0;
  EXPECT_EQ(game.GetPowerSave(&total, &power, 0, pc->figure, nullptr), 0);
  EXPECT_EQ(transcript.Text(),
            "ERROR (GetPowerSave): Missing parameter\nERROR (GetPowerSave): Invalid save type (4)\n"
            "ERROR (GetPowerSave): Invalid save type (0)\n");
}

// The entry covers resistance 4 at 100 percent through item 5 at no cost. It stays in the list
// whether or not the item is held, and resistance 9 fails because no entry covers it. The single
// printed line shows that the failed checks are silent.
TEST_F(PowersTest, AnItemEntryResistsOnlyWhileTheItemIsHeldAndNamesIt) {
  CGItemDef* def = AddItemDef(5, worldtest::kGrass);
  def->name.Set("Amulet");
  // The inventory borrows the game's definition table, which the game still owns. It is set before
  // item 5 is created.
  pc->inventory->itemDefs = game.itemDefs.get();
  CGItemObj* amulet = pc->inventory->GetCreateItem(5);
  ASSERT_NE(amulet, nullptr);
  ASSERT_NE(AddPCResItem(pc->resistances, 4, 100, 5, 0, 0), nullptr);
  // Held means a quantity above 0: the item object is still in the inventory here, yet it does not
  // protect.
  amulet->quantity = 0;
  EXPECT_EQ(game.CheckPCResistance(4, "Venom"), 0);
  amulet->quantity = 1;
  EXPECT_EQ(game.CheckPCResistance(4, "Venom"), 1);
  EXPECT_EQ(game.CheckPCResistance(9, "Venom"), 0);
  EXPECT_EQ(transcript.Text(), "Venom resisted by Amulet\n");
  EXPECT_NE(FindPCRes(pc->resistances, 4), nullptr);
}

// The entry costs 3 charges, so 2 are too few and exactly 3 are enough.
TEST_F(PowersTest, AnItemEntryWithAChargeCostNeedsThatManyCharges) {
  CGItemDef* def = AddItemDef(5, worldtest::kGrass);
  def->charges = 5;
  pc->inventory->itemDefs = game.itemDefs.get();
  CGItemObj* wand = pc->inventory->GetCreateItem(5);
  ASSERT_NE(wand, nullptr);
  wand->quantity = 1;
  wand->charges = 2;
  ASSERT_NE(AddPCResItem(pc->resistances, 4, 100, 5, 3, 0), nullptr);
  EXPECT_EQ(game.CheckPCResistance(4, "Venom"), 0);
  wand->charges = 3;
  EXPECT_EQ(game.CheckPCResistance(4, "Venom"), 1);
  // Paying the last 3 charges uses up the piece: the quantity drops from 1 to 0 and the charge
  // count returns to the definition's 5.
  EXPECT_EQ(wand->charges, 5);
  EXPECT_EQ(wand->quantity, 0);
}

// With the flag set, the cost of 2 comes off the charges (4 to 2, still 4 pieces) when the
// definition has charges, and off the pieces (4 to 2) when it has none. With the flag clear the
// check fails as well, since the cost cannot be paid.
TEST_F(PowersTest, AnItemEntryWithACostSpendsItsChargesOnlyFromAnItemThatUsesThemUp) {
  struct Case {
    std::uint8_t useCharges;
    std::uint16_t charges;  // of the definition: 0 spends pieces
    int resisted;
    std::int32_t quantity;
    std::int32_t charged;
  };
  // A cost of 2 from 4 pieces, each with 4 charges where the item is charged; without the flag nothing is paid.
  const Case cases[] = {{1, 5, 1, 4, 2}, {1, 0, 1, 2, 0}, {0, 5, 0, 4, 4}, {0, 0, 0, 4, 0}};
  CGItemDef* def = AddItemDef(5, worldtest::kGrass);
  pc->inventory->itemDefs = game.itemDefs.get();
  CGItemObj* wand = pc->inventory->GetCreateItem(5);
  ASSERT_NE(wand, nullptr);
  for (const Case& c : cases) {
    def->useCharges = c.useCharges;
    def->charges = c.charges;
    wand->quantity = 4;
    wand->charges = c.charges ? 4 : 0;
    // Without this, the entry of the case before would still answer for resistance 4.
    FreePCResList(pc->resistances);
    ASSERT_NE(AddPCResItem(pc->resistances, 4, 100, 5, 2, 0), nullptr);
    EXPECT_EQ(game.CheckPCResistance(4, "Venom"), c.resisted) << int{c.useCharges} << " " << c.charges;
    EXPECT_EQ(wand->quantity, c.quantity) << int{c.useCharges} << " " << c.charges;
    EXPECT_EQ(wand->charges, c.charged) << int{c.useCharges} << " " << c.charges;
  }
}

// A pool of 5 less a cost of 2 keeps 3 points and both entries. A pool of 2 with a cost of 2 pays
// in full, so the check succeeds, but the pool is empty and both entries go.
TEST_F(PowersTest, PointEntriesPayTheirCostAndAnEmptiedPoolTakesEveryEntryThatUsesIt) {
  struct Case {
    std::int16_t poolPoints;
    std::int16_t cost;
    int resisted;
    bool poolGone;
  };
  // Too few points are spent to 0 all the same, and the check fails.
  const Case cases[] = {{5, 2, 1, false}, {2, 2, 1, true}, {2, 3, 0, true}};
  for (const Case& c : cases) {
    FreePCResList(pc->resistances);
    CPCRes* pool = AddPCResPool(pc->resistances, c.poolPoints);
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(AddPCResPointDef(pc->resistances, 4, 100, c.cost, 0, pool), nullptr);
    // This second entry is never checked itself. It shares the pool, so it shows that emptying the
    // pool also removes entries for other resistances.
    ASSERT_NE(AddPCResPointDef(pc->resistances, 6, 100, 1, 0, pool), nullptr);
    transcript.Clear();
    EXPECT_EQ(game.CheckPCResistance(4, "Venom"), c.resisted) << c.poolPoints << " " << c.cost;
    EXPECT_EQ(FindPCRes(pc->resistances, 4) == nullptr, c.poolGone);
    EXPECT_EQ(FindPCRes(pc->resistances, 6) == nullptr, c.poolGone);
    // An emptied pool may no longer exist, so its points are read only in the case where it
    // survives.
    if (!c.poolGone) {
      EXPECT_EQ(pool->points, c.poolPoints - c.cost);
    }
    EXPECT_EQ(Has(transcript.Text(), "Venom resisted by charge-based resistance\n"), c.resisted == 1);
  }
}

// With no pool, the 2 is the entry's own stock of points and not a cost. Each check spends one, 2
// to 1 and then to 0, when the entry is removed. Passing no power name makes the resistance
// silent.
TEST_F(PowersTest, AnUnpooledPointEntrySpendsItsOwnPointAndGoesWithTheLast) {
  CPCRes* entry = AddPCResPointDef(pc->resistances, 4, 100, 2, 0, nullptr);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(game.CheckPCResistance(4, nullptr), 1);
  EXPECT_EQ(entry->points, 1);
  EXPECT_EQ(game.CheckPCResistance(4, nullptr), 1);
  EXPECT_EQ(FindPCRes(pc->resistances, 4), nullptr);
  EXPECT_EQ(transcript.Text(), "");
}

// The chance of 40 is inclusive: a roll of 40 resists and 41 does not. The roll is printed in both
// cases.
TEST_F(PowersTest, BelowCertaintyTheResistanceRollsAndShowsTheRollAtHighVerbosity) {
  struct Case {
    int roll;
    int resisted;
  };
  const Case cases[] = {{40, 1}, {41, 0}};
  game.verbosity = 3;
  for (const Case& c : cases) {
    FreePCResList(pc->resistances);
    ASSERT_NE(AddPCResPointDef(pc->resistances, 4, 40, 5, 0, nullptr), nullptr);
    transcript.Clear();
    ASSERT_TRUE(ForceNextRoll(1, 100, c.roll));
    EXPECT_EQ(game.CheckPCResistance(4, "Venom"), c.resisted);
    EXPECT_TRUE(Has(transcript.Text(), "Resist roll (%): " + std::to_string(c.roll) + "\n"));
  }
}

// Slot 1 holds a power effect and slot 2 a counter, while 0 and 3 stay empty and 9 lies past the
// table's size of 4. Lookups answer null for an empty slot and for an index out of range alike.
TEST_F(PowersTest, EffectsAreFoundByIndexAndByTheTileAndOnlyPowerEffectsCarryAPower) {
  game.effectTable.reset(new CVPList);
  ASSERT_EQ(game.effectTable->Init(4), 1);
  auto* powerEffect = new CGEffect;
  powerEffect->kind = kEffectKindPower;
  auto owned = std::make_unique<CGPower>();
  owned->type = 15;
  const CGPower* held = owned.get();
  // The effect takes over the power here, so the raw pointer kept above is what remains for
  // comparing identity.
  powerEffect->ReplaceRef(std::move(owned));
  game.effectTable->SetAt(1, powerEffect);
  auto* counter = new CGEffect;
  counter->kind = kEffectKindCounter;
  game.effectTable->SetAt(2, counter);

  EXPECT_EQ(game.GetEffect(1), powerEffect);
  EXPECT_EQ(game.GetEffect(0), nullptr);
  EXPECT_EQ(game.GetEffect(9), nullptr);
  EXPECT_EQ(game.GetEffectPower(1), held);
  EXPECT_EQ(game.GetEffectPower(2), nullptr);
  // The effect belongs to the tile and not to the cell, so placing water at (2, 3) is enough to
  // give that position effect 1.
  tiles.Get(worldtest::kWater)->effect = 1;
  SetTile(2, 3, worldtest::kWater);
  EXPECT_EQ(game.GetPosEffectIndex(2, 3), 1);
  EXPECT_EQ(game.GetPosEffect(2, 3), powerEffect);
  EXPECT_EQ(game.GetPosEffect(3, 3), nullptr);
  EXPECT_EQ(game.GetTileEffect(worldtest::kWater), powerEffect);

  // The power of type 15 prints POWER_TEST, once through its index and once through its record;
  // the counter succeeds without printing. DoEffect reports an undefined effect, whereas
  // DoEffectNPC returns 0 for one without a line in the transcript.
  EXPECT_EQ(game.DoEffect(1, nullptr, nullptr), 1);
  EXPECT_EQ(game.DoEffect(2, nullptr, nullptr), 1);
  EXPECT_EQ(game.DoEffect(3, nullptr, nullptr), 0);
  EXPECT_EQ(game.DoEffectRecord(powerEffect, nullptr), 1);
  EXPECT_EQ(game.DoEffectRecord(nullptr, nullptr), 0);
  EXPECT_EQ(game.DoEffectNPC(3, pc->figure, nullptr, nullptr), 0);
  EXPECT_EQ(game.DoEffectNPC(2, pc->figure, nullptr, nullptr), 1);
  EXPECT_EQ(transcript.Text(),
            "POWER_TEST\nERROR (DoEffect): Effect 3 undefined\nPOWER_TEST\nERROR (DoEffect): Effect undefined\n");
}

}  // namespace
