// Choosing a vehicle near a position: the listing, the lookup by number and the question.
#include "data/vehicle_choice.h"

#include <cstdint>

#include "data/item_container.h"
#include "framework/console.h"

namespace {

// The list holds untyped pointers, so the cast is valid only for a list filled with CGVehicleObj
// records.
CGVehicleObj* VehicleAt(const CVPList* list, int position) {
  return static_cast<CGVehicleObj*>(list->Get(position));
}

// One part of an offset: its size and the letter of its direction (a zero offset counts as the second).
struct COffsetPart {
  int size;
  char letter;
};

COffsetPart MakePart(int delta, char positive, char otherwise) {
  // With the vehicle at x 7 and the viewer at x 10, delta is -3 and the part reads 3W; a delta of
  // 0 gives 0W.
  return delta > 0 ? COffsetPart{delta, positive} : COffsetPart{-delta, otherwise};
}

}  // namespace

bool PassesVehicleFilter(const CGVehicleObj* vehicle, int filter) {
  // A vehicle with no definition fails both named filters, which is what lets PrintVehicleLine
  // read def without a check.
  if (filter == kVehicleFilterHP) return vehicle->def && vehicle->def->hp != 0;
  if (filter == kVehicleFilterCargo) return vehicle->def && vehicle->def->cargoCapacity != 0;
  return true;
}

// For the HP and cargo filters, call it only with a vehicle that passed PassesVehicleFilter, since
// def is dereferenced directly.
void PrintVehicleLine(const CGVehicleObj* vehicle, int filter, int number, int x, int y) {
  const COffsetPart ew = MakePart(vehicle->x - x, 'E', 'W');
  const COffsetPart ns = MakePart(vehicle->y - y, 'S', 'N');
  const char* name = GetVehicleObjName(vehicle);
  if (filter == kVehicleFilterHP) {
    PrintMessage("%d: %s %d/%d (%d%c %d%c)", number, name, static_cast<int>(vehicle->hp),
                 static_cast<int>(vehicle->def->hp), ew.size, ew.letter, ns.size, ns.letter);
  } else if (filter == kVehicleFilterCargo) {
    // Weights are shown in thousands, so 2500 prints as 2.5; a vehicle without a cargo container
    // shows 0.
    const double cargo = vehicle->cargo ? vehicle->cargo->weight / 1000.0 : 0.0;
    PrintMessage("%d: %s %g/%g (%d%c %d%c)", number, name, cargo, vehicle->def->cargoCapacity / 1000.0, ew.size,
                 ew.letter, ns.size, ns.letter);
  } else {
    PrintMessage("%d: %s (%d%c %d%c)", number, name, ew.size, ew.letter, ns.size, ns.letter);
  }
}

int ListVehiclesHere(const CVPList* list, int filter, int x, int y) {
  if (!list) return 0;
  int count = 0;
  for (int i = 1; i <= list->GetCount(); ++i) {
    const CGVehicleObj* vehicle = VehicleAt(list, i);
    if (!vehicle || !PassesVehicleFilter(vehicle, filter)) continue;
    // The number grows only for printed vehicles, so skipped slots leave no gaps.
    PrintVehicleLine(vehicle, filter, ++count, x, y);
  }
  return count;
}

CGVehicleObj* GetListedVehicle(const CVPList* list, int filter, int n) {
  if (!list || n < 1) return nullptr;
  int count = 0;
  for (int i = 1; i <= list->GetCount(); ++i) {
    CGVehicleObj* vehicle = VehicleAt(list, i);
    // The count rises only after both checks pass, matching the listing's numbers: with slots A,
    // empty, filtered out, C, n = 2 gives C.
    if (vehicle && PassesVehicleFilter(vehicle, filter) && ++count == n) return vehicle;
  }
  return nullptr;
}

CGVehicleObj* SelectVehicleHere(const CVPList* list, int filter, int x, int y) {
  if (ListVehiclesHere(list, filter, x, y) == 0) {
    PrintMessage("You have no vehicles here!");
    return nullptr;
  }
  PrintMessageInline("Which? ");
  std::int32_t n = 0;
  if (!InputInt(&n)) return nullptr;
  // The same list and filter must be used as for the listing, or the number would name another
  // vehicle; 0 and negative answers give null.
  return GetListedVehicle(list, filter, n);
}
