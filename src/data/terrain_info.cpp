// Terrain information: the capability bytes of "TerrainInfo.dat" by movement class and terrain, which the
// movement rules take as delays.
#include "data/terrain_info.h"

#include <new>
#include <string>

#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/keyword_handler_row.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/token_reader.h"

namespace {

// Turns the capability file into an array of groups, each with its own array of entries, and
// answers lookups on it. LoadTerrainGroupInfo sizes the group array from the list count, then
// hands "T:" and "E:" lines to their handlers, which share one LoadState. An "E:" line fills the
// group of the latest "T:" line, so line order matters, and one refused line discards the whole
// record. Lookups scan in file order and the first match wins, with ID 0 as a wildcard.
constexpr CLineRules kInfoLine{LineBlanks::kBlank};
// Group IDs, entry counts and terrain IDs are 16-bit; the count of groups too.
constexpr int kMaxTerrainCount = 65535;

struct InfoDeleter {
  void operator()(CGTerrainGroupInfo* info) const { FreeTerrainGroupInfo(info); }
};
using InfoPtr = std::unique_ptr<CGTerrainGroupInfo, InfoDeleter>;

// Owns the record while it is being read, so an early return from the loader frees everything
// built so far.
struct LoadState {
  InfoPtr info;
  // Groups begun so far; the last of them is the current one.
  int groupsRead = 0;
  // Index of the next entry to fill in the current group; each "T:" line sets it back to 0.
  int filled = 0;
  // Entries of every group begun, against kMaxTerrainCapsPerFile.
  int entries = 0;
};

bool Fail(const char* text) {
  PrintMessage("ERROR (LoadTerrainGroupInfo): %s", text);
  return false;
}

// Begins the next group. The line gives the group ID and its entry count, and the count is
// reserved here, before the "E:" lines that fill it.
bool KeyGroup(LoadState& s, CDataFileReader& reader) {
  if (s.groupsRead >= s.info->count) {
    return Fail("Could not add terrain group capability (array overrun)");
  }
  CLineCursor c(reader.ReadRestOfLine(), kInfoLine);
  std::int64_t id = 0;
  std::int64_t count = 0;
  if (c.NumberIn(0, 65535, &id) != RangedNumber::kRead) return Fail("Invalid terrain group ID");
  if (c.NumberIn(0, kMaxTerrainCount, &count) != RangedNumber::kRead) return Fail("Invalid terrain group size");
  // Compared by subtraction before anything is reserved. After 16 groups of 65535 entries, 1048560
  // are taken and 16 remain, so a further group of 17 is refused.
  if (count > kMaxTerrainCapsPerFile - s.entries) {
    PrintMessage("ERROR (LoadTerrainGroupInfo): More than %d terrain entries in one file", kMaxTerrainCapsPerFile);
    return false;
  }
  CGTerrainGroup& group = s.info->groups[s.groupsRead];
  if (!InitTerrainGroupEntries(&group, static_cast<int>(count))) return Fail("Could not create terrain group");
  group.groupID = static_cast<std::uint16_t>(id);
  s.entries += static_cast<int>(count);
  ++s.groupsRead;
  s.filled = 0;
  return true;
}

bool KeyEntry(LoadState& s, CDataFileReader& reader) {
  if (s.groupsRead == 0) return Fail("Capability object has not been defined");
  CGTerrainGroup& group = s.info->groups[s.groupsRead - 1];
  if (s.filled >= group.entryCount) return Fail("Could not add terrain group entry (array overrun)");
  CLineCursor c(reader.ReadRestOfLine(), kInfoLine);
  std::int64_t terrain = 0;
  if (c.NumberIn(0, 65535, &terrain) != RangedNumber::kRead) return Fail("Invalid terrain ID");
  // The value is a signed number of which the entry keeps the low byte; a missing one stands as -1, which
  // gives the unset capability.
  std::int32_t value = -1;
  c.S32(&value);
  // Entries that no "E:" line reaches keep terrain 0 and value 255. With "T: 1000 2" and a single
  // "E:" line for terrain 100, a lookup of terrain 101 in that group therefore gives 255.
  CGTerrainCap& entry = group.entries[s.filled++];
  entry.terrainID = static_cast<std::uint16_t>(terrain);
  // Only the low byte stays: 300 becomes 44, and -1 becomes 255.
  entry.value = ToU8(value);
  return true;
}

using Keyword = TKeywordHandlerRow<bool (*)(LoadState&, CDataFileReader&)>;

constexpr Keyword kKeywords[] = {{"T:", KeyGroup}, {"E:", KeyEntry}};

}  // namespace

