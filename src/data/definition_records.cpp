// Definition records: the templates of creatures, NPCs, locations, vehicles and items, and their sub-records.
#include "data/definition_records.h"

#include <cstring>
#include <new>

#include "data/definition_list.h"
#include "framework/rules_helpers.h"

namespace {

// Shared by all creature definitions and null until SetPCRecordDeleter is called; FreeOwnedPC
// checks for that before calling it.
CPCRecordDeleter g_pcDeleter = nullptr;

// Ends the definition's link to its character record, destroying the record only if the definition
// owns it. Pointer and owner flag are cleared in every case, so a second call does nothing; the
// other flags stay, as in defFlags 6 becoming 2.
void FreeOwnedPC(CGCreatureDef* def) {
  if (def->pc && (def->defFlags & kDefFlagOwnsPC) && g_pcDeleter) g_pcDeleter(def->pc);
  def->pc = nullptr;
  def->defFlags = static_cast<std::uint8_t>(def->defFlags & ~kDefFlagOwnsPC);
}

void FreeDefList(CVPList* list) {
  if (!list) return;
  for (int id = 1; id <= list->GetCount(); ++id) {
    CGDef* def = static_cast<CGDef*>(list->Get(id));
    if (!def) continue;
    // The slot is emptied first, so the list never points at a definition that DiscardDef has
    // deleted.
    list->SetAt(id, nullptr);
    DiscardDef(def);
  }
  delete list;
}

int RemoveDef(CVPList* list, std::uint16_t id) {
  CGDef* def = GetDefAt(list, id);
  // A null list already gave a null def above, so list is valid here.
  if (!def || !list->SetAt(id, nullptr)) return 0;
  DiscardDef(def);
  return 1;
}

}  // namespace

CDefText& CDefText::operator=(const CDefText& other) {
  if (this != &other) Set(other.get());
  return *this;
}

bool CDefText::Set(const char* text) {
  // Setting the text to its own pointer must stop here, because the reset below would free the
  // characters before they are copied.
  if (text == get() && text) return true;
  text_.reset();
  if (!text) return true;
  std::size_t length = 0;
  while (text[length] && length < static_cast<std::size_t>(kMaxDefTextLength)) ++length;
  // The length is counted with each "\r" included, so the buffer can be larger than the stored
  // text: "ab\r" allocates 4 bytes and stores "ab" with its null. An empty text is stored as "",
  // which still counts as having a text, unlike null.
  std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
  if (!copy) return false;
  std::size_t n = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] != '\r') copy[n++] = text[i];
  }
  copy[n] = '\0';
  text_ = std::move(copy);
  return true;
}

// The upper limit is what the 16-bit rangeCount can hold. The old list and count are replaced only
// after the allocation succeeds, so a failure leaves both as they were.
bool CGPower::AllocRanges(int count) {
  if (count < 1 || count > 65535) return false;
  std::unique_ptr<CGIDRange[]> list(new (std::nothrow) CGIDRange[static_cast<std::size_t>(count)]());
  if (!list) return false;
  ranges = std::move(list);
  rangeCount = static_cast<std::uint16_t>(count);
  return true;
}

CGCreatureDef::~CGCreatureDef() { FreeOwnedPC(this); }

int SetDefName(CGDef* def, const char* text) {
  if (!def) return 0;
  return def->name.Set(text) ? 1 : 0;
}

void InitCreatureDef(CGCreatureDef* def) {
  if (!def) return;
  // Must precede the assignment, which overwrites pc and the owner flag and would lose an owned
  // record. The hold count survives the reset, because assigning CDefHolds changes nothing.
  FreeOwnedPC(def);
  *def = CGCreatureDef();
}

void InitNPCDef(CGNPCDef* def) {
  if (!def) return;
  *def = CGNPCDef();
}

void DestroyCreatureDef(CGCreatureDef* def) { delete def; }
void DestroyNPCDef(CGNPCDef* def) { delete def; }
void DestroyLocationDef(CGLocationDef* def) { delete def; }
void DestroyVehicleDef(CGVehicleDef* def) { delete def; }
void DestroyItemDef(CGItemDef* def) { delete def; }

