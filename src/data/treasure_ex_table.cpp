// Extended treasure tables: the table record, adding entries and rolling them.
#include "data/treasure_ex_table.h"

#include "framework/console.h"
#include "framework/random.h"
#include "framework/rules_helpers.h"

// Sizes extended treasure tables, fills their slots and rolls rewards from them. A table is given
// its slots first, because storing refuses an index beyond the size, and its type must be set
// before the first entry goes in, because the type decides whether a chance is kept as a percent
// or turned into a running total. Rolling then tests one entry's percent or picks one entry by
// those totals, and a separate roll gives the amount.
void InitTreasureExEntry(CGTreasureExEntry* entry) {
  if (entry) *entry = CGTreasureExEntry{};
}

void InitTreasureExTable(CGTreasureExTable* table) {
  if (table) *table = CGTreasureExTable{};
}

void DestroyTreasureExTable(CGTreasureExTable* table) {
  if (!table) return;
  table->entries.clear();
  table->entries.shrink_to_fit();
  table->size = 0;
  table->total = 0;
}

int AllocTreasureExTable(CGTreasureExTable* table, int n) {
  if (!table || n < 1 || n > kMaxTreasureExSize) return 0;
  table->entries.clear();
  table->entries.resize(static_cast<std::size_t>(n));
  // The type is left as it was, so it may be set before or after this call.
  table->size = static_cast<std::int16_t>(n);
  table->total = 0;
  return 1;
}

int Add(CGTreasureExTable* table, int index, CGTreasureExEntry* entry) {
  if (!table || !entry || index < 0) return 0;
  if (index >= table->size || static_cast<std::size_t>(index) >= table->entries.size()) {
    PrintMessage("ERROR (Add): Too many entries (increase table size)");
    return 0;
  }
  // The checks come before the store, so a refused entry stays the caller's alone.
  if (table->type == kTreasureExSelect) {
    if (entry->chance < 1) {
      PrintMessage("ERROR (Add): Invalid chance for SELECT");
      return 0;
    }
    // The sum is formed as an int, so it cannot wrap before it is compared with the 16-bit limit.
    if (table->total + entry->chance > kMaxTreasureExTotal) {
      PrintMessage("ERROR (Add): SELECT weights add up to more than %d", kMaxTreasureExTotal);
      return 0;
    }
    table->total = static_cast<std::int16_t>(table->total + entry->chance);
    entry->chance = table->total;
  }
  table->entries[static_cast<std::size_t>(index)].reset(entry);
  return 1;
}

int GetTreasureExTableSize(const CGTreasureExTable* table) { return table ? table->size : 0; }

CGTreasureExEntry* GetTreasureExEntry(const CGTreasureExTable* table, int index) {
  if (!table || index < 0 || index >= table->size || static_cast<std::size_t>(index) >= table->entries.size()) {
    return nullptr;
  }
  return table->entries[static_cast<std::size_t>(index)].get();
}

int RollTreasureExChance(const CGTreasureExEntry* entry) {
  if (!entry) return 0;
  if (entry->chance == 0) return 1;
  // A chance of 25 succeeds on rolls 1 to 25; 100 or more cannot fail, and a negative one cannot
  // succeed.
  return RandomInt(1, 100) <= entry->chance ? 1 : 0;
}

int RollTreasureExAmount(const CGTreasureExEntry* entry) {
  if (!entry) return 0;
  if (entry->diceCount) return DiceRoll(entry->diceCount, entry->diceSides, entry->value);
  return entry->value ? entry->value : 1;
}

CGTreasureExEntry* PickTreasureExEntry(const CGTreasureExTable* table) {
  // An empty total has nothing to pick from (and 1..0 is no range to roll in).
  if (!table || table->total < 1) return nullptr;
  const int roll = RandomInt(1, table->total);
  // The first total that reaches the roll wins: weights 10, 30 and 60 are stored as 10, 40 and
  // 100, so a roll of 35 passes 10 and stops at 40. This needs the slots filled in rising order.
  for (const auto& entry : table->entries) {
    if (entry && entry->chance >= roll) return entry.get();
  }
  return nullptr;
}
