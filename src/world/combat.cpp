// Combat: the party's attack on a cell, the one-attack resolution creatures use too, and the check after a hit.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/definition_records.h"
#include "data/inventory.h"
#include "data/map_game_data.h"
#include "data/map_objects.h"
#include "data/object_tiles.h"
#include "data/pc_record.h"
#include "data/point_counter_mods.h"
#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/random.h"
#include "framework/rules_helpers.h"
#include "graphics/sound_set.h"
#include "world/combat_values.h"
#include "world/direction_keys.h"
#include "world/game.h"
#include "world/game_utilities.h"

namespace {

// What the party's standing on a map loses for an attack on a creature that meant no harm.
constexpr int kPeacefulAttackStanding = -100;
// The d100 ends that decide an attack whatever the modifiers.
constexpr int kCriticalHitRoll = 100;
constexpr int kCriticalMissRoll = 1;

enum class Outcome { kCriticalHit, kHit, kCriticalMiss, kMiss };

// The words of an attack's outcome by verbosity; the rules around them (names, invisible defenders, a split
// party) are in ShowOutcome.
struct OutcomeWords {
  Outcome outcome;
  bool hit;
  const char* minimum;   // verbosity 1, ends its line
  const char* standard;  // verbosity 2 and 3: inline after a hit, a line of its own after a miss
  const char* advanced;  // verbosity 4
};

constexpr OutcomeWords kOutcomeWords[] = {
    {Outcome::kCriticalHit, true, "HIT!!!", "CRITICAL HIT!!!", "CRITICAL HIT!"},
    {Outcome::kHit, true, "HIT!!!", "HIT!!!", "HIT!"},
    {Outcome::kCriticalMiss, false, "MISS", "CRITICAL MISS!!!", "CRITICAL MISS!"},
    {Outcome::kMiss, false, "MISS", "MISS", "MISS!"},
};

const OutcomeWords& WordsOf(Outcome outcome) {
  const auto* row = std::find_if(std::begin(kOutcomeWords), std::end(kOutcomeWords),
                                 [outcome](const OutcomeWords& r) { return r.outcome == outcome; });
  return row != std::end(kOutcomeWords) ? *row : kOutcomeWords[0];
}

bool IsPartyMember(const CGCreatureObj* creature) {
  return creature && creature->def && creature->def->behavior == kBehaviorPartyMember;
}

bool IsInvisible(const CGCreatureObj* creature) { return (creature->objFlags & kCreatureObjFlagInvisible) != 0; }

const char* DefinitionName(const CGCreatureObj* creature) {
  return creature && creature->def ? creature->def->name.Show() : "";
}

int SignedHP(std::uint16_t hp) { return static_cast<std::int16_t>(hp); }

// Levels above advanced read as advanced.
int VerbosityLevel(std::uint8_t verbosity) { return std::min<int>(verbosity, kVerbosityAdvanced); }

// Who is in one attack and how the messages name them.
struct AttackSides {
  const CGCreatureObj* defender;
  bool pcAttacks;
  bool pcDefends;
  bool invisible;
  bool split;
};

void ShowStandardOutcome(const OutcomeWords& words, const AttackSides& sides) {
  const char* name = GetCreatureObjName(sides.defender);
  if (words.hit) {
    PrintMessageInline("%s", words.standard);
  } else if (sides.pcDefends) {
    if (sides.split) {
      PrintMessage("%s (%s)", words.standard, name);
    } else {
      PrintMessage("%s", words.standard);
    }
  } else if (sides.invisible) {
    // An unseen defender is never named, nor is its miss told apart.
    PrintMessage("MISS");
  } else {
    PrintMessage("%s (%s)", words.standard, name);
  }
}

void ShowAdvancedOutcome(const OutcomeWords& words, const AttackSides& sides) {
  if (words.hit) {
    if (sides.pcAttacks) PrintMessage("%s", DefinitionName(sides.defender));
    PrintMessageInline("%s", words.advanced);
  } else if (!sides.pcAttacks) {
    PrintMessage("%s", words.advanced);
  } else if (sides.invisible) {
    PrintMessage("NOTHING!");
  } else {
    PrintMessage("%s", DefinitionName(sides.defender));
    PrintMessage("%s", words.advanced);
  }
}

void ShowOutcome(int level, Outcome outcome, const AttackSides& sides) {
  const OutcomeWords& words = WordsOf(outcome);
  if (level == kVerbosityMinimum) {
    PrintMessage("%s", words.minimum);
  } else if (level == kVerbosityStandard || level == kVerbosityExtra) {
    ShowStandardOutcome(words, sides);
  } else if (level == kVerbosityAdvanced) {
    ShowAdvancedOutcome(words, sides);
  }
}

void ShowPartyMemberDamage(int level, const AttackSides& sides, std::int64_t damage) {
  const CGCreatureObj* defender = sides.defender;
  const int hp = SignedHP(defender->hp);
  const int maxHP = defender->def ? defender->def->maxHP : 0;
  if (level == kVerbosityStandard) {
    if (hp <= 0) {
      PrintLineEnd();
    } else if (sides.split) {
      PrintMessage(" (D:%d %s)", ToS32(damage), GetCreatureObjName(defender));
    } else {
      PrintMessage(" (D:%d)", ToS32(damage));
    }
  } else if (level >= kVerbosityExtra) {
    if (level == kVerbosityExtra && sides.split) PrintMessageInline("%s: ", GetCreatureObjName(defender));
    PrintMessageInline("Damage: %d", ToS32(damage));
    if (hp <= 0) {
      PrintLineEnd();
    } else {
      PrintMessage("  HP: %d/%d", hp, maxHP);
    }
  }
}

void ShowCreatureDamage(int level, const CGCreatureObj* defender, std::int64_t damage) {
  const int percent = CalcPercent(SignedHP(defender->hp), defender->def ? defender->def->maxHP : 0);
  if (level == kVerbosityStandard) {
    PrintMessage(" (%d%% %s)", percent, GetCreatureObjName(defender));
  } else if (level >= kVerbosityExtra) {
    PrintMessage("Damage: %d  HP: %d%%", ToS32(damage), percent);
  }
}

bool IsAttackable(const CGCreatureObj* creature) {
  if (!creature || !creature->def) return false;
  if (creature->def->flags2 & kCreatureFlag2MoveEffect) return false;
  return !(creature->npcDef && (creature->npcDef->npcFlags & kNPCFlagNoCombat));
}

// The party's attack ends before any roll; the player keeps the turn.
int RefuseAttack(CGame& game, const char* reason) {
  PrintMessage(" -- NOTHING!");
  if (reason) PrintMessage("%s", reason);
  game.ShowCmdPrompt();
  return 1;
}

}  // namespace

