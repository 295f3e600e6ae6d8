// Resistance groups: the numbered tables of (resistance type, chance) that creatures and items name, and their
// file "resistance.dat".
#include "data/resistance_groups.h"

#include <memory>
#include <new>
#include <string>

#include "framework/console.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/random.h"
#include "framework/token_reader.h"

namespace {

// Loads numbered resistance groups from a keyword file and answers lookups and chance rolls on
// them. LoadResistanceList reads token by token and hands each known keyword to its handler; the
// handlers share one LoadState, in which "RG:" opens a group and "E:" and "IMMUNE:" fill its slots
// in order, so a group line must come before its entries. The first error drops the whole list.
// Afterwards the lookups go through GetResistanceGroup, and RollResistanceChance takes the entry
// that FindResistanceGroupEntry gives, null included.
constexpr CLineRules kGroupLine{LineBlanks::kBlank};

// Lets every early return of the loader free the list together with the groups already in it.
struct ListDeleter {
  void operator()(CVPList* list) const { FreeResistanceList(list); }
};
using GroupListPtr = std::unique_ptr<CVPList, ListDeleter>;

// What the keyword handlers pass on to each other while one file is read.
struct LoadState {
  GroupListPtr list;
  // Owned by the list.
  CCountedArray* group = nullptr;
  std::uint16_t groupID = 0;
  // Slots used in the current group; KeyGroup sets it back to 0.
  int filled = 0;
  // Slots reserved so far by the whole file. It is not lowered when a group is replaced.
  int slots = 0;
};

// Always returns false, so a handler can print its message and fail in one statement.
bool Fail(const char* text) {
  PrintMessage("ERROR (LoadResistanceList): %s", text);
  return false;
}

CGResGroupEntry* Entries(const CCountedArray* group) { return static_cast<CGResGroupEntry*>(group->data); }

// The next slot of the current group, or null with the line that says why.
CGResGroupEntry* NextSlot(LoadState& s) {
  if (!s.group) {
    Fail("Entry outside a group");
    return nullptr;
  }
  if (s.filled >= s.group->count) {
    PrintMessage("ERROR (LoadResistanceList): Size %d exceeded for group %d", static_cast<int>(s.group->count),
                 s.groupID);
    return nullptr;
  }
  // The slot counts as used before its values are read. If they turn out invalid the load fails,
  // so a half-filled slot never reaches a caller.
  return &Entries(s.group)[s.filled++];
}

bool KeyGroup(LoadState& s, CDataFileReader& reader) {
  CLineCursor c(reader.ReadRestOfLine(), kGroupLine);
  std::int64_t id = 0;
  std::int64_t count = 0;
  if (c.NumberIn(1, 65535, &id) != RangedNumber::kRead) return Fail("Invalid group ID");
  if (c.NumberIn(1, kMaxResGroupSize, &count) != RangedNumber::kRead) return Fail("Invalid group size");
  // Compares with what is left instead of adding first. The total never passes the limit, so the
  // difference is not negative: with 1000000 of 1048576 slots reserved, a group of 48576 still
  // fits and one of 48577 does not.
  if (count > kMaxResGroupSlotsPerFile - s.slots) {
    PrintMessage("ERROR (LoadResistanceList): More than %d entry slots in one file", kMaxResGroupSlotsPerFile);
    return false;
  }
  s.slots += static_cast<int>(count);
  // The list is not grown here, so an ID beyond its size fails the load.
  if (id > s.list->GetCount()) {
    PrintMessage("ERROR (LoadResistanceList): Could not add group %d to list", static_cast<int>(id));
    return false;
  }
  // Held by a smart pointer until it goes into the list, so a failed initialisation frees it.
  std::unique_ptr<CCountedArray> group(new (std::nothrow) CCountedArray());
  if (!group || !InitCountedArray(group.get(), static_cast<int>(count), sizeof(CGResGroupEntry))) {
    return Fail("Could not create group");
  }
  // An ID used again replaces the earlier group.
  delete static_cast<CCountedArray*>(s.list->Get(static_cast<int>(id)));
  // When an ID is repeated in successive groups, the old pointer here refers to the array just
  // deleted, so it must be replaced before any entry is read.
  s.group = group.release();
  s.list->SetAt(static_cast<int>(id), s.group);
  s.groupID = static_cast<std::uint16_t>(id);
  s.filled = 0;
  return true;
}

// Reads the type, then the chance. A chance of 0 is accepted, whereas type 0 is refused because it
// marks an unfilled slot.
bool KeyEntry(LoadState& s, CDataFileReader& reader) {
  CGResGroupEntry* slot = NextSlot(s);
  if (!slot) return false;
  CLineCursor c(reader.ReadRestOfLine(), kGroupLine);
  std::int64_t type = 0;
  std::int64_t chance = 0;
  if (c.NumberIn(1, 65535, &type) != RangedNumber::kRead) return Fail("Invalid resistance type");
  if (c.NumberIn(0, kAlwaysResists, &chance) != RangedNumber::kRead) return Fail("Invalid chance");
  slot->type = static_cast<std::uint16_t>(type);
  slot->chance = static_cast<std::uint8_t>(chance);
  return true;
}

// Each word on the line takes one slot with a chance of 100, so "IMMUNE: 3 8" uses two slots of
// the group's size.
bool KeyImmune(LoadState& s, CDataFileReader& reader) {
  // Tested here as well as in NextSlot, so that a line with no types outside a group reports the
  // missing group and not the missing type.
  if (!s.group) return Fail("Entry outside a group");
  int read = 0;
  while (char* word = reader.ReadWordAfterBlank()) {
    CGResGroupEntry* slot = NextSlot(s);
    if (!slot) return false;
    // The whole word is the type: a trailing comment is no type.
    CLineCursor c(word, kGroupLine);
    std::int64_t type = 0;
    if (c.NumberIn(1, 65535, &type) != RangedNumber::kRead || !c.AtEnd()) return Fail("Invalid resistance type");
    slot->type = static_cast<std::uint16_t>(type);
    slot->chance = kAlwaysResists;
    ++read;
  }
  return read > 0 ? true : Fail("IMMUNE needs a resistance type");
}

using Keyword = TKeywordHandlerRow<bool (*)(LoadState&, CDataFileReader&)>;

// A new keyword needs a row here and a handler of this signature that consumes its own values,
// since the loop goes on from wherever the reader stands.
constexpr Keyword kKeywords[] = {{"RG:", KeyGroup}, {"E:", KeyEntry}, {"IMMUNE:", KeyImmune}};

}  // namespace

