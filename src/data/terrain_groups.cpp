// Terrain groups: the numbered lists of tile IDs of "Terrain.dat", so that a rule can ask whether a tile belongs
// to a group.
#include "data/terrain_groups.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/token_reader.h"

namespace {

constexpr CLineRules kGroupLine{LineBlanks::kBlank};

struct ListDeleter {
  void operator()(CVPIList* list) const { FreeTerrainDefs(list); }
};
using GroupListPtr = std::unique_ptr<CVPIList, ListDeleter>;

// The file's faults are for its author and show as debug lines only.
bool Fail(const char* text) {
  PrintDebug("ERROR (LoadTerrainDefs): %s", text);
  return false;
}

// One "TG:" line: the group ID and its tile IDs, in file order. Each word counts as an integer by its leading
// digits and keeps its low 16 bits; a word that gives 0 (no number, one past 32 bits, a multiple of 65536) is
// left out, so a stray word does not end the line.
bool ReadGroupLine(CDataFileReader& reader, std::uint16_t* id, std::uint16_t* tiles, int* count) {
  CLineCursor line(reader.ReadRestOfLine(), kGroupLine);
  std::int64_t value = 0;
  if (line.NumberIn(0, 65535, &value) != RangedNumber::kRead) return Fail("Invalid group ID");
  *id = static_cast<std::uint16_t>(value);
  *count = 0;
  std::string word;
  while (line.Word(&word)) {
    int number = 0;
    if (!ParseIntWord(word, &number) || ToU16(number) == 0) continue;
    if (*count == kMaxTerrainGroupTiles) {
      PrintDebug("ERROR (LoadTerrainDefs): More than %d tile IDs in group %d", kMaxTerrainGroupTiles, *id);
      return false;
    }
    tiles[(*count)++] = ToU16(number);
  }
  if (*count == 0) {
    PrintDebug("ERROR (LoadTerrainDefs): No tile IDs in group %d", *id);
    return false;
  }
  return true;
}

// Stores the group in the slot the ring comes to next, freeing the group it replaces.
bool StoreGroup(CVPIList* list, std::uint16_t id, const std::uint16_t* tiles, int count) {
  const int slot = list->NextCircularSlot();
  if (slot < 0) return Fail("The list has no slots");
  std::unique_ptr<CCountedArray> group(new (std::nothrow) CCountedArray());
  if (!group || !InitCountedArray(group.get(), count, sizeof(std::uint16_t))) return Fail("Could not create group");
  std::memcpy(group->data, tiles, sizeof(std::uint16_t) * static_cast<std::size_t>(count));
  std::unique_ptr<CCountedArray> replaced(static_cast<CCountedArray*>(list->GetAt(slot)));
  if (!list->AddCircular(id, group.get())) {
    static_cast<void>(replaced.release());
    return Fail("Could not add group");
  }
  static_cast<void>(group.release());
  return true;
}

}  // namespace

CVPIList* LoadTerrainDefsFile(int dataSet) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kTerrainDefsFileName);
  return LoadTerrainDefs(path.c_str());
}

CVPIList* LoadTerrainDefs(const char* path) {
  PrintDebug("Loading terrain definitions");
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  GroupListPtr list(reader.LoadCreateVPIList());
  if (!list) {
    Fail("Could not get list");
    return nullptr;
  }
  std::uint16_t tiles[kMaxTerrainGroupTiles];
  for (char* token = reader.NextToken(); token && *token; token = reader.NextToken()) {
    if (std::strcmp(token, "TG:") != 0) {
      reader.SkipLine();
      continue;
    }
    std::uint16_t id = 0;
    int count = 0;
    if (!ReadGroupLine(reader, &id, tiles, &count) || !StoreGroup(list.get(), id, tiles, count)) {
      return nullptr;
    }
  }
  return list.release();
}

void FreeTerrainDefs(CVPIList* groups) { FreeVPIListOfCountedArrays(groups); }

const CCountedArray* GetTerrainGroup(const CVPIList* groups, std::uint16_t groupID) {
  return groups ? static_cast<const CCountedArray*>(groups->GetByID(groupID)) : nullptr;
}
