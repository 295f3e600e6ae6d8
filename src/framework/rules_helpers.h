// The rules' dice and percent helpers that data loaders need before the game object exists.
#pragma once

#include <cstdint>

// bonus + amount rolls of 1..sides, held at the ends of the int range; 0 with an error line for more than
// 50 dice or 0 sides.
int DiceRoll(int amount, int sides, int bonus);
// 1 when a roll of 1..100 is at most percent.
int PercentChance(int percent);
// value x percent x 0.01f in double precision, truncated, but at least 1.
int PercentOfMin1(std::uint16_t value, int percent);
