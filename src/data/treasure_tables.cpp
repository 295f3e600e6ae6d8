// Simple treasure tables: items given by percent chance in a dice-rolled quantity, and their file "treasure.dat".
#include "data/treasure_tables.h"

#include <cstdio>
#include <new>
#include <string>

#include "framework/console.h"
#include "framework/files.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/line_reader.h"
#include "framework/path.h"
#include "framework/random.h"
#include "framework/rules_helpers.h"
#include "framework/token_reader.h"

namespace {

// Values are separated by blanks within one line; every line is judged on its own.
constexpr CLineRules kTreasureLine{LineBlanks::kBlank};

// Frees the tables along with the list, so a load that stops halfway leaves nothing behind.
struct ListDeleter {
  void operator()(CVPList* list) const { FreeTreasureDefs(list); }
};
using TreasureListPtr = std::unique_ptr<CVPList, ListDeleter>;

// What the keyword handlers hand on from line to line: "LIST:" makes the list, "TABLE:" needs it
// and sets the table, "E:" fills that table.
struct LoadState {
  TreasureListPtr list;
  // Owned by the list.
  CGTreasureTable* table = nullptr;
  // Sum of the capacities declared so far; a second "LIST:" does not set it back.
  int slots = 0;
};

bool Fail(const char* text) {
  PrintMessage("ERROR (LoadTreasureDefs): %s", text);
  return false;
}

bool KeyList(LoadState& s, CLineCursor& c) {
  std::int64_t n = 0;
  switch (c.NumberIn(0, kMaxListCount, &n)) {
    case RangedNumber::kNone:
      return Fail("Invalid syntax in LIST command");
    case RangedNumber::kOutOfRange:
      PrintMessage("ERROR (LoadTreasureDefs): Invalid list size %.*s", static_cast<int>(c.Taken().size()),
                   c.Taken().data());
      return false;
    case RangedNumber::kRead:
      break;
  }
  // A second "LIST:" starts the list again; the tables read before it go with the old one.
  s.table = nullptr;
  // The reset destroys the old tables, so the table pointer has to be cleared as well: an "E:"
  // line before the next "TABLE:" is then refused instead of writing into a freed table.
  s.list.reset(new (std::nothrow) CVPList());
  if (!s.list) return Fail("Could not create list");
  if (!s.list->Init(static_cast<int>(n))) return Fail("Could not init list");
  return true;
}

bool KeyTable(LoadState& s, CLineCursor& c) {
  if (!s.list) return Fail("List not defined");
  // Held here until the list takes it, so each failing return below frees it.
  std::unique_ptr<CGTreasureTable> table(new (std::nothrow) CGTreasureTable());
  if (!table) return Fail("Could not create table");
  std::uint16_t id = 0;
  std::int64_t capacity = 0;
  if (!c.U16(&id)) return Fail("Invalid syntax in TABLE command");
  switch (c.NumberIn(0, kMaxTreasureTableCapacity, &capacity)) {
    case RangedNumber::kNone:
      return Fail("Invalid syntax in TABLE command");
    case RangedNumber::kOutOfRange:
      PrintMessage("ERROR (LoadTreasureDefs): Invalid table size %.*s", static_cast<int>(c.Taken().size()),
                   c.Taken().data());
      return false;
    case RangedNumber::kRead:
      break;
  }
  // Replaced tables count too, so the bound also caps the work of a file that declares one slot again and again.
  if (capacity > kMaxTreasureSlotsPerFile - s.slots) {
    PrintMessage("ERROR (LoadTreasureDefs): More than %d entry slots in one file", kMaxTreasureSlotsPerFile);
    return false;
  }
  // The sum cannot pass the limit of 1048576: sixteen tables of 65535 slots make 1048560, after
  // which a further table may declare at most 16.
  s.slots += static_cast<int>(capacity);
  if (!InitTreasureTable(table.get(), static_cast<int>(capacity))) return Fail("Could not init table");
  // Positions start at 1 and end at the "LIST:" count, so the ID must be checked before it is used
  // to look up the old table.
  if (id < 1 || id > s.list->GetCount()) return Fail("Could not add table to list");
  // A table ID used before replaces that table.
  delete static_cast<CGTreasureTable*>(s.list->Get(id));
  // Until SetAt runs, the list still holds the pointer just deleted, so no step that can fail
  // belongs in between.
  s.table = table.release();
  s.list->SetAt(id, s.table);
  return true;
}

bool KeyEntry(LoadState& s, CLineCursor& c) {
  if (!s.table) return Fail("Table not defined");
  CGTreasureEntry* entry = nullptr;
  // The entry joins the table before its values are read; a bad line may leave it half filled, but
  // that fails the load and the whole list is dropped.
  if (!AddTreasureEntry(s.table, &entry)) return Fail("Could not add entry to table");
  std::int64_t ignored = 0;
  // The second number must be present but is thrown away. "E: 50 0 12 1 6 2" gives item 12 at 50
  // percent, in a quantity of one six-sided die plus 2, so 3 to 8.
  if (!c.S32(&entry->chance) || !c.Number(&ignored) || !c.U32(&entry->item) || !c.S32(&entry->diceCount) ||
      !c.S32(&entry->diceSides) || !c.S32(&entry->bonus)) {
    return Fail("Could not read entry");
  }
  return true;
}

using Keyword = TKeywordHandlerRow<bool (*)(LoadState&, CLineCursor&)>;

constexpr Keyword kKeywords[] = {{"LIST:", KeyList}, {"TABLE:", KeyTable}, {"E:", KeyEntry}};

}  // namespace

