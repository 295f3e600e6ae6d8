// Space locations: the places in space of "space.dat" (coordinates, kind, name, map), which the space-flight
// command finds by the map it launches from and by the coordinates it warps to.
#include "data/space_locations.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "framework/console.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/token_reader.h"

namespace {

constexpr CLineRules kPlaceLine{LineBlanks::kBlank};
constexpr const char* kNoName = "<NULL>";

struct ListDeleter {
  void operator()(CVPList* list) const { FreeSpaceDefs(list); }
};
using SpaceListPtr = std::unique_ptr<CVPList, ListDeleter>;

// One "E:" line: x y z kind "name" map. Null (silently) when the coordinates or the kind are missing; a name
// or map that is missing leaves an empty name or map 0.
std::unique_ptr<CGSpaceLoc> ReadPlace(const char* text) {
  std::unique_ptr<CGSpaceLoc> place(new (std::nothrow) CGSpaceLoc());
  if (!place) {
    PrintMessage("ERROR (LoadSpaceDefs): Could not create space location");
    return nullptr;
  }
  CLineCursor c(text, kPlaceLine);
  if (!c.S32(&place->x) || !c.S32(&place->y) || !c.S32(&place->z) || !c.U16(&place->kind)) return nullptr;
  std::string name;
  if (c.Quoted(&name)) c.U16(&place->mapID);
  if (name != kNoName) place->name.Set(name.c_str());
  return place;
}

}  // namespace

void InitSpaceLoc(CGSpaceLoc* place) {
  if (place) *place = CGSpaceLoc();
}

void DestroySpaceLoc(CGSpaceLoc* place) {
  if (place) place->name.Reset();
}

CVPList* LoadSpaceDefs(const char* path) {
  PrintDebug("Loading space locations");
  CDataFileReader reader;
  if (!reader.Open(path)) {
    PrintDebug("WARNING: Could not open file: %s", path ? path : "");
    return nullptr;
  }
  // The count is bounded by the reader (0 to 65535) before the list is sized.
  SpaceListPtr list(reader.LoadCreateVPList(0));
  if (!list) {
    PrintMessage("ERROR (LoadSpaceDefs): Could not create list");
    return nullptr;
  }
  int used = 0;
  for (char* token = reader.NextToken(); token && *token; token = reader.NextToken()) {
    if (std::strcmp(token, "E:") != 0) {
      reader.SkipLine();
      continue;
    }
    std::unique_ptr<CGSpaceLoc> place = ReadPlace(reader.ReadRestOfLine());
    if (!place) continue;
    // Places are only ever added, so the first free position is the one after the last place; finding it
    // by a scan would make a long file quadratic.
    if (used == list->GetCount()) {
      PrintMessage("ERROR (LoadSpaceDefs): More places than the list's %d positions", list->GetCount());
      return nullptr;
    }
    list->SetAt(++used, place.release());
  }
  return list.release();
}

CVPList* LoadSpaceDefsFile(int dataSet) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kSpaceDefsFileName);
  return LoadSpaceDefs(path.c_str());
}

void FreeSpaceDefs(CVPList* list) {
  DeleteListItems<CGSpaceLoc>(list);
  delete list;
}

CGSpaceLoc* FindSpaceLocByMap(const CVPList* list, std::uint16_t mapID) {
  if (!list) return nullptr;
  for (int i = 1; i <= list->GetCount(); ++i) {
    auto* place = static_cast<CGSpaceLoc*>(list->Find(i));
    if (place && place->mapID == mapID) return place;
  }
  return nullptr;
}

CGSpaceLoc* FindSpaceLocAt(const CVPList* list, std::int32_t x, std::int32_t y, std::int32_t z) {
  if (!list) return nullptr;
  for (int i = 1; i <= list->GetCount(); ++i) {
    auto* place = static_cast<CGSpaceLoc*>(list->Find(i));
    if (place && place->x == x && place->y == y && place->z == z) return place;
  }
  return nullptr;
}
