// The active character: made from its file (or an empty one when the file is missing or unreadable), its derived
// combat values, single attribute changes with their consequences, and the roll bonus it spends.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "data/class_defs.h"
#include "data/inventory.h"
#include "data/pc_record.h"
#include "data/point_counter_mods.h"
#include "support/console_capture.h"
#include "support/work_folder.h"
#include "world/world_fixture.h"

namespace {

using worldtest::WorldTest;

constexpr std::uint16_t kLandWord = 5;
constexpr int kStr = 0, kAgi = 1, kSta = 2, kInt = 3, kWis = 4, kCha = 5;

// A lone character of class 1 and race 1, its definition bare-handed.
class CharacterTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    pc = AddActiveCharacter();
    def = pc->figure->def.get();
    game.classes.reset(MakeList(&cls, 1));
    game.races.reset(MakeList(&race, 1));
    pc->classID = 1;
    pc->classDef = cls;
    pc->race = 1;
    const std::uint16_t attributes[6] = {10, 10, 10, 10, 10, 10};
    std::copy(std::begin(attributes), std::end(attributes), pc->attributes);
  }

  static CVPIList* MakeList(CGClass** record, std::uint16_t id) {
    auto* list = new CVPIList;
    list->Init(4, 0);
    *record = new CGClass;
    (*record)->id = id;
    list->Add(id, *record);
    return list;
  }

  static std::int16_t S16(std::uint16_t v) { return static_cast<std::int16_t>(v); }

  CGPC* pc = nullptr;
  CGCreatureDef* def = nullptr;
  CGClass* cls = nullptr;
  CGClass* race = nullptr;
  ConsoleCapture capture;
};

TEST_F(CharacterTest, DerivedValuesAddRaceClassAttributeAndTheLevelsThatCount) {
  struct Case {
    std::int32_t level;
    std::uint8_t interval;
    int perLevelTimes;  // how often the per-level amount counts
  } cases[] = {
      {5, 3, 1},  // levels 3, 6, 9 count: at 5 once
      {6, 3, 2},
      {5, 0, 5},  // every level
      {0, 0, 0},  // below level 1 nothing
      {2, 3, 0},
  };
  race->baseStats = {0, 2, 1, 0, 0, 1};
  cls->baseStats = {0, 3, 2, 0, 0, 2};
  cls->levelStats = {0, 10, 20, 0, 0, 30};
  cls->baseSaves[0] = 1, cls->baseSaves[1] = 2, cls->baseSaves[2] = 3;
  cls->saveGains[0] = cls->saveGains[1] = cls->saveGains[2] = 100;
  game.ccABMult = 0.5f;
  game.ccDDBMult = 0.25f;
  game.ccSaveMod = -1;
  game.ccWeightMult = 3;
  pc->attributes[kStr] = 12;
  pc->attributes[kAgi] = 11;
  pc->attributes[kSta] = 13;
  pc->attributes[kWis] = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " interval " << int(c.interval));
    pc->level = c.level;
    cls->acInterval = cls->abInterval = cls->damageBonusInterval = c.interval;
    cls->saveIntervals[0] = cls->saveIntervals[1] = cls->saveIntervals[2] = c.interval;
    // Worn and readied things stay on top of the character's own values.
    pc->baseAC = 0, pc->baseAB = 0, pc->damageBonus = 0;
    def->defence = 4, def->toHit = 6, def->dice[2] = 1;
    ASSERT_EQ(game.ResetAttribVals(), 1);
    const int ac = 2 + 3 + 13 + 10 * c.perLevelTimes;
    const int ab = 5 + 1 + 2 + 20 * c.perLevelTimes;
    const int ddb = 3 + 1 + 2 + 30 * c.perLevelTimes;
    EXPECT_EQ(S16(pc->baseAC), ac);
    EXPECT_EQ(def->defence, 4 + ac);
    EXPECT_EQ(S16(pc->baseAB), ab);
    EXPECT_EQ(S16(def->toHit), 6 + ab);
    EXPECT_EQ(pc->damageBonus, ddb);
    EXPECT_EQ(S16(def->dice[2]), 1 + ddb);
    EXPECT_EQ(def->saves[0], 1 + 11 - 1 + 100 * c.perLevelTimes);
    EXPECT_EQ(def->saves[1], 2 + 13 - 1 + 100 * c.perLevelTimes);
    EXPECT_EQ(def->saves[2], 3 + 9 - 1 + 100 * c.perLevelTimes);
    EXPECT_EQ(pc->capacity, 3 * (13 + 12) * 1000);
    EXPECT_EQ(pc->vehicleAC, kNotAboard);
  }
  EXPECT_EQ(capture.Take(), "");
}

