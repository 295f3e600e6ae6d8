// The character file: full round trips, golden text, CRLF, damaged files, failed saves and the reader's rules.
#include "data/pc_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "data/inventory.h"
#include "data/item_container.h"
#include "data/map_objects.h"
#include "data/pc_record.h"
#include "data/pc_resistances.h"
#include "data/point_counter_mods.h"
#include "framework/files.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"
#include "support/work_folder.h"

namespace {

// The tests hang raw allocations such as morale, flags, spells and the vehicle on the record and
// never free them, so releasing them rests with DeletePC.
struct PCDelete {
  void operator()(CGPC* pc) const { DeletePC(pc); }
};
using PCPtr = std::unique_ptr<CGPC, PCDelete>;

// After CreatePCParts the figure, its definition and the inventory can be used at once. The
// inventory's item list and the optional parts still have to be allocated by whoever fills them.
PCPtr FreshPC() {
  PCPtr pc(InitPC(new CGPC));
  EXPECT_EQ(CreatePCParts(pc.get()), 1);
  return pc;
}

// One number serves as list position, game ID and definition ID, because the character's inventory
// stores an item at the position of its definition. The list must already be initialised with room
// for that position. The item is returned so that callers can add charges or an attached object.
CGItemObj* AddItem(CVPList* items, std::uint16_t id, std::int32_t quantity) {
  auto* item = new CGItemObj;
  item->gameID = item->defID = id;
  item->quantity = quantity;
  items->SetAt(id, item);
  return item;
}

// Every field the file carries set to a value of its own, the edge values among them.
PCPtr FullPC() {
  PCPtr pc = FreshPC();
  CGCreatureObj* figure = pc->figure;
  CGCreatureDef* def = figure->def.get();
  pc->mapID = 3;
  pc->baseTile = 41;
  pc->baseMoveClass = 6;
  def->tile = 42;
  def->movement = 5;
  figure->x = 10;
  figure->y = -1;
  figure->facing = 255;
  def->name.Set("Ysolde Marrow");
  pc->classID = 2;
  pc->race = 1;
  pc->gender = 2;
  pc->level = 7;
  pc->experience = -12345;
  // The six attributes become 10 to 15, all different, so two values swapped in the line would
  // show.
  for (int i = 0; i < 6; ++i) pc->attributes[i] = static_cast<std::uint16_t>(10 + i);
  pc->baseAC = 4;
  pc->baseAB = 3;
  pc->baseDiceCount = 1;
  pc->baseDiceSides = 6;
  pc->damageBonus = -3;
  def->defence = -2;
  def->toHit = 5;
  def->dice[0] = 2;
  def->dice[1] = 4;
  def->dice[2] = 1;
  def->range = 3;
  def->attackDelay = 2;
  def->arEffect = 9;
  def->saves[0] = 4;
  def->saves[1] = 5;
  def->saves[2] = 6;
  // 65535 is the largest 16-bit value; a reader that went through a signed 16-bit number would
  // bring it back as -1.
  figure->hp = 65535;
  def->maxHP = 65535;
  pc->spellPoints = 4;
  pc->maxSpellPoints = 9;
  figure->armsParalysed = 1;
  figure->legsParalysed = 2;
  figure->poisoned = 7;
  figure->asleep = 8;
  figure->poison = 3;
  pc->weapon = 4;
  pc->armor = 5;
  pc->spellItem = 6;
  pc->shield = 7;
  pc->ammo = 8;
  pc->carried = 2500;
  pc->capacity = 90000;
  pc->moraleTotal = 5;
  // The array needs its count and element size before its data can be written. The two categories,
  // 7 and -2, add up to the total of 5 set just before.
  pc->morale = new CCountedArray;
  InitCountedArray(pc->morale, 2, sizeof(std::int16_t));
  static_cast<std::int16_t*>(pc->morale->data)[0] = 7;
  static_cast<std::int16_t*>(pc->morale->data)[1] = -2;
  pc->pointMods = new CPointCounterModList;
  pc->pointMods->AddOrReplace(kPointCMAC, 2, 5, 1);
  pc->pointMods->AddOrReplace(kPointCMWill, 3, -3, 2);
  pc->flags = new CBList;
  InitBList(pc->flags, 20);
  SetBListByte(pc->flags, 3, 1);
  // Positions count from 1, so this byte is found at index 16 of the data after loading. The value
  // 200 would turn negative if it passed through a signed byte.
  SetBListByte(pc->flags, 17, 200);
  pc->vehicleAC = 4;
  pc->ammoNeeded = 1;
  pc->ammoLoaded = 2;
  pc->resistances = new CPCResList;
  // The pool entry is made first because both point definitions after it take its pointer. The
  // item entry that follows belongs to no pool.
  CPCRes* pool = AddPCResPool(pc->resistances, 12);
  AddPCResPointDef(pc->resistances, 4, 60, 2, 11, pool);
  AddPCResPointDef(pc->resistances, 5, 40, 3, 11, pool);
  AddPCResItem(pc->resistances, 6, 100, 9, 1, 10);
  figure->defID = 11;
  figure->npcDefID = 12;
  pc->characterID = 9;
  pc->vehicle = new CGVehicleObj;
  pc->vehicle->gameID = 2;
  pc->vehicle->defID = 1;
  pc->vehicle->x = 4;
  pc->vehicle->y = 5;
  pc->vehicle->hp = 30;
  pc->vehicle->ammo = 6;
  pc->vehicle->ownName.Set("The Grey Gull");
  pc->vehicle->cargo.reset(new CIContainer);
  pc->vehicle->cargo->Init();
  // This weight is the first number of the cargo's "INV:" line, which lets the round trip test
  // find the cargo by searching for "INV: 1500; ".
  pc->vehicle->cargo->weight = 1500;
  // The IDs are deliberately out of order, with quantities 6, 16 and 10. The charged item 8 is
  // added between the others, so the text has to break off for its "CHARGES:" line and then resume
  // the list.
  for (std::uint16_t id : {3, 8, 5}) {
    auto* item = new CGItemObj;
    item->gameID = item->defID = id;
    item->quantity = id * 2;
    if (id == 8) item->charges = 2;
    pc->vehicle->cargo->AddItem(item, 0);
  }
  pc->spells = new CWordArray;
  for (std::uint16_t spell : {3, 5, 900}) AppendWordArray(pc->spells, spell);
  pc->inventory->items.reset(new CVPList);
  pc->inventory->items->Init(20);
  AddItem(pc->inventory->items.get(), 2, 1);
  AddItem(pc->inventory->items.get(), 4, 1)->charges = 3;
  // The list holds the item while this pointer is still used to fill it. The skiff moves into the
  // item's attached object, so from then on the item owns it.
  CGItemObj* boat = AddItem(pc->inventory->items.get(), 15, 1);
  auto vehicle = std::make_unique<CGVehicleObj>();
  vehicle->defID = 3;
  vehicle->ownName.Set("Reed Skiff");
  boat->attached = std::move(vehicle);
  boat->itemFlags |= kItemObjFlagSecCheck;
  AddItem(pc->inventory->items.get(), 17, 40);
  // Never saved.
  pc->switchState.turnState = 3;
  pc->statusFlags = kPCStatusAsleep;
  return pc;
}

class PCFileTest : public ::testing::Test {
 protected:
  // The fault setting outlives a single test, so it is cleared here even when a failed assertion
  // leaves a test early. Otherwise later saves would fail too.
  void TearDown() override { SetSaveFileFault(SaveFileStep::kNone); }
  // Returns the bytes on disk, not the record, so callers can compare whole files. A second name
  // keeps an earlier save in place for comparison.
  std::string Save(const CGPC* pc, const std::string& name = "pc.dat") {
    EXPECT_EQ(SavePC(pc, dir_.Path(name).c_str()), 1);
    return dir_.Read(name);
  }
  // Loads text into a fresh record; the result and what was printed.
  PCPtr Load(const std::string& text, int isSave, int* result, std::string* printed = nullptr) {
    dir_.Write("in.dat", text);
    PCPtr pc = FreshPC();
    ConsoleCapture capture;
    *result = LoadPC(pc.get(), dir_.Path("in.dat").c_str(), nullptr, isSave);
    // The capture keeps the loader's messages off the test output in either case; they are handed
    // on only when the caller asks for them.
    if (printed) *printed = capture.Take();
    return pc;
  }
  TempDir dir_;
};

// Saves the full record, loads it into a fresh one and saves again, expecting equal bytes. Equal
// bytes cannot reveal a field that the writer leaves out or that is changed the same way twice, so
// selected fields are also checked one by one.
TEST_F(PCFileTest, FullRecordReadsBackToTheSameBytes) {
  PCPtr source = FullPC();
  const std::string first = Save(source.get());
  int result = 0;
  std::string printed;
  PCPtr loaded = Load(first, 1, &result, &printed);
  ASSERT_EQ(result, 1) << printed;
  EXPECT_EQ(Save(loaded.get(), "again.dat"), first);
  // The cargo spans several lines: its charged entry ends one and the next starts an "INVEX:" line.
  const auto cargo = first.find("INV: 1500; ");
  // The searches start from the cargo because the inventory further on has "INV:" and "CHARGES:"
  // lines of its own.
  ASSERT_NE(cargo, std::string::npos);
  EXPECT_LT(first.find("CHARGES: 2\n", cargo), first.find("INVEX: ", cargo));
  EXPECT_LT(first.find("INVEX: ", cargo), first.find("\nEND\n", cargo));

  CGPC* pc = loaded.get();
  EXPECT_EQ(pc->figure->hp, 65535);
  EXPECT_EQ(pc->figure->def->maxHP, 65535);
  EXPECT_EQ(pc->damageBonus, -3);
  EXPECT_EQ(pc->experience, -12345);
  EXPECT_EQ(pc->figure->facing, 255);
  EXPECT_EQ(pc->figure->y, -1);
  EXPECT_EQ(pc->figure->def->defence, -2);
  EXPECT_STREQ(pc->figure->def->name.get(), "Ysolde Marrow");
  EXPECT_EQ(pc->baseMoveClass, 6);
  EXPECT_EQ(pc->vehicleAC, 4);
  ASSERT_NE(pc->spells, nullptr);
  EXPECT_EQ(pc->spells->GetCount(), 3);
  EXPECT_EQ(pc->spells->GetItems()[2], 900);
  ASSERT_NE(pc->flags, nullptr);
  EXPECT_EQ(pc->flags->GetSize(), 20);
  EXPECT_EQ(pc->flags->GetData()[16], 200);
  // The pooled entries refer to the pool read with them, which counts them.
  CPCRes* pool = nullptr;
  // The pool is looked up in a first pass and its users counted in a second, so the check does not
  // depend on where the pool stands in the list.
  int pooled = 0;
  for (CPCRes* entry = pc->resistances->head; entry; entry = entry->next) {
    if (entry->kind == kPCResPointPool) pool = entry;
  }
  ASSERT_NE(pool, nullptr);
  for (CPCRes* entry = pc->resistances->head; entry; entry = entry->next) pooled += entry->pool == pool;
  EXPECT_EQ(pooled, 2);
  // In a pool entry itemID holds the number of entries that refer to it, here the two point
  // definitions.
  EXPECT_EQ(pool->itemID, 2);
  ASSERT_NE(pc->vehicle, nullptr);
  EXPECT_STREQ(pc->vehicle->ownName.get(), "The Grey Gull");
  ASSERT_NE(pc->vehicle->cargo, nullptr);
  EXPECT_EQ(pc->vehicle->cargo->items->GetHead() ? 1 : 0, 1);
  EXPECT_EQ(static_cast<CGItemObj*>(pc->inventory->items->Get(4))->charges, 3);
  // Two things can go wrong here: the item may hold another kind of attached object, or a vehicle
  // pointer that is null. The assertion covers both before the name is read.
  auto* boat = std::get_if<std::unique_ptr<CGVehicleObj>>(&static_cast<CGItemObj*>(pc->inventory->items->Get(15))->attached);
  ASSERT_TRUE(boat && *boat);
  EXPECT_STREQ((*boat)->ownName.get(), "Reed Skiff");
  // The source had a turn state of 3 and the asleep flag; both come back as 0 because neither is
  // written to the file.
  EXPECT_EQ(pc->switchState.turnState, 0);
  EXPECT_EQ(pc->statusFlags, 0);

  // CRLF line ends read the same.
  std::string crlf;
  // Every line feed gains a carriage return, including those inside multi-line parts such as the
  // cargo. Saving the loaded record must give plain line feeds again.
  for (char c : first) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  PCPtr fromCrlf = Load(crlf, 1, &result, &printed);
  ASSERT_EQ(result, 1) << printed;
  EXPECT_EQ(Save(fromCrlf.get(), "crlf.dat"), first);
}

// Pins the exact text of a nearly empty record, so a change in line order, spacing or default
// values shows up here. Optional parts leave no line, while an unset position appears as -1 -1
// 255. In the last line, 6 is the slot count and "3 3 2" gives position, definition and quantity.
TEST_F(PCFileTest, GoldenTextOfANamelessFigure) {
  PCPtr pc = FreshPC();
  pc->figure->hp = 12;
  pc->figure->def->maxHP = 20;
  pc->baseMoveClass = 5;
  pc->inventory->items.reset(new CVPList);
  pc->inventory->items->Init(6);
  AddItem(pc->inventory->items.get(), 3, 2);
  EXPECT_EQ(Save(pc.get()),
            "VORANTHIELKOSS DATA V1\n"
            "\n"
            "!GENERAL\n"
            "BDEF: 0 5\n"
            "DEF: 0 0\n"
            "POS: 0 -1 -1 255\n"
            "\n"
            "!CHARACTER\n"
            "NAME: \n"
            "TYPE: 0 0 0\n"
            "LVLXP: 0 0\n"
            "ATTRIB: 0 0 0 0 0 0\n"
            "BCSTATS: 0 0 0 0 0\n"
            "CSTATS: 0 0 0 0 0\n"
            "SAVES: 0 0 0\n"
            "HP: 12 20\n"
            "CONDITION: 0 0 0 0\n"
            "EQUIPMENT: 0 0 0\n"
            "INVWEIGHT: 0 0\n"
            "\n"
            "!INVENTORY\n"
            "INV: 6; 3 3 2\n");
}

// Each row is a small text loaded as a template into a fresh record, followed by a check of the
// one rule it shows. All of them must load with result 1, even those with unknown or misplaced
// lines.
TEST_F(PCFileTest, ReaderRules) {
  struct Case {
    const char* text;
    void (*check)(const CGPC* pc);
  } cases[] = {
      // A key in another section is skipped; lines before the first section word are "!GENERAL" lines;
      // the header and comment lines are lines without a key.
      {"VORANTHIELKOSS DATA V1\n# HP: 9 9\nHP: 7 7\nPOS: 2 3 4 1\n!CHARACTER\nHP: 5 6\n",
       [](const CGPC* pc) {
         // "POS: 2 3 4 1" gives map 2, x 3, y 4 and facing 1. "HP: 7 7" stands before "!CHARACTER"
         // and is ignored, so only the later "HP: 5 6" counts.
         EXPECT_EQ(pc->mapID, 2);
         EXPECT_EQ(pc->figure->facing, 1);
         EXPECT_EQ(pc->figure->hp, 5);
         EXPECT_EQ(pc->figure->def->maxHP, 6);
       }},
      {"POS: 2 3 4\n", [](const CGPC* pc) { EXPECT_EQ(pc->figure->facing, 255); }},
      {"BDEF: 4 WATER\n", [](const CGPC* pc) { EXPECT_EQ(pc->baseMoveClass, 6); }},
      {"BDEF: 4 6\n", [](const CGPC* pc) { EXPECT_EQ(pc->baseMoveClass, 6); }},
      {"!CHARACTER\nVAC: 65535\n", [](const CGPC* pc) { EXPECT_EQ(pc->vehicleAC, kNotAboard); }},
      {"!CHARACTER\nINVWEIGHT: 2500 90000",
       [](const CGPC* pc) {
         EXPECT_EQ(pc->carried, 2500);
         EXPECT_EQ(pc->capacity, 90000);
       }},
      {"!CHARACTER\nNAME:    Maud of the Fens  \nNAME:\n",
       [](const CGPC* pc) { EXPECT_STREQ(pc->figure->def->name.get(), "Maud of the Fens  "); }},
      // A value missing at the line end is not taken from the next line.
      {"!CHARACTER\nHP:\n5 5\nTYPE: 1 2 3\n",
       [](const CGPC* pc) {
         // The "HP:" line has no values and leaves 0. The "5 5" below it is a line without a key,
         // and reading goes on normally with "TYPE:".
         EXPECT_EQ(pc->figure->hp, 0);
         EXPECT_EQ(pc->gender, 3);
       }},
      {"!CHARACTER\nLVLXP: 1 1\n!INVENTORY\n", [](const CGPC* pc) { EXPECT_EQ(pc->inventory->items, nullptr); }},
      // A template needs neither "!CHARACTER" nor "NAME:".
      {"BDEF: 1 LAND\n!INVENTORY\nINV: 4; 2 2 1\n",
       [](const CGPC* pc) { EXPECT_EQ(pc->inventory->items->CountUsed(), 1); }},
      {"!CHARACTER\nSPELLS: 2 4 5\nSPELLS: 1 8\n",
       [](const CGPC* pc) {
         // The first number is the count. The second line replaces the first list instead of
         // adding to it, so 1 spell remains and not 3.
         ASSERT_NE(pc->spells, nullptr);
         EXPECT_EQ(pc->spells->GetCount(), 1);
       }},
      // Vehicle keys without a vehicle are passed over with their line.
      {"!CHARACTER\nVAMMO: 3\nVNAME: \"Nothing\"\nINV: 5; 1 1 1\nID: 4\n",
       [](const CGPC* pc) { EXPECT_EQ(pc->characterID, 4); }},
      {"!CHARACTER\nRESIST: PPOOL PT 4; PDEF RI 2 CH 50 UPT 1 REF 1; PDEF RI 3 CH 10 PT 2 REF 9\n",
       [](const CGPC* pc) {
         // The list keeps the order of the text, so the head is the pool. "REF 1" resolves to it,
         // while "REF 9" matches nothing and leaves a null pool. The pool's count is therefore 1,
         // not 2.
         CPCRes* pool = pc->resistances->head;
         EXPECT_EQ(pool->next->pool, pool);
         EXPECT_EQ(pool->next->next->pool, nullptr);
         EXPECT_EQ(pool->itemID, 1);
       }},
  };
  for (const Case& c : cases) {
    int result = 0;
    std::string printed;
    PCPtr pc = Load(c.text, 0, &result, &printed);
    EXPECT_EQ(result, 1) << c.text << printed;
    c.check(pc.get());
  }
}

// An allocated but empty spell list is written like an absent one and loads as null. The
// "!INVENTORY" line is written even without items, since loading a save fails when that section is
// missing.
TEST_F(PCFileTest, RecordsWithoutOptionalPartsWriteNoLines) {
  PCPtr pc = FreshPC();
  pc->spells = new CWordArray;
  std::string text = Save(pc.get());
  EXPECT_EQ(text.find("SPELLS:"), std::string::npos);
  EXPECT_EQ(text.find("VAC:"), std::string::npos);
  EXPECT_NE(text.find("!INVENTORY\n"), std::string::npos);
  int result = 0;
  PCPtr loaded = Load(text, 1, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(loaded->spells, nullptr);
  // A name that would not read back is written as it will be read.
  pc->figure->def->name.Set("  Brannoc\nHP: 1 1");
  // Leading spaces are dropped and the name is cut at its line break; otherwise "HP: 1 1" would be
  // read back as a line of its own. The save still succeeds, but it reports the change.
  ConsoleCapture capture;
  text = Save(pc.get());
  EXPECT_NE(text.find("NAME: Brannoc\nTYPE:"), std::string::npos);
  EXPECT_NE(capture.Take().find("ERROR (SavePC)"), std::string::npos);
}

// Separates damage that stops a load from damage that is passed over with at most a message. Bad
// counts, a missing type ID and entries before their list give 0. Overlong words, a reference to
// no pool and an item listed at the wrong position still give 1.
TEST_F(PCFileTest, DamagedFilesFailWithoutACrash) {
  const std::string huge(10000, 'K');
  struct Case {
    std::string text;
    // The flag decides how strict the end of the file is: the same text without "!INVENTORY" fails
    // as a save and loads as a template.
    int isSave;
    int result;
    const char* printed;
  } cases[] = {
      {"", 0, 0, "No character data"},
      {"VORANTHIELKOSS DATA V1\n!GENERAL\n!CHARACTER\n", 0, 0, "No character data"},
      {"!GENERAL\nBDEF: 1 LAND\n!CHARACTER\nHP: 5", 1, 0, "ends before its !INVENTORY section"},
      {"!GENERAL\nBDEF: 1 LAND\n!CHARACTER\nHP: 5", 0, 1, ""},
      {"!INVENTORY\nINV: 99999999; 1 1 1\n", 0, 0, "Invalid slot count"},
      {"!CHARACTER\nSPELLS: 40000 1 2\n", 0, 0, "ERROR (LoadPC SPELLS): Failed to read list"},
      {"!CHARACTER\nSPELLS: 0\n", 0, 0, "ERROR (LoadPC SPELLS): Failed to read list"},
      {"!CHARACTER\nFLAGS: 4000000000; 1 1\n", 0, 0, "Invalid list size"},
      {"!CHARACTER\nMORALE: 1 99999999 1\n", 0, 0, "Too many morale categories"},
      {"!CHARACTER\nMORALE: 1 0\n", 0, 0, "at least 1 category"},
      {"!CHARACTER\n" + huge + " 1 2\nID: 3\n", 0, 1, ""},
      {"!CHARACTER\nPOINTCM: MT " + huge + "\n", 0, 1, ""},
      {"!CHARACTER\nRESIST: PDEF RI 3 CH 50 PT 4 REF 1\n", 0, 1, "refers to no pool entry"},
      {"!CHARACTER\nRESIST: PPOOL PT 4; PDEF RI 2 REF 0\n", 0, 0, "ERROR (LoadPCResListOpenFile REF)"},
      {"!INVENTORY\nINV: 10; 3 5 1\n", 0, 1, "Item 5 listed at 3; stored at 5"},
      {"!INVENTORY\nINV: 10; 5 5 1\nV: 1 2 3 4 5\n", 0, 1, ""},
      {"!CHARACTER\nV: 1 2 3 4 5\nINV: 100; 3 3 1\nINVEX: 4 4 1\n", 1, 0, "ends without END"},
      {"!CHARACTER\nV: 1 2 3 4 5\nINV: 100; 3 3 1\nEND\n!INVENTORY\n", 1, 1, ""},
      {"!CHARACTER\nV: 1 0 3 4 5\n", 0, 0, "Must define type ID"},
      {"!INVENTORY\nCHARGES: 3\n", 0, 0, "ERROR (LoadInventorySecEntries): Failed"},
      {"!INVENTORY\nINVEX: 3 3 1\n", 0, 0, "before the inventory list"},
  };
  for (const Case& c : cases) {
    int result = -1;
    std::string printed;
    PCPtr pc = Load(c.text, c.isSave, &result, &printed);
    // The text is cut to 80 characters in messages because some cases hold a word of 10000
    // letters.
    EXPECT_EQ(result, c.result) << c.text.substr(0, 80);
    EXPECT_NE(printed.find(c.printed), std::string::npos) << c.text.substr(0, 80) << "\n" << printed;
  }
}

// A vehicle line after any inventory item is accepted while loading, when no definitions are at
// hand. Only FinishPCParts, given the definitions, can see that item 5 is a container and drop the
// vehicle with a message.
TEST_F(PCFileTest, VehicleLineOnAContainerItemIsDroppedWhenBound) {
  int result = 0;
  PCPtr pc = Load("!INVENTORY\nINV: 10; 5 5 1\nV: 1 2 3 4 5\n", 1, &result);
  ASSERT_EQ(result, 1);
  auto* defs = new CVPList;
  defs->Init(10);
  auto* chest = new CGItemDef;
  chest->id = 5;
  chest->kind = kItemTypeContainer;
  // The definition goes to position 5 to match its own ID and the item's definition ID, through
  // which the two are bound.
  ReplaceDefAt(defs, 5, chest);
  ConsoleCapture capture;
  ASSERT_EQ(FinishPCParts(pc.get(), 10, defs, nullptr), 1);
  EXPECT_NE(capture.Take().find("cannot carry its attached object"), std::string::npos);
  auto* item = static_cast<CGItemObj*>(pc->inventory->items->Get(5));
  EXPECT_FALSE(std::holds_alternative<std::unique_ptr<CGVehicleObj>>(item->attached));
  // The record goes first because its item has been bound to a definition in this list.
  pc.reset();
  FreeItemDefList(defs);
}

// Makes each step of a save fail in turn over an existing file, then tries real refusals from the
// file system. After each one the old bytes must still be there, which works because the new text
// goes to a temporary file that replaces the target only at the end.
TEST_F(PCFileTest, FailedSavesLeaveTheOldFile) {
  PCPtr old = FreshPC();
  const std::string before = Save(old.get());
  PCPtr changed = FullPC();
  const std::string path = dir_.Path("pc.dat");
  // Counts everything in the folder except the character file, so a temporary file left behind
  // under whatever name is noticed.
  auto leftovers = [&] {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      n += entry.path().filename() != "pc.dat";
    }
    return n;
  };
  for (SaveFileStep step : {SaveFileStep::kOpen, SaveFileStep::kWrite, SaveFileStep::kFlush, SaveFileStep::kClose,
                          SaveFileStep::kRename}) {
    SetSaveFileFault(step);
    ConsoleCapture capture;
    EXPECT_EQ(SavePC(changed.get(), path.c_str()), 0) << static_cast<int>(step);
    EXPECT_NE(capture.Take().find("ERROR (SavePC)"), std::string::npos);
    EXPECT_EQ(dir_.Read("pc.dat"), before) << static_cast<int>(step);
    EXPECT_EQ(leftovers(), 0) << static_cast<int>(step);
  }
  SetSaveFileFault(SaveFileStep::kNone);
  // Real refusals: a folder that is not there, and a folder in the target's place.
  ConsoleCapture capture;
  EXPECT_EQ(SavePC(changed.get(), dir_.Path("missing/pc.dat").c_str()), 0);
  // Creates a folder named like the target, with a file inside. The temporary file can be written
  // next to it, but cannot be renamed over a folder, and must then be removed.
  dir_.Write("busy/pc.dat/keep", "x");
  EXPECT_EQ(SavePC(changed.get(), dir_.Path("busy/pc.dat").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("busy/pc.dat.tmp")));
  EXPECT_EQ(SavePC(nullptr, path.c_str()), 0);
  EXPECT_EQ(dir_.Read("pc.dat"), before);
  // And the save goes through once nothing fails.
  EXPECT_EQ(SavePC(changed.get(), path.c_str()), 1);
  EXPECT_NE(dir_.Read("pc.dat"), before);
}

// The default paths are relative to the working folder, so the test runs in a temporary one and
// creates the data set's folder itself before saving.
TEST(PCFileDefaultTest, DefaultSaveOfADataSet) {
  WorkFolder work;
  work.MakeDir("save/Default2");
  PCPtr pc = FullPC();
  ASSERT_EQ(SavePCToDefault(pc.get(), 2), 1);
  PCPtr loaded = FreshPC();
  // The minimum widens the inventory: the record was saved with 20 slots and comes back with 64.
  // Passing null, as the call for data set 3 does, asks for no minimum.
  const std::uint16_t minimum = 64;
  ASSERT_EQ(LoadPCFromDefault(loaded.get(), 2, &minimum), 1);
  EXPECT_EQ(loaded->inventory->items->GetCount(), 64);
  ConsoleCapture capture;
  EXPECT_EQ(LoadPCFromDefault(loaded.get(), 3, nullptr), 0);
  EXPECT_NE(capture.Take().find("ERROR (LoadPC): Could not open file"), std::string::npos);
}

}  // namespace

