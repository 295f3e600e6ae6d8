// The keys of "scenario1.dat" as data: each row names its key, how its value is read, the game field it fills
// and the constructor's default, so the reader, the defaults and their tests walk one table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "world/game.h"

// How a key's value is read and stored.
enum class ScenarioValue : std::uint8_t {
  kInteger,      // one number, cut to the field's width
  kNonNegative,  // the same; a negative result is stored as 0
  kWeightMult,   // the same; nonzero also limits the weight carried
  kAnimate,      // the same; the overhead display takes it at once
  kFloat,        // a decimal fraction
  kFlagBit,      // nonzero sets the row's bit in the field, 0 clears it
  kText,         // the value as it stands, never a format
  kAttackType,   // a word of the AI attack types, or a number
  kWin,          // "KILL" or "FLAG", then a number
  kSBField,      // a status slot (4 or 5), then a counter word
  kZoomEnemies,  // one number (a fixed count) or three (dice count, sides, bonus)
  kLightRate,    // two non-zero numbers: light rate, point rate
  kPoisonRate,   // two non-zero numbers: duration rate, damage rate
  kPresence,     // the key alone, with any value, sets the field to 1
  kPlugIn,       // a plug-in library to load
  kPlugInCmd,    // a command for the loaded plug-ins
};

// The game field a row fills; compound values name their fields in their reader.
using ScenarioField = std::variant<std::monostate, std::uint8_t CGame::*, std::uint16_t CGame::*,
                                   std::int16_t CGame::*, std::int32_t CGame::*, float CGame::*,
                                   std::string CGame::*>;

struct CScenarioKeyRow {
  const char* key;
  ScenarioValue form;
  ScenarioField field;
  // What the constructor stores (for kFlagBit: 1 when the bit is set); compound rows hold 0.
  double defaultValue;
  std::uint8_t bit;  // kFlagBit only
};

// Every key, in the order they are tested.
std::span<const CScenarioKeyRow> ScenarioKeyRows();
// The row of exactly this key (upper case as written), or null.
const CScenarioKeyRow* FindScenarioKey(std::string_view key);