// Values far beyond their fields are held at the fields' ends instead of wrapping round.
TEST_F(CharacterTest, HugeAttributesAndFactorsHoldTheValuesAtTheirEnds) {
  pc->attributes[kStr] = pc->attributes[kSta] = pc->attributes[kAgi] = 65535;
  game.ccWeightMult = 32767;
  game.ccABMult = 1.0e30f;
  game.ccDDBMult = -1.0e30f;
  ASSERT_EQ(game.ResetAttribVals(), 1);
  EXPECT_EQ(pc->capacity, INT32_MAX);
  EXPECT_EQ(S16(pc->baseAB), 32767);
  EXPECT_EQ(pc->damageBonus, -32768);
  EXPECT_EQ(S16(pc->baseAC), 32767);
  game.ccWeightMult = -32768;
  ASSERT_EQ(game.ResetAttribVals(), 1);
  EXPECT_EQ(pc->capacity, INT32_MIN);
  game.ccABMult = std::numeric_limits<float>::quiet_NaN();
  ASSERT_EQ(game.ResetAttribVals(), 1);
  EXPECT_EQ(S16(pc->baseAB), 0);
}

TEST_F(CharacterTest, TheVehicleACFollowsWhileBoardedAndNeverReadsAsOnFoot) {
  auto* vehicleDef = new CGVehicleDef;
  vehicleDef->id = 1;
  vehicleDef->defence = 4;
  PutInList(game.vehicleDefs, 1, vehicleDef, 4);
  pc->vehicle = new CGVehicleObj;
  pc->vehicle->defID = 1;
  pc->vehicle->def.reset(vehicleDef);
  pc->attributes[kInt] = 9;
  pc->attributes[kAgi] = 11;
  game.pcAttribMod = 1;
  pc->vehicleAC = 0;
  ASSERT_EQ(game.ResetAttribVals(), 1);
  EXPECT_EQ(pc->vehicleAC, 10 + 4 + 1);
  ASSERT_EQ(game.AdjustAttrib(kInt, 4), 1);
  EXPECT_EQ(pc->vehicleAC, 12 + 4 + 1);
  vehicleDef->defence = kVehicleDefenceNotSet;
  game.pcAttribMod = -100;
  ASSERT_EQ(game.AdjustAttrib(kAgi, 1), 1);
  EXPECT_EQ(pc->vehicleAC, 0);
}

TEST_F(CharacterTest, ResetAttribValsNamesWhatIsMissing) {
  struct Case {
    const char* name;
    void (*breakIt)(CGPC* pc, CGame* game);
    const char* message;
  } cases[] = {
      {"class", [](CGPC* pc, CGame*) { pc->classDef = nullptr; },
       "ERROR (ResetAttribVals): Could not get PC class object\n"},
      {"race", [](CGPC* pc, CGame*) { pc->race = 7; }, "ERROR (ResetAttribVals): Could not get race object 7\n"},
      {"figure", [](CGPC* pc, CGame*) { pc->figure = nullptr; },
       "ERROR (ResetAttribVals): Could not get PC creature object\n"},
      {"character", [](CGPC*, CGame* game) { game->activeChar = nullptr; },
       "ERROR (ResetAttribVals): Could not get PC object\n"},
  };
  CGCreatureObj* figure = pc->figure;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.breakIt(pc, &game);
    EXPECT_EQ(game.ResetAttribVals(), 0);
    EXPECT_EQ(capture.Take(), c.message);
    game.activeChar = pc;
    pc->classDef = cls;
    pc->race = 1;
    pc->figure = figure;
  }
}

