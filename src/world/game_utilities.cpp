// Small rules helpers that rules, player commands and script commands share: dice mid values, grid distance,
// whole percentages, range tests by operator, creature condition texts, built-in sound names, effect lookup
// by kind and the skipping of an option's script arguments.
#include "world/game_utilities.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "data/definition_records.h"
#include "data/effects_table.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/keyword_table.h"
#include "script/script_line.h"
#include "world/combat_values.h"

namespace {

// CheckRangeCondition searches these rows by exact operator text. The tests are lambdas without
// captures, so they convert to plain function pointers and the table can be constexpr.
struct CRangeOperatorRow {
  const char* op;
  bool (*test)(int value, int low, int high);
};

// ">=" and "<=" compare against the far bound of the range (high and low), as scenarios' scripts expect.
constexpr CRangeOperatorRow kRangeOperators[] = {
    {"==", [](int v, int low, int high) { return low <= v && v <= high; }},
    {"!=", [](int v, int low, int high) { return v < low || v > high; }},
    {">", [](int v, int, int high) { return v > high; }},
    {"<", [](int v, int low, int) { return v < low; }},
    {">=", [](int v, int, int high) { return v >= high; }},
    {"<=", [](int v, int low, int) { return v <= low; }},
};

// No row holds the value 0, so ParseSoundName can return 0 for an unknown word and still tell it
// apart from INVALID, which is 1.
constexpr CKeywordRow kSoundNames[] = {
    {"INVALID", kSoundInvalid}, {"STEP", kSoundStep},       {"PCMISS", kSoundPCMiss}, {"PCHIT", kSoundPCHit},
    {"NPCMISS", kSoundNPCMiss}, {"NPCHIT", kSoundNPCHit}, {"BLIP", kSoundBlip},
};

// Each state here is also in kHostileStates, so a retreating creature never counts as peaceful;
// keep the two lists in step when adding a state.
constexpr std::uint8_t kRetreatingStates[] = {kBehaviorRetreat, kBehaviorFled, kBehaviorCornered};
constexpr std::uint8_t kHostileStates[] = {kBehaviorHostile, kBehaviorRetreat, kBehaviorEnraged,
                                           kBehaviorAttack,  kBehaviorFled,    kBehaviorCornered};

int IsStateIn(std::uint8_t state, const std::uint8_t* first, const std::uint8_t* last) {
  return std::find(first, last, state) != last ? 1 : 0;
}

// A step's size: the product truncated, then cut to a byte, and never 0 so that the count always ends.
int RisingStepSize(float factor, std::int64_t step) {
  const float size = factor * static_cast<float>(step);
  std::int64_t whole = 0;
  // Converting NaN, infinity or a float outside the 64-bit range is undefined, so such sizes leave
  // whole at 0 and end up as a step of 1.
  if (std::isfinite(size) && std::fabs(size) < 9.0e18f) whole = static_cast<std::int64_t>(size);
  // Keeps the low eight bits: 300 becomes 44, 256 becomes 0 and is then raised to 1, and -1
  // becomes 255.
  const int byte = static_cast<int>(whole & 0xFF);
  return byte < 1 ? 1 : byte;
}

}  // namespace

int GetDiceMidValue(int amount, int sides, int bonus) {
  const int half = sides / 2;
  // Halving is whole-number: 2 dice of 6 sides plus 1 give 1 + 2 x 3 = 7, while dice of 3 sides or
  // fewer count 1 each.
  return bonus + amount * (half > 1 ? half : 1);
}

// Expects offsets without sign, since no absolute value is taken here: 3 and 4 give 4 + 1 = 5.
int GetDistance(int a, int b) { return a > b ? a + b / 2 : b + a / 2; }

int CalcPercent(int a, int b) {
  // No maximum (b = 0) counts as no percentage, which keeps the callers' whole numbers defined.
  if (a < 0 || b <= 0) return 0;
  // Dividing in double first avoids the integer overflow of a x 100. 2 of 3 gives 66, and a above
  // b gives more than 100.
  return static_cast<int>(static_cast<double>(a) / static_cast<double>(b) * 100.0);
}

// With total 10 and factor 1 the sums run 2, 5, 9, 14, so the answer is 4; a total of 0 still
// takes one step.
int CountRisingSteps(int total, float factor) {
  if (total < 0) return 0;
  std::int64_t sum = 0;
  std::int64_t steps = 0;
  // Each step adds at least 1, so the loop ends after at most total + 1 steps.
  while (sum <= total) {
    ++steps;
    sum += RisingStepSize(factor, steps + 1);
  }
  // With steps of 1 and the largest int as total, the count reaches one more than an int can hold.
  return steps > INT32_MAX ? INT32_MAX : static_cast<int>(steps);
}

int CheckRangeCondition(int value, const char* op, int low, int high) {
  if (!op || !*op) op = "==";
  for (const CRangeOperatorRow& row : kRangeOperators) {
    // For the range 10 to 20, a value of 15 passes "==" but fails both ">=" and "<=".
    if (std::strcmp(row.op, op) == 0) return row.test(value, low, high) ? 1 : 0;
  }
  // This is nonzero, so a caller must check for -1 before using the result as a truth value.
  return -1;
}

