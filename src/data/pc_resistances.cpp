// A character's resistances: item-granted, charge-based and pooled entries, and their character-file line.
#include "data/pc_resistances.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/definition_records.h"
#include "data/item_res.h"
#include "data/keyword_tables.h"
#include "data/map_objects.h"
#include "data/resistance_groups.h"
#include "framework/console.h"
#include "framework/line_cursor.h"
#include "framework/token_reader.h"

namespace {

// A list read from a file holds at most this many entries, so a runaway line cannot fill memory; the writer
// refuses a longer list, which could not be read back.
constexpr int kMaxPCResEntries = 65535;
// Each charge-based point weighs this much against the maximum a script allows.
constexpr int kPointWeight = 5;

constexpr CLineRules kValueWord{LineBlanks::kBlank};

bool IsPool(const CPCRes* entry) { return entry && entry->kind == kPCResPointPool; }
bool IsPointDef(const CPCRes* entry) { return entry && entry->kind == kPCResPointDef; }

// Compares addresses only and does not read through entry.
bool Contains(const CPCResList* list, const CPCRes* entry) {
  if (!list || !entry) return false;
  for (const CPCRes* e = list->head; e; e = e->next) {
    if (e == entry) return true;
  }
  return false;
}

// Unlinks and frees the entry; the entries that drew from it lose the reference instead of keeping a dangling one.
int Unlink(CPCResList* list, CPCRes* entry) {
  if (!list || !entry) return 0;
  // The link is the pointer that leads to the entry, either the head or a next field, so removing
  // the first entry needs no case of its own.
  CPCRes** link = &list->head;
  while (*link && *link != entry) link = &(*link)->next;
  // An entry that is not in this list is neither freed nor changed.
  if (!*link) return 0;
  *link = entry->next;
  for (CPCRes* e = list->head; e; e = e->next) {
    if (e->pool == entry) e->pool = nullptr;
  }
  delete entry;
  return 1;
}

// Removes every entry the test picks; 1 when any went.
template <class Pick>
int RemoveWhere(CPCResList* list, Pick pick) {
  if (!list) return 0;
  int removed = 0;
  for (CPCRes* e = list->head; e;) {
    // Taken before the test, because Unlink frees e and its next field with it.
    CPCRes* next = e->next;
    if (pick(e)) removed |= Unlink(list, e);
    e = next;
  }
  return removed;
}

// In a pool entry itemID is not an item but the number of point entries that draw on the pool. It
// stops at 0 instead of wrapping.
void LowerUseCount(CPCRes* pool) {
  if (pool->itemID > 0) --pool->itemID;
}

// Stops at 65535; wrapping to 0 would make a pool in use look unused.
void RaiseUseCount(CPCRes* pool) {
  if (pool->itemID < UINT16_MAX) ++pool->itemID;
}

}  // namespace

// The list owns its entries, so deleting a list, also a half-read one, frees them all.
CPCResList::~CPCResList() { FreePCResList(this); }

// ---- Entries and positions ----

void InitPCResEntry(CPCRes* entry) {
  // The links are overwritten as well, so an entry that is part of a list would lose its
  // connection to those behind it.
  if (entry) *entry = CPCRes{};
}

void FreePCResList(CPCResList* list) {
  if (!list) return;
  // The head moves on before each delete, which leaves the list empty and ready for new entries.
  while (CPCRes* e = list->head) {
    list->head = e->next;
    delete e;
  }
}

CPCRes* AddPCResHead(CPCResList* list) { return AddPCResAfter(list, nullptr); }

// A null after means the head of the list. Any other value must be an entry of this same list,
// which is not checked. When no entry can be made the list stays as it was.
CPCRes* AddPCResAfter(CPCResList* list, CPCRes* after) {
  if (!list) return nullptr;
  CPCRes* entry = new (std::nothrow) CPCRes();
  if (!entry) return nullptr;
  CPCRes** link = after ? &after->next : &list->head;
  entry->next = *link;
  *link = entry;
  return entry;
}