TEST_F(CharacterTest, AnAttributeChangeMovesItsDerivedValuesByTheirTruncatedDifference) {
  struct Case {
    int attribute;
    std::uint16_t before;
    int change;
    std::uint16_t after;
    int ab, ddb, ac, saves[3];  // the derived values' changes
  } cases[] = {
      {kAgi, 10, 1, 11, 0, 0, 0, {1, 0, 0}},  // 5.5 truncates to 5 as 5.0 does
      {kAgi, 11, 1, 12, 1, 0, 0, {1, 0, 0}},
      {kAgi, 12, -4, 8, -2, 0, 0, {-4, 0, 0}},
      {kStr, 3, -10, 1, 0, -2, 0, {0, 0, 0}},  // STR stays 1: DDB falls by the 2 actually lost
      {kStr, 100, 10, 110, 0, 10, 0, {0, 0, 0}},
      {kSta, 10, 3, 13, 0, 0, 3, {0, 3, 0}},
      {kWis, 10, -2, 8, 0, 0, 0, {0, 0, -2}},
      {kInt, 10, 5, 15, 0, 0, 0, {0, 0, 0}},
      {kCha, 4, -70000, 1, 0, 0, 0, {0, 0, 0}},
      {kCha, 65530, 100, 65535, 0, 0, 0, {0, 0, 0}},
  };
  game.ccABMult = 0.5f;
  game.ccDDBMult = 1.0f;
  game.ccWeightMult = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute " << c.attribute << " from " << c.before << " by " << c.change);
    pc->attributes[c.attribute] = c.before;
    pc->baseAB = 20, pc->damageBonus = 20, pc->baseAC = 20;
    def->toHit = 30, def->dice[2] = 30, def->defence = 30;
    def->saves[0] = def->saves[1] = def->saves[2] = 40;
    pc->capacity = -1;
    EXPECT_EQ(game.AdjustAttrib(c.attribute, c.change), 1);
    EXPECT_EQ(pc->attributes[c.attribute], c.after);
    EXPECT_EQ(S16(pc->baseAB), 20 + c.ab);
    EXPECT_EQ(S16(def->toHit), 30 + c.ab);
    EXPECT_EQ(pc->damageBonus, 20 + c.ddb);
    EXPECT_EQ(S16(def->dice[2]), 30 + c.ddb);
    EXPECT_EQ(S16(pc->baseAC), 20 + c.ac);
    EXPECT_EQ(def->defence, 30 + c.ac);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(def->saves[i], 40 + c.saves[i]) << "save " << i;
    // Strength and stamina carry; nothing else touches the limit.
    const bool carries = c.attribute == kStr || c.attribute == kSta;
    EXPECT_EQ(pc->capacity, carries ? 2 * (pc->attributes[kStr] + pc->attributes[kSta]) * 1000 : -1);
  }
  EXPECT_EQ(capture.Take(), "");
}

