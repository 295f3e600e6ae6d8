// Readying weapons, shields and ammunition and wearing armour: the character's definition is its bare-hands
// values plus what it holds, a two-handed weapon and a shield exclude each other, and only fitting ammunition
// counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/pc_record.h"
#include "framework/random.h"
#include "support/console_capture.h"
#include "world/world_fixture.h"

namespace {

using worldtest::WorldTest;

enum : std::uint16_t {
  kSword = 1, kBow, kGreatSword, kArrows, kStones, kShield, kBuckler, kJerkin, kMail, kBolts,
  kHugeSword, kHugeArrows, kHugeMail
};

// What combat reads of the definition.
struct Values {
  std::int16_t defence;
  std::uint16_t toHit, diceCount, diceSides, bonus, range, rangeFX;
  std::uint8_t attackDelay;
  std::uint16_t effect;
  bool operator==(const Values&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Values& v) {
  return out << "AC " << v.defence << " to-hit " << v.toHit << " " << v.diceCount << "d" << v.diceSides << "+"
             << v.bonus << " range " << v.range << " fx " << v.rangeFX << " delay " << int(v.attackDelay)
             << " effect " << v.effect;
}

class EquipmentTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    pc = AddActiveCharacter();
    def = pc->figure->def.get();
    pc->baseAB = 2;
    pc->baseAC = 5;
    pc->baseDiceCount = 1;
    pc->baseDiceSides = 3;
    pc->damageBonus = 4;
    def->defence = 5;
    ASSERT_EQ(game.DoReady(nullptr, kItemTypeWeapon), 1);
    bare = Now();
    //             id           to-hit count sides bonus range delay  2H    ammo  fx  effect  NDMULT
    Weapon(kSword, 3, 1, 8, 1, 0, 2, false, 0, 0, 7, 50);
    Weapon(kBow, 1, 1, 6, 0, 6, 3, true, 1, 9, 0, 100);
    Weapon(kGreatSword, 4, 2, 6, 2, 0, 4, true, 0, 0, 0, 150);
    Ammo(kArrows, 1, 1, 2, 2, 11, 12);
    Ammo(kStones, 2, 5, 5, 5, 13, 14);
    Ammo(kBolts, 1, -3, -1, -9, 0, 0);
    Armour(kShield, kItemTypeShield, 2);
    Armour(kBuckler, kItemTypeShield, 1);
    Armour(kJerkin, kItemTypeArmor, 3);
    Armour(kMail, kItemTypeArmor, 6);
  }

  void Weapon(std::uint16_t id, int toHit, int count, int sides, int bonus, int range, int delay, bool twoHanded,
              std::uint8_t ammoType, std::uint16_t fx, std::uint16_t effect, std::uint8_t ndMult) {
    CGItemDef* d = AddItemDef(id, worldtest::kGrass);
    d->kind = kItemTypeWeapon;
    d->itemFlags |= kItemFlagWeapon | (twoHanded ? kItemFlagTwoHanded : 0);
    const int values[5] = {toHit, count, sides, bonus, range};
    for (int i = 0; i < 5; ++i) d->weapon[i] = static_cast<std::uint16_t>(values[i]);
    d->weapon6 = static_cast<std::uint8_t>(delay);
    d->ammoType = ammoType;
    d->rangeFX = fx;
    d->effect = effect;
    d->damageMultiplier = ndMult;
  }
  void Ammo(std::uint16_t id, std::uint8_t type, int toHit, int bonus, int range, std::uint16_t fx,
            std::uint16_t effect) {
    CGItemDef* d = AddItemDef(id, worldtest::kGrass);
    d->kind = kItemTypeAmmo;
    d->ammoType = type;
    d->weapon[0] = static_cast<std::uint16_t>(toHit);
    d->weapon[3] = static_cast<std::uint16_t>(bonus);
    d->weapon[4] = static_cast<std::uint16_t>(range);
    d->rangeFX = fx;
    d->effect = effect;
  }
  void Armour(std::uint16_t id, std::uint16_t type, std::uint16_t ac) {
    CGItemDef* d = AddItemDef(id, worldtest::kGrass);
    d->kind = type;
    d->defence = ac;
  }
  const CGItemDef* Item(std::uint16_t id) const { return GetItemDef(game.itemDefs.get(), id); }
  Values Now() const {
    return {def->defence, def->toHit, def->dice[0], def->dice[1], def->dice[2], def->range, def->rangeFX,
            def->attackDelay, def->arEffect};
  }