namespace {

// The sample scenario's template character loads as a template, and binds to the scenario's items.
TEST(PCFileTemplateTest, SampleScenarioTemplateLoads) {
  const std::string path = std::string(ORVANEL_GAME_DIR) + "/DATA1/pc.dat";
  PCPtr pc = FreshPC();
  ConsoleCapture capture;
  // The streamed message is evaluated only when the assertion fails. After a successful load the
  // output is therefore still in the capture for the next check.
  ASSERT_EQ(LoadPC(pc.get(), path.c_str(), nullptr, 0), 1) << capture.Take();
  EXPECT_EQ(capture.Take().find("ERROR"), std::string::npos);
  EXPECT_EQ(pc->figure->def->maxHP, 18);
  EXPECT_EQ(pc->weapon, 2);
  EXPECT_EQ(pc->figure->def->name.get(), nullptr);
  ASSERT_NE(pc->morale, nullptr);
  // Binding also works without a definition list, and the quantities read from the template must
  // come through it unchanged.
  ASSERT_EQ(FinishPCParts(pc.get(), 8, nullptr, nullptr), 1);
  EXPECT_EQ(GetInvItemQty(pc->inventory, 1), 25);
  EXPECT_EQ(GetInvItemQty(pc->inventory, 5), 20);
}

}  // namespace
