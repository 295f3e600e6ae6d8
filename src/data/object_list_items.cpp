// Map object lists: the item section's keys (references, the carried vehicle, contents and treasure tables) and
// the item's saved lines.
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <variant>

#include "data/container_entries.h"
#include "data/keyword_tables.h"
#include "data/object_list_keys.h"
#include "data/treasure_ex_file.h"
#include "data/vehicle_obj_lines.h"
#include "framework/files.h"

namespace {

using I = CGItemObj;

// These numbers are stored in refType and passed as row parameters to KeyReference, so the key
// table, kReferenceKeys and the saved type all rely on them.
constexpr std::uint8_t kItemRefTrap = 1;
constexpr std::uint8_t kItemRefKey = 2;
constexpr std::uint8_t kItemRefScript = 3;

// "I: ID def x y; quantity charges": the quantity is 32-bit (so 70000 gold stays 70000), 1 when absent.
bool KeyItem(CObjectListRead& r, int) {
  const std::string& rest = r.Rest();
  std::unique_ptr<I> obj(new (std::nothrow) I);
  if (!obj) {
    PrintMessage("ERROR (LoadObjectList): Could not create item");
    return false;
  }
  // Set before parsing, so only a line without a quantity gets 1; a written 0 stays 0.
  obj->quantity = 1;
  CLineCursor c(rest, kObjectListLine);
  std::uint16_t id = 0;
  (void)(c.U16(&id) && c.U16(&obj->defID) && c.S16(&obj->x) && c.S16(&obj->y) && c.Literal(';') &&
         c.S32(&obj->quantity) && c.U16(&obj->charges));
  // Refused before PlaceObject, so the list never holds the item and obj frees it.
  if (obj->defID == 0) return RefuseNoDefinition();
  PlaceObject(r, id, std::move(obj));
  return true;
}

// The keys that give the second reference and its type at once, by the type they give.
struct CReferenceKey {
  std::uint8_t type;
  // Without the colon of the key table, since it is only printed in the "field in use" message.
  const char* key;
};
constexpr CReferenceKey kReferenceKeys[] = {
    {kItemRefTrap, "TRAP"}, {kItemRefKey, "CONKEY"}, {kItemRefScript, "CONSCRIPT"}};

const char* ReferenceKeyName(int type) {
  for (const CReferenceKey& k : kReferenceKeys) {
    if (k.type == type) return k.key;
  }
  return "";
}

// The keyword of a reference type, or its number when it has none: messages and saved lines alike.
std::string RefTypeText(std::uint8_t type) {
  const char* word = GetItemRefTypeKeyword(type);
  // The type is promoted to int, so 9 without a keyword gives "9" and not a control character.
  // Callers use the returned string's c_str() only within the same statement.
  return word ? word : std::to_string(type);
}

// Stores only while no reference type is set, so one key never overwrites another's reference.
bool KeyReference(CObjectListRead& r, int type) {
  // Read before the check below, so a refused key still consumes its values.
  const std::string& rest = r.Rest();
  I* obj = Current<I>(r);
  // A type set by IREFTYPE: blocks these keys too. The first reference stays and the load goes on,
  // as the handler returns true.
  if (obj->refType != 0) {
    PrintMessage("ERROR (LoadObjectList/%s): Reference field in use (%s)", ReferenceKeyName(type),
                 RefTypeText(obj->refType).c_str());
    return true;
  }
  int value = 0;
  // Without a number the type also stays 0, so a later reference key can still take the field.
  if (!CLineCursor(rest, kObjectListLine).IntWord(&value)) return true;
  // Cut to 16 bits: 70000 would be stored as 4464.
  obj->refID2 = static_cast<std::uint16_t>(value);
  obj->refType = static_cast<std::uint8_t>(type);
  return true;
}

// An item carries one attached object; a second would replace what the file gave first.
bool AttachmentFree(const I* obj) {
  // The monostate alternative means that nothing is attached. Callers ask before they read their
  // block, and a refusal fails the whole load.
  if (std::holds_alternative<std::monostate>(obj->attached)) return true;
  PrintMessage("ERROR (LoadObjectList): Object reference already in use");
  return false;
}

bool KeyItemVehicle(CObjectListRead& r, int) {
  I* obj = Current<I>(r);
  if (!AttachmentFree(obj)) return false;
  std::unique_ptr<CGVehicleObj> vehicle;
  // Reads straight from the file. Calling Rest() first would consume the text this loader needs.
  if (!LoadVehicleObjLine(r.File(), &vehicle)) return false;
  // The item now owns the vehicle, and a later V:, INV: or TRTAB: for it is refused.
  obj->attached = std::move(vehicle);
  return true;
}

bool KeyItemVehicleName(CObjectListRead& r, int) {
  // Works only after a V: line for the same item, because the name goes into the vehicle already
  // attached.
  CGVehicleObj* vehicle = GetItemObjVehicle(Current<I>(r));
  if (!vehicle) {
    PrintMessage("ERROR (LoadObjectList): VNAME: for an item that carries no vehicle");
    return false;
  }
  LoadVehicleNameLine(r.File(), vehicle);
  return true;
}

bool KeyItemContents(CObjectListRead& r, int) {
  I* obj = Current<I>(r);
  if (!AttachmentFree(obj)) return false;
  // Gets the whole reading state, not just this line, because the container is a block.
  CContainerPtr container = LoadObjectContainer(r);
  if (!container) return false;
  obj->attached = std::move(container);
  return true;
}

bool KeyTreasureTable(CObjectListRead& r, int) {
  I* obj = Current<I>(r);
  if (!AttachmentFree(obj)) return false;
  // The loader returns a raw pointer, owned from here on, so the table is freed unless it reaches
  // the item.
  std::unique_ptr<CGTreasureExTable> table(LoadTreasureExTable(r.reader));
  if (!table) {
    PrintMessage("ERROR (LoadObjectList): Could not read treasure table");
    return false;
  }
  obj->attached = std::move(table);
  return true;
}

constexpr ObjectKeyNeed kEntry = ObjectKeyNeed::kNone;
// Before the first "I:", a kSkip key such as TRAP: is passed over, while a kObject key such as V:
// fails the load.
constexpr ObjectKeyNeed kSkip = ObjectKeyNeed::kSkipWithout;
constexpr ObjectKeyNeed kObject = ObjectKeyNeed::kFailWithout;

// ITREASURE: is a second key for the refID field and comes back from a save as IREFID:. IREFTYPE:
// and IREFID2: overwrite without the check that KeyReference makes.
const ObjectKeyRow kItemKeys[] = {
    {"I:", KeyItem, 0, kEntry},
    {"ISTATEOFF", KeySet<I, &I::state>, kObjStateOffMap, kSkip},
    {"IREFTYPE:", KeyWord<I, &I::refType, ParseItemRefType>, 0, kSkip},
    {"IREFID:", KeyNumber<I, &I::refID>, 0, kSkip},
    {"ITREASURE:", KeyNumber<I, &I::refID>, 0, kSkip},
    {"IREFID2:", KeyNumber<I, &I::refID2>, 0, kSkip},
    {"TRAP:", KeyReference, kItemRefTrap, kSkip},
    {"CONKEY:", KeyReference, kItemRefKey, kSkip},
    {"CONSCRIPT:", KeyReference, kItemRefScript, kSkip},
    {"BPARAM:", KeyNumber<I, &I::param>, 0, kSkip},
    {"IDEFENDER:", KeyShort<I, &I::defender>, 0, kObject},
    {"V:", KeyItemVehicle, 0, kObject},
    {"VNAME:", KeyItemVehicleName, 0, kObject},
    {"INV:", KeyItemContents, 0, kObject},
    {"TRTAB:", KeyTreasureTable, 0, kObject},
    {"SECCHECK", KeyFlag<I, &I::itemFlags>, kItemObjFlagSecCheck, kObject},
    {"USED", KeyFlag<I, &I::itemFlags>, kItemObjFlagUsed, kObject},
    {"LOOKSCRIPT", KeyFlag<I, &I::itemFlags>, kItemObjFlagLookScript, kObject},
};

struct CFlagLine {
  const char* word;
  std::uint8_t bit;
};
// Words and bits must match the flag rows of kItemKeys for a saved flag to be read back.
constexpr CFlagLine kFlagLines[] = {
    {"SECCHECK", kItemObjFlagSecCheck}, {"USED", kItemObjFlagUsed}, {"LOOKSCRIPT", kItemObjFlagLookScript}};

// The attached object by what it holds, which binding keeps in step with the definition's type.
bool WriteAttachment(std::FILE* file, const I& item) {
  // get_if gives null unless the variant holds that type, so at most one of these branches writes.
  if (const auto* table = std::get_if<std::unique_ptr<CGTreasureExTable>>(&item.attached))
    return SaveTreasureExTable(file, table->get(), kTreasureExEmbeddedKey) != 0;
  if (const CGVehicleObj* vehicle = GetItemObjVehicle(&item))
    return SaveVehicleObjLine(file, vehicle) && SaveVehicleNameLine(file, vehicle);
  if (const auto* container = std::get_if<CContainerPtr>(&item.attached))
    return SaveContainerEntries(file, container->get()) != 0;
  // Nothing attached means nothing to write, which counts as success.
  return true;
}

bool WriteItem(std::FILE* file, const void* object, int id) {
  const I& i = *static_cast<const I*>(object);
  CCheckedLines out{file};
  out.Line("I: %d %d %d %d; %d %d", id, i.defID, i.x, i.y, i.quantity, i.charges);
  if (i.state == kObjStateOffMap) out.Line("ISTATEOFF");
  // The temporary string lives until the end of the statement, long enough for the write.
  if (i.refType) out.Line("IREFTYPE: %s", RefTypeText(i.refType).c_str());
  if (i.refID) out.Line("IREFID: %d", i.refID);
  // TRAP:, CONKEY: and CONSCRIPT: are saved in this general form: "TRAP: 12" becomes an IREFTYPE:
  // line and "IREFID2: 12".
  if (i.refID2) out.Line("IREFID2: %d", i.refID2);
  for (const CFlagLine& flag : kFlagLines) {
    if (i.itemFlags & flag.bit) out.Line("%s", flag.word);
  }
  if (i.defender) out.Line("IDEFENDER: %d", i.defender);
  if (i.param) out.Line("BPARAM: %d", i.param);
  // The attachment comes after the item's own lines and is skipped once one of them has failed. It
  // writes to the file directly, so its result is joined here.
  return out.ok && WriteAttachment(file, i);
}

}  // namespace

// The handlers above are private to this file; other code reaches them through this object,
// declared extern in the header.
const CObjectListKind kItemListKind{'I', "item", kItemKeys, std::size(kItemKeys), FreeItemObjList, WriteItem};