// A derived value that moves against its attribute is refused with its line (the names are the error lines'
// own); the attribute keeps its new value. An attribute read as 0 and lowered rises to 1, so its derived values
// rise after a decrease.
TEST_F(CharacterTest, ADerivedValueMovingAgainstItsAttributeIsRefusedWithItsLine) {
  struct Case {
    int attribute;
    std::uint16_t before;
    int change;
    float abMult, ddbMult;
    int result;
    const char* message;
  } cases[] = {
      {kStr, 0, -1, 1.0f, 1.0f, 0, "ERROR (AdjustAttrib STR): Invalid DDB increase 1\n"},
      {kStr, 5, 1, 1.0f, -1.0f, 0, "ERROR (AdjustAttrib STR): Invalid DDB decrease -1\n"},
      {kAgi, 0, -1, 1.0f, 1.0f, 0,
       "ERROR (AdjustAttrib DEX): Invalid AB increase 1\nERROR (AdjustAttrib DEX): Invalid REF save increase 1\n"},
      {kAgi, 0, -1, 0.5f, 1.0f, 0, "ERROR (AdjustAttrib DEX): Invalid REF save increase 1\n"},
      {kAgi, 5, 1, -1.0f, 1.0f, 0, "ERROR (AdjustAttrib DEX): Invalid AB decrease -1\n"},
      {kSta, 0, -3, 1.0f, 1.0f, 0,
       "ERROR (AdjustAttrib CON): Invalid AC increase 1\nERROR (AdjustAttrib CON): Invalid FORT save increase 1\n"},
      {kWis, 0, -1, 1.0f, 1.0f, 0, "ERROR (AdjustAttrib WIS): Invalid WILL save increase 1\n"},
      {kInt, 0, -1, 1.0f, 1.0f, 1, ""},
      {kCha, 0, -1, 1.0f, 1.0f, 1, ""},
      {6, 0, 1, 1.0f, 1.0f, 0, "ERROR (AdjustAttrib): Invalid type 6\n"},
      {-1, 0, 1, 1.0f, 1.0f, 0, "ERROR (AdjustAttrib): Invalid type -1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute " << c.attribute << " from " << c.before << " by " << c.change);
    game.ccABMult = c.abMult;
    game.ccDDBMult = c.ddbMult;
    if (c.attribute >= 0 && c.attribute < 6) pc->attributes[c.attribute] = c.before;
    pc->baseAB = 20, pc->damageBonus = 20, pc->baseAC = 20;
    def->saves[0] = def->saves[1] = def->saves[2] = 40;
    EXPECT_EQ(game.AdjustAttrib(c.attribute, c.change), c.result);
    EXPECT_EQ(capture.Take(), c.message);
    if (c.result == 0 && c.attribute >= 0 && c.attribute < 6) {
      EXPECT_EQ(pc->attributes[c.attribute], c.before + c.change < 1 ? 1 : c.before + c.change);
      EXPECT_EQ(S16(pc->baseAB), 20);
      EXPECT_EQ(pc->damageBonus, 20);
      EXPECT_EQ(S16(pc->baseAC), 20);
    }
  }
}

// Morale lifts every roll but the defence; point modifiers of the roll's type, and ALL ones but for the defence,
// give their points once.
TEST_F(CharacterTest, ARollBonusSpendsMoraleAndPointModifiers) {
  CGPC other;
  InitPC(&other);
  pc->moraleTotal = 50;  // 10 percent of it: 5
  ASSERT_EQ(CheckCreatePointCMList(&pc->pointMods), 1);
  ASSERT_NE(pc->pointMods->AddOrReplace(kPointCMAB, 1, 4, 4), 0);
  ASSERT_NE(pc->pointMods->AddOrReplace(kPointCMAll, 2, 2, 2), 0);
  ASSERT_NE(pc->pointMods->AddOrReplace(kPointCMAC, 3, 3, 3), 0);
  EXPECT_EQ(game.UsePCRollMods(kPointCMAC), 3);
  EXPECT_EQ(pc->moraleTotal, 50);
  EXPECT_EQ(game.UsePCRollMods(kPointCMAB), 5 + 4 + 2);
  EXPECT_EQ(pc->moraleTotal, 45);
  EXPECT_EQ(game.UsePCRollMods(kPointCMAB, pc), 4);  // the modifiers are spent: only morale is left
  EXPECT_EQ(game.UsePCRollMods(kPointCMWill, &other), 0);
  game.activeChar = nullptr;
  EXPECT_EQ(game.UsePCRollMods(kPointCMAB), 0);
  EXPECT_EQ(capture.Take(), "ERROR (UsePCRollMods): Could not get PC object\n");
  game.activeChar = pc;
}

// ---- Making the character from its file ----

class CreatePCTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    folder = std::make_unique<WorkFolder>();
  }
  void TearDown() override {
    folder.reset();
    WorldTest::TearDown();
  }
  std::unique_ptr<WorkFolder> folder;
};