// Takes the first match of whatever kind. The functions that grant resistances add at the head, so
// among those the latest is found first.
CPCRes* FindPCRes(const CPCResList* list, std::uint16_t resID) {
  if (!list) return nullptr;
  for (CPCRes* e = list->head; e; e = e->next) {
    if (e->resID == resID) return e;
  }
  return nullptr;
}

// The use count of a pool the entry drew on is not lowered here; RemoveDecRefUsage does that.
int RemovePCResEntry(CPCResList* list, CPCRes* entry) { return Unlink(list, entry); }

int RemovePCResByItem(CPCResList* list, std::uint16_t itemID) {
  // An item can have granted several entries through a group, and all of them go. The kind must be
  // tested because itemID is a use count in a pool: removing item 3 must not hit a pool with three
  // users.
  return RemoveWhere(list, [itemID](const CPCRes* e) { return e->kind == kPCResItem && e->itemID == itemID; });
}

int RemoveItemPCResEntries(CPCResList* list, std::uint16_t itemID) { return RemovePCResByItem(list, itemID); }

// Positions start at 1, and 0 means not in the list. GetPCResAt is the inverse.
int GetPCResPos(const CPCResList* list, const CPCRes* entry) {
  if (!list || !entry) return 0;
  int position = 1;
  for (const CPCRes* e = list->head; e; e = e->next, ++position) {
    if (e == entry) return position;
  }
  return 0;
}

CPCRes* GetPCResAt(const CPCResList* list, int position) {
  if (!list || position < 1) return nullptr;
  CPCRes* e = list->head;
  // Stops early at the end of the list, so a position past the last entry gives null.
  for (int i = 1; e && i < position; ++i) e = e->next;
  return e;
}

void SetPCResTRID(CPCResList* list, CPCRes* entry, std::uint16_t trid) {
  // The field repItem serves two purposes: the replacement item in an item entry, the TRID in a
  // point entry or pool. The kind test keeps a TRID from overwriting a replacement item.
  if (list && (IsPointDef(entry) || IsPool(entry))) entry->repItem = trid;
}

std::uint16_t GetPCResTRID(const CPCResList* list, const CPCRes* entry) {
  return list && (IsPointDef(entry) || IsPool(entry)) ? entry->repItem : 0;
}

int CheckCreatePCResList(CPCResList** list) {
  if (!list) {
    PrintMessage("ERROR (CheckCreatePCResList): Missing param(s)");
    return 0;
  }
  if (*list) return 1;
  *list = new (std::nothrow) CPCResList();
  if (!*list) {
    PrintMessage("ERROR (CheckCreatePCResList): Could not create list");
    return 0;
  }
  return 1;
}

// ---- By kind ----

CPCRes* AddPCResItem(CPCResList* list, std::uint16_t resID, std::uint8_t chance, std::uint16_t itemID,
                     std::int16_t charges, std::uint16_t repItem) {
  CPCRes* entry = AddPCResHead(list);
  if (!entry) return nullptr;
  entry->kind = kPCResItem;
  entry->resID = resID;
  entry->chance = chance;
  entry->itemID = itemID;
  // In an item entry points carries the item's charges, not resistance points.
  entry->points = charges;
  entry->repItem = repItem;
  return entry;
}

