// The revert list: run-time changes to the shared tables, recorded so that they can be undone newest first.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>

#include "data/definition_records.h"
#include "framework/pointer_lists.h"
#include "graphics/frame_set.h"
#include "graphics/sound_set.h"
#include "graphics/tile_set.h"
#include "graphics/vector_frame.h"
#include "graphics/vector_tile.h"

// Kinds of change.
constexpr std::uint8_t kTCRevFrame = 1;
constexpr std::uint8_t kTCRevTile = 2;
constexpr std::uint8_t kTCRevSound = 3;
constexpr std::uint8_t kTCRevCreatureDef = 4;
constexpr std::uint8_t kTCRevNPCDef = 5;
constexpr std::uint8_t kTCRevVFrame = 6;
constexpr std::uint8_t kTCRevVTile = 7;
// Revert types: the change added the object (undo deletes it), or replaced one (undo puts the saved one back).
constexpr std::uint8_t kTCRevDelete = 1;
constexpr std::uint8_t kTCRevRestore = 2;
// The positions a new list starts with and an add grows it by.
constexpr int kTCRevListGrowth = 10;

// A saved definition goes by the list's rules when the entry lets go of it: objects may still hold it.
struct CTCRevDefDiscard {
  void operator()(CGDef* def) const { DiscardDef(def); }
};

// A saved sound: one more holder of it while the entry has it, so a slot letting go of the sound never destroys
// it under the entry; the entry lets go when it gives the sound back or is destroyed.
class CTCRevSavedSound {
 public:
  CTCRevSavedSound() = default;
  explicit CTCRevSavedSound(CWaveSound* sound) : sound_(sound) { HoldSound(sound_); }
  ~CTCRevSavedSound() { reset(); }
  CTCRevSavedSound(CTCRevSavedSound&& other) noexcept : sound_(std::exchange(other.sound_, nullptr)) {}
  CTCRevSavedSound& operator=(CTCRevSavedSound&& other) noexcept {
    if (this != &other) {
      reset();
      sound_ = std::exchange(other.sound_, nullptr);
    }
    return *this;
  }
  CTCRevSavedSound(const CTCRevSavedSound&) = delete;
  CTCRevSavedSound& operator=(const CTCRevSavedSound&) = delete;

  CWaveSound* get() const { return sound_; }
  explicit operator bool() const { return sound_ != nullptr; }
  // Lets go of the sound, which is destroyed when nothing else holds it.
  void reset() { ReleaseSound(std::exchange(sound_, nullptr)); }

 private:
  CWaveSound* sound_ = nullptr;
};

// The saved object of each kind, owned by the entry until it is put back.
using CTCRevSavedBlock = std::unique_ptr<std::uint8_t[]>;  // a frame's cells, as the frame set allocates them
using CTCRevSavedTile = std::unique_ptr<CTile>;
using CTCRevSavedCreatureDef = std::unique_ptr<CGCreatureDef, CTCRevDefDiscard>;
using CTCRevSavedNPCDef = std::unique_ptr<CGNPCDef, CTCRevDefDiscard>;
using CTCRevSavedVFrame = std::unique_ptr<CVFrame>;
using CTCRevSavedVTile = std::unique_ptr<CVTile>;
using CTCRevSaved = std::variant<std::monostate, CTCRevSavedBlock, CTCRevSavedTile, CTCRevSavedSound,
                                 CTCRevSavedCreatureDef, CTCRevSavedNPCDef, CTCRevSavedVFrame, CTCRevSavedVTile>;

// One recorded change. ID: the object's ID; for definitions their list position.
struct CGTCRevEntry {
  std::uint8_t kind = 0;
  std::uint16_t id = 0;
  std::uint8_t revertType = 0;
  CTCRevSaved saved;
};

// The tables an undo works on; each may be null (the entries of a missing table then stay in the list).
struct CGTCRevParams {
  CTileSet* tileSet = nullptr;
  CBArraySet* frameSet = nullptr;
  CVPIList* soundSet = nullptr;  // CWaveSound pointers, as the sound set keeps them
  CVPList* creatureDefs = nullptr;
  CVPList* npcDefs = nullptr;
  CVFrameSet* vFrameSet = nullptr;
  CVTileSet* vTileSet = nullptr;
};

// All zero (a saved object the entry held is destroyed).
void InitTCRevEntry(CGTCRevEntry* entry);
void InitTCRevParams(CGTCRevParams* params);

// The list is a CVPList of CGTCRevEntry pointers (heap entries it owns) in the order of the changes. The entry
// goes after the newest one, never into a position an undo emptied before it, so that order holds; the list
// grows by kTCRevListGrowth positions when its last one is used. The entry is taken on success only.
int AddTCRevEntry(CVPList* list, std::unique_ptr<CGTCRevEntry>* entry);
// Undoes every entry, newest first, emptying its position and freeing it; the entries of a missing table stay.
// 1 when every entry was undone; 0 when any failed (each failure prints its line) or the list is missing.
// Null parameters are no tables at all.
int ProcessTCRevList(CVPList* list, const CGTCRevParams* params);
// Frees every entry (with its saved object), then the list; null does nothing.
void FreeTCRevList(CVPList* list);
