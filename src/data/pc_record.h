// The player character record: what the game knows of one character beyond its figure on the map.
#pragma once

#include <cstdint>

#include "framework/byte_word_lists.h"

class CGClass;
class CGInventory;
class CPointCounterModList;
class CPCResList;
class CGCreatureObj;
class CGVehicleObj;
class CVPList;

// The vehicle armour class of a character on foot.
constexpr std::int16_t kNotAboard = -1;
// Status flag: put to sleep by the extended sleep power.
constexpr std::uint8_t kPCStatusAsleep = 1;
// Positions in a character's attributes, in the order of the character file.
constexpr int kPCStrength = 0;
constexpr int kPCAgility = 1;
constexpr int kPCStamina = 2;
constexpr int kPCIntelligence = 3;
constexpr int kPCWisdom = 4;
constexpr int kPCCharisma = 5;
constexpr int kPCAttributeCount = 6;

// The copies of the game's per-character turn state kept while another party member is active; never saved.
struct CPCSwitchState {
  std::uint8_t turnState = 0;
  std::uint8_t effectState = 0;
  std::uint16_t effectValue = 0;
  std::uint8_t effectTurns = 0;
  std::uint8_t effectFlags = 0;
};

// Fields in record order. The pointers below are the record's own: DestroyPC frees every one of them.
class CGPC {
 public:
  std::uint16_t mapID = 0;
  // The figure's own tile and movement class, restored when the character leaves a vehicle.
  std::uint16_t baseTile = 0;
  std::uint16_t baseMoveClass = 0;
  std::uint16_t classID = 0;
  // Bound by the character's creator; not owned.
  CGClass* classDef = nullptr;
  std::uint16_t race = 0;
  std::uint8_t gender = 0;
  // Strength, agility, stamina, intelligence, wisdom, charisma.
  std::uint16_t attributes[kPCAttributeCount] = {};
  std::uint16_t baseAC = 0;
  std::uint16_t baseAB = 0;
  std::uint16_t baseDiceCount = 0;
  std::uint16_t baseDiceSides = 0;
  std::int16_t damageBonus = 0;
  std::int32_t level = 0;
  std::int32_t experience = 0;
  std::uint16_t spellPoints = 0;
  // 0: the character casts no spells.
  std::uint16_t maxSpellPoints = 0;
  // Complex-spell IDs; none = knows none.
  CWordArray* spells = nullptr;
  CGInventory* inventory = nullptr;
  // Item definition IDs; 0 = none.
  std::uint16_t weapon = 0;
  std::uint16_t armor = 0;
  std::uint16_t shield = 0;
  std::uint16_t ammo = 0;
  std::uint16_t spellItem = 0;
  // Thousandths of a weight unit.
  std::int32_t capacity = 0;
  std::int32_t carried = 0;
  std::int16_t moraleTotal = 0;
  // Signed 16-bit category values; none = no morale.
  CCountedArray* morale = nullptr;
  CPointCounterModList* pointMods = nullptr;
  CPCResList* resistances = nullptr;
  // kNotAboard when on foot.
  std::int16_t vehicleAC = kNotAboard;
  std::uint8_t ammoNeeded = 0;
  std::uint8_t ammoLoaded = 0;
  // Names "pcid%d.dat" of a record carried by a creature; 0 = none.
  std::uint16_t characterID = 0;
  CPCSwitchState switchState;
  std::uint8_t statusFlags = 0;
  // The FOOD item the character last ate from, by definition ID (0 none): looked up afresh at every meal, since
  // an entry of the inventory may be replaced in between. Not saved.
  std::uint16_t foodItemID = 0;
  // Bound to a private creature definition (behaviour kBehaviorPartyMember) that the record owns.
  CGCreatureObj* figure = nullptr;
  // The vehicle the character is in; none = on foot.
  CGVehicleObj* vehicle = nullptr;
  // Byte flags, positions from 1.
  CBList* flags = nullptr;
};

// Every field back to its initial value; what the record owned is freed first. The record.
CGPC* InitPC(CGPC* pc);
// The figure (bound to a new private creature definition of behaviour kBehaviorPartyMember, game ID 0) and an
// empty inventory; what they replace is freed. 1, or 0 when any cannot be made.
int CreatePCParts(CGPC* pc);
// Frees everything the record owns and leaves its pointers null; the record itself is its owner's.
void DestroyPC(CGPC* pc);
// DestroyPC, then the record: how a creature definition that owns a record frees it.
void DeletePC(CGPC* pc);
// What every creator does after the character file: an empty flag list when none was read, an item list of at
// least minInvSize slots, and, given the definitions, the inventory's items and the boarded vehicle with its
// cargo bound to them. 1, or 0 without a record or inventory, or when a list cannot be made.
int FinishPCParts(CGPC* pc, std::uint16_t minInvSize, const CVPList* itemDefs, const CVPList* vehicleDefs);
