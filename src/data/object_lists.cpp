// Map object lists: the section reader with its IDs and comments, the files a list is read from, and the
// writers of the saved copies.
#include "data/object_lists.h"

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "data/container_entries.h"
#include "data/map_data_files.h"
#include "data/map_game_data.h"
#include "data/object_list_keys.h"
#include "data/save_folders.h"
#include "framework/console.h"
#include "framework/files.h"

namespace {

// Turns one list section of a map file into a CVPList and appends such sections to saved files.
// LoadObjectList picks the kind by its letter, reads the capacity and makes the list; ReadSection
// then hands each line to the kind's key table. The handlers share one CObjectListRead, whose
// current object and nextAutoID carry over from line to line. Until the section has been read to
// its end the list belongs to a local pointer that frees it by kind, so a refused section leaves
// the caller nothing. Saving copies the old bytes first and adds the new section behind them.
constexpr const char* kSectionEndWord = "END";
constexpr const char* kAutoIDKey = "AUTOID:";

const CObjectListKind* const kKinds[] = {&kCreatureListKind, &kLocationListKind, &kItemListKind,
                                         &kVehicleListKind};

const CObjectListKind* FindKind(char letter) {
  for (const CObjectListKind* kind : kKinds) {
    if (kind->letter == letter) return kind;
  }
  return nullptr;
}

// SectionKey('V') gives "VLIST:", the form that SaveObjectListOpenFile writes and IsObjectListKey
// recognises; the three must agree.
std::string SectionKey(char letter) { return std::string(1, letter) + "LIST:"; }

// The list holds untyped pointers, so a half-read list has to be freed through its kind, which
// knows the type of the objects.
struct CListDeleter {
  const CObjectListKind* kind;
  void operator()(CVPList* list) const { kind->freeList(list); }
};
using CListPtr = std::unique_ptr<CVPList, CListDeleter>;

// The capacity from the rest of the key line: 64 when no number stands there.
bool ReadCapacity(CDataFileReader& reader, int* capacity) {
  const char* rest = reader.ReadRestOfLine();
  CLineCursor c(rest ? rest : "", kObjectListLine);
  std::int64_t value = 0;
  switch (c.NumberIn(0, kMaxListCount, &value)) {
    case RangedNumber::kNone:
      *capacity = kDefaultObjectListSize;
      return true;
    case RangedNumber::kRead:
      *capacity = static_cast<int>(value);
      return true;
    // A size outside 0 to kMaxListCount refuses the section and is not clamped, because a smaller
    // list would drop objects that the file names.
    case RangedNumber::kOutOfRange:
      break;
  }
  const std::string taken(c.Taken());
  PrintMessage("ERROR (LoadObjectList): Invalid list size %s", taken.c_str());
  return false;
}

// False ends the whole load. Words without a row are passed over with true, so a section may hold
// keys that this table does not know.
bool HandleKey(CObjectListRead& r, const std::string& word) {
  if (word == kAutoIDKey) {
    const std::string& rest = r.Rest();
    int value = 0;
    // The number may also lower the counter. After "AUTOID: 20" an object given ID 0 goes to
    // position 20 and the counter moves on to 21; a line without a number changes nothing.
    if (CLineCursor(rest, kObjectListLine).IntWord(&value)) r.nextAutoID = value;
    return true;
  }
  const ObjectKeyRow* row = FindKeywordRow(r.kind->keys, r.kind->keyCount, word);
  if (!row) return true;
  // Keys that fill in an object need one placed before them. kSkipWithout ignores such a line,
  // while the other needs refuse the section.
  if (!r.current && row->need != ObjectKeyNeed::kNone) {
    if (row->need == ObjectKeyNeed::kSkipWithout) return true;
    PrintMessage("ERROR (LoadObjectList): %s before the first %s", word.c_str(), r.kind->name);
    return false;
  }
  return row->handler(r, row->param);
}

// The section's lines after its key line, up to "END" or the end of the file.
bool ReadSection(CObjectListRead& r) {
  // The token buffer is reused by the reads that follow; one copy serves every line.
  std::string word;
  for (;;) {
    const char* token = r.reader->NextToken();
    if (!token || !*token) return true;
    word.assign(token);
    // A section cut off before its "END" ends where the next one begins.
    if (word == kSectionEndWord || IsObjectListKey(word.c_str())) return true;
    if (!HandleKey(r, word)) return false;
    // Also drops the values of an unknown key, which would otherwise be read as keys themselves.
    r.reader->SkipLine();
  }
}

// fread gives 0 both at the end of the file and on a read error, so ferror has to tell them apart;
// without it a cut copy would pass for a whole one and replace the file.
bool CopyBytes(std::FILE* from, std::FILE* to) {
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), from)) > 0) {
    if (std::fwrite(buffer, 1, n, to) != n) return false;
  }
  return !std::ferror(from);
}