CGTerrainGroupInfo* LoadTerrainGroupInfo(int dataSet) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kTerrainInfoFileName);
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) return nullptr;
  // A count out of range has its own line before this one.
  std::int32_t count = 0;
  if (!reader.SkipToList() || !reader.ReadListCount("LoadTerrainGroupInfo", &count)) {
    Fail("Could not get list");
    return nullptr;
  }
  LoadState s;
  s.info.reset(new (std::nothrow) CGTerrainGroupInfo());
  if (!s.info || !AllocTerrainGroups(s.info.get(), count)) {
    Fail("Could not create terrain groups");
    return nullptr;
  }
  bool ok = true;
  for (char* token = reader.NextToken(); ok && token && *token; token = reader.NextToken()) {
    if (const Keyword* k = FindKeywordRow(kKeywords, token)) {
      // A handler that returns false ends the loop, and the partly filled record is freed on
      // return.
      ok = k->handler(s, reader);
    } else {
      reader.SkipLine();
    }
  }
  return ok ? s.info.release() : nullptr;
}

void InitTerrainCapEntry(CGTerrainCap* entry) {
  if (entry) *entry = CGTerrainCap{};
}

void InitTerrainGroup(CGTerrainGroup* group) {
  if (group) *group = CGTerrainGroup{};
}

void DestroyTerrainGroup(CGTerrainGroup* group) {
  if (!group) return;
  group->entries.reset();
  group->entryCount = 0;
}

// The old entries go first, so a failure leaves an empty group. The count is set only once the
// array exists, which keeps scans by entryCount within bounds.
int InitTerrainGroupEntries(CGTerrainGroup* group, int n) {
  if (!group) return 0;
  DestroyTerrainGroup(group);
  if (n < 0 || n > kMaxTerrainCount) return 0;
  if (n == 0) return 1;
  // Each entry starts at its constructed defaults: every terrain, the unset capability.
  group->entries.reset(new (std::nothrow) CGTerrainCap[static_cast<std::size_t>(n)]);
  if (!group->entries) return 0;
  group->entryCount = n;
  return 1;
}

int AllocTerrainGroups(CGTerrainGroupInfo* info, int n) {
  if (!info) return 0;
  info->groups.reset();
  info->count = 0;
  if (n < 0 || n > kMaxTerrainCount) return 0;
  if (n == 0) return 1;
  // A group that no "T:" line begins has ID 0 but no entries, so it matches every class and yields
  // nothing.
  info->groups.reset(new (std::nothrow) CGTerrainGroup[static_cast<std::size_t>(n)]);
  if (!info->groups) return 0;
  info->count = n;
  return 1;
}

void FreeTerrainGroupInfo(CGTerrainGroupInfo* info) { delete info; }

const CGTerrainCap* FindTerrainCapEntry(const CGTerrainGroup* group, std::uint16_t terrainID) {
  if (!group) return nullptr;
  for (int i = 0; i < group->entryCount; ++i) {
    const CGTerrainCap& entry = group->entries[i];
    // A wildcard entry hides whatever follows it in the group, so specific terrains must come
    // before it.
    if (entry.terrainID == terrainID || entry.terrainID == 0) return &entry;
  }
  return nullptr;
}

const CGTerrainCap* FindTerrainCapInGroups(const CGTerrainGroupInfo* info, std::uint16_t movementClass,
                                           std::uint16_t terrainID) {
  if (!info) return nullptr;
  for (int i = 0; i < info->count; ++i) {
    const CGTerrainGroup& group = info->groups[i];
    if (group.groupID != movementClass && group.groupID != 0) continue;
    // A matching group without a fitting entry does not end the search. If group 1000 lists only
    // terrain 100, terrain 101 can still be answered by a later group 0.
    if (const CGTerrainCap* entry = FindTerrainCapEntry(&group, terrainID)) return entry;
  }
  return nullptr;
}

std::uint8_t GetTerrainCapability(const CGTerrainGroupInfo* info, std::uint16_t movementClass,
                                  std::uint16_t terrainID) {
  if (movementClass < kMinCapabilityClass || terrainID < kMinCapabilityTerrain) return 0;
  const CGTerrainCap* entry = FindTerrainCapInGroups(info, movementClass, terrainID);
  // No entry gives 0, whereas an entry without a value gives 255, so callers can tell the two
  // apart.
  return entry ? entry->value : 0;
}
