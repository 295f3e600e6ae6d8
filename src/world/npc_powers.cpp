// The powers used on creatures: their resistance groups, saving throws and what each kind changes.
#include <algorithm>
#include <cstdint>

#include "data/map_objects.h"
#include "data/resistance_groups.h"
#include "framework/console.h"
#include "framework/rules_helpers.h"
#include "graphics/sound_set.h"
#include "world/combat_values.h"
#include "world/game.h"
#include "world/game_utilities.h"

namespace {

// One application: the power, its sides, and the save and duration after the caster's modifiers.
struct NPCPowerCall {
  CGame& game;
  const CGPower* power;
  CGCreatureObj* target;
  // May be null: TransferHP refuses to run without a user, while Script and Circle pass the
  // pointer on as it is.
  CGCreatureObj* user;
  const CGCasterMods* modifiers;
  // Both numbers arrive already held to 0 to 255 by DoPowerNPC, so the kinds can store them in
  // byte fields without losing anything.
  int save;
  int duration;
};

// Results of a saving throw.
constexpr int kSaveError = 0;
constexpr int kSaveFailed = 1;
constexpr int kSaveEvaded = 2;

const char* PowerName(const NPCPowerCall& call) { return call.power->name.Show(); }
const char* TargetName(const NPCPowerCall& call) { return GetCreatureObjName(call.target); }

// A creature without a definition counts as having a maximum of 0, which makes TransferHP treat a
// user with 0 or more HP as already full.
int MaxHP(const CGCreatureObj* creature) { return creature->def ? creature->def->maxHP : 0; }

// Creatures save on their definition's values alone; a total below 1 is simply a failed throw.
int RollNPCSave(const NPCPowerCall& call, int defaultType, const char* label, bool always) {
  // The test reads the power's own save, not the modified one, so a caster's modifier cannot give
  // a throw to a power that has none. Sleep passes always as true and rolls regardless.
  if (!always && call.power->save == 0) return kSaveFailed;
  int total = 0;
  if (!call.game.GetPowerSave(&total, call.power, defaultType, call.target, nullptr)) return kSaveError;
  PrintDebug("%s save=%d (%d)", label, total, call.save);
  // Reaching the number is enough to evade: against a save of 12, a total of 11 fails and 12
  // evades.
  if (total < call.save) return kSaveFailed;
  PrintMessage("%s evaded by %s!", PowerName(call), TargetName(call));
  call.game.PlaySoundEffect(kSoundBlip, kSoundPlay);
  return kSaveEvaded;
}

// 1 go on with the power, 0 stop with result (0 error, 1 evaded).
bool SaveLets(const NPCPowerCall& call, int defaultType, const char* label, bool always, int* result) {
  // An evaded power still counts as handled, so the caller returns 1 for it and 0 only when the
  // save could not be worked out. On a failed throw the result is 1 too, but the caller carries on
  // and returns its own.
  const int save = RollNPCSave(call, defaultType, label, always);
  *result = save == kSaveError ? 0 : 1;
  return save == kSaveFailed;
}

void ShowTargetFX(const NPCPowerCall& call) {
  call.game.ShowTileFX(call.power->fx[0], call.power->fx[1], call.target->x, call.target->y);
}

// Clamping before the cast stops values from wrapping: 300 becomes 255 rather than 44, and -5
// becomes 0 rather than 251.
std::uint8_t ClampByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

int LegsParalyse(const NPCPowerCall& call) {
  int result = 0;
  if (!SaveLets(call, kPowerSaveWill, "Immoblize movement", false, &result)) return result;
  // The new duration replaces whatever was left, even a longer one, whereas Stun keeps the longer
  // of the two.
  call.target->legsParalysed = ClampByte(call.duration);
  PrintMessage("%s movement immobilized!", TargetName(call));
  ShowTargetFX(call);
  return 1;
}

int ArmsParalyse(const NPCPowerCall& call) {
  int result = 0;
  if (!SaveLets(call, kPowerSaveWill, "Immobilize attacks", false, &result)) return result;
  call.target->armsParalysed = ClampByte(call.duration);
  PrintMessage("%s attacks immobilized!", TargetName(call));
  ShowTargetFX(call);
  return 1;
}

int Damage(const NPCPowerCall& call) {
  const CGPower* power = call.power;
  int percent = 100;
  // Damage rolls its own throw instead of using SaveLets, because a successful save may only
  // reduce the blow and the power must then go on.
  if (power->save) {
    int total = 0;
    if (!call.game.GetPowerSave(&total, power, kPowerSaveFort, call.target, nullptr)) return 0;
    PrintDebug("Damage save=%d (%d)", total, call.save);
    if (total >= call.save) {
      percent = CGame::SavedDamagePercent(*power);
      if (percent == 0) {
        PrintMessage("%s evaded by %s!", PowerName(call), TargetName(call));
        call.game.PlaySoundEffect(kSoundBlip, kSoundPlay);
        return 1;
      }
      PrintMessage("%s partially evaded by %s! (%d%% damage)", PowerName(call), TargetName(call), percent);
      call.game.PlaySoundEffect(kSoundBlip, kSoundPlay);
    }
  }
  std::int64_t damage = DiceRoll(power->damage[0], power->damage[1], power->damage[2]);
  // Even a mostly evaded blow still hurts a little.
  if (percent != 100) damage = CGame::ScaledPowerDamage(damage, percent);
  // A creature may be driven below 0 here; the kill check then sees how far.
  call.target->hp = HPAfterDamage(call.target->hp, damage);
  PrintMessage("%s causes %d damage to %s!", PowerName(call), static_cast<int>(damage), TargetName(call));
  ShowTargetFX(call);
  return 1;
}

int Poison(const NPCPowerCall& call) {
  // A second dose stops before the throw, so the first poison and its counter stay as they were.
  if (call.target->poisoned) return 1;
  int result = 0;
  if (!SaveLets(call, kPowerSaveFort, "Poison", false, &result)) return result;
  // The field is both the flag tested above and the record of which power did it.
  call.target->poisoned = call.power->gameID;
  call.target->poison = 0;
  PrintMessage("%s has been poisoned!", TargetName(call));
  ShowTargetFX(call);
  return 1;
}

int Sleep(const NPCPowerCall& call) {
  if (call.target->asleep) return 1;
  int result = 0;
  // This kind asks for a throw even when the power's own save is 0; the total is then compared
  // with whatever the modifiers made of it.
  if (!SaveLets(call, kPowerSaveWill, "Sleep", true, &result)) return result;
  call.target->asleep = call.power->gameID;
  call.target->deepSleepCount = 0;
  call.target->deepSleepDifficulty = ClampByte(call.save);
  ShowTargetFX(call);
  return 1;
}

int Stun(const NPCPowerCall& call) {
  int result = 0;
  if (!SaveLets(call, kPowerSaveWill, "Stun", false, &result)) return result;
  // A stun can lengthen the delay but not shorten it: with a delay of 5, a duration of 3 changes
  // nothing and 8 raises it to 8.
  if (call.target->delay < call.duration) call.target->delay = ClampByte(call.duration);
  PrintMessage("%s has been stunned!", TargetName(call));
  ShowTargetFX(call);
  return 1;
}

int TransferHP(const NPCPowerCall& call) {
  CGCreatureObj* user = call.user;
  if (!user) {
    PrintMessage("ERROR (DoPowerNPC/TRANSFERHP): No user defined");
    return 0;
  }
  // A user already at full HP ends the power before the throw, so the target loses nothing. This
  // also keeps the room below from being negative, which the clamp needs for its upper bound.
  if (combatvalue::Read(user->hp) >= MaxHP(user)) return 1;
  int result = 0;
  if (!SaveLets(call, kPowerSaveWill, "Transfer HP", false, &result)) return result;
  // The transfer is limited by what the user can still take, not by what the target has. With a
  // maximum of 30 and 24 HP left the room is 6, so a roll of 10 moves 6: the target loses 6 and
  // the user gets -6 as damage, ending at 30.
  const std::int64_t room = std::int64_t{MaxHP(user)} - combatvalue::Read(user->hp);
  const CGPower* power = call.power;
  const std::int64_t amount =
      std::clamp<std::int64_t>(DiceRoll(power->damage[0], power->damage[1], power->damage[2]), 0, room);
  call.target->hp = HPAfterDamage(call.target->hp, amount);
  user->hp = HPAfterDamage(user->hp, -amount);
  PrintMessage("%s transfers %d HP from %s to %s!", PowerName(call), static_cast<int>(amount), TargetName(call),
               GetCreatureObjName(user));
  call.game.ShowPartyTileFX(power->fx[0], power->fx[1]);
  return 1;
}

int Script(const NPCPowerCall& call) {
  CGame& game = call.game;
  // The script's commands reach both sides through the power slots; the slots let go if either is removed.
  game.powerTarget.SetCreature(call.target);
  game.powerUser.SetCreature(call.user);
  if (call.power->script) {
    game.RunScriptProgram(call.power->script.get(), kScriptTypePower, 0);
  } else {
    // A missing script is reported, yet the slots are still cleared and the power still returns 1.
    PrintMessage("ERROR (DoPowerNPC/SCRIPT): No script defined");
  }
  game.powerTarget.Clear();
  game.powerUser.Clear();
  return 1;
}

int Circle(const NPCPowerCall& call) {
  // The caster's modifiers go along unapplied, since the area routine takes the power itself and
  // not the save and duration worked out for this call.
  return call.game.DoAreaPowerCircle(2, call.power, call.target, call.user, call.modifiers) ? 1 : 0;
}

int Test(const NPCPowerCall&) {
  PrintMessage("POWER_TEST");
  return 1;
}

// The kinds a creature can suffer; the party-only kinds (theft, darkness, healing, deep sleep, penalties) are
// missing on purpose and report an undefined power.
struct NPCPowerRow {
  std::uint16_t kind;
  int (*apply)(const NPCPowerCall&);
};
// DoPowerNPC finds its function here by the power's type, so a new kind needs a function and a row
// and no change to the dispatcher.
constexpr NPCPowerRow kNPCPowers[] = {
    {kPowerTypeLParalyze, LegsParalyse}, {kPowerTypeAParalyze, ArmsParalyse}, {kPowerTypeDamage, Damage},
    {kPowerTypePoison, Poison},          {kPowerTypeSleep, Sleep},            {kPowerTypeStun, Stun},
    {kPowerTypeTransferHP, TransferHP},  {kPowerTypeScript, Script},          {kPowerTypeCircle, Circle},
    {kPowerTypeTest, Test},
};

const NPCPowerRow* FindNPCPower(std::uint16_t kind) {
  for (const NPCPowerRow& row : kNPCPowers) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

}  // namespace

// Returns 0 when the power could not be carried out and 1 when it was dealt with, which includes
// being resisted or evaded; a caller cannot tell from 1 that the target was changed.
int CGame::DoPowerNPC(const CGPower* power, CGCreatureObj* target, CGCreatureObj* user,
                      const CGCasterMods* modifiers) {
  if (!power) {
    PrintMessage("ERROR (DoPowerNPC): No power defined");
    return 0;
  }
  if (!target) {
    PrintMessage("ERROR (DoPowerNPC): No target defined");
    return 0;
  }
  PrintDebug("Power: %s", power->name.Show());
  // Resistance is rolled only if the creature's definition names a group and the power has a
  // resistance ID; a 0 in either skips it. It comes before the kind is looked up, so a resisted
  // power returns 1 whatever its type.
  if (target->def && target->def->resistance && power->rid) {
    const CGResGroupEntry* entry =
        FindResistanceGroupEntry(resistanceGroups.get(), target->def->resistance, power->rid);
    if (RollResistanceChance(entry)) {
      PrintMessage("%s resisted by %s", power->name.Show(), GetCreatureObjName(target));
      return 1;
    }
  }
  const NPCPowerRow* row = FindNPCPower(power->type);
  if (!row) {
    PrintMessage("ERROR (DoPowerNPC): Undefined power %d", power->type);
    return 0;
  }
  // Worked out wide and held to the byte fields they go into.
  const int save = ClampByte(int{power->save} + (modifiers ? modifiers->save : 0));
  // Only the low byte of the stored duration counts: 0x0105 gives 5, and a modifier of 3 makes it
  // 8.
  const int duration = ClampByte((power->duration & 0xFF) + (modifiers ? modifiers->duration : 0));
  // The values are matched to the fields of NPCPowerCall by position, so reordering that struct
  // means reordering this list.
  return row->apply(NPCPowerCall{*this, power, target, user, modifiers, save, duration});
}
