// The vector-tile file ("VTSET.dat") and the loading of a data set's vector frames and vector tiles together.
#pragma once

#include <memory>

#include "graphics/vector_frame.h"
#include "graphics/vector_tile.h"

constexpr const char* kVTileSetFileName = "VTSET.dat";

// Reads folder/fileName; the new set (the caller's), or null when the file cannot be opened (no message),
// a line fails, or it has no "TS:" line.
CVTileSet* LoadCreateVTileSet(const char* folder, const char* fileName);
// "VFSET.dat" and "VTSET.dat" of "DATA<dataSet>"; both sets are handed out only when both loaded.
int LoadDataSetVSets(std::unique_ptr<CVTileSet>* tiles, std::unique_ptr<CVFrameSet>* frames, int dataSet);
