// The output commands of scripts: the composite message that mixes script text with values of the game, sounds,
// and tiles drawn straight onto the overhead display's screen cells.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>

#include "data/cspell_list.h"
#include "data/inventory.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "data/repair_store.h"
#include "framework/console.h"
#include "graphics/overhead_display.h"
#include "graphics/sound_set.h"
#include "script/command_table.h"
#include "script/script_args.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script_commands/script_command_frame.h"
#include "script_commands/script_command_rows.h"
#include "world/game.h"
#include "world/game_utilities.h"

namespace {

// ---------------------------------------------------------------------------------------------------------
// CMessage

constexpr const char* kCMessageName = "CMessage";
// The one short message -SHM names.
constexpr const char* kShortMessageNoEffect = "NEUSE";
constexpr int kShortMessageNoEffectValue = 1;
constexpr char kSpellCostMultiplier = '*';

// What an option leaves the walk to do: the next argument, stop printing (the command goes on), or the error
// exit taken.
enum class MessageStep { kNext, kStop, kFail };

struct CMessageRun {
  CScriptEngine& engine;
  const CScriptLine& line;
  CGame& game;
  CScriptArgs args;
  std::int32_t index = 0;
};

// An option's value, or the underrun message (option names it) and the error exit.
MessageStep ReadValue(CMessageRun& run, const char* option, const char** text) {
  if (run.args.GetNextArgString(option, text)) return MessageStep::kNext;
  TakeScriptErrorExit(run.engine);
  return MessageStep::kFail;
}

// A drawing failure of the text display is no failure of the script.
MessageStep PrintNumber(std::int32_t value) {
  PrintMessageInline("%d", value);
  return MessageStep::kNext;
}

MessageStep PrintText(const char* text) {
  PrintMessageInline("%s", text ? text : "");
  return MessageStep::kNext;
}

// -PRICE and -SELLPRICE: the amount and its product with, or quotient by, the factor in single precision; the
// half added to round is a double, as the C expression that the prices were first written in adds it.
MessageStep PrintPrice(CMessageRun& run, const char* option, bool selling) {
  const char* text = nullptr;
  if (ReadValue(run, option, &text) == MessageStep::kFail) return MessageStep::kFail;
  const std::int32_t amount = ScriptTextToInt(text);
  if (amount < 1) {
    run.engine.ReportFailure("SCRIPT ERROR (%s %s): Invalid cost %d", kCMessageName, option, amount);
    return MessageStep::kFail;
  }
  const float factor = run.game.GetPriceFactor(0);
  const float scaled = selling ? static_cast<float>(amount) / factor : static_cast<float>(amount) * factor;
  return PrintNumber(HeldPrice(static_cast<double>(scaled) + 0.5, false));
}

MessageStep OptionLineEnd(CMessageRun&) {
  PrintLineEnd();
  return MessageStep::kNext;
}

MessageStep OptionPCName(CMessageRun& run) {
  const CGPC* pc = run.game.activeChar;
  if (!pc || !pc->figure || !pc->figure->def) return MessageStep::kNext;
  return PrintText(pc->figure->def->name.get());
}

MessageStep OptionCurrency(CMessageRun& run) {
  const CGPC* pc = run.game.activeChar;
  const CGItemObj* money = pc && pc->inventory ? pc->inventory->FindByType(kItemTypeCurrency) : nullptr;
  return PrintNumber(money ? money->quantity : 0);
}

MessageStep OptionPrice(CMessageRun& run) { return PrintPrice(run, "-PRICE", false); }

MessageStep OptionSellPrice(CMessageRun& run) { return PrintPrice(run, "-SELLPRICE", true); }

MessageStep OptionCredit(CMessageRun& run) {
  return PrintNumber(run.game.currentCreature ? run.game.currentCreature->credit : 0);
}

MessageStep OptionCreature(CMessageRun& run) {
  if (!run.game.currentCreature) return MessageStep::kNext;
  return PrintText(GetCreatureObjName(run.game.currentCreature));
}

MessageStep OptionDirection(CMessageRun& run) {
  static constexpr const char* kFacingWords[] = {"NORTH", "EAST", "SOUTH", "WEST"};
  const unsigned facing = run.game.partyFacing;
  if (facing >= std::size(kFacingWords)) return MessageStep::kNext;
  return PrintText(kFacingWords[facing]);
}

// -DEF and -DEFARGS share the underrun and invalid-tag texts of -DEF.
const CScriptLine* ReadDefLine(CMessageRun& run, bool defOnly) {
  const char* text = nullptr;
  if (ReadValue(run, "-DEF", &text) == MessageStep::kFail) return nullptr;
  const auto id = static_cast<std::uint16_t>(ScriptTextToInt(text));
  const CScriptLine* found = defOnly ? run.engine.FindDefLine(id) : run.engine.GetScriptLineByID(id);
  if (!found) {
    run.engine.ReportFailure("SCRIPT ERROR (%s -DEF): Invalid DEF tag %d", kCMessageName, id);
    return nullptr;
  }
  return found;
}

MessageStep OptionDef(CMessageRun& run) {
  const CScriptLine* def = ReadDefLine(run, true);
  if (!def) return MessageStep::kFail;
  return PrintText(def->GetScriptLineArg(0));
}

MessageStep OptionDefArgs(CMessageRun& run) {
  const CScriptLine* found = ReadDefLine(run, false);
  if (!found) return MessageStep::kFail;
  for (int i = 0; i < found->GetScriptLineArgCount(); ++i) {
    if (i > 0) PrintMessageInline(" ");
    PrintText(found->GetScriptLineArg(i));
  }
  return MessageStep::kNext;
}

MessageStep OptionSpellName(CMessageRun& run) {
  const char* text = nullptr;
  if (ReadValue(run, "-SPNAME", &text) == MessageStep::kFail) return MessageStep::kFail;
  const CGCSpell* spell = GetCSpell(run.game.spellList.get(), static_cast<std::uint16_t>(ScriptTextToInt(text)));
  return spell ? PrintText(spell->name.get()) : MessageStep::kNext;
}

// "id" or "id*multiplier", scanned as three fields (number, character, number); the multiplier counts only when
// all three were read and the character is the "*".
MessageStep OptionSpellCost(CMessageRun& run) {
  const char* text = nullptr;
  if (ReadValue(run, "-SPCOST", &text) == MessageStep::kFail) return MessageStep::kFail;
  std::int32_t id = 0;
  std::int32_t multiplier = 0;
  int fields = ScanScriptNumber(&text, &id);
  char separator = '\0';
  if (fields == 1 && *text != '\0') {
    separator = *text++;
    ++fields;
    fields += ScanScriptNumber(&text, &multiplier);
  }
  const CGCSpell* spell = GetCSpell(run.game.spellList.get(), static_cast<std::uint16_t>(id));
  std::uint8_t cost = spell ? spell->spCost : 0;
  if (fields == 3 && separator == kSpellCostMultiplier) {
    cost = static_cast<std::uint8_t>(cost * static_cast<std::uint16_t>(multiplier));
  }
  return PrintNumber(cost);
}

MessageStep OptionItemCount(CMessageRun& run) {
  const char* text = nullptr;
  if (ReadValue(run, "-ICOUNT", &text) == MessageStep::kFail) return MessageStep::kFail;
  const CGItemObj* item = nullptr;
  if (text && std::strcmp(text, "TARGET") == 0) {
    // Whatever else the slot holds is no item.
    item = run.game.scriptTarget.GetItem();
  } else if (const CGPC* pc = run.game.activeChar; pc && pc->inventory) {
    item = pc->inventory->GetItem(static_cast<std::uint16_t>(ScriptTextToInt(text)));
  }
  return PrintNumber(item ? item->quantity : 0);
}

MessageStep OptionShortMessage(CMessageRun& run) {
  const char* text = nullptr;
  if (ReadValue(run, "-SHM", &text) == MessageStep::kFail) return MessageStep::kFail;
  if (!text || std::strcmp(text, kShortMessageNoEffect) != 0) return MessageStep::kStop;
  return PrintText(GetSHMSGName(kShortMessageNoEffectValue).c_str());
}

MessageStep OptionTargetX(CMessageRun& run) { return PrintNumber(run.game.targetX); }
MessageStep OptionTargetY(CMessageRun& run) { return PrintNumber(run.game.targetY); }
MessageStep OptionTargetNumber(CMessageRun& run) { return PrintNumber(run.game.targetNumber); }
MessageStep OptionScriptFlag(CMessageRun& run) { return PrintNumber(run.game.scriptFlag); }

MessageStep OptionPartyOnly(CMessageRun& run) { return run.game.party ? MessageStep::kNext : MessageStep::kStop; }

struct CMessageOption {
  const char* name;
  MessageStep (*print)(CMessageRun& run);
};

constexpr CMessageOption kCMessageOptions[] = {
    {"-NL", OptionLineEnd},
    {"-PCNAME", OptionPCName},
    {"-CURRENCY", OptionCurrency},
    {"-PRICE", OptionPrice},
    {"-SELLPRICE", OptionSellPrice},
    {"-CREDIT", OptionCredit},
    {"-CREATURE", OptionCreature},
    {"-DIR", OptionDirection},
    {"-DEF", OptionDef},
    {"-DEFARGS", OptionDefArgs},
    {"-SPELLNAME", OptionSpellName},
    {"-SPCOST", OptionSpellCost},
    {"-ICOUNT", OptionItemCount},
    {"-SHM", OptionShortMessage},
    {"-TARGETX", OptionTargetX},
    {"-TARGETY", OptionTargetY},
    {"-TARGETNUMBER", OptionTargetNumber},
    {"-SFLAG", OptionScriptFlag},
    {"-PARTYONLY", OptionPartyOnly},
};

const CMessageOption* FindCMessageOption(const char* text) {
  for (const CMessageOption& option : kCMessageOptions) {
    if (std::strcmp(option.name, text) == 0) return &option;
  }
  return nullptr;
}

int DoCMessage(CScriptCommandContext& context) {
  if (!CheckScriptArgCount(context.engine, context.line, kCMessageName, 1)) return 0;
  CMessageRun run{context.engine, context.line, *context.game, {}, 0};
  const std::int16_t count = context.line.GetScriptLineArgCount();
  run.args.SetArgReader(kCMessageName, count, &context.line, &run.index);
  for (; run.index < count; ++run.index) {
    const char* text = context.line.GetScriptLineArg(run.index);
    if (!text) continue;
    // Anything that is no option, a "-" word included, is printed as it stands.
    const CMessageOption* option = text[0] == '-' ? FindCMessageOption(text) : nullptr;
    const MessageStep step = option ? option->print(run) : PrintText(text);
    if (step == MessageStep::kFail) return 0;
    if (step == MessageStep::kStop) break;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------------------
// Sound

constexpr const char* kSoundName = "Sound";
// With -SYNC, as without a mode option, the sound plays and the command waits for its end.
constexpr int kSoundModeSync = 1;

struct CSoundOption {
  const char* name;
  int mode;
  const char* warning;  // the advice printed with debug messages on, or null
};

constexpr CSoundOption kSoundOptions[] = {
    {"-SYNC", kSoundModeSync, nullptr},
    {"-ASYNC", kSoundPlay,
     "WARNING (Script, Sound -ASYNC): Do NOT use any subsequent control calls for ASYNC mode (-WAIT, etc.)"},
    {"-CONTINUAL", kSoundLoop, nullptr},
    {"-STOP", kSoundStop, "WARNING (Script, Sound -STOP): This command should only be used to stop a -CONTINUAL sound"},
    {"-USYNC", kSoundPlayKept,
     "WARNING (Script, Sound -USYNC): The command must be used again with the -WAIT option to complete USYNC mode"},
    {"-WAIT", kSoundWait, "WARNING (Script, Sound -WAIT): This command should only be used to resolve a -USYNC sound"},
};

int DoSound(CScriptCommandContext& context) {
  if (!CheckScriptArgCount(context.engine, context.line, kSoundName, 1)) return 0;
  int mode = kSoundPlayWait;
  // Only the argument after the sound is read; any later ones are left alone.
  if (const char* text = context.line.GetScriptLineArg(1)) {
    const CSoundOption* found = nullptr;
    for (const CSoundOption& option : kSoundOptions) {
      if (std::strcmp(option.name, text) == 0) found = &option;
    }
    if (!found) return FailScriptInvalidOption(context.engine, kSoundName, text);
    mode = found->mode;
    if (found->warning) PrintDebug("%s", found->warning);
  }
  // The sound's own failure (no such sound in the set) never stops a script.
  context.game->PlaySoundEffect(ReadScriptSound(context.line.GetScriptLineArg(0)), mode);
  return 1;
}

// ---------------------------------------------------------------------------------------------------------
// DrawTiles

constexpr const char* kDrawTilesName = "DrawTiles";

int DoDrawTiles(CScriptCommandContext& context) {
  CScriptEngine& engine = context.engine;
  const CScriptLine& line = context.line;
  CGame& game = *context.game;
  if (!CheckScriptArgCount(engine, line, kDrawTilesName, 1)) return 0;
  CMDisplay* display = game.overheadDisplay;
  const std::int16_t count = line.GetScriptLineArgCount();
  std::int32_t index = 0;
  CScriptArgs args;
  args.SetArgReader(kDrawTilesName, count, &line, &index);
  std::uint16_t tile = 0;
  bool redraw = true;
  // A cell off the screen, or no display, draws nothing: the map itself never changes here.
  for (; index < count; ++index) {
    const char* text = line.GetScriptLineArg(index);
    if (!text) text = "";
    if (std::strcmp(text, "-PC") == 0) {
      if (!display) continue;
      if (game.partyOffCentre) {
        display->SetMapCell(game.partyX, game.partyY, tile);
      } else {
        display->SetCenterRelCell(0, 0, tile);
      }
    } else if (const bool onMap = std::strcmp(text, "-MPOS") == 0; onMap || std::strcmp(text, "-SPOS") == 0) {
      if (!args.CheckArgsLeft(text, 2)) return TakeScriptErrorExit(engine);
      const std::int32_t x = args.GetNextArgIntUnchecked();
      const std::int32_t y = args.GetNextArgIntUnchecked();
      if (!display) continue;
      if (onMap) {
        display->SetMapCell(x, y, tile);
      } else {
        display->SetCenterRelCell(x, y, tile);
      }
    } else if (std::strcmp(text, "-TARGET") == 0) {
      if (display) display->SetMapCell(game.targetX, game.targetY, tile);
    } else if (std::strcmp(text, "-NOREDRAW") == 0) {
      redraw = false;
    } else {
      // Every other word is the next tile: this command knows no invalid option.
      tile = static_cast<std::uint16_t>(ScriptTextToInt(text));
    }
  }
  if (redraw && (!display || !display->Refresh())) {
    engine.ReportFailure("SCRIPT ERROR (%s): Could not redraw", kDrawTilesName);
    return 0;
  }
  return 1;
}

constexpr CScriptCommandRow kMessageCommandRows[] = {
    {kCmdCMessage, DoCMessage},
    {kCmdSound, DoSound},
    {kCmdDrawTiles, DoDrawTiles},
};

}  // namespace

std::span<const CScriptCommandRow> GetMessageCommandRows() { return kMessageCommandRows; }
