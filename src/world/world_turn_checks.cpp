// The checks of a world turn: death, food, light, wind, poison and sleep, and the boarded vehicle.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "contracts/ui_control.h"
#include "data/definition_records.h"
#include "data/effects_table.h"
#include "data/inventory.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/rules_helpers.h"
#include "world/game.h"
#include "world/game_utilities.h"

namespace {

// The status rows the death of the character blanks (HP, food, experience, gold).
constexpr int kDeathStatusRows = 4;
// A sleeper wakes by itself after this many turns asleep.
constexpr std::uint8_t kMaxSleepTurns = 64;
// Percent chance that the wind changes on a turn it may, and the roll for calm.
constexpr int kWindChangeChance = 25;
// The vehicle's second sound is its own (boarding, leaving, dying in it); it plays while the game goes on.
constexpr int kVehicleSoundSlot = 1;
constexpr int kPlayWithoutWaiting = 2;

// A step counter that fires at its interval: with a rate set, an interval of 0 never fires, else the counter
// counts up to the interval and starts again; without a rate every turn fires.
bool RateStepDue(bool rated, std::uint8_t interval, std::uint8_t* counter) {
  if (!rated) return true;
  if (!interval || ++*counter < interval) return false;
  *counter = 0;
  return true;
}

}  // namespace

int CGame::CheckPCDeath() {
  CGCreatureObj* figure = activeChar ? activeChar->figure : nullptr;
  if (!figure || IsCreatureLiving(figure)) return 1;
  const CGVehicleObj* vehicle = activeChar->vehicle;
  if (vehicle && vehicle->def && vehicle->def->sounds[kVehicleSoundSlot]) {
    PlaySoundEffect(vehicle->def->sounds[kVehicleSoundSlot], kPlayWithoutWaiting);
  }
  PrintMessage("%s is dead!", GetCreatureObjName(figure));
  for (int row = 0; row < kDeathStatusRows; ++row) UpdateStatusRow(row, 0);
  ShowGameEnd();
  return 1;
}

int CGame::CheckPartyDead() {
  if (activeChar && IsCreatureLiving(activeChar->figure)) return 0;
  if (party) {
    for (int slot = 1; slot <= party->GetCount(); ++slot) {
      const auto* member = static_cast<const CGPC*>(party->Find(slot));
      if (member && IsCreatureLiving(member->figure)) return 0;
    }
  }
  CheckPCDeath();
  return 1;
}

int CGame::CheckFood() {
  if (!currentFoodRate) return 1;
  ++foodCounter;
  if (foodCounter < currentFoodRate) return 1;
  foodCounter = 0;
  if (!party) return EatFood(activeChar);
  // Each living member eats as the active character, which is then given back.
  CGPC* wasActive = activeChar;
  for (int slot = 1; slot <= party->GetCount(); ++slot) {
    auto* member = static_cast<CGPC*>(party->Find(slot));
    if (!member || !IsCreatureLiving(member->figure)) continue;
    activeChar = member;
    EatFood(member);
  }
  activeChar = wasActive;
  return 1;
}

int CGame::EatFood(CGPC* character) {
  if (!character || !character->inventory || !character->figure) return 0;
  CGInventory* inventory = character->inventory;
  // The cache is the definition ID, looked up afresh: an entry pointer would dangle once the inventory changes.
  CGItemObj* food = nullptr;
  if (character->foodItemID && inventory->items) {
    food = static_cast<CGItemObj*>(inventory->items->Find(character->foodItemID));
    if (food && GetItemObjType(food) != kItemTypeFood) food = nullptr;
  }
  if (!food) {
    food = inventory->FindByType(kItemTypeFood);
    character->foodItemID = food ? food->defID : 0;
  }
  if (food && food->quantity > 0) return DecInvItemOneNoRes(food);
  CGCreatureObj* figure = character->figure;
  if (!noFoodDamage) {
    figure->hp = 0;
    return 1;
  }
  const int maxHP = figure->def ? figure->def->maxHP : 0;
  const int damage = PercentOfMin1(static_cast<std::uint16_t>(maxHP), noFoodDamage);
  figure->hp = HPAfterDamage(figure->hp, damage);
  PrintMessage("Starvation damage: %d", damage);
  return 1;
}

int CGame::CheckLight() {
  if (lightLeft > 0) {
    if (RateStepDue(lightRate[0] != 0, workingLightRate, &lightStepCounter)) {
      lightLeft = static_cast<std::int16_t>(std::max(0, lightLeft - workingPointRate));
    }
    if (darkness) PrintMessage("IT'S DARK!");
    return 1;
  }
  if (!GetMapDarkness()) return 1;
  if (!turnDelay) PrintMessage("IT'S DARK!");
  SetDarkness(1);
  redrawPending = 1;
  return 1;
}

