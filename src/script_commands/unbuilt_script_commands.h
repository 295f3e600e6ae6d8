// The game commands whose handlers are not built yet: each answers with a script error naming it, so a
// scenario that uses one fails loudly instead of going on as if it had run.
#pragma once

#include <cstdint>
#include <span>

// The codes, in code order; no code here has a handler row.
std::span<const std::uint16_t> GetUnbuiltScriptCommands();
bool IsUnbuiltScriptCommand(std::uint16_t code);
