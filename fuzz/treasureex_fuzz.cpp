// Fuzz target: the extended treasure tables file with a file it includes, each table written in its embedded
// form and read back, and an embedded table read as an object list holds it.
#include <cstdio>
#include <memory>
#include <string>

#include "data/treasure_ex_file.h"
#include "framework/token_reader.h"
#include "support/fuzz_run.h"

namespace {

// Tables written back and rolled per input, so a long list stays fast.
constexpr int kMaxTables = 64;

struct CTableDelete {
  void operator()(CGTreasureExTable* table) const {
    DestroyTreasureExTable(table);
    delete table;
  }
};
using CTablePtr = std::unique_ptr<CGTreasureExTable, CTableDelete>;

void RoundTrip(const CFuzzRun& run, const CGTreasureExTable* table) {
  const std::string path = run.Path("saved.dat");
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return;
  const int saved = SaveTreasureExTable(file, table, nullptr);
  std::fclose(file);
  if (!saved) return;
  file = std::fopen(path.c_str(), "r");
  if (!file) return;
  if (SkipToKeywordOpenFile(file, "TABLE:")) {
    CTablePtr again(LoadTreasureExTable(file));
    if (again) PickTreasureExEntry(again.get());
  }
  std::fclose(file);
}

void ReadEmbedded(const CFuzzRun& run) {
  run.Write("DATA1/objlist.dat", run.Part(2));
  CDataFileReader reader;
  if (!reader.Open("DATA1/objlist.dat")) return;
  const std::string key = std::string(kTreasureExEmbeddedKey) + ":";
  if (reader.SkipToKeyword(key.c_str())) CTablePtr(LoadTreasureExTable(&reader));
  reader.Close();
}

}  // namespace

ORVANEL_FUZZ_TARGET(treasureex) {
  CFuzzRun run(data, size, 3);
  run.Write("DATA1/treasureex.dat", run.Part(0));
  run.Write("DATA1/inc.dat", run.Part(1));
  if (CVPList* list = LoadTreasureExDefsFile(1)) {
    int done = 0;
    for (int id = 0; id <= list->GetCount() && done < kMaxTables; ++id) {
      const CGTreasureExTable* table = GetTreasureExTable(list, id);
      if (!table) continue;
      ++done;
      PickTreasureExEntry(table);
      RoundTrip(run, table);
    }
    FreeTreasureExDefs(list);
  }
  if (run.PartCount() > 2) ReadEmbedded(run);
  return 0;
}
