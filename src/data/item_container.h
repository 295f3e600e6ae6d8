// Item containers: the cargo hold of a vehicle and the content of a container item, with the weight of what
// they hold.
#pragma once

#include <cstdint>
#include <memory>

#include "data/map_objects.h"
#include "framework/pointer_lists.h"

// Item objects in list order (a new one goes to the head) and their total weight. Items are addressed by the
// 0-based position of their node. The weight is kept only for a container with a capacity: its callers pass
// that capacity (0: none) or a keep-weight flag to every change.
class CIContainer {
 public:
  CIContainer() = default;
  ~CIContainer() { Destroy(); }
  CIContainer(const CIContainer&) = delete;
  CIContainer& operator=(const CIContainer&) = delete;

  // The empty item list (content held before is destroyed); 1, or 0 when it cannot be made.
  int Init();
  // Destroys and frees every item object and the list.
  void Destroy();
  // How many of quantity pieces would not fit (0: all fit; quantity or more: no room at all).
  std::int32_t OverMaxItem(const CGItemDef* def, std::int32_t quantity, std::int32_t capacity) const;
  // Puts the object at the head; 0 for no list or object, too heavy for the capacity, or no node.
  int AddItem(CGItemObj* item, std::int32_t capacity);
  // Unlinks the object at the position and hands it to the caller; none when there is no such node.
  CGItemObj* Remove(int position, int keepWeight);
  // Lowers the object's quantity by number; it stays in the list, also at 0. 0 when the object is not in the
  // list, the number is negative or the object holds fewer pieces.
  int DecItem(CGItemObj* item, std::int32_t number, int keepWeight);
  // Takes one piece away; the last piece unlinks the object at the position (the caller then owns it).
  int DecDelItemNC(CGItemObj* item, int position, int keepWeight);
  void RecalcWeight();
  int Display();
  // One line per item of the type (0: every item), numbered from offset + 1; how many it printed.
  int ListByType(std::uint16_t type, int offset);
  // The n-th (from 1) item of the type (0: any) in list order and its position (0 when there is none).
  CGItemObj* GetNthOfType(int* position, std::uint16_t type, int n);
  // The first item of the definition and its position (0 when there is none).
  CGItemObj* FindByDefID(int* position, std::uint16_t id);
  // The summed quantity of the definition's items, clamped to 32 bits.
  std::int32_t GetDefQty(std::uint16_t id) const;

  // Owned with its items; none until Init (or until the container block reader gives it one).
  std::unique_ptr<CVPLinkedList> items;
  // Thousandths of a weight unit.
  std::int32_t weight = 0;

 private:
  // Lowers the weight, recalculating (with the operation's error line) when it would drop below 0.
  void LowerWeight(std::int64_t amount, const char* operation);
};

// The options of the container menu.
struct CGContainerOpts {
  std::uint8_t takeAllowed = 1;
  std::uint8_t destroyAllowed = 0;
};

void InitContainerOptions(CGContainerOpts* options);

// Binds the items of a container's list to their definitions (and a VEHICLE item's vehicle to its vehicle
// definition); items that cannot be bound get an error line each and the walk goes on. 1, or 0 for a missing
// list or item definitions.
int InitLLInv(CVPLinkedList* list, const CVPList* itemDefs, const CVPList* vehicleDefs);
// Links a VEHICLE item's vehicle to its vehicle definition; operation and number name the item in the error lines.
void ApplyItemVehicleDef(CGItemObj* item, const char* operation, int number, const CVPList* vehicleDefs);

// The vehicle's cargo quantity of the definition; 0 without a vehicle or cargo.
std::int32_t GetCargoItemQty(const CGVehicleObj* vehicle, std::uint16_t id);