// A section goes after the bytes the file holds (none when it does not exist), the whole written as one
// replacing save, so the saved copy keeps its head and the sections written before.
int SaveAfterOldBytes(const char* operation, const char* path, const std::function<bool(std::FILE*)>& write) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> old(nullptr, std::fclose);
  if (path && *path && FileExists(path)) {
    old.reset(FOpenChecked(path, "rb"));
    // A file that exists but does not open must stop the save: going on would replace all its
    // sections with the new one alone.
    if (!old) {
      PrintMessage("ERROR (%s): Could not open file: %s", operation, path);
      return 0;
    }
  }
  return SaveFileReplacing(path, operation, [&](std::FILE* file) {
    const bool copied = !old || CopyBytes(old.get(), file);
    // Let go of the old file before the new one takes its name.
    old.reset();
    return copied && write(file);
  });
}

}  // namespace

// Stores a new object at its ID and makes it the one that the following keys fill in. ID 0 takes
// the counter's value; a given ID at or above the counter pushes it past. With the counter at 5,
// ID 9 moves it to 10 and ID 3 leaves it at 5. The object is taken over in every case, by the list
// or by r.dropped.
void PlaceObject(CObjectListRead& r, std::uint16_t givenID, void* obj, void (*free)(void*), std::uint16_t* gameID) {
  // Wider than the 16-bit ID, so 65535 + 1 or a negative AUTOID value reaches the range test
  // unwrapped.
  std::int64_t id = givenID;
  if (id == 0) {
    id = r.nextAutoID++;
  } else if (id >= r.nextAutoID) {
    r.nextAutoID = id + 1;
  }
  // An object refused earlier was kept only while its own lines were being read; it can go now
  // that a new one becomes current.
  r.dropped.reset();
  r.current = obj;
  // The refused object stays current, held by r.dropped, so its remaining lines still go into it
  // and not into the object before it. The load goes on; with capacity 0 this happens to every
  // object.
  if (id < 1 || id > r.list->GetCount()) {
    PrintMessage("ERROR (LoadObjectList): Could not load %s %lld", r.kind->name, static_cast<long long>(id));
    r.dropped = CObjectOwner(obj, free);
    return;
  }
  *gameID = static_cast<std::uint16_t>(id);
  const int position = static_cast<int>(id);
  // r.current already names the new object, so freeing the old one does not leave it pointing at
  // freed memory.
  if (void* old = r.list->Get(position)) {
    PrintMessage("WARNING (LoadObjectList): %s %d given twice; the later one is kept", r.kind->name, position);
    free(old);
  }
  r.list->SetAt(position, obj);
}

bool RefuseNoDefinition() {
  PrintMessage("ERROR: Must define type ID");
  return false;
}

CContainerPtr LoadObjectContainer(CObjectListRead& r) {
  CContainerPtr container = LoadContainerEntries(r.reader);
  if (!container) PrintMessage("ERROR (LoadObjectList): Could not read container");
  return container;
}

int LoadObjectList(CVPList** list, char letter, const char* path) {
  PrintDebug("Loading %c list", letter);
  const CObjectListKind* kind = FindKind(letter);
  if (!list || !kind) {
    PrintMessage("ERROR (LoadObjectList): Invalid parameter(s)");
    return 0;
  }
  CDataFileReader reader;
  if (!path || !reader.Open(path)) {
    PrintDebug("LoadObjectList: Could not open file: %s", path ? path : "");
    return 0;
  }
  if (!reader.GetFile()) {
    PrintDebug("LoadObjectList: Could not get file handle");
    return 0;
  }
  int capacity = 0;
  // A file without the section gives 0 with no error line from here, as callers go on to look in
  // another place.
  if (!reader.SkipToKeyword(SectionKey(letter).c_str()) || !ReadCapacity(reader, &capacity)) return 0;
  CListPtr loaded(new (std::nothrow) CVPList, CListDeleter{kind});
  if (!loaded || !loaded->Init(capacity)) {
    PrintMessage("ERROR (LoadObjectList): Could not create list");
    return 0;
  }
  CObjectListRead r{.reader = &reader, .list = loaded.get(), .kind = kind};
  reader.SkipLine();
  if (!ReadSection(r)) return 0;
  *list = loaded.release();
  return 1;
}

