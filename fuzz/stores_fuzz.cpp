// Fuzz target: the store table "stores.dat", loaded by its data-set loader; every store lists its goods and
// prices them, every repair store prices a repair.
#include "data/store_defs.h"
#include "support/fuzz_run.h"

// Stores looked at; the table may have 65535 slots, the first ones are the ones a seed fills.
constexpr int kMaxStoresVisited = 64;

ORVANEL_FUZZ_TARGET(stores) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/stores.dat", run.Part(0));
  CVPTList* table = nullptr;
  if (!LoadStoreDefsFile(&table, 1) || !table) return 0;
  for (int id = 1; id <= table->GetCount() && id <= kMaxStoresVisited; ++id) {
    if (const CGStore* store = GetStoreDef(table, id)) {
      store->ListItems(1.0f, 0);
      store->ListItems(0.5f, 1);
      for (int position = 1; position <= store->itemCount && position <= kMaxStoresVisited; ++position) {
        if (const CGStoreItem* item = store->GetItem(position)) store->GetPrice(item->price, 2.0f, 1);
      }
      store->CheckClassRace(1, 1);
    } else if (const CGRepairStore* repair = GetRepairStoreDef(table, id)) {
      GetRepairPrice(repair, 100, 1.5f);
    }
  }
  FreeStoreDefs(table);
  return 0;
}
