// The stacking-order blocks of one object list, read off the objects' cells in the per-cell index.
#include "data/qmap_stack_list.h"

#include "data/game_map_state.h"
#include "data/map_objects.h"
#include "data/object_tiles.h"
#include "data/qmap.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/pointer_lists.h"

namespace {

// The cell of an object on the map, which items keep in fields of their own.
template <class T>
bool OnMapCell(const void* object, int* x, int* y) {
  const T& placed = *static_cast<const T*>(object);
  if (placed.state == kObjStateOffMap) return false;
  *x = placed.x;
  *y = placed.y;
  return true;
}

// The cell of an object whose stack is recorded; false for one off the map, and for a creature with a
// temporary definition, which the game makes again rather than keeps.
bool RecordedCell(const void* object, int kind, int* x, int* y) {
  switch (kind) {
    case kObjectKindCreature:
      if (static_cast<const CGCreatureObj*>(object)->objFlags & kCreatureObjFlagTempDef) return false;
      return OnMapCell<CGCreatureObj>(object, x, y);
    case kObjectKindVehicle: return OnMapCell<CGVehicleObj>(object, x, y);
    case kObjectKindLocation: return OnMapCell<CGLocationObj>(object, x, y);
    default: return OnMapCell<CGItemObj>(object, x, y);
  }
}

}  // namespace

bool GetQMapStackHandles(CQMap& qmap, int x, int y, std::vector<std::uint16_t>* handles) {
  handles->clear();
  const CQMapCell* cell = qmap.GetQMapCell(x, y);
  for (std::uint16_t h = cell ? cell->top : 0; h != 0;) {
    const CQMapNode* node = qmap.GetQMapEntry(h, 0, 0);
    if (!node || handles->size() >= static_cast<std::size_t>(kMaxQMapNodes)) return false;
    handles->push_back(h);
    h = node->next;
  }
  return true;
}

int SaveQMapStackList(const CGameMapState& game, std::FILE* file, const CVPList* list, int kind) {
  if (!file) {
    PrintMessage("ERROR (SaveQMapStackOrder): File handle cannot be NULL");
    return 0;
  }
  if (!list) {
    PrintMessage("ERROR (SaveQMapStackOrder): List cannot be NULL");
    return 0;
  }
  if (list->GetCount() == 0) return 1;
  if (!IsObjectKind(kind)) {
    PrintMessage("ERROR (SaveQMapStackOrder): Invalid object type %d", kind);
    return 0;
  }
  if (!game.qmap) {
    PrintMessage("ERROR (SaveQMapStackOrder): No object index");
    return 0;
  }
  CQMap& qmap = *game.qmap;
  CCheckedLines lines{file};
  std::vector<std::uint16_t> handles;
  for (int position = 1; position <= list->GetCount() && lines.ok; ++position) {
    const void* object = list->Get(position);
    int x = 0;
    int y = 0;
    if (!object || !RecordedCell(object, kind, &x, &y)) continue;
    const CQMapNode* top = qmap.GetQMapTopEntry(x, y, 0);
    // Only a cell this object tops, with something below it, has an order to keep.
    if (!top || top->kind != kind || top->index != position || top->next == 0) continue;
    if (!GetQMapStackHandles(qmap, x, y, &handles)) {
      PrintMessage("ERROR (SaveQMapStackOrder): The stack of cell %d %d is broken", x, y);
      return 0;
    }
    lines.Line("%s %d %d", kQMapStackKey, x, y);
    for (std::uint16_t h : handles) {
      const CQMapNode* node = qmap.GetQMapEntry(h, 0, 0);
      lines.Line("%s %d %d %d", kQMapStackEntryKey, node->kind, node->index, node->attribute);
    }
  }
  return lines.ok ? 1 : 0;
}