void ShowCreatureStatus(const CGCreatureObj* creature) {
  if (!creature) return;
  // Hit points are signed here: damage may have taken them below 0.
  if (static_cast<std::int16_t>(creature->hp) < 1) {
    PrintMessage(" DEAD");
    return;
  }
  const CGCreatureDef* def = creature->def.get();
  // A creature without a definition gets the wording for non-members.
  const bool member = def && def->behavior == kBehaviorPartyMember;
  bool shown = false;
  if (creature->armsParalysed) {
    PrintMessageInline("%s", member ? " ARMS PARALYZED " : " ATTACKS IMMOBILIZED ");
    shown = true;
  }
  if (creature->legsParalysed) {
    PrintMessageInline("%s", member ? " LEGS PARALYZED " : " MOVEMENT IMMOBILIZED ");
    shown = true;
  }
  if (creature->asleep) {
    PrintMessageInline(" ASLEEP ");
    shown = true;
  }
  if (creature->poisoned) {
    PrintMessageInline(" POISONED ");
  } else if (!shown) {
    // Poison need not set shown, because this branch is reached only when the creature is not
    // poisoned; GOOD therefore means none of the four conditions holds.
    PrintMessageInline(" GOOD");
  }
  PrintLineEnd();
}

std::string GetSHMSGName(int value) {
  if (value == 1) return "No effect";
  return "[Invalid SHMSG " + std::to_string(value) + "]";
}

int ParseSoundName(const char* text) {
  if (!text) return 0;
  for (const CKeywordRow& row : kSoundNames) {
    // The match is case-sensitive: "STEP" gives its sound, "step" gives 0.
    if (std::strcmp(row.word, text) == 0) return row.value;
  }
  return 0;
}

int IsCreatureRetreating(const CGCreatureObj* creature) {
  return creature ? IsStateIn(creature->behavior, std::begin(kRetreatingStates), std::end(kRetreatingStates)) : 0;
}

int IsPCAsleep(const CGPC* pc) {
  // Both the figure's sleep value and the character's status bit must be set; either alone gives
  // 0.
  return pc && pc->figure && pc->figure->asleep != 0 && (pc->statusFlags & kPCStatusAsleep) != 0 ? 1 : 0;
}

std::uint16_t HPAfterDamage(std::uint16_t hp, std::int64_t damage) {
  return combatvalue::Held<std::uint16_t>(combatvalue::Read(hp) - damage);
}

int IsCreatureFearless(const CGCreatureObj* creature) {
  return creature && creature->def && (creature->def->flags & kCreatureFlagFearless) ? 1 : 0;
}

int IsCreatureLiving(const CGCreatureObj* creature) {
  return creature && static_cast<std::int16_t>(creature->hp) > 0 ? 1 : 0;
}

int IsCreaturePeaceful(const CGCreatureObj* creature) {
  // Null gives 0 here as well as in IsCreatureRetreating, so 0 alone does not prove a hostile
  // creature.
  return creature ? 1 - IsStateIn(creature->behavior, std::begin(kHostileStates), std::end(kHostileStates)) : 0;
}

// The return value reports only whether the search could run. A search without a match returns 1
// with a null *result, so callers must test both.
int GetEffectByGID(CGEffect** result, CGEffect* effect, std::uint16_t kind, const CVPList* effectTable) {
  if (!result) {
    PrintMessage("ERROR (GetEffectByGID): Missing param(s)");
    return 0;
  }
  *result = nullptr;
  if (!effect) return 1;
  // Tested before the group is opened, so asking for kEffectKindMulti yields the group effect
  // itself.
  if (effect->kind == kind) {
    *result = effect;
    return 1;
  }
  if (effect->kind != kEffectKindMulti) return 1;
  const CWList* members = effect->GetIDList();
  if (!members) {
    PrintMessage("ERROR (GetEffectByGID): MULTI effect missing list");
    return 0;
  }
  if (!members->GetData()) {
    PrintMessage("ERROR (GetEffectByGID): MULTI effect missing list array");
    return 0;
  }
  // Searches one level deep in list order: a group inside the group is compared by its own kind
  // but not opened, and ids without an effect are skipped.
  for (std::uint16_t id : members->Words()) {
    CGEffect* member = GetEffectAt(effectTable, id);
    if (member && member->kind == kind) {
      *result = member;
      return 1;
    }
  }
  return 1;
}

void SkipOptionArgs(const CScriptLine* line, int end, int* position) {
  if (!line || !position) return;
  if (end > line->GetScriptLineArgCount()) end = line->GetScriptLineArgCount();
  // Looks one argument ahead and treats end as exclusive: from position 0 in "-a 5 6 -b" with end
  // 4, it stops at 2, leaving "-b" for the caller's next advance.
  while (*position + 1 < end) {
    const char* next = line->GetScriptLineArg(*position + 1);
    if (next && next[0] == '-') break;
    ++*position;
  }
}