int CGame::AttackDirection() {
  int dx = 0, dy = 0, invalid = 0;
  ReadDirectionKey(&dx, &dy, &invalid, 1);
  if (invalid) return ShowCmdPrompt();
  return PartyAttack(partyX + dx, partyY + dy, 0);
}

int CGame::PartyAttack(int x, int y, int ranged) {
  CGCreatureObj* attacker = activeChar ? activeChar->figure : nullptr;
  if (!attacker) {
    PrintMessage("ERROR (PartyAttack): No active character");
    return 0;
  }
  const int level = VerbosityLevel(verbosity);
  if (attacker->armsParalysed) {
    PrintMessage(" -- NOTHING!");
    if (level > kVerbosityMinimum) PrintMessage("Can't attack (arms paralyzed)");
    PlaySoundEffect(kSoundInvalid, kSoundPlay);
    return ShowCmdPrompt();
  }
  if (!zoomAttack && activeChar->ammoNeeded) {
    if (activeChar->ammoNeeded != activeChar->ammoLoaded) return RefuseAttack(*this, "Ammo not readied!");
    // Used before any target is looked for: a shot at an empty cell costs its piece too. Found by the quiet
    // search: an ID the inventory has no slot for, or a slot without a piece, is simply none left
    // (DecInvItemOne takes nothing then).
    const CGInventory* inventory = activeChar->inventory;
    auto* ammo = activeChar->ammo != 0 && inventory && inventory->items
                     ? static_cast<CGItemObj*>(inventory->items->Find(activeChar->ammo))
                     : nullptr;
    if (!DecInvItemOne(ammo)) return RefuseAttack(*this, "Out of ammo!");
  }

  CGCreatureObj* target = TargetCreatureAt(x, y, 1);
  const int pathStyle = attacker->def ? attacker->def->rangeFX : 0;
  if (target && zoomAttack) {
    if (level == kVerbosityMinimum) {
      PrintLineEnd();
    } else if (level == kVerbosityStandard || level == kVerbosityExtra) {
      PrintMessage("--%s", GetCreatureObjName(target));
    } else if (level == kVerbosityAdvanced) {
      PrintMessage(" -- %s", GetCreatureObjName(target));
    }
    // StartZoomBattle(x, y, target, 1) takes the fight to the zoom map here once zoom battles exist; until then
    // no battle starts and the player keeps the turn.
    PrintMessage("ERROR (StartZoomBattle): Zoom battles are not available");
    return ShowCmdPrompt();
  }
  if (target) {
    if (level == kVerbosityAdvanced) {
      PrintMessageInline(" -- ");
    } else if (level >= kVerbosityMinimum) {
      PrintMessageInline("--");
    }
    if (ranged) ShowMissilePath(partyX, partyY, x, y, pathStyle);
    const CGObjectHandle handle = MakeCreatureHandle(target);
    DoAttack(attacker, target);
    // The on-hit effect may have taken the target away: one that is gone is not checked for a kill.
    target = ResolveCreature(handle);
    if (!target) return 2;
    return CheckCreatureKill(target, nullptr);
  }
  if (ranged) ShowMissilePath(partyX, partyY, x, y, pathStyle);
  if (level == kVerbosityAdvanced) {
    PrintMessage(" -- NOTHING!");
  } else if (level >= kVerbosityMinimum) {
    PrintMessage("--MISS");
  }
  PlaySoundEffect(missSound, kSoundPlay);
  return 2;
}

