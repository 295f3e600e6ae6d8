// The stacking-order blocks of one object list: which cells are recorded, and the walk of a cell's stack.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct CGameMapState;
class CQMap;
class CVPList;

// The file's keys: a cell, then its entries from the top down.
constexpr const char* kQMapStackKey = "STACK:";
constexpr const char* kQMapStackEntryKey = "E:";

// The handles of a cell's stack from the top down (none for a cell without a record); false for a chain that
// names a missing node or runs longer than any pool.
bool GetQMapStackHandles(CQMap& qmap, int x, int y, std::vector<std::uint16_t>* handles);

// Writes "STACK:" and its "E:" lines for each cell whose top object is an object of the list (kind
// kObjectKindCreature ... kObjectKindItem) on the map, creatures with a temporary definition left out, with
// another entry below it. 1 ok; 0 for a missing file, list or index, a bad kind, a broken stack or a failed
// write.
int SaveQMapStackList(const CGameMapState& game, std::FILE* file, const CVPList* list, int kind);
