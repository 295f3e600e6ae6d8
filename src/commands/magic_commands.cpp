// The magic and time commands: casting simple and complex spells, readying a spell, negating time, lighting.
//
// As in the movement commands, every path that returns 1 prints "CMD: " once (itself, or through
// EndPlayerTurn); a path that returns 0 prints none, because the shell then prints its error line and the prompt.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "data/class_defs.h"
#include "data/cspell_list.h"
#include "data/definition_list.h"
#include "data/inventory.h"
#include "data/map_game_data.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/path.h"
#include "framework/rules_helpers.h"
#include "framework/text_display.h"
#include "graphics/cell_array.h"
#include "graphics/map_set.h"
#include "script/script_engine.h"
#include "script/script_loader.h"
#include "world/combat_values.h"
#include "world/game.h"
#include "world/game_utilities.h"

namespace {

using ProgramPtr = std::unique_ptr<CScriptProgram, CScriptProgramDeleter>;

constexpr const char* kSpellFailed = "Error (CastSSpell): Could not complete spell";
constexpr const char* kCSpellFailed = "Error (CastCSpell): Could not complete spell";

// The spell effects of a SPELL item's record.
enum SpellEffect : std::uint16_t {
  kSpellLight = 1,
  kSpellTeleportUp = 2,
  kSpellTeleportDown = 3,
  kSpellTeleportRandom = 4,
  kSpellExit = 5,
  kSpellRemoveMapObj = 6,
  kSpellDamage = 7,
  kSpellKill = 8,
  kSpellScript = 9,
};

// What applying a spell came to.
enum SpellResult { kSpellFailedStep, kSpellDone, kSpellTurnTaken };

// The spell under way: its item definition, its record and the target cell (when the effect has one), which in
// the first-person view may lie beyond the map's edge.
struct SpellCast {
  const CGItemDef* def;
  const CGItemSpell* spell;
  int x, y;
  bool onMap;
};

// The active character with its figure and inventory; without them an error line names the command.
CGPC* CastingCharacter(const CGame& game, const char* operation) {
  CGPC* pc = game.activeChar;
  if (!pc || !pc->figure || !pc->inventory) {
    PrintMessage("ERROR (%s): Could not get PC object", operation);
    return nullptr;
  }
  return pc;
}

// The darkness lifts when a new light starts on a dark map that no light shone on.
void LightUpDarkMap(CGame& game) {
  if (game.GetMapDarkness() != 0 && game.lightLeft < 1) {
    game.SetDarkness(0);
    game.redrawPending = 1;
  }
}

int NoEffect() {
  PrintMessage("NO EFFECT!");
  return kSpellDone;
}

int SpellLight(CGame& game, const SpellCast& cast) {
  LightUpDarkMap(game);
  const int dark = game.GetMapDarkness();
  const std::int16_t power = static_cast<std::int16_t>(cast.def->power);
  if (dark >= 2 && power < dark) return NoEffect();
  const CGItemSpell& s = *cast.spell;
  game.lightStrength = power;
  game.lightLeft = combatvalue::Held<std::int16_t>(DiceRoll(s.spm[1], s.spm[2], s.spm[0]));
  game.lightStepCounter = 0;
  return kSpellDone;
}

int SpellTeleport(CGame& game, std::uint16_t mapId) {
  if (mapId == 0) return NoEffect();
  return game.GoToMap(mapId, game.partyX, game.partyY, 0) ? kSpellDone : kSpellFailedStep;
}

int SpellTeleportUp(CGame& game, const SpellCast&) {
  return SpellTeleport(game, game.mapGameData ? game.mapGameData->upMap : 0);
}

int SpellTeleportDown(CGame& game, const SpellCast&) {
  return SpellTeleport(game, game.mapGameData ? game.mapGameData->downMap : 0);
}

int SpellTeleportRandom(CGame& game, const SpellCast&) {
  const CGCreatureDef* def = game.activeChar->figure->def.get();
  int x = 0, y = 0;
  if (!game.map || !game.FindRandomFreePos(def ? def->movement : 0, &x, &y)) return kSpellFailedStep;
  return game.GoToMap(game.map->id, x, y, 0) ? kSpellDone : kSpellFailedStep;
}

int SpellExit(CGame& game, const SpellCast&) {
  const CGReturnSlot slot = game.returnStack[0];
  if (slot.map == 0) return NoEffect();
  if (!game.GoToMap(slot.map, slot.x, slot.y, 0)) return kSpellFailedStep;
  game.returnStack[0].map = 0;
  return kSpellDone;
}

int SpellRemoveMapObj(CGame& game, const SpellCast& cast) {
  // The first-person cell ahead may lie beyond the edge: it matches no terrain and no cell is written.
  if (!cast.onMap) return NoEffect();
  const CGItemSpell& s = *cast.spell;
  if (game.GetTileTerrain(game.GetMapTile(cast.x, cast.y)) != static_cast<std::uint16_t>(s.a)) return NoEffect();
  const std::uint16_t tile = static_cast<std::uint16_t>(game.ChooseByDisplayKind(s.b, s.c));
  if (!WriteMapCell(game.mapCells, cast.x, cast.y, tile)) return NoEffect();
  game.redrawPending = 1;
  return kSpellDone;
}

int KillCheck(CGame& game, CGCreatureObj* creature) {
  const int result = game.CheckCreatureKill(creature, nullptr);
  if (result == 0) return kSpellFailedStep;
  return result == 1 ? kSpellTurnTaken : kSpellDone;
}

int SpellDamage(CGame& game, const SpellCast& cast) {
  CGCreatureObj* creature = game.TargetCreatureAt(cast.x, cast.y, 0);
  if (!creature) return kSpellDone;
  PrintMessageInline("--HIT!!!");
  game.ShowCreatureHit(creature);
  const CGItemSpell& s = *cast.spell;
  std::int64_t damage = DiceRoll(s.spm[1], s.spm[2], s.spm[0]);
  if (!s.pure) {
    const CGPC& pc = *game.activeChar;
    damage += (static_cast<std::int64_t>(pc.attributes[kPCIntelligence]) + pc.attributes[kPCWisdom]) / 2 +
              game.pcAttribMod + pc.level;
  }
  creature->hp = HPAfterDamage(creature->hp, damage);
  const int maxHP = creature->def ? creature->def->maxHP : 0;
  const int percent = CalcPercent(static_cast<std::int16_t>(creature->hp), maxHP);
  if (game.verbosity == 2) {
    PrintMessage(" (HP:%d%%)", percent);
  } else if (game.verbosity >= 3) {
    PrintLineEnd();
    PrintMessage("Damage: %d  HP:%d%%", static_cast<int>(std::clamp<std::int64_t>(damage, INT32_MIN, INT32_MAX)),
                 percent);
  } else {
    PrintLineEnd();
  }
  return KillCheck(game, creature);
}

int SpellKill(CGame& game, const SpellCast& cast) {
  CGCreatureObj* creature = game.TargetCreatureAt(cast.x, cast.y, 0);
  if (!creature) return kSpellDone;
  PrintMessage("--HIT!!!");
  game.ShowCreatureHit(creature);
  creature->hp = 0;
  return KillCheck(game, creature);
}

int SpellScript(CGame& game, const SpellCast& cast) {
  if (!game.RunScriptByNumber(static_cast<std::uint16_t>(cast.spell->a), kScriptTypeNone)) return kSpellFailedStep;
  if (!game.turnHandedOver) return kSpellDone;
  // The script has arranged the end of the turn itself.
  game.turnHandedOver = 0;
  return kSpellTurnTaken;
}

struct SpellEffectRow {
  std::uint16_t effect;
  bool targeted;  // asks for a target cell
  bool lineEnd;   // the line is ended before the effect shows
  int (*apply)(CGame&, const SpellCast&);
};

constexpr SpellEffectRow kSpellEffects[] = {
    {kSpellLight, false, true, SpellLight},
    {kSpellTeleportUp, false, true, SpellTeleportUp},
    {kSpellTeleportDown, false, true, SpellTeleportDown},
    {kSpellTeleportRandom, false, true, SpellTeleportRandom},
    {kSpellExit, false, true, SpellExit},
    {kSpellRemoveMapObj, true, true, SpellRemoveMapObj},
    {kSpellDamage, true, false, SpellDamage},
    {kSpellKill, true, false, SpellKill},
    {kSpellScript, false, false, SpellScript},
};

const SpellEffectRow* FindSpellEffect(std::uint16_t effect) {
  for (const SpellEffectRow& row : kSpellEffects) {
    if (row.effect == effect) return &row;
  }
  return nullptr;
}

void SetTextPause(CGame& game, int on) {
  if (!on) {
    if (game.mainText) game.mainText->SetAutoPause(0);
  } else {
    game.RestoreTextPause();
  }
}

// The complex spells the character may choose among: its known spells when its class casts from them, else
// the class's own list.
struct SpellChoice {
  const std::uint16_t* ids = nullptr;
  int count = 0;
};

constexpr std::uint8_t kCasterKnownSpells = 1;

SpellChoice OfferedSpells(const CGPC& pc) {
  SpellChoice choice;
  const CGClass* cls = pc.classDef;
  if (!cls) return choice;
  if (cls->casterType == kCasterKnownSpells) {
    if (pc.spells) {
      choice.ids = pc.spells->GetItems();
      choice.count = pc.spells->GetCount();
    }
  } else if (!cls->spells.empty()) {
    choice.ids = cls->spells.data();
    choice.count = static_cast<int>(cls->spells.size());
  }
  return choice;
}

// The typed choice: a name (a prefix, or the whole name before a final "."), or a number, the spell ID in
// casting mode 1 and the list position otherwise.
const CGCSpell* ChooseCSpell(const CGame& game, const SpellChoice& choice, int limit, const char* text) {
  const CGCSpellList* list = game.spellList.get();
  if (text[0] < '0' || text[0] > '9') return FindCSpellByName(list, choice.ids, choice.count, limit, text);
  std::uint32_t number = 0;
  const char* end = text + std::strlen(text);
  if (std::from_chars(text, end, number).ec != std::errc()) return nullptr;
  if (game.castingMode == 1) {
    if (number > UINT16_MAX) return nullptr;
    return FindKnownCSpell(list, choice.ids, choice.count, limit, static_cast<std::uint16_t>(number));
  }
  if (number > static_cast<std::uint32_t>(choice.count)) return nullptr;
  return GetNthCSpell(list, choice.ids, choice.count, limit, static_cast<int>(number));
}

// The spell script, from the spell list when it is the one loaded last; null (its line printed) when it
// cannot be loaded.
ProgramPtr TakeCSpellScript(CGame& game, std::uint16_t refID) {
  CGCSpellList& list = *game.spellList;
  if (list.heldScript && list.heldScriptNumber == refID) {
    list.heldScriptNumber = 0;
    return std::move(list.heldScript);
  }
  const std::string path = GetCSpellScriptPath(game.dataSet, refID);
  ProgramPtr program(LoadScriptFile(ResolvePath(path).c_str(), game.dataSet));
  if (!program) PrintMessage("ERROR (CastCSpell): Could not load script %s", path.c_str());
  return program;
}

// The spell list keeps the program for the next cast; the run may have replaced the list or held another.
void KeepCSpellScript(CGame& game, std::uint16_t refID, ProgramPtr program) {
  if (!game.spellList || game.spellList->heldScript) return;
  game.spellList->heldScript = std::move(program);
  game.spellList->heldScriptNumber = refID;
}

}  // namespace

