// Readied weapons, shields and ammunition and worn armour: the character's creature definition kept equal to its
// bare-hands values plus what it holds.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/definition_records.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "world/combat_values.h"
#include "world/game.h"

namespace {

using combatvalue::Held;
using combatvalue::Read;

// The definition of an item the character has readied.
const CGItemDef* ReadiedDef(const CVPList* itemDefs, std::uint16_t id) {
  const CGItemDef* def = GetItemDef(itemDefs, id);
  if (!def) PrintMessage("ERROR (Ready): Could not get definition object (%d)", static_cast<int>(id));
  return def;
}

bool IsTwoHanded(const CGItemDef* item) { return (item->itemFlags & kItemFlagTwoHanded) != 0; }

// Readied ammunition of the very type a weapon needs; a weapon that needs none takes none.
bool AmmoFits(std::uint16_t ammo, std::uint8_t loaded, std::uint8_t needed) {
  return ammo != 0 && needed != 0 && loaded == needed;
}

// The readied ammunition's definition into *ammo when it fits weapon, else null; false with an error line when
// it fits but has no definition.
bool FindFittedAmmo(const CVPList* defs, const CGPC* pc, const CGItemDef* weapon, const CGItemDef** ammo) {
  *ammo = nullptr;
  if (!AmmoFits(pc->ammo, pc->ammoLoaded, weapon->ammoType)) return true;
  *ammo = ReadiedDef(defs, pc->ammo);
  return *ammo != nullptr;
}

// The character's own values: no weapon, no missile, no on-hit effect.
void ApplyBareHands(CGPC* pc, CGCreatureDef* def) {
  def->toHit = pc->baseAB;
  def->dice[0] = pc->baseDiceCount;
  def->dice[1] = pc->baseDiceSides;
  def->dice[2] = static_cast<std::uint16_t>(pc->damageBonus);
  def->range = 0;
  def->rangeFX = 0;
  def->attackDelay = 0;
  def->arEffect = 0;
  pc->weapon = 0;
  pc->ammoNeeded = 0;
}

void AddDefence(CGCreatureDef* def, const CGItemDef* item, int sign) {
  combatvalue::Add(&def->defence, sign * Read(item->defence));
}

}  // namespace

void CGame::ApplyReadiedWeapon(CGPC* pc, CGCreatureDef* def, const CGItemDef* weapon, const CGItemDef* ammo) {
  pc->ammoNeeded = weapon->ammoType;
  // Weapon and ammunition values are signed modifiers in 16-bit fields, the range a plain count.
  std::int64_t toHit = Read(weapon->weapon[0]) + Read(pc->baseAB);
  std::int64_t bonus = static_cast<std::int64_t>(pc->damageBonus) * weapon->damageMultiplier / 100 +
                       Read(weapon->weapon[3]);
  std::int64_t range = weapon->weapon[4];
  std::uint16_t rangeFX = weapon->rangeFX;
  std::uint16_t effect = weapon->effect;
  if (ammo) {
    toHit += Read(ammo->weapon[0]);
    bonus += Read(ammo->weapon[3]);
    range += Read(ammo->weapon[4]);
    if (ammo->rangeFX) rangeFX = ammo->rangeFX;
    if (ammo->effect) effect = ammo->effect;
  }
  def->toHit = Held<std::uint16_t>(toHit);
  def->dice[0] = weapon->weapon[1];
  def->dice[1] = weapon->weapon[2];
  def->dice[2] = Held<std::uint16_t>(bonus);
  constexpr std::int64_t kLongestRange = std::numeric_limits<std::uint16_t>::max();
  def->range = static_cast<std::uint16_t>(std::clamp<std::int64_t>(range, 0, kLongestRange));
  def->rangeFX = rangeFX;
  def->attackDelay = weapon->weapon6;
  def->arEffect = effect;
  pc->weapon = weapon->id;
}

int CGame::DoReady(const CGItemDef* item, int type) {
  if (type != kItemTypeWeapon && type != kItemTypeShield && type != kItemTypeAmmo) {
    PrintMessage("ERROR (DoReady): Invalid type (%d)", type);
    return 0;
  }
  CGPC* pc = activeChar;
  CGCreatureDef* def = ActiveCharacterDef("DoReady");
  if (!def) return 0;
  const CVPList* defs = itemDefs.get();

  if (type == kItemTypeWeapon) {
    if (!item) {
      ApplyBareHands(pc, def);
      return 1;
    }
    // Every lookup before any change, so a missing definition leaves the equipment as it was.
    const CGItemDef* shield = nullptr;
    if (IsTwoHanded(item) && pc->shield && !(shield = ReadiedDef(defs, pc->shield))) return 0;
    const CGItemDef* ammo = nullptr;
    if (!FindFittedAmmo(defs, pc, item, &ammo)) return 0;
    if (shield) {
      AddDefence(def, shield, -1);
      pc->shield = 0;
    }
    ApplyReadiedWeapon(pc, def, item, ammo);
    return 1;
  }

  if (type == kItemTypeShield) {
    // Every lookup before any change, so a missing definition leaves the equipment as it was.
    const CGItemDef* weapon = nullptr;
    if (item && pc->weapon && !(weapon = ReadiedDef(defs, pc->weapon))) return 0;
    const CGItemDef* oldShield = nullptr;
    if (pc->shield && !(oldShield = ReadiedDef(defs, pc->shield))) return 0;
    if (weapon && IsTwoHanded(weapon)) ApplyBareHands(pc, def);
    if (oldShield) AddDefence(def, oldShield, -1);
    pc->shield = 0;
    if (item) {
      AddDefence(def, item, 1);
      pc->shield = item->id;
    }
    return 1;
  }

  // Ammunition changes the weapon's values only when the old or the new one fits it; the weapon is looked up
  // before the slot changes.
  const std::uint16_t ammo = item ? item->id : 0;
  const std::uint8_t loaded = item ? item->ammoType : 0;
  const bool fitted = AmmoFits(pc->ammo, pc->ammoLoaded, pc->ammoNeeded);
  const bool fits = AmmoFits(ammo, loaded, pc->ammoNeeded);
  const CGItemDef* weapon = nullptr;
  if (pc->weapon && (fitted || fits) && !(weapon = ReadiedDef(defs, pc->weapon))) return 0;
  pc->ammo = ammo;
  pc->ammoLoaded = loaded;
  if (weapon) ApplyReadiedWeapon(pc, def, weapon, AmmoFits(ammo, loaded, weapon->ammoType) ? item : nullptr);
  return 1;
}

int CGame::DoWear(const CGItemDef* armour) {
  CGPC* pc = activeChar;
  CGCreatureDef* def = ActiveCharacterDef("DoWear");
  if (!def) return 0;
  if (pc->armor) {
    const CGItemDef* worn = GetItemDef(itemDefs.get(), pc->armor);
    if (!worn) {
      PrintMessage("ERROR (DoWear): Could not get definition object (%d)", static_cast<int>(pc->armor));
      return 0;
    }
    AddDefence(def, worn, -1);
  }
  pc->armor = 0;
  if (armour) {
    AddDefence(def, armour, 1);
    pc->armor = armour->id;
  }
  return 1;
}
