// A character's inventory: binding, lookups, quantities and weights, the item tests, charges and the listings.
#include "data/inventory.h"

#include <cstdio>
#include <limits>
#include <new>

#include "data/item_container.h"
#include "data/pc_record.h"
#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/token_reader.h"

namespace {

// An item passes a filter row when its definition has one of the flags or one of the types; an inverted row
// passes exactly the items the plain row would not.
struct CInvFilterRow {
  std::uint16_t filter;
  // One shared bit is enough for a match; the definition need not have them all.
  std::uint8_t flags;
  // 0 marks an unused place and never matches, so a definition without a type is not caught by it.
  std::uint16_t types[2];
  bool inverted;
};

// Searched by filter number in ItemDefPassesFilter. A filter with no row here is compared with the
// item type itself, so a new filter number must not be one that callers use as a type.
constexpr CInvFilterRow kInvFilterRows[] = {
    {kInvFilterWeapons, kItemFlagWeapon, {0, 0}, false},
    {kInvFilterArmor, kItemFlagArmor, {0, 0}, false},
    {kInvFilterShields, 0, {kItemTypeShield, 0}, false},
    {kInvFilterOther, kItemFlagCore | kItemFlagWeapon | kItemFlagArmor, {kItemTypeShield, kItemTypeSpell}, true},
    {kInvFilterVehiclesScripts, 0, {kItemTypeVehicle, kItemTypeScript}, false},
    {kInvFilterCombat, kItemFlagWeapon, {kItemTypeShield, kItemTypeAmmo}, false},
};

std::int64_t PiecesWeight(const CGItemObj* item) { return GetItemPiecesWeight(item->def.get(), item->quantity); }

const char* DefName(const CGItemObj* item) { return item->def ? item->def->name.Show() : ""; }

// The own name of a VEHICLE item's vehicle, or none.
const char* VehicleOwnName(const CGItemObj* item) {
  if (!item->def || item->def->kind != kItemTypeVehicle) return nullptr;
  const CGVehicleObj* vehicle = GetItemObjVehicle(item);
  return vehicle ? vehicle->ownName.get() : nullptr;
}

// The object in a slot, or none; a slot outside the list is none without a message (the listings and
// quantities may be asked about any ID).
CGItemObj* SlotItem(const CGInventory* inventory, int slot) {
  return inventory && inventory->items ? static_cast<CGItemObj*>(inventory->items->Find(slot)) : nullptr;
}

// Tests for nonzero rather than positive, so an object with a negative quantity would count as
// held too.
bool IsHeld(const CGItemObj* item) { return item && item->quantity != 0; }

// Calls visit(item, place) for every held item in display order; place is the index in the order list, or the
// slot minus one without one. Stops when visit answers false.
template <class Visit>
void WalkHeldItems(const CGInventory* inventory, const CWList* order, Visit visit) {
  if (!inventory || !inventory->items) return;
  if (order) {
    // The count is read once, before the visits, so a visitor must not shorten the order list.
    const int places = order->GetCount();
    for (int place = 0; place < places; ++place) {
      const std::uint16_t id = order->Words()[static_cast<std::size_t>(place)];
      // A 0 in the order list is a gap: it is skipped but still takes up a place. A slot named
      // twice is visited twice, since nothing here looks for duplicates.
      CGItemObj* item = id ? SlotItem(inventory, id) : nullptr;
      if (IsHeld(item) && !visit(item, place)) return;
    }
    return;
  }
  const int slots = inventory->items->GetCount();
  for (int slot = 1; slot <= slots; ++slot) {
    CGItemObj* item = SlotItem(inventory, slot);
    if (IsHeld(item) && !visit(item, slot - 1)) return;
  }
}

// "%s (%s)" of definition and vehicle name in the shared line buffer, or the definition's name.
const char* ListedName(const CGItemObj* item) {
  const char* vehicleName = VehicleOwnName(item);
  if (!vehicleName) return DefName(item);
  // The text stays valid only until the shared line buffer is next written, so print or copy it
  // before another ListedName call on a vehicle item.
  char* line = GetSharedLineBuffer();
  std::snprintf(line, kLineBufferSize, "%s (%s)", DefName(item), vehicleName);
  return line;
}

// The one-line style ignores number and prints just name and quantity, without a line end;
// ListInvItems ends that line after the last item.
void PrintListedItem(const CGItemObj* item, int style, int number) {
  const std::uint16_t defCharges = item->def ? item->def->charges : 0;
  switch (style) {
    case kInvListNumberName:
      PrintMessage("%d: %s", number, ListedName(item));
      break;
    case kInvListNameQtyOneLine:
      PrintMessageInline("%s-%d ", DefName(item), static_cast<int>(item->quantity));
      break;
    case kInvListNumberNameQty:
      PrintMessage("%d: %s (%d)", number, ListedName(item), static_cast<int>(item->quantity));
      break;
    case kInvListNumberNameQtyCharges:
      PrintMessageInline("%d: %s", number, ListedName(item));
      if (item->quantity > 1) PrintMessageInline(" (%d)", static_cast<int>(item->quantity));
      if (item->charges != 0) PrintMessageInline(" (C:%d/%d)", item->charges, defCharges);
      PrintLineEnd();
      break;
    default:
      PrintMessage("%d: %d %s", number, static_cast<int>(item->quantity), ListedName(item));
      break;
  }
}

}  // namespace

