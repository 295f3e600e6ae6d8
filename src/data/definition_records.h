// Definition records: the templates of creatures, NPCs, locations, vehicles and items, and their sub-records.
#pragma once

#include <cstdint>
#include <memory>

#include "data/item_res.h"
#include "framework/pointer_lists.h"
#include "script/script_loader.h"

class CGPC;

// The longest text a definition keeps (the longest line a data file holds).
constexpr int kMaxDefTextLength = 4095;

// An owned text, or none. Stored texts are cut to kMaxDefTextLength and hold no "\r", so a text read from a
// file with "\r\n" line ends prints like the same file with "\n". A copy owns a copy of the text.
class CDefText {
 public:
  CDefText() = default;
  CDefText(const CDefText& other) { Set(other.get()); }
  CDefText& operator=(const CDefText& other);
  CDefText(CDefText&&) noexcept = default;
  CDefText& operator=(CDefText&&) noexcept = default;

  // null leaves no text; false when the copy cannot be allocated (then there is no text either).
  bool Set(const char* text);
  void Reset() { text_.reset(); }
  const char* get() const { return text_.get(); }
  // The text, or "" for none: for printing through "%s".
  const char* Show() const { return text_ ? text_.get() : ""; }
  explicit operator bool() const { return text_ != nullptr; }

 private:
  std::unique_ptr<char[]> text_;
};

// A sub-record owned by its definition. It moves with the definition; a copy of the definition starts
// without it (the copy operations give no power, offer or gift), so no two definitions ever share one.
template <class T>
class COwnedRecord {
 public:
  COwnedRecord() = default;
  COwnedRecord(const COwnedRecord&) {}
  COwnedRecord& operator=(const COwnedRecord&) {
    record_.reset();
    return *this;
  }
  COwnedRecord(COwnedRecord&&) noexcept = default;
  COwnedRecord& operator=(COwnedRecord&&) noexcept = default;

  T* get() const { return record_.get(); }
  T* operator->() const { return record_.get(); }
  explicit operator bool() const { return record_ != nullptr; }
  void reset(T* record = nullptr) { record_.reset(record); }
  T* release() { return record_.release(); }
  std::unique_ptr<T> take() { return std::move(record_); }

 private:
  std::unique_ptr<T> record_;
};

// How many objects refer to a definition, and whether its list has let it go. It stays with its own
// definition: copying or moving a definition does not carry it.
class CDefHolds {
 public:
  CDefHolds() = default;
  CDefHolds(const CDefHolds&) {}
  CDefHolds& operator=(const CDefHolds&) { return *this; }
  int count = 0;
  bool discarded = false;
};

// Which of the five records a definition is. The base's kind field means something else for each of them
// (item type, location kind, record line number), so a lookup checks this instead.
enum class CDefKind : std::uint8_t { kCreature, kNPC, kLocation, kVehicle, kItem };

// The base of every definition.
class CGDef {
 public:
  CGDef() = default;
  virtual ~CGDef() = default;
  CGDef(const CGDef&) = default;
  CGDef& operator=(const CGDef&) = default;

  virtual CDefKind DefKind() const = 0;

  CDefText name;
  std::uint16_t id = 0;
  CDefText look;
  // Item type for items, location kind for locations, the record line's number for creatures and vehicles.
  std::uint16_t kind = 0;
  std::uint16_t tile = 0;
  std::uint16_t vtile = 0;
  CDefHolds holds;
};

// A pair of IDs of a power's range list.
struct CGIDRange {
  std::uint16_t low = 0;
  std::uint16_t high = 0;
};

struct CScriptProgramDeleter {
  void operator()(CScriptProgram* program) const { FreeScriptProgram(program); }
};

