// Effects and powers: the effect lookups, applying an effect, the saving throw and the character's resistances.
#include <climits>
#include <cstdint>

#include "data/effects_table.h"
#include "data/inventory.h"
#include "data/pc_record.h"
#include "data/pc_resistances.h"
#include "framework/console.h"
#include "framework/random.h"
#include "world/game.h"

namespace {

constexpr int kSaveFort = 1, kSaveRef = 2, kSaveWill = 3;
constexpr int kVerbosityExtra = 3, kVerbosityAdvanced = 4;

// The save letters and the roll-modifier kinds of FORT, REF and WILL, by save type.
struct SaveRow {
  char letter;
  int rollMod;
};
constexpr SaveRow kSaveRows[] = {{'F', 4}, {'R', 5}, {'W', 6}};

// Whether the item can pay n charges: a charged item from its charges, any other from its pieces.
bool HasItemCharges(const CGItemObj* item, int n) {
  if (!item) return false;
  if (item->def && item->def->charges > 0) return item->charges >= n;
  return item->quantity >= n;
}

}  // namespace

std::uint16_t CGame::GetPosEffectIndex(int x, int y) const { return GetTileEffectID(GetMapTile(x, y)); }

const CGEffect* CGame::GetPosEffect(int x, int y) const { return GetEffect(GetPosEffectIndex(x, y)); }

const CGEffect* CGame::GetTileEffect(std::uint16_t tile) const { return GetEffect(GetTileEffectID(tile)); }

const CGEffect* CGame::GetEffect(std::uint16_t index) const {
  return index ? GetEffectAt(effectTable.get(), index) : nullptr;
}

const CGPower* CGame::GetEffectPower(std::uint16_t index) const { return GetEffectRecordPower(GetEffect(index)); }

const CGPower* CGame::GetEffectRecordPower(const CGEffect* record) {
  return record && record->kind == kEffectKindPower ? record->GetPower() : nullptr;
}

int CGame::DoEffect(std::uint16_t index, CGCreatureObj* user, CGCreatureObj* target) {
  const CGEffect* record = GetEffect(index);
  if (!record) {
    PrintMessage("ERROR (DoEffect): Effect %d undefined", index);
    return 0;
  }
  if (record->kind != kEffectKindPower) return 1;
  return DoPower(record->GetPower(), user, target);
}

int CGame::DoEffectRecord(const CGEffect* record, CGCreatureObj* user) {
  if (!record) {
    PrintMessage("ERROR (DoEffect): Effect undefined");
    return 0;
  }
  if (record->kind != kEffectKindPower) return 1;
  return DoPower(record->GetPower(), user, nullptr);
}

int CGame::DoEffectNPC(std::uint16_t index, CGCreatureObj* target, CGCreatureObj* user,
                       const CGCasterMods* modifiers) {
  const CGEffect* record = GetEffect(index);
  if (!record) return 0;
  if (record->kind != kEffectKindPower) return 1;
  return DoPowerNPC(record->GetPower(), target, user, modifiers);
}

int CGame::GetPowerSave(int* total, const CGPower* power, int defaultType, const CGCreatureObj* target,
                        CGPC* character) {
  if (total) *total = 0;
  if (!power || !total) {
    PrintMessage("ERROR (GetPowerSave): Missing parameter");
    return 0;
  }
  const int type = power->saveType ? power->saveType : defaultType;
  if (type < kSaveFort || type > kSaveWill) {
    PrintMessage("ERROR (GetPowerSave): Invalid save type (%d)", type);
    return 0;
  }
  const SaveRow& row = kSaveRows[type - 1];
  const int roll = RandomInt(1, 100);
  // Saves and modifiers are 16-bit values, so the sum stays far inside an int.
  std::int64_t sum = roll;
  if (target && target->def) sum += target->def->saves[type - 1];
  if (character) sum += UsePCRollMods(row.rollMod, character);
  const int modified = static_cast<int>(sum);
  const bool member = target && target->def && target->def->behavior == kBehaviorPartyMember;
  if (member && (verbosity == kVerbosityExtra || verbosity == kVerbosityAdvanced)) {
    PrintMessage("Save: %c  Roll: %d  Modified: %d", row.letter, roll, modified);
  }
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

int CGame::CheckPCResistance(std::uint16_t type, const char* message) {
  CPCResList* list = activeChar ? activeChar->resistances : nullptr;
  CPCRes* entry = list ? FindPCRes(list, type) : nullptr;
  if (!entry) return 0;

  CGItemObj* item = nullptr;
  const char* thing = "charge-based resistance";
  bool usable = true;
  if (entry->kind == kPCResItem) {
    item = activeChar->inventory ? activeChar->inventory->GetItem(entry->itemID) : nullptr;
    usable = item && item->quantity >= 1 && (entry->points <= 0 || HasItemCharges(item, entry->points));
    if (item && item->def) thing = item->def->name.Show();
  } else {
    // A point entry pays from its pool when it has one, else one point of its own.
    CPCRes* payer = entry->pool ? entry->pool : entry;
    const int cost = entry->pool ? entry->points : 1;
    if (payer->points < cost) {
      if (payer->points > 0) payer->points = 0;
      usable = false;
    } else {
      payer->points = static_cast<std::int16_t>(payer->points - cost);
    }
  }

  bool resisted = false;
  if (usable) {
    if (entry->chance >= 100) {
      resisted = true;
    } else {
      const int roll = RandomInt(1, 100);
      if (verbosity == kVerbosityExtra || verbosity == kVerbosityAdvanced) PrintMessage("Resist roll (%%): %d", roll);
      resisted = roll <= entry->chance;
    }
    if (resisted && message) PrintMessage("%s resisted by %s", message, thing);
  }

  // What the check spent is settled whatever its outcome.
  if (entry->kind == kPCResItem) {
    if (usable && entry->points > 0) {
      const std::int32_t before = item->quantity;
      // Using up the last piece may take the item's entries away, this one too.
      const std::uint16_t repItem = entry->repItem;
      const int charges = entry->points;
      for (int spent = 0; spent < charges; ++spent) {
        if (!UseItemCharge(item)) return 0;
      }
      // The replacement goes in through GiveInvItem once the inventory's giving exists.
      if (item->quantity < before && repItem) {
        PrintMessage("ERROR (CheckPCResistance): Could not give replacement item %d", repItem);
      }
    }
  } else if (entry->pool) {
    RemovePCResPoolIfEmpty(list, entry->pool);
  } else if (entry->points <= 0) {
    RemovePCResEntry(list, entry);
  }
  return resisted ? 1 : 0;
}