  CGPC* pc = nullptr;
  CGCreatureDef* def = nullptr;
  Values bare{};
  ConsoleCapture capture;
};

TEST_F(EquipmentTest, AReadiedWeaponGivesItsValuesAndOnlyFittingAmmunitionAddsToThem) {
  struct Case {
    const char* name;
    std::uint16_t weapon, ammo;
    Values expected;
  } cases[] = {
      // to-hit = weapon + AB; bonus = DDB x NDMULT / 100 + weapon's.
      {"sword", kSword, 0, {5, 5, 1, 8, 4 * 50 / 100 + 1, 0, 0, 2, 7}},
      {"sword, arrows (it needs none)", kSword, kArrows, {5, 5, 1, 8, 3, 0, 0, 2, 7}},
      {"bow", kBow, 0, {5, 3, 1, 6, 4, 6, 9, 3, 0}},
      {"bow, arrows", kBow, kArrows, {5, 3 + 1, 1, 6, 4 + 2, 6 + 2, 11, 3, 12}},
      {"bow, stones of another type", kBow, kStones, {5, 3, 1, 6, 4, 6, 9, 3, 0}},
      // Modifiers may be negative; a range never falls below 0.
      {"bow, bolts", kBow, kBolts, {5, 0, 1, 6, 3, 0, 9, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(game.DoReady(nullptr, kItemTypeAmmo), 1);
    ASSERT_EQ(game.DoReady(nullptr, kItemTypeWeapon), 1);
    EXPECT_EQ(Now(), bare);
    // Either order gives the same values.
    for (bool ammoFirst : {false, true}) {
      ASSERT_EQ(game.DoReady(nullptr, kItemTypeAmmo), 1);
      const CGItemDef* ammo = c.ammo ? Item(c.ammo) : nullptr;
      if (ammoFirst) {
        ASSERT_EQ(game.DoReady(ammo, kItemTypeAmmo), 1);
      }
      ASSERT_EQ(game.DoReady(Item(c.weapon), kItemTypeWeapon), 1);
      ASSERT_EQ(game.DoReady(ammo, kItemTypeAmmo), 1);
      EXPECT_EQ(Now(), c.expected) << (ammoFirst ? "ammunition first" : "weapon first");
    }
    EXPECT_EQ(pc->weapon, c.weapon);
    EXPECT_EQ(pc->ammo, c.ammo);
    EXPECT_EQ(pc->ammoNeeded, Item(c.weapon)->ammoType);
    EXPECT_EQ(pc->ammoLoaded, c.ammo ? Item(c.ammo)->ammoType : 0);
  }
  // Taking fitting ammunition away leaves the weapon's own values.
  ASSERT_EQ(game.DoReady(Item(kArrows), kItemTypeAmmo), 1);
  ASSERT_EQ(game.DoReady(nullptr, kItemTypeAmmo), 1);
  EXPECT_EQ(Now(), (Values{5, 3, 1, 6, 4, 6, 9, 3, 0}));
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(EquipmentTest, ATwoHandedWeaponAndAShieldExcludeEachOther) {
  ASSERT_EQ(game.DoReady(Item(kShield), kItemTypeShield), 1);
  ASSERT_EQ(game.DoReady(Item(kSword), kItemTypeWeapon), 1);
  EXPECT_EQ(def->defence, 5 + 2);
  EXPECT_EQ(pc->shield, kShield);
  ASSERT_EQ(game.DoReady(Item(kGreatSword), kItemTypeWeapon), 1);
  EXPECT_EQ(pc->shield, 0);
  EXPECT_EQ(def->defence, 5);
  EXPECT_EQ(pc->weapon, kGreatSword);
  ASSERT_EQ(game.DoReady(Item(kBuckler), kItemTypeShield), 1);
  EXPECT_EQ(pc->weapon, 0);
  EXPECT_EQ(pc->shield, kBuckler);
  Values expected = bare;
  expected.defence = 5 + 1;
  EXPECT_EQ(Now(), expected);
  // A shield replaces a shield; un-readying one takes off only its own AC.
  ASSERT_EQ(game.DoReady(Item(kShield), kItemTypeShield), 1);
  EXPECT_EQ(def->defence, 5 + 2);
  ASSERT_EQ(game.DoWear(Item(kJerkin)), 1);
  ASSERT_EQ(game.DoReady(nullptr, kItemTypeShield), 1);
  EXPECT_EQ(def->defence, 5 + 3);
  EXPECT_EQ(pc->armor, kJerkin);
  ASSERT_EQ(game.DoWear(Item(kMail)), 1);
  EXPECT_EQ(def->defence, 5 + 6);
  EXPECT_EQ(capture.Take(), "");
}

// Any sequence of readying, un-readying and wearing, all taken off at the end, gives back the bare hands; on the
// way a two-handed weapon is never held with a shield.
TEST_F(EquipmentTest, AnySequenceUndoneGivesBackTheBareHands) {
  const std::uint16_t choices[] = {0, kSword, kBow, kGreatSword, kArrows, kStones, kBolts,
                                   kShield, kBuckler, kJerkin, kMail};
  const int types[] = {kItemTypeWeapon, kItemTypeShield, kItemTypeAmmo, kItemTypeArmor};
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    SetRandomSeed(seed);
    std::string steps;
    for (int step = 0; step < 30; ++step) {
      const int type = types[RandomInt(0, 3)];
      const std::uint16_t id = choices[RandomInt(0, static_cast<int>(std::size(choices)) - 1)];
      // Any item goes into any slot: the rules only look at the slot they were asked for.
      const CGItemDef* item = id ? Item(id) : nullptr;
      steps += std::to_string(type) + ":" + std::to_string(id) + " ";
      ASSERT_EQ(type == kItemTypeArmor ? game.DoWear(item) : game.DoReady(item, type), 1) << steps;
      if (pc->weapon && pc->shield) {
        ASSERT_FALSE(Item(pc->weapon)->itemFlags & kItemFlagTwoHanded) << steps;
      }
    }
    ASSERT_EQ(game.DoReady(nullptr, kItemTypeWeapon), 1);
    ASSERT_EQ(game.DoReady(nullptr, kItemTypeShield), 1);
    ASSERT_EQ(game.DoReady(nullptr, kItemTypeAmmo), 1);
    ASSERT_EQ(game.DoWear(nullptr), 1);
    ASSERT_EQ(Now(), bare) << "seed " << seed << ": " << steps;
    EXPECT_EQ(pc->ammoNeeded, 0);
    EXPECT_EQ(pc->ammoLoaded, 0);
  }
  EXPECT_EQ(capture.Take(), "");
}

TEST_F(EquipmentTest, AMissingDefinitionOrAnUnknownTypeIsRefusedAndChangesNothing) {
  ASSERT_EQ(game.DoReady(Item(kBow), kItemTypeWeapon), 1);
  ASSERT_EQ(game.DoWear(Item(kJerkin)), 1);
  const Values before = Now();
  struct Case {
    const char* name;
    std::uint16_t weapon, shield, armour, ammo;  // the readied IDs the character is given
    std::uint8_t needed, loaded;                 // the ammunition types the weapon needs and the ammunition is
    bool wear;
    int type;
    std::uint16_t item;
    const char* message;
  } cases[] = {
      {"unknown type", kBow, 0, kJerkin, 0, 1, 0, false, kItemTypeArmor, kShield,
       "ERROR (DoReady): Invalid type (7)\n"},
      {"weapon gone", 99, 0, kJerkin, 0, 1, 0, false, kItemTypeShield, kShield,
       "ERROR (Ready): Could not get definition object (99)\n"},
      {"shield gone", kBow, 98, kJerkin, 0, 1, 0, false, kItemTypeShield, kBuckler,
       "ERROR (Ready): Could not get definition object (98)\n"},
      {"armour gone", kBow, 0, 97, 0, 1, 0, true, kItemTypeArmor, kMail,
       "ERROR (DoWear): Could not get definition object (97)\n"},
      // A weapon whose fitting ammunition has no definition: not even the type it needs changes.
      {"ammunition gone", kSword, 0, kJerkin, 96, 0, 1, false, kItemTypeWeapon, kBow,
       "ERROR (Ready): Could not get definition object (96)\n"},
      // Nor is the shield taken off for a two-handed weapon that cannot be readied.
      {"two-handed over a shield, ammunition gone", kSword, kShield, kJerkin, 96, 0, 1, false, kItemTypeWeapon,
       kBow, "ERROR (Ready): Could not get definition object (96)\n"},
      // Fitting ammunition for a weapon without a definition stays out of the slot.
      {"ammunition for a weapon gone", 99, 0, kJerkin, 0, 1, 0, false, kItemTypeAmmo, kArrows,
       "ERROR (Ready): Could not get definition object (99)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc->weapon = c.weapon, pc->shield = c.shield, pc->armor = c.armour, pc->ammo = c.ammo;
    pc->ammoNeeded = c.needed, pc->ammoLoaded = c.loaded;
    EXPECT_EQ(c.wear ? game.DoWear(Item(c.item)) : game.DoReady(Item(c.item), c.type), 0);
    EXPECT_EQ(capture.Take(), c.message);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(pc->weapon, c.weapon);
    EXPECT_EQ(pc->shield, c.shield);
    EXPECT_EQ(pc->armor, c.armour);
    EXPECT_EQ(pc->ammo, c.ammo);
    EXPECT_EQ(pc->ammoNeeded, c.needed);
    EXPECT_EQ(pc->ammoLoaded, c.loaded);
  }
  game.activeChar = nullptr;
  EXPECT_EQ(game.DoWear(nullptr), 0);
  EXPECT_EQ(game.DoReady(nullptr, kItemTypeWeapon), 0);
  EXPECT_EQ(capture.Take(),
            "ERROR (DoWear): Could not get PC creature definition object\n"
            "ERROR (DoReady): Could not get PC creature definition object\n");
  game.activeChar = pc;
}

// Values far beyond a 16-bit field are held at its end instead of wrapping.
TEST_F(EquipmentTest, HugeModifiersHoldTheValuesAtTheFieldsEnds) {
  Weapon(kHugeSword, 32767, 1, 4, 32767, 65535, 0, false, 1, 0, 0, 100);
  Ammo(kHugeArrows, 1, 100, 100, 100, 0, 0);
  ASSERT_EQ(game.DoReady(Item(kHugeArrows), kItemTypeAmmo), 1);
  ASSERT_EQ(game.DoReady(Item(kHugeSword), kItemTypeWeapon), 1);
  EXPECT_EQ(def->toHit, 32767);
  EXPECT_EQ(def->dice[2], 32767);
  EXPECT_EQ(def->range, 65535);
  Armour(kHugeMail, kItemTypeArmor, 32767);
  ASSERT_EQ(game.DoWear(Item(kHugeMail)), 1);
  EXPECT_EQ(def->defence, 32767);
}

}  // namespace
