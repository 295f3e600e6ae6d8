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
// the kind's. find gives the slot the later steps work on. A table that owns its objects destroys the one a
// slot held when replace stores over it, so only the sound set, whose slots are holders instead, has a
// remove step: it lets go of the slot's hold on the old sound.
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

// The steps, each keyed on the member of the parameters that holds its table.

template <auto Table>
bool Has(const Params& p) {
  return p.*Table != nullptr;
}

// The frame and tile sets: a delete frees what it takes out.
template <auto Table>
int IDSetDelete(const Params& p, const Entry& e) {
  return (p.*Table)->Remove(e.id, 1);
}
template <auto Table>
int IDSetFind(const Params& p, const Entry& e, int* slot) {
  return (p.*Table)->FindIDIndex(e.id, slot);
}

// The other tables delete by ID through their own free functions.
template <auto Table, auto DeleteID>
int DeleteByID(const Params& p, const Entry& e) {
  return DeleteID(p.*Table, e.id);
}

// The sound set and the vector rings find a slot by ID and get its object alike.
template <auto Table>
int RingFind(const Params& p, const Entry& e, int* slot) {
  return (p.*Table)->FindPos(e.id, slot);
}
template <auto Table>
int RingGet(const Params& p, const Entry&, int slot) {
  return (p.*Table)->GetAt(slot) != nullptr;
}

// Definitions go by list position, which needs no slot.
template <auto Table, auto GetDef>
int DefGet(const Params& p, const Entry& e, int) {
  return GetDef(p.*Table, e.id) != nullptr;
}

// A table that took the saved object (a raw pointer) owns it from then on; one that refused it leaves it saved.
template <class Saved>
int HandOver(Saved& saved, int taken) {
  if (taken) static_cast<void>(saved.release());
  return taken;
}
template <auto Table, class Saved>
int IDSetReplace(const Params& p, Entry& e, int slot) {
  Saved& saved = SavedOf<Saved>(e);
  return HandOver(saved, (p.*Table)->SetAt(slot, e.id, saved.get()));
}
// The list's own replace discards the definition it lets go of, so one an object still holds lives on until
// it is released.
template <auto Table, class Saved>
int DefReplace(const Params& p, Entry& e, int) {
  Saved& saved = SavedOf<Saved>(e);
  return HandOver(saved, ReplaceDefAt(p.*Table, e.id, saved.get()));
}
// The rings take the owning pointer itself.
template <auto Table, class Saved>
int RingReplace(const Params& p, Entry& e, int slot) {
  return (p.*Table)->SetAt(slot, e.id, &SavedOf<Saved>(e));
}

// The sound set: each slot and each entry holding a sound is one holder of it, so a sound leaving a slot is
// destroyed only when no other slot (an alias) and no entry still holds it.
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

constexpr auto kFrames = &Params::frameSet;
constexpr auto kTiles = &Params::tileSet;
constexpr auto kSounds = &Params::soundSet;
constexpr auto kCreatures = &Params::creatureDefs;
constexpr auto kNPCs = &Params::npcDefs;
constexpr auto kVFrames = &Params::vFrameSet;
constexpr auto kVTiles = &Params::vTileSet;

// A sound's delete takes the ID's aliases with it, so no ID goes on playing a sound the undo took out; the
// definitions' deletes, like their replace, never free one under a holder.
constexpr KindRow kKinds[] = {
    {kTCRevFrame, "frame", "frameset", Has<kFrames>, IDSetDelete<kFrames>, true, SavedFits<CTCRevSavedBlock>,
     IDSetFind<kFrames>, nullptr, nullptr, IDSetReplace<kFrames, CTCRevSavedBlock>},
    {kTCRevTile, "tile", "tileset", Has<kTiles>, IDSetDelete<kTiles>, true, SavedFits<CTCRevSavedTile>,
     IDSetFind<kTiles>, nullptr, nullptr, IDSetReplace<kTiles, CTCRevSavedTile>},
    {kTCRevSound, "sound", "soundset", Has<kSounds>, DeleteByID<kSounds, DeleteSoundByID>, false,
     SavedFits<CTCRevSavedSound>, RingFind<kSounds>, RingGet<kSounds>, SoundRemove, SoundReplace},
    {kTCRevCreatureDef, "creature def", "creature defs", Has<kCreatures>, DeleteByID<kCreatures, RemoveCreatureDef>,
     false, SavedFits<CTCRevSavedCreatureDef>, nullptr, DefGet<kCreatures, GetCreatureDef>, nullptr,
     DefReplace<kCreatures, CTCRevSavedCreatureDef>},
    {kTCRevNPCDef, "NPC def", "NPC defs", Has<kNPCs>, DeleteByID<kNPCs, RemoveNPCDef>, false,
     SavedFits<CTCRevSavedNPCDef>, nullptr, DefGet<kNPCs, GetNPCDef>, nullptr, DefReplace<kNPCs, CTCRevSavedNPCDef>},
    {kTCRevVFrame, "vector frame", "vector frameset", Has<kVFrames>, DeleteByID<kVFrames, DeleteVFrameByID>, false,
     SavedFits<CTCRevSavedVFrame>, RingFind<kVFrames>, RingGet<kVFrames>, nullptr,
     RingReplace<kVFrames, CTCRevSavedVFrame>},
    {kTCRevVTile, "vector tile", "vector tileset", Has<kVTiles>, DeleteByID<kVTiles, DeleteVTileByID>, false,
     SavedFits<CTCRevSavedVTile>, RingFind<kVTiles>, RingGet<kVTiles>, nullptr,
     RingReplace<kVTiles, CTCRevSavedVTile>},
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
    failed = &kRemoveStep;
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
