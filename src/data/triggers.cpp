// Triggers: scripts bound to cells and zones of a map, read from its trigger list file "triglist%d.dat".
#include "data/triggers.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "data/qmap.h"
#include "framework/console.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/text_chars.h"
#include "framework/token_reader.h"
#include "graphics/tile_set.h"

namespace {

// A value line is already cut to the reader's line buffer; its values are separated by blanks.
constexpr CLineRules kTriggerLine{LineBlanks::kBlank};
// Trigger IDs are 16-bit and ID 0 marks a free slot, so automatic IDs run from 1 to this.
constexpr int kMaxTriggerID = 65535;

CLineCursor Cursor(std::string_view value) { return CLineCursor(value, kTriggerLine); }

// The trigger IDs of every cell, so a load that fails can put back what its "P:" lines changed.
class CCellTriggers {
 public:
  void Take(const CQMap* qmap) {
    if (!qmap) return;
    qmap->GetQMapSize(&width_, &height_);
    ids_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) ids_[Index(x, y)] = qmap->GetQMapTrigger(x, y);
    }
  }
  void Restore(CQMap* qmap) const {
    if (!qmap) return;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const std::uint16_t id = ids_[Index(x, y)];
        if (qmap->GetQMapTrigger(x, y) != id) qmap->SetQMapTriggers(id, x, y, -1, -1);
      }
    }
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }
  std::vector<std::uint16_t> ids_;
  int width_ = 0;
  int height_ = 0;
};

struct CTriggerRead {
  CDataFileReader* reader;
  int dataSet;
  CQMap* qmap;
  // Null when the caller asked for no zones.
  CVPList** zonesWanted;
  CTriggerListPtr list{};
  CTriggerZoneListPtr zones{};
  // The trigger of the last "T:" line (owned by the list) and its ID.
  CGTrigger* current = nullptr;
  std::uint16_t currentID = 0;
  int nextAutoID = 1;
  bool failed = false;
  bool ended = false;
};

// What follows a key: nothing; its line, read even when empty ("T:" alone makes a trigger); a value, without
// which the key changes nothing and is passed over; a script program; a file name to read at this point.
enum class KeyValue { kAlone, kLine, kValue, kFile, kInclude };
using KeyHandler = void (*)(CTriggerRead& read, std::string_view value, int param);
using TriggerKeyRow = TKeywordHandlerRow<KeyHandler, KeyValue>;

void Fail(CTriggerRead& r) { r.failed = true; }

// Flag and value keys act on the current trigger.
CGTrigger* Current(CTriggerRead& r) {
  if (!r.current) PrintMessage("ERROR (Trigger loader): Trigger not created");
  return r.current;
}

// A "LIST:" count: 0 to kMaxListCount; anything else fails the load.
bool ReadListSize(std::string_view value, int* size) {
  CLineCursor c = Cursor(value);
  std::int64_t n = 0;
  switch (c.NumberIn(0, kMaxListCount, &n)) {
    case RangedNumber::kRead:
      *size = static_cast<int>(n);
      return true;
    case RangedNumber::kOutOfRange:
      PrintMessage("ERROR (Trigger loader): Invalid list size %.*s", static_cast<int>(c.Taken().size()),
                   c.Taken().data());
      return false;
    case RangedNumber::kNone:
      break;
  }
  PrintMessage("ERROR (Trigger loader): Missing list size");
  return false;
}

void MakeList(CTriggerRead& r, std::string_view value, int) {
  // A second list would drop the triggers already read into the first.
  if (r.list) {
    PrintMessage("ERROR (Trigger loader): List already created");
    return;
  }
  int size = 0;
  if (!ReadListSize(value, &size)) return Fail(r);
  CTriggerListPtr list(new (std::nothrow) CVPIList());
  if (!list || !list->Init(size, 0)) {
    PrintMessage("ERROR (Trigger loader): Could not create list of %d triggers", size);
    return Fail(r);
  }
  r.list = std::move(list);
}

