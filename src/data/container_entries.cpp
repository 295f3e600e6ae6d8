// The container block (a vehicle's cargo, a container item's content) and the item entries inventories share.
#include "data/container_entries.h"

#include <cstring>
#include <memory>
#include <new>
#include <variant>

#include "data/vehicle_obj_lines.h"
#include "framework/console.h"
#include "framework/line_cursor.h"

namespace {

// Turns item records into text lines and back, for a container and for a bare item list. Loading
// runs from LoadContainerEntries, which takes the weight, to LoadLLInventoryOpenFile, which sends
// entry lines to LoadLLInventoryEntry and other words through a keyword table that fills the last
// item read. Saving mirrors it: SaveContainerEntries, SaveLLInventoryEntries, then
// SaveInventoryEntry for each item. The order of lines carries meaning, since a secondary line
// belongs to the entry before it, so both directions must change together.
constexpr CLineRules kEntryLine{LineBlanks::kBlank};

bool Put(std::FILE* file, const char* text) { return std::fputs(text, file) != EOF; }

// "CHARGES:" and its value.
bool LoadCharges(std::FILE* file, CGItemObj* item) {
  const char* line = ReadLineOpenFile(file);
  if (!line) return false;
  CLineCursor c(line, kEntryLine);
  return c.U16(&item->charges);
}

// "V:": the item's vehicle, replacing (and freeing) one read before. An item that holds a container or a
// table cannot be a vehicle item, and its object is kept.
bool LoadItemVehicle(std::FILE* file, CGItemObj* item) {
  auto* held = std::get_if<std::unique_ptr<CGVehicleObj>>(&item->attached);
  if (!held && !std::holds_alternative<std::monostate>(item->attached)) {
    PrintMessage("ERROR (LoadInventorySecEntries): Item %d holds another object; no vehicle for it",
                 item->defID);
    return false;
  }
  // Read into a local first, so a line that fails leaves the vehicle already attached in place.
  std::unique_ptr<CGVehicleObj> vehicle;
  if (!LoadVehicleObjLine(file, &vehicle)) return false;
  item->attached = std::move(vehicle);
  return true;
}

bool LoadItemVehicleName(std::FILE* file, CGItemObj* item) {
  // Without a vehicle the line fails, so "V:" has to come before "VNAME:", the order
  // SaveInventoryEntry writes them in.
  CGVehicleObj* vehicle = GetItemObjVehicle(item);
  return vehicle && LoadVehicleNameLine(file, vehicle);
}

bool LoadSecCheck(std::FILE*, CGItemObj* item) {
  item->itemFlags |= kItemObjFlagSecCheck;
  return true;
}

struct CSecEntryRow {
  const char* word;
  bool (*load)(std::FILE* file, CGItemObj* item);
};

// Words are compared whole, colon included; "SECCHECK" has none because it carries no value. A new
// secondary line needs a row here and its writing in SaveInventoryEntry.
constexpr CSecEntryRow kSecEntryRows[] = {
    {"CHARGES:", LoadCharges},
    {"V:", LoadItemVehicle},
    {"VNAME:", LoadItemVehicleName},
    {"SECCHECK", LoadSecCheck},
};

const CSecEntryRow* FindSecEntry(const char* word) {
  for (const CSecEntryRow& row : kSecEntryRows) {
    if (std::strcmp(row.word, word) == 0) return &row;
  }
  return nullptr;
}

// The vehicle an entry's lines carry: that of a VEHICLE item (or of an item not yet bound to a definition).
const CGVehicleObj* EntryVehicle(const CGItemObj* item) {
  if (item->def && item->def->kind != kItemTypeVehicle) return nullptr;
  return GetItemObjVehicle(item);
}

// Charges equal to the definition's come back from it when the item is bound, so only others are written.
bool HasOwnCharges(const CGItemObj* item) {
  // With 5 charges in the definition, an item with 5 writes no line and one with 3 writes
  // "CHARGES: 3".
  return item->charges != 0 && (!item->def || item->charges != item->def->charges);
}

}  // namespace

