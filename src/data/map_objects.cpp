// Map objects: initialising, binding to definitions, names, destruction and the object lists.
#include "data/map_objects.h"

#include <cstddef>
#include <iterator>

#include "data/item_container.h"
#include "framework/console.h"

namespace {

// Takes map objects through their life: reset to defaults, bound to a definition, named for
// display, let go of and freed with their list. Binding links a definition and then fills in only
// the values that still look unset, so values stored in the object beforehand survive. The names
// fall back from an object's own or NPC name to that of the linked definition. Creatures need the
// most care, because one may own a private definition marked by a bit in objFlags. Destroying,
// resetting and copying a creature all handle that bit, so that one object at most answers for the
// definition.
const char* DefName(const CGDef* def) { return def ? def->name.Show() : ""; }

// Which item type each kind of attachment belongs to, by the attachment's tag (monostate fits every type).
constexpr std::uint16_t kAttachmentItemType[] = {0, kItemTypeContainer, kItemTypeVehicle, kItemTypeIContainer};
// A new alternative in the variant needs an entry here too, at the same position; without it the
// lookup in BindItemObjDef would read past the table.
static_assert(std::size(kAttachmentItemType) == std::variant_size_v<CItemAttachment>);

template <class T>
void FreeObjectList(CVPList* list, void (*destroy)(T*)) {
  if (!list) return;
  for (int i = 1; i <= list->GetCount(); ++i) {
    T* obj = static_cast<T*>(list->Get(i));
    if (!obj) continue;
    // The slot is emptied before the object goes, so the list never holds a pointer to a freed
    // object.
    list->SetAt(i, nullptr);
    destroy(obj);
    // For creatures the destructor calls DestroyCreatureObj a second time; by then the definition
    // link is empty, so that call does nothing more.
    delete obj;
  }
  delete list;
}

}  // namespace

CGVehicleObj* GetItemObjVehicle(CGItemObj* item) {
  auto* vehicle = item ? std::get_if<std::unique_ptr<CGVehicleObj>>(&item->attached) : nullptr;
  return vehicle ? vehicle->get() : nullptr;
}

const CGVehicleObj* GetItemObjVehicle(const CGItemObj* item) {
  const auto* vehicle = item ? std::get_if<std::unique_ptr<CGVehicleObj>>(&item->attached) : nullptr;
  return vehicle ? vehicle->get() : nullptr;
}

std::int64_t GetItemPiecesWeight(const CGItemDef* def, std::int64_t pieces) {
  return def ? static_cast<std::int64_t>(def->weight) * pieces : 0;
}

// Needs the full type from item_container.h, as deleting through the header's forward declaration
// would not run the destructor.
void CContainerDelete::operator()(CIContainer* container) const { delete container; }

CGCreatureObj::~CGCreatureObj() { DestroyCreatureObj(this); }

void InitCreatureObj(CGCreatureObj* obj) {
  if (!obj) return;
  // Must come before the assignment, which would overwrite the ownership flag and the link and
  // leave a private definition undiscarded.
  DestroyCreatureObj(obj);
  const CGCreatureObj fresh;
  *obj = fresh;
}

void InitLocationObj(CGLocationObj* obj) {
  if (obj) *obj = CGLocationObj{};
}

void InitVehicleObj(CGVehicleObj* obj) {
  if (obj) *obj = CGVehicleObj{};
}

void InitItemObj(CGItemObj* obj) {
  if (obj) *obj = CGItemObj{};
}

int BindCreatureObjDef(CGCreatureObj* obj, std::uint16_t gameID, CGCreatureDef* def) {
  if (!obj || !def) return 0;
  obj->gameID = gameID;
  obj->def.reset(def);
  obj->defID = def->id;
  // Zero counts as not set: with a maxHP of 12, an object at 0 starts at 12 while one at 5 keeps
  // 5.
  if (obj->hp == 0) obj->hp = def->maxHP;
  if (obj->behavior == 0) obj->behavior = def->behavior;
  if (def->flags & kCreatureFlagDefender) obj->creatureFlags |= kCreatureObjDefender;
  // Each axis is filled separately, and from the current position, so x and y must be set before
  // binding for the anchor to take them.
  if (obj->anchorX < 0) obj->anchorX = obj->x;
  if (obj->anchorY < 0) obj->anchorY = obj->y;
  if (def->defFlags & kDefFlagReplacement) obj->objFlags |= kCreatureObjFlagTempRepDef;
  if (def->defFlags & kDefFlagTemporary) obj->objFlags |= kCreatureObjFlagTempDef;
  return 1;
}

