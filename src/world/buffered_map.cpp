// The buffered-map list's records: freed with everything they hold.
#include "world/buffered_map.h"

void FreeMapBufferList(CVPIList* list) {
  if (!list) return;
  for (int slot = 0; slot < list->GetCount(); ++slot) {
    delete static_cast<CGBufferedMap*>(list->GetAt(slot));
    list->RemoveAt(slot);
  }
}

void DeleteMapBufferList(CVPIList* list) {
  FreeMapBufferList(list);
  delete list;
}
