// Tiles and tile sets: frames and attributes of a tile, slots by ID with a default tile and a lookup cache.
#include "graphics/tile_set.h"

#include <cstring>
#include <new>

#include "framework/console.h"
#include "framework/keyword_table.h"
#include "framework/last_error.h"
#include "graphics/tile_name.h"

namespace {

// Holds tiles, each a list of 16-bit frame IDs with a name and attributes, in slots found by ID.
// GetUncached answers an ID that has no slot with the default ID's tile and remembers the answer,
// while Find gives no such fallback. Adding, replacing and removing therefore forget the
// remembered answer before they touch the slots. The two keyword tables turn words into blocking
// and terrain values.
constexpr CKeywordRow kBlockingRows[] = {{"UNBLOCKED", 1}, {"BLOCKED", 2}, {"CLEAR", 3}};
constexpr CKeywordRow kTerrainRows[] = {{"BLOCKED", 1}, {"UNBLOCKED", 2}, {"ALL", 3},
                                        {"EMPTY", 4},   {"LAND", 5},      {"WATER", 6}};
constexpr CKeywordTable kBlockingTable = MakeKeywordTable(kBlockingRows, 8);
constexpr CKeywordTable kTerrainTable = MakeKeywordTable(kTerrainRows, 16);

// ID 0 means none: Get never answers it, so a tile stored under it could be neither shown nor removed.
bool UsableID(std::uint16_t id, const char* operation) {
  if (id != 0) return true;
  PrintMessage("ERROR (%s): Tile ID 0 means none", operation);
  return false;
}

}  // namespace

std::uint8_t ParseBlockingKeyword(const char* word) {
  return static_cast<std::uint8_t>(ParseKeyword(kBlockingTable, word));
}

std::uint16_t ParseTerrainKeyword(const char* word) { return ParseKeyword(kTerrainTable, word); }

int CTile::AllocFrames(int n) {
  // The count is kept in 16 signed bits, so 40000 is refused instead of turning negative. A tile
  // that already has frames is refused too; new entries start as ID 0.
  if (n <= 0 || n > INT16_MAX || frames_) return 0;
  frames_.reset(new (std::nothrow) std::uint16_t[static_cast<std::size_t>(n)]());
  if (!frames_) return 0;
  frameCount_ = static_cast<std::int16_t>(n);
  return 1;
}

int CTile::SetFrame(int index, std::uint16_t frameID) {
  if (index < 0 || index >= frameCount_) return 0;
  frames_[index] = frameID;
  return 1;
}

int CTile::SetName(const char* text) {
  return SetTileName(&name_, text);
}

int CTile::Copy(const CTile& other) {
  // Only a tile without frames can be filled. If the name copy fails later, the frames stay, so
  // this tile cannot be the target again.
  if (frames_ || &other == this) return 0;
  if (other.frameCount_ > 0) {
    if (!AllocFrames(other.frameCount_)) return 0;
    std::memcpy(frames_.get(), other.frames_.get(), sizeof(std::uint16_t) * static_cast<std::size_t>(frameCount_));
  }
  if (!SetName(other.GetName())) return 0;
  blocking = other.blocking;
  terrain = other.terrain;
  effect = other.effect;
  return 1;
}

int CTileSet::Init(int capacity, int ringStart, std::uint16_t defaultID) {
  if (capacity <= 0 || ringStart < 0 || ringStart >= capacity) return 0;
  // A set is made once; making it again would lose the tiles it holds.
  if (tiles_.IsMade()) return 0;
  switch (tiles_.Make(capacity, ringStart)) {
    case CSlotMake::kMade:
      break;
    case CSlotMake::kNoItemRoom:
      SetLastErrorText("ERROR (CTileSet::Init): Failed to create container array");
      return 0;
    case CSlotMake::kNoIDRoom:
      SetLastErrorText("ERROR (CTileSet::Init): Failed to create IDs array");
      return 0;
  }
  maxID_ = 0;
  defaultID_ = defaultID;
  ForgetCache();
  return 1;
}

int CTileSet::FindIDIndex(std::uint16_t id, int* index) const {
  if (!index) return 0;
  const int slot = tiles_.Find(id);
  if (slot < 0) return 0;
  *index = slot;
  return 1;
}

CTile* CTileSet::GetUncached(std::uint16_t id) const {
  int slot = tiles_.Find(id);
  // The default stands in only for an ID without a slot; a slot that yields no tile answers null,
  // which is not cached.
  if (slot < 0 && defaultID_ != 0) slot = tiles_.Find(defaultID_);
  if (slot < 0) return nullptr;
  CTile* tile = tiles_.GetAt(slot);
  if (tile) {
    // The requested ID is cached, even for the default's tile: with default 1 and no slot for 7,
    // asking for 7 pairs 7 with tile 1.
    cachedID_ = id;
    cachedTile_ = tile;
  }
  return tile;
}

int CTileSet::Find(std::uint16_t id, CTile** out) const {
  if (!out) return 0;
  CTile* tile = tiles_.GetAt(tiles_.Find(id));
  if (!tile) return 0;
  *out = tile;
  return 1;
}

void CTileSet::Clear(int index, bool destroy) {
  // Any change may alter what a cached ID answers (its own tile, or the default one).
  ForgetCache();
  if (destroy) {
    tiles_.RemoveAt(index);
  } else {
    // The tile leaves the set undestroyed and its pointer is dropped here, so the caller must
    // already hold it.
    static_cast<void>(tiles_.TakeAt(index));
  }
}

int CTileSet::Stored(int result, std::uint16_t id) {
  // Only a successful store raises the maximum, and Clear does not lower it: after storing 5 and
  // 9, removing 9 leaves 9.
  if (result && id > maxID_) maxID_ = id;
  return result;
}

int CTileSet::Add(std::uint16_t id, CTile* tile) {
  if (!tile || !UsableID(id, "CTileSet::Add")) return 0;
  ForgetCache();
  return Stored(tiles_.AddInRing(id, tile), id);
}

int CTileSet::Append(std::uint16_t id, CTile* tile) {
  if (!tile || !UsableID(id, "CTileSet::Append")) return 0;
  ForgetCache();
  return Stored(tiles_.Append(id, tile), id);
}

int CTileSet::SetAt(int index, std::uint16_t id, CTile* tile) {
  ForgetCache();
  return Stored(tiles_.StoreAt(index, id, tile), id);
}

int CTileSet::Remove(std::uint16_t id, std::uint8_t destroy) {
  const int slot = tiles_.Find(id);
  if (slot >= 0) Clear(slot, destroy != 0);
  // An ID without a slot also counts as removed, whereas RemoveAt answers 0 for an index out of
  // range.
  return 1;
}

int CTileSet::RemoveAt(int index, std::uint8_t destroy) {
  if (!tiles_.InRange(index)) return 0;
  Clear(index, destroy != 0);
  return 1;
}
