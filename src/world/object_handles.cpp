// Object handles: finding a map object again after a script, and the game's borrowed references letting go of
// an object that goes.
#include "data/object_tiles.h"
#include "world/game.h"

namespace {

// The serial of a listed object of the kind; 0 for none.
std::uint32_t SerialOf(int kind, const void* object) {
  if (!object) return 0;
  switch (kind) {
    case kObjectKindCreature: return static_cast<const CGCreatureObj*>(object)->serial.Get();
    case kObjectKindVehicle: return static_cast<const CGVehicleObj*>(object)->serial.Get();
    case kObjectKindLocation: return static_cast<const CGLocationObj*>(object)->serial.Get();
    case kObjectKindItem: return static_cast<const CGItemObj*>(object)->serial.Get();
    default: return 0;
  }
}

}  // namespace

CGObjectHandle CGame::MakeObjectHandle(int kind, int index) const {
  const CVPList* list = GetObjectList(MapState(), kind);
  const void* object = list ? list->Find(index) : nullptr;
  const std::uint32_t serial = SerialOf(kind, object);
  if (!serial) return {};
  return {static_cast<std::uint8_t>(kind), static_cast<std::uint16_t>(index), serial};
}

CGObjectHandle CGame::MakeCreatureHandle(const CGCreatureObj* creature) const {
  if (!creature || !creatureObjs) return {};
  // The list position is the object's game ID; a creature not (or no longer) in that slot gets none.
  if (creatureObjs->Find(creature->gameID) != creature) return {};
  return MakeObjectHandle(kObjectKindCreature, creature->gameID);
}

void* CGame::ResolveObjectHandle(const CGObjectHandle& handle) const {
  if (!handle.serial) return nullptr;
  const CVPList* list = GetObjectList(MapState(), handle.kind);
  void* object = list ? list->Find(handle.index) : nullptr;
  return SerialOf(handle.kind, object) == handle.serial ? object : nullptr;
}

CGCreatureObj* CGame::ResolveCreature(const CGObjectHandle& handle) const {
  if (handle.kind != kObjectKindCreature) return nullptr;
  return static_cast<CGCreatureObj*>(ResolveObjectHandle(handle));
}

void CGame::ForgetScriptObject(const void* object) {
  if (!object) return;
  if (currentCreature == object) currentCreature = nullptr;
  scriptTarget.Forget(object);
  powerTarget.Forget(object);
  powerUser.Forget(object);
}
