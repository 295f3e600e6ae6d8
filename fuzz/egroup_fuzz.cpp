// Fuzz target: encounter groups "egroup1.dat" and the files its "FILEIDREF:" lines name (part i is
// "egroup<i+1>.dat"), each group loaded by its ID and rolled into a result list.
#include <cstdint>
#include <memory>
#include <string>

#include "data/encounter_groups.h"
#include "data/encounter_results.h"
#include "support/fuzz_run.h"

// Files 1 to 4; a reference to any other file finds none.
constexpr std::size_t kFiles = 4;
// The group IDs tried: those the seeds use, plus 0 and the top of the range.
constexpr std::uint16_t kGroupIDs[] = {0, 1, 2, 3, 4, 65535};

ORVANEL_FUZZ_TARGET(egroup) {
  CFuzzRun run(data, size, kFiles);
  for (std::size_t i = 0; i < run.PartCount(); ++i) {
    run.Write("DATA1/egroup" + std::to_string(i + 1) + ".dat", run.Part(i));
  }
  for (std::uint16_t id : kGroupIDs) {
    std::unique_ptr<CGEGroup> group(LoadEGroup(1, 1, id));
    if (!group) continue;
    CVPList* result = nullptr;
    std::int16_t total = 0;
    if (ProcessEGroup(&result, &total, group.get(), 7)) FreeEncSpecList(result);
  }
  return 0;
}