CGCreatureObj* CGame::TargetCreatureAt(int x, int y, int quiet) {
  CGCreatureObj* target = GetCreatureAtPos(x, y, 1);
  if (!IsAttackable(target)) {
    if (!quiet) {
      PrintMessage("--MISS");
      PlaySoundEffect(missSound, kSoundPlay);
    }
    return nullptr;
  }
  const std::uint8_t faction = target->groupID;
  if (IsCreatureNonHostile(target)) {
    ProvokeFaction(faction, 0);
    AdjustMapStanding(faction, kPeacefulAttackStanding);
  } else if (aiGroupFlags & kAIAttackersDefended) {
    ProvokeFaction(faction, 0);
  } else if (target->behavior == kBehaviorHostile) {
    ProvokeFaction(faction, 1);
  }
  ProvokeCreature(target);
  return target;
}

int CGame::DoAttack(CGCreatureObj* attacker, CGCreatureObj* defender) {
  if (!attacker || !defender || !attacker->def) return 0;
  const CGCreatureDef& attack = *attacker->def.get();
  AttackSides sides{defender, IsPartyMember(attacker), IsPartyMember(defender), IsInvisible(defender),
                    partyTurn != 0};
  // Sums of data and bonuses are taken wide: a bonus near the end of its range cannot wrap the comparison.
  std::int64_t defence = defender->def ? defender->def->defence : 0;
  std::int64_t modifier = 0;
  if (sides.pcAttacks) {
    modifier = UsePCRollMods(kPointCMAB);
  } else if (sides.pcDefends) {
    if (activeChar && activeChar->vehicleAC >= 0) {
      defence = activeChar->vehicleAC;
    } else {
      CGPC* own = defender->def->pc ? defender->def->pc : activeChar;
      defence += UsePCRollMods(kPointCMAC, own);
    }
  }

  // The character's to-hit and damage bonus are signed numbers held in the definition's unsigned fields.
  const std::int64_t bonus = combatvalue::Read(attack.dice[2]);
  const int roll = RandomInt(1, 100);
  Outcome outcome = Outcome::kMiss;
  std::int64_t damage = 0;
  std::int64_t modified = 0;
  if (roll == kCriticalHitRoll) {
    outcome = Outcome::kCriticalHit;
    // No roll and no cap on the dice: twice the highest the dice can show, worked out wide.
    damage = 2 * (static_cast<std::int64_t>(attack.dice[0]) * attack.dice[1] + bonus);
  } else if (roll == kCriticalMissRoll) {
    outcome = Outcome::kCriticalMiss;
  } else {
    modified = modifier + combatvalue::Read(attack.toHit) + roll;
    if (modified >= defence) {
      outcome = Outcome::kHit;
      damage = DiceRoll(attack.dice[0], attack.dice[1], static_cast<int>(bonus));
    }
  }

  const int level = VerbosityLevel(verbosity);
  const bool hit = outcome == Outcome::kCriticalHit || outcome == Outcome::kHit;
  ShowOutcome(level, outcome, sides);
  if (hit && damage > 0) ShowCreatureHit(defender);
  if (!hit) PlaySoundEffect(missSound, kSoundPlay);
  if (level >= kVerbosityExtra) {
    if (hit) {
      if (level == kVerbosityExtra && !sides.pcDefends) {
        PrintMessage(" (%s)", GetCreatureObjName(defender));
      } else {
        PrintLineEnd();
      }
    }
    if (sides.pcAttacks && !sides.invisible) PrintMessage("Roll: %d  Modified: %d", roll, ToS32(modified));
  }
  if (!hit) return 1;

  CGVehicleObj* vehicle = sides.pcDefends && activeChar ? activeChar->vehicle : nullptr;
  if (vehicle && SignedHP(vehicle->hp) > 0) {
    vehicle->hp = HPAfterDamage(vehicle->hp, damage);
    ShowVehicleDamage(level, *vehicle, damage, false);
  } else {
    defender->hp = HPAfterDamage(defender->hp, damage);
    if (sides.pcDefends) {
      ShowPartyMemberDamage(level, sides, damage);
    } else {
      ShowCreatureDamage(level, defender, damage);
    }
  }
  // The attacker's on-hit effect (a bite's poison, a touch that paralyses) lands only on a defender still
  // standing; nothing of either side is used after it, since its script may remove them.
  const std::uint16_t onHit = attack.arEffect;
  if (onHit && IsCreatureLiving(defender)) {
    const int applied = sides.pcDefends ? DoEffect(onHit, attacker, defender)
                                        : DoEffectNPC(onHit, defender, attacker, nullptr);
    if (!applied) PrintMessage("ERROR (DoAttack): Effect %d failed", onHit);
  }
  return 1;
}