void MakeZoneList(CTriggerRead& r, std::string_view value, int) {
  if (!r.zonesWanted) {
    PrintMessage("ERROR (Trigger loader): Missing zone trigger param");
    return;
  }
  if (r.zones) {
    PrintMessage("ERROR (Trigger loader): Zone list already created");
    return;
  }
  int size = 0;
  if (!ReadListSize(value, &size)) return Fail(r);
  CTriggerZoneListPtr zones(new (std::nothrow) CVPList());
  if (!zones || !zones->Init(size)) {
    PrintMessage("ERROR (Trigger loader): Could not create list of %d zones", size);
    return Fail(r);
  }
  r.zones = std::move(zones);
}

// ID 0 takes the next automatic ID; an explicit ID at or above it moves it past that ID. 0 when no ID is left.
std::uint16_t AssignID(CTriggerRead& r, std::uint16_t id) {
  if (id == 0) {
    if (r.nextAutoID > kMaxTriggerID) return 0;
    id = static_cast<std::uint16_t>(r.nextAutoID++);
  } else if (id >= r.nextAutoID) {
    r.nextAutoID = id + 1;
  }
  return id;
}

void NewTrigger(CTriggerRead& r, std::string_view value, int) {
  if (!r.list) {
    PrintMessage("ERROR (Trigger loader): List not created");
    return;
  }
  CLineCursor c = Cursor(value);
  std::uint16_t id = 0;
  std::uint16_t script = 0;
  std::uint16_t once = 0;
  if (c.U16(&id) && c.U16(&script)) c.U16(&once);
  r.current = nullptr;
  r.currentID = 0;
  id = AssignID(r, id);
  if (id == 0) {
    PrintMessage("ERROR (Trigger loader): No automatic trigger ID left");
    return;
  }
  std::unique_ptr<CGTrigger> trigger(new (std::nothrow) CGTrigger());
  if (!trigger) {
    PrintMessage("ERROR (Trigger loader): Could not add trigger ID %d", id);
    return Fail(r);
  }
  if (once) trigger->flags |= kTriggerFlagOnce;
  if (script) {
    trigger->program.reset(LoadScriptFileByNumber(r.dataSet, script));
    if (!trigger->program)
      PrintMessage("ERROR (Trigger loader): Could not load external script %d (trigger %d)", script, id);
  }
  if (!r.list->AddFirstFree(id, trigger.get())) {
    PrintMessage("ERROR (Trigger loader): Could not add trigger ID %d", id);
    return Fail(r);
  }
  r.current = trigger.release();
  r.currentID = id;
}

void SetPositions(CTriggerRead& r, std::string_view value, int) {
  if (!Current(r)) return;
  if (!r.qmap) {
    PrintMessage("ERROR (Trigger loader): Invalid quality map preventing setting position");
    return;
  }
  CLineCursor c = Cursor(value);
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t x1 = -1;
  std::int32_t y1 = -1;
  if (!c.S32(&x0) || !c.S32(&y0)) {
    PrintMessage("ERROR (Trigger loader): Must provide x,y pair (trigger %d)", r.currentID);
    return;
  }
  if (c.S32(&x1)) c.S32(&y1);
  if (!r.qmap->SetQMapTriggers(r.currentID, x0, y0, x1, y1))
    PrintMessage("ERROR (Trigger loader): Failed to set triggers into qmap (trigger %d)", r.currentID);
}

// The program follows the key in the file. It is read even without a current trigger, so that its lines are
// never taken for keys of the trigger file (its "END" would end the file).
void ReadInternalScript(CTriggerRead& r, std::string_view, int) {
  std::unique_ptr<CScriptProgram, CScriptProgramDeleter> program(
      LoadScriptProgram(r.reader->GetFile(), r.dataSet));
  if (!Current(r)) return;
  if (!program) {
    PrintMessage("ERROR (Trigger loader): Could not load internal script (trigger %d)", r.currentID);
    return;
  }
  r.current->program = std::move(program);
}

void SetFlags(CTriggerRead& r, std::string_view, int flags) {
  if (CGTrigger* t = Current(r)) t->flags |= static_cast<std::uint8_t>(flags);
}

void SetMoreFlags(CTriggerRead& r, std::string_view, int flags) {
  if (CGTrigger* t = Current(r)) t->moreFlags |= static_cast<std::uint8_t>(flags);
}

void SetRedraw(CTriggerRead& r, std::string_view value, int) {
  if (CGTrigger* t = Current(r)) Cursor(value).U8(&t->redraw);
}