void CGInventory::Destroy() {
  // release() sets items to null before the list is freed, so a second Destroy, such as the
  // destructor's after an explicit call, does not free it again.
  FreeItemObjList(items.release());
  itemDefs = nullptr;
}

// A result of 1 means the walk was made, not that every object was bound: failures are reported
// and skipped. GetCreateItem takes its definitions from the list kept here, so this has to run
// first.
int CGInventory::InitList(const CVPList* defs, const CVPList* vehicleDefs) {
  if (!items || !defs) return 0;
  itemDefs = defs;
  const int slots = items->GetCount();
  for (int slot = 1; slot <= slots; ++slot) {
    CGItemObj* item = static_cast<CGItemObj*>(items->Get(slot));
    if (!item) continue;
    CGItemDef* def = GetItemDef(defs, item->defID);
    if (!def) {
      PrintMessage("ERROR (CGInventory::InitList, item %d): Could not apply item - no definition for %d", slot,
                   static_cast<int>(item->defID));
      continue;
    }
    if (!BindItemObjDef(item, static_cast<std::uint16_t>(slot), def)) {
      PrintMessage("ERROR (CGInventory::InitList, item %d): Item init failed", slot);
      continue;
    }
    // Only owned vehicle items get their vehicle bound; an object left in its slot with quantity 0
    // is passed over.
    if (def->kind == kItemTypeVehicle && item->quantity > 0) {
      ApplyItemVehicleDef(item, "CGInventory::InitList", slot, vehicleDefs);
    }
  }
  return 1;
}

CGItemObj* CGInventory::GetItem(std::uint16_t id) const {
  return items ? static_cast<CGItemObj*>(items->Get(id)) : nullptr;
}

CGItemObj* CGInventory::GetCreateItem(std::uint16_t slot, std::uint16_t id) {
  // Tested here so that a slot outside the list gives null quietly, without the list's range line.
  if (!items || slot < 1 || slot > items->GetCount()) return nullptr;
  // An occupied slot is returned as it is, even with quantity 0, and id is not compared with the
  // object's own ID.
  if (CGItemObj* held = static_cast<CGItemObj*>(items->Get(slot))) return held;
  CGItemDef* def = GetItemDef(itemDefs, id);
  if (!def) return nullptr;
  CGItemObj* item = new (std::nothrow) CGItemObj;
  if (!item) return nullptr;
  // The list owns the object only once SetAt succeeds; until then a failure has to free it here.
  if (!BindItemObjDef(item, slot, def) || !items->SetAt(slot, item)) {
    DestroyItemObj(item);
    delete item;
    return nullptr;
  }
  return item;
}

CGItemObj* CGInventory::FindByType(std::uint16_t type) const {
  const int slots = items ? items->GetCount() : 0;
  for (int slot = 1; slot <= slots; ++slot) {
    CGItemObj* item = SlotItem(this, slot);
    if (item && item->def && item->def->kind == type) return item;
  }
  return nullptr;
}

CGItemObj* CGInventory::FindOwnedByType(std::uint16_t type) const {
  const int slots = items ? items->GetCount() : 0;
  for (int slot = 1; slot <= slots; ++slot) {
    CGItemObj* item = SlotItem(this, slot);
    if (IsHeld(item) && item->def && item->def->kind == type) return item;
  }
  return nullptr;
}

