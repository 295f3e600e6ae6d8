// The object definitions file: one section of creatures, NPCs, locations, vehicles or items per load.
#include "data/objdefs_loader.h"

#include <cstring>
#include <new>
#include <string>

#include "data/objdefs_reader.h"
#include "framework/console.h"
#include "framework/path.h"
#include "framework/token_reader.h"

namespace {

const CObjDefsSection* FindSection(char kind) {
  static const CObjDefsSection* const kSections[] = {&kCreatureSection, &kNPCSection, &kLocationSection,
                                                     &kVehicleSection, &kItemSection};
  for (const CObjDefsSection* section : kSections) {
    if (section->kind == kind) return section;
  }
  return nullptr;
}

}  // namespace

int LoadCreateDefsFile(CVPList** out, char kind, const char* path) {
  const CObjDefsSection* section = FindSection(kind);
  if (!out || !section) {
    PrintMessage("ERROR (LoadCreateDefs): Unknown definition kind %d", static_cast<int>(kind));
    return 0;
  }
  PrintDebug("Loading %c definitions", kind);
  CDataFileReader data;
  if (!data.Open(path)) {
    PrintMessage("WARNING (loading defs %c): Could not open file: %s", kind, path ? path : "");
    return 0;
  }
  char keyword[8];
  std::snprintf(keyword, sizeof keyword, "%cLIST:", kind);
  // The count sizes the list: refused outside the range of 16-bit IDs. A count of 0 is a section with no
  // definitions (a scenario without vehicles), an empty list.
  std::int32_t count = 0;
  if (!data.SkipToKeyword(keyword) || !data.ReadListCount("LoadCreateDefs", &count)) return 0;
  CVPList* list = new (std::nothrow) CVPList();
  if (!list || !list->Init(count)) {
    delete list;
    return 0;
  }
  CObjDefsReader reader(data.GetFile(), list);
  if (!ReadDefKeywords(reader, section->keywords, static_cast<std::size_t>(section->count), "END")) {
    FreeCreatureDefList(list);
    return 0;
  }
  *out = list;
  return 1;
}

int LoadCreateDefs(CVPList** out, char kind, int dataSet) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kObjDefsFileName);
  return LoadCreateDefsFile(out, kind, path.c_str());
}