void SetScriptFlag(CTriggerRead& r, std::string_view value, int) {
  if (CGTrigger* t = Current(r)) Cursor(value).U8(&t->scriptFlag);
}

// A terrain keyword, or a number.
void SetTerrainCap(CTriggerRead& r, std::string_view value, int) {
  if (CGTrigger* t = Current(r))
    t->terrainCap = static_cast<std::int16_t>(ParseTerrainKeyword(Cursor(value).Word().c_str()));
}

void SetNPCTerrain(CTriggerRead& r, std::string_view value, int) {
  if (CGTrigger* t = Current(r))
    t->npcTerrain = static_cast<std::int16_t>(ParseTerrainKeyword(Cursor(value).Word().c_str()));
}

void NewZone(CTriggerRead& r, std::string_view value, int) {
  if (!r.zones) {
    PrintMessage("ERROR (Trigger loader): Zone list not created");
    return;
  }
  if (!Current(r)) return;
  CGTriggerZone zone;
  zone.triggerID = static_cast<std::int16_t>(r.currentID);
  CLineCursor c = Cursor(value);
  if (c.Word() == "ALL") {
    if (!r.qmap) {
      PrintMessage("ERROR (Trigger loader): Invalid quality map preventing setting zone (trigger %d)",
                   r.currentID);
      return;
    }
    int width = 0;
    int height = 0;
    r.qmap->GetQMapSize(&width, &height);
    zone.x1 = static_cast<std::int16_t>(width - 1);
    zone.y1 = static_cast<std::int16_t>(height - 1);
  } else {
    c = Cursor(value);
    if (!c.S16(&zone.x0) || !c.S16(&zone.y0) || !c.S16(&zone.x1) || !c.S16(&zone.y1)) {
      PrintMessage("ERROR (Trigger loader): Missing params (trigger %d)", r.currentID);
      return;
    }
  }
  std::unique_ptr<CGTriggerZone> made(new (std::nothrow) CGTriggerZone(zone));
  int position = 0;
  if (!made || !r.zones->AddFirstFree(&position, made.get())) {
    PrintMessage("ERROR (Trigger loader): Could not add zone (trigger %d)", r.currentID);
    return Fail(r);
  }
  made.release();
}

// 0 would make the next automatic ID mark a free slot.
void SetAutoID(CTriggerRead& r, std::string_view value, int) {
  CLineCursor c = Cursor(value);
  std::int64_t id = 0;
  if (c.NumberIn(1, kMaxTriggerID, &id) == RangedNumber::kRead) {
    r.nextAutoID = static_cast<int>(id);
  } else {
    PrintMessage("ERROR (Trigger loader): Invalid automatic ID %s", Cursor(value).Word().c_str());
  }
}

// The named file of the data set's folder is read at this point; the reader refuses a name outside it.
void IncludeFile(CTriggerRead& r, std::string_view value, int) {
  r.reader->Include(DataSetFolder(r.dataSet).c_str(), Cursor(value).Word().c_str());
}

// Ends the whole load, also from an included file.
void EndFile(CTriggerRead& r, std::string_view, int) { r.ended = true; }

constexpr KeyValue kAlone = KeyValue::kAlone;
constexpr KeyValue kLine = KeyValue::kLine;
constexpr KeyValue kValue = KeyValue::kValue;

const TriggerKeyRow kTriggerKeys[] = {
    {"LIST:", MakeList, 0, kLine},
    {"T:", NewTrigger, 0, kLine},
    {"P:", SetPositions, 0, kLine},
    {"SCRIPT:", ReadInternalScript, 0, KeyValue::kFile},
    {"ONCE", SetFlags, kTriggerFlagOnce, kAlone},
    {"REMOVE", SetFlags, kTriggerFlagRemove, kAlone},
    {"NOINCAP", SetFlags, kTriggerFlagNoIncap, kAlone},
    {"MOVEONLY", SetFlags, kTriggerFlagMoveOnly, kAlone},
    {"IMMEDIATE", SetFlags, kTriggerFlagImmediate, kAlone},
    {"DONE", SetFlags, kTriggerFlagOnce | kTriggerFlagDone, kAlone},
    {"NODARK", SetMoreFlags, kTriggerMoreFlagNoDark, kAlone},
    {"REDRAW:", SetRedraw, 0, kValue},
    {"TCAP:", SetTerrainCap, 0, kValue},
    {"NPCTERRAIN:", SetNPCTerrain, 0, kValue},
    {"SFLAG:", SetScriptFlag, 0, kValue},
    {"ZLIST:", MakeZoneList, 0, kLine},
    {"ZONE:", NewZone, 0, kLine},
    {"AUTOID:", SetAutoID, 0, kValue},
    {"INCLUDE:", IncludeFile, 0, KeyValue::kInclude},
    {"END", EndFile, 0, kAlone},
};