void HoldDef(CGDef* def) {
  if (def) ++def->holds.count;
}

// Deletes only a definition that was discarded earlier; one still in its list just drops to 0
// holds. With two holders and a discard, the count goes 2, 1, 0 and the second release deletes it.
void ReleaseDef(CGDef* def) {
  if (!def || def->holds.count <= 0) return;
  if (--def->holds.count == 0 && def->holds.discarded) delete def;
}

void DiscardDef(CGDef* def) {
  if (!def) return;
  if (def->holds.count > 0) {
    def->holds.discarded = true;
    return;
  }
  delete def;
}

// One routine serves all five kinds, because CGDef's virtual destructor runs the right cleanup for
// each.
void FreeCreatureDefList(CVPList* list) { FreeDefList(list); }
void FreeNPCDefList(CVPList* list) { FreeDefList(list); }
void FreeLocationDefList(CVPList* list) { FreeDefList(list); }
void FreeVehicleDefList(CVPList* list) { FreeDefList(list); }
void FreeItemDefList(CVPList* list) { FreeDefList(list); }

int RemoveCreatureDef(CVPList* list, std::uint16_t id) { return RemoveDef(list, id); }
int RemoveNPCDef(CVPList* list, std::uint16_t id) { return RemoveDef(list, id); }

int ReplaceDefAt(CVPList* list, std::uint16_t id, CGDef* def) {
  if (!list || id < 1 || id > list->GetCount()) return 0;
  CGDef* old = static_cast<CGDef*>(list->Get(id));
  // Storing the same definition again must end here, or DiscardDef would delete it or mark it
  // discarded while the list still points at it. A null def simply empties the position.
  if (old == def) return 1;
  list->SetAt(id, def);
  DiscardDef(old);
  return 1;
}

// The cast does not check the kind, so the typed lookups below go through DefAs, which compares
// DefKind first.
CGDef* GetDefAt(const CVPList* list, std::uint16_t id) {
  return list ? static_cast<CGDef*>(list->Find(id)) : nullptr;
}

CGCreatureDef* GetCreatureDef(const CVPList* list, std::uint16_t id) { return CCreatureDefList(list).Get(id); }
CGNPCDef* GetNPCDef(const CVPList* list, std::uint16_t id) { return CNPCDefList(list).Get(id); }
CGLocationDef* GetLocationDef(const CVPList* list, std::uint16_t id) { return CLocationDefList(list).Get(id); }
CGVehicleDef* GetVehicleDef(const CVPList* list, std::uint16_t id) { return CVehicleDefList(list).Get(id); }
CGItemDef* GetItemDef(const CVPList* list, std::uint16_t id) { return CItemDefList(list).Get(id); }

int CopyCreatureDef(const CGCreatureDef* source, CGCreatureDef* target) {
  if (!source || !target) return 0;
  // Copying onto itself must stop before FreeOwnedPC, which would drop the definition's own
  // character record.
  if (source == target) return 1;
  FreeOwnedPC(target);
  *target = *source;
  // The assignment brought over the source's flags along with its pc, so the owner flag is cleared
  // afterwards; otherwise both definitions would destroy the same record.
  target->defFlags = static_cast<std::uint8_t>(target->defFlags & ~kDefFlagOwnsPC);
  return 1;
}

int CopyNPCDef(const CGNPCDef* source, CGNPCDef* target) {
  if (!source || !target) return 0;
  if (source == target) return 1;
  *target = *source;
  // The assignment copies the talk text, so it is dropped here; offer and give are already empty,
  // since assigning a COwnedRecord resets the target.
  target->talk.Reset();
  return 1;
}

// A null power returns before any roll is made.
bool RollPowerChance(const CGPower* power) {
  // The roll is made even for chance 0, so the generator's sequence does not depend on the chance.
  if (!power) return false;
  return PercentChance(power->chance) != 0;
}

// The deleter is looked up when a record is freed, so it also applies to definitions made before
// this call.
void SetPCRecordDeleter(CPCRecordDeleter deleter) { g_pcDeleter = deleter; }
