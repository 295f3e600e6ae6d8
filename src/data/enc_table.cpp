// Random encounter tables: the weighted entries of "enctab%d.dat" and the per-turn roll that decides whether a
// map gets a new encounter, with the count of encounters alive on it.
#include "data/enc_table.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <string>

#include "data/keyword_tables.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/line_reader.h"
#include "framework/path.h"
#include "framework/random.h"
#include "graphics/tile_set.h"

namespace {

// The file is read line by line by its first word, not by the data-file reader: "/*" opens no block here.
constexpr CLineRules kEncLine{LineBlanks::kBlank, DecimalCap::kSaturate, QuoteEnd::kClosed, kMaxEncWordLength};
constexpr const char* kTableKey = "ENCTABLE:";

void LoadError(const char* text) { PrintMessage("ERROR (Random encounter table loader): %s", text); }

struct LoadState {
  CGEncTable* table;
  // The entry the last "ENC:" line made; null before the first and after a refused one, so that a "TCAP:" or
  // "TEMPDEF" meant for a refused entry never lands on the one before it.
  CGEncEntry* last = nullptr;
};

struct Header {
  int capacity = 0;
  std::int32_t period = 0;
  std::int32_t chance = 0;
  std::int32_t maximum = 0;
};

// The first "ENCTABLE:" line of the file; values missing from it are 0. False when there is none (silently)
// or its capacity is out of range (reported before it sizes anything).
bool ReadHeader(std::FILE* file, Header* header) {
  std::string line;
  while (ReadBoundedLine(file, &line, kCrLfLines)) {
    CLineCursor c(line, kEncLine);
    if (c.Word() != kTableKey) continue;
    std::int64_t capacity = 0;
    switch (c.NumberIn(0, kMaxEncTableCapacity, &capacity)) {
      case RangedNumber::kNone:
        return true;
      case RangedNumber::kOutOfRange:
        PrintMessage("ERROR (Random encounter table loader): Invalid table size %.*s (0 to %d)",
                     static_cast<int>(c.Taken().size()), c.Taken().data(), kMaxEncTableCapacity);
        return false;
      case RangedNumber::kRead:
        break;
    }
    header->capacity = static_cast<int>(capacity);
    if (c.S32(&header->period) && c.S32(&header->chance)) c.S32(&header->maximum);
    return true;
  }
  return false;
}

void KeyEnc(LoadState& s, CLineCursor& c) {
  s.last = nullptr;
  std::int32_t weight = 0;
  std::string kind;
  if (!c.S32(&weight) || !c.Word(&kind)) return LoadError("Entry needs a weight and a kind");
  // A negative weight would lower the running totals and make earlier entries take later ones' draws.
  if (weight < 0) {
    PrintMessage("ERROR (Random encounter table loader): Negative weight %d refused", weight);
    return;
  }
  std::uint16_t value = 0;
  c.U16(&value);
  CGEncEntry* entry = nullptr;
  if (!AddEncEntry(s.table, &entry, weight)) return LoadError("Could not add entry");
  entry->kind = ParseEncType(kind.c_str());
  entry->value = value;
  s.last = entry;
  if (entry->cumulativeWeight > kMaxEncDraw) {
    PrintMessage("WARNING (Random encounter table loader): Entry %d: weights above %d are never drawn",
                 s.table->entryCount, kMaxEncDraw);
  }
}

void KeyTCap(LoadState& s, CLineCursor& c) {
  std::string word;
  if (!c.Word(&word)) return LoadError("TCAP: without a value");
  if (!s.last) return LoadError("TCAP: without an entry");
  s.last->terrain = ParseTerrainKeyword(word.c_str());
}

void KeyTempDef(LoadState& s, CLineCursor&) {
  if (!s.last) return LoadError("TEMPDEF without an entry");
  s.last->flags |= kEncEntryTempDef;
}

void KeyFill(LoadState& s, CLineCursor&) { s.table->fill = 1; }

void KeyAgro(LoadState& s, CLineCursor& c) {
  if (!c.U8(&s.table->aggression)) LoadError("AGRO: without a value");
}

using Keyword = TKeywordHandlerRow<void (*)(LoadState&, CLineCursor&)>;

constexpr Keyword kKeywords[] = {
    {"ENC:", KeyEnc}, {"TCAP:", KeyTCap}, {"TEMPDEF", KeyTempDef}, {"FILL", KeyFill}, {"AGRO:", KeyAgro},
};

}  // namespace

