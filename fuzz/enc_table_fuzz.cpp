// Fuzz target: an encounter table "enctab1.dat", read by its data-set loader and rolled in every mode.
#include <memory>

#include "data/enc_table.h"
#include "support/fuzz_run.h"

// Rolls per mode: enough to walk past a period and fill a few live places, few enough to stay quick.
constexpr int kRolls = 16;

ORVANEL_FUZZ_TARGET(enc_table) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/enctab1.dat", run.Part(0));
  CGEncTable* loaded = nullptr;
  if (!LoadEncTableFile(&loaded, 1, 1)) return 0;
  std::unique_ptr<CGEncTable> table(loaded);
  for (int mode : {kEncRollTurn, kEncRollFill, kEncRollPick}) {
    for (int i = 0; i < kRolls; ++i) RollEncEntry(table.get(), mode);
  }
  DecEncCount(table.get());
  SetEncCount(table.get(), GetEncCount(table.get()));
  FreeOwnedPointerArray(table.get());
  return 0;
}