int CGame::CheckCreatureKill(CGCreatureObj* victim, CGCreatureObj* killer, int* freed) {
  if (freed) *freed = 0;
  if (!victim) {
    PrintMessage("ERROR (CheckCreatureKill): Missing creature");
    return 0;
  }
  const int maxHP = victim->def ? victim->def->maxHP : 0;
  const int threshold = aiRetreatType == 1 ? maxHP / 4 : maxHP / 2;
  const int level = VerbosityLevel(verbosity);
  bool gone = false;
  bool mapKept = true;
  if (SignedHP(victim->hp) <= 0) {
    const bool partyKilled = !killer || IsPartyMember(killer);
    const bool credit = partyKilled || (killer->attackTargets & kAttackTargetsPCEnemies) != 0;
    if (level == kVerbosityMinimum && partyKilled) {
      PrintMessageInline("KILLED");
    } else if (level > kVerbosityMinimum) {
      PrintMessage("%s KILLED!", DefinitionName(victim));
    }
    const int result = TakeAwayCreature(victim, !IsCreatureNonHostile(victim), credit, credit ? 1 : 0,
                                        "CheckCreatureKill", freed, &mapKept);
    if (result != 2) return result;
    gone = true;
  } else if (SignedHP(victim->hp) <= threshold) {
    const std::uint8_t state = victim->behavior;
    const bool fleesAlready =
        state == kBehaviorRetreat || state == kBehaviorEnraged || state == kBehaviorCornered;
    if (!fleesAlready && !IsCreatureFearless(victim)) {
      victim->behavior = kBehaviorRetreat;
      victim->attackTargets |= kAttackTargetsGiven;
    }
  }
  if (mapKept && mapGameData && mapGameData->rangedRetreat && (gone || SignedHP(victim->hp) < maxHP)) {
    CheckRangedRetreat();
  }
  return 2;
}