int CGame::Cast() {
  if (!gameRunning) return 1;
  return spellList ? CastCSpell() : CastSSpell();
}

int CGame::CastSSpell() {
  if (!gameRunning) return 1;
  PrintMessageInline("CAST-");
  CGPC* pc = CastingCharacter(*this, "CastSSpell");
  if (!pc) return 0;
  if (pc->spellItem == 0) {
    PrintMessage("None");
    return ShowCmdPrompt();
  }
  const CGItemDef* def = CItemDefList(itemDefs.get()).Get(pc->spellItem);
  if (!def) {
    PrintLineEnd();
    PrintMessage("%s", kSpellFailed);
    return 0;
  }
  PrintMessageInline("%s", def->name.Show());
  CGItemObj* item = GetInvItemQty(pc->inventory, pc->spellItem) > 0 ? pc->inventory->GetItem(pc->spellItem) : nullptr;
  if (!item) {
    PrintLineEnd();
    PrintMessage("NO SPELL!");
    return ShowCmdPrompt();
  }
  const SpellEffectRow* row = def->spell ? FindSpellEffect(def->spell->effect) : nullptr;
  if (!row) {
    PrintLineEnd();
    PrintMessage("%s", kSpellFailed);
    return 0;
  }
  const std::uint16_t spellID = pc->spellItem;
  SpellCast cast{def, def->spell.get(), 0, 0, false};
  if (row->targeted) {
    // The first-person cell ahead beyond the edge is still the target: the spell is spent on nothing there.
    const int target = PromptTargetPos(&cast.x, &cast.y);
    if (target == 0) return ShowCmdPrompt();
    cast.onMap = target == 1;
  }
  if (row->lineEnd) PrintLineEnd();
  ShowPartyTileFX(cast.spell->d, cast.spell->e);
  const int result = row->apply(*this, cast);
  if (result == kSpellFailedStep) {
    PrintMessage("%s", kSpellFailed);
    return 0;
  }
  // Spent whatever came of it: a miss and "NO EFFECT!" too. Found again: a spell's script may have changed the
  // inventory, or the character.
  CGPC* caster = activeChar;
  item = caster && caster->inventory && GetInvItemQty(caster->inventory, spellID) > 0
             ? caster->inventory->GetItem(spellID)
             : nullptr;
  if (item && !DecInvItemOne(item)) return 0;
  if (result == kSpellTurnTaken) return 1;
  return EndPlayerTurn();
}

