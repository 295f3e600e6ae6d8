// Extended treasure tables: rewards given by chance, by weighted choice or through sub-tables, and their rolls.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Entry kinds: an item with a chance ("E:"), an item always given ("A:"), a sub-table applied ("S:").
constexpr std::uint8_t kTreasureExItem = 1;
constexpr std::uint8_t kTreasureExAlways = 2;
constexpr std::uint8_t kTreasureExSubTable = 3;

// Table types: every entry rolls its own chance, or exactly one entry is picked by weight.
constexpr std::uint8_t kTreasureExIndependent = 1;
constexpr std::uint8_t kTreasureExSelect = 2;

// A SELECT table's running total is a signed 16-bit field.
constexpr int kMaxTreasureExTotal = 32767;
// The size is a signed 16-bit field too.
constexpr int kMaxTreasureExSize = 32767;

struct CGTreasureExEntry {
  std::uint8_t kind = kTreasureExItem;
  // Percent, 0 = always; in a SELECT table the running total of the weights up to this entry.
  std::int16_t chance = 0;
  // An item definition (item and always entries) or a table (sub-table entries).
  std::uint16_t id = 0;
  // Added to the dice, or the amount itself without dice.
  std::int32_t value = 0;
  std::uint8_t diceCount = 0;
  std::uint8_t diceSides = 0;
};

struct CGTreasureExTable {
  // Owned; filled from slot 0. Its length is the size.
  std::vector<std::unique_ptr<CGTreasureExEntry>> entries;
  std::int16_t size = 0;
  // The sum of a SELECT table's weights.
  std::int16_t total = 0;
  std::uint8_t type = kTreasureExIndependent;
};

void InitTreasureExEntry(CGTreasureExEntry* entry);
void InitTreasureExTable(CGTreasureExTable* table);
// Frees every entry and the slots; the caller frees the table.
void DestroyTreasureExTable(CGTreasureExTable* table);
// size := n empty slots (entries held before are freed); 0 for n outside 1..kMaxTreasureExSize.
int AllocTreasureExTable(CGTreasureExTable* table, int n);
// Stores entry at slot index; the table owns it on 1 and the caller keeps it on 0. A SELECT entry's weight
// becomes the running total. An entry already in the slot is replaced (and its weight is not taken back).
int Add(CGTreasureExTable* table, int index, CGTreasureExEntry* entry);

int GetTreasureExTableSize(const CGTreasureExTable* table);
// The entry at index from 0; none outside the slots or for an empty one.
CGTreasureExEntry* GetTreasureExEntry(const CGTreasureExTable* table, int index);

// 1 when the entry's chance succeeds this time (a chance of 0 always does).
int RollTreasureExChance(const CGTreasureExEntry* entry);
// The amount the entry yields this time: the dice and the value, or the value alone (1 for 0) without dice.
int RollTreasureExAmount(const CGTreasureExEntry* entry);
// The entry a SELECT table yields this time; none when no entry qualifies.
CGTreasureExEntry* PickTreasureExEntry(const CGTreasureExTable* table);