int InitTreasureTable(CGTreasureTable* table, int n) {
  // Zero slots are allowed; such a table simply refuses every entry.
  if (!table || n < 0 || n > kMaxTreasureTableCapacity) return 0;
  table->entries.clear();
  // Count and capacity drop to 0 before the resize, so a failed allocation leaves an empty table
  // rather than one that claims slots it lacks.
  table->count = 0;
  table->capacity = 0;
  try {
    table->entries.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  table->capacity = static_cast<std::uint32_t>(n);
  return 1;
}

int AddTreasureEntry(CGTreasureTable* table, CGTreasureEntry** out) {
  if (!table || !out || table->count >= table->capacity || table->count >= table->entries.size()) return 0;
  auto* entry = new (std::nothrow) CGTreasureEntry();
  if (!entry) return 0;
  // The count moves only once the allocation has succeeded, so a failure leaves no gap among the
  // filled slots.
  table->entries[table->count++].reset(entry);
  *out = entry;
  return 1;
}

int RollTreasureEntry(const CGTreasureEntry* entry) {
  if (!entry) return 0;
  const int roll = RandomInt(1, 100);
  // A chance of 30 passes on rolls 1 to 30. Unlike in the extended tables, a chance of 0 means the
  // entry yields nothing.
  if (entry->chance < roll) return 0;
  return DiceRoll(entry->diceCount, entry->diceSides, entry->bonus);
}

int LoadTreasureDefs(CVPList** out, const char* path) {
  if (!out) return 0;
  PrintDebug("Loading treasure definitions");
  std::FILE* file = FOpenChecked(path, "r");
  if (!file) {
    PrintDebug("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  LoadState s;
  std::string line;
  bool ok = true;
  while (ok && ReadBoundedLine(file, &line, kCrLfLines)) {
    CLineCursor cursor(line, kTreasureLine);
    const Keyword* k = FindKeywordRow(kKeywords, cursor.Word());
    // A line whose first word matches no keyword is passed over; only a handler that returns false
    // ends the loop early.
    if (k) ok = k->handler(s, cursor);
  }
  std::fclose(file);
  // On this return the load state goes out of scope and frees whatever was read, while the
  // caller's pointer keeps its old value.
  if (!ok) return 0;
  *out = s.list.release();
  return 1;
}

int LoadTreasureDefsFile(CVPList** out, int dataSet) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kTreasureFileName);
  return LoadTreasureDefs(out, path.c_str());
}

CGTreasureTable* GetTreasureTable(const CVPList* list, int id) {
  return list ? static_cast<CGTreasureTable*>(list->Find(id)) : nullptr;
}

void FreeTreasureDefs(CVPList* list) {
  if (!list) return;
  // IDs that no "TABLE:" line used have null at their position, which delete accepts.
  for (int i = 1; i <= list->GetCount(); ++i) delete static_cast<CGTreasureTable*>(list->Get(i));
  delete list;
}