int CGame::CastCSpell() {
  if (!gameRunning) return 1;
  CGPC* pc = CastingCharacter(*this, "CastCSpell");
  if (!pc || !spellList) return 0;
  SetTextPause(*this, 0);
  const SpellChoice choice = OfferedSpells(*pc);
  PrintMessage("CAST:");
  if (!choice.ids || choice.count <= 0) {
    SetTextPause(*this, 1);
    PrintMessage("You do not know any spells!");
    return ShowCmdPrompt();
  }
  const int limit = pc->maxSpellPoints;
  ListCSpellsEx(spellList.get(), choice.ids, choice.count, limit, castingMode == 1 ? 1 : 0);
  if (castingMode == 1) PrintMessage("(displayed by ID)");
  SetTextPause(*this, 1);
  PrintMessageInline("WHICH? ");
  char* typed = nullptr;
  const CGCSpell* spell =
      InputLineDefault(&typed, "") && typed && typed[0] ? ChooseCSpell(*this, choice, limit, typed) : nullptr;
  if (!spell) {
    PrintMessage("NONE!");
    return ShowCmdPrompt();
  }
  PrintMessage("%s", spell->name.Show());
  // Copies: the script may load a game, which replaces the spell list and the character.
  const std::uint8_t cost = spell->spCost;
  const std::uint16_t refID = spell->refID;
  const std::uint8_t flag = spell->bValue;
  if (pc->spellPoints < cost) {
    PrintMessage("NOT ENOUGH SP! (requires %d, have %d)", cost, pc->spellPoints);
    return ShowCmdPrompt();
  }
  ProgramPtr program = TakeCSpellScript(*this, refID);
  if (!program) {
    PrintMessage("%s", kCSpellFailed);
    return ShowCmdPrompt();
  }
  // The program stays ours while it runs, so a cast inside the script cannot free it under the run.
  scriptFlag = flag;
  const int ran = RunScript(program.get());
  scriptFlag = 0;
  const std::uint8_t endState = lastEndState;
  KeepCSpellScript(*this, refID, std::move(program));
  if (!ran || endState == kScriptError) {
    PrintMessage("%s", kCSpellFailed);
    return ShowCmdPrompt();
  }
  if (endState == kScriptAbort) return ShowCmdPrompt();
  // The script may have changed the character, or its points.
  CGPC* caster = activeChar;
  if (caster) caster->spellPoints = static_cast<std::uint16_t>(std::max(caster->spellPoints - cost, 0));
  const int points = caster ? caster->spellPoints : 0;
  if (turnHandedOver) {
    turnHandedOver = 0;
    UpdateStatusField(kSBFieldSP, points);
    return 1;
  }
  if (!zoomAttack) return EndPlayerTurn();
  if (redrawPending && !RedrawAll()) return 0;
  CheckPCDeath();
  if (!gameRunning) return 1;
  UpdateStatusField(kSBFieldSP, points);
  return ShowCmdPrompt();
}

