// Fuzz targets: the registry the replay test walks.
#include "support/fuzz_target.h"

namespace {
std::vector<CFuzzTargetRow>& Rows() {
  static std::vector<CFuzzTargetRow> rows;
  return rows;
}
}  // namespace

bool RegisterFuzzTarget(const char* name, FuzzEntry entry) {
  Rows().push_back({name, entry});
  return true;
}

const std::vector<CFuzzTargetRow>& FuzzTargets() { return Rows(); }