void CGame::CountKill() {
  if (kills < std::numeric_limits<std::uint16_t>::max()) ++kills;
}

int CGame::TakeAwayCreature(CGCreatureObj* creature, bool counts, bool runScript, int credit, const char* operation,
                            int* freed, bool* mapKept) {
  *mapKept = true;
  const CGObjectHandle handle = MakeCreatureHandle(creature);
  if (!handle.serial) {
    PrintMessage("ERROR (%s): Creature is not in the map's list", operation);
    return 0;
  }
  // Counted before the kill script, which may load another map and start its count afresh.
  if (counts) CountKill();
  // The next map is fetched while this one lives, so its record never shares this one's address.
  const CGMap* current = map.get();
  if (runScript) CheckKillResult(creature);
  *mapKept = map.get() == current;
  // A kill script that removed the creature, or moved the party to another map, leaves nothing to remove.
  creature = ResolveCreature(handle);
  if (creature) {
    const int removed = RemoveCreature(creature);
    creature = ResolveCreature(handle);
    if (!removed) {
      PrintMessage("ERROR (%s): Could not remove creature %d", operation, handle.index);
      if (freed) *freed = creature ? 0 : 1;
      return 0;
    }
  }
  if (freed) *freed = 1;
  const int result = ZoomAttackResult(credit);
  if (result != 2) return result;
  if (*mapKept) CheckGroupRetreat();
  redrawPending = 1;
  return 2;
}

void CGame::ShowVehicleDamage(int level, const CGVehicleObj& vehicle, std::int64_t damage, bool wreckEndsLine) {
  const int hp = SignedHP(vehicle.hp);
  if (level == kVerbosityStandard) {
    if (hp <= 0) {
      PrintLineEnd();
    } else {
      PrintMessage(" (HP:%d)", hp);
    }
  } else if (level >= kVerbosityExtra) {
    PrintMessageInline("Damage: %d", ToS32(damage));
    if (wreckEndsLine && hp <= 0) {
      PrintLineEnd();
    } else {
      PrintMessage("  HP: %d/%d", hp, vehicle.def ? static_cast<int>(vehicle.def->hp) : 0);
    }
  }
}

int CGame::ShowCreatureHit(CGCreatureObj* creature) {
  if (!creature) return 0;
  if (redrawPending && !RedrawAll()) return 0;
  if (displayKind == kDisplayTypeFirstPerson) {
    // Only a party member's own figure (list index 0) flashes the view.
    if (creature->gameID == 0) return ShowFPFlash(hitSound);
    PlaySoundEffect(hitSound, kSoundPlay);
    return 1;
  }
  return ShowTileFX(fxAttack, hitSound, creature->x, creature->y);
}

int CGame::ShowHitAt(int x, int y) {
  if (redrawPending && !RedrawAll()) return 0;
  if (displayKind == kDisplayTypeFirstPerson) {
    PlaySoundEffect(hitSound, kSoundPlay);
    return 1;
  }
  return ShowTileFX(fxAttack, hitSound, x, y);
}

int CGame::CheckRangedRetreat() {
  const CGCreatureObj* figure = activeChar ? activeChar->figure : nullptr;
  if (!figure || !figure->def || figure->def->range <= 1 || !creatureObjs) return 1;
  const int count = creatureObjs->GetCount();
  for (int i = 1; i <= count; ++i) {
    const auto* creature = static_cast<const CGCreatureObj*>(creatureObjs->Find(i));
    if (!creature || !creature->def) continue;
    // One that can shoot back, or walk onto the party's ground, still reaches the party.
    if (creature->def->range > 1) return 1;
    if (!IsCellTerrainBlocked(partyX, partyY, creature->def->movement, nullptr)) return 1;
  }
  PrintDebug("Setting all creatures to retreat due to range");
  for (int i = 1; i <= count; ++i) {
    auto* creature = static_cast<CGCreatureObj*>(creatureObjs->Find(i));
    if (creature) creature->behavior = kBehaviorRetreat;
  }
  return 1;
}

int CGame::ZoomAttackResult(int) {
  // No zoom battle is ever under way until zoom battles exist.
  return 2;
}
