// The active character: its record read from a character file, its derived combat values and its attributes.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "data/class_defs.h"
#include "data/definition_records.h"
#include "data/inventory.h"
#include "data/map_objects.h"
#include "data/pc_file.h"
#include "data/pc_record.h"
#include "data/point_counter_mods.h"
#include "data/save_folders.h"
#include "framework/console.h"
#include "framework/decimal.h"
#include "framework/files.h"
#include "world/combat_values.h"
#include "world/game.h"

namespace {

// The movement-class word LAND: what a character whose file could not be read walks by.
constexpr std::uint16_t kMoveClassLandWord = 5;
// The vehicle's movement sound: the step sound while it is boarded.
constexpr int kVehicleMoveSoundSlot = 0;

// The weight limit counts whole units of the attributes in thousandths.
constexpr std::int64_t kWeightUnit = 1000;

struct PCDeleter {
  void operator()(CGPC* pc) const { DeletePC(pc); }
};

// A per-level gain: it counts once every interval levels (every level for 0), nothing below level 1.
std::int64_t PerLevel(std::int64_t amount, std::uint8_t interval, std::int32_t level) {
  if (level < 1) return 0;
  return amount * (interval ? level / interval : level);
}

std::int64_t Attribute(const CGPC* pc, int which) { return pc->attributes[which]; }

// The derived values that follow one attribute, each with its own error wording. A row without a multiplier
// moves by the attribute's own difference.
struct DerivedRow {
  int attribute;
  const char* tag;   // the error lines' names of the attributes
  const char* name;  // the derived value's name in them
  float CGame::*multiplier;
  void (*apply)(CGPC* pc, CGCreatureDef* def, std::int64_t difference);
};
using combatvalue::Add;
constexpr DerivedRow kDerivedRows[] = {
    {kPCStrength, "STR", "DDB", &CGame::ccDDBMult,
     [](CGPC* pc, CGCreatureDef* def, std::int64_t d) { Add(&pc->damageBonus, d); Add(&def->dice[2], d); }},
    {kPCAgility, "DEX", "AB", &CGame::ccABMult,
     [](CGPC* pc, CGCreatureDef* def, std::int64_t d) { Add(&pc->baseAB, d); Add(&def->toHit, d); }},
    {kPCAgility, "DEX", "REF save", nullptr,
     [](CGPC*, CGCreatureDef* def, std::int64_t d) { Add(&def->saves[kCreatureSaveRef], d); }},
    {kPCStamina, "CON", "AC", nullptr,
     [](CGPC* pc, CGCreatureDef* def, std::int64_t d) { Add(&pc->baseAC, d); Add(&def->defence, d); }},
    {kPCStamina, "CON", "FORT save", nullptr,
     [](CGPC*, CGCreatureDef* def, std::int64_t d) { Add(&def->saves[kCreatureSaveFort], d); }},
    {kPCWisdom, "WIS", "WILL save", nullptr,
     [](CGPC*, CGCreatureDef* def, std::int64_t d) { Add(&def->saves[kCreatureSaveWill], d); }},
};

}  // namespace

bool CGame::PartyHolds(const CGPC* pc) const {
  if (!party || !pc) return false;
  for (int slot = 1; slot <= party->GetCount(); ++slot) {
    if (party->Find(slot) == pc) return true;
  }
  return false;
}

std::uint16_t CGame::MinInventorySize() const {
  return itemDefs ? ToU16(std::min(itemDefs->GetCount(), 65535)) : 0;
}

int CGame::LoadPCOrBlank(CGPC* pc, const char* file, int isSave) const {
  const std::uint16_t minInvSize = MinInventorySize();
  if (file && LoadPC(pc, file, &minInvSize, isSave)) return 1;
  if (!InitPC(pc) || !CreatePCParts(pc)) return -1;
  pc->baseMoveClass = kMoveClassLandWord;
  pc->figure->def->movement = kMoveClassLandWord;
  return 0;
}

