// Direction input and names: the arrow keys read as map offsets, absolute or relative to a facing, and the
// words the rules print for directions and blocked states.
#include "world/direction_keys.h"

#include "framework/console.h"
#include "graphics/facing.h"
#include "platform/platform.h"

namespace {

// One arrow key: the direction it names on the map, and the word it prints when read relative to a facing,
// where the direction is the turn added to the facing.
struct CDirectionKeyRow {
  int key;
  int direction;
  const char* relativeWord;
};

constexpr CDirectionKeyRow kDirectionKeys[] = {
    {plat::VK_LEFT, kDirectionWest, "LEFT"},
    {plat::VK_UP, kDirectionNorth, "AHEAD"},
    {plat::VK_RIGHT, kDirectionEast, "RIGHT"},
    {plat::VK_DOWN, kDirectionSouth, "BEHIND"},
};

constexpr const char* kDirectionNames[] = {"NORTH", "EAST", "SOUTH", "WEST"};

const CDirectionKeyRow* FindDirectionKey(int key) {
  for (const CDirectionKeyRow& row : kDirectionKeys) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// What a read gives; written to the caller's outputs at the end so that a missing output is only skipped.
struct CDirectionRead {
  int dx = 0;
  int dy = 0;
  int invalid = 0;
};

int Deliver(const CDirectionRead& read, int* dx, int* dy, int* invalid) {
  if (dx) *dx = read.dx;
  if (dy) *dy = read.dy;
  if (invalid) *invalid = read.invalid;
  return 1;
}

// The space bar and unknown keys read the same in both forms; false when the key is an arrow.
bool ReadNonArrow(int key, const CDirectionKeyRow* row, CDirectionRead* read) {
  if (key == plat::VK_SPACE) {
    PrintMessageInline("HERE");
    return true;
  }
  if (row) return false;
  PrintMessage("NOTHING!");
  read->invalid = 1;
  return true;
}

}  // namespace

int GetDirectionOffset(int direction, int* dx, int* dy) {
  if (direction < 0 || direction > kDirectionWest) return 0;
  if (dx) *dx = kFacingSteps[direction].dx;
  if (dy) *dy = kFacingSteps[direction].dy;
  return 1;
}

int GetDirectionKey(int* dx, int* dy, int* invalid, int key) {
  CDirectionRead read;
  const CDirectionKeyRow* row = FindDirectionKey(key);
  if (!ReadNonArrow(key, row, &read)) {
    PrintMessageInline("%s", kDirectionNames[row->direction]);
    GetDirectionOffset(row->direction, &read.dx, &read.dy);
  }
  return Deliver(read, dx, dy, invalid);
}

int GetRelDirectionKey(int* dx, int* dy, int* invalid, int key, int facing) {
  CDirectionRead read;
  const CDirectionKeyRow* row = FindDirectionKey(key);
  if (!ReadNonArrow(key, row, &read)) {
    PrintMessageInline("%s", row->relativeWord);
    // The direction code doubles as the turn from the facing; any facing value wraps onto the four.
    const int turned = ((facing % 4) + 4 + row->direction) % 4;
    GetDirectionOffset(turned, &read.dx, &read.dy);
  }
  return Deliver(read, dx, dy, invalid);
}

int ReadDirectionKey(int* dx, int* dy, int* invalid, int allowHere) {
  const int key = InputKey();
  if (!allowHere && key == plat::VK_SPACE) {
    PrintMessage("NOT HERE!");
    CDirectionRead read;
    read.invalid = 1;
    return Deliver(read, dx, dy, invalid);
  }
  return GetDirectionKey(dx, dy, invalid, key);
}

const char* GetDirectionName(int facing) {
  if (facing < 0 || facing > kDirectionWest) return "NONE";
  return kDirectionNames[facing];
}

const char* GetBlockedName(int value) {
  if (value == 1) return "UNBLOCKED";
  if (value == 2) return "BLOCKED";
  return "NONE";
}