int CGame::Magic() {
  if (!gameRunning) return 1;
  PrintMessageInline("MAGIC SPELL READY #: ");
  CGPC* pc = CastingCharacter(*this, "Magic");
  if (!pc) return 0;
  std::int32_t n = 0;
  if (!InputInt(&n)) n = 0;
  // Only a number that can name a definition is looked up.
  const int defCount = itemDefs ? itemDefs->GetCount() : 0;
  const CGItemDef* def = n >= 1 && n <= defCount ? GetNthItemDef(kItemTypeSpell, n, nullptr) : nullptr;
  pc->spellItem = def ? def->id : 0;
  PrintMessage("SPELL READY => %s", def ? def->name.Show() : "None");
  return EndPlayerTurn();
}

int CGame::Negate() {
  if (!gameRunning) return 1;
  PrintMessage("NEGATE TIME");
  CGPC* pc = CastingCharacter(*this, "Negate");
  if (!pc) return 0;
  CGItemObj* item = pc->inventory->FindByType(kItemTypeNegate);
  const CGItemDef* def = item ? item->def.get() : nullptr;
  if (!def || item->quantity <= 0) {
    PrintMessage("NONE OWNED!");
    return ShowCmdPrompt();
  }
  // Copies: the last piece may take its object with it.
  const std::uint8_t turns = static_cast<std::uint8_t>(def->charges & 0xFF);
  const std::string message = def->message.Show();
  if (!DecInvItemOne(item)) return 0;
  timeStopTurns = turns;
  PrintMultiLine(message.c_str());
  PrintLineEnd();
  if (zoomAttack) return ShowCmdPrompt();
  return EndPlayerTurn();
}

