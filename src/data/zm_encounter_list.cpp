// The zoom-map encounter list: the survivors of zoom battles, kept per map under the encounter's ID and saved
// in the current game as "egsave%d.dat" so that a group met again has only its survivors; also the values a
// zoom-map start hands to its scripts.
#include "data/zm_encounter_list.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/encounter_results.h"
#include "data/save_folders.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/token_reader.h"

namespace {

constexpr CLineRules kZMEncLine{LineBlanks::kBlank};

// ---- Writing ----

// The reader refuses these, so they are never written: a file the engine wrote always reads back whole.
bool IsStorableEntry(std::uint16_t id, const CGZMEncInfo* info) { return info && id != 0 && info->origTotal >= 1; }
bool IsStorablePair(const CGEncSpec* spec) { return spec && spec->creatureID != 0 && spec->amount >= 1; }

void WriteEntry(CCheckedLines& out, std::uint16_t id, const CGZMEncInfo& info) {
  out.EmptyLine();
  out.Line("EI: %u %d", static_cast<unsigned>(id), info.origTotal);
  const CVPList* specs = info.specList;
  if (!specs || specs->GetCount() < 1) return;
  // A list has far fewer slots than the reader's bound; a longer one keeps the pairs that fit.
  const int slots = specs->GetCount() < kMaxEncSpecs ? specs->GetCount() : kMaxEncSpecs;
  out.Line("SL: %d", slots);
  int written = 0;
  for (int position = 1; position <= specs->GetCount() && written < slots; ++position) {
    const auto* spec = static_cast<const CGEncSpec*>(specs->Find(position));
    if (!IsStorablePair(spec)) continue;
    out.Line("E: %u %d", static_cast<unsigned>(spec->creatureID), spec->amount);
    ++written;
  }
}

// ---- Reading ----

struct CPendingEntry {
  std::uint16_t id = 0;
  std::unique_ptr<CGZMEncInfo> info;
};

// The entries read so far, linked into the list once the file has been read. The entry being read is the
// last one; a bad entry is taken out again, and the lines that belong to it are passed over.
struct CZMEncRead {
  std::vector<CPendingEntry> entries;
  // Whether the "SL:" and "E:" lines that follow belong to the last entry (false before any "EI:" and after a
  // dropped one).
  bool current = false;
  int slots = 0;
  // Set once the entry bound has been reported, so the lines past it are dropped quietly.
  bool full = false;
};

void MissingValues(const char* key) { PrintMessage("ERROR (LoadZMEncList): Missing values of %s", key); }

void DropEntry(CZMEncRead& r) {
  r.entries.pop_back();
  r.current = false;
}

void KeyEntry(CZMEncRead& r, CLineCursor& c) {
  r.current = false;
  std::uint16_t id = 0;
  std::int16_t total = 0;
  if (!c.U16(&id) || !c.S16(&total)) return MissingValues("EI:");
  if (id == 0) {
    PrintMessage("ERROR (LoadZMEncList): Invalid list ID 0");
    return;
  }
  if (total < 1) {
    PrintMessage("ERROR (LoadZMEncList): Invalid original total %d", total);
    return;
  }
  if (static_cast<int>(r.entries.size()) >= kMaxZMEncEntriesPerFile) {
    if (!r.full) PrintMessage("ERROR (LoadZMEncList): More than %d entries in one file", kMaxZMEncEntriesPerFile);
    r.full = true;
    return;
  }
  std::unique_ptr<CGZMEncInfo> info(new (std::nothrow) CGZMEncInfo());
  if (!info) {
    PrintMessage("ERROR (LoadZMEncList): Could not create encounter info list");
    return;
  }
  info->origTotal = total;
  r.entries.push_back(CPendingEntry{id, std::move(info)});
  r.current = true;
}

// A bad size drops the whole entry: survivors whose list cannot be read are met afresh.
void KeySpecList(CZMEncRead& r, CLineCursor& c) {
  if (!r.current) return;
  std::int64_t size = 0;
  switch (c.NumberIn(1, kMaxEncSpecs, &size)) {
    case RangedNumber::kNone:
      MissingValues("SL:");
      return DropEntry(r);
    case RangedNumber::kOutOfRange:
      PrintMessage("ERROR (LoadZMEncList): Invalid spec list buffer size %.*s", static_cast<int>(c.Taken().size()),
                   c.Taken().data());
      return DropEntry(r);
    case RangedNumber::kRead:
      break;
  }
  if (size > kMaxZMEncSlotsPerFile - r.slots) {
    PrintMessage("ERROR (LoadZMEncList): More than %d spec slots in one file", kMaxZMEncSlotsPerFile);
    return DropEntry(r);
  }
  r.slots += static_cast<int>(size);
  CGZMEncInfo& info = *r.entries.back().info;
  // A second "SL:" of an entry starts its list again.
  FreeEncSpecList(info.specList);
  info.specList = new (std::nothrow) CVPList();
  if (!info.specList) {
    PrintMessage("ERROR (LoadZMEncList): Could not create spec list");
    return DropEntry(r);
  }
  if (!info.specList->Init(static_cast<int>(size))) {
    PrintMessage("ERROR (LoadZMEncList): Could not init spec list");
    return DropEntry(r);
  }
}

// A bad pair is dropped alone.
void KeySpec(CZMEncRead& r, CLineCursor& c) {
  if (!r.current) return;
  CVPList* specs = r.entries.back().info->specList;
  if (!specs) return;
  std::uint16_t id = 0;
  std::int16_t amount = 0;
  if (!c.U16(&id) || !c.S16(&amount)) return MissingValues("E:");
  if (id == 0) {
    PrintMessage("ERROR (LoadZMEncList): Invalid spec ID 0");
    return;
  }
  if (amount < 1) {
    PrintMessage("ERROR (LoadZMEncList): Invalid spec amount %d", amount);
    return;
  }
  std::unique_ptr<CGEncSpec> spec(new (std::nothrow) CGEncSpec());
  if (!spec) {
    PrintMessage("ERROR (LoadZMEncList): Could not create spec object");
    return;
  }
  spec->creatureID = id;
  spec->amount = amount;
  int position = 0;
  if (!specs->AddFirstFree(&position, spec.get())) {
    PrintMessage("ERROR (LoadZMEncList): Could not add spec object to list");
    return;
  }
  static_cast<void>(spec.release());
}

using Keyword = TKeywordHandlerRow<void (*)(CZMEncRead&, CLineCursor&)>;

constexpr Keyword kKeywords[] = {{"EI:", KeyEntry}, {"SL:", KeySpecList}, {"E:", KeySpec}};

}  // namespace