int BindLocationObjDef(CGLocationObj* obj, std::uint16_t gameID, CGLocationDef* def) {
  if (!obj || !def) return 0;
  obj->gameID = gameID;
  obj->def.reset(def);
  obj->defID = def->id;
  return 1;
}

int BindVehicleObjDef(CGVehicleObj* obj, std::uint16_t gameID, CGVehicleDef* def) {
  if (!obj || !def) return 0;
  obj->gameID = gameID;
  obj->def.reset(def);
  obj->defID = def->id;
  if (obj->hp == 0) obj->hp = def->hp;
  return 1;
}

int BindItemObjDef(CGItemObj* obj, std::uint16_t gameID, CGItemDef* def) {
  if (!obj || !def) return 0;
  obj->gameID = gameID;
  obj->def.reset(def);
  obj->defID = def->id;
  if (obj->charges == 0) obj->charges = def->charges;
  const std::size_t tag = obj->attached.index();
  // The tag is the variant's index: an attached vehicle has tag 2, which fits only a definition of
  // kind kItemTypeVehicle. Tag 0 means nothing is attached and needs no check.
  if (tag != 0 && kAttachmentItemType[tag] != def->kind) {
    PrintMessage("WARNING (BindItemObjDef): Item %d of type %d cannot carry its attached object; dropped",
                 static_cast<int>(def->id), static_cast<int>(def->kind));
    obj->attached.emplace<std::monostate>();
  }
  return 1;
}

const char* GetCreatureObjName(const CGCreatureObj* obj) {
  if (!obj) return "";
  const CGNPCDef* npc = obj->npcDef.get();
  if (npc && npc->name) {
    // The name is hidden only while both hold: the NPC hides its name and the creature lacks the
    // met flag. The definition's name is then shown instead.
    const bool hidden = (npc->npcFlags & kNPCFlagHideName) && !(obj->objFlags & kCreatureObjFlagMet);
    if (!hidden) return npc->name.get();
  }
  return DefName(obj->def.get());
}

const char* GetCreatureObjTrueName(const CGCreatureObj* obj) {
  if (!obj) return "";
  const CGNPCDef* npc = obj->npcDef.get();
  if (npc && npc->name) return npc->name.get();
  return DefName(obj->def.get());
}

const char* GetLocationObjName(const CGLocationObj* obj) {
  if (!obj) return "";
  return obj->ownName ? obj->ownName.get() : DefName(obj->def.get());
}

const char* GetVehicleObjName(const CGVehicleObj* obj) {
  if (!obj) return "";
  return obj->ownName ? obj->ownName.get() : DefName(obj->def.get());
}

void DestroyCreatureObj(CGCreatureObj* obj) {
  if (!obj) return;
  CGCreatureDef* def = obj->def.get();
  if ((obj->objFlags & kCreatureObjFlagPrivateDef) && def) {
    // Discarded while our own hold still stands, so it goes when the last holder (often this one) lets go.
    DiscardDef(def);
    // Cleared so that a shared definition bound to this object later is not discarded as if it
    // were private.
    obj->objFlags &= static_cast<std::uint8_t>(~kCreatureObjFlagPrivateDef);
  }
  obj->def.reset();
  obj->npcDef.reset();
}

void DestroyLocationObj(CGLocationObj* obj) {
  if (!obj) return;
  obj->message.Reset();
  obj->ownName.Reset();
  obj->def.reset();
}

void DestroyVehicleObj(CGVehicleObj* obj) {
  if (!obj) return;
  obj->cargo.reset();
  obj->ownName.Reset();
  obj->def.reset();
}

void DestroyItemObj(CGItemObj* obj) {
  if (!obj) return;
  // Switching to the empty alternative destroys whichever object was attached, so no test of the
  // item's type is needed.
  obj->attached.emplace<std::monostate>();
  obj->def.reset();
}

void FreeCreatureObjList(CVPList* list) { FreeObjectList(list, DestroyCreatureObj); }
void FreeLocationObjList(CVPList* list) { FreeObjectList(list, DestroyLocationObj); }
void FreeVehicleObjList(CVPList* list) { FreeObjectList(list, DestroyVehicleObj); }
void FreeItemObjList(CVPList* list) { FreeObjectList(list, DestroyItemObj); }

int CopyCreatureObj(const CGCreatureObj* source, CGCreatureObj* target) {
  if (!source || !target) return 0;
  // Without this test, a copy onto itself would destroy the source's links before reading them.
  if (source == target) return 1;
  DestroyCreatureObj(target);
  *target = *source;
  // The assignment copies the flag too. Left set, both objects would discard the same definition;
  // flags of 96 (64 + 32) become 32 in the copy.
  target->objFlags &= static_cast<std::uint8_t>(~kCreatureObjFlagPrivateDef);
  return 1;
}