int CGame::Ignite() {
  if (!gameRunning) return 1;
  CGPC* pc = CastingCharacter(*this, "Ignite");
  if (!pc) return 0;
  if (lightLeft != 0) {
    PrintMessage("IGNITE");
    PrintMessageInline(
        "You already have an active light source (remaining: %d).  Are you sure you want to activate another? ",
        lightLeft);
    if (!GetYesNo()) return ShowCmdPrompt();
  }
  int more = 0;
  CGItemObj* item = nullptr;
  InventoryFind(pc->inventory, &more, &item, kItemTypeLight);
  if (more) {
    SetTextPause(*this, 0);
    PrintMessage("IGNITE:");
    ListPCInvItems(kInvListNumberNameQty, kItemTypeLight);
    SetTextPause(*this, 1);
    PrintMessageInline("? ");
    std::int32_t n = 0;
    if (!InputInt(&n)) return ShowCmdPrompt();
    item = n >= 1 ? GetListedPCInvItem(kItemTypeLight, n) : nullptr;
    if (!item) {
      PrintMessage("Aborted!");
      return ShowCmdPrompt();
    }
  } else if (!item) {
    PrintMessage("NONE OWNED!");
    return ShowCmdPrompt();
  }
  const CGItemDef* def = item->def.get();
  if (!def) return 0;
  const int dark = GetMapDarkness();
  if (dark >= 2 && def->power < dark) {
    PrintMessage("NO EFFECT!");
    return ShowCmdPrompt();
  }
  // Copies: the last piece may take its object with it.
  const std::uint16_t power = def->power;
  const std::uint16_t charges = def->charges;
  const std::string name = def->name.Show();
  if (!DecInvItemOne(item)) return 0;
  lightStrength = combatvalue::Held<std::int16_t>(power);
  LightUpDarkMap(*this);
  lightStepCounter = 0;
  lightLeft = combatvalue::Held<std::int16_t>(charges);
  PrintMessage("IGNITE A %s", name.c_str());
  if (!zoomAttack) return EndPlayerTurn();
  if (redrawPending && !RedrawAll()) return 0;
  return ShowCmdPrompt();
}