TEST_F(CreatePCTest, AMissingOrUnreadableFileGivesTheEmptyLandCharacterAndSaysWhetherAFileWasThere) {
  constexpr const char* kHeader = "VORANTHIELKOSS DATA V1\n";
  struct Case {
    const char* name;
    const char* contents;  // null: no file; "/": a folder in its place
    bool fromSave;
    int unreadable;
    const char* warning;
  } cases[] = {
      {"missing", nullptr, false, 0, "WARNING (Create PC): Could not load PC from pc.dat\n"},
      {"garbled", "nothing a character file holds\n", false, 1, "WARNING (Create PC): Could not load PC from pc.dat\n"},
      {"a folder", "/", false, 1, "WARNING (Create PC): Could not load PC from pc.dat\n"},
      {"no save", nullptr, true, 0, "WARNING (Create PC): Could not load PC\n"},
      // A save must reach its inventory: what was read before the cut is dropped too.
      {"cut save", "!CHARACTER\nATTRIB: 7 7 7 7 7 7\n", true, 1, "WARNING (Create PC): Could not load PC\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.fromSave ? "save/Default1/pc.dat" : "pc.dat";
    std::filesystem::remove_all(folder->Path(file));
    if (c.contents && std::string(c.contents) == "/") {
      folder->MakeDir(file);
    } else if (c.contents) {
      folder->Write(file, std::string(kHeader) + c.contents);
    }
    ConsoleCapture capture;
    int unreadable = -1;
    EXPECT_EQ(c.fromSave ? game.CreatePCFromSave(&unreadable) : game.CreatePC("pc.dat", &unreadable), 1);
    EXPECT_EQ(unreadable, c.unreadable);
    const std::string text = capture.Take();
    ASSERT_GE(text.size(), std::string(c.warning).size()) << text;
    EXPECT_EQ(text.substr(text.size() - std::string(c.warning).size()), c.warning) << text;
    CGPC* pc = game.activeChar;
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->baseMoveClass, kLandWord);
    EXPECT_EQ(pc->figure->def->movement, kLandWord);
    EXPECT_EQ(pc->attributes[0], 0);
    ASSERT_NE(pc->classDef, nullptr);
    EXPECT_STREQ(pc->classDef->name.get(), "None");
    EXPECT_NE(pc->flags, nullptr);
  }
  // Without a place for the flag the caller is not told, and the warning still comes.
  ConsoleCapture capture;
  EXPECT_EQ(game.CreatePC("pc.dat"), 1);
  EXPECT_NE(capture.Take().find("WARNING (Create PC): Could not load PC from pc.dat\n"), std::string::npos);
}

TEST_F(CreatePCTest, AClassTheScenarioDoesNotHaveIsAnError) {
  folder->Write("pc.dat", "VORANTHIELKOSS DATA V1\n!CHARACTER\nTYPE: 7 0 0\n");
  ConsoleCapture capture;
  int unreadable = -1;
  EXPECT_EQ(game.CreatePC("pc.dat", &unreadable), 0);
  EXPECT_EQ(unreadable, 0);
  EXPECT_EQ(capture.Take(), "ERROR (Create PC): Could not get class object 7\n");
  ASSERT_NE(game.activeChar, nullptr);
  EXPECT_EQ(game.activeChar->classDef, nullptr);
}

// The party owns its members: replacing the active member leaves its record to the party, while a lone record
// is the game's and is freed (the sanitizer build sees a member freed or a lone record leaked).
TEST_F(CreatePCTest, APartyMembersRecordIsNeverDestroyed) {
  game.party.reset(new CVPList());
  game.party->Init(2);
  CGPC* members[2];
  for (int slot = 1; slot <= 2; ++slot) {
    members[slot - 1] = InitPC(new CGPC());
    ASSERT_EQ(CreatePCParts(members[slot - 1]), 1);
    members[slot - 1]->figure->def->name.Set("Member");
    game.party->SetAt(slot, members[slot - 1]);
  }
  game.activeChar = members[1];
  ConsoleCapture capture;
  EXPECT_EQ(game.CreatePC("missing.dat"), 1);
  ASSERT_NE(game.activeChar, nullptr);
  EXPECT_NE(game.activeChar, members[1]);
  EXPECT_EQ(game.party->Get(2), members[1]);
  ASSERT_NE(members[1]->figure, nullptr);
  EXPECT_STREQ(members[1]->figure->def->name.get(), "Member");
  // The new record is not yet a member (the party's caller would add it): the game owns it meanwhile and frees it
  // once the party is gone and the next character replaces it.
  game.party.reset();
  EXPECT_EQ(game.CreatePC("missing.dat"), 1);
  EXPECT_EQ(game.CreatePC("missing.dat"), 1);
}

