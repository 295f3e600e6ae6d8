// The powers used on the party: each kind's saving throw and what it changes, and theft from the inventory.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <vector>

#include "data/definition_records.h"
#include "data/inventory.h"
#include "data/pc_record.h"
#include "data/point_counter_mods.h"
#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/message_loop.h"
#include "framework/random.h"
#include "framework/rules_helpers.h"
#include "graphics/sound_set.h"
#include "world/combat_values.h"
#include "world/game.h"
#include "world/game_utilities.h"
#include "world/power_message.h"

namespace {

// A sleeping party sleeps through at most this many world turns, each followed by this pause.
constexpr int kMaxSleepTurns = 64;
constexpr std::uint32_t kSleepTurnMs = 250;
// Item definition IDs are 16-bit.
constexpr std::int64_t kLastItemID = 0xFFFF;

std::int64_t DamageRoll(const CGPower& power) { return DiceRoll(power.damage[0], power.damage[1], power.damage[2]); }

// HP less an amount, never below 0.
std::uint16_t HPLessFloored(std::uint16_t hp, std::int64_t amount) {
  return combatvalue::Held<std::uint16_t>(std::max<std::int64_t>(0, combatvalue::Read(hp) - amount));
}

}  // namespace

// The pieces of one DoPower call that every kind's handler needs.
class CGPowerRun {
 public:
  using Handler = int (*)(CGPowerRun&);

  CGPowerRun(CGame& game, const CGPower& power, CGCreatureObj* user, CGCreatureObj* target, CGPC* pc)
      : game(game), power(power), user(user), target(target), pc(pc) {
    // A split party sees the effect where the member stands; otherwise the party is one cell.
    const bool atTarget = game.partyTurn != 0 && target;
    fxX = atTarget ? target->x : game.partyX;
    fxY = atTarget ? target->y : game.partyY;
  }

  // The concerned character of a target: the member a party member's figure stands for, else the active one.
  static CGPC* ConcernedCharacter(const CGame& game, const CGCreatureObj* target) {
    const CGCreatureDef* def = target ? target->def.get() : nullptr;
    if (def && def->behavior == kBehaviorPartyMember && def->pc) return def->pc;
    return game.activeChar;
  }

  void ShowFX() { game.ShowTileFX(power.fx[0], power.fx[1], fxX, fxY); }

  // The evasion of a saving throw.
  void ShowEvaded() {
    PrintMessage("%s evaded!", power.name.Show());
    game.PlaySoundEffect(kSoundBlip, kSoundPlay);
  }

  // The saving throw of a kind: 0 error, 1 evaded (its line shown), 2 the power goes on (a failed throw is
  // noted for the result). always: rolled even without SAVE.
  int SavingThrow(int defaultType, const char* what, bool always) {
    if (!power.save && !always) return 2;
    int total = 0;
    if (!game.GetPowerSave(&total, &power, defaultType, target, pc)) return 0;
    PrintDebug("%s save=%d (%d)", what, total, power.save);
    if (total >= power.save) {
      ShowEvaded();
      return 1;
    }
    saveFailed = true;
    return 2;
  }

  int Applied() const { return saveFailed ? CGame::kPowerSaveFailed : CGame::kPowerApplied; }

  // Prints the power's own message when it has one; false leaves the kind's standard line to the caller.
  bool ShowOwnMessage(int number, bool withNumber) {
    if (!power.message) return false;
    PrintPowerMessage(power.message.get(), number, withNumber);
    return true;
  }

  // The character made active for a call that works on the active one, the previous one back afterwards.
  class ActiveFor {
   public:
    ActiveFor(CGame& game, CGPC* pc) : game_(game), previous_(game.activeChar) {
      if (pc) game.activeChar = pc;
    }
    ~ActiveFor() { game_.activeChar = previous_; }
    ActiveFor(const ActiveFor&) = delete;
    ActiveFor& operator=(const ActiveFor&) = delete;

   private:
    CGame& game_;
    CGPC* previous_;
  };

