// The vehicle entry and vehicle name lines: a vehicle object in a character file, an item or a map file.
#pragma once

#include <cstdio>
#include <memory>

#include "data/map_objects.h"

// Reads "game ID, definition ID, x, y, hit points" from the rest of the line (the line end is left unread);
// values missing at the end keep a new object's values. On success the new object replaces *target (the old
// one is freed); on failure *target is left as it was. Binding to the definition is the caller's.
int LoadVehicleObjLine(std::FILE* file, std::unique_ptr<CGVehicleObj>* target);
// The same for a record's own pointer: the replaced object is destroyed and deleted.
int LoadVehicleObjLine(std::FILE* file, CGVehicleObj** target);
// "V: %d %d %d %d %d" and the line end; 1, 0 for no file or vehicle or a failed write.
int SaveVehicleObjLine(std::FILE* file, const CGVehicleObj* vehicle);
// The same under another game ID (a map list writes its position).
int SaveVehicleObjLine(std::FILE* file, const CGVehicleObj* vehicle, std::uint16_t gameID);

// The text between double quotes after the "VNAME:" key becomes the vehicle's own name; 0 (name unchanged)
// when there is no vehicle or no quoted, non-empty text.
int LoadVehicleNameLine(std::FILE* file, CGVehicleObj* vehicle);
// Whether the vehicle has an own name that the name line can carry and read back: not empty, no double quote
// or line end in it, and not the text that reads as no name.
bool IsSavableVehicleName(const CGVehicleObj* vehicle);
// "<key>: \"%s\"" and the line end when the name is savable: "VNAME" where the vehicle rides in a character
// file or an item, "NAME" in a map's vehicle list. A vehicle without an own name writes nothing; an own name
// that would not read back is refused with an error line and not written; both give 1. 0 for no file or
// vehicle or a failed write.
constexpr const char* kVehicleNameKey = "VNAME";
int SaveVehicleNameLine(std::FILE* file, const CGVehicleObj* vehicle, const char* key = kVehicleNameKey);