void InventoryFind(const CGInventory* inventory, int* more, CGItemObj** result, std::uint16_t type) {
  if (!more) {
    PrintMessage("ERROR (Inventory find): Missing parameter");
    return;
  }
  *more = 0;
  CGItemObj* first = nullptr;
  const int slots = inventory && inventory->items ? inventory->items->GetCount() : 0;
  for (int slot = 1; slot <= slots; ++slot) {
    CGItemObj* item = SlotItem(inventory, slot);
    if (!IsHeld(item) || !item->def || item->def->kind != type) continue;
    // A second match settles the answer, so the walk ends here and later matches are not looked
    // at.
    if (first) {
      *more = 1;
      if (result) *result = item;
      return;
    }
    first = item;
  }
  if (result) *result = first;
}

std::int32_t GetInvItemQty(const CGInventory* inventory, std::uint16_t id) {
  const CGItemObj* item = SlotItem(inventory, id);
  return item ? item->quantity : 0;
}

// Gives the quantity of the first object of the type in slot order, not a sum over all of them.
std::int32_t GetInvTypeQty(const CGInventory* inventory, std::uint16_t type) {
  const CGItemObj* item = inventory ? inventory->FindByType(type) : nullptr;
  return item ? item->quantity : 0;
}

std::int32_t GetInvWeight(const CGInventory* inventory) {
  const int slots = inventory && inventory->items ? inventory->items->GetCount() : 0;
  std::int64_t total = 0;
  for (int slot = 1; slot <= slots; ++slot) {
    const CGItemObj* item = SlotItem(inventory, slot);
    // Each product fits 64 bits many times over, so the sum of at most 65535 of them cannot wrap either.
    if (item) total += PiecesWeight(item);
  }
  // Clamped once, after the whole sum, so no single object's weight is cut off before it is added.
  return ToS32(total);
}

std::int32_t GetItemObjWeight(const CGItemObj* item) { return item ? ToS32(PiecesWeight(item)) : 0; }

std::uint16_t GetItemObjType(const CGItemObj* item) {
  if (!item || !item->def) return 0;
  const CGItemDef* def = item->def.get();
  if (def->kind != 0) return def->kind;
  // The mask drops the other flags, so a two-handed weapon still compares equal to the weapon flag
  // alone. A definition with both flags, or neither, gives 0.
  const std::uint8_t kinds = def->itemFlags & (kItemFlagWeapon | kItemFlagArmor);
  if (kinds == kItemFlagWeapon) return kItemTypeWeapon;
  if (kinds == kItemFlagArmor) return kItemTypeArmor;
  return 0;
}

int IsTwoHandedItem(const CVPList* itemDefs, std::uint16_t id) {
  const CGItemDef* def = id ? GetItemDef(itemDefs, id) : nullptr;
  return def && (def->itemFlags & kItemFlagTwoHanded) ? 1 : 0;
}

int IsItemInUse(const CGItemObj* item, const CGPC* pc) {
  // An ID of 0 is turned away first, as it would otherwise equal any equipment field of the
  // character that holds 0.
  if (!item || !pc || item->defID == 0) return 0;
  const std::uint16_t id = item->defID;
  return id == pc->weapon || id == pc->armor || id == pc->shield || id == pc->ammo ? 1 : 0;
}

int CombineItemCharges(std::int32_t* quantity, CGItemObj* held, std::uint16_t addedCharges) {
  if (!quantity || !held) {
    PrintMessage("ERROR (CombineItemCharges): Missing parameter(s)");
    return 0;
  }
  const int full = held->def ? held->def->charges : 0;
  // With no charges to add, or a definition without charges, there is nothing to merge: success,
  // with quantity and charges unchanged.
  if (addedCharges == 0 || full == 0) return 1;
  // Adds up the charges already used from both sides; a held count of 0 means none used. With full
  // 10, held 4 and added 3, used is 6 + 7 = 13: one piece is dropped, used becomes 3 and 7 charges
  // are left. With held 8 and added 7, used is 2 + 3 = 5, so no piece is dropped and 5 are left.
  int used = (held->charges > 0 ? full - held->charges : 0) + full - addedCharges;
  if (used >= full) {
    // Returns before anything is written, so a refused merge leaves both quantity and charges as
    // they were.
    if (*quantity < 1) return 0;
    --*quantity;
    used -= full;
  }
  // Pieces charged beyond their definition make used negative; the result still fits the field.
  const int left = full - used;
  // used is below full by now, so left is at least 1 and the merge never stores 0, which would
  // read as no charge used. The upper clamp keeps an oversized sum from wrapping in 16 bits.
  held->charges = static_cast<std::uint16_t>(left > std::numeric_limits<std::uint16_t>::max()
                                                 ? std::numeric_limits<std::uint16_t>::max()
                                                 : left);
  return 1;
}