int CGame::CreatePC(const char* path, int* unreadable) {
  if (unreadable) *unreadable = 0;
  // A party member stays the party's: only the game's own lone record is freed here.
  if (!PartyHolds(activeChar)) DeletePC(activeChar);
  activeChar = nullptr;

  std::unique_ptr<CGPC, PCDeleter> made(InitPC(new (std::nothrow) CGPC));
  if (!made || !CreatePCParts(made.get())) {
    PrintMessage("ERROR (Create PC): Could not create PC object");
    return 0;
  }
  CGPC* pc = made.release();
  activeChar = pc;

  // A named file may be a scenario's template, which need not reach an inventory; the current game's is a save.
  char defaultPath[kSavePathSize] = "";
  const char* file = path;
  if (!file && GetDefaultPCPath(defaultPath, sizeof(defaultPath), dataSet)) file = defaultPath;
  const int loaded = LoadPCOrBlank(pc, file, path ? 0 : 1);
  if (loaded != 1) {
    if (unreadable && file && FileExists(file)) *unreadable = 1;
    if (path) {
      PrintMessage("WARNING (Create PC): Could not load PC from %s", path);
    } else {
      PrintMessage("WARNING (Create PC): Could not load PC");
    }
    // Play goes on with the empty character.
    if (loaded < 0) return 0;
  }

  if (pc->classID == 0) {
    if (!noClassRecord) {
      noClassRecord.reset(new (std::nothrow) CGClass);
      if (!noClassRecord || !noClassRecord->name.Set("None")) {
        noClassRecord.reset();
        PrintMessage("ERROR (Create PC): Could not create class object");
        return 0;
      }
    }
    pc->classDef = noClassRecord.get();
  } else {
    pc->classDef = GetClassDef(classes.get(), pc->classID);
    if (!pc->classDef) {
      PrintMessage("ERROR (Create PC): Could not get class object %d", static_cast<int>(pc->classID));
      return 0;
    }
  }

  // Flags, the item list and the boarded vehicle with its cargo, bound to the scenario's definitions.
  if (!FinishPCParts(pc, MinInventorySize(), itemDefs.get(), vehicleDefs.get())) return 0;
  if (!itemDefs) {
    delete pc->inventory;
    pc->inventory = nullptr;
  }
  if (CGVehicleObj* vehicle = pc->vehicle) {
    if (!vehicle->def) {
      // With a table the finishing has said which definition is missing.
      if (!vehicleDefs) {
        PrintMessage("ERROR (Create PC): Could not get vehicle definition %d", static_cast<int>(vehicle->defID));
      }
      return 0;
    }
    stepSound = vehicle->def->sounds[kVehicleMoveSoundSlot];
  }
  partyTile = pc->figure->def->tile;
  return 1;
}

int CGame::CreatePCFromSave(int* unreadable) { return CreatePC(nullptr, unreadable); }

void CGame::SetWeightLimit(CGPC* pc) const {
  const std::int64_t limit =
      static_cast<std::int64_t>(ccWeightMult) * (Attribute(pc, kPCStamina) + Attribute(pc, kPCStrength)) * kWeightUnit;
  pc->capacity = ToS32(limit);
}

void CGame::SetVehicleAC(CGPC* pc) const {
  if (pc->vehicleAC < 0) return;
  std::int64_t vehicleDefence = 0;
  if (pc->vehicle && pc->vehicle->def && pc->vehicle->def->defence != kVehicleDefenceNotSet) {
    vehicleDefence = combatvalue::Read(pc->vehicle->def->defence);
  }
  const std::int64_t vac =
      (Attribute(pc, kPCIntelligence) + Attribute(pc, kPCAgility)) / 2 + vehicleDefence + pcAttribMod;
  // A negative VAC would read as being on foot.
  pc->vehicleAC = combatvalue::Held<std::int16_t>(std::max<std::int64_t>(vac, 0));
}

