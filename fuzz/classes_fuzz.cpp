// Fuzz target: every section of the classes file, and a level-up through each record it made.
#include <limits>
#include <memory>

#include "data/class_defs.h"
#include "data/level_up.h"
#include "data/pc_record.h"
#include "framework/owned_ptr.h"
#include "support/fuzz_run.h"

namespace {

// The sections the engine reads: the classes (no section word), the races and the genders.
const char* const kSections[] = {nullptr, kRaceSection, kGenderSection};
// Level-ups tried per record, so a huge list stays fast.
constexpr int kRecordsLevelled = 16;

// A character of the record with experience enough for any level, so the record's gains are all applied.
void LevelUpThrough(CGClass* cls) {
  COwnedPtr<CGPC, DeletePC> pc(InitPC(new CGPC));
  if (!CreatePCParts(pc.get())) return;
  pc->classDef = cls;
  for (int level : {0, 1, std::numeric_limits<std::int32_t>::max() - 1}) {
    pc->level = level;
    pc->experience = std::numeric_limits<std::int32_t>::max();
    ExperienceForNextLevel(cls, level);
    CheckLevelUp(cls, pc.get(), 1);
  }
}

}  // namespace

ORVANEL_FUZZ_TARGET(classes) {
  CFuzzRun run(data, size, 1);
  run.Write("DATA1/classes.dat", run.Part(0));
  for (const char* section : kSections) {
    CVPIList* list = LoadClassListFile(1, section);
    if (!list) continue;
    for (int i = 0; i < list->GetCount() && i < kRecordsLevelled; ++i) {
      if (auto* cls = static_cast<CGClass*>(list->GetAt(i))) {
        LevelUpThrough(cls);
        FindClassByName(list, cls->name.Show(), 3);
      }
    }
    FreeClassList(list);
  }
  return 0;
}
