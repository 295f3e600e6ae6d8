// Fuzz target: the resistance groups file, and the lookups of the groups it made.
#include "data/resistance_groups.h"
#include "support/fuzz_run.h"

namespace {

// Groups looked up after a load: enough to reach the ends of a small list, few enough to stay fast.
constexpr int kLookedUpGroups = 64;

}  // namespace

ORVANEL_FUZZ_TARGET(resistance) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/resistance.dat", run.Part(0));
  CVPList* groups = LoadResistanceListFile(1);
  if (!groups) return 0;
  for (int id = 0; id < kLookedUpGroups; ++id) {
    DisplayResistanceGroup(groups, static_cast<std::uint16_t>(id));
    FindResistanceGroupEntry(groups, static_cast<std::uint16_t>(id), 1);
  }
  FreeResistanceList(groups);
  return 0;
}
