// A character's resistances: item-granted, charge-based and pooled entries, and their character-file line.
#pragma once

#include <cstdint>
#include <cstdio>

class CDataFileReader;
class CGItemObj;
class CVPList;

// Entry kinds, as the file words "ITEM", "PDEF" and "PPOOL" name them.
constexpr std::uint8_t kPCResItem = 1;
constexpr std::uint8_t kPCResPointDef = 2;
constexpr std::uint8_t kPCResPointPool = 3;

constexpr const char* kPCResKey = "RESIST";

struct CPCRes {
  std::uint16_t resID = 0;
  std::uint8_t kind = 0;
  // Percent; 100 always resists.
  std::uint8_t chance = 0;
  // ITEM: the item definition that grants it. POINTPOOL: how many POINTDEF entries draw from it.
  std::uint16_t itemID = 0;
  // ITEM: the item that replaces spent pieces. The others: the tag of the script command that made it (TRID).
  std::uint16_t repItem = 0;
  // ITEM: charges spent per resistance. POINTDEF with a pool: points it takes from the pool per use; without:
  // its own points left. POINTPOOL: points left.
  std::int16_t points = 0;
  // POINTDEF: the POINTPOOL entry of the same list it draws from, or none.
  CPCRes* pool = nullptr;
  CPCRes* next = nullptr;
};

// Owns its entries. Every removal clears the references to the removed entry, so no entry ever points to one
// that is gone.
class CPCResList {
 public:
  CPCResList() = default;
  CPCResList(const CPCResList&) = delete;
  CPCResList& operator=(const CPCResList&) = delete;
  ~CPCResList();

  CPCRes* head = nullptr;
};

// ---- Entries and positions (positions count from 1 at the head) ----
void InitPCResEntry(CPCRes* entry);
void FreePCResList(CPCResList* list);
CPCRes* AddPCResHead(CPCResList* list);
// After an entry of the list, or at the head when after is null; null when it cannot be allocated. Not checked
// against the list, so a reader can append a long line in linear time.
CPCRes* AddPCResAfter(CPCResList* list, CPCRes* after);
CPCRes* FindPCRes(const CPCResList* list, std::uint16_t resID);
int RemovePCResEntry(CPCResList* list, CPCRes* entry);
int RemovePCResByItem(CPCResList* list, std::uint16_t itemID);
int RemoveItemPCResEntries(CPCResList* list, std::uint16_t itemID);
int GetPCResPos(const CPCResList* list, const CPCRes* entry);
CPCRes* GetPCResAt(const CPCResList* list, int position);
void SetPCResTRID(CPCResList* list, CPCRes* entry, std::uint16_t trid);
std::uint16_t GetPCResTRID(const CPCResList* list, const CPCRes* entry);
int CheckCreatePCResList(CPCResList** list);

// ---- By kind ----
CPCRes* AddPCResItem(CPCResList* list, std::uint16_t resID, std::uint8_t chance, std::uint16_t itemID,
                     std::int16_t charges, std::uint16_t repItem);
// Null when an entry of that resistance ID with a higher chance stays, when pool is not a pool of this list, or
// when the entry cannot be allocated.
CPCRes* AddPCResPointDef(CPCResList* list, std::uint16_t resID, std::uint8_t chance, std::int16_t points,
                         std::uint16_t trid, CPCRes* pool);
CPCRes* AddPCResPool(CPCResList* list, std::int16_t points);
int RemoveDecRefUsage(CPCResList* list, CPCRes* entry);
int RemovePPoolAndRefs(CPCResList* list, CPCRes* pool);
int RemovePCResPoolIfEmpty(CPCResList* list, CPCRes* pool);
int RemovePCResPointEntries(CPCResList* list);
// Five times the points of the pools and the unpooled POINTDEF entries, those tagged trid left out (trid 0:
// none left out).
int GetPCResPointTotal(const CPCResList* list, std::uint16_t trid);
// How many new points fit beside held when each weighs 5 against maximum.
int LimitPCResPoints(int held, int points, int maximum);
// Drops (with an error line) every pool reference that names no POINTPOOL entry of the list or is held by an
// entry other than POINTDEF, and sets each pool's use count to the entries that draw from it. 1 when nothing
// had to be dropped.
int CheckPCResPools(CPCResList* list);

// ---- Items ----
// Before a gained item's quantity is raised: adds its entries when the character did not hold it.
void CheckAddItemPCRes(CPCResList** list, const CGItemObj* item, const CVPList* groups);
// After an item's quantity was lowered: its entries go when none is left.
void CheckRemoveItemPCRes(CPCResList* list, const CGItemObj* item);

// ---- Displays ----
void DebugListPCRes(const CPCResList* list);
void DisplayPCResList(const CPCResList* list);

// ---- The character-file line "RESIST:" ----
// Reads the entries of the rest of the line into a new list that replaces *list; 0 with *list untouched on a
// malformed line.
int LoadPCResListOpenFile(CDataFileReader* reader, CPCResList** list);
// Writes the line (the key and its colon only when key is given); nothing for an empty list. 0 on a missing file
// or a failed write.
int SavePCResListOpenFile(std::FILE* file, const CPCResList* list, const char* key);
