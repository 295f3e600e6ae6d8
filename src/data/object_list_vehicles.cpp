// Map object lists: the vehicle section's keys and the vehicle's saved lines, with its cargo.
#include <iterator>
#include <memory>
#include <string>

#include "data/container_entries.h"
#include "data/item_container.h"
#include "data/object_list_keys.h"
#include "data/vehicle_obj_lines.h"
#include "framework/files.h"

namespace {

using V = CGVehicleObj;

// A map list names its vehicles with its own key, not the one of a carried vehicle.
constexpr const char* kListVehicleNameKey = "NAME";

// "V: ID def x y hp": the vehicle entry the character file and carried vehicles share.
bool KeyVehicle(CObjectListRead& r, int) {
  std::unique_ptr<V> obj;
  // The line reader refuses a vehicle without a definition with its own error line.
  if (!LoadVehicleObjLine(r.File(), &obj)) return false;
  const std::uint16_t id = obj->gameID;
  PlaceObject(r, id, std::move(obj));
  return true;
}

bool KeyCargo(CObjectListRead& r, int) {
  V* obj = Current<V>(r);
  if (obj->cargo) {
    PrintMessage("ERROR (LoadObjectList): Object reference already in use");
    return false;
  }
  obj->cargo = LoadObjectContainer(r);
  return obj->cargo != nullptr;
}

constexpr ObjectKeyNeed kEntry = ObjectKeyNeed::kNone;
constexpr ObjectKeyNeed kObject = ObjectKeyNeed::kFailWithout;

const ObjectKeyRow kVehicleKeys[] = {
    {"V:", KeyVehicle, 0, kEntry},
    {"VDEFENDER:", KeyShort<V, &V::defender>, 0, kObject},
    {"INV:", KeyCargo, 0, kObject},
    {"AMMO:", KeyShort<V, &V::ammo>, 0, kObject},
    {"NAME:", KeyText<V, &V::ownName>, 0, kObject},
};

// A definition without a cargo hold has no use for cargo; one not bound yet cannot say, so the cargo is kept.
bool HoldsCargo(const V& v) {
  const CGVehicleDef* def = v.def.get();
  return v.cargo && (!def || def->cargoCapacity != 0);
}

bool WriteVehicle(std::FILE* file, const void* object, int id) {
  const V& v = *static_cast<const V*>(object);
  if (!SaveVehicleObjLine(file, &v, static_cast<std::uint16_t>(id))) return false;
  CCheckedLines out{file};
  if (v.defender) out.Line("VDEFENDER: %d", v.defender);
  if (out.ok && HoldsCargo(v) && !SaveContainerEntries(file, v.cargo.get())) return false;
  if (v.ammo) out.Line("AMMO: %d", v.ammo);
  return out.ok && SaveVehicleNameLine(file, &v, kListVehicleNameKey);
}

}  // namespace

const CObjectListKind kVehicleListKind{'V', "vehicle", kVehicleKeys, std::size(kVehicleKeys), FreeVehicleObjList,
                                       WriteVehicle};