// Power kinds (the "TYPE:" word); SCRIPT also decides how the power's pointers are used.
constexpr std::uint16_t kPowerTypeLParalyze = 1;
constexpr std::uint16_t kPowerTypeAParalyze = 2;
constexpr std::uint16_t kPowerTypeTheft = 3;
constexpr std::uint16_t kPowerTypeDarkness = 4;
constexpr std::uint16_t kPowerTypeDamage = 5;
constexpr std::uint16_t kPowerTypePoison = 6;
constexpr std::uint16_t kPowerTypeSleep = 7;
constexpr std::uint16_t kPowerTypeStun = 8;
constexpr std::uint16_t kPowerTypeHealSelf = 9;
constexpr std::uint16_t kPowerTypeTransferHP = 10;
constexpr std::uint16_t kPowerTypeSleepEx = 11;
constexpr std::uint16_t kPowerTypePenalty = 12;
constexpr std::uint16_t kPowerTypeScript = 13;
constexpr std::uint16_t kPowerTypeCircle = 14;
constexpr std::uint16_t kPowerTypeTest = 15;
// Saving throw kinds of a power (SAVETYPE).
constexpr int kPowerSaveFort = 1;
constexpr int kPowerSaveRef = 2;
constexpr int kPowerSaveWill = 3;
// Power flags.
constexpr std::uint8_t kPowerFlagDoInitialFX = 1;
constexpr std::uint8_t kPowerFlagDoSave = 2;
constexpr std::uint8_t kPowerFlag1 = 4;

// The power of a creature definition or of a POWER effect.
class CGPower {
 public:
  CGPower() = default;
  CGPower(const CGPower&) = delete;
  CGPower& operator=(const CGPower&) = delete;

  // Replaces the range list with count zeroed pairs (count 1 to 65535); false otherwise or when out of memory.
  bool AllocRanges(int count);

  std::uint16_t gameID = 0;
  CDefText name;
  std::uint16_t type = 0;
  std::uint16_t range = 0;
  std::uint8_t checkLOS = 0;
  std::uint16_t duration = 0;
  std::uint8_t pLevel = 0;
  std::uint8_t saveType = 0;
  std::uint8_t frequency = 0;
  std::uint8_t turnRate = 0;
  std::uint8_t save = 0;
  std::uint16_t resItem = 0;
  std::uint16_t resRepItem = 0;
  std::uint16_t resItemAmount = 0;
  std::uint16_t rid = 0;
  std::uint16_t damage[3] = {0, 0, 0};
  std::uint16_t fx[2] = {0, 0};
  std::uint16_t riFX[2] = {0, 0};
  std::uint16_t rangeFX = 0;
  // ID range low and high; the effects table keeps the save reduction and the modifier type here.
  std::uint16_t idLow = 0;
  std::uint16_t idHigh = 0;
  // The range list ("POWER-IDRANGES:") and the script program of a SCRIPT power are separate, each freed by
  // its own rule, so a file that gives both to one power frees both soundly.
  std::uint16_t rangeCount = 0;
  std::unique_ptr<CGIDRange[]> ranges;
  std::unique_ptr<CScriptProgram, CScriptProgramDeleter> script;
  std::uint8_t chance = 0;
  CDefText message;
  std::uint8_t flags = 0;
};

// The positions of a creature definition's saves (SAVES: reads them in this order).
constexpr int kCreatureSaveRef = 0;
constexpr int kCreatureSaveFort = 1;
constexpr int kCreatureSaveWill = 2;
// Creature flags.
constexpr std::uint8_t kCreatureFlagDefender = 1;
constexpr std::uint8_t kCreatureFlagFearless = 2;
constexpr std::uint8_t kCreatureFlagZoomRanged = 4;
constexpr std::uint8_t kCreatureFlag2MoveEffect = 1;
// Boarding flags.
constexpr std::uint8_t kBoardFlagBoard = 1;
constexpr std::uint8_t kBoardFlagVehicle = 2;
constexpr std::uint8_t kBoardFlagBoardTile = 4;
// Definition flags.
constexpr std::uint8_t kDefFlagReplacement = 1;
constexpr std::uint8_t kDefFlagTemporary = 2;
constexpr std::uint8_t kDefFlagOwnsPC = 4;
// Behaviour states of a creature; 9 marks the private definition of a party member.
constexpr std::uint8_t kBehaviorHostile = 3;
constexpr std::uint8_t kBehaviorWander = 5;
constexpr std::uint8_t kBehaviorRetreat = 6;
constexpr std::uint8_t kBehaviorEnraged = 7;
constexpr std::uint8_t kBehaviorAttack = 8;
constexpr std::uint8_t kBehaviorPartyMember = 9;
constexpr std::uint8_t kBehaviorFled = 10;
constexpr std::uint8_t kBehaviorCornered = 11;

