// Simple treasure tables: items given by percent chance in a dice-rolled quantity, and their file "treasure.dat".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/pointer_lists.h"

constexpr const char* kTreasureFileName = "treasure.dat";
// A table's capacity, like the "LIST:" count, stays within the 16-bit IDs that every list of the engine uses.
constexpr int kMaxTreasureTableCapacity = 65535;
// Entry slots of all the tables of one file together, far beyond any real scenario, so that a short file of
// "TABLE:" lines cannot make the loader reserve gigabytes.
constexpr int kMaxTreasureSlotsPerFile = 1 << 20;

struct CGTreasureEntry {
  // Percent chance that the entry yields anything.
  std::int32_t chance = 0;
  // An item definition; the rules use its low 16 bits.
  std::uint32_t item = 0;
  std::int32_t diceCount = 0;
  std::int32_t diceSides = 0;
  // Added to the dice total.
  std::int32_t bonus = 0;
};

struct CGTreasureTable {
  // Owned; capacity slots, filled from the first.
  std::vector<std::unique_ptr<CGTreasureEntry>> entries;
  std::uint32_t capacity = 0;
  std::uint32_t count = 0;
};

// Gives the table n empty slots (entries held before are freed); 0 for n outside 0..kMaxTreasureTableCapacity.
int InitTreasureTable(CGTreasureTable* table, int n);
// A zeroed entry in the next free slot, owned by the table, in *out; 0 when the table is full.
int AddTreasureEntry(CGTreasureTable* table, CGTreasureEntry** out);
// The quantity the entry yields this time: 0 when its chance fails, else its dice.
int RollTreasureEntry(const CGTreasureEntry* entry);

// Reads "DATA<dataSet>/treasure.dat". 1 with the list of tables (table ID = position) in *out, null when the file
// has no "LIST:" line; 0 with *out untouched when the file is missing or bad.
int LoadTreasureDefsFile(CVPList** out, int dataSet);
int LoadTreasureDefs(CVPList** out, const char* path);
// The table at position id, or null (also outside the list, without an error line).
CGTreasureTable* GetTreasureTable(const CVPList* list, int id);
// Frees every table, its entries and the list; null is allowed.
void FreeTreasureDefs(CVPList* list);
