// Direction input and names: the arrow keys read as map offsets, absolute or relative to a facing, and the
// words the rules print for directions and blocked states.
#pragma once

// Direction codes: 0 north, 1 east, 2 south, 3 west.
inline constexpr int kDirectionNorth = 0;
inline constexpr int kDirectionEast = 1;
inline constexpr int kDirectionSouth = 2;
inline constexpr int kDirectionWest = 3;

// The one-cell offset of a direction code; 0 (and no offset) for a value outside 0-3.
int GetDirectionOffset(int direction, int* dx, int* dy);
// The arrow key's offset, its direction word printed inline; the space bar is "HERE" (0, 0). Any other key
// prints "NOTHING!" with a line end and sets *invalid. Always 1.
int GetDirectionKey(int* dx, int* dy, int* invalid, int key);
// As GetDirectionKey, but the arrows turn from facing: left "LEFT", up "AHEAD", right "RIGHT", down "BEHIND".
int GetRelDirectionKey(int* dx, int* dy, int* invalid, int key, int facing);
// Waits for one key and reads it as GetDirectionKey does; without allowHere the space bar prints "NOT HERE!"
// and is invalid. A quit during the wait gives key 0: "NOTHING!". Always 1.
int ReadDirectionKey(int* dx, int* dy, int* invalid, int allowHere);
// "NORTH", "EAST", "SOUTH", "WEST", or "NONE" for any other value.
const char* GetDirectionName(int facing);
// "UNBLOCKED" for 1, "BLOCKED" for 2, else "NONE".
const char* GetBlockedName(int value);
