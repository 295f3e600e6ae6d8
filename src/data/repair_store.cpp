// Repair stores: the shops of "stores.dat" that mend vehicles, and their repair dialogue.
#include "data/repair_store.h"

#include <new>

void InitPriceModifier(CGPriceModifier* modifier) {
  if (!modifier) return;
  modifier->usePriceFactor = 1;
  modifier->priceModifier = 1.0f;
}

CGRepairStore* InitRepairStore() { return new (std::nothrow) CGRepairStore; }

void DestroyRepairStore(CGRepairStore* store) { delete store; }
