// Object serial numbers: the one counter of the game thread.
#include "data/object_serial.h"

std::uint32_t CObjectSerial::Next() {
  static std::uint32_t last = 0;
  if (++last == 0) ++last;
  return last;
}