  static int LParalyze(CGPowerRun& run);
  static int AParalyze(CGPowerRun& run);
  static int Theft(CGPowerRun& run);
  static int Darkness(CGPowerRun& run);
  static int Damage(CGPowerRun& run);
  static int Poison(CGPowerRun& run);
  static int Sleep(CGPowerRun& run);
  static int Stun(CGPowerRun& run);
  static int HealSelf(CGPowerRun& run);
  static int TransferHP(CGPowerRun& run);
  static int SleepEx(CGPowerRun& run);
  static int Penalty(CGPowerRun& run);
  static int Script(CGPowerRun& run);
  static int Circle(CGPowerRun& run);
  static int Test(CGPowerRun& run);

  // The handler of a kind, or null.
  static Handler Find(std::uint16_t kind);

  // The resistance item and the resistance entries: 2 resisted, 1 not.
  int CheckResistance();

  CGame& game;
  const CGPower& power;
  CGCreatureObj* user;
  CGCreatureObj* target;
  CGPC* pc;
  int fxX = 0, fxY = 0;
  bool saveFailed = false;

 private:
  // Holds the sleeping target across world turns that may remove it: a party member's figure by its
  // character, any other creature by its handle.
  CGCreatureObj* RefindTarget(const CGObjectHandle& handle, bool figure) const {
    if (!figure) return game.ResolveCreature(handle);
    const bool held = game.PartyHolds(pc) || game.activeChar == pc;
    return held && pc ? pc->figure : nullptr;
  }
  // The sleep of an unsplit party: up to kMaxSleepTurns world turns until the target wakes, dies or is gone,
  // the game ends or the window closes. 0 error, 3 slept.
  int SleepThroughTurns();
};

int CGPowerRun::CheckResistance() {
  if (!pc) return 1;
  if (power.resItem && pc->inventory && pc->inventory->items) {
    auto* item = static_cast<CGItemObj*>(pc->inventory->items->Find(power.resItem));
    const std::int32_t count = power.resItemAmount;
    if (item && item->quantity >= std::max<std::int32_t>(1, count)) {
      const char* itemName = item->def ? item->def->name.Show() : "";
      {
        ActiveFor concerned(game, pc);
        game.DecInvItem(item, count);
      }
      PrintMessage("%s resisted by %s", power.name.Show(), itemName);
      game.ShowTileFX(power.riFX[0], power.riFX[1], fxX, fxY);
      // The replacement goes in through GiveInvItem once the inventory's giving exists.
      if (power.resRepItem) PrintMessage("ERROR (DoPower): Could not give replacement item %d", power.resRepItem);
      return CGame::kPowerResisted;
    }
  }
  if (pc->resistances && power.rid) {
    int resisted = 0;
    {
      ActiveFor concerned(game, pc);
      resisted = game.CheckPCResistance(power.rid, power.name.Show());
    }
    if (resisted) {
      game.ShowTileFX(power.riFX[0], power.riFX[1], fxX, fxY);
      return CGame::kPowerResisted;
    }
  }
  return 1;
}

int CGPowerRun::LParalyze(CGPowerRun& run) {
  const int save = run.SavingThrow(kPowerSaveWill, "Immobilize movement", false);
  if (save != 2) return save;
  run.target->legsParalysed = ToU8(std::min<int>(run.power.duration, 255));
  PrintMessage("Legs paralyzed!");
  run.ShowFX();
  return run.Applied();
}

int CGPowerRun::AParalyze(CGPowerRun& run) {
  const int save = run.SavingThrow(kPowerSaveWill, "Immobilize attacks", false);
  if (save != 2) return save;
  run.target->armsParalysed = ToU8(std::min<int>(run.power.duration, 255));
  PrintMessage("Arms paralyzed!");
  run.ShowFX();
  return run.Applied();
}

int CGPowerRun::Theft(CGPowerRun& run) {
  return run.game.DoPowerTheft(&run.power, run.user, run.target) ? CGame::kPowerApplied : CGame::kPowerError;
}

int CGPowerRun::Darkness(CGPowerRun& run) {
  if (!run.game.GetMapDarkness() || run.game.lightLeft <= 0) return CGame::kPowerApplied;
  run.game.lightLeft = 0;
  run.game.SetDarkness(1);
  run.game.redrawPending = 1;
  PrintMessage("It is dark!");
  run.ShowFX();
  return CGame::kPowerApplied;
}

