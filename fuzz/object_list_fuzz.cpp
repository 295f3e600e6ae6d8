// Fuzz target: a map file's object lists of every kind, each saved into a fresh file, read back and saved again.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "data/object_lists.h"
#include "support/fuzz_run.h"

namespace {

const char kLetters[] = {kCreatureListLetter, kLocationListLetter, kItemListLetter, kVehicleListLetter};

// The section alone in a fresh file; false when the save failed.
bool SaveAlone(const char* path, const CVPList* list, char letter) {
  return CreateOLSaveFile(path) && SaveObjectList(path, list, letter);
}

}  // namespace

ORVANEL_FUZZ_TARGET(object_list) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/map1.dat", run.Part(0));
  for (const char letter : kLetters) {
    CVPList* list = nullptr;
    if (!LoadObjectListFromDataMap(&list, letter, 1, 1)) continue;
    if (SaveAlone("first.dat", list, letter)) {
      CVPList* again = nullptr;
      if (LoadObjectList(&again, letter, "first.dat")) {
        // A saved section reads back to the same objects, so saving them again gives the same bytes.
        if (SaveAlone("second.dat", again, letter) &&
            run.Read("first.dat") != run.Read("second.dat")) {
          std::fprintf(stderr, "object list %c: a saved section does not read back to itself\n", letter);
          std::abort();
        }
        FreeObjectList(again, letter);
      }
    }
    FreeObjectList(list, letter);
  }
  return 0;
}