int CGame::ResetAttribVals() {
  CGPC* pc = activeChar;
  if (!pc) {
    PrintMessage("ERROR (ResetAttribVals): Could not get PC object");
    return 0;
  }
  const CGClass* cls = pc->classDef;
  if (!cls) {
    PrintMessage("ERROR (ResetAttribVals): Could not get PC class object");
    return 0;
  }
  const CGClass* race = GetClassDef(races.get(), pc->race);
  if (!race) {
    PrintMessage("ERROR (ResetAttribVals): Could not get race object %d", static_cast<int>(pc->race));
    return 0;
  }
  CGCreatureObj* figure = pc->figure;
  if (!figure) {
    PrintMessage("ERROR (ResetAttribVals): Could not get PC creature object");
    return 0;
  }
  CGCreatureDef* def = figure->def.get();
  if (!def) {
    PrintMessage("ERROR (ResetAttribVals): Could not get PC creature definition object");
    return 0;
  }
  using combatvalue::Held;
  using combatvalue::Read;
  const std::int32_t level = pc->level;

  const std::int64_t ac = Held<std::int16_t>(race->baseStats.ac + cls->baseStats.ac + Attribute(pc, kPCStamina) +
                                             PerLevel(cls->levelStats.ac, cls->acInterval, level));
  combatvalue::Add(&def->defence, ac - Read(pc->baseAC));
  pc->baseAC = Held<std::uint16_t>(ac);

  const std::int64_t ab =
      Held<std::int16_t>(combatvalue::TruncatedProduct(Attribute(pc, kPCAgility), ccABMult) + race->baseStats.ab +
                         cls->baseStats.ab + PerLevel(cls->levelStats.ab, cls->abInterval, level));
  combatvalue::Add(&def->toHit, ab - Read(pc->baseAB));
  pc->baseAB = Held<std::uint16_t>(ab);

  const std::int64_t ddb = Held<std::int16_t>(
      combatvalue::TruncatedProduct(Attribute(pc, kPCStrength), ccDDBMult) + race->baseStats.damageBonus +
      cls->baseStats.damageBonus + PerLevel(cls->levelStats.damageBonus, cls->damageBonusInterval, level));
  combatvalue::Add(&def->dice[2], ddb - pc->damageBonus);
  pc->damageBonus = Held<std::int16_t>(ddb);

  const std::int64_t saveAttributes[3] = {Attribute(pc, kPCAgility), Attribute(pc, kPCStamina),
                                          Attribute(pc, kPCWisdom)};
  for (int save = kCreatureSaveRef; save <= kCreatureSaveWill; ++save) {
    def->saves[save] = Held<std::uint16_t>(cls->baseSaves[save] + saveAttributes[save] + ccSaveMod +
                                           PerLevel(cls->saveGains[save], cls->saveIntervals[save], level));
  }
  SetWeightLimit(pc);
  SetVehicleAC(pc);
  return 1;
}

CGCreatureDef* CGame::ActiveCharacterDef(const char* operation) const {
  CGCreatureDef* def = activeChar && activeChar->figure ? activeChar->figure->def.get() : nullptr;
  if (!def) PrintMessage("ERROR (%s): Could not get PC creature definition object", operation);
  return def;
}

int CGame::AdjustAttrib(int attribute, int change) {
  if (attribute < 0 || attribute >= kPCAttributeCount) {
    PrintMessage("ERROR (AdjustAttrib): Invalid type %d", attribute);
    return 0;
  }
  CGPC* pc = activeChar;
  CGCreatureDef* def = ActiveCharacterDef("AdjustAttrib");
  if (!def) return 0;
  const std::int64_t before = pc->attributes[attribute];
  const std::int64_t after =
      std::clamp<std::int64_t>(before + change, 1, std::numeric_limits<std::uint16_t>::max());
  pc->attributes[attribute] = static_cast<std::uint16_t>(after);

  int result = 1;
  for (const DerivedRow& row : kDerivedRows) {
    if (row.attribute != attribute) continue;
    const std::int64_t difference =
        row.multiplier ? combatvalue::TruncatedProduct(after, this->*row.multiplier) -
                             combatvalue::TruncatedProduct(before, this->*row.multiplier)
                       : after - before;
    // A derived value moving against its attribute is refused and left as it was.
    if ((change < 0 && difference > 0) || (change > 0 && difference < 0)) {
      PrintMessage("ERROR (AdjustAttrib %s): Invalid %s %s %d", row.tag, row.name,
                   difference > 0 ? "increase" : "decrease", static_cast<int>(difference));
      result = 0;
      continue;
    }
    row.apply(pc, def, difference);
  }
  if (attribute == kPCStrength || attribute == kPCStamina) SetWeightLimit(pc);
  if (attribute == kPCAgility || attribute == kPCIntelligence) SetVehicleAC(pc);
  return result;
}

int CGame::UsePCRollMods(int type, CGPC* character) {
  CGPC* pc = character ? character : activeChar;
  if (!pc) {
    PrintMessage("ERROR (UsePCRollMods): Could not get PC object");
    return 0;
  }
  // Morale lifts every roll but the defence.
  int bonus = type == kPointCMAC ? 0 : morale.Use(pc);
  if (pc->pointMods && type >= 0 && type <= std::numeric_limits<std::uint8_t>::max()) {
    bonus += pc->pointMods->UsePoints(static_cast<std::uint8_t>(type));
  }
  return bonus;
}
