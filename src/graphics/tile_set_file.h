// The tile-set file ("TILESET.dat" and its "VM"/"VMA" twins): a data set's frame set and tile set.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/frame_set.h"
#include "graphics/tile_set.h"

constexpr const char* kTileSetFileName = "TILESET.dat";
constexpr const char* kFrameFileExtension = ".til";
// The most slots a set read from a file may have: one per 16-bit ID.
constexpr int kMaxTileSetSlots = 65536;

// A null prefix is the empty one. On success the new set is handed out through out; on failure out is untouched.
int LoadCreateFS(const char* folder, const char* prefix, std::unique_ptr<CBArraySet>* out);
int LoadCreateTS(const char* folder, const char* prefix, std::unique_ptr<CTileSet>* out);
// Both from one file; 1 only when both were read (then both are handed out).
int LoadCreateFSTS(const char* folder, const char* prefix, std::unique_ptr<CBArraySet>* frames,
                   std::unique_ptr<CTileSet>* tiles);
// The same with the folder "DATA%d".
int LoadDataSetFS(int dataSet, const char* prefix, std::unique_ptr<CBArraySet>* out);
int LoadDataSetTS(int dataSet, const char* prefix, std::unique_ptr<CTileSet>* out);
int LoadDataSetFSTS(int dataSet, const char* prefix, std::unique_ptr<CBArraySet>* frames,
                    std::unique_ptr<CTileSet>* tiles);
// Loads the frame file "<prefix><id>.til" of the folder and appends it to the set; it must have the set's size.
int LoadFrameByID(CBArraySet* set, std::uint16_t id, const char* folder, const char* prefix);
