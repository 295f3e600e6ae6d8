// Choosing a vehicle near a position: the numbered listing with each vehicle's offset, and the question.
#pragma once

#include "data/map_objects.h"
#include "framework/pointer_lists.h"

// Vehicle filters: vehicles whose definition has hit points, vehicles whose definition holds cargo; any other
// value passes every vehicle.
constexpr int kVehicleFilterHP = 1;
constexpr int kVehicleFilterCargo = 2;

// Whether the vehicle passes the filter.
bool PassesVehicleFilter(const CGVehicleObj* vehicle, int filter);
// One listing line: "number: name", the hit points or the cargo the filter names, and the offset from (x, y) as
// east or west and south or north (a zero offset counts as west or north).
void PrintVehicleLine(const CGVehicleObj* vehicle, int filter, int number, int x, int y);

// Prints the vehicles of the list (a CVPList of CGVehicleObj, empty slots skipped) that pass the filter,
// numbered from 1, with their offset from (x, y); how many it printed.
int ListVehiclesHere(const CVPList* list, int filter, int x, int y);
// The n-th (from 1) vehicle that passes the filter, in list order; none when absent.
CGVehicleObj* GetListedVehicle(const CVPList* list, int filter, int n);
// Lists, asks for a number and gives the chosen vehicle; none for no vehicles, an empty answer or a number
// that names none.
CGVehicleObj* SelectVehicleHere(const CVPList* list, int filter, int x, int y);
