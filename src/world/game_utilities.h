// Small rules helpers that rules, player commands and script commands share: dice mid values, grid distance,
// whole percentages, range tests by operator, creature condition texts, built-in sound names, effect lookup
// by kind and the skipping of an option's script arguments.
#pragma once

#include <cstdint>
#include <string>

class CGCreatureObj;
class CGEffect;
class CGPC;
class CVPList;
class CScriptLine;

// Built-in sound numbers.
inline constexpr int kSoundInvalid = 1;
inline constexpr int kSoundStep = 2;
// A step the rules refuse; it has no script name.
inline constexpr int kSoundRefusedStep = 3;
inline constexpr int kSoundPCMiss = 4;
inline constexpr int kSoundPCHit = 5;
inline constexpr int kSoundNPCMiss = 6;
inline constexpr int kSoundNPCHit = 7;
inline constexpr int kSoundBlip = 8;

// bonus + amount x max(sides / 2, 1): the typical value of a dice expression.
int GetDiceMidValue(int amount, int sides, int bonus);
// The larger magnitude plus half the smaller.
int GetDistance(int a, int b);
// a / b x 100 in double precision, truncated; 0 when either is negative or b is 0.
int CalcPercent(int a, int b);
// The number of steps of sizes factor x 2, x 3, ... (each a byte, at least 1) up to and including the one
// whose running sum passes total; 0 for a negative total.
int CountRisingSteps(int total, float factor);
// 1 or 0 for value against low and high by the operator (none or "==": inside the range); -1 for an operator
// it does not know.
int CheckRangeCondition(int value, const char* op, int low, int high);
// Prints the creature's conditions (" DEAD", " ASLEEP ", ... or " GOOD") ending the line.
void ShowCreatureStatus(const CGCreatureObj* creature);
std::string GetSHMSGName(int value);
// The built-in sound of the exact word, or 0.
int ParseSoundName(const char* text);
// 1 for a creature that retreats, has fled or is cornered.
int IsCreatureRetreating(const CGCreatureObj* creature);
// The character sleeps through the turns of a sleep power that keeps it down until it wakes.
int IsPCAsleep(const CGPC* pc);
// Hit points less damage, worked out wide and held in the signed 16-bit range hit points are compared in, so a
// large roll can neither wrap a dying creature back to health nor overflow.
std::uint16_t HPAfterDamage(std::uint16_t hp, std::int64_t damage);
// Hit points above 0, read as the signed number they are.
int IsCreatureLiving(const CGCreatureObj* creature);
// Not hostile, retreating, enraged, attacking, fled or cornered.
int IsCreaturePeaceful(const CGCreatureObj* creature);
// Its definition is FEARLESS: it never flees.
int IsCreatureFearless(const CGCreatureObj* creature);
// The effect itself, or for a group effect its first member in the table, when of the kind; else null.
// 0 with an error line for no result pointer or a group effect without its member list.
int GetEffectByGID(CGEffect** result, CGEffect* effect, std::uint16_t kind, const CVPList* effectTable);
// Moves *position over the arguments after it up to the next one that starts with "-" or the end index, so
// that it names the last value of the current option.
void SkipOptionArgs(const CScriptLine* line, int end, int* position);