void ReadKeys(CTriggerRead& r) {
  while (!r.failed && !r.ended) {
    const char* token = r.reader->NextToken();
    if (!token) break;
    const TriggerKeyRow* row = FindKeywordRow(kTriggerKeys, token);
    if (!row) {
      if (*token) r.reader->SkipLine();
      continue;
    }
    std::string value;
    if (row->need != KeyValue::kAlone && row->need != KeyValue::kFile) {
      const char* rest = r.reader->ReadRestOfLine();
      if (rest) value = rest;
      if (row->need != KeyValue::kLine && IsAllBlank(value)) {
        r.reader->SkipLine();
        continue;
      }
    }
    // An include hands the reader another file, so its own line is finished first.
    if (row->need == KeyValue::kInclude) r.reader->SkipLine();
    row->handler(r, value, row->param);
    if (row->need != KeyValue::kInclude && !r.ended) r.reader->SkipLine();
  }
}

}  // namespace

void InitTrigger(CGTrigger* trigger) {
  if (trigger) *trigger = CGTrigger();
}

void DestroyTrigger(CGTrigger* trigger) {
  if (trigger) trigger->program.reset();
}

void InitTriggerZone(CGTriggerZone* zone) {
  if (zone) *zone = CGTriggerZone();
}

CVPIList* LoadTriggerList(const char* path, int dataSet, CQMap* qmap, CVPList** zones) {
  CDataFileReader reader;
  if (!path || !reader.Open(path)) {
    PrintMessage("ERROR (Trigger loader): Could not open file \"%s\"", path ? path : "");
    return nullptr;
  }
  if (!reader.GetFile()) {
    PrintMessage("ERROR (Trigger loader): Could not get file handle");
    return nullptr;
  }
  CCellTriggers before;
  before.Take(qmap);
  CTriggerRead read{.reader = &reader, .dataSet = dataSet, .qmap = qmap, .zonesWanted = zones};
  ReadKeys(read);
  if (read.failed) {
    before.Restore(qmap);
    return nullptr;
  }
  // A file without "LIST:" has no triggers to give.
  if (!read.list) {
    PrintMessage("ERROR (Trigger loader): List not created");
    before.Restore(qmap);
    return nullptr;
  }
  if (zones) *zones = read.zones.release();
  return read.list.release();
}

CVPIList* LoadTriggerListFile(int dataSet, std::uint16_t listNumber, CQMap* qmap, CVPList** zones) {
  char name[32];
  std::snprintf(name, sizeof(name), kTriggerListFilePattern, static_cast<unsigned>(listNumber));
  const std::string path = JoinPath(DataSetFolder(dataSet), name);
  return LoadTriggerList(path.c_str(), dataSet, qmap, zones);
}

void FreeTriggerList(CVPIList* list) {
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) delete static_cast<CGTrigger*>(list->GetAt(i));
  delete list;
}

void FreeTriggerZoneList(CVPList* list) {
  if (!list) return;
  for (int i = 1; i <= list->GetCount(); ++i) delete static_cast<CGTriggerZone*>(list->Get(i));
  delete list;
}

CGTrigger* GetTriggerAt(const CVPIList* list, int index) {
  if (!list || index < 0 || index >= list->GetCount()) return nullptr;
  return static_cast<CGTrigger*>(list->GetAt(index));
}

CGTrigger* GetTriggerByID(const CVPIList* list, std::uint16_t id) {
  if (!list || id == 0) return nullptr;
  return static_cast<CGTrigger*>(list->GetByID(id));
}

CGTriggerZone* GetTriggerZone(const CVPList* list, int position) {
  if (!list || position < 1 || position > list->GetCount()) return nullptr;
  return static_cast<CGTriggerZone*>(list->Get(position));
}