int ParseInventoryEntry(const char* text, CGItemObj* item) {
  if (!text || !item) return 0;
  CLineCursor c(text, kEntryLine);
  if (!c.U16(&item->gameID)) return 0;
  // The count tells how far the text went: "12 340 5" gives 3, "12 340" gives 2.
  // LoadLLInventoryEntry refuses only 0, so an entry may leave out its quantity.
  if (!c.U16(&item->defID)) return 1;
  return c.S32(&item->quantity) ? 3 : 2;
}

int SaveInventoryEntry(int* lineOpen, std::FILE* file, const CGItemObj* item) {
  if (!lineOpen || !file || !item) return 0;
  bool ok = Put(file, *lineOpen ? "; " : "INVEX: ");
  *lineOpen = 1;
  ok = ok && std::fprintf(file, "%d %d %d", item->gameID, item->defID, item->quantity) >= 0;
  // Each secondary line stands after a line end of its own.
  auto secondary = [&] {
    *lineOpen = 0;
    // Secondary lines also end themselves, so two in a row have an empty line between them:
    // "CHARGES: 3", nothing, "SECCHECK". With the line marked closed, the next entry starts with
    // "INVEX: ".
    return Put(file, "\n");
  };
  if (ok && HasOwnCharges(item)) ok = secondary() && std::fprintf(file, "CHARGES: %d\n", item->charges) >= 0;
  // After a failed write the pointer is null, which skips the block and keeps ok false.
  if (const CGVehicleObj* vehicle = ok ? EntryVehicle(item) : nullptr) {
    ok = secondary() && SaveVehicleObjLine(file, vehicle);
    if (ok && IsSavableVehicleName(vehicle)) {
      ok = secondary() && SaveVehicleNameLine(file, vehicle);
    } else if (ok) {
      // Writes nothing: prints why an own name stays out.
      ok = SaveVehicleNameLine(file, vehicle) != 0;
    }
  }
  if (ok && (item->itemFlags & kItemObjFlagSecCheck)) ok = secondary() && Put(file, "SECCHECK\n");
  return ok ? 1 : 0;
}

int LoadInventorySecEntries(const char* word, std::FILE* file, CGItemObj* last) {
  const CSecEntryRow* row = word ? FindSecEntry(word) : nullptr;
  // Tested before the other arguments, so an unknown word passes even when no item has been read
  // yet.
  if (!row) return 1;
  if (!file || !last || !row->load(file, last)) {
    PrintMessage("ERROR (LoadInventorySecEntries): Failed");
    return 0;
  }
  return 1;
}

CContainerPtr LoadContainerEntries(CDataFileReader* reader) {
  if (!reader) {
    PrintMessage("ERROR (LoadContainerEntries): Missing loader object");
    return nullptr;
  }
  CContainerPtr container(new (std::nothrow) CIContainer);
  if (!container) {
    PrintMessage("ERROR (LoadContainerEntries): Could not create object");
    return nullptr;
  }
  if (!container->Init()) {
    PrintMessage("ERROR (LoadContainerEntries): Could not init object");
    return nullptr;
  }
  std::FILE* file = reader->GetFile();
  // The check for a number on this line comes first, so a missing weight fails before ReadInt is
  // called.
  if (!file || !NumberFollowsOnLineOpenFile(file) || !reader->ReadInt(&container->weight)) {
    PrintMessage("ERROR (LoadContainerEntries): Could not read weight");
    return nullptr;
  }
  if (!LoadLLInventoryOpenFile(reader, container->items.get())) return nullptr;
  return container;
}

int SaveContainerEntries(std::FILE* file, const CIContainer* container) {
  if (!file) {
    PrintMessage("ERROR (SaveContainerEntries): Missing parameter (file handle)");
    return 0;
  }
  if (!container) {
    PrintMessage("ERROR (SaveContainerEntries): Missing parameter (container object)");
    return 0;
  }
  // No line end here: the first entry continues this line, as in "INV: 50; 3 20 1".
  if (std::fprintf(file, "INV: %d", container->weight) < 0) return 0;
  return SaveLLInventoryEntries(file, container->items.get());
}

