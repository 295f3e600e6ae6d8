// The revert list's undo: one row per kind of change with its table, its delete and its restore steps.
#include "data/revert_list.h"

#include "framework/console.h"

namespace {

using Params = CGTCRevParams;
using Entry = CGTCRevEntry;

// A step's failure line reads "Could not <word> <kind name>[ ID] <ID>".
struct Step {
  const char* word;
  bool namesID;
};
constexpr Step kFindStep{"find", true};
constexpr Step kGetStep{"get", false};
constexpr Step kDeleteStep{"delete", false};
constexpr Step kRemoveStep{"remove", false};
constexpr Step kReplaceStep{"replace", false};

// The undo of one kind. Restore runs find, get, remove and replace in that order; a null step is not one of
// the kind's. find gives the slot the later steps work on; remove empties it and destroys the object in it.
struct KindRow {
  std::uint8_t kind;
  const char* name;       // in the failure lines
  const char* tableName;  // "Missing <table name> param"
  bool (*hasTable)(const Params&);
  int (*deleteID)(const Params&, const Entry&);
  // Only a failed delete of a frame or a tile counts: the other deletes answer 0 for an ID already gone.
  bool deleteChecked;
  // Whether the entry holds an object of the kind to put back.
  bool (*savedFits)(const CTCRevSaved&);
  int (*find)(const Params&, const Entry&, int* slot);
  int (*get)(const Params&, const Entry&, int slot);
  int (*remove)(const Params&, int slot);
  Step removeStep;
  // Takes the saved object on success only.
  int (*replace)(const Params&, Entry&, int slot);
};

template <class Saved>
bool SavedFits(const CTCRevSaved& saved) {
  const Saved* object = std::get_if<Saved>(&saved);
  return object && *object;
}

// The saved object; savedFits has been asked first.
template <class Saved>
Saved& SavedOf(Entry& e) {
  return *std::get_if<Saved>(&e.saved);
}

// --- 1 frame: cell blocks of the overhead display's frame set. ---

bool HasFrames(const Params& p) { return p.frameSet != nullptr; }
int FrameDelete(const Params& p, const Entry& e) { return p.frameSet->Remove(e.id, 1); }
int FrameFind(const Params& p, const Entry& e, int* slot) { return p.frameSet->FindIDIndex(e.id, slot); }
int FrameRemove(const Params& p, int slot) { return p.frameSet->RemoveAt(slot, 1); }
int FrameReplace(const Params& p, Entry& e, int slot) {
  CTCRevSavedBlock& block = SavedOf<CTCRevSavedBlock>(e);
  if (!p.frameSet->SetAt(slot, e.id, block.get())) return 0;
  static_cast<void>(block.release());
  return 1;
}

// --- 2 tile ---

bool HasTiles(const Params& p) { return p.tileSet != nullptr; }
int TileDelete(const Params& p, const Entry& e) { return p.tileSet->Remove(e.id, 1); }
int TileFind(const Params& p, const Entry& e, int* slot) { return p.tileSet->FindIDIndex(e.id, slot); }
int TileRemove(const Params& p, int slot) { return p.tileSet->RemoveAt(slot, 1); }
int TileReplace(const Params& p, Entry& e, int slot) {
  CTCRevSavedTile& tile = SavedOf<CTCRevSavedTile>(e);
  if (!p.tileSet->SetAt(slot, e.id, tile.get())) return 0;
  static_cast<void>(tile.release());
  return 1;
}

// The sound set and the vector rings find a slot by ID and get its object alike.
template <class Set>
int FindInRing(Set* set, const Entry& e, int* slot) {
  return set->FindPos(e.id, slot);
}
template <class Set>
int GetInRing(Set* set, int slot) {
  return set->GetAt(slot) != nullptr;
}

// --- 3 sound: the scenario's sound set. Each slot and each entry holding a sound is one holder of it, so a
// sound leaving a slot is destroyed only when no other slot (an alias) and no entry still holds it. ---

bool HasSounds(const Params& p) { return p.soundSet != nullptr; }
// Takes the ID's aliases with it, so no ID goes on playing a sound the undo took out.
int SoundDelete(const Params& p, const Entry& e) { return DeleteSoundByID(p.soundSet, e.id); }
int SoundFind(const Params& p, const Entry& e, int* slot) { return FindInRing(p.soundSet, e, slot); }
int SoundGet(const Params& p, const Entry&, int slot) { return GetInRing(p.soundSet, slot); }
int SoundRemove(const Params& p, int slot) {
  CWaveSound* old = static_cast<CWaveSound*>(p.soundSet->GetAt(slot));
  if (!p.soundSet->RemoveAt(slot)) return 0;
  ReleaseSound(old);  // the slot's hold
  return 1;
}
int SoundReplace(const Params& p, Entry& e, int slot) {
  CTCRevSavedSound& sound = SavedOf<CTCRevSavedSound>(e);
  if (!p.soundSet->SetAt(slot, e.id, sound.get())) return 0;
  HoldSound(sound.get());  // the slot's hold, taken before the entry gives up its own
  sound.reset();
  return 1;
}

// --- 4 and 5: definitions by list position. The list's own replace and remove discard the definition they
// let go of, so one an object still holds lives on until it is released. ---

bool HasCreatureDefs(const Params& p) { return p.creatureDefs != nullptr; }
bool HasNPCDefs(const Params& p) { return p.npcDefs != nullptr; }
int CreatureDelete(const Params& p, const Entry& e) { return RemoveCreatureDef(p.creatureDefs, e.id); }
int NPCDelete(const Params& p, const Entry& e) { return RemoveNPCDef(p.npcDefs, e.id); }
int CreatureGet(const Params& p, const Entry& e, int) { return GetCreatureDef(p.creatureDefs, e.id) != nullptr; }
int NPCGet(const Params& p, const Entry& e, int) { return GetNPCDef(p.npcDefs, e.id) != nullptr; }

template <class Saved>
int ReplaceDef(CVPList* list, Entry& e) {
  Saved& def = SavedOf<Saved>(e);
  if (!ReplaceDefAt(list, e.id, def.get())) return 0;
  static_cast<void>(def.release());
  return 1;
}
int CreatureReplace(const Params& p, Entry& e, int) { return ReplaceDef<CTCRevSavedCreatureDef>(p.creatureDefs, e); }
int NPCReplace(const Params& p, Entry& e, int) { return ReplaceDef<CTCRevSavedNPCDef>(p.npcDefs, e); }

// --- 6 and 7: the first-person display's vector frames and vector tiles. ---

template <class Set>
int RemoveFromRing(Set* set, int slot) {
  // Released rather than removed, so an empty slot (nothing to destroy) fails as the get would.
  return set->ReleaseAt(slot) != nullptr;
}
template <class Saved, class Set>
int ReplaceInRing(Set* set, Entry& e, int slot) {
  return set->SetAt(slot, e.id, &SavedOf<Saved>(e));
}

bool HasVFrames(const Params& p) { return p.vFrameSet != nullptr; }
int VFrameDelete(const Params& p, const Entry& e) { return DeleteVFrameByID(p.vFrameSet, e.id); }
int VFrameFind(const Params& p, const Entry& e, int* slot) { return FindInRing(p.vFrameSet, e, slot); }
int VFrameGet(const Params& p, const Entry&, int slot) { return GetInRing(p.vFrameSet, slot); }
int VFrameRemove(const Params& p, int slot) { return RemoveFromRing(p.vFrameSet, slot); }
int VFrameReplace(const Params& p, Entry& e, int slot) {
  return ReplaceInRing<CTCRevSavedVFrame>(p.vFrameSet, e, slot);
}

bool HasVTiles(const Params& p) { return p.vTileSet != nullptr; }
int VTileDelete(const Params& p, const Entry& e) { return DeleteVTileByID(p.vTileSet, e.id); }
int VTileFind(const Params& p, const Entry& e, int* slot) { return FindInRing(p.vTileSet, e, slot); }
int VTileGet(const Params& p, const Entry&, int slot) { return GetInRing(p.vTileSet, slot); }
int VTileRemove(const Params& p, int slot) { return RemoveFromRing(p.vTileSet, slot); }
int VTileReplace(const Params& p, Entry& e, int slot) { return ReplaceInRing<CTCRevSavedVTile>(p.vTileSet, e, slot); }

constexpr KindRow kKinds[] = {
    {kTCRevFrame, "frame", "frameset", HasFrames, FrameDelete, true, SavedFits<CTCRevSavedBlock>, FrameFind, nullptr,
     FrameRemove, kDeleteStep, FrameReplace},
    {kTCRevTile, "tile", "tileset", HasTiles, TileDelete, true, SavedFits<CTCRevSavedTile>, TileFind, nullptr,
     TileRemove, kDeleteStep, TileReplace},
    {kTCRevSound, "sound", "soundset", HasSounds, SoundDelete, false, SavedFits<CTCRevSavedSound>, SoundFind,
     SoundGet, SoundRemove, kRemoveStep, SoundReplace},
    {kTCRevCreatureDef, "creature def", "creature defs", HasCreatureDefs, CreatureDelete, false,
     SavedFits<CTCRevSavedCreatureDef>, nullptr, CreatureGet, nullptr, kRemoveStep, CreatureReplace},
    {kTCRevNPCDef, "NPC def", "NPC defs", HasNPCDefs, NPCDelete, false, SavedFits<CTCRevSavedNPCDef>, nullptr,
     NPCGet, nullptr, kRemoveStep, NPCReplace},
    {kTCRevVFrame, "vector frame", "vector frameset", HasVFrames, VFrameDelete, false, SavedFits<CTCRevSavedVFrame>,
     VFrameFind, VFrameGet, VFrameRemove, kRemoveStep, VFrameReplace},
    {kTCRevVTile, "vector tile", "vector tileset", HasVTiles, VTileDelete, false, SavedFits<CTCRevSavedVTile>,
     VTileFind, VTileGet, VTileRemove, kRemoveStep, VTileReplace},
};

const KindRow* FindKind(std::uint8_t kind) {
  for (const KindRow& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

void PrintStepFailure(const KindRow& row, const Step& step, const Entry& e) {
  PrintMessage("ERROR (ProcessTCRevList): Could not %s %s%s %d", step.word, row.name, step.namesID ? " ID" : "",
               e.id);
}

// A failed step leaves the steps after it undone and destroys the saved object. Without a saved object of the
// kind nothing is touched: the object in place stays rather than leave the slot empty.
bool Restore(const KindRow& row, const Params& p, Entry& e) {
  const Step* failed = nullptr;
  int slot = -1;
  if (!row.savedFits(e.saved)) {
    failed = &kReplaceStep;
  } else if (row.find && !row.find(p, e, &slot)) {
    failed = &kFindStep;
  } else if (row.get && !row.get(p, e, slot)) {
    failed = &kGetStep;
  } else if (row.remove && !row.remove(p, slot)) {
    failed = &row.removeStep;
  } else if (!row.replace(p, e, slot)) {
    failed = &kReplaceStep;
  }
  if (!failed) return true;
  PrintStepFailure(row, *failed, e);
  e.saved = std::monostate();
  return false;
}

bool Undo(const KindRow& row, const Params& p, Entry& e) {
  if (e.revertType == kTCRevDelete) {
    if (row.deleteID(p, e) || !row.deleteChecked) return true;
    PrintStepFailure(row, kDeleteStep, e);
    return false;
  }
  if (e.revertType == kTCRevRestore) return Restore(row, p, e);
  PrintMessage("ERROR (ProcessTCRevList): Unsupported reverse type %d for %s %d", e.revertType, row.name, e.id);
  return false;
}

}  // namespace

void InitTCRevEntry(CGTCRevEntry* entry) {
  if (entry) *entry = CGTCRevEntry();
}

void InitTCRevParams(CGTCRevParams* params) {
  if (params) *params = CGTCRevParams();
}

int AddTCRevEntry(CVPList* list, std::unique_ptr<CGTCRevEntry>* entry) {
  if (!list || !entry || !*entry) return 0;
  int last = list->GetCount();
  while (last >= 1 && !list->Find(last)) --last;
  if (last == list->GetCount() && !list->Resize(last + kTCRevListGrowth)) return 0;
  if (!list->SetAt(last + 1, entry->get())) return 0;
  static_cast<void>(entry->release());
  return 1;
}

int ProcessTCRevList(CVPList* list, const CGTCRevParams* params) {
  if (!list) {
    PrintMessage("ERROR (ProcessTCRevList): Missing list parameter");
    return 0;
  }
  const CGTCRevParams none;
  const CGTCRevParams& p = params ? *params : none;
  int result = 1;
  for (int position = list->GetCount(); position >= 1; --position) {
    std::unique_ptr<CGTCRevEntry> entry(static_cast<CGTCRevEntry*>(list->Find(position)));
    if (!entry) continue;
    const KindRow* row = FindKind(entry->kind);
    if (row && !row->hasTable(p)) {
      PrintMessage("ERROR (ProcessTCRevList): Missing %s param", row->tableName);
      result = 0;
      static_cast<void>(entry.release());  // stays in the list untouched
      continue;
    }
    if (!row) {
      PrintMessage("ERROR (ProcessTCRevList): Unsupported type %d for ID %d", entry->kind, entry->id);
      result = 0;
    } else if (!Undo(*row, p, *entry)) {
      result = 0;
    }
    list->SetAt(position, nullptr);
  }
  return result;
}

void FreeTCRevList(CVPList* list) {
  if (!list) return;
  for (int position = 1; position <= list->GetCount(); ++position) {
    delete static_cast<CGTCRevEntry*>(list->Find(position));
  }
  delete list;
}