CVPList* LoadResistanceListFile(int dataSet) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kResistanceFileName);
  return LoadResistanceList(path.c_str());
}

CVPList* LoadResistanceList(const char* path) {
  PrintDebug("Loading resistances list");
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  LoadState s;
  s.list.reset(reader.LoadCreateVPList(0));
  if (!s.list) {
    Fail("Could not get list");
    return nullptr;
  }
  bool ok = true;
  for (char* token = reader.NextToken(); ok && token && *token; token = reader.NextToken()) {
    // Any other token is passed over by itself.
    if (const Keyword* k = FindKeywordRow(kKeywords, token)) ok = k->handler(s, reader);
  }
  // Prints a closing line after the handler's specific one; leaving the function then frees the
  // list through LoadState.
  if (!ok) {
    Fail("Failed");
    return nullptr;
  }
  // Ownership passes to the caller, who gives the list back with FreeResistanceList.
  return s.list.release();
}

void FreeResistanceList(CVPList* groups) { FreeVPListOfCountedArrays(groups); }

const CCountedArray* GetResistanceGroup(const CVPList* groups, std::uint16_t groupID) {
  const auto* group = groups ? static_cast<const CCountedArray*>(groups->Find(groupID)) : nullptr;
  return group && group->data ? group : nullptr;
}

void ClearResGroupEntries(CGResGroupEntry* entries, int count) {
  if (!entries) return;
  for (int i = 0; i < count; ++i) entries[i] = CGResGroupEntry{0, 0};
}

int DisplayResistanceGroup(const CVPList* groups, std::uint16_t groupID) {
  const CCountedArray* group = GetResistanceGroup(groups, groupID);
  if (!group) return 0;
  // Stays empty until an entry has been printed, so skipped slots leave no stray comma: (5, 50),
  // (0, 0), (7, 100) print as "5: 50, 7: 100".
  const char* separator = "";
  for (int i = 0; i < group->count; ++i) {
    const CGResGroupEntry& e = Entries(group)[i];
    // A slot the file left empty resists nothing.
    if (e.type == 0) continue;
    PrintMessageInline("%s%d: %d", separator, e.type, e.chance);
    separator = ", ";
  }
  PrintLineEnd();
  return 1;
}

const CGResGroupEntry* FindResistanceGroupEntry(const CVPList* groups, std::uint16_t groupID, std::uint16_t type) {
  // Type 0 is refused up front because it would otherwise match an unfilled slot.
  const CCountedArray* group = type ? GetResistanceGroup(groups, groupID) : nullptr;
  if (!group) return nullptr;
  // Nothing prevents a type from appearing twice in a group; the earlier slot wins.
  for (int i = 0; i < group->count; ++i) {
    if (Entries(group)[i].type == type) return &Entries(group)[i];
  }
  return nullptr;
}

int RollResistanceChance(const CGResGroupEntry* entry) {
  if (!entry) return 0;
  if (entry->chance >= kAlwaysResists) return 1;
  // A chance of 30 resists on rolls of 1 to 30. A chance of 0 never does, as the lowest roll is 1.
  return RandomInt(1, 100) <= entry->chance ? 1 : 0;
}
