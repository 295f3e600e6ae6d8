// The resistance record of an item definition: what holding the item lets a character resist.
#pragma once

#include <cstdint>

// Flag value 1: the ID names a resistance group, not a resistance type.
constexpr std::uint8_t kItemResGroupFlag = 1;

struct CGItemRes {
  std::uint8_t flags = 0;
  std::uint16_t resistanceID = 0;
  // Percent; 100 always resists (a group uses its own chances instead).
  std::uint8_t chance = 100;
  // Item definition that replaces spent pieces; 0 none.
  std::uint16_t replacementItem = 0;
  // Charges of the item spent per resistance; 0 none.
  std::uint8_t chargesUsed = 0;
};

void InitItemResRecord(CGItemRes* record);