int CGPowerRun::Damage(CGPowerRun& run) {
  const CGPower& power = run.power;
  int percent = 100;
  if (power.save) {
    int total = 0;
    if (!run.game.GetPowerSave(&total, &power, kPowerSaveFort, run.target, run.pc)) return CGame::kPowerError;
    PrintDebug("Damage save=%d (%d)", total, power.save);
    if (total < power.save) {
      run.saveFailed = true;
    } else if (CGame::SavedDamagePercent(power) == 0) {
      run.ShowEvaded();
      return CGame::kPowerApplied;
    } else {
      percent = CGame::SavedDamagePercent(power);
      PrintMessage("%s partially evaded! (%d%% damage)", power.name.Show(), percent);
      run.game.PlaySoundEffect(kSoundBlip, kSoundPlay);
    }
  }
  std::int64_t damage = DamageRoll(power);
  if (percent < 100) damage = CGame::ScaledPowerDamage(damage, percent);
  CGVehicleObj* vehicle = run.game.activeChar ? run.game.activeChar->vehicle : nullptr;
  if (vehicle && combatvalue::Read(vehicle->hp) > 0) {
    // The hull takes the blow for those aboard, as it does in combat.
    vehicle->hp = HPAfterDamage(vehicle->hp, damage);
  } else {
    run.target->hp = HPLessFloored(run.target->hp, damage);
  }
  const int shown = ToS32(damage);
  if (!run.ShowOwnMessage(shown, true)) PrintMessage("%s causes %d damage!", power.name.Show(), shown);
  run.ShowFX();
  return run.Applied();
}

int CGPowerRun::Poison(CGPowerRun& run) {
  const CGPower& power = run.power;
  const bool already = run.target->poisoned != 0;
  if (already && !(power.flags & kPowerFlagDoSave)) return CGame::kPowerKept;
  const int save = run.SavingThrow(kPowerSaveFort, "Poison", false);
  if (save == 0) return CGame::kPowerError;
  // A poison already running is left as it is, whatever the repeated throw gave.
  if (already) return CGame::kPowerKept;
  if (save == 1) return CGame::kPowerApplied;
  run.target->poisoned = power.gameID;
  run.target->poison = 0;
  if (!run.ShowOwnMessage(0, false)) PrintMessage("Poison!");
  if (power.idLow || power.idHigh) run.game.ShowTileFX(power.idLow, power.idHigh, run.fxX, run.fxY);
  return run.Applied();
}

int CGPowerRun::SleepThroughTurns() {
  CGame& g = game;
  const bool figure = g.activeChar && target == g.activeChar->figure;
  const CGObjectHandle handle = figure ? CGObjectHandle{} : g.MakeCreatureHandle(target);
  CGCreatureObj* sleeper = target;
  for (int turn = 0; turn < kMaxSleepTurns; ++turn) {
    PrintMessage("You are asleep!");
    const int processed = g.ProcessWorldTurn();
    sleeper = RefindTarget(handle, figure);
    if (!processed) {
      if (sleeper) sleeper->asleep = 0;
      return CGame::kPowerError;
    }
    if (!g.gameRunning || !sleeper) break;
    // A closing window answers every wait at once: only this keeps the sleep from running on unattended.
    if (!ASleep(kSleepTurnMs) || IsQuitting()) break;
    sleeper = RefindTarget(handle, figure);
    if (!sleeper || !IsCreatureLiving(sleeper)) break;
    int total = 0;
    if (!g.GetPowerSave(&total, &power, kPowerSaveWill, sleeper, pc)) {
      sleeper->asleep = 0;
      return CGame::kPowerError;
    }
    PrintDebug("Sleep save=%d (%d)", total, power.save);
    if (total >= power.save) {
      PrintMessage("You wake up!");
      break;
    }
    const int checked = g.CheckRunTurnScript();
    sleeper = RefindTarget(handle, figure);
    if (!checked) {
      if (sleeper) sleeper->asleep = 0;
      return CGame::kPowerError;
    }
    if (!sleeper) break;
  }
  if (sleeper) sleeper->asleep = 0;
  return CGame::kPowerSaveFailed;
}

int CGPowerRun::Sleep(CGPowerRun& run) {
  if (run.target->asleep) return CGame::kPowerApplied;
  const int save = run.SavingThrow(kPowerSaveWill, "Sleep", true);
  if (save != 2) return save;
  run.target->asleep = run.power.gameID;
  run.ShowFX();
  return run.SleepThroughTurns();
}

