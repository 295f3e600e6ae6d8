// Fuzz target: the simple treasure tables file, and a roll of every entry it made.
#include "data/treasure_tables.h"
#include "support/fuzz_run.h"

namespace {

// Entries rolled per input, so a file of huge tables stays fast.
constexpr int kMaxRolls = 1024;

}  // namespace

ORVANEL_FUZZ_TARGET(treasure) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/treasure.dat", run.Part(0));
  CVPList* list = nullptr;
  if (!LoadTreasureDefsFile(&list, 1)) return 0;
  int rolls = 0;
  for (int id = 0; list && id <= list->GetCount() && rolls < kMaxRolls; ++id) {
    const CGTreasureTable* table = GetTreasureTable(list, id);
    if (!table) continue;
    for (const auto& entry : table->entries) {
      if (entry && rolls++ < kMaxRolls) RollTreasureEntry(entry.get());
    }
  }
  FreeTreasureDefs(list);
  return 0;
}
