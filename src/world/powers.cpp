// Effects and powers: the effect lookups, applying an effect, the saving throw and the character's resistances.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "data/effects_table.h"
#include "data/inventory.h"
#include "data/pc_record.h"
#include "data/pc_resistances.h"
#include "framework/console.h"
#include "framework/random.h"
#include "framework/rules_helpers.h"
#include "world/combat_values.h"
#include "world/game.h"

namespace {

// By save type (FORT, REF, WILL): the save's letter, its roll-modifier kind and its position among the
// definition's saves, which are kept REF, FORT, WILL as the character files write them.
struct SaveRow {
  char letter;
  int rollMod;
  int position;
};
// GetPowerSave picks a row with type - 1, so the rows have to stay in save-type order; a new save
// type needs both a row here and a wider range check there.
constexpr SaveRow kSaveRows[] = {
    {'F', 4, kCreatureSaveFort}, {'R', 5, kCreatureSaveRef}, {'W', 6, kCreatureSaveWill}};

}  // namespace

std::uint16_t CGame::GetPosEffectIndex(int x, int y) const { return GetTileEffectID(GetMapTile(x, y)); }

const CGEffect* CGame::GetPosEffect(int x, int y) const { return GetEffect(GetPosEffectIndex(x, y)); }

const CGEffect* CGame::GetTileEffect(std::uint16_t tile) const { return GetEffect(GetTileEffectID(tile)); }

// Index 0 stands for no effect and gives null without a look at the table. The lookups by cell and
// by tile end here, so their callers must expect null.
const CGEffect* CGame::GetEffect(std::uint16_t index) const {
  return index ? GetEffectAt(effectTable.get(), index) : nullptr;
}

const CGPower* CGame::GetEffectPower(std::uint16_t index) const { return GetEffectRecordPower(GetEffect(index)); }

// Null covers both a missing record and a record of another kind, which lets GetEffectPower pass
// on whatever GetEffect found without a check of its own.
const CGPower* CGame::GetEffectRecordPower(const CGEffect* record) {
  return record && record->kind == kEffectKindPower ? record->GetPower() : nullptr;
}

// Gives 0 for an undefined index and 1 for a record that is not a power; otherwise the result is
// DoPower's own code, so it can be more than a plain 0 or 1.
int CGame::DoEffect(std::uint16_t index, CGCreatureObj* user, CGCreatureObj* target) {
  const CGEffect* record = GetEffect(index);
  if (!record) {
    PrintMessage("ERROR (DoEffect): Effect %d undefined", index);
    return 0;
  }
  if (record->kind != kEffectKindPower) return 1;
  return DoPower(record->GetPower(), user, target);
}

// The null target makes DoPower fall back to the active character's figure, and it reports an
// error if there is none.
int CGame::DoEffectRecord(const CGEffect* record, CGCreatureObj* user) {
  if (!record) {
    PrintMessage("ERROR (DoEffect): Effect undefined");
    return 0;
  }
  if (record->kind != kEffectKindPower) return 1;
  return DoPower(record->GetPower(), user, nullptr);
}

// Target comes before user here, the reverse of DoEffect, and an undefined index returns 0 without
// a message.
int CGame::DoEffectNPC(std::uint16_t index, CGCreatureObj* target, CGCreatureObj* user,
                       const CGCasterMods* modifiers) {
  const CGEffect* record = GetEffect(index);
  if (!record) return 0;
  if (record->kind != kEffectKindPower) return 1;
  return DoPowerNPC(record->GetPower(), target, user, modifiers);
}

