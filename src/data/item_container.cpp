// Item containers: content, weights, listings and binding the content to its definitions.
#include "data/item_container.h"

#include <new>

#include "framework/console.h"
#include "framework/decimal.h"

namespace {

// Keeps item objects in a linked list whose nodes carry untyped pointers; ItemAt gives them back
// their type. CIContainer owns list, nodes and objects until Remove or DecDelItemNC hands an
// object out, and the lookups return the node position those two take, which holds only until the
// list changes. The methods that take content away first change the list or the quantity and then
// the weight, so a recalculation sees the new content. InitLLInv links items to their definitions,
// which the type filter and the weights work from.
CGItemObj* ItemAt(const CVPLinkedListNode* node) { return static_cast<CGItemObj*>(node->data); }

// Type 0 matches an item even without a definition; any other type needs the item bound to one
// first.
bool IsOfType(const CGItemObj* item, std::uint16_t type) {
  return type == 0 || (item->def && item->def->kind == type);
}

}  // namespace

void ApplyItemVehicleDef(CGItemObj* item, const char* operation, int number, const CVPList* vehicleDefs) {
  CGVehicleObj* vehicle = GetItemObjVehicle(item);
  if (!vehicle) {
    PrintMessage("ERROR (%s, item %d): Vehicle missing object reference", operation, number);
  } else if (!vehicleDefs) {
    PrintMessage("ERROR (%s): Could not apply vehicle - no definitions", operation);
  } else if (CGVehicleDef* def = GetVehicleDef(vehicleDefs, vehicle->defID)) {
    vehicle->def.reset(def);
  } else {
    PrintMessage("ERROR (%s, item %d): Could not apply vehicle item - no definition for %d", operation, number,
                 static_cast<int>(vehicle->defID));
  }
}

int CIContainer::Init() {
  Destroy();
  items.reset(new (std::nothrow) CVPLinkedList);
  return items ? 1 : 0;
}

void CIContainer::Destroy() {
  if (!items) return;
  CVPLinkedListNode* node = items->Detach();
  while (node) {
    CVPLinkedListNode* next = node->next;
    CGItemObj* item = ItemAt(node);
    DestroyItemObj(item);
    delete item;
    delete node;
    node = next;
  }
  items.reset();
}

std::int32_t CIContainer::OverMaxItem(const CGItemDef* def, std::int32_t quantity, std::int32_t capacity) const {
  if (!def || capacity == 0 || def->weight == 0) return 0;
  // With capacity 1000, weight 700 and 200 a piece, one more fits, so 3 asked pieces leave 2 over.
  // An overfull container (weight 1500) gives -2, and the result 5 is more than was asked. The
  // 64-bit arithmetic keeps the subtraction from overflowing.
  const std::int64_t fit = (static_cast<std::int64_t>(capacity) - weight) / static_cast<std::int64_t>(def->weight);
  return fit < quantity ? ToS32(quantity - fit) : 0;
}

int CIContainer::AddItem(CGItemObj* item, std::int32_t capacity) {
  if (!items || !item) return 0;
  std::int64_t newWeight = weight;
  if (capacity != 0) {
    newWeight += GetItemPiecesWeight(item->def.get(), item->quantity);
    // Exactly reaching the capacity is allowed. On a refusal the object is not in the list and
    // stays with the caller.
    if (newWeight > capacity) return 0;
  }
  if (!items->AddHead(item)) return 0;
  if (capacity != 0) weight = ToS32(newWeight);
  return 1;
}

void CIContainer::LowerWeight(std::int64_t amount, const char* operation) {
  const std::int64_t lowered = static_cast<std::int64_t>(weight) - amount;
  if (lowered < 0) {
    PrintMessage("ERROR (%s): Container weight has attempted to drop to %d; recalculating", operation,
                 static_cast<int>(ToS32(lowered)));
    // A weight of 300 lowered by 500 cannot be right, so the sum is taken from the items still in
    // the list; that is why callers unlink or count down beforehand.
    RecalcWeight();
    return;
  }
  weight = ToS32(lowered);
}

CGItemObj* CIContainer::Remove(int position, int keepWeight) {
  // A negative position would reach the head node.
  if (!items || position < 0) return nullptr;
  CGItemObj* item = static_cast<CGItemObj*>(items->RemoveAt(position));
  if (item && keepWeight) LowerWeight(GetItemPiecesWeight(item->def.get(), item->quantity), "CIContainer::Remove");
  return item;
}

int CIContainer::DecItem(CGItemObj* item, std::int32_t number, int keepWeight) {
  if (!items || !item || number < 0) return 0;
  bool held = false;
  // Compares pointers only, so an object from elsewhere is turned away before its quantity is
  // read.
  for (const CVPLinkedListNode* node = items->GetHead(); node && !held; node = node->next) held = ItemAt(node) == item;
  if (!held || item->quantity < number) return 0;
  item->quantity -= number;
  if (keepWeight) LowerWeight(GetItemPiecesWeight(item->def.get(), number), "CIContainer::DecItem");
  return 1;
}

