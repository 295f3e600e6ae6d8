// Fuzz target: a character file read as a scenario's template, saved as the default save and read back.
#include <memory>

#include "data/pc_file.h"
#include "data/pc_record.h"
#include "framework/owned_ptr.h"
#include "support/fuzz_run.h"

namespace {

// The least item slots the engine asks for when it makes a character.
constexpr std::uint16_t kMinInvSize = 8;
constexpr std::uint16_t kDataSet = 1;

COwnedPtr<CGPC, DeletePC> FreshPC() {
  COwnedPtr<CGPC, DeletePC> pc(InitPC(new CGPC));
  if (!CreatePCParts(pc.get())) pc.reset();
  return pc;
}

}  // namespace

ORVANEL_FUZZ_TARGET(pc) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/pc.dat", run.Part(0));
  COwnedPtr<CGPC, DeletePC> pc = FreshPC();
  if (!pc) return 0;
  const std::uint16_t minInvSize = kMinInvSize;
  if (!LoadPC(pc.get(), "DATA1/pc.dat", &minInvSize, 0)) return 0;
  FinishPCParts(pc.get(), kMinInvSize, nullptr, nullptr);
  // The engine makes the save folder before it saves; an empty file stands in for an older save.
  run.Write("save/Default1/pc.dat", "");
  if (!SavePCToDefault(pc.get(), kDataSet)) return 0;
  COwnedPtr<CGPC, DeletePC> again = FreshPC();
  if (again) LoadPCFromDefault(again.get(), kDataSet, &minInvSize);
  return 0;
}