// The return value only says whether a throw could be made; the outcome is in total, which callers
// compare with the power's save. A roll of 40 with a save of 5 and modifiers of 10 gives 55, which
// fails against 60 and succeeds against 55.
int CGame::GetPowerSave(int* total, const CGPower* power, int defaultType, const CGCreatureObj* target,
                        CGPC* character) {
  if (total) *total = 0;
  if (!power || !total) {
    PrintMessage("ERROR (GetPowerSave): Missing parameter");
    return 0;
  }
  // A save type of 0 leaves the choice to the calling kind, such as Fort for damage or Will for
  // sleep.
  const int type = power->saveType ? power->saveType : defaultType;
  if (type < kPowerSaveFort || type > kPowerSaveWill) {
    PrintMessage("ERROR (GetPowerSave): Invalid save type (%d)", type);
    return 0;
  }
  const SaveRow& row = kSaveRows[type - 1];
  const int roll = RandomInt(1, 100);
  // Saves and modifiers are signed 16-bit values, so the sum stays far inside an int.
  std::int64_t sum = roll;
  if (target && target->def) sum += combatvalue::Read(target->def->saves[row.position]);
  if (character) sum += UsePCRollMods(row.rollMod, character);
  const int modified = static_cast<int>(sum);
  const bool member = target && target->def && target->def->behavior == kBehaviorPartyMember;
  if (member && (verbosity == kVerbosityExtra || verbosity == kVerbosityAdvanced)) {
    PrintMessage("Save: %c  Roll: %d  Modified: %d", row.letter, roll, modified);
  }
  // The bare roll decides here, whatever the modifiers: 100 gives a total no save can exceed, and
  // 1 drops the total to 1, short of any save above 1.
  if (roll == 100) {
    PrintMessage("Critical success!");
    *total = INT_MAX;
  } else if (roll == 1) {
    PrintMessage("Critical failure!");
    *total = 1;
  } else {
    *total = modified;
  }
  return 1;
}

// A saved blow still does idLow percent when that is below 100, so 50 lets half through. From 100
// up the result is 0, which the damage handler takes as a full evasion.
int CGame::SavedDamagePercent(const CGPower& power) {
  constexpr int kWholeBlow = 100;
  return power.idLow < kWholeBlow ? power.idLow : 0;
}

// Clamping has to come before the narrowing cast: 70000 becomes 65535, where the cast alone would
// wrap it to 4464.
int CGame::ScaledPowerDamage(std::int64_t damage, int percent) {
  constexpr std::int64_t kLargestBlow = 0xFFFF;
  return PercentOfMin1(static_cast<std::uint16_t>(std::clamp<std::int64_t>(damage, 0, kLargestBlow)), percent);
}

// Works on the active character, so a caller checking someone else must make that one active
// first. The cost is paid before the roll, so a failed roll still spends it.
int CGame::CheckPCResistance(std::uint16_t type, const char* message) {
  CPCResList* list = activeChar ? activeChar->resistances : nullptr;
  CPCRes* entry = list ? FindPCRes(list, type) : nullptr;
  if (!entry) return 0;

  // Spending may take the entry away with the item's last piece, so what the check needs is read first.
  const bool itemEntry = entry->kind == kPCResItem;
  const int chance = entry->chance;
  const std::uint16_t repItem = entry->repItem;
  const char* thing = "charge-based resistance";
  bool usable = true;
  bool usedUp = false;
  if (itemEntry) {
    CGItemObj* item = activeChar->inventory ? activeChar->inventory->GetItem(entry->itemID) : nullptr;
    if (item && item->def) thing = item->def->name.Show();
    usable = item && item->quantity >= 1;
    // An item entry with no points needs the item held but spends nothing.
    if (usable && entry->points > 0) {
      const std::int32_t before = item->quantity;
      usable = UseItemCharges(item, entry->points) != 0;
      usedUp = item->quantity < before;
    }
  } else {
    // A point entry pays from its pool when it has one, else one point of its own.
    CPCRes* payer = entry->pool ? entry->pool : entry;
    const int cost = entry->pool ? entry->points : 1;
    // A payer that cannot cover the cost loses what it has and gives no resistance: with 3 points
    // left and a cost of 5 it drops to 0 and no roll is made.
    if (payer->points < cost) {
      if (payer->points > 0) payer->points = 0;
      usable = false;
    } else {
      payer->points = static_cast<std::int16_t>(payer->points - cost);
    }
    // Either removal may take the entry away, so neither it nor its payer may be read below this
    // point.
    if (entry->pool) {
      RemovePCResPoolIfEmpty(list, entry->pool);
    } else if (entry->points <= 0) {
      RemovePCResEntry(list, entry);
    }
  }

  bool resisted = false;
  if (usable) {
    if (chance >= 100) {
      resisted = true;
    } else {
      const int roll = RandomInt(1, 100);
      if (verbosity == kVerbosityExtra || verbosity == kVerbosityAdvanced) PrintMessage("Resist roll (%%): %d", roll);
      // A chance of 30 resists on rolls 1 to 30, and a chance of 0 never does.
      resisted = roll <= chance;
    }
    if (resisted && message) PrintMessage("%s resisted by %s", message, thing);
  }
  // The replacement goes in through GiveInvItem once the inventory's giving exists.
  if (usedUp && repItem) PrintMessage("ERROR (CheckPCResistance): Could not give replacement item %d", repItem);
  return resisted ? 1 : 0;
}