// A start quantity of 2 and one of 1 both end with the object showing 1, as the last piece is
// unlinked without being counted down. A caller that must know whether it now owns the object has
// to look at the quantity beforehand.
int CIContainer::DecDelItemNC(CGItemObj* item, int position, int keepWeight) {
  if (!items || !item) return 0;
  if (item->quantity >= 2) {
    --item->quantity;
  } else if (item->quantity == 1) {
    // Only the node that holds this object is unlinked: a wrong position must not hand the caller an object
    // that the list still holds.
    if (position < 0 || items->GetAt(position) != item || !items->RemoveAt(position)) {
      PrintMessage("ERROR (CIContainer::DecDelItemNC): Content remove of item object failed");
      return 0;
    }
  } else {
    PrintMessage("ERROR (CIContainer::DecDelItemNC): Cannot decrement item with quantity %d",
                 static_cast<int>(item->quantity));
    return 0;
  }
  if (keepWeight) LowerWeight(GetItemPiecesWeight(item->def.get(), 1), "CIContainer::DecDelItemNC");
  return 1;
}

void CIContainer::RecalcWeight() {
  std::int64_t total = 0;
  if (items) {
    for (const CVPLinkedListNode* node = items->GetHead(); node; node = node->next) {
      const CGItemObj* item = ItemAt(node);
      if (item) total += GetItemPiecesWeight(item->def.get(), item->quantity);
    }
  }
  weight = ToS32(total);
}

int CIContainer::Display() { return ListByType(0, 0); }

int CIContainer::ListByType(std::uint16_t type, int offset) {
  if (!items) return 0;
  int count = 0;
  for (const CVPLinkedListNode* node = items->GetHead(); node; node = node->next) {
    const CGItemObj* item = ItemAt(node);
    if (!item || !IsOfType(item, type)) continue;
    // Counts matching items only, the same way as GetNthOfType, so a printed number minus the
    // offset is the n to pass there.
    ++count;
    PrintMessageInline("%lld: %d %s", static_cast<long long>(offset) + count, static_cast<int>(item->quantity),
                       item->def ? item->def->name.Show() : "");
    const CGVehicleObj* vehicle = item->def && item->def->kind == kItemTypeVehicle ? GetItemObjVehicle(item) : nullptr;
    if (vehicle && vehicle->ownName) PrintMessageInline(" (%s)", vehicle->ownName.get());
    PrintLineEnd();
  }
  return count;
}

CGItemObj* CIContainer::GetNthOfType(int* position, std::uint16_t type, int n) {
  if (position) *position = 0;
  if (!items) return nullptr;
  int count = 0;
  int index = 0;
  for (const CVPLinkedListNode* node = items->GetHead(); node; node = node->next, ++index) {
    CGItemObj* item = ItemAt(node);
    // The order of the tests matters: the counter rises only for a match. With items of kinds 2,
    // 4, 2 and a search for type 2 with n = 2, the third node is returned with position 2. An n
    // below 1 finds nothing.
    if (!item || !IsOfType(item, type) || ++count != n) continue;
    if (position) *position = index;
    return item;
  }
  return nullptr;
}

// Goes by the stored ID, so it also finds items not yet bound to a definition. Position 0 is also
// the first node's, so only the returned pointer tells a hit from a miss.
CGItemObj* CIContainer::FindByDefID(int* position, std::uint16_t id) {
  if (position) *position = 0;
  if (!items) return nullptr;
  int index = 0;
  for (const CVPLinkedListNode* node = items->GetHead(); node; node = node->next, ++index) {
    CGItemObj* item = ItemAt(node);
    if (!item || item->defID != id) continue;
    if (position) *position = index;
    return item;
  }
  return nullptr;
}

std::int32_t CIContainer::GetDefQty(std::uint16_t id) const {
  if (!items) return 0;
  // Several objects may share one definition: quantities 5 and 7 give 12.
  std::int64_t total = 0;
  for (const CVPLinkedListNode* node = items->GetHead(); node; node = node->next) {
    const CGItemObj* item = ItemAt(node);
    if (item && item->defID == id) total += item->quantity;
  }
  return ToS32(total);
}

void InitContainerOptions(CGContainerOpts* options) {
  if (options) *options = CGContainerOpts{};
}

int InitLLInv(CVPLinkedList* list, const CVPList* itemDefs, const CVPList* vehicleDefs) {
  if (!list) {
    PrintMessage("ERROR (InitLLInv): Missing parameter (item list)");
    return 0;
  }
  if (!itemDefs) {
    PrintMessage("ERROR (InitLLInv): Missing parameter (item definition list)");
    return 0;
  }
  int index = 0;
  for (const CVPLinkedListNode* node = list->GetHead(); node; node = node->next, ++index) {
    CGItemObj* item = ItemAt(node);
    if (!item) continue;
    CGItemDef* def = GetItemDef(itemDefs, item->defID);
    if (!def) {
      PrintMessage("ERROR (InitLLInv, item %d): Could not apply item - no definition for %d", index,
                   static_cast<int>(item->defID));
      continue;
    }
    if (!BindItemObjDef(item, item->gameID, def)) {
      PrintMessage("ERROR (InitLLInv, item %d): Item init failed", index);
      continue;
    }
    // The kind is known only from the definition just found. Missing vehicle definitions therefore
    // matter only to a list that holds a vehicle item.
    if (def->kind == kItemTypeVehicle) ApplyItemVehicleDef(item, "InitLLInv", index, vehicleDefs);
  }
  return 1;
}

std::int32_t GetCargoItemQty(const CGVehicleObj* vehicle, std::uint16_t id) {
  return vehicle && vehicle->cargo ? vehicle->cargo->GetDefQty(id) : 0;
}