class CGCreatureDef : public CGDef {
 public:
  static constexpr CDefKind kDefKind = CDefKind::kCreature;
  CDefKind DefKind() const override { return kDefKind; }

  CGCreatureDef() = default;
  ~CGCreatureDef() override;
  CGCreatureDef(const CGCreatureDef&) = delete;

  std::uint16_t movement = 0;
  std::uint8_t behavior = 0;
  std::uint8_t flags2 = 0;
  std::uint16_t maxHP = 0;
  std::int16_t defence = 0;
  std::uint16_t toHit = 0;
  // Amount, sides, bonus.
  std::uint16_t dice[3] = {0, 0, 0};
  std::uint16_t range = 0;
  std::uint16_t rangeFX = 0;
  std::uint8_t attackDelay = 0;
  // By position kCreatureSaveRef, kCreatureSaveFort, kCreatureSaveWill.
  std::uint16_t saves[3] = {0, 0, 0};
  std::uint8_t flags = 0;
  std::int32_t experience = 0;
  std::uint16_t treasure = 0;
  std::uint8_t boardFlags = 0;
  std::uint16_t boardValues[2] = {0, 0};
  std::uint8_t wind = 0;
  std::uint16_t eGroup = 0;
  std::uint16_t eGTreasure = 0;
  std::uint16_t arEffect = 0;
  std::uint16_t ePower = 0;
  COwnedRecord<CGPower> power;
  std::uint16_t resistance = 0;
  std::uint16_t killScript = 0;
  std::uint16_t refID = 0;
  std::uint8_t typeValues[2] = {0, 0};
  std::uint8_t pLevel = 0;
  std::uint8_t defFlags = 0;
  // The party member whose private definition this is; owned only while kDefFlagOwnsPC is set.
  CGPC* pc = nullptr;

 private:
  // Only the copy operations below copy values: they keep ownership of the character record single.
  CGCreatureDef& operator=(const CGCreatureDef&) = default;
  friend int CopyCreatureDef(const CGCreatureDef* source, CGCreatureDef* target);
  friend void InitCreatureDef(CGCreatureDef* def);
};

// The reaction of an NPC to gold offered to it.
struct CGNPCOffer {
  std::uint16_t kind = 0;
  std::uint16_t resultID = 0;
  std::int32_t amount = 0;
  std::int32_t minGold = 0;
  std::uint8_t chance = 0;
  std::uint16_t requiredFlag = 0;
  CDefText acceptText;
  CDefText refuseText;
  std::uint16_t onceFlag = 0;
};

// The gift an NPC hands over on talking.
struct CGNPCGive {
  std::uint16_t kind = 0;
  std::uint16_t resultID = 0;
  std::int32_t amount = 0;
  std::uint16_t requiredFlag = 0;
  CDefText giveText;
  CDefText refuseText;
  std::uint16_t givenFlag = 0;
};

// NPC flags.
constexpr std::uint8_t kNPCFlagNoCheckRep = 1;
constexpr std::uint8_t kNPCFlagCombatTalk = 2;
constexpr std::uint8_t kNPCFlagNoCombat = 4;
constexpr std::uint8_t kNPCFlagHideName = 8;
constexpr std::uint8_t kNPCFlagNoSetMet = 16;

class CGNPCDef : public CGDef {
 public:
  static constexpr CDefKind kDefKind = CDefKind::kNPC;
  CDefKind DefKind() const override { return kDefKind; }

  CGNPCDef() = default;
  CGNPCDef(const CGNPCDef&) = delete;

  CDefText talk;
  std::uint16_t conversation = 0;
  std::uint16_t store = 0;
  std::uint8_t behavior = 0;
  std::uint8_t anchor = 0;
  std::uint8_t npcFlags = 0;
  COwnedRecord<CGNPCOffer> offer;
  COwnedRecord<CGNPCGive> give;

 private:
  CGNPCDef& operator=(const CGNPCDef&) = default;
  friend int CopyNPCDef(const CGNPCDef* source, CGNPCDef* target);
  friend void InitNPCDef(CGNPCDef* def);
};

// Location flags.
constexpr std::uint8_t kLocationFlagVehicles = 1;
constexpr std::uint8_t kLocationFlagNoBaseTile = 2;
constexpr std::uint8_t kLocationFlagAMessageDark = 4;
constexpr std::uint8_t kLocationFlagEnter = 8;