bool ItemDefPassesFilter(const CGItemDef* def, std::uint16_t filter) {
  if (filter == kInvFilterAll) return true;
  const std::uint8_t flags = def ? def->itemFlags : 0;
  const std::uint16_t type = def ? def->kind : 0;
  for (const CInvFilterRow& row : kInvFilterRows) {
    if (row.filter != filter) continue;
    bool match = (flags & row.flags) != 0;
    for (std::uint16_t t : row.types) match = match || (t != 0 && type == t);
    // An inverted row flips the result. A null definition has no flags and type 0, matches nothing
    // in the kInvFilterOther row, and therefore passes that filter.
    return match != row.inverted;
  }
  return type == filter;
}

bool InvItemPassesFilter(const CGItemObj* item, std::uint16_t filter) {
  return ItemDefPassesFilter(item ? item->def.get() : nullptr, filter);
}

int DisplayInventory(const CGInventory* inventory, int showWeights, const CWList* order) {
  PrintMessage("INVENTORY:");
  PrintMessage("C=Charges");
  if (showWeights) PrintMessage("W=Weight");
  if (!inventory || !inventory->items) {
    PrintMessage("None!");
    PrintLineEnd();
    return 1;
  }
  WalkHeldItems(inventory, order, [showWeights](const CGItemObj* item, int) {
    PrintMessageInline("%s", DefName(item));
    if (const char* vehicleName = VehicleOwnName(item)) PrintMessageInline(" (%s)", vehicleName);
    PrintMessageInline(": %d", static_cast<int>(item->quantity));
    // Weights are in thousandths, so 2500 prints as 2.5; %g keeps six significant digits, so
    // 1234567 prints as 1234.57.
    if (showWeights) PrintMessageInline(" (W:%g)", static_cast<double>(GetItemObjWeight(item)) / 1000.0);
    if (item->charges != 0) {
      PrintMessageInline(" (C:%d/%d)", item->charges, item->def ? item->def->charges : 0);
    }
    PrintLineEnd();
    return true;
  });
  PrintLineEnd();
  return 1;
}

int ListInvItems(const CGInventory* inventory, int style, std::uint16_t filter, const CWList* order) {
  int count = 0;
  WalkHeldItems(inventory, order, [&](const CGItemObj* item, int) {
    // The number rises only for items that pass the filter, so the listing runs 1, 2, 3 without
    // gaps. GetListedInvItem counts the same way, and the two must change together for a chosen
    // number to find the item shown.
    if (InvItemPassesFilter(item, filter)) PrintListedItem(item, style, ++count);
    return true;
  });
  // An empty one-line listing prints nothing at all, not even the line end.
  if (style == kInvListNameQtyOneLine && count > 0) PrintLineEnd();
  return count;
}

CGItemObj* GetListedInvItem(const CGInventory* inventory, std::uint16_t filter, int n, const CWList* order) {
  CGItemObj* found = nullptr;
  if (n < 1) return nullptr;
  int count = 0;
  WalkHeldItems(inventory, order, [&](CGItemObj* item, int) {
    // The filter is tested before ++count, so items that fail it use up no number. The walk stops
    // as soon as the n-th one is found.
    if (InvItemPassesFilter(item, filter) && ++count == n) found = item;
    return found == nullptr;
  });
  return found;
}

// Applies no filter, so its numbers are the n that GetOrderedInvItemPos takes with the same order
// list.
int ListOrderedInvItems(const CGInventory* inventory, const CWList* order) {
  int count = 0;
  WalkHeldItems(inventory, order, [&count](const CGItemObj* item, int) {
    PrintMessage("%d: %s", ++count, DefName(item));
    return true;
  });
  return count;
}

// n counts held items while place counts entries of the order list. With the order {5, 0, 9} and
// both items held, n = 2 gives the item in slot 9 and place 2, as the gap takes place 1.
int GetOrderedInvItemPos(const CGInventory* inventory, int n, CGItemObj** item, const CWList* order, int* place) {
  CGItemObj* found = nullptr;
  int foundPlace = -1;
  if (n >= 1) {
    int count = 0;
    WalkHeldItems(inventory, order, [&](CGItemObj* held, int at) {
      if (++count != n) return true;
      found = held;
      foundPlace = at;
      return false;
    });
  }
  // Both results are written on failure too, so the caller never keeps an old item or place when n
  // is below 1 or too large.
  if (item) *item = found;
  if (place) *place = foundPlace;
  return found ? 1 : 0;
}