// Keeps one point entry for each resistance ID by replacing an earlier one. Null is returned for a
// foreign pool, for a stronger existing entry or when no entry can be made.
CPCRes* AddPCResPointDef(CPCResList* list, std::uint16_t resID, std::uint8_t chance, std::int16_t points,
                         std::uint16_t trid, CPCRes* pool) {
  if (!list) return nullptr;
  if (pool && (!IsPool(pool) || !Contains(list, pool))) {
    PrintMessage("ERROR (AddPCResPointDef): Pool is not in the list");
    return nullptr;
  }
  CPCRes* old = list->head;
  while (old && !(IsPointDef(old) && old->resID == resID)) old = old->next;
  if (old) {
    // Only a strictly better chance defends the old entry: against an old 40, a new 30 is refused
    // and a new 40 replaces it.
    if (old->chance > chance) return nullptr;
    if (old->pool && old->pool == pool) {
      // The new entry keeps drawing from the same pool, so the pool stays whatever its count falls to.
      LowerUseCount(pool);
      Unlink(list, old);
    } else if (old->pool && trid != 0 && trid == old->repItem) {
      // The same nonzero TRID on another pool replaces the whole earlier grant: the old pool goes
      // with every entry that drew on it, the old entry included.
      RemovePPoolAndRefs(list, old->pool);
    } else {
      // In the remaining cases only the old entry goes, and its pool with it if nobody else draws
      // on it.
      RemoveDecRefUsage(list, old);
    }
  }
  CPCRes* entry = AddPCResHead(list);
  if (!entry) return nullptr;
  entry->kind = kPCResPointDef;
  entry->resID = resID;
  entry->chance = chance;
  entry->points = points;
  entry->repItem = trid;
  if (pool) {
    entry->pool = pool;
    // Reference and count change together; after the same-pool case above, a count of 1 has gone
    // to 0 and comes back to 1 here.
    RaiseUseCount(pool);
  }
  return entry;
}

CPCRes* AddPCResPool(CPCResList* list, std::int16_t points) {
  CPCRes* entry = AddPCResHead(list);
  if (!entry) return nullptr;
  entry->kind = kPCResPointPool;
  entry->points = points;
  return entry;
}

// A pool lives as long as something draws on it. With two users, removing the first takes the
// count from 2 to 1 and the pool stays; removing the second takes it to 0 and frees the pool too.
int RemoveDecRefUsage(CPCResList* list, CPCRes* entry) {
  // Membership is tested first because the lines below read the entry.
  if (!Contains(list, entry)) {
    PrintMessage("ERROR (RemoveDecRefUsage): Remove failed");
    return 0;
  }
  if (IsPointDef(entry) && entry->pool) {
    CPCRes* pool = entry->pool;
    LowerUseCount(pool);
    if (pool->itemID == 0 && !Unlink(list, pool)) {
      PrintMessage("ERROR (RemoveDecRefUsage): Remove of referenced pool failed");
    }
  }
  return Unlink(list, entry);
}

int RemovePPoolAndRefs(CPCResList* list, CPCRes* pool) {
  if (!list || !pool) return 0;
  // The users must go before the pool: unlinking the pool clears their references, and they could
  // then no longer be found.
  RemoveWhere(list, [pool](const CPCRes* e) { return IsPointDef(e) && e->pool == pool; });
  if (!Unlink(list, pool)) {
    PrintMessage("ERROR (RemovePPoolAndRefs): Remove failed");
    return 0;
  }
  return 1;
}

int RemovePCResPoolIfEmpty(CPCResList* list, CPCRes* pool) {
  // A pool that still has points gives 0 and stays. At 0 or below it is removed together with the
  // resistances that drew on it.
  if (!list || !pool || pool->points > 0) return 0;
  return RemovePPoolAndRefs(list, pool);
}

int RemovePCResPointEntries(CPCResList* list) {
  // The order of pools and users does not matter here, since Unlink clears the references to a
  // pool as it goes. Item entries stay.
  return RemoveWhere(list, [](const CPCRes* e) { return IsPointDef(e) || IsPool(e); });
}

