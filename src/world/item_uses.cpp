// Item definitions by filter and the charges an item use spends.
#include <cstdint>

#include "data/definition_records.h"
#include "data/inventory.h"
#include "data/map_objects.h"
#include "framework/console.h"
#include "world/game.h"

CGItemDef* CGame::GetNthItemDef(int filter, int n, int* count) const {
  int passed = 0;
  CGItemDef* found = nullptr;
  // No item type lies outside 16 bits: such a filter passes nothing.
  const CVPList* defs = filter >= 0 && filter <= UINT16_MAX ? itemDefs.get() : nullptr;
  for (int id = 1; defs && id <= defs->GetCount(); ++id) {
    CGItemDef* def = GetItemDef(defs, static_cast<std::uint16_t>(id));
    if (!def || !ItemDefPassesFilter(def, static_cast<std::uint16_t>(filter))) continue;
    if (++passed == n) {
      found = def;
      break;
    }
  }
  if (count) *count = passed;
  return found;
}

int CGame::UseItemCharge(CGItemObj* item) {
  if (!item || !item->def) {
    PrintMessage("ERROR (UseItemCharge): Missing item object parameter");
    return 0;
  }
  const CGItemDef* def = item->def.get();
  if (!def->useCharges) return 1;
  if (def->charges == 0) {
    if (item->quantity >= 1) DecInvItemOne(item);
    return 1;
  }
  if (item->charges > 0) --item->charges;
  // The piece whose last charge went is used up, and the next piece starts full.
  if (item->charges == 0) {
    DecInvItemOne(item);
    item->charges = def->charges;
  }
  return 1;
}

int CGame::UseItemCharges(CGItemObj* item, int count) {
  if (!item || !item->def) {
    PrintMessage("ERROR (UseItemCharges): Missing item object parameter");
    return 0;
  }
  const CGItemDef* def = item->def.get();
  if (!def->useCharges || count < 0) return 0;
  if (def->charges == 0) return item->quantity >= count ? DecInvItem(item, count) : 0;
  if (item->charges < count) return 0;
  item->charges = static_cast<decltype(item->charges)>(item->charges - count);
  if (item->charges <= 0) {
    DecInvItemOne(item);
    item->charges = def->charges;
  }
  return 1;
}
