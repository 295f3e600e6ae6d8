// Typed definition lists: a creature list hands out creature definitions only, never a cast of another kind.
#pragma once

#include <cstdint>

#include "data/definition_records.h"
#include "framework/pointer_lists.h"

// The definition as kind T, or null for none or a definition of another kind (a list filled by hand, or a
// script that stored a record into the wrong list, must not turn into a bad cast).
template <class T>
T* DefAs(CGDef* def) {
  return def && def->DefKind() == T::kDefKind ? static_cast<T*>(def) : nullptr;
}

// A view of one definition list (it owns nothing; the list is still freed by its kind's Free...DefList).
template <class T>
class CDefList {
 public:
  explicit CDefList(const CVPList* list) : list_(list) {}

  // The definition at the ID, or null: outside the list, an empty position or a definition of another kind.
  T* Get(std::uint16_t id) const { return DefAs<T>(GetDefAt(list_, id)); }
  int GetCount() const { return list_ ? list_->GetCount() : 0; }

 private:
  const CVPList* list_;
};

using CCreatureDefList = CDefList<CGCreatureDef>;
using CNPCDefList = CDefList<CGNPCDef>;
using CLocationDefList = CDefList<CGLocationDef>;
using CVehicleDefList = CDefList<CGVehicleDef>;
using CItemDefList = CDefList<CGItemDef>;