int CGPowerRun::Stun(CGPowerRun& run) {
  const int save = run.SavingThrow(kPowerSaveWill, "Stun", false);
  if (save != 2) return save;
  const std::uint8_t turns = ToU8(std::min<int>(run.power.duration, 255));
  if (run.game.activeChar && run.target == run.game.activeChar->figure) {
    run.game.turnDelay = std::max(run.game.turnDelay, turns);
  } else {
    run.target->delay = std::max(run.target->delay, turns);
  }
  PrintMessage("Stunned!");
  run.ShowFX();
  return run.Applied();
}

int CGPowerRun::HealSelf(CGPowerRun& run) {
  CGCreatureObj* user = run.user;
  if (!user) {
    PrintMessage("ERROR (DoPower/HEALSELF): No user defined");
    return CGame::kPowerError;
  }
  const std::int64_t maxHP = user->def ? user->def->maxHP : 0;
  const std::int64_t before = combatvalue::Read(user->hp);
  if (before >= maxHP) return CGame::kPowerApplied;
  const std::int64_t after = std::min(before + DamageRoll(run.power), maxHP);
  user->hp = combatvalue::Held<std::uint16_t>(after);
  PrintMessage("%s heals %d damage!", GetCreatureObjName(user), ToS32(combatvalue::Read(user->hp) - before));
  if (run.power.fx[0] || run.power.fx[1]) run.game.ShowTileFX(run.power.fx[0], run.power.fx[1], user->x, user->y);
  return CGame::kPowerApplied;
}

int CGPowerRun::TransferHP(CGPowerRun& run) {
  CGCreatureObj* user = run.user;
  if (!user) {
    PrintMessage("ERROR (DoPower/TRANSFERHP): No user defined");
    return CGame::kPowerError;
  }
  const std::int64_t maxHP = user->def ? user->def->maxHP : 0;
  const std::int64_t before = combatvalue::Read(user->hp);
  if (before >= maxHP) return CGame::kPowerApplied;
  const int save = run.SavingThrow(kPowerSaveWill, "Take HP", false);
  if (save != 2) return save;
  const std::int64_t amount = std::clamp<std::int64_t>(DamageRoll(run.power), 0, maxHP - before);
  combatvalue::Add(&run.target->hp, -amount);
  combatvalue::Add(&user->hp, amount);
  PrintMessage("%s transfers %d HP to %s!", run.power.name.Show(), ToS32(amount), GetCreatureObjName(user));
  run.ShowFX();
  return run.Applied();
}

int CGPowerRun::SleepEx(CGPowerRun& run) {
  if (run.target->asleep) return CGame::kPowerApplied;
  const int save = run.SavingThrow(kPowerSaveWill, "Sleep", true);
  if (save != 2) return save;
  run.target->deepSleepCount = 0;
  run.target->asleep = run.power.gameID;
  run.target->deepSleepDifficulty = run.power.save;
  // The world turn lets the member try to wake each turn.
  if (run.pc) run.pc->statusFlags |= kPCStatusAsleep;
  run.ShowFX();
  return CGame::kPowerSaveFailed;
}

int CGPowerRun::Penalty(CGPowerRun& run) {
  const CGPower& power = run.power;
  const int save = run.SavingThrow(kPowerSaveWill, "Apply penalty", false);
  if (save != 2) return save;
  if (!run.pc || !CheckCreatePointCMList(&run.pc->pointMods)) return CGame::kPowerError;
  const std::uint8_t type = power.idHigh ? ToU8(power.idHigh) : kPointCMAll;
  const std::int64_t points = -static_cast<std::int64_t>(power.duration) * power.pLevel;
  const std::int16_t held = combatvalue::Held<std::int16_t>(points);
  const int added = run.pc->pointMods->AddOrReplace(type, power.idLow, held, power.pLevel);
  if (added == 3) return CGame::kPowerKept;
  if (added == 0) {
    PrintMessage("ERROR (DoPower/PENALTY): Could not add new point counter mod");
    return CGame::kPowerError;
  }
  if (!run.ShowOwnMessage(0, false)) PrintMessage("%s!", power.name.Show());
  run.ShowFX();
  return run.Applied();
}