int LoadLLInventoryOpenFile(CDataFileReader* reader, CVPLinkedList* list) {
  if (!reader) {
    PrintMessage("ERROR (LoadLLInventoryOpenFile): Missing parameter (loader object)");
    return 0;
  }
  if (!list) {
    PrintMessage("ERROR (LoadLLInventoryOpenFile): Missing parameter (inventory list)");
    return 0;
  }
  if (!reader->GetFile()) {
    PrintMessage("ERROR (LoadLLInventoryOpenFile): File not opened");
    return 0;
  }
  CVPLinkedListNode* current = list->GetTail();
  CGItemObj* last = nullptr;
  // The entries after the weight have no keyword of their own, so they are read before the first
  // token is.
  if (!LoadLLInventoryEntry(reader->GetFile(), list, &last, &current)) return 0;
  for (;;) {
    const char* token = reader->NextToken();
    if (!token || token[0] == '\0') {
      PrintMessage("ERROR (LoadLLInventoryOpenFile): The item list ends without %s", kContainerEndWord);
      return 0;
    }
    if (std::strcmp(token, kContainerEndWord) == 0) return 1;
    std::FILE* file = reader->GetFile();
    // An "INVEX:" line without entries clears last, so a secondary line right after it fails
    // instead of changing an earlier item.
    const int ok = std::strcmp(token, "INVEX:") == 0 ? LoadLLInventoryEntry(file, list, &last, &current)
                                                     : LoadInventorySecEntries(token, file, last);
    if (!ok) return 0;
    // Drops what is left of the line, so the values after an ignored word are not taken for
    // keywords.
    reader->SkipLine();
  }
}

int LoadLLInventoryEntry(std::FILE* file, CVPLinkedList* list, CGItemObj** last, CVPLinkedListNode** current) {
  const char* missing = !file      ? "file handle"
                        : !list    ? "inventory list"
                        : !last    ? "last item pointer"
                        : !current ? "current node pointer"
                                   : nullptr;
  if (missing) {
    PrintMessage("ERROR (LoadLLInventoryEntry): Missing parameter (%s)", missing);
    return 0;
  }
  // Handed to *last only after the whole line has succeeded, so each failure below leaves the
  // caller with none.
  CGItemObj* lineLast = nullptr;
  *last = nullptr;
  while (const char* text = ReadListEntryOpenFile(file)) {
    std::unique_ptr<CGItemObj> item(new (std::nothrow) CGItemObj);
    if (!item) {
      PrintMessage("ERROR (LoadLLInventoryEntry): Could not create object");
      return 0;
    }
    if (ParseInventoryEntry(text, item.get()) == 0) {
      PrintMessage("ERROR (LoadLLInventoryEntry): Invalid syntax: %s", text);
      return 0;
    }
    if (item->defID == 0) {
      PrintMessage("ERROR (LoadLLInventoryEntry): Must define type ID");
      return 0;
    }
    CVPLinkedListNode* node = list->AddPos(item.get(), *current);
    if (!node) {
      PrintMessage("ERROR (LoadLLInventoryEntry): Could not add item to list");
      return 0;
    }
    // The item is released only once a node holds it; before that, an early return frees it.
    // Moving *current on keeps file order: after a tail A, entries B and C give A, B, C, where a
    // fixed position would give A, C, B.
    lineLast = item.release();
    *current = node;
  }
  *last = lineLast;
  return 1;
}

int SaveLLInventoryEntries(std::FILE* file, const CVPLinkedList* list) {
  if (!file) return 0;
  // Starts open because the caller has already written the weight on this line.
  int lineOpen = 1;
  bool ok = true;
  for (const CVPLinkedListNode* node = list ? list->GetHead() : nullptr; ok && node; node = node->next) {
    if (node->data) ok = SaveInventoryEntry(&lineOpen, file, static_cast<const CGItemObj*>(node->data)) != 0;
  }
  // Still open only when the last entry had no secondary line, or nothing was written; otherwise
  // the line has ended already. Either way "END" starts a line of its own.
  if (ok && lineOpen) ok = Put(file, "\n");
  return ok && std::fprintf(file, "%s\n", kContainerEndWord) >= 0 ? 1 : 0;
}
