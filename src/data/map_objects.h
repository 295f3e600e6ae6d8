// Map objects: placed creatures, locations, vehicles and items, bound to their definitions, and what they own.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "data/definition_hold.h"
#include "data/definition_records.h"
#include "data/object_serial.h"
#include "data/treasure_ex_table.h"
#include "framework/pointer_lists.h"
#include "graphics/facing.h"

class CIContainer;

// The state of an object that is off the map (not shown, not acting).
constexpr std::uint8_t kObjStateOffMap = 1;
constexpr std::int16_t kNoPosition = -1;

// Creature object flags. The rules set the first when the creature has no display tile.
constexpr std::uint8_t kCreatureObjFlagInvisible = 1;
constexpr std::uint8_t kCreatureObjFlagPeaceful = 2;
constexpr std::uint8_t kCreatureObjFlagTempDef = 4;
constexpr std::uint8_t kCreatureObjFlagTempRepDef = 8;
constexpr std::uint8_t kCreatureObjFlagNoGroupRewards = 16;
constexpr std::uint8_t kCreatureObjFlagMet = 32;
// The object owns its creature definition (a private one, made for a party member or by the party command).
constexpr std::uint8_t kCreatureObjFlagPrivateDef = 64;
constexpr std::uint8_t kCreatureObjFlagSaveSPC = 128;
// Creature flags of the object.
constexpr std::uint8_t kCreatureObjDefender = 1;
constexpr std::uint8_t kCreatureObjAgroLOS = 2;
// Attack targets.
constexpr std::uint8_t kAttackTargetsGiven = 1;
constexpr std::uint8_t kAttackTargetsPCs = 2;
constexpr std::uint8_t kAttackTargetsAll = 4;
constexpr std::uint8_t kAttackTargetsPCEnemies = 8;
constexpr std::uint8_t kAttackTargetsDefenders = 16;
// Location object flags.
constexpr std::uint8_t kLocationObjFlagEnter = 1;
constexpr std::uint8_t kLocationObjFlagExit = 2;
constexpr std::uint8_t kLocationObjFlagCheckTriggers = 4;
constexpr std::uint8_t kLocationObjFlagVerifyNM = 8;
// The link type that links to another object.
constexpr std::uint8_t kLinkTypeObjLink = 6;
// Item object flags.
constexpr std::uint8_t kItemObjFlagSecCheck = 1;
constexpr std::uint8_t kItemObjFlagUsed = 2;
constexpr std::uint8_t kItemObjFlagLookScript = 4;

// The leading fields of the creature, location and vehicle objects.
class CGObject {
 public:
  // Position in its object list.
  std::uint16_t gameID = 0;
  std::uint8_t state = 0;
  std::int16_t x = kNoPosition;
  std::int16_t y = kNoPosition;
  // 0 to 3; kNoFacing for none.
  std::uint8_t facing = kNoFacing;
  // Not saved: tells this object from a later one in the same list slot.
  CObjectSerial serial;
};

class CGCreatureObj : public CGObject {
 public:
  CGCreatureObj() = default;
  // A private definition the object owns goes with it.
  ~CGCreatureObj();
  CGCreatureObj(const CGCreatureObj&) = delete;

  std::uint16_t defID = 0;
  CDefHold<CGCreatureDef> def;
  // 0: not an NPC. The game links the NPC definition when it sets the creature up.
  std::uint16_t npcDefID = 0;
  CDefHold<CGNPCDef> npcDef;
  std::uint8_t behavior = 0;
  std::uint8_t retreat = 0;
  std::uint8_t aiDir = 0;
  // Turns to skip; also the stun count set by powers.
  std::uint8_t delay = 0;
  // The spot the creature keeps to.
  std::int16_t anchorX = kNoPosition;
  std::int16_t anchorY = kNoPosition;
  // 0: unlimited.
  std::uint16_t aiDist = 0;
  std::uint8_t attackTargets = 0;
  std::uint8_t creatureFlags = 0;
  std::uint8_t targetGroup = 0;
  // Kept whole (a definition's 65535 stays 65535); rules that let damage go below 0 compare it signed.
  std::uint16_t hp = 0;
  std::uint8_t armsParalysed = 0;
  std::uint8_t legsParalysed = 0;
  // The power that put it to sleep.
  std::uint16_t asleep = 0;
  // Not saved.
  std::uint8_t deepSleepCount = 0;
  std::uint8_t deepSleepDifficulty = 0;
  // The poison power.
  std::uint16_t poisoned = 0;
  std::uint8_t poison = 0;
  std::uint8_t objFlags = 0;
  std::uint8_t groupID = 0;
  std::int16_t credit = 0;

 private:
  // Only the copy and init operations assign whole objects: they keep the private definition's owner single.
  CGCreatureObj& operator=(const CGCreatureObj&) = default;
  friend int CopyCreatureObj(const CGCreatureObj* source, CGCreatureObj* target);
  friend void InitCreatureObj(CGCreatureObj* obj);
};