int CGPowerRun::Script(CGPowerRun& run) {
  CGame& g = run.game;
  g.powerTarget.SetCreature(run.target);
  g.powerUser.SetCreature(run.user);
  CGPC* previous = g.activeChar;
  if (run.pc) g.activeChar = run.pc;
  if (run.power.script) g.RunScriptProgram(run.power.script.get(), kScriptTypePower, 0);
  // The script may have removed the previous character: it comes back only while something still holds it.
  // A lone character is freed only through the active slot, which held the concerned one during the run.
  const bool exists = previous && (g.PartyHolds(previous) || !g.party);
  if (previous != g.activeChar && exists) g.activeChar = previous;
  g.powerTarget.Clear();
  g.powerUser.Clear();
  return CGame::kPowerApplied;
}

int CGPowerRun::Circle(CGPowerRun& run) {
  const int done = run.game.DoAreaPowerCircle(1, &run.power, run.target, run.user, nullptr);
  return done ? CGame::kPowerApplied : CGame::kPowerError;
}

int CGPowerRun::Test(CGPowerRun&) {
  PrintMessage("POWER_TEST");
  return CGame::kPowerApplied;
}

CGPowerRun::Handler CGPowerRun::Find(std::uint16_t kind) {
  struct Row {
    std::uint16_t kind;
    Handler handler;
  };
  static constexpr Row kRows[] = {
      {kPowerTypeLParalyze, LParalyze}, {kPowerTypeAParalyze, AParalyze},   {kPowerTypeTheft, Theft},
      {kPowerTypeDarkness, Darkness},   {kPowerTypeDamage, Damage},         {kPowerTypePoison, Poison},
      {kPowerTypeSleep, Sleep},         {kPowerTypeStun, Stun},             {kPowerTypeHealSelf, HealSelf},
      {kPowerTypeTransferHP, TransferHP}, {kPowerTypeSleepEx, SleepEx},     {kPowerTypePenalty, Penalty},
      {kPowerTypeScript, Script},       {kPowerTypeCircle, Circle},         {kPowerTypeTest, Test},
  };
  const auto row = std::find_if(std::begin(kRows), std::end(kRows), [kind](const Row& r) { return r.kind == kind; });
  return row == std::end(kRows) ? nullptr : row->handler;
}

int CGame::DoPower(const CGPower* power, CGCreatureObj* user, CGCreatureObj* target) {
  return DoPowerAs(power, user, target, false);
}

int CGame::DoPowerAs(const CGPower* power, CGCreatureObj* user, CGCreatureObj* target, bool sleepIsDeep) {
  if (!power) return kPowerApplied;
  PrintDebug("Power: %s", power->name.Show());
  if (redrawPending && !RedrawAll()) return kPowerError;
  if (!target) target = activeChar ? activeChar->figure : nullptr;
  if (!target) {
    PrintMessage("ERROR (DoPower): No target defined");
    return kPowerError;
  }
  CGPowerRun run(*this, *power, user, target, CGPowerRun::ConcernedCharacter(*this, target));
  if (run.CheckResistance() == kPowerResisted) return kPowerResisted;
  // A split party's members sleep one by one, each trying to wake on its own turns.
  const bool deep = sleepIsDeep || partyTurn != 0;
  const std::uint16_t kind = power->type == kPowerTypeSleep && deep ? kPowerTypeSleepEx : power->type;
  const CGPowerRun::Handler handler = CGPowerRun::Find(kind);
  if (!handler) {
    PrintMessage("ERROR (DoPower): Undefined power %d", power->type);
    return kPowerError;
  }
  // Powers on every living member reach the active character alone until party turns (DoPowerParty) exist.
  return handler(run);
}

