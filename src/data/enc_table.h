// Random encounter tables: the weighted entries of "enctab%d.dat" and the per-turn roll that decides whether a
// map gets a new encounter, with the count of encounters alive on it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

constexpr const char* kEncTableFilePrefix = "enctab";
// A table's capacity stays within the 16-bit counts every list of the engine uses.
constexpr int kMaxEncTableCapacity = 65535;
// The generator draws 15 bits, so a weighted pick never goes past this value: entries beyond it are dead.
constexpr int kMaxEncDraw = 32768;
// The longest word of a table line that is kept; the rest of a longer one is passed over.
constexpr int kMaxEncWordLength = 63;

// What RollEncEntry is asked for.
enum EncRollMode : int {
  kEncRollTurn = 0,  // the per-turn roll: period, maximum, then chance
  kEncRollFill = 1,  // filling the map on first entry: the maximum only
  kEncRollPick = 2,  // a plain weighted pick
};

// Entry flags.
constexpr std::uint8_t kEncEntryTempDef = 1;

struct CGEncEntry {
  // The table's total weight up to and including this entry.
  std::int32_t cumulativeWeight = 0;
  // CREATURE 1 ... SCRIPT 6, or a number.
  std::uint16_t kind = 0;
  // The definition, trigger or script number the kind refers to.
  std::uint16_t value = 0;
  // "TCAP:": the terrain a placed encounter must suit.
  std::uint16_t terrain = 0;
  std::uint8_t flags = 0;
};

struct CGEncTable {
  // Owned; capacity slots, filled from the first in file order.
  std::vector<std::unique_ptr<CGEncEntry>> entries;
  std::int32_t capacity = 0;
  std::int32_t entryCount = 0;
  // Turns since the last roll.
  std::int32_t turnCounter = 0;
  // A roll is made every period-th turn.
  std::int32_t period = 0;
  // The cap on live encounters.
  std::int32_t maximum = 0;
  // Encounters now alive; saved with the map.
  std::int32_t liveCount = 0;
  // Percent chance that a due roll makes an encounter.
  std::int32_t chance = 0;
  std::int32_t totalWeight = 0;
  // "FILL": the map is filled with encounters when first set up.
  std::uint8_t fill = 0;
  // "AGRO:".
  std::uint8_t aggression = 0;
};

// Back to all zero with capacity empty entry slots; 0 (and an empty table) for a capacity outside
// 0..kMaxEncTableCapacity.
int InitEncTable(CGEncTable* table, int capacity = 0);
void InitEncEntry(CGEncEntry* entry);
// Stores period, chance and maximum; 1.
int InitEncTableParams(CGEncTable* table, int period, int chance, int maximum);
// A new entry after the others, owned by the table, in *out; its cumulative weight is the total plus weight.
// 0 with the total unchanged when the table is full, the weight is negative or the total would pass 32 bits.
int AddEncEntry(CGEncTable* table, CGEncEntry** out, int weight);

// Reads a table file. 1 with a new table owned by the caller (delete) in *out; 0 with *out untouched when
// the file does not open or has no "ENCTABLE:" line (no error line), or its capacity is out of range.
int LoadEncTable(CGEncTable** out, const char* path);
// LoadEncTable on "DATA<dataSet>/enctab<tableNumber>.dat".
int LoadEncTableFile(CGEncTable** out, int dataSet, std::uint16_t tableNumber);

// The entry an encounter is made of, or null (mode: EncRollMode). A pick raises the live count by one.
// A table whose total weight is below 1 yields none.
CGEncEntry* RollEncEntry(CGEncTable* table, int mode);
// Lowers the live count by one, not below 0; the new count.
int DecEncCount(CGEncTable* table);
// Stores the count, reporting one outside 0..maximum: the count mirrors what really stands on the map.
void SetEncCount(CGEncTable* table, int count);
int GetEncCount(const CGEncTable* table);
// Frees every entry and the slots (capacity, count and total back to 0); the owner frees the table itself.
void FreeOwnedPointerArray(CGEncTable* table);
