// The object definitions file: one section of creatures, NPCs, locations, vehicles or items per load.
#pragma once

#include "framework/pointer_lists.h"

constexpr const char* kObjDefsFileName = "objdefs.dat";

// Bounds of one load, far beyond any real scenario, so that a small file cannot make the loader hold gigabytes:
// the ID ranges of all powers together (a "POWER-IDRANGES:" line of a few bytes asks for up to 65535), and the
// records kept aside until the load ends (replaced or unlisted definitions, replaced powers, offers and spells).
constexpr int kMaxDefRanges = 1 << 20;
constexpr int kMaxKeptDefRecords = 1 << 18;

// Reads the section of kind ('C', 'N', 'L', 'V' or 'I') of "DATA<dataSet>/objdefs.dat" into a new definition
// list (free it with the kind's Free...DefList). 1 with the list in *out, or 0 with *out untouched.
int LoadCreateDefs(CVPList** out, char kind, int dataSet);
// The same from a file given by path.
int LoadCreateDefsFile(CVPList** out, char kind, const char* path);