CGZMEncInfo::~CGZMEncInfo() { DestroyZMEncEntry(this); }

void DestroyZMEncEntry(CGZMEncInfo* info) {
  if (!info) return;
  FreeEncSpecList(info->specList);
  info->specList = nullptr;
}

void FreeZMEncList(CVPILinkedList* list) {
  if (!list) return;
  for (CVPILinkedListNode* node = list->GetHead(); node; node = node->next) {
    delete static_cast<CGZMEncInfo*>(node->data);
  }
  delete list;
}

int RemoveZMEncEntry(CVPILinkedList* list, std::uint16_t encounterID) {
  if (!list) return 0;
  bool found = false;
  delete static_cast<CGZMEncInfo*>(list->Remove(encounterID, &found));
  return found ? 1 : 0;
}

void DebugListZMEncList(const CVPILinkedList* list) {
  PrintMessage("List:");
  if (!list) {
    PrintMessage("Empty");
    return;
  }
  for (const CVPILinkedListNode* node = list->GetHead(); node; node = node->next) {
    const auto* info = static_cast<const CGZMEncInfo*>(node->data);
    if (!info) continue;
    PrintMessage("%u:", static_cast<unsigned>(node->id));
    PrintMessage("Orig Total: %d", info->origTotal);
    DebugListEncSpecs(info->specList);
  }
}

std::string ZMEncSavePathInFolder(const char* folder, std::uint16_t mapID) {
  return JoinPath(folder ? folder : "", "egsave" + std::to_string(mapID) + ".dat");
}

int SaveZMEncListToFolder(const char* folder, std::uint16_t mapID, const CVPILinkedList* list) {
  if (!list) return 1;
  const std::string path = ZMEncSavePathInFolder(folder, mapID);
  return SaveFileReplacing(path.c_str(), "SaveZMEncList", [&](std::FILE* file) {
    CCheckedLines out{file};
    out.Line("%s", kZMEncSaveHeader);
    for (const CVPILinkedListNode* node = list->GetHead(); node && out.ok; node = node->next) {
      const auto* info = static_cast<const CGZMEncInfo*>(node->data);
      if (IsStorableEntry(node->id, info)) WriteEntry(out, node->id, *info);
    }
    return out.ok;
  });
}

int SaveZMEncList(std::uint16_t dataSet, std::uint16_t mapID, const CVPILinkedList* list) {
  return SaveZMEncListToFolder(DefaultSaveDir(dataSet).c_str(), mapID, list);
}

CVPILinkedList* LoadZMEncListFromFolder(const char* folder, std::uint16_t mapID) {
  const std::string path = ZMEncSavePathInFolder(folder, mapID);
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) {
    PrintDebug("Could not open %s", path.c_str());
    return nullptr;
  }
  std::unique_ptr<CVPILinkedList> list(new (std::nothrow) CVPILinkedList());
  if (!list) {
    PrintMessage("ERROR (LoadZMEncList): Could not create encounter list");
    return nullptr;
  }
  CZMEncRead r;
  while (const char* token = reader.NextToken()) {
    const Keyword* row = FindKeywordRow(kKeywords, token);
    if (!row) {
      if (*token) reader.SkipLine();
      continue;
    }
    CLineCursor cursor(reader.ReadRestOfLine(), kZMEncLine);
    row->handler(r, cursor);
    reader.SkipLine();
  }
  for (CPendingEntry& entry : r.entries) {
    if (!list->Add(entry.id, entry.info.get())) {
      PrintMessage(list->GetHead() ? "ERROR (LoadZMEncList): Could not create list entry"
                                   : "ERROR (LoadZMEncList): Could not add list entry");
      continue;
    }
    static_cast<void>(entry.info.release());
  }
  return list.release();
}

CVPILinkedList* LoadZMEncList(std::uint16_t dataSet, std::uint16_t mapID) {
  return LoadZMEncListFromFolder(DefaultSaveDir(dataSet).c_str(), mapID);
}

void ZeroThreeShorts(CGZMStartValues* values) {
  if (values) *values = CGZMStartValues{};
}
