// Test support: one random change to a set of items by ID, for checking lookups against a scan.
#pragma once

#include <cstdint>

#include "framework/random.h"

// An add of a new item under id, a store of one at slot, a remove by id or a remove at slot, chosen at random;
// the set frees what it holds, discard frees an item it refused.
template <class Set, class Make, class Discard>
void RandomSetChange(Set& set, std::uint16_t id, int slot, Make make, Discard discard) {
  switch (RandomInt(0, 3)) {
    case 0: {
      auto* item = make();
      if (!set.Add(id, item)) discard(item);
      break;
    }
    case 1:
      set.SetAt(slot, id, make());
      break;
    case 2:
      set.Remove(id, 1);
      break;
    default:
      set.RemoveAt(slot, 1);
      break;
  }
}