int GetPCResPointTotal(const CPCResList* list, std::uint16_t trid) {
  if (!list) return 0;
  std::int64_t total = 0;
  for (const CPCRes* e = list->head; e; e = e->next) {
    // Leaves out what carries the given TRID; with 0 nothing is left out.
    if (trid != 0 && e->repItem == trid) continue;
    // A pooled entry's own points are what a use costs, so only its pool counts, and only once. A
    // pool of 20 with two users plus an unpooled entry of 10 gives 30, weighted 150.
    if (IsPool(e) || (IsPointDef(e) && !e->pool)) total += e->points;
  }
  total *= kPointWeight;
  return static_cast<int>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

// Both held and maximum are weighted like GetPCResPointTotal's result, while points and the result
// are not. With 150 held and a maximum of 200 the room is 50: a wish for 12 points weighs 60 and
// is cut to 10.
int LimitPCResPoints(int held, int points, int maximum) {
  if (held >= maximum) return 0;
  // Held may be negative, so the difference can exceed an int.
  const std::int64_t room = static_cast<std::int64_t>(maximum) - held;
  if (static_cast<std::int64_t>(points) * kPointWeight <= room) return points;
  return static_cast<int>(room / kPointWeight);
}

// Rebuilds each pool's use count from the references that hold. The first pass collects the pools
// and zeroes their counts, the second counts users and drops bad references. Gives 0 when any was
// dropped.
int CheckPCResPools(CPCResList* list) {
  if (!list) return 1;
  std::unordered_set<const CPCRes*> pools;
  for (CPCRes* e = list->head; e; e = e->next) {
    if (IsPool(e)) {
      pools.insert(e);
      // All counts must be zero before the second pass, as an entry may stand ahead of the pool it
      // draws on.
      e->itemID = 0;
    }
  }
  int clean = 1;
  int position = 1;
  for (CPCRes* e = list->head; e; e = e->next, ++position) {
    if (!e->pool) continue;
    if (!IsPointDef(e)) {
      PrintMessage("ERROR (CheckPCResPools): Entry %d draws on no pool; its reference is dropped", position);
    } else if (!pools.count(e->pool)) {
      PrintMessage("ERROR (CheckPCResPools): Entry %d refers to no pool entry; the reference is dropped", position);
    } else {
      RaiseUseCount(e->pool);
      continue;
    }
    // Both bad cases end here; a good reference has already gone on to the next entry. The entry
    // itself stays in the list.
    e->pool = nullptr;
    clean = 0;
  }
  return clean;
}

// ---- Items ----

void CheckAddItemPCRes(CPCResList** list, const CGItemObj* item, const CVPList* groups) {
  if (!list || !item) return;
  const CGItemDef* def = item->def.get();
  // CheckRemoveItemPCRes uses the same three conditions. Change them together, or entries would be
  // granted that are not taken back.
  if (!def || !(def->itemFlags & kItemFlagResistance) || item->quantity > 0) return;
  const int id = item->gameID;
  const CGItemRes* res = def->res.get();
  if (!res) {
    PrintMessage("ERROR (CheckAddItemPCRes): Could not get resistance object for item %d", id);
    return;
  }
  // The list is created only when an item really grants something, and the caller's pointer is set
  // to it.
  if (!*list) *list = new (std::nothrow) CPCResList();
  if (!*list) {
    PrintMessage("ERROR (CheckAddItemPCRes): Could not create PC resistance list for item %d", id);
    return;
  }
  // Without the group flag resistanceID names the resistance itself; with it, the same field
  // selects a group in the table.
  if (!(res->flags & kItemResGroupFlag)) {
    if (!AddPCResItem(*list, res->resistanceID, res->chance, item->defID, res->chargesUsed, res->replacementItem)) {
      PrintMessage("ERROR (CheckAddItemPCRes): Could not add PC resistance entry for item %d", id);
    }
    return;
  }
  if (!groups) {
    PrintMessage("ERROR (CheckAddItemPCRes): Missing PC resistance table for item %d", id);
    return;
  }
  const CCountedArray* group = GetResistanceGroup(groups, res->resistanceID);
  if (!group) {
    PrintMessage("ERROR (CheckAddItemPCRes): Missing resistance table entry %d for item %d", res->resistanceID, id);
    return;
  }
  if (group->count <= 0) {
    PrintMessage("ERROR (CheckAddItemPCRes): Invalid size %d in resistance table entry %d for item %d",
                 static_cast<int>(group->count), res->resistanceID, id);
    return;
  }
  const auto* entries = static_cast<const CGResGroupEntry*>(group->data);
  // Each filled slot becomes an entry of its own under the same item definition ID, which lets a
  // single removal find them all. If one cannot be added, the earlier ones stay.
  for (int i = 0; i < group->count; ++i) {
    // A slot the file left empty grants nothing.
    if (entries[i].type == 0) continue;
    if (!AddPCResItem(*list, entries[i].type, entries[i].chance, item->defID, res->chargesUsed,
                      res->replacementItem)) {
      PrintMessage("ERROR (CheckAddItemPCRes): Could not add PC resistance entry for item %d", id);
      return;
    }
  }
}

void CheckRemoveItemPCRes(CPCResList* list, const CGItemObj* item) {
  if (!list || !item) return;
  const CGItemDef* def = item->def.get();
  if (!def || !(def->itemFlags & kItemFlagResistance) || item->quantity > 0) return;
  // Goes by definition ID and not by the single object, so all item entries of that definition go
  // at once.
  RemovePCResByItem(list, item->defID);
}

// ---- Displays ----

void DebugListPCRes(const CPCResList* list) {
  if (!list) return;
  for (const CPCRes* e = list->head; e; e = e->next) {
    char line[160];
    // Length of the text so far, where the optional parts are appended. An unknown kind leaves it
    // at 0, which does no harm because the TRID part below is for point kinds only.
    int n = 0;
    switch (e->kind) {
      case kPCResItem:
        n = std::snprintf(line, sizeof line, "ITEM: ResID: %d  Chance: %d  ID: %d", e->resID, e->chance, e->itemID);
        if (e->points != 0) {
          std::snprintf(line + n, sizeof line - n, "  Charges: %d  RepItem: %d", e->points, e->repItem);
        }
        break;
      case kPCResPointDef:
        // With a pool the entry's own points are the cost of a use and the pool holds the supply.
        // Without one the points are the supply, and the cost shown is 1.
        if (e->pool) {
          n = std::snprintf(line, sizeof line, "POINTDEF: ResID: %d  Chance: %d  UsePoints: %d  Points: %d (pool)",
                            e->resID, e->chance, e->points, e->pool->points);
        } else {
          n = std::snprintf(line, sizeof line, "POINTDEF: ResID: %d  Chance: %d  UsePoints: 1  Points: %d", e->resID,
                            e->chance, e->points);
        }
        break;
      case kPCResPointPool:
        n = std::snprintf(line, sizeof line, "POINTPOOL: Points: %d", e->points);
        break;
      default:
        std::snprintf(line, sizeof line, "UNKNOWN");
        break;
    }
    if ((IsPointDef(e) || IsPool(e)) && e->repItem != 0) {
      std::snprintf(line + n, sizeof line - n, "  TRID: %d", e->repItem);
    }
    PrintMessage("%s", line);
  }
}

void DisplayPCResList(const CPCResList* list) {
  if (!list) return;
  bool headed = false;
  for (const CPCRes* e = list->head; e; e = e->next) {
    if (!IsPointDef(e)) continue;
    // The heading waits for the first point entry, so a list without any prints nothing.
    if (!headed) PrintMessage("Charge-based resistances:");
    headed = true;
    if (e->pool) {
      PrintMessage(" Type: %d  Chance: %d  Points: %d %d (pool)", e->resID, e->chance, e->points, e->pool->points);
    } else {
      PrintMessage(" Type: %d  Chance: %d  Points: 1 %d", e->resID, e->chance, e->points);
    }
  }
}

// ---- The character-file line ----

namespace {

// The three fields whose meaning and file word depend on the entry's kind.
enum class ResField { kItemID, kRepItem, kPoints };

// When a kind's field is written: always (when not 0), or only with or without a pool.
enum class PoolCase { kAny, kPooled, kUnpooled };

// The kind fields, in the order they are written; the reader takes any of its kind's words in any order.
struct ResFieldRow {
  const char* word;
  std::uint8_t kind;
  ResField field;
  PoolCase when;
};

// TR and PT stand for two kinds each, so a word has a meaning only together with a kind. An entry
// with 2 points is written "UPT 2" if it draws on a pool and "PT 2" if not.
constexpr ResFieldRow kResFieldRows[] = {
    {"I", kPCResItem, ResField::kItemID, PoolCase::kAny},
    {"REP", kPCResItem, ResField::kRepItem, PoolCase::kAny},
    {"CRG", kPCResItem, ResField::kPoints, PoolCase::kAny},
    {"UC", kPCResPointPool, ResField::kItemID, PoolCase::kAny},
    {"TR", kPCResPointPool, ResField::kRepItem, PoolCase::kAny},
    {"PT", kPCResPointPool, ResField::kPoints, PoolCase::kAny},
    {"TR", kPCResPointDef, ResField::kRepItem, PoolCase::kAny},
    {"UPT", kPCResPointDef, ResField::kPoints, PoolCase::kPooled},
    {"PT", kPCResPointDef, ResField::kPoints, PoolCase::kUnpooled},
};

// The pool case is not looked at: REF may follow later on the line, so the reader cannot know yet
// whether the entry has a pool. A word of another kind gives null.
const ResFieldRow* FindResField(std::uint8_t kind, const std::string& word) {
  for (const ResFieldRow& row : kResFieldRows) {
    if (row.kind == kind && word == row.word) return &row;
  }
  return nullptr;
}

// An int holds both the unsigned IDs and the signed points without change.
int GetResField(const CPCRes& e, ResField field) {
  switch (field) {
    case ResField::kItemID: return e.itemID;
    case ResField::kRepItem: return e.repItem;
    case ResField::kPoints: return e.points;
  }
  return 0;
}

void SetResField(CPCRes* e, ResField field, std::int64_t value) {
  switch (field) {
    case ResField::kItemID: e->itemID = static_cast<std::uint16_t>(value); break;
    case ResField::kRepItem: e->repItem = static_cast<std::uint16_t>(value); break;
    // Through the unsigned type the low 16 bits are kept, so 65535 becomes -1.
    case ResField::kPoints: e->points = static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); break;
  }
}

// The words of the rest of the line. A ";" glued to a word comes apart as a word of its own, so "PPOOL;" is a
// kind followed by the end of its entry, as the writer meant it.
class CResLineWords {
 public:
  explicit CResLineWords(CDataFileReader* reader) : reader_(reader) {}

  // False at the line end, which stays unread.
  bool Next(std::string* out) {
    // What is left of a split word is used up before the reader is asked for another.
    if (pending_.empty()) {
      const char* word = reader_->ReadWord();
      if (!word) return false;
      pending_ = word;
    }
    const std::size_t semicolon = pending_.find(';');
    // Without a semicolon find gives the largest size, and min turns that into the whole word.
    // "50;7" comes out in three calls: "50", then ";", then "7".
    const std::size_t length = semicolon == 0 ? 1 : std::min(semicolon, pending_.size());
    *out = pending_.substr(0, length);
    pending_.erase(0, length);
    return true;
  }

  // The next word as a whole decimal number.
  bool Number(std::int64_t* out) {
    std::string word;
    // A ";" counts as a word here too, so a key followed directly by the end of its entry fails
    // instead of taking a number from the next one.
    if (!Next(&word)) return false;
    CLineCursor c(word, kValueWord);
    return c.Number(out) && c.AtEnd();
  }

 private:
  CDataFileReader* reader_;
  std::string pending_;
};

// A kind is a keyword of the table or a number.
bool ParseKindWord(const std::string& word, std::uint8_t* kind) {
  for (int i = 0; i < kResKindTable.count; ++i) {
    if (word == kResKindTable.rows[i].word) {
      *kind = ParseResKind(word.c_str());
      return true;
    }
  }
  CLineCursor c(word, kValueWord);
  // Only the form of the word is tested with this number; the kind itself comes from ParseResKind
  // in both cases.
  std::int64_t ignored = 0;
  if (!c.Number(&ignored) || !c.AtEnd()) return false;
  *kind = ParseResKind(word.c_str());
  return true;
}

// Gives false so that a caller can report and fail in one return.
bool MissingValue(const char* word) {
  PrintMessage("ERROR (LoadPCResListOpenFile %s): Missing parameter", word);
  return false;
}

bool InvalidToken(const std::string& word) {
  PrintMessage("ERROR (LoadPCResListOpenFile): Invalid token: %s", word.c_str());
  return false;
}

// One word of the open entry.
bool ReadEntryWord(CResLineWords& words, const std::string& word, CPCRes* entry, std::int32_t* ref) {
  std::int64_t value = 0;
  // These two words, and REF below, are accepted for every kind; the rest are looked up by the
  // kind of the open entry.
  if (word == "RI" || word == "CH") {
    if (!words.Number(&value)) return MissingValue(word.c_str());
    if (word == "RI") {
      entry->resID = static_cast<std::uint16_t>(value);
    } else {
      // Only the low 8 bits are kept, so 300 would be stored as 44.
      entry->chance = static_cast<std::uint8_t>(static_cast<std::uint16_t>(value));
    }
    return true;
  }
  if (word == "REF") {
    // Positions start at 1, and 0 is kept to mean that no reference was given.
    if (!words.Number(&value) || value < 1) {
      PrintMessage("ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter");
      return false;
    }
    *ref = static_cast<std::int32_t>(std::min<std::int64_t>(value, INT32_MAX));
    return true;
  }
  const ResFieldRow* row = FindResField(entry->kind, word);
  if (!row) return InvalidToken(word);
  if (!words.Number(&value)) return MissingValue(row->word);
  SetResField(entry, row->field, value);
  return true;
}

// Reads in two steps: first all entries with the positions they named, then the links between
// them. An entry opens with its kind word and closes at ";" or at the line end.
bool ReadEntries(CDataFileReader* reader, CPCResList* list) {
  CResLineWords words(reader);
  // Every entry and the pool position it named (0: none), in list order.
  std::vector<std::pair<CPCRes*, std::int32_t>> read;
  CPCRes* open = nullptr;
  std::string word;
  while (words.Next(&word)) {
    if (word == ";") {
      // The next word other than ";" must be a kind. Several semicolons in a row are passed over.
      open = nullptr;
      continue;
    }
    if (!open) {
      std::uint8_t kind = 0;
      if (!ParseKindWord(word, &kind)) return InvalidToken(word);
      if (static_cast<int>(read.size()) >= kMaxPCResEntries) {
        PrintMessage("ERROR (LoadPCResListOpenFile): More than %d entries", kMaxPCResEntries);
        return false;
      }
      // Appended behind the last one instead of at the head, because REF numbers count entries in
      // file order.
      open = AddPCResAfter(list, read.empty() ? nullptr : read.back().first);
      if (!open) {
        PrintMessage("ERROR (LoadPCResListOpenFile): Could not add entry");
        return false;
      }
      open->kind = kind;
      read.emplace_back(open, 0);
      continue;
    }
    if (!ReadEntryWord(words, word, open, &read.back().second)) return false;
  }
  // Links are set only now that all entries exist, so REF may name an entry further along the
  // line. A position past the end costs only the reference, not the whole load.
  for (auto& [entry, position] : read) {
    if (position == 0) continue;
    if (position > static_cast<int>(read.size())) {
      PrintMessage("ERROR (LoadPCResListOpenFile REF): No entry %d in the list; the reference is dropped",
                   static_cast<int>(position));
      continue;
    }
    // Position 1 is index 0. Whether the entry found is a pool at all is left to CheckPCResPools.
    entry->pool = read[static_cast<std::size_t>(position - 1)].first;
  }
  return true;
}

}  // namespace

