// Item definitions by filter (the n-th and the count) and the charges and pieces one use of an item spends.
#include <gtest/gtest.h>

#include <string>

#include "data/inventory.h"
#include "data/pc_record.h"
#include "support/console_capture.h"
#include "world/world_fixture.h"

namespace {

using worldtest::kGrass;

class ItemUsesTest : public worldtest::WorldTest {};

TEST_F(ItemUsesTest, TheNthDefinitionPassesTheFilterAndTheCountIsOfThosePassed) {
  // 1 sword and 2 sling carry the weapon flag, 3 shield, 4 arrows, 5 mail the armour flag, 6 and 8 spells;
  // slot 7 is empty.
  struct Def {
    std::uint16_t id, kind;
    std::uint8_t flags;
  } defs[] = {{1, kItemTypeWeapon, kItemFlagWeapon}, {2, 0, kItemFlagWeapon}, {3, kItemTypeShield, 0},
              {4, kItemTypeAmmo, 0},                 {5, 0, kItemFlagArmor},  {6, kItemTypeSpell, 0},
              {8, kItemTypeSpell, 0}};
  for (const Def& d : defs) {
    CGItemDef* def = AddItemDef(d.id, kGrass);
    def->kind = d.kind;
    def->itemFlags |= d.flags;
  }
  struct Case {
    int filter, n;
    int id;  // 0: none
    int count;
  } cases[] = {
      {kItemTypeWeapon, 0, 0, 2},  // n 0 counts them all
      {kItemTypeWeapon, 2, 2, 2},  // by the flag, whatever the type
      {kItemTypeWeapon, 3, 0, 2},  // beyond the last
      {kItemTypeArmor, 1, 5, 1},
      {20, 0, 0, 4},  // weapons, shields and ammunition
      {20, 3, 3, 3},
      {kItemTypeSpell, 2, 8, 2},  // past the empty slot
      {kItemTypeShield, 1, 3, 1},
      {kItemTypeLight, 1, 0, 0},
      {0, 0, 0, 7},
      {0, 7, 8, 7},
      {kItemTypeSpell, -1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.filter) + " #" + std::to_string(c.n));
    int count = -1;
    const CGItemDef* def = game.GetNthItemDef(c.filter, c.n, &count);
    EXPECT_EQ(def ? def->id : 0, c.id);
    EXPECT_EQ(count, c.count);
  }
  // The count may be left out, and no table answers none.
  EXPECT_NE(game.GetNthItemDef(0, 1, nullptr), nullptr);
  game.itemDefs.reset();
  int count = -1;
  EXPECT_EQ(game.GetNthItemDef(0, 1, &count), nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(ItemUsesTest, TheNthDefinitionSharesTheListingsFiltersAndNoneBeyond16Bits) {
  // 1 a boat, 2 a scroll script, 3 a spell, 4 a lamp, 5 a weapon-flagged club.
  struct Def {
    std::uint16_t id, kind;
    std::uint8_t flags;
  } defs[] = {{1, kItemTypeVehicle, 0}, {2, kItemTypeScript, 0}, {3, kItemTypeSpell, 0}, {4, kItemTypeLight, 0},
              {5, 0, kItemFlagWeapon}};
  for (const Def& d : defs) {
    CGItemDef* def = AddItemDef(d.id, kGrass);
    def->kind = d.kind;
    def->itemFlags |= d.flags;
  }
  struct Case {
    int filter;
    int count;
  } cases[] = {
      {kInvFilterVehiclesScripts, 2},
      {kInvFilterOther, 3},  // all but the spell and the club
      {kInvFilterShields, 0},
      {0x10000 + kItemTypeSpell, 0},
      {-1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    int count = -1;
    EXPECT_EQ(game.GetNthItemDef(c.filter, 0, &count), nullptr);
    EXPECT_EQ(count, c.count);
  }
}

TEST_F(ItemUsesTest, OneUseSpendsACharge_ThePieceWhoseLastChargeWent_OrAPiece) {
  AddActiveCharacter();
  CGItemDef* def = AddItemDef(1, kGrass);
  struct Case {
    const char* name;
    std::uint8_t useCharges;
    std::uint16_t defCharges;
    std::int32_t quantity;
    std::uint16_t charges;
    std::int32_t quantityAfter;
    std::uint16_t chargesAfter;
  } cases[] = {
      {"not used up", 0, 3, 2, 1, 2, 1},
      {"no charges: a piece", 1, 0, 2, 0, 1, 0},
      {"no charges, none held", 1, 0, 0, 0, 0, 0},
      {"a charge", 1, 3, 2, 2, 2, 1},
      {"the last charge of a wand of two", 1, 3, 2, 1, 1, 3},
      {"no charge left: the piece goes", 1, 3, 1, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    def->useCharges = c.useCharges;
    def->charges = c.defCharges;
    CGItemObj item;
    item.defID = 1;
    item.def.reset(def);
    item.quantity = c.quantity;
    item.charges = c.charges;
    EXPECT_EQ(game.UseItemCharge(&item), 1);
    EXPECT_EQ(item.quantity, c.quantityAfter);
    EXPECT_EQ(item.charges, c.chargesAfter);
  }
  ConsoleCapture capture;
  EXPECT_EQ(game.UseItemCharge(nullptr), 0);
  EXPECT_EQ(capture.Take(), "ERROR (UseItemCharge): Missing item object parameter\n");
}

}  // namespace
