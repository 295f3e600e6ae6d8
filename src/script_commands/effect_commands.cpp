// The script's hit effects and effect tiles: FX shows a hit on a cell or the party, TileFX lays an effect tile
// over one cell or the whole map display.
#include <cstring>

#include "graphics/tile_overlay.h"
#include "script/command_table.h"
#include "script/script_args.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script_commands/script_command_frame.h"
#include "script_commands/script_command_rows.h"
#include "world/game.h"

namespace {

// FX kind [sound] [x y | -TARGET]: the effect at the cell, or at the party's cell when no cell or a negative x
// is given.
int RunFX(CScriptCommandContext& c) {
  const CScriptLine& line = c.line;
  const int count = line.GetScriptLineArgCount();
  if (!CheckScriptArgCount(c.engine, line, "FX", 1)) return 0;
  CGame* game = c.game;
  const int kind = ScriptTextToInt(line.GetScriptLineArg(0));
  const std::uint16_t sound = count > 1 ? ReadScriptSound(line.GetScriptLineArg(1)) : 0;
  int x = -1, y = 0;
  if (count > 2) {
    const char* where = line.GetScriptLineArg(2);
    if (where && std::strcmp(where, "-TARGET") == 0) {
      x = game->targetX;
      y = game->targetY;
    } else {
      x = ScriptTextToInt(where);
      y = count > 3 ? ScriptTextToInt(line.GetScriptLineArg(3)) : 0;
    }
  }
  const int shown = x >= 0 ? game->ShowTileFX(kind, sound, x, y) : game->ShowPartyTileFX(kind, sound);
  if (!shown) {
    c.engine.ReportFailure("SCRIPT ERROR (FX): Failed");
    return 0;
  }
  return 1;
}

// What a TileFX line asks for beyond its tile and repeat count.
struct TileFXRequest {
  std::uint16_t sound = 0;
  int x = 0, y = 0;
  bool allCells = false;
  // The options record goes to the effect only when the line gave one of its values.
  bool optionsGiven = false;
  CGTileOLFXOpts options;
};

// Reads the options after the fixed arguments; 0 after the error exit.
int ReadTileFXOptions(CScriptCommandContext& c, TileFXRequest* request) {
  const CScriptLine& line = c.line;
  const std::int16_t count = line.GetScriptLineArgCount();
  std::int32_t index = 1;
  CScriptArgs args;
  args.SetArgReader("TileFX", count, &line, &index);
  std::int32_t value = 0;
  while (index + 1 < count) {
    const char* option = line.GetScriptLineArg(++index);
    if (!option) option = "";
    if (std::strcmp(option, "-SOUND") == 0) {
      if (!args.GetNextArgInt("-SOUND", &value)) return TakeScriptErrorExit(c.engine);
      request->sound = static_cast<std::uint16_t>(value);
    } else if (std::strcmp(option, "-DELAY") == 0) {
      if (!args.GetNextArgInt("-DELAY", &value)) return TakeScriptErrorExit(c.engine);
      request->options.delay = static_cast<std::int16_t>(value);
      request->optionsGiven = true;
    } else if (std::strcmp(option, "-COLOR") == 0) {
      if (!args.CheckArgsLeft("-COLOR", 3)) return TakeScriptErrorExit(c.engine);
      request->options.red = static_cast<std::uint8_t>(args.GetNextArgIntUnchecked());
      request->options.green = static_cast<std::uint8_t>(args.GetNextArgIntUnchecked());
      request->options.blue = static_cast<std::uint8_t>(args.GetNextArgIntUnchecked());
      request->optionsGiven = true;
    } else if (std::strcmp(option, "-NOEMPTY") == 0) {
      request->options.skipEmpty = 1;
      request->optionsGiven = true;
    } else if (std::strcmp(option, "-POS") == 0) {
      if (!args.CheckArgsLeft("-POS", 2)) return TakeScriptErrorExit(c.engine);
      // Cells of one byte each way.
      request->x = static_cast<std::uint8_t>(args.GetNextArgIntUnchecked());
      request->y = static_cast<std::uint8_t>(args.GetNextArgIntUnchecked());
    } else if (std::strcmp(option, "-TARGET") == 0) {
      request->x = c.game->targetX;
      request->y = c.game->targetY;
    } else if (std::strcmp(option, "-FS") == 0) {
      request->allCells = true;
    } else {
      return FailScriptInvalidOption(c.engine, "TileFX", option);
    }
  }
  return 1;
}

// TileFX tile repeats [options]: the effect tile over a cell (the party's by default) or, with -FS, over every
// cell shown.
int RunTileFX(CScriptCommandContext& c) {
  const CScriptLine& line = c.line;
  if (!CheckScriptArgCount(c.engine, line, "TileFX", 2)) return 0;
  CGame* game = c.game;
  const auto tile = static_cast<std::uint16_t>(ScriptTextToInt(line.GetScriptLineArg(0)));
  const int repeats = ScriptTextToInt(line.GetScriptLineArg(1));
  TileFXRequest request;
  InitTileOLFXOptions(&request.options);
  request.x = game->partyX;
  request.y = game->partyY;
  if (!ReadTileFXOptions(c, &request)) return 0;
  const CGTileOLFXOpts* options = request.optionsGiven ? &request.options : nullptr;
  const int shown = request.allCells ? game->TileOLFXMulti(tile, repeats, request.sound, options)
                                     : game->TileOLFX(request.x, request.y, tile, repeats, request.sound, options);
  if (!shown) {
    c.engine.ReportFailure("SCRIPT ERROR (TileFX): Failed");
    return 0;
  }
  return 1;
}

constexpr CScriptCommandRow kEffectCommandRows[] = {
    {kCmdFX, RunFX},
    {kCmdTileFX, RunTileFX},
};

}  // namespace

std::span<const CScriptCommandRow> GetEffectCommandRows() { return kEffectCommandRows; }
