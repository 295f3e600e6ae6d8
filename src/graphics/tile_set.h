// Tiles (animation frames, name, blocking, terrain, effect) and the tile set that finds them by 16-bit ID.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/slot_ring.h"

// Blocking kinds and terrain kinds of a tile line.
constexpr std::uint8_t kBlockingUnblocked = 1;
constexpr std::uint8_t kBlockingBlocked = 2;
constexpr std::uint8_t kBlockingClear = 3;
// The tile overlay effects' work tile: drawn in the overhead display's overlay window, but it stands for no tile
// of the map, so the screen's tile map keeps none there.
constexpr std::uint8_t kBlockingOverlayWork = 4;
// The most frame IDs one tile may hold.
constexpr int kMaxTileFrames = 256;

class CTile {
 public:
  CTile() = default;
  ~CTile() = default;
  CTile(const CTile&) = delete;
  CTile& operator=(const CTile&) = delete;

  int AllocFrames(int n);
  int GetFrameCount() const { return frameCount_; }
  int SetFrame(int index, std::uint16_t frameID);
  // The frame of an animation step: step modulo the frame count.
  int GetFrame(int step, std::uint16_t* out) const {
    if (frameCount_ <= 0 || step < 0 || !out) return 0;
    *out = frames_[step % frameCount_];
    return 1;
  }
  // null leaves the tile without a name.
  int SetName(const char* text);
  const char* GetName() const { return name_.get(); }
  int Copy(const CTile& other);

  std::uint8_t blocking = kBlockingUnblocked;
  std::uint16_t terrain = 0;
  // ID of the effects-table entry the game applies for this tile, 0 for none.
  std::uint16_t effect = 0;

 private:
  std::unique_ptr<std::uint16_t[]> frames_;
  std::int16_t frameCount_ = 0;
  std::unique_ptr<char[]> name_;
};

// The tiles of a data set by ID, with a default tile for IDs it does not hold. The set owns its tiles; a tile
// handed to Add, Append or SetAt is taken on success only (a refused one stays the caller's to destroy). ID 0
// means none: it is never found, so Add and Append refuse it.
class CTileSet {
 public:
  CTileSet() = default;
  ~CTileSet() = default;
  CTileSet(const CTileSet&) = delete;
  CTileSet& operator=(const CTileSet&) = delete;

  int Init(int capacity, int ringStart, std::uint16_t defaultID);
  int FindIDIndex(std::uint16_t id, int* index) const;
  int Add(std::uint16_t id, CTile* tile);
  int Append(std::uint16_t id, CTile* tile);
  int SetAt(int index, std::uint16_t id, CTile* tile);
  // The tile of the ID, else the default tile, else null.
  CTile* Get(std::uint16_t id) const {
    if (id == 0) return nullptr;
    if (cachedTile_ && id == cachedID_) return cachedTile_;
    return GetUncached(id);
  }
  // Only the tile stored under the ID (no default): tells a tile that the set lacks.
  int Find(std::uint16_t id, CTile** out) const;
  // A tile that is not destroyed goes back to the caller.
  int Remove(std::uint16_t id, std::uint8_t destroy);
  int RemoveAt(int index, std::uint8_t destroy);
  CTile* GetAt(int index) const { return tiles_.GetAt(index); }
  std::uint16_t GetIDAt(int index) const { return tiles_.GetIDAt(index); }

  int GetCapacity() const { return tiles_.GetCount(); }
  std::uint16_t GetMaxID() const { return maxID_; }
  std::uint16_t GetDefaultID() const { return defaultID_; }
  // Moves on with every change of a slot, so holders of tile pointers can tell theirs may be stale.
  std::uint32_t GetChangeCount() const { return tiles_.GetChangeCount(); }

 private:
  CTile* GetUncached(std::uint16_t id) const;
  // The result of a store, noting the highest ID stored.
  int Stored(int result, std::uint16_t id);
  void Clear(int index, bool destroy);
  void ForgetCache() const {
    cachedTile_ = nullptr;
    cachedID_ = 0;
  }

  // Adds go round the ring to a slot without a tile; the index answers the lookups of every redraw.
  CSlotRing<CTile> tiles_;
  std::uint16_t maxID_ = 0;
  std::uint16_t defaultID_ = 0;
  // Runs of one tile ID (large areas of one terrain) are answered without a lookup.
  mutable CTile* cachedTile_ = nullptr;
  mutable std::uint16_t cachedID_ = 0;
};

// The words of a tile line; any other word is read as a decimal number (a word that is no number gives 0).
std::uint8_t ParseBlockingKeyword(const char* word);
std::uint16_t ParseTerrainKeyword(const char* word);
