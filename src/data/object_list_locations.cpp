// Map object lists: the location section's keys. Locations always come from the data set and are never saved.
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "data/keyword_tables.h"
#include "data/object_list_keys.h"

namespace {

using L = CGLocationObj;

// x and y are read as 16-bit patterns, so -1 stays -1.
bool ReadSigned(CLineCursor& c, std::int16_t* out) {
  std::uint16_t value = 0;
  if (!c.U16(&value)) return false;
  *out = static_cast<std::int16_t>(value);
  return true;
}

bool ReadByte(CLineCursor& c, std::uint8_t* out) {
  std::uint16_t value = 0;
  if (!c.U16(&value)) return false;
  *out = static_cast<std::uint8_t>(value);
  return true;
}

// "L: ID def x y; "name" map x y facing". An empty name ends the line there: no name, and the target fields
// keep their values.
bool KeyLocation(CObjectListRead& r, int) {
  const std::string& rest = r.Rest();
  std::unique_ptr<L> obj(new (std::nothrow) L);
  if (!obj) {
    PrintMessage("ERROR (LoadObjectList): Could not create location");
    return false;
  }
  CLineCursor c(rest, kObjectListLine);
  std::uint16_t id = 0;
  std::string name;
  if (c.U16(&id) && c.U16(&obj->defID) && ReadSigned(c, &obj->x) && ReadSigned(c, &obj->y) && c.Literal(';') &&
      c.Quoted(&name) && !name.empty()) {
    if (name != kNoTextWord && !obj->ownName.Set(name.c_str())) {
      PrintMessage("ERROR (LoadObjectList): Could not create location");
      return false;
    }
    (void)(c.U16(&obj->linkMap) && ReadSigned(c, &obj->targetX) && ReadSigned(c, &obj->targetY) &&
           ReadByte(c, &obj->targetFacing));
  }
  if (obj->defID == 0) return RefuseNoDefinition();
  if (r.nextStartsOff) {
    obj->state = kObjStateOffMap;
    r.nextStartsOff = false;
  }
  PlaceObject(r, id, std::move(obj));
  return true;
}

// "OBJLINK: map object facing": a link to an object on a map.
bool KeyObjectLink(CObjectListRead& r, int) {
  const std::string& rest = r.Rest();
  CLineCursor c(rest, kObjectListLine);
  L* obj = Current<L>(r);
  obj->linkType = kLinkTypeObjLink;
  obj->targetFacing = kNoFacing;
  (void)(c.U16(&obj->linkMap) && c.U16(&obj->linkedObject) && ReadByte(c, &obj->targetFacing));
  return true;
}

// "NEXT: ID": the next location of a chain, 0 or none for the next automatic ID; that one starts switched off.
bool KeyNext(CObjectListRead& r, int) {
  const std::string& rest = r.Rest();
  std::uint16_t next = 0;
  CLineCursor(rest, kObjectListLine).U16(&next);
  Current<L>(r)->next = next ? next : static_cast<std::uint16_t>(r.nextAutoID);
  r.nextStartsOff = true;
  return true;
}

constexpr ObjectKeyNeed kEntry = ObjectKeyNeed::kNone;
constexpr ObjectKeyNeed kObject = ObjectKeyNeed::kSkipWithout;

const ObjectKeyRow kLocationKeys[] = {
    {"L:", KeyLocation, 0, kEntry},
    {"LTYPE:", KeyWord<L, &L::linkType, ParseLinkType>, 0, kObject},
    {"OBJLINK:", KeyObjectLink, 0, kObject},
    {"ENTER", KeyFlag<L, &L::locFlags>, kLocationObjFlagEnter, kObject},
    {"EXIT", KeyFlag<L, &L::locFlags>, kLocationObjFlagExit, kObject},
    {"CHECKTRIGGERS", KeyFlag<L, &L::locFlags>, kLocationObjFlagCheckTriggers, kObject},
    {"VERIFYNM", KeyFlag<L, &L::locFlags>, kLocationObjFlagVerifyNM, kObject},
    {"POSTYPE:", KeyWord<L, &L::posType, ParsePosType>, 0, kObject},
    {"DIRTYPE:", KeyWord<L, &L::dirType, ParsePosType>, 0, kObject},
    {"NEXT:", KeyNext, 0, kObject},
    {"LSTATEOFF", KeySet<L, &L::state>, kObjStateOffMap, kObject},
    {"LMESSAGE:", KeyText<L, &L::message>, 0, kObject},
    {"CSHIFT:", KeyShort<L, &L::cShift>, 0, kObject},
    {"DOTRIGGERS", KeySet<L, &L::doTriggers>, 1, kObject},
    {"DOAUTOSAVE", KeySet<L, &L::doAutosave>, 1, kObject},
    {"SCRIPT:", KeyShort<L, &L::script>, 0, kObject},
};

}  // namespace

const CObjectListKind kLocationListKind{'L', "location", kLocationKeys, std::size(kLocationKeys),
                                        FreeLocationObjList, nullptr};