class CGLocationObj : public CGObject {
 public:
  // Replaces the definition's name when set.
  CDefText ownName;
  std::uint16_t defID = 0;
  CDefHold<CGLocationDef> def;
  std::uint8_t linkType = 0;
  std::uint16_t linkMap = 0;
  std::int16_t targetX = kNoPosition;
  std::int16_t targetY = kNoPosition;
  std::uint8_t targetFacing = kNoFacing;
  std::uint8_t cShift = 0;
  std::uint8_t posType = 0;
  std::uint8_t dirType = 0;
  std::uint8_t locFlags = 0;
  CDefText message;
  std::uint16_t next = 0;
  std::uint8_t spare = 0;
  std::uint8_t doTriggers = 0;
  std::uint8_t doAutosave = 0;
  std::uint16_t script = 0;
  // The object a link of type kLinkTypeObjLink leads to.
  std::uint16_t linkedObject = 0;
};

// Destroys the container and frees it; a type of its own, so objects can own a container declared later.
struct CContainerDelete {
  void operator()(CIContainer* container) const;
};
using CContainerPtr = std::unique_ptr<CIContainer, CContainerDelete>;

class CGVehicleObj : public CGObject {
 public:
  std::uint16_t defID = 0;
  CDefHold<CGVehicleDef> def;
  std::uint16_t hp = 0;
  std::uint8_t defender = 0;
  std::uint16_t ammo = 0;
  // Owned, or none.
  CContainerPtr cargo;
  // Replaces the definition's name when set.
  CDefText ownName;
};

// An item's attached object, by its tag: the content of a CONTAINER item, the vehicle of a VEHICLE item, the
// container of an ICONTAINER item. It is freed by what it holds, never by the type of a definition that may
// have changed since it was attached.
using CItemAttachment = std::variant<std::monostate, std::unique_ptr<CGTreasureExTable>,
                                     std::unique_ptr<CGVehicleObj>, CContainerPtr>;

// An item on a map, in an inventory or in a container. It has the leading fields of the other objects but
// no facing.
class CGItemObj {
 public:
  std::uint16_t gameID = 0;
  std::uint8_t state = 0;
  std::int16_t x = kNoPosition;
  std::int16_t y = kNoPosition;
  std::uint16_t defID = 0;
  CDefHold<CGItemDef> def;
  std::int32_t quantity = 0;
  std::uint16_t charges = 0;
  std::uint8_t itemFlags = 0;
  std::uint8_t defender = 0;
  // Trap, key or script.
  std::uint8_t refType = 0;
  std::uint16_t refID = 0;
  std::uint16_t refID2 = 0;
  std::uint8_t param = 0;
  CItemAttachment attached;
  // Not saved: tells this object from a later one in the same list slot.
  CObjectSerial serial;
};

// The vehicle object an item carries, or none.
CGVehicleObj* GetItemObjVehicle(CGItemObj* item);
const CGVehicleObj* GetItemObjVehicle(const CGItemObj* item);
// The definition's weight times pieces, in 64 bits so neither can wrap it; 0 without a definition.
std::int64_t GetItemPiecesWeight(const CGItemDef* def, std::int64_t pieces);

// Back to the values of a new object; what it held is let go of first, as by its destruction.
void InitCreatureObj(CGCreatureObj* obj);
void InitLocationObj(CGLocationObj* obj);
void InitVehicleObj(CGVehicleObj* obj);
void InitItemObj(CGItemObj* obj);

// Store the game ID and link (and hold) the definition and its ID, then fill the object's defaults from it.
// 1; 0 for a missing object or definition (the object is left as it was). Binding never starts or ends the
// ownership of a private definition: that is the flag's alone.
int BindCreatureObjDef(CGCreatureObj* obj, std::uint16_t gameID, CGCreatureDef* def);
int BindLocationObjDef(CGLocationObj* obj, std::uint16_t gameID, CGLocationDef* def);
int BindVehicleObjDef(CGVehicleObj* obj, std::uint16_t gameID, CGVehicleDef* def);
// An attached object that does not fit the definition's type is dropped with a warning line.
int BindItemObjDef(CGItemObj* obj, std::uint16_t gameID, CGItemDef* def);

// Names for printing through "%s": never null ("" when there is none).
// The name shown to the player: the NPC's unless it hides its name from a creature not yet met.
const char* GetCreatureObjName(const CGCreatureObj* obj);
// The name for debug displays: the NPC's whenever it has one.
const char* GetCreatureObjTrueName(const CGCreatureObj* obj);
// The own name when set, else the definition's.
const char* GetLocationObjName(const CGLocationObj* obj);
const char* GetVehicleObjName(const CGVehicleObj* obj);

// Let go of what the object holds (its definition links included); the caller frees the object. A creature
// with kCreatureObjFlagPrivateDef destroys its definition (at once, or when its last other holder goes).
void DestroyCreatureObj(CGCreatureObj* obj);
void DestroyLocationObj(CGLocationObj* obj);
// The cargo goes whenever there is one, whatever the definition says.
void DestroyVehicleObj(CGVehicleObj* obj);
void DestroyItemObj(CGItemObj* obj);

// Object lists are CVPLists of objects at positions 1 to count (the game ID). Each call destroys and frees
// every object, then deletes the list; null does nothing.
void FreeCreatureObjList(CVPList* list);
void FreeLocationObjList(CVPList* list);
void FreeVehicleObjList(CVPList* list);
void FreeItemObjList(CVPList* list);

// Every value, links included (the copy holds them too); what the target held before is let go of. The copy
// never owns a private definition: kCreatureObjFlagPrivateDef is cleared in it. 1; 0 for a missing object.
int CopyCreatureObj(const CGCreatureObj* source, CGCreatureObj* target);