// The sample's template character: read whole, and its stated combat values are exactly its bare values with
// the equipment it holds readied and worn.
TEST_F(CreatePCTest, TheSampleTemplateReadsWithCombatValuesThatAgreeWithItsEquipment) {
  folder->CopyIn(std::string(ORVANEL_GAME_DIR) + "/DATA1", "DATA1");
  ConsoleCapture capture;
  ASSERT_EQ(game.InitScenario(nullptr, nullptr, 1), 1);
  // The template is the scenario's: a copy is read, never the original.
  std::filesystem::copy_file(folder->Path("DATA1/pc.dat"), folder->Path("template.dat"));
  capture.Take();
  int unreadable = -1;
  ASSERT_EQ(game.CreatePC("template.dat", &unreadable), 1);
  EXPECT_EQ(unreadable, 0);
  EXPECT_EQ(capture.Take(), "");
  CGPC* pc = game.activeChar;
  ASSERT_NE(pc, nullptr);
  CGCreatureDef* def = pc->figure->def.get();
  EXPECT_EQ(game.partyTile, def->tile);
  EXPECT_NE(def->tile, 0);
  ASSERT_NE(pc->classDef, nullptr);
  EXPECT_STREQ(pc->classDef->name.get(), pc->classID ? GetClassDefName(game.classes.get(), pc->classID) : "None");
  ASSERT_NE(pc->inventory, nullptr);
  EXPECT_EQ(pc->inventory->itemDefs, game.itemDefs.get());
  for (int i = 0; i < 6; ++i) EXPECT_GE(pc->attributes[i], 1) << "attribute " << i;

  struct Values {
    std::int16_t defence;
    std::uint16_t toHit, dice[3], range, rangeFX;
    std::uint8_t attackDelay;
    std::uint16_t arEffect;
    bool operator==(const Values&) const = default;
  };
  auto valuesOf = [](const CGCreatureDef* d) {
    return Values{d->defence, d->toHit, {d->dice[0], d->dice[1], d->dice[2]}, d->range, d->rangeFX, d->attackDelay,
                  d->arEffect};
  };
  const Values stated = valuesOf(def);
  const std::uint16_t weapon = pc->weapon, armour = pc->armor, shield = pc->shield, ammo = pc->ammo;
  const CVPList* items = game.itemDefs.get();
  ASSERT_EQ(game.DoReady(nullptr, kItemTypeWeapon), 1);
  ASSERT_EQ(game.DoReady(nullptr, kItemTypeShield), 1);
  ASSERT_EQ(game.DoReady(nullptr, kItemTypeAmmo), 1);
  ASSERT_EQ(game.DoWear(nullptr), 1);
  EXPECT_EQ(def->defence, static_cast<std::int16_t>(pc->baseAC));
  // ID 0 finds no definition: that slot stays empty.
  ASSERT_EQ(game.DoReady(GetItemDef(items, ammo), kItemTypeAmmo), 1);
  ASSERT_EQ(game.DoReady(GetItemDef(items, shield), kItemTypeShield), 1);
  ASSERT_EQ(game.DoReady(GetItemDef(items, weapon), kItemTypeWeapon), 1);
  ASSERT_EQ(game.DoWear(GetItemDef(items, armour)), 1);
  EXPECT_TRUE(valuesOf(def) == stated);
  EXPECT_EQ(capture.Take(), "");
}

}  // namespace
