// A character's inventory: one item object per item definition, its quantities, weights, listings and tests.
#pragma once

#include <cstdint>
#include <memory>

#include "data/map_objects.h"
#include "framework/byte_word_lists.h"
#include "framework/pointer_lists.h"

class CGPC;

// The item filters of the listings; any other value passes the item type of that number.
constexpr std::uint16_t kInvFilterAll = 0;
constexpr std::uint16_t kInvFilterWeapons = 6;
constexpr std::uint16_t kInvFilterArmor = 7;
constexpr std::uint16_t kInvFilterShields = 8;
// Everything that is neither core, weapon, armour, shield nor spell.
constexpr std::uint16_t kInvFilterOther = 18;
constexpr std::uint16_t kInvFilterVehiclesScripts = 19;
// What can be readied for a fight: weapons, shields and ammunition.
constexpr std::uint16_t kInvFilterCombat = 20;

// The listing styles of ListInvItems (any other value: number, quantity, name).
constexpr int kInvListNumberName = 1;
constexpr int kInvListNameQtyOneLine = 2;
constexpr int kInvListNumberNameQty = 3;
constexpr int kInvListNumberNameQtyCharges = 4;

// Slot n of the item list holds the item object of item definition n (its game ID and definition ID are n), so
// a character holds at most one object per kind of item and its quantity counts the pieces. An object whose
// quantity is 0 may stay in its slot: it is held by nobody's count but still found by FindByType.
class CGInventory {
 public:
  CGInventory() = default;
  ~CGInventory() { Destroy(); }
  CGInventory(const CGInventory&) = delete;
  CGInventory& operator=(const CGInventory&) = delete;

  // Destroys and frees every item object and the item list; the item definitions are let go of.
  void Destroy();
  // Keeps the item definitions and binds every object to its definition (a VEHICLE item's vehicle to its
  // vehicle definition); an object that cannot be bound gets an error line and the walk goes on. 0, silently,
  // without an item list or item definitions; else 1.
  int InitList(const CVPList* itemDefs, const CVPList* vehicleDefs);
  // The object in the slot of the definition ID; an ID outside the list gets the list's range line.
  CGItemObj* GetItem(std::uint16_t id) const;
  // The object in the slot, made and bound to the definition of the ID when the slot is empty; none when there
  // is no such definition or the object cannot be made or stored.
  CGItemObj* GetCreateItem(std::uint16_t slot, std::uint16_t id);
  CGItemObj* GetCreateItem(std::uint16_t id) { return GetCreateItem(id, id); }
  // The first object in slot order whose definition has the item type, whatever its quantity.
  CGItemObj* FindByType(std::uint16_t type) const;
  // The same among the objects whose quantity is not 0.
  CGItemObj* FindOwnedByType(std::uint16_t type) const;

  // Owned with its item objects; none until the character file or character creation gives it.
  std::unique_ptr<CVPList> items;
  // The game's item definitions, set by InitList; not owned.
  const CVPList* itemDefs = nullptr;
};

// Held items (quantity not 0) of the type: with two or more, *more is 1 and *result the second; with one, *more
// is 0 and *result that one; with none, 0 and none. result may be null; a null more changes nothing.
void InventoryFind(const CGInventory* inventory, int* more, CGItemObj** result, std::uint16_t type);
// 0 when there is no object.
std::int32_t GetInvItemQty(const CGInventory* inventory, std::uint16_t id);
std::int32_t GetInvTypeQty(const CGInventory* inventory, std::uint16_t type);
// Definition weight times quantity summed in 64 bits and clamped to 32, in thousandths.
std::int32_t GetInvWeight(const CGInventory* inventory);
// The weight of one object (definition weight times quantity), clamped to 32 bits.
std::int32_t GetItemObjWeight(const CGItemObj* item);
// The definition's item type; a definition without one counts as a weapon or as armour by its flags.
std::uint16_t GetItemObjType(const CGItemObj* item);
int IsTwoHandedItem(const CVPList* itemDefs, std::uint16_t id);
// Readied weapon, worn armour, shield or readied ammunition; the readied spell item does not count.
int IsItemInUse(const CGItemObj* item, const CGPC* pc);
// Merges the charges of addedCharges-charged pieces into the held object of the same definition; when the
// pieces together have used up one piece's worth, *quantity (the pieces being added) is lowered by one. The
// caller adds the quantity afterwards. 1, or 0 for a missing parameter or a quantity that would go below 0.
int CombineItemCharges(std::int32_t* quantity, CGItemObj* held, std::uint16_t addedCharges);

// Whether the definition passes the filter; no definition counts as one without type or flags. The listings
// and the n-th item definition share these filters.
bool ItemDefPassesFilter(const CGItemDef* def, std::uint16_t filter);
// Whether the object's definition passes the listing filter.
bool InvItemPassesFilter(const CGItemObj* item, std::uint16_t filter);

// The listings walk the held items in the order list's order (its non-zero entries, each a slot), or in slot
// order without one (order null).
int DisplayInventory(const CGInventory* inventory, int showWeights, const CWList* order);
// Numbered in the style; how many it listed.
int ListInvItems(const CGInventory* inventory, int style, std::uint16_t filter, const CWList* order);
// The item ListInvItems shows under the number n (from 1) with that filter and order.
CGItemObj* GetListedInvItem(const CGInventory* inventory, std::uint16_t filter, int n, const CWList* order);
// "%d: %s" for every held item in order; how many.
int ListOrderedInvItems(const CGInventory* inventory, const CWList* order);
// The n-th held item in order and its place: its index in the order list, or slot - 1 without one. None and -1
// when there is no n-th item. Either result address may be null.
int GetOrderedInvItemPos(const CGInventory* inventory, int n, CGItemObj** item, const CWList* order, int* place);