int LoadObjectListFromDataMap(CVPList** list, char letter, std::uint16_t dataSet, std::uint16_t mapId) {
  return LoadObjectList(list, letter, DataMapPath(dataSet, mapId).c_str());
}

int LoadObjectListFromDataFile(CVPList** list, char letter, std::uint16_t dataSet, const char* name) {
  const std::string path = DataFilePath("LoadObjectListFromDataFile", dataSet, name);
  // An empty path is a refused name, so no file is opened for it.
  return path.empty() ? 0 : LoadObjectList(list, letter, path.c_str());
}

int LoadObjectListFromFolder(CVPList** list, char letter, const char* folder, std::uint16_t mapId) {
  if (!folder || !*folder) return 0;
  return LoadObjectList(list, letter, MapSavePathInFolder(folder, mapId).c_str());
}

int LoadObjectListFromDefault(CVPList** list, char letter, std::uint16_t dataSet, std::uint16_t mapId) {
  return LoadObjectListFromFolder(list, letter, DefaultSaveDir(dataSet).c_str(), mapId);
}

int LoadObjectListFromBuffer(CVPList** list, char letter, std::uint16_t group, std::uint16_t mapId) {
  return LoadObjectListFromFolder(list, letter, BufferSaveDir(group).c_str(), mapId);
}

// Replaces the whole file, so sections already saved in it are lost: call this before the sections
// are added, not between them.
int CreateOLSaveFile(const char* path) {
  PrintDebug("Creating map save file: %s", path ? path : "");
  return SaveFileReplacing(path, "CreateOLSaveFile",
                           [](std::FILE* file) { return std::fprintf(file, "%s\n", kMapGameDataHeader) >= 0; });
}

int CreateOLSaveFileInFolder(const char* folder, std::uint16_t mapId) {
  return CreateOLSaveFile(MapSavePathInFolder(folder, mapId).c_str());
}

int CreateOLBufferFile(std::uint16_t group, std::uint16_t mapId) {
  return CreateOLSaveFileInFolder(BufferSaveDir(group).c_str(), mapId);
}

// Passes each object's position as its ID, so gaps survive a reload. A list of capacity 64 with
// objects at 2 and 5 writes the key line with 64, those two objects with their IDs, and "END".
int SaveObjectListOpenFile(std::FILE* file, const CVPList* list, char letter) {
  const CObjectListKind* kind = FindKind(letter);
  if (!file || !list || !kind) return 0;
  if (std::fprintf(file, "%cLIST: %d\n", letter, list->GetCount()) < 0) return 0;
  for (int i = 1; kind->write && i <= list->GetCount(); ++i) {
    const void* obj = list->Get(i);
    if (obj && !kind->write(file, obj, i)) return 0;
  }
  // The writes may so far have reached only the stream's buffer; the flush makes a full disk show
  // up here as 0.
  return std::fprintf(file, "%s\n", kSectionEndWord) >= 0 && std::fflush(file) == 0 && !std::ferror(file) ? 1 : 0;
}

int SaveObjectList(const char* path, const CVPList* list, char letter) {
  PrintDebug("Saving %c list", letter);
  if (!list) return 1;
  // Tested before the file is touched; the section writer would refuse the letter too, but without
  // an error line.
  if (!FindKind(letter)) {
    PrintMessage("ERROR (SaveObjectList): Invalid list kind %d", static_cast<int>(letter));
    return 0;
  }
  return SaveAfterOldBytes("SaveObjectList", path,
                           [&](std::FILE* file) { return SaveObjectListOpenFile(file, list, letter) != 0; });
}

int SaveObjectListToFolder(const CVPList* list, char letter, const char* folder, std::uint16_t mapId) {
  return SaveObjectList(MapSavePathInFolder(folder, mapId).c_str(), list, letter);
}

int SaveObjectListToDefault(const CVPList* list, char letter, std::uint16_t dataSet, std::uint16_t mapId) {
  return SaveObjectListToFolder(list, letter, DefaultSaveDir(dataSet).c_str(), mapId);
}

int SaveObjectListToBuffer(const CVPList* list, char letter, std::uint16_t group, std::uint16_t mapId) {
  return SaveObjectListToFolder(list, letter, BufferSaveDir(group).c_str(), mapId);
}

// The letter must be the one the list was loaded with, since it alone decides as which type the
// objects are destroyed.
void FreeObjectList(CVPList* list, char letter) {
  if (const CObjectListKind* kind = FindKind(letter)) {
    kind->freeList(list);
  } else {
    delete list;
  }
}
