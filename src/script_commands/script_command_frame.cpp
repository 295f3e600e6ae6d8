// What every game command shares.
#include "script_commands/script_command_frame.h"

#include "script/script_args.h"
#include "world/game_utilities.h"

std::uint16_t ReadScriptSound(const char* text) {
  if (!text) return 0;
  const std::int32_t number = ScriptTextToInt(text);
  if (number != 0) return static_cast<std::uint16_t>(number);
  return static_cast<std::uint16_t>(ParseSoundName(text));
}