class CGLocationDef : public CGDef {
 public:
  static constexpr CDefKind kDefKind = CDefKind::kLocation;
  CDefKind DefKind() const override { return kDefKind; }

  CGLocationDef() = default;
  CGLocationDef(const CGLocationDef&) = delete;
  CGLocationDef& operator=(const CGLocationDef&) = delete;

  std::uint8_t linkType = 0;
  std::uint8_t linkValue = 0;
  std::uint8_t locFlags = 0;
  CDefText beforeMessage;
  CDefText afterMessage;
  std::uint16_t sound[2] = {0, 0};
  std::uint16_t fx[2] = {0, 0};
  std::uint16_t wait = 0;
  std::uint8_t buffering = 0;
};

// The defence of a vehicle that has none set.
constexpr std::uint16_t kVehicleDefenceNotSet = 65535;

class CGVehicleDef : public CGDef {
 public:
  static constexpr CDefKind kDefKind = CDefKind::kVehicle;
  CDefKind DefKind() const override { return kDefKind; }

  CGVehicleDef() = default;
  CGVehicleDef(const CGVehicleDef&) = delete;
  CGVehicleDef& operator=(const CGVehicleDef&) = delete;

  std::uint16_t movement = 0;
  std::uint16_t terrain = 0;
  std::uint16_t items[3] = {0, 0, 0};
  float speed = 1.0f;
  std::uint16_t value = 0;
  std::uint8_t wind = 0;
  // Nonzero: the vehicle carries a cargo container. Never together with a portable item.
  std::int32_t cargoCapacity = 0;
  // The item definition that stands for the vehicle when carried.
  std::uint16_t portableItem = 0;
  std::uint16_t sounds[2] = {0, 0};
  std::uint16_t hp = 0;
  std::uint16_t defence = kVehicleDefenceNotSet;
  std::uint8_t vehicleType = 0;
};

// The spell of a spell item.
struct CGItemSpell {
  std::uint16_t effect = 0;
  // Set by no keyword; the spell rules decide its use.
  std::uint16_t value = 0;
  std::int16_t a = 0;
  std::uint16_t b = 0;
  std::uint16_t c = 0;
  std::uint16_t spm[3] = {0, 0, 0};
  std::uint8_t pure = 0;
  std::uint16_t d = 0;
  std::uint16_t e = 0;
};

// Item types the loader, the listings and the attached objects treat specially.
constexpr std::uint16_t kItemTypeCurrency = 1;
constexpr std::uint16_t kItemTypeFood = 2;
constexpr std::uint16_t kItemTypeWeapon = 6;
constexpr std::uint16_t kItemTypeArmor = 7;
constexpr std::uint16_t kItemTypeShield = 8;
constexpr std::uint16_t kItemTypeAmmo = 9;
constexpr std::uint16_t kItemTypeSpell = 10;
constexpr std::uint16_t kItemTypeLight = 11;
constexpr std::uint16_t kItemTypeContainer = 12;
constexpr std::uint16_t kItemTypeNegate = 13;
constexpr std::uint16_t kItemTypeVehicle = 15;
constexpr std::uint16_t kItemTypeIContainer = 16;
constexpr std::uint16_t kItemTypeScript = 17;
// Item flags.
constexpr std::uint8_t kItemFlagCore = 1;
constexpr std::uint8_t kItemFlagWeapon = 2;
constexpr std::uint8_t kItemFlagArmor = 4;
constexpr std::uint8_t kItemFlagGet = 8;
constexpr std::uint8_t kItemFlagTwoHanded = 16;
constexpr std::uint8_t kItemFlagNoDark = 32;
constexpr std::uint8_t kItemFlagResistance = 64;
constexpr std::uint8_t kItemFlagHidden = 128;
constexpr std::uint8_t kItemFlag2CoverUse = 1;

class CGItemDef : public CGDef {
 public:
  static constexpr CDefKind kDefKind = CDefKind::kItem;
  CDefKind DefKind() const override { return kDefKind; }

  CGItemDef() = default;
  CGItemDef(const CGItemDef&) = delete;
  CGItemDef& operator=(const CGItemDef&) = delete;

