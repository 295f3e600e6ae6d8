// Encounter results: what a rolled encounter group gives, shared by the group roller, the zoom-map placement
// and the stored survivors of zoom battles.
#include "data/encounter_results.h"

#include "framework/console.h"

void DestroyEncSpecList(CVPList* list) {
  if (!list) return;
  DeleteListItems<CGEncSpec>(list);
  list->Init(0);
}

void FreeEncSpecList(CVPList* list) {
  DestroyEncSpecList(list);
  delete list;
}

CGEncSpec* FindEncSpec(const CVPList* list, std::uint16_t creatureID) {
  if (!list) return nullptr;
  for (int position = 1; position <= list->GetCount(); ++position) {
    auto* spec = static_cast<CGEncSpec*>(list->Find(position));
    if (spec && spec->creatureID == creatureID) return spec;
  }
  return nullptr;
}

int CountEncSpecs(const CVPList* list) { return list ? list->CountUsed() : 0; }

void DebugListEncSpecs(const CVPList* list) {
  if (!list) return;
  for (int position = 1; position <= list->GetCount(); ++position) {
    if (const auto* spec = static_cast<const CGEncSpec*>(list->Find(position))) {
      PrintMessage("Spec %d: %d", spec->creatureID, spec->amount);
    }
  }
}
