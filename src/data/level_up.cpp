// Level-ups and spell-point gains: the class's experience table, its per-level gains and its spell points.
#include "data/level_up.h"

#include <limits>

#include "data/class_defs.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "framework/console.h"

namespace {

constexpr std::int64_t kNeverReached = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kAlwaysReached = std::numeric_limits<std::int64_t>::min();

// a x b, or the end of the 64-bit range on the product's side when it does not fit.
std::int64_t SaturatingProduct(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) == (b < 0) ? kNeverReached : kAlwaysReached;
}

// Whether a gain with this interval counts at the level.
bool CountsAt(std::uint8_t interval, std::int32_t level) { return interval == 0 || level % interval == 0; }

// Values are added with the wrap of their 16-bit fields, as the character's fields always held them.
template <class T>
void Add(T* field, int gain) {
  *field = static_cast<T>(*field + gain);
}

void AddGains(const CGClass& cls, CGPC* pc, std::int32_t level) {
  const CGCombatValues& gain = cls.levelStats;
  CGCreatureObj* figure = pc->figure;
  CGCreatureDef* def = figure ? figure->def.get() : nullptr;
  if (def) {
    Add(&def->maxHP, gain.hp);
    Add(&figure->hp, gain.hp);
  }
  if (CountsAt(cls.acInterval, level)) {
    Add(&pc->baseAC, gain.ac);
    if (def) Add(&def->defence, gain.ac);
  }
  if (CountsAt(cls.abInterval, level)) {
    Add(&pc->baseAB, gain.ab);
    if (def) Add(&def->toHit, gain.ab);
  }
  Add(&pc->baseDiceCount, gain.diceCount);
  Add(&pc->baseDiceSides, gain.diceSides);
  if (def) {
    Add(&def->dice[0], gain.diceCount);
    Add(&def->dice[1], gain.diceSides);
  }
  if (CountsAt(cls.damageBonusInterval, level)) {
    Add(&pc->damageBonus, gain.damageBonus);
    if (def) Add(&def->dice[2], gain.damageBonus);
  }
  for (int i = 0; i < 3; ++i) {
    if (def && CountsAt(cls.saveIntervals[i], level)) Add(&def->saves[i], cls.saveGains[i]);
  }
  if (cls.spellAttribute) {
    const std::uint16_t points = CalcSpellPointGain(pc, cls.spellPointsPerLevel);
    Add(&pc->maxSpellPoints, points);
    Add(&pc->spellPoints, points);
  }
}

}  // namespace

std::int64_t ExperienceForNextLevel(const CGClass* cls, std::int32_t level) {
  if (!cls) return kNeverReached;
  const std::int64_t next = static_cast<std::int64_t>(level) + 1;
  // Both factors of the level stay within 32 bits, so only the product with the factor can overflow.
  const std::int64_t steps = cls->levelType == kQuadraticLevels ? next * (next + 1) : next;
  return SaturatingProduct(cls->experienceFactor, steps);
}

int CheckLevelUp(const CGClass* cls, CGPC* pc, int party) {
  if (!cls || !pc || cls->experienceFactor == 0) return 0;
  if (pc->experience < ExperienceForNextLevel(cls, pc->level)) return 1;
  // No level beyond what the field can count.
  if (pc->level == std::numeric_limits<std::int32_t>::max()) return 1;
  const std::int32_t level = pc->level + 1;
  pc->level = level;
  AddGains(*cls, pc, level);
  if (party) {
    const CGCreatureDef* def = pc->figure ? pc->figure->def.get() : nullptr;
    // A nameless definition prints an empty name.
    PrintMessage("%s has reached level %d!", def ? def->name.Show() : "", level);
  } else {
    PrintMessage("You have reached level %d!", level);
    PressAnyKey();
  }
  return 1;
}

std::uint16_t CalcSpellPointGain(const CGPC* pc, std::uint8_t percent) {
  const CGClass* cls = pc ? pc->classDef : nullptr;
  if (!cls) return 0;
  const int share = percent ? percent : 100;
  int attribute = 0;
  if (cls->spellAttribute == kSpellAttribIntelligence) {
    attribute = pc->attributes[kPCIntelligence];
  } else if (cls->spellAttribute == kSpellAttribWisdom) {
    attribute = pc->attributes[kPCWisdom];
  } else {
    return 0;
  }
  return static_cast<std::uint16_t>(share * attribute / 100);
}