int CGame::ChangeWind() {
  if (windTurnToggle) {
    --windTurnToggle;
    return 1;
  }
  windTurnToggle = 1;
  if (!PercentChance(kWindChangeChance)) return 1;
  currentWind = DiceRoll(1, 100, 0) > windCalm ? static_cast<std::uint8_t>(DiceRoll(1, 4, 0)) : kWindCalm;
  return 1;
}

int CGame::CheckPoisonSleep(CGCreatureObj* creature) {
  if (!creature) return 0;
  const bool isPC = creature->def && creature->def->behavior == kBehaviorPartyMember;
  CGPC* pc = isPC && activeChar && activeChar->figure == creature ? activeChar : nullptr;
  if (creature->armsParalysed) --creature->armsParalysed;
  if (creature->legsParalysed) --creature->legsParalysed;

  if (creature->poisoned) {
    const std::uint8_t interval = isPC ? charPoisonInterval : basePoisonInterval;
    const bool hurts = RateStepDue(poisonRate[0] != 0, interval, &creature->poison);
    const CGEffect* effect = hurts ? GetEffectAt(effectTable.get(), creature->poisoned) : nullptr;
    const CGPower* power = effect ? effect->GetPower() : nullptr;
    if (power) {
      const std::int64_t damage =
          static_cast<std::int64_t>(DiceRoll(power->damage[0], power->damage[1], power->damage[2])) *
          workingPoisonDamageRate;
      creature->hp = HPAfterDamage(creature->hp, damage);
      if (isPC) {
        PrintMessage("Poison damage: %d", ToS32(damage));
        ShowPartyTileFX(power->fx[0], power->fx[1]);
      } else {
        PrintMessage("%s takes poison damage: %d", GetCreatureObjName(creature), ToS32(damage));
      }
    }
  }

  const bool sleeps = isPC ? IsPCAsleep(pc) != 0 : creature->asleep != 0;
  if (!sleeps) return 1;
  if (isPC) {
    PrintMessage("You are asleep!");
  } else {
    PrintMessage("%s is asleep!", GetCreatureObjName(creature));
  }
  if (creature->deepSleepCount < kMaxSleepTurns) {
    // A sleep whose power is gone, or whose throw cannot be rolled, holds to the last turn.
    const CGPower* sleepPower = GetEffectPower(creature->asleep);
    int total = 0;
    const bool rolled = sleepPower && GetPowerSave(&total, sleepPower, kPowerSaveWill, creature, pc);
    if (rolled) PrintDebug("Sleep save=%d (%d)", total, creature->deepSleepDifficulty);
    if (!rolled || total < creature->deepSleepDifficulty) {
      ++creature->deepSleepCount;
      return 1;
    }
  }
  if (isPC) {
    PrintMessage("You wake up!");
  } else {
    PrintMessage("%s wakes up!", GetCreatureObjName(creature));
  }
  creature->asleep = 0;
  creature->deepSleepCount = 0;
  creature->deepSleepDifficulty = 0;
  if (pc) pc->statusFlags &= static_cast<std::uint8_t>(~kPCStatusAsleep);
  return 1;
}

int CGame::CheckPCVehicle() {
  CGVehicleObj* vehicle = activeChar ? activeChar->vehicle : nullptr;
  const bool inZoomBattle = !vehicle && keptVehicle;
  if (inZoomBattle) vehicle = keptVehicle.get();
  if (!vehicle || !vehicle->def || !vehicle->def->hp || static_cast<std::int16_t>(vehicle->hp) > 0) return 1;
  PrintMessage("Your %s has been destroyed!", GetVehicleObjName(vehicle));
  if (inZoomBattle) {
    PressAnyKey();
    // The zoom battle is left here (failure: "ERROR (CheckPCVehicle): ZM exit failed") once zoom battles exist.
  }
  UpdateStatusField(kSBFieldVHP, 0);
  PrintMessage("Checking for escape craft...");
  // BoardSecondaryCraft(1), repeated while it answers 2, looks for an escape craft here once vehicles exist;
  // until then there is none (its answer 3).
  if (activeChar && activeChar->figure) activeChar->figure->hp = 0;
  gameRunning = 0;
  if (turnDelay < std::numeric_limits<std::uint8_t>::max()) ++turnDelay;
  return 1;
}