// The new list is built apart from the caller's: a failed read frees it and leaves the old list
// untouched, a good one takes its place. A line without entries gives an empty list.
int LoadPCResListOpenFile(CDataFileReader* reader, CPCResList** list) {
  if (!reader || !list) {
    PrintMessage("ERROR (LoadPCResListOpenFile): Missing parameter(s)");
    return 0;
  }
  std::unique_ptr<CPCResList> loaded(new (std::nothrow) CPCResList());
  if (!loaded) {
    PrintMessage("ERROR (LoadPCResListOpenFile): Failed to create list");
    return 0;
  }
  if (!ReadEntries(reader, loaded.get())) return 0;
  // The file's use counts are not trusted: they are counted again from the references that hold.
  CheckPCResPools(loaded.get());
  delete *list;
  *list = loaded.release();
  return 1;
}

int SavePCResListOpenFile(std::FILE* file, const CPCResList* list, const char* key) {
  // Nothing to save is a success and leaves no line in the file.
  if (!list || !list->head) return 1;
  if (!file) {
    PrintMessage("ERROR (SavePCResListOpenFile): Missing parameter(s)");
    return 0;
  }
  // Only a pool of this list can be named by its position.
  std::unordered_map<const CPCRes*, int> poolPositions;
  int count = 0;
  for (const CPCRes* e = list->head; e; e = e->next) {
    ++count;
    // The position counts entries of every kind, not just pools, which is how the reader resolves
    // REF.
    if (IsPool(e)) poolPositions.emplace(e, count);
  }
  if (count > kMaxPCResEntries) {
    PrintMessage("ERROR (SavePCResListOpenFile): More than %d entries; not saved", kMaxPCResEntries);
    return 0;
  }
  // Without a key the entries are written alone. From here on ok stops all further output at the
  // first failed write.
  bool ok = !key || std::fprintf(file, "%s:", key) >= 0;
  int position = 0;
  for (const CPCRes* e = list->head; ok && e; e = e->next) {
    ++position;
    int ref = 0;
    if (e->pool) {
      const auto found = poolPositions.find(e->pool);
      // The same two conditions CheckPCResPools demands, so a REF that is written will hold when
      // read back.
      if (IsPointDef(e) && found != poolPositions.end()) {
        ref = found->second;
      } else {
        PrintMessage("ERROR (SavePCResListOpenFile): Entry %d refers to no pool of the list; saved without it",
                     position);
      }
    }
    if (const char* kind = GetResKindKeyword(e->kind)) {
      ok = std::fprintf(file, " %s", kind) >= 0;
    } else {
      ok = std::fprintf(file, " %d", e->kind) >= 0;
    }
    // Zero values are left out here and in the table's fields below.
    if (ok && e->resID != 0) ok = std::fprintf(file, " RI %d", e->resID) >= 0;
    if (ok && e->chance != 0) ok = std::fprintf(file, " CH %d", e->chance) >= 0;
    for (const ResFieldRow& row : kResFieldRows) {
      if (!ok || row.kind != e->kind) continue;
      // Decided by ref and not by the pool pointer: if the reference was dropped above, the points
      // go out as PT, matching an entry without a pool.
      if ((row.when == PoolCase::kPooled && ref == 0) || (row.when == PoolCase::kUnpooled && ref != 0)) continue;
      const int value = GetResField(*e, row.field);
      if (value != 0) ok = std::fprintf(file, " %s %d", row.word, value) >= 0;
    }
    if (ok && ref != 0) ok = std::fprintf(file, " REF %d", ref) >= 0;
    // A separator, not a terminator: the last entry is closed by the line end. It is glued to the
    // word before it, which CResLineWords takes apart again.
    if (ok && e->next) ok = std::fputc(';', file) != EOF;
  }
  if (ok) ok = std::fputc('\n', file) != EOF;
  return ok ? 1 : 0;
}
