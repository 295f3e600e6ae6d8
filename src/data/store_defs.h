// The store table of "stores.dat": stores and repair stores under their IDs, and the loader that reads them.
#pragma once

#include <cstdint>

#include "data/repair_store.h"
#include "data/store.h"
#include "framework/pointer_lists.h"

constexpr const char* kStoresFileName = "stores.dat";

// The type of a table slot: what the slot's pointer is.
constexpr std::uint16_t kStoreSlotStore = 0;
constexpr std::uint16_t kStoreSlotRepair = 1;

// Reads "DATA<dataSet>/stores.dat" through LoadStoreDefs.
int LoadStoreDefsFile(CVPTList** out, int dataSet);
// 1 with the table in *out (null when the file has no "LIST:" line); 0 with *out untouched when the file does
// not open or a line is refused (an error line says which).
int LoadStoreDefs(CVPTList** out, const char* path);
// Destroys every store and repair store by its slot type, then the table; null does nothing.
void FreeStoreDefs(CVPTList* table);

// The store or repair store at the ID, or none (another kind, an empty slot, outside the table).
CGStore* GetStoreDef(const CVPTList* table, int id);
CGRepairStore* GetRepairStoreDef(const CVPTList* table, int id);
