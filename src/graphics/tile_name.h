// The owned copy of a tile's name, shared by the overhead tiles and the vector tiles.
#pragma once

#include <memory>

// Replaces *name with a copy of text; null leaves no name. 0 when the copy cannot be allocated (then there is
// no name either).
int SetTileName(std::unique_ptr<char[]>* name, const char* text);
