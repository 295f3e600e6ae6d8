// Classes, races and genders: the records of "classes.dat" that shape a character, and their lookups.
#pragma once

#include <cstdint>
#include <vector>

#include "data/definition_records.h"
#include "framework/pointer_lists.h"

constexpr const char* kClassFileName = "classes.dat";
// The section words of the races and the genders; the classes' section has none.
constexpr const char* kRaceSection = "RACES";
constexpr const char* kGenderSection = "GENDER";

// Allowed item types hold 1 to 255 entries, spell lists 1 to 4095.
constexpr int kMaxClassItemTypes = 255;
constexpr int kMaxClassSpells = 4095;

// The level type whose experience table grows with the square of the level; any other value is linear.
constexpr std::uint8_t kQuadraticLevels = 1;
// Spell attributes: which attribute gives spell points; any other value gives none.
constexpr std::uint8_t kSpellAttribIntelligence = 1;
constexpr std::uint8_t kSpellAttribWisdom = 2;

// The six combat values of a record line, base or per level.
struct CGCombatValues {
  std::uint16_t hp = 0;
  std::int16_t ac = 0;
  std::int16_t ab = 0;
  std::uint16_t diceCount = 0;
  std::uint16_t diceSides = 0;
  std::int16_t damageBonus = 0;
};

// One class, race or gender; all three share the record. Fields in file order.
class CGClass {
 public:
  // None for a "C:" line without a name.
  CDefText name;
  std::uint16_t id = 0;
  // A new character's figure tile; 0 = none.
  std::uint16_t tile = 0;
  std::uint8_t levelType = 0;
  // 0: the record never gains levels.
  std::int32_t experienceFactor = 0;
  // Strength, agility, stamina, intelligence, wisdom, charisma: added to a new character's own.
  std::uint16_t attributes[6] = {};
  CGCombatValues baseStats;
  CGCombatValues levelStats;
  // A gain with an interval n counts only at levels that are multiples of n; 0 = every level.
  std::uint8_t acInterval = 0;
  std::uint8_t abInterval = 0;
  std::uint8_t damageBonusInterval = 0;
  std::uint16_t baseSaves[3] = {};
  std::uint16_t saveGains[3] = {};
  std::uint8_t saveIntervals[3] = {};
  // Empty: every item type is allowed.
  std::vector<std::uint8_t> itemTypes;
  std::uint8_t spellAttribute = 0;
  // Percent of the spell attribute given at creation and gained per level; 0 counts as 100.
  std::uint8_t spellPointsStart = 0;
  std::uint8_t spellPointsPerLevel = 0;
  std::vector<std::uint16_t> spells;
  // Known by a new character.
  std::vector<std::uint16_t> startSpells;
  std::uint8_t casterType = 0;
  std::uint8_t casterSaveMod = 0;
  std::uint8_t casterDurMods[2] = {};
  std::int16_t pcModLimits[2] = {};
  // Added per level to the trap roll.
  std::uint8_t trapSkill = 0;
};

// Reads one section of "DATA<dataSet>/classes.dat": section null (the classes), kRaceSection or kGenderSection.
CVPIList* LoadClassListFile(int dataSet, const char* section);
// The section's records keyed by ID, or null: a missing file gives null without a message, any failure in the
// section discards every record read.
CVPIList* LoadCreateClassList(const char* path, const char* section);
// Frees every record and the list; null is allowed.
void FreeClassList(CVPIList* list);

// 1 when the record has no item-type list or holds the type's low 8 bits; a missing record allows every type.
int IsItemTypeAllowed(const CGClass* cls, int itemType);
// 1 when the spell is in the record's spell list.
int IsClassSpell(const CGClass* cls, std::uint16_t spellID);
// The name of the record with the ID: "None" without a list or such a record, "" for a nameless one.
const char* GetClassDefName(const CVPIList* list, std::uint16_t id);
// The record with the ID, or null.
CGClass* GetClassDef(const CVPIList* list, std::uint16_t id);
// The ID of the first record, in list order, whose name agrees with text in its first length characters
// (case counts); 0 for none.
std::uint16_t FindClassByName(const CVPIList* list, const char* text, int length);
