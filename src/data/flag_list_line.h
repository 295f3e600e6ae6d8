// The flag line of a character file: the byte flags as their list size and the positions that are set.
#pragma once

#include <cstdio>

#include "framework/byte_word_lists.h"

// The key of the line.
constexpr const char* kFlagListKey = "FLAGS";
// Flag positions are 16-bit numbers wherever the game names them, so no list needs to be larger; the bound
// also keeps a damaged size from allocating.
constexpr int kMaxFlagListSize = 65535;

// Reads the size and the "; position value" entries of the rest of the line (the line end is left unread).
// A position outside the list gets an error line and the others still load. On success the new list
// replaces *list (the old one is freed); a missing or out-of-range size fails with an error line and leaves
// *list as it was.
int LoadCreateBListOpenFile(std::FILE* file, CBList** list);
// "KEY: size" and "; position value" for every nonzero byte, then the line end. No list writes nothing; a
// null key writes kFlagListKey. 1; 0 for no file or a failed write.
int SaveBListOpenFile(std::FILE* file, const CBList* list, const char* key);
