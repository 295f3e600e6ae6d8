// The location, vehicle and item sections of the object definitions file: their keywords and what each does.
#include <cstring>
#include <new>

#include "data/keyword_tables.h"
#include "data/objdefs_reader.h"
#include "framework/console.h"
#include "framework/token_reader.h"
#include "graphics/tile_set.h"

namespace {

using K = KeywordOutcome;
using N = KeywordNeed;

// The casts give null for a record of another kind, and the handlers below use the result
// unchecked. That holds because a section's table has one record keyword, which makes its own
// kind, and the other rows need a current record.
CGLocationDef* Location(CObjDefsReader& r) { return r.Current<CGLocationDef>(); }
CGVehicleDef* Vehicle(CObjDefsReader& r) { return r.Current<CGVehicleDef>(); }
CGItemDef* Item(CObjDefsReader& r) { return r.Current<CGItemDef>(); }

// The start shared by the L, V and I record lines: ID, quoted name, tile. False once a value is missing;
// *idRead tells whether the ID was there.
bool ReadRecordStart(CLineCursor& s, CGDef* def, bool* idRead) {
  *idRead = s.U16(&def->id);
  std::string name;
  // The ID counts as read even when the name or tile is missing: "L: 7" leaves *idRead true and
  // returns false, so the record is still stored at 7 with its other fields as constructed.
  if (!*idRead || !s.Quoted(&name)) return false;
  SetDefName(def, name.c_str());
  return s.U16(&def->tile);
}

// The record is added whatever the line holds. With an empty line or no ID it stays out of the
// list but still becomes current, so the keywords that follow fill it and not the record before
// it.
template <class Def, class ReadRest>
K AddLineRecord(CObjDefsReader& r, const char* what, ReadRest readRest) {
  std::unique_ptr<Def> def(new (std::nothrow) Def());
  if (!def) return K::kFail;
  std::string line;
  bool idRead = false;
  if (r.RestOfLine(&line)) {
    CLineCursor s(line.c_str(), kDefinitionLine);
    if (ReadRecordStart(s, def.get(), &idRead)) readRest(s, def.get());
  }
  return r.AddRecord(std::move(def), idRead, what);
}

// ---- locations ----

K LocationRecord(CObjDefsReader& r, int) {
  return AddLineRecord<CGLocationDef>(r, "location", [](CLineCursor& s, CGLocationDef* d) {
    std::string word;
    if (!s.Word(&word)) return;
    d->kind = ParseLocationKind(word.c_str());
    if (!s.Word(&word)) return;
    d->linkType = ParseLinkType(word.c_str());
    std::uint16_t value = 0;
    // The number is read as 16 bits and keeps its low byte, so 300 is stored as 44; without a
    // number linkValue keeps its starting value.
    if (s.U16(&value)) d->linkValue = static_cast<std::uint8_t>(value);
  });
}

constexpr KeywordHandler LocationFlag = SetRecordFlag<CGLocationDef, &CGLocationDef::locFlags>;

K LocationSound(CObjDefsReader& r, int) { return ReadLineValues(r, &Location(r)->sound[0], &Location(r)->sound[1]); }
K LocationFX(CObjDefsReader& r, int) { return ReadLineValues(r, &Location(r)->fx[0], &Location(r)->fx[1]); }

K LocationBMessage(CObjDefsReader& r, int) {
  r.QuotedText(&Location(r)->beforeMessage);
  return K::kHandled;
}

K LocationAMessage(CObjDefsReader& r, int) {
  r.QuotedText(&Location(r)->afterMessage);
  return K::kHandled;
}

// Unlike the line reads, this takes its number from the stream, so it may stand on the next line.
// The value keeps its low 16 bits (65537 gives 1), and what follows it on its own line is skipped.
K LocationWait(CObjDefsReader& r, int) { return r.StreamU16(&Location(r)->wait) ? K::kHandled : K::kNoEffect; }

K LocationBuffering(CObjDefsReader& r, int) {
  Location(r)->buffering = 1;
  return K::kHandled;
}

// The third column is the handler's parameter: a mask for the flag rows, 0 where it is unused.
// "L:" needs nothing because it makes the record the other rows depend on; before the first one,
// they are ignored.
const CObjDefsKeyword kLocationKeywords[] = {
    {"L:", LocationRecord, 0, N::kNothing},
    {"ENTER", LocationFlag, kLocationFlagEnter, N::kRecord},
    {"LOOK:", DefLook, 0, N::kRecord},
    {"VTILE:", DefVTile, 0, N::kRecord},
    {"LSOUND:", LocationSound, 0, N::kRecord},
    {"LFX:", LocationFX, 0, N::kRecord},
    {"BMESSAGE:", LocationBMessage, 0, N::kRecord},
    {"AMESSAGE:", LocationAMessage, 0, N::kRecord},
    {"VEHICLES", LocationFlag, kLocationFlagVehicles, N::kRecord},
    {"WAIT:", LocationWait, 0, N::kRecord},
    {"CBUFFERING", LocationBuffering, 0, N::kRecord},
    {"NOBASETILE", LocationFlag, kLocationFlagNoBaseTile, N::kRecord},
    {"AMESSAGEDARK", LocationFlag, kLocationFlagAMessageDark, N::kRecord},
};

// ---- vehicles ----

K VehicleRecord(CObjDefsReader& r, int) {
  return AddLineRecord<CGVehicleDef>(r, "vehicle", [](CLineCursor& s, CGVehicleDef* d) {
    std::string word;
    if (!s.U16(&d->kind) || !s.Word(&word)) return;
    d->movement = ParseTerrainKeyword(word.c_str());
    if (s.Float(&d->speed)) s.U16(&d->value);
  });
}

K VehicleTerrain(CObjDefsReader& r, int) { return r.StreamU16(&Vehicle(r)->terrain) ? K::kHandled : K::kNoEffect; }
K VehicleSound(CObjDefsReader& r, int) { return ReadLineValues(r, &Vehicle(r)->sounds[0], &Vehicle(r)->sounds[1]); }
K VehicleItems(CObjDefsReader& r, int) {
  CGVehicleDef* d = Vehicle(r);
  return ReadLineValues(r, &d->items[0], &d->items[1], &d->items[2]);
}
K VehicleHP(CObjDefsReader& r, int) { return ReadLineValues(r, &Vehicle(r)->hp); }
K VehicleAC(CObjDefsReader& r, int) { return ReadLineValues(r, &Vehicle(r)->defence); }
K VehicleWind(CObjDefsReader& r, int) { return ReadLineValues(r, &Vehicle(r)->wind); }
K VehicleType(CObjDefsReader& r, int) { return ReadLineValues(r, &Vehicle(r)->vehicleType); }

// A vehicle either carries cargo or is carried itself: the second of the two keywords is refused.
K VehicleItemDef(CObjDefsReader& r, int) {
  CGVehicleDef* d = Vehicle(r);
  std::uint16_t value = d->portableItem;
  if (ReadLineValues(r, &value) == K::kNoEffect) return K::kNoEffect;
  // The test looks at the other field and not at the new value, so even "ITEMDEF: 0" is refused
  // once "CARGOCAP: 500" has been read. The load goes on and portableItem is left unchanged.
  if (d->cargoCapacity != 0) {
    PrintMessage("ERROR (LoadCreateDefs): A vehicle that holds cargo may not be portable");
    return K::kHandled;
  }
  d->portableItem = value;
  return K::kHandled;
}

K VehicleCargo(CObjDefsReader& r, int) {
  CGVehicleDef* d = Vehicle(r);
  std::int32_t value = d->cargoCapacity;
  if (ReadLineValues(r, &value) == K::kNoEffect) return K::kNoEffect;
  if (d->portableItem != 0) {
    PrintMessage("ERROR (LoadCreateDefs): A portable vehicle may not hold cargo");
    return K::kHandled;
  }
  d->cargoCapacity = value;
  return K::kHandled;
}

const CObjDefsKeyword kVehicleKeywords[] = {
    {"V:", VehicleRecord, 0, N::kNothing},
    {"LOOK:", DefLook, 0, N::kRecord},
    {"VTILE:", DefVTile, 0, N::kRecord},
    {"VLTERRAIN:", VehicleTerrain, 0, N::kRecord},
    {"VSOUND:", VehicleSound, 0, N::kRecord},
    {"ITEMS:", VehicleItems, 0, N::kRecord},
    {"ITEMDEF:", VehicleItemDef, 0, N::kRecord},
    {"HP:", VehicleHP, 0, N::kRecord},
    {"AC:", VehicleAC, 0, N::kRecord},
    {"WIND:", VehicleWind, 0, N::kRecord},
    {"TYPE:", VehicleType, 0, N::kRecord},
    {"CARGOCAP:", VehicleCargo, 0, N::kRecord},
};

// ---- items ----

// A whole number of units, or thousandths when "m" follows it directly; read as 16 bits.
std::uint32_t ParseWeightWord(const std::string& word) {
  CLineCursor s(word.c_str(), kDefinitionLine);
  std::uint16_t number = 0;
  if (!s.U16(&number)) return 0;
  // "5" gives 5000 and "5m" gives 5. The largest number, 65535, gives 65535000, which fits the
  // 32-bit result.
  return s.Peek() == 'm' ? number : static_cast<std::uint32_t>(number) * 1000u;
}

K ItemRecord(CObjDefsReader& r, int) {
  return AddLineRecord<CGItemDef>(r, "item", [](CLineCursor& s, CGItemDef* d) {
    std::string word;
    if (!s.Word(&word)) return;
    d->kind = ParseItemType(word.c_str());
    // An interactive container must not carry the get flag, so it is cleared as soon as the kind
    // is known; ItemGet keeps the same rule for a later GET line.
    if (d->kind == kItemTypeIContainer) d->itemFlags = static_cast<std::uint8_t>(d->itemFlags & ~kItemFlagGet);
    if (s.Word(&word)) d->weight = ParseWeightWord(word);
  });
}

constexpr KeywordHandler ItemFlag = SetRecordFlag<CGItemDef, &CGItemDef::itemFlags>;

// The masks of the two flag bytes are separate sets, so a row must pair its mask with the handler
// for the right byte; with ItemFlag, kItemFlag2CoverUse would set a bit in itemFlags instead.
constexpr KeywordHandler ItemFlag2 = SetRecordFlag<CGItemDef, &CGItemDef::itemFlags2>;

K ItemWeapon(CObjDefsReader& r, int) {
  CGItemDef* d = Item(r);
  std::string line;
  if (!r.RestOfLine(&line)) return K::kNoEffect;
  // The flag is set before the numbers are scanned, so any text after the keyword marks a weapon,
  // even if no number can be read from it.
  d->itemFlags = static_cast<std::uint8_t>(d->itemFlags | kItemFlagWeapon);
  CLineCursor s(line.c_str(), kDefinitionLine);
  // Five fields are filled directly and keep their old values from the first missing number on.
  // The sixth goes through a zeroed 16-bit value, so a short line resets weapon6 to 0 and 260 is
  // stored as 4.
  std::uint16_t sixth = 0;
  static_cast<void>(s.U16(&d->weapon[0]) && s.U16(&d->weapon[1]) && s.U16(&d->weapon[2]) && s.U16(&d->weapon[3]) &&
                    s.U16(&d->weapon[4]) && s.U16(&sixth));
  d->weapon6 = static_cast<std::uint8_t>(sixth);
  return K::kHandled;
}

K ItemDamageMultiplier(CObjDefsReader& r, int) { return ReadLineValues(r, &Item(r)->damageMultiplier); }
K ItemRangeFX(CObjDefsReader& r, int) { return r.StreamU16(&Item(r)->rangeFX) ? K::kHandled : K::kNoEffect; }

K ItemArmor(CObjDefsReader& r, int) {
  CGItemDef* d = Item(r);
  std::string line;
  if (!r.RestOfLine(&line)) return K::kNoEffect;
  // Armor is a flag and leaves the kind alone, whereas SHIELD changes the kind and leaves the
  // flags. Both write defence, so the later line's number wins.
  d->itemFlags = static_cast<std::uint8_t>(d->itemFlags | kItemFlagArmor);
  CLineCursor(line.c_str(), kDefinitionLine).U16(&d->defence);
  return K::kHandled;
}

K ItemShield(CObjDefsReader& r, int) {
  CGItemDef* d = Item(r);
  std::string line;
  if (!r.RestOfLine(&line)) return K::kNoEffect;
  d->kind = kItemTypeShield;
  CLineCursor(line.c_str(), kDefinitionLine).U16(&d->defence);
  return K::kHandled;
}

K ItemAmmo(CObjDefsReader& r, int) {
  CGItemDef* d = Item(r);
  std::string line;
  if (!r.RestOfLine(&line)) return K::kNoEffect;
  // AMMO undoes an earlier WEAPON's flag but not its numbers. A WEAPON line after it sets the flag
  // again while the kind stays kItemTypeAmmo.
  d->itemFlags = static_cast<std::uint8_t>(d->itemFlags & ~kItemFlagWeapon);
  d->kind = kItemTypeAmmo;
  std::uint16_t type = 0;
  CLineCursor(line.c_str(), kDefinitionLine).U16(&type);
  d->ammoType = static_cast<std::uint8_t>(type);
  return K::kHandled;
}

K ItemAmmoType(CObjDefsReader& r, int) { return ReadLineValues(r, &Item(r)->ammoType); }

// A new spell on the item that becomes the section's current spell; the one it replaces lives to the end.
K ItemSpell(CObjDefsReader& r, int) {
  CGItemDef* d = Item(r);
  std::string line;
  if (!r.RestOfLine(&line)) return K::kNoEffect;
  d->kind = kItemTypeSpell;
  std::unique_ptr<CGItemSpell> spell(new (std::nothrow) CGItemSpell());
  if (!spell) return K::kFail;
  // The old spell is handed over before its link is replaced, because the assignment below would
  // otherwise destroy it. For the item's first spell there is nothing to keep and Retire succeeds.
  if (!r.Retire(std::move(d->spell))) return K::kFail;
  // The reader borrows the pointer that the item owns. It must be taken before the move, which
  // leaves spell null.
  r.spell = spell.get();
  d->spell = std::move(spell);
  CGItemSpell* sp = r.spell;
  CLineCursor s(line.c_str(), kDefinitionLine);
  std::string word;
  if (!s.Word(&word)) return K::kHandled;
  sp->effect = ParseSpellEffect(word.c_str());
  static_cast<void>(s.U16(&sp->d) && s.U16(&sp->e) && s.S16(&sp->a) && s.U16(&sp->b) && s.U16(&sp->c));
  return K::kHandled;
}

K ItemSpellPoints(CObjDefsReader& r, int) {
  // The row's kSpell need guarantees a non-null pointer. The spell carries over from record to
  // record, so this fills the latest one made, whichever item is current.
  CGItemSpell* sp = r.spell;
  std::string line;
  if (!r.RestOfLine(&line)) return K::kNoEffect;
  CLineCursor s(line.c_str(), kDefinitionLine);
  std::string word;
  // "-PURE" is looked at only after all three numbers: "SPM: 10 -PURE" sets spm[0] and stops, and
  // pure stays as it was.
  if (s.U16(&sp->spm[0]) && s.U16(&sp->spm[1]) && s.U16(&sp->spm[2]) && s.Word(&word) && word == "-PURE") sp->pure = 1;
  return K::kHandled;
}

// The *line* keywords read by atoi's rules, into the item field the parameter names.
enum AtoiField { kAtoiPower, kAtoiUseCharges, kAtoiCharges, kAtoiItemScript, kAtoiGetScript };

// SPPOWER and POWER both arrive with kAtoiPower; their rows differ only in that SPPOWER is ignored
// without a current spell. A spell is made on a current item, so Item is not null there either.
K ItemAtoi(CObjDefsReader& r, int field) {
  std::int64_t value = 0;
  if (!ReadLineAtoi(r, &value)) return K::kNoEffect;
  CGItemDef* d = Item(r);
  switch (field) {
    case kAtoiPower: d->power = ToU16(value); break;
    case kAtoiUseCharges: d->useCharges = ToU8(value); break;
    case kAtoiCharges: d->charges = ToU16(value); break;
    case kAtoiItemScript: d->itemScript = ToU16(value); break;
    case kAtoiGetScript: d->getScript = ToU16(value); break;
  }
  return K::kHandled;
}

K ItemTreasure(CObjDefsReader& r, int) { return r.StreamU16(&Item(r)->treasure) ? K::kHandled : K::kNoEffect; }
K ItemEffect(CObjDefsReader& r, int) { return r.StreamU16(&Item(r)->effect) ? K::kHandled : K::kNoEffect; }
K ItemSound(CObjDefsReader& r, int) { return ReadLineValues(r, &Item(r)->sounds[0], &Item(r)->sounds[1]); }

K ItemMessage(CObjDefsReader& r, int) {
  r.QuotedText(&Item(r)->message);
  return K::kHandled;
}

K ItemRefID(CObjDefsReader& r, int) { return ReadLineValues(r, &Item(r)->refID); }

K ItemVehicle(CObjDefsReader& r, int) {
  if (ReadLineValues(r, &Item(r)->refID) == K::kNoEffect) return K::kNoEffect;
  // The limit is set even if the line held no readable number. MAX fills the same field, so a MAX
  // after VEHICLE replaces the 1 and one before it is lost.
  Item(r)->maximum = 1;
  return K::kHandled;
}

K ItemGet(CObjDefsReader& r, int) {
  std::int64_t value = 0;
  if (!ReadLineAtoi(r, &value)) return K::kNoEffect;
  CGItemDef* d = Item(r);
  if (value != 0) {
    d->itemFlags = static_cast<std::uint8_t>(d->itemFlags | kItemFlagGet);
  } else {
    d->itemFlags = static_cast<std::uint8_t>(d->itemFlags & ~kItemFlagGet);
  }
  if (d->kind == kItemTypeIContainer && (d->itemFlags & kItemFlagGet)) {
    PrintMessage("ERROR (LoadCreateDefs): GET must be 0 for an interactive container, resetting");
    d->itemFlags = static_cast<std::uint8_t>(d->itemFlags & ~kItemFlagGet);
  }
  return K::kHandled;
}

K ItemMax(CObjDefsReader& r, int) { return ReadLineValues(r, &Item(r)->maximum); }
K ItemCapacity(CObjDefsReader& r, int) { return ReadLineValues(r, &Item(r)->capacity); }

K ItemSecurity(CObjDefsReader& r, int) {
  std::string word;
  if (!r.WordOnLine(&word)) return K::kNoEffect;
  Item(r)->security = ParseSecurity(word.c_str());
  return K::kHandled;
}

K ItemSubtype(CObjDefsReader& r, int) { return ReadLineValues(r, &Item(r)->subtype); }
K ItemParam(CObjDefsReader& r, int) { return ReadLineValues(r, &Item(r)->param); }

// "RES: [G]id [CHANCE n] [UCHARGES n] [REPITEM n]": one record per item; a second is ignored.
K ItemRes(CObjDefsReader& r, int) {
  CGItemDef* d = Item(r);
  // With no effect, reading goes on at the next word of the line: for "RES: G12" that is "G12",
  // which is no keyword, so the line is skipped there.
  if (d->res) return K::kNoEffect;
  std::string word;
  if (!r.WordOnLine(&word)) return K::kNoEffect;
  std::unique_ptr<CGItemRes> res(new (std::nothrow) CGItemRes());
  if (!res) {
    PrintMessage("ERROR (LoadCreateDefs RES): Could not create object");
    return K::kFail;
  }
  InitItemResRecord(res.get());
  CGItemRes* record = res.get();
  d->res = std::move(res);
  d->itemFlags = static_cast<std::uint8_t>(d->itemFlags | kItemFlagResistance);
  const char* id = word.c_str();
  // "G12" sets the group flag and gives ID 12; "12" gives the same ID without the flag.
  if (*id == 'G') {
    record->flags = static_cast<std::uint8_t>(record->flags | kItemResGroupFlag);
    ++id;
  }
  record->resistanceID = ToU16(LeadingNumber(id));
  while (r.WordOnLine(&word)) {
    const std::string key = word;
    // Unknown words are passed over one at a time, so "12 X CHANCE 50" still sets the chance to
    // 50.
    if (key != "CHANCE" && key != "UCHARGES" && key != "REPITEM") continue;
    if (!r.WordOnLine(&word)) break;
    const std::int64_t value = LeadingNumber(word.c_str());
    if (key == "CHANCE") {
      record->chance = ToU8(value);
    } else if (key == "UCHARGES") {
      record->chargesUsed = ToU8(value);
    } else {
      record->replacementItem = ToU16(value);
    }
  }
  return K::kHandled;
}

const CObjDefsKeyword kItemKeywords[] = {
    {"I:", ItemRecord, 0, N::kNothing},
    {"LOOK:", DefLook, 0, N::kRecord},
    {"CORE", ItemFlag, kItemFlagCore, N::kRecord},
    {"WEAPON:", ItemWeapon, 0, N::kRecord},
    {"2H", ItemFlag, kItemFlagTwoHanded, N::kRecord},
    {"NDMULT:", ItemDamageMultiplier, 0, N::kRecord},
    {"RANGEFX:", ItemRangeFX, 0, N::kRecord},
    {"ARMOR:", ItemArmor, 0, N::kRecord},
    {"SHIELD:", ItemShield, 0, N::kRecord},
    {"AMMO:", ItemAmmo, 0, N::kRecord},
    {"AMMOTYPE:", ItemAmmoType, 0, N::kRecord},
    {"SPELL:", ItemSpell, 0, N::kRecord},
    {"SPM:", ItemSpellPoints, 0, N::kSpell},
    {"SPPOWER:", ItemAtoi, kAtoiPower, N::kSpell},
    {"VTILE:", DefVTile, 0, N::kRecord},
    {"USECHARGES:", ItemAtoi, kAtoiUseCharges, N::kRecord},
    {"CHARGES:", ItemAtoi, kAtoiCharges, N::kRecord},
    {"TREASURE:", ItemTreasure, 0, N::kRecord},
    {"EFFECT:", ItemEffect, 0, N::kRecord},
    {"ISOUND:", ItemSound, 0, N::kRecord},
    {"IMESSAGE:", ItemMessage, 0, N::kRecord},
    {"REFID:", ItemRefID, 0, N::kRecord},
    {"VEHICLE:", ItemVehicle, 0, N::kRecord},
    {"ISCRIPT:", ItemAtoi, kAtoiItemScript, N::kRecord},
    {"GSCRIPT:", ItemAtoi, kAtoiGetScript, N::kRecord},
    {"GET:", ItemGet, 0, N::kRecord},
    {"MAX:", ItemMax, 0, N::kRecord},
    {"POWER:", ItemAtoi, kAtoiPower, N::kRecord},
    {"CAPACITY:", ItemCapacity, 0, N::kRecord},
    {"SECURITY:", ItemSecurity, 0, N::kRecord},
    {"TYPE:", ItemSubtype, 0, N::kRecord},
    {"BPARAM:", ItemParam, 0, N::kRecord},
    {"NODARK", ItemFlag, kItemFlagNoDark, N::kRecord},
    {"HIDDEN", ItemFlag, kItemFlagHidden, N::kRecord},
    {"COVERUSE", ItemFlag2, kItemFlag2CoverUse, N::kRecord},
    {"RES:", ItemRes, 0, N::kRecord},
};

template <std::size_t Count>
constexpr int CountOf(const CObjDefsKeyword (&)[Count]) {
  return static_cast<int>(Count);
}

}  // namespace

// The loader finds a section by this letter and builds the heading it looks for from it: 'L' gives
// "LLIST:". The extern declarations in objdefs_reader.h give these const objects external linkage;
// without them they would be private to this file.
const CObjDefsSection kLocationSection = {'L', kLocationKeywords, CountOf(kLocationKeywords)};
const CObjDefsSection kVehicleSection = {'V', kVehicleKeywords, CountOf(kVehicleKeywords)};
const CObjDefsSection kItemSection = {'I', kItemKeywords, CountOf(kItemKeywords)};
