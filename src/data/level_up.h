// Level-ups and spell-point gains: what a character's class adds to it as it gains experience.
#pragma once

#include <cstdint>

class CGClass;
class CGPC;

// The experience a character of the class needs for level + 1: factor x (level + 1) x (level + 2) for the
// quadratic level type, else factor x (level + 1); worked out in 64 bits and held at the ends of that range,
// so a huge factor or level never wraps round to a small need.
std::int64_t ExperienceForNextLevel(const CGClass* cls, std::int32_t level);

// Raises the character by at most one level when its experience reaches the need, adding the class's gains
// and printing the message (with party set, the character's name; else the player's, and a wait for a key).
// 0 when the class (or the character) is missing or the class never gains levels; else 1, also when no level
// was reached.
int CheckLevelUp(const CGClass* cls, CGPC* pc, int party);

// The spell points given by percent (0 counts as 100) of the spell attribute of the character's own class:
// intelligence for 1, wisdom for 2, none for any other; 0 without a class. Changes nothing.
std::uint16_t CalcSpellPointGain(const CGPC* pc, std::uint8_t percent);
