// Fuzz target: a map file's object lists of every kind, each saved into a fresh file and read back.
#include "data/object_lists.h"
#include "support/fuzz_run.h"

namespace {

const char kLetters[] = {kCreatureListLetter, kLocationListLetter, kItemListLetter, kVehicleListLetter};

}  // namespace

ORVANEL_FUZZ_TARGET(object_list) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/map1.dat", run.Part(0));
  for (const char letter : kLetters) {
    CVPList* list = nullptr;
    if (!LoadObjectListFromDataMap(&list, letter, 1, 1)) continue;
    if (CreateOLSaveFile("saved.dat") && SaveObjectList("saved.dat", list, letter)) {
      CVPList* again = nullptr;
      if (LoadObjectList(&again, letter, "saved.dat")) FreeObjectList(again, letter);
    }
    FreeObjectList(list, letter);
  }
  return 0;
}
