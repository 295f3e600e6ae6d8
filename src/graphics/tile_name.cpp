// Copying a tile's name.
#include "graphics/tile_name.h"

#include <cstring>
#include <new>

// Frees the old name before copying, so text must not point into the name that is being replaced.
int SetTileName(std::unique_ptr<char[]>* name, const char* text) {
  name->reset();
  if (!text) return 1;
  const std::size_t n = std::strlen(text);
  name->reset(new (std::nothrow) char[n + 1]);
  if (!*name) return 0;
  std::memcpy(name->get(), text, n + 1);
  return 1;
}
