// The vehicle entry and vehicle name lines: a vehicle object in a character file, an item or a map file.
#include "data/vehicle_obj_lines.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/console.h"
#include "framework/line_cursor.h"
#include "framework/token_reader.h"

namespace {

constexpr CLineRules kVehicleLine{LineBlanks::kBlank};

// The quoted-text reader answers this text with no text at all.
constexpr const char* kNoNameText = "<NULL>";

// The values of a "V:" line into a new object; null (with the error line) when the line has no definition ID.
std::unique_ptr<CGVehicleObj> ReadVehicleObj(std::FILE* file) {
  const char* line = ReadLineOpenFile(file);
  if (!line) {
    PrintMessage("ERROR (LoadVehicleObjLine): Missing values");
    return nullptr;
  }
  std::unique_ptr<CGVehicleObj> vehicle(new (std::nothrow) CGVehicleObj);
  if (!vehicle) {
    PrintMessage("ERROR (LoadVehicleObjLine): Could not create object");
    return nullptr;
  }
  InitVehicleObj(vehicle.get());
  CLineCursor c(line, kVehicleLine);
  // x and y are written signed and read as 16-bit patterns, so -1 comes back as -1.
  std::uint16_t x = static_cast<std::uint16_t>(vehicle->x);
  std::uint16_t y = static_cast<std::uint16_t>(vehicle->y);
  (void)(c.U16(&vehicle->gameID) && c.U16(&vehicle->defID) && c.U16(&x) && c.U16(&y) && c.U16(&vehicle->hp));
  vehicle->x = static_cast<std::int16_t>(x);
  vehicle->y = static_cast<std::int16_t>(y);
  if (vehicle->defID == 0) {
    PrintMessage("ERROR: Must define type ID");
    return nullptr;
  }
  return vehicle;
}

}  // namespace

int LoadVehicleObjLine(std::FILE* file, std::unique_ptr<CGVehicleObj>* target) {
  if (!file || !target) return 0;
  std::unique_ptr<CGVehicleObj> vehicle = ReadVehicleObj(file);
  if (!vehicle) return 0;
  *target = std::move(vehicle);
  return 1;
}

int LoadVehicleObjLine(std::FILE* file, CGVehicleObj** target) {
  if (!file || !target) return 0;
  std::unique_ptr<CGVehicleObj> vehicle = ReadVehicleObj(file);
  if (!vehicle) return 0;
  if (*target) {
    DestroyVehicleObj(*target);
    delete *target;
  }
  *target = vehicle.release();
  return 1;
}

int SaveVehicleObjLine(std::FILE* file, const CGVehicleObj* vehicle) {
  return vehicle ? SaveVehicleObjLine(file, vehicle, vehicle->gameID) : 0;
}

int SaveVehicleObjLine(std::FILE* file, const CGVehicleObj* vehicle, std::uint16_t gameID) {
  if (!file || !vehicle) return 0;
  return std::fprintf(file, "V: %d %d %d %d %d\n", gameID, vehicle->defID, vehicle->x, vehicle->y, vehicle->hp) >= 0
             ? 1
             : 0;
}

int LoadVehicleNameLine(std::FILE* file, CGVehicleObj* vehicle) {
  if (!file || !vehicle) return 0;
  char* name = ReadQuotedStringOpenFile(file);
  if (!name) return 0;
  const bool set = vehicle->ownName.Set(name);
  std::free(name);
  return set ? 1 : 0;
}

bool IsSavableVehicleName(const CGVehicleObj* vehicle) {
  const char* name = vehicle ? vehicle->ownName.get() : nullptr;
  return name && name[0] != '\0' && !std::strpbrk(name, "\"\n") && std::strcmp(name, kNoNameText) != 0;
}

int SaveVehicleNameLine(std::FILE* file, const CGVehicleObj* vehicle, const char* key) {
  if (!file || !vehicle || !key) return 0;
  const char* name = vehicle->ownName.get();
  if (!name || name[0] == '\0') return 1;
  if (!IsSavableVehicleName(vehicle)) {
    PrintMessage("ERROR (SaveVehicleNameLine): The name %s cannot be saved", name);
    return 1;
  }
  return std::fprintf(file, "%s: \"%s\"\n", key, name) >= 0 ? 1 : 0;
}