int CGame::DoPowerTheft(const CGPower* power, CGCreatureObj* thief, CGCreatureObj* target) {
  if (!target) target = activeChar ? activeChar->figure : nullptr;
  CGPC* pc = CGPowerRun::ConcernedCharacter(*this, target);
  const CVPList* items = pc && pc->inventory ? pc->inventory->items.get() : nullptr;
  if (!items) return 1;
  if (!power) {
    PrintMessage("ERROR (DoPowerTheft): No power defined");
    return 0;
  }
  const bool listed = power->ranges && power->rangeCount > 0;
  if (!listed && !power->idLow) {
    PrintMessage("ERROR (DoPowerTheft): No range defined");
    return 0;
  }
  const CGIDRange single{power->idLow, std::max(power->idLow, power->idHigh)};
  const CGIDRange* ranges = listed ? power->ranges.get() : &single;
  const int count = listed ? power->rangeCount : 1;
  CGPowerRun run(*this, *power, thief, target, pc);

  const int save = run.SavingThrow(kPowerSaveRef, "Theft", false);
  if (save != 2) return save;

  // IDs past the item definitions name nothing anyone can hold, so only those up to the last definition
  // are counted and searched; the ranges' sizes are summed wide, as a list may repeat the widest range.
  const CVPList* defs = itemDefs.get();
  const std::int64_t lastID = std::min<std::int64_t>(defs ? defs->GetCount() : 0, kLastItemID);
  auto sizeOf = [](const CGIDRange& r, std::int64_t last) -> std::int64_t {
    const std::int64_t high = std::min<std::int64_t>(r.high, last);
    return high >= r.low ? high - r.low + 1 : 0;
  };
  std::int64_t listedSize = 0, size = 0;
  for (int i = 0; i < count; ++i) {
    listedSize += sizeOf(ranges[i], kLastItemID);
    size += sizeOf(ranges[i], lastID);
  }
  if (listedSize == 0) {
    PrintMessage("ERROR (DoPowerTheft): List size 0");
    return 0;
  }

  CGItemObj* stolen = nullptr;
  if (size > 0) {
    // The first ID: the r-th of the ranges counted in order. The generator's draws are far below INT_MAX, so
    // holding the count there changes no start.
    int range = 0;
    std::int64_t id = 0;
    if (listed) {
      std::int64_t r = RandomInt(1, static_cast<int>(std::min<std::int64_t>(size, INT_MAX)));
      while (r > sizeOf(ranges[range], lastID)) r -= sizeOf(ranges[range++], lastID);
      id = ranges[range].low + r - 1;
    } else {
      id = RandomInt(single.low, static_cast<int>(std::min<std::int64_t>(single.high, lastID)));
    }
    if (id == 0) {
      PrintMessage("ERROR (DoPowerTheft): Invalid ID 0");
      return 0;
    }
    // From the first ID on through its range, the later ranges, the earlier ones, and the first range's IDs
    // before it: the first held item met. The next held ID from each ID makes each range one look-up.
    std::vector<std::int32_t> nextHeld(static_cast<std::size_t>(lastID) + 2, static_cast<std::int32_t>(lastID) + 1);
    for (std::int64_t held = lastID; held >= 1; --held) {
      const int slot = static_cast<int>(held);
      const auto* item = slot <= items->GetCount() ? static_cast<const CGItemObj*>(items->Find(slot)) : nullptr;
      nextHeld[slot] = item && item->quantity > 0 ? slot : nextHeld[slot + 1];
    }
    nextHeld[0] = nextHeld[1];
    auto firstHeld = [&](std::int64_t from, std::int64_t to) -> std::int64_t {
      to = std::min(to, lastID);
      if (from > to) return 0;
      return nextHeld[from] <= to ? nextHeld[from] : 0;
    };
    std::int64_t found = firstHeld(id, ranges[range].high);
    for (int step = 1; step <= count && !found; ++step) {
      const CGIDRange& next = ranges[(range + step) % count];
      found = firstHeld(next.low, step == count ? id - 1 : std::int64_t{next.high});
    }
    if (found) stolen = static_cast<CGItemObj*>(items->Find(static_cast<int>(found)));
  }
  if (stolen) {
    const char* itemName = stolen->def ? stolen->def->name.Show() : "";
    {
      CGPowerRun::ActiveFor concerned(*this, pc);
      DecInvItemOne(stolen);
    }
    if (!thief) {
      PrintMessage("%s was stolen!", itemName);
    } else if (verbosity == 1) {
      PrintMessage("A %s stole something!", thief->def ? thief->def->name.Show() : "");
    } else if (verbosity >= 2) {
      PrintMessage("%s stole %s!", GetCreatureObjName(thief), itemName);
    }
  }
  run.ShowFX();
  return 1;
}