int InitEncTable(CGEncTable* table, int capacity) {
  if (!table) return 0;
  *table = CGEncTable();
  if (capacity < 0 || capacity > kMaxEncTableCapacity) return 0;
  try {
    table->entries.resize(static_cast<std::size_t>(capacity));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  table->capacity = capacity;
  return 1;
}

void InitEncEntry(CGEncEntry* entry) {
  if (entry) *entry = CGEncEntry();
}

int InitEncTableParams(CGEncTable* table, int period, int chance, int maximum) {
  if (!table) return 0;
  table->period = period;
  table->chance = chance;
  table->maximum = maximum;
  return 1;
}

int AddEncEntry(CGEncTable* table, CGEncEntry** out, int weight) {
  if (!table || !out || weight < 0) return 0;
  if (table->entryCount >= table->capacity || static_cast<std::size_t>(table->entryCount) >= table->entries.size()) {
    return 0;
  }
  if (table->totalWeight > std::numeric_limits<std::int32_t>::max() - weight) return 0;
  auto* entry = new (std::nothrow) CGEncEntry();
  if (!entry) return 0;
  table->totalWeight += weight;
  entry->cumulativeWeight = table->totalWeight;
  table->entries[static_cast<std::size_t>(table->entryCount++)].reset(entry);
  *out = entry;
  return 1;
}

int LoadEncTable(CGEncTable** out, const char* path) {
  if (!out) return 0;
  PrintDebug("Loading encounter table");
  CFilePtr file(FOpenChecked(path, "r"));
  if (!file) {
    PrintDebug("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  Header header;
  if (!ReadHeader(file.get(), &header)) return 0;
  std::unique_ptr<CGEncTable> table(new (std::nothrow) CGEncTable());
  if (!table || !InitEncTable(table.get(), header.capacity)) {
    LoadError("Could not create table");
    return 0;
  }
  InitEncTableParams(table.get(), header.period, header.chance, header.maximum);
  // The header may stand anywhere, so the entries are read in a second pass from the start.
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) {
    LoadError("Could not read file");
    return 0;
  }
  LoadState s{table.get()};
  std::string line;
  while (ReadBoundedLine(file.get(), &line, kCrLfLines)) {
    CLineCursor cursor(line, kEncLine);
    if (const Keyword* k = FindKeywordRow(kKeywords, cursor.Word())) k->handler(s, cursor);
  }
  *out = table.release();
  return 1;
}

int LoadEncTableFile(CGEncTable** out, int dataSet, std::uint16_t tableNumber) {
  const std::string name = std::string(kEncTableFilePrefix) + std::to_string(tableNumber) + ".dat";
  const std::string path = JoinPath(DataSetFolder(dataSet), name);
  return LoadEncTable(out, path.c_str());
}

CGEncEntry* RollEncEntry(CGEncTable* table, int mode) {
  if (!table) return nullptr;
  if (mode == kEncRollTurn) {
    // Taken in 64 bits: a period of INT32_MIN from a file would otherwise overflow.
    if (static_cast<std::int64_t>(table->turnCounter) < static_cast<std::int64_t>(table->period) - 1) {
      ++table->turnCounter;
      return nullptr;
    }
    table->turnCounter = 0;
  }
  if ((mode == kEncRollTurn || mode == kEncRollFill) && table->liveCount >= table->maximum) return nullptr;
  if (mode == kEncRollTurn && RandomInt(1, 100) > table->chance) return nullptr;
  // A failed draw gives 0, which the first entry of running total 0 would take: no weight, no entry.
  if (table->totalWeight < 1) return nullptr;
  const int roll = RandomInt(1, table->totalWeight);
  for (const auto& entry : table->entries) {
    if (!entry || entry->cumulativeWeight < roll) continue;
    if (table->liveCount < std::numeric_limits<std::int32_t>::max()) ++table->liveCount;
    return entry.get();
  }
  return nullptr;
}

int DecEncCount(CGEncTable* table) {
  if (!table) return 0;
  if (table->liveCount > 0) --table->liveCount;
  return table->liveCount;
}

void SetEncCount(CGEncTable* table, int count) {
  if (!table) return;
  if (count < 0 || count > table->maximum) {
    PrintMessage("ERROR (SetEncCount): Value outside limits (%d not in 0-%d)", count, table->maximum);
  }
  table->liveCount = count;
}

int GetEncCount(const CGEncTable* table) { return table ? table->liveCount : 0; }

void FreeOwnedPointerArray(CGEncTable* table) {
  if (!table) return;
  table->entries.clear();
  table->entries.shrink_to_fit();
  table->capacity = 0;
  table->entryCount = 0;
  table->totalWeight = 0;
}
