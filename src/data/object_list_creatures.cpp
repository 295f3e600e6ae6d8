// Map object lists: the creature section's keys, its "DEFAULT:" template, and the creature's saved lines.
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "data/keyword_tables.h"
#include "data/object_list_keys.h"
#include "framework/files.h"

namespace {

using C = CGCreatureObj;

// Decides in WriteCreature whether the RETREAT: line is saved. The test is on the behaviour, so a
// retreat value of 0 is written too.
constexpr std::uint8_t kBehaviorRetreat = 6;
// "DEFAULT:" with this word destroys the template.
constexpr const char* kDeleteTemplateWord = "DEL";

// x and y are written signed and read as 16-bit patterns, so -1 comes back as -1.
bool ReadPosition(CLineCursor& c, std::int16_t* x, std::int16_t* y) {
  // Both numbers start from the caller's values, so a coordinate missing from the line is written
  // back unchanged. A stored -1 travels as 65535 and is cast back to -1.
  std::uint16_t ux = static_cast<std::uint16_t>(*x);
  std::uint16_t uy = static_cast<std::uint16_t>(*y);
  const bool both = c.U16(&ux) && c.U16(&uy);
  *x = static_cast<std::int16_t>(ux);
  *y = static_cast<std::int16_t>(uy);
  // False tells KeyCreature's chain to stop before the ';', since the later values would no longer
  // line up.
  return both;
}

// "C: ID def x y; hp npc behaviour": a new creature, a copy of the template when there is one. Values missing
// at the end keep the values it started with; the behaviour word is 0 when absent.
bool KeyCreature(CObjectListRead& r, int) {
  // This refers to r.line, which the next Rest() call overwrites, so a handler calls Rest() once
  // and finishes with the text before returning.
  const std::string& rest = r.Rest();
  std::unique_ptr<C> obj(new (std::nothrow) C);
  if (!obj) {
    PrintMessage("ERROR (LoadObjectList): Could not create creature");
    return false;
  }
  // The copy has to come before parsing: the line's own values then override the template's, and
  // whatever the line omits stays as copied.
  if (r.creatureTemplate) CopyCreatureObj(r.creatureTemplate.get(), obj.get());
  CLineCursor c(rest, kObjectListLine);
  std::uint16_t id = 0;
  std::string behavior;
  (void)(c.U16(&id) && c.U16(&obj->defID) && ReadPosition(c, &obj->x, &obj->y) && c.Literal(';') &&
         c.U16(&obj->hp) && c.U16(&obj->npcDefID) && c.Word(&behavior));
  // Unlike the numbers before it, the behaviour is assigned in every case, so a copied one does
  // not survive a line without the word.
  obj->behavior = behavior.empty() ? 0 : ParseBehavior(behavior.c_str());
  // Checked before PlaceObject, so a refused entry never reaches the list and obj frees it on
  // return.
  if (obj->defID == 0) return RefuseNoDefinition();
  // Ownership leaves this function here. The creature also becomes r.current, so the key lines
  // that follow change it and no longer the template.
  PlaceObject(r, id, std::move(obj));
  return true;
}

bool KeyAnchor(CObjectListRead& r, int) {
  const std::string& rest = r.Rest();
  CLineCursor c(rest, kObjectListLine);
  C* obj = Current<C>(r);
  // A short line is no error: a missing coordinate keeps its value, and the result is ignored.
  ReadPosition(c, &obj->anchorX, &obj->anchorY);
  return true;
}

// Arms and legs paralysed (8-bit), poisoned and asleep (16-bit).
bool KeyCondition(CObjectListRead& r, int) {
  const std::string& rest = r.Rest();
  CLineCursor c(rest, kObjectListLine);
  C* obj = Current<C>(r);
  // U16 needs 16-bit targets, so the two 8-bit fields go through locals. Starting them from the
  // fields keeps the old values when the line ends early.
  std::uint16_t arms = obj->armsParalysed;
  std::uint16_t legs = obj->legsParalysed;
  (void)(c.U16(&arms) && c.U16(&legs) && c.U16(&obj->poisoned) && c.U16(&obj->asleep));
  // The cast keeps the low 8 bits, so 300 in the file becomes 44.
  obj->armsParalysed = static_cast<std::uint8_t>(arms);
  obj->legsParalysed = static_cast<std::uint8_t>(legs);
  return true;
}

void SetTarget(C* obj, std::uint8_t bit, std::uint16_t value) {
  if (value)
    obj->attackTargets |= bit;
  else
    obj->attackTargets &= static_cast<std::uint8_t>(~bit);
  // Set even when the target was just cleared. It separates "all targets off" from "no targets
  // given", and WriteCreature saves the targets only when it is present.
  obj->attackTargets |= kAttackTargetsGiven;
}

// The four targets in the order the saved line gives them.
constexpr std::uint8_t kTargetBits[] = {kAttackTargetsPCs, kAttackTargetsAll, kAttackTargetsPCEnemies,
                                        kAttackTargetsDefenders};

// Values are matched to targets by position, so kTargetBits and the saved ATTACKTARGET: line must
// keep the same order.
bool KeyAttackTargets(CObjectListRead& r, int) {
  const std::string& rest = r.Rest();
  CLineCursor c(rest, kObjectListLine);
  std::uint16_t value = 0;
  for (std::uint8_t bit : kTargetBits) {
    // Targets beyond the last number keep their bits. "ATTACKTARGET: 1 0" sets the first, clears
    // the second and leaves the other two as they were.
    if (!c.U16(&value)) break;
    SetTarget(Current<C>(r), bit, value);
  }
  return true;
}

// One handler for the four single-target keys, with the target's bit coming from the table row.
// Such lines add up, and a save merges them into one ATTACKTARGET: line.
bool KeyAttackTarget(CObjectListRead& r, int bit) {
  const std::string& rest = r.Rest();
  std::uint16_t value = 0;
  if (CLineCursor(rest, kObjectListLine).U16(&value)) SetTarget(Current<C>(r), static_cast<std::uint8_t>(bit), value);
  return true;
}

// Any word but "DEL" (or none) makes the template the current object, creating it when there is none.
bool KeyDefault(CObjectListRead& r, int) {
  const std::string& rest = r.Rest();
  const std::string word = CLineCursor(rest, kObjectListLine).Word();
  if (word == kDeleteTemplateWord) {
    // Must happen before the reset, or r.current would point at the destroyed template. Keys that
    // need an object then fail until the next "C:" or "DEFAULT:". A creature that is current stays
    // current.
    if (r.current == r.creatureTemplate.get()) r.current = nullptr;
    r.creatureTemplate.reset();
    return true;
  }
  // An existing template is kept, so a second "DEFAULT:" adds to the earlier settings. Starting
  // afresh takes "DEFAULT: DEL" first.
  if (!r.creatureTemplate) {
    r.creatureTemplate.reset(new (std::nothrow) C);
    if (!r.creatureTemplate) {
      PrintMessage("ERROR (LoadObjectList): Could not create creature template");
      return false;
    }
  }
  // r.current only borrows the template, which gets no ID and no place in the list. Creatures take
  // copies, so later changes to it reach only creatures read afterwards.
  r.current = r.creatureTemplate.get();
  return true;
}

constexpr ObjectKeyNeed kEntry = ObjectKeyNeed::kNone;
// The template counts as an object here, so these keys work after "DEFAULT:" as well as after
// "C:".
constexpr ObjectKeyNeed kObject = ObjectKeyNeed::kFailWithout;

// AIDIST: and AGRO: fill the same field, which is saved as AIDIST:. Each key that WriteCreature
// emits needs a row here to be read back.
const ObjectKeyRow kCreatureKeys[] = {
    {"C:", KeyCreature, 0, kEntry},
    {"DEFAULT:", KeyDefault, 0, kEntry},
    {"CSTATEOFF", KeySet<C, &C::state>, kObjStateOffMap, kObject},
    {"ANCHOR:", KeyAnchor, 0, kObject},
    {"AIDIST:", KeyNumber<C, &C::aiDist>, 0, kObject},
    {"AGRO:", KeyNumber<C, &C::aiDist>, 0, kObject},
    {"RETREAT:", KeyNumber<C, &C::retreat>, 0, kObject},
    {"AIDIR:", KeyNumber<C, &C::aiDir>, 0, kObject},
    {"DELAY:", KeyNumber<C, &C::delay>, 0, kObject},
    {"CONDITION:", KeyCondition, 0, kObject},
    {"POISON:", KeyShort<C, &C::poison>, 0, kObject},
    {"GROUPID:", KeyShort<C, &C::groupID>, 0, kObject},
    {"TARGETGROUP:", KeyShort<C, &C::targetGroup>, 0, kObject},
    {"CREDIT:", KeyShort<C, &C::credit>, 0, kObject},
    {"ATTACKTARGET:", KeyAttackTargets, 0, kObject},
    {"ATTACKSPCS:", KeyAttackTarget, kAttackTargetsPCs, kObject},
    {"ATTACKSALL:", KeyAttackTarget, kAttackTargetsAll, kObject},
    {"ATTACKSPCENEMIES:", KeyAttackTarget, kAttackTargetsPCEnemies, kObject},
    {"ATTACKSDEFENDERS:", KeyAttackTarget, kAttackTargetsDefenders, kObject},
    {"DEFENDER", KeyFlag<C, &C::creatureFlags>, kCreatureObjDefender, kObject},
    {"AGROLOS", KeyFlag<C, &C::creatureFlags>, kCreatureObjAgroLOS, kObject},
    {"PEACEFUL", KeyFlag<C, &C::objFlags>, kCreatureObjFlagPeaceful, kObject},
    {"NOGROUPREWARDS", KeyFlag<C, &C::objFlags>, kCreatureObjFlagNoGroupRewards, kObject},
    {"MET", KeyFlag<C, &C::objFlags>, kCreatureObjFlagMet, kObject},
    {"TEMPDEF", KeyFlag<C, &C::objFlags>, kCreatureObjFlagTempDef, kObject},
    {"TEMPREPDEF", KeyFlag<C, &C::objFlags>, kCreatureObjFlagTempRepDef, kObject},
    {"SAVESPC", KeyFlag<C, &C::objFlags>, kCreatureObjFlagSaveSPC, kObject},
};

// The flag lines in their saved order.
struct CFlagLine {
  const char* word;
  // A member pointer, because the bits are spread over two bytes, creatureFlags and objFlags.
  std::uint8_t C::*field;
  std::uint8_t bit;
};
// Word, field and bit must agree with the matching row of kCreatureKeys, or a reload would set a
// different flag.
constexpr CFlagLine kFlagLines[] = {
    {"DEFENDER", &C::creatureFlags, kCreatureObjDefender},
    {"AGROLOS", &C::creatureFlags, kCreatureObjAgroLOS},
    {"PEACEFUL", &C::objFlags, kCreatureObjFlagPeaceful},
    {"NOGROUPREWARDS", &C::objFlags, kCreatureObjFlagNoGroupRewards},
    {"TEMPDEF", &C::objFlags, kCreatureObjFlagTempDef},
    {"TEMPREPDEF", &C::objFlags, kCreatureObjFlagTempRepDef},
    {"MET", &C::objFlags, kCreatureObjFlagMet},
    {"SAVESPC", &C::objFlags, kCreatureObjFlagSaveSPC},
};

// The lines that are written when nonzero, in their saved order.
struct CValueLine {
  const char* key;
  // Returning int lets fields of different types share one table and one "%d".
  int (*get)(const C&);
};
constexpr CValueLine kLinesAfterCondition[] = {
    {"POISON:", [](const C& c) -> int { return c.poison; }},
    {"GROUPID:", [](const C& c) -> int { return c.groupID; }},
    {"TARGETGROUP:", [](const C& c) -> int { return c.targetGroup; }},
    {"CREDIT:", [](const C& c) -> int { return c.credit; }},
};

// Reduces the masked bit to 1 or 0, so the file does not depend on the bit's position.
int TargetValue(const C& c, std::uint8_t bit) { return (c.attackTargets & bit) ? 1 : 0; }

bool WriteCreature(std::FILE* file, const void* object, int id) {
  const C& c = *static_cast<const C*>(object);
  CCheckedLines out{file};
  // The "C:" line comes first because the lines after it apply to the object it creates. The ID is
  // the list position passed in, not the one stored in the object.
  out.Line("C: %d %d %d %d; %d %d %d", id, c.defID, c.x, c.y, c.hp, c.npcDefID, c.behavior);
  if (c.state == kObjStateOffMap) out.Line("CSTATEOFF");
  // May be null, hence the test before its anchor is read.
  const CGNPCDef* npc = c.npcDef.get();
  // Any one of the three conditions is enough, and the anchor is then written even when it is 0 0.
  if (c.behavior == kBehaviorWander || c.aiDist != 0 || (npc && npc->anchor != 0))
    out.Line("ANCHOR: %d %d", c.anchorX, c.anchorY);
  if (c.aiDist) out.Line("AIDIST: %d", c.aiDist);
  if (c.behavior == kBehaviorRetreat) out.Line("RETREAT: %d", c.retreat);
  if (c.aiDir) out.Line("AIDIR: %d", c.aiDir);
  if (c.delay) out.Line("DELAY: %d", c.delay);
  // One nonzero value writes all four, since they are read by position: poisoned 20 alone gives
  // "CONDITION: 0 0 20 0".
  if (c.armsParalysed || c.legsParalysed || c.poisoned || c.asleep)
    out.Line("CONDITION: %d %d %d %d", c.armsParalysed, c.legsParalysed, c.poisoned, c.asleep);
  for (const CValueLine& line : kLinesAfterCondition) {
    if (const int value = line.get(c)) out.Line("%s %d", line.key, value);
  }
  // Tests the "given" bit and not the targets, so a creature with every target off saves "0 0 0 0"
  // and gets the same state back.
  if (c.attackTargets & kAttackTargetsGiven)
    out.Line("ATTACKTARGET: %d %d %d %d", TargetValue(c, kAttackTargetsPCs), TargetValue(c, kAttackTargetsAll),
             TargetValue(c, kAttackTargetsPCEnemies), TargetValue(c, kAttackTargetsDefenders));
  for (const CFlagLine& flag : kFlagLines) {
    // Member access binds before .* and that before &, so this reads the byte named by flag.field
    // and then masks it.
    if (c.*flag.field & flag.bit) out.Line("%s", flag.word);
  }
  // Failures collect in out, so the single lines above need no check of their own.
  return out.ok;
}

}  // namespace

const CObjectListKind kCreatureListKind{'C',          "creature", kCreatureKeys, std::size(kCreatureKeys),
                                        FreeCreatureObjList, WriteCreature};