  std::uint8_t itemFlags = kItemFlagGet;
  std::uint8_t itemFlags2 = 0;
  // Thousandths of a weight unit.
  std::uint32_t weight = 0;
  CDefText message;
  std::uint32_t maximum = 0;
  std::uint8_t useCharges = 1;
  std::uint16_t charges = 0;
  std::uint16_t power = 0;
  std::int32_t capacity = 0;
  std::uint8_t security = 0;
  std::uint16_t defence = 0;
  std::uint16_t weapon[5] = {0, 0, 0, 0, 0};
  std::uint16_t rangeFX = 0;
  std::uint8_t weapon6 = 0;
  std::uint8_t damageMultiplier = 100;
  std::uint8_t ammoType = 0;
  std::uint16_t sounds[2] = {0, 0};
  std::uint16_t refID = 0;
  std::uint16_t treasure = 0;
  std::uint16_t effect = 0;
  std::uint16_t itemScript = 0;
  std::uint16_t getScript = 0;
  std::uint8_t subtype = 0;
  std::uint8_t param = 0;
  // Present exactly when kItemFlagResistance is set by the loader; freed whenever present.
  std::unique_ptr<CGItemRes> res;
  std::unique_ptr<CGItemSpell> spell;
};

// Frees the current name; stores a copy of text (none for null). 0 when the copy cannot be allocated.
int SetDefName(CGDef* def, const char* text);

// Back to the values of a new definition; what it owned is freed (an owned character record included).
void InitCreatureDef(CGCreatureDef* def);
void InitNPCDef(CGNPCDef* def);

// Immediate destruction, for a definition no object refers to.
void DestroyCreatureDef(CGCreatureDef* def);
void DestroyNPCDef(CGNPCDef* def);
void DestroyLocationDef(CGLocationDef* def);
void DestroyVehicleDef(CGVehicleDef* def);
void DestroyItemDef(CGItemDef* def);

// Objects refer to definitions. A definition that its list lets go of (removed, replaced, list freed) while
// objects still hold it lives on until the last of them releases it, so no object is left on freed memory.
void HoldDef(CGDef* def);
void ReleaseDef(CGDef* def);
// The list's side: destroys the definition now, or when its last holder releases it.
void DiscardDef(CGDef* def);

// Definition lists are CVPLists of CGDef pointers at positions 1 to count (the ID). Each call discards every
// definition, then deletes the list; null does nothing.
void FreeCreatureDefList(CVPList* list);
void FreeNPCDefList(CVPList* list);
void FreeLocationDefList(CVPList* list);
void FreeVehicleDefList(CVPList* list);
void FreeItemDefList(CVPList* list);
// Takes the definition at the ID out of the list and discards it; 0 when there is none.
int RemoveCreatureDef(CVPList* list, std::uint16_t id);
int RemoveNPCDef(CVPList* list, std::uint16_t id);
// Stores def at the ID, discarding the definition it replaces; 0 (def not taken) for an ID outside the list.
int ReplaceDefAt(CVPList* list, std::uint16_t id, CGDef* def);
// The definition at the ID, or null (also outside the list, silently). The typed lookups answer null for a
// definition of another kind as well.
CGDef* GetDefAt(const CVPList* list, std::uint16_t id);
CGCreatureDef* GetCreatureDef(const CVPList* list, std::uint16_t id);
CGNPCDef* GetNPCDef(const CVPList* list, std::uint16_t id);
CGLocationDef* GetLocationDef(const CVPList* list, std::uint16_t id);
CGVehicleDef* GetVehicleDef(const CVPList* list, std::uint16_t id);
CGItemDef* GetItemDef(const CVPList* list, std::uint16_t id);

// Every value, own copies of name and look text, no power. The character link is copied as a value but never
// its ownership: the copy's owner flag is cleared, so only one definition ever frees the record. What the
// target owned before is freed. 1.
int CopyCreatureDef(const CGCreatureDef* source, CGCreatureDef* target);
// Every value, own copies of name and look text, no talk text, offer or gift. 1.
int CopyNPCDef(const CGNPCDef* source, CGNPCDef* target);

// True when a percent roll is at most the power's chance: 0 never fires, 100 always does.
bool RollPowerChance(const CGPower* power);

// Character records are built with the character file; until it installs how they are destroyed, a
// definition that owns one cannot free it and leaves it alone.
using CPCRecordDeleter = void (*)(CGPC* pc);
void SetPCRecordDeleter(CPCRecordDeleter deleter);
