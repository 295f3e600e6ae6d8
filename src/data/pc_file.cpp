// The character file: one player character record as the text file "pc.dat" (a save or a scenario's template).
#include "data/pc_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include "data/container_entries.h"
#include "data/flag_list_line.h"
#include "data/inventory.h"
#include "data/inventory_entries.h"
#include "data/item_container.h"
#include "data/map_objects.h"
#include "data/pc_morale.h"
#include "data/pc_record.h"
#include "data/pc_resistances.h"
#include "data/point_counter_mods.h"
#include "data/save_folders.h"
#include "data/vehicle_obj_lines.h"
#include "framework/byte_word_lists.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/line_cursor.h"
#include "framework/token_reader.h"
#include "graphics/tile_set.h"

namespace {

// ---- Reading ----

constexpr CLineRules kValueLine{LineBlanks::kBlank};
// A key word longer than any key is no key; its line is skipped like any other.
constexpr int kKeyWordSize = 64;
// The movement-class word of "BDEF:" and "DEF:".
constexpr std::size_t kMoveWordLimit = 511;

// The part of the file the reader is in, set by the last section word seen. It decides which key
// table applies, because one word can mean two things: "INV:" is the vehicle's cargo in the
// character section and the carried list in the inventory section.
enum class Section { kGeneral, kCharacter, kInventory };

// What the key loaders share during one LoadPC call. The pointers are borrowed from the caller and
// the reader, so nothing is freed through them. file is the reader's own handle, which is why
// loaders may use either one. LoadPC has made sure that figure and def are not null.
struct CPCLoad {
  CDataFileReader* reader;
  std::FILE* file;
  CGPC* pc;
  CGCreatureObj* figure;
  CGCreatureDef* def;
  const std::uint16_t* minInvSize;
  // The inventory entry the secondary lines add to.
  CGItemObj* last = nullptr;
};

// Copies the line out of the shared buffer, so a later read cannot change the text while it is
// being parsed. text must stay declared before c: members are initialised in the order of
// declaration, and c is built from text. A line that cannot be read becomes empty text, which
// leaves the fields alone.
struct CValueLine {
  explicit CValueLine(std::FILE* file) : text(ReadLineOpenFile(file) ? GetSharedLineBuffer() : ""), c(text, kValueLine) {}
  std::string text;
  CLineCursor c;
};

// Extracts the class from a pointer to member: for &CGPC::level the type is CGPC. The general form
// has no body, so using it with anything else does not compile.
template <class M>
struct MemberOwner;
template <class T, class C>
struct MemberOwner<T C::*> {
  using type = C;
};


// The field a number of a line goes to: the record's, the figure's or its definition's, by the field's class.
template <auto Field>
auto& FieldOf(CPCLoad& s) {
  using Owner = typename MemberOwner<decltype(Field)>::type;
  // The untaken branches have to be discarded at compile time, since applying a field of one class
  // to an object of an unrelated one would not compile.
  if constexpr (std::is_same_v<Owner, CGPC>) {
    return s.pc->*Field;
  } else if constexpr (std::is_base_of_v<Owner, CGCreatureObj>) {
    // An inherited field has the base as its class even when it is written as
    // &CGCreatureObj::name, hence the test for a base and not for the same class. A base shared by
    // figure and definition would end up here, at the figure.
    return s.figure->*Field;
  } else {
    return s.def->*Field;
  }
}

// One number at the field's width (a byte takes the low byte of a 16-bit number); an array takes one per element.
bool ReadField(CLineCursor& c, std::uint16_t* out) { return c.U16(out); }
bool ReadField(CLineCursor& c, std::int16_t* out) { return c.S16(out); }
bool ReadField(CLineCursor& c, std::int32_t* out) { return c.S32(out); }
bool ReadField(CLineCursor& c, std::uint8_t* out) { return c.U8(out); }
template <class T, std::size_t N>
bool ReadField(CLineCursor& c, T (*out)[N]) {
  // The result for each element is dropped and the array reports true, so a short line is no
  // error: with "SAVES: 3 4" the third element keeps its value.
  for (T& value : *out) ReadField(c, &value);
  return true;
}

// A key whose line holds numbers for the fields, in order; a missing number leaves its field (and those after it)
// as it was.
template <auto... Fields>
int LoadNumbers(CPCLoad& s) {
  // The fold below runs from left to right, so the numbers go to the fields in the order the key
  // table lists them. "HP: 7 12" puts 7 into the figure's hp and 12 into the definition's maxHP,
  // although the two lie in different objects.
  CValueLine line(s.file);
  (ReadField(line.c, &FieldOf<Fields>(s)), ...);
  return 1;
}

// A tile and a movement class given as a terrain keyword or a number.
void ReadTileAndClass(std::FILE* file, std::uint16_t* tile, std::uint16_t* moveClass) {
  CValueLine line(file);
  line.c.U16(tile);
  std::string word;
  // Without a second word the class keeps its value. A word of more than 511 characters is cut to
  // that length before it is parsed.
  if (line.c.Word(&word)) {
    if (word.size() > kMoveWordLimit) word.resize(kMoveWordLimit);
    *moveClass = ParseTerrainKeyword(word.c_str());
  }
}

// Fills the record's own pair, which is kept apart from the pair in the definition that LoadDef
// fills.
int LoadBaseDef(CPCLoad& s) {
  ReadTileAndClass(s.file, &s.pc->baseTile, &s.pc->baseMoveClass);
  return 1;
}

int LoadDef(CPCLoad& s) {
  ReadTileAndClass(s.file, &s.def->tile, &s.def->movement);
  return 1;
}

int LoadPosition(CPCLoad& s) {
  CValueLine line(s.file);
  line.c.U16(&s.pc->mapID);
  line.c.S16(&s.figure->x);
  line.c.S16(&s.figure->y);
  // Starts from kNoFacing, so a line with only three numbers resets the facing, whereas a missing
  // map or coordinate keeps its old value.
  std::uint8_t facing = kNoFacing;
  line.c.U8(&facing);
  s.figure->facing = facing;
  return 1;
}

int LoadName(CPCLoad& s) {
  const char* text = ReadLineOpenFile(s.file);
  if (!text) return 1;
  while (*text == ' ' || *text == '\t') ++text;
  // The rest of the line is the name, so blanks inside it are kept. An empty one leaves the
  // definition's present name in place; only a name that cannot be stored ends the load.
  if (*text && !SetDefName(s.def, text)) {
    PrintMessage("ERROR (LoadPC NAME): Could not keep the name");
    return 0;
  }
  return 1;
}

// These four leave the parsing to the reader of the list concerned and pass its result on, so a 0
// from it ends the whole load.
int LoadMorale(CPCLoad& s) { return LoadPCMoraleOpenFile(s.reader, s.pc); }
int LoadPointMods(CPCLoad& s) { return LoadPCMListOpenFile(s.reader, &s.pc->pointMods); }
int LoadResistances(CPCLoad& s) { return LoadPCResListOpenFile(s.reader, &s.pc->resistances); }
int LoadFlags(CPCLoad& s) { return LoadCreateBListOpenFile(s.file, &s.pc->flags); }


// This line has to come before the cargo, ammo and name lines of the vehicle, which are ignored
// while there is no vehicle object; WriteVehicle keeps that order.
int LoadVehicle(CPCLoad& s) { return LoadVehicleObjLine(s.file, &s.pc->vehicle); }

int LoadCargo(CPCLoad& s) {
  if (!s.pc->vehicle) {
    PrintMessage("ERROR (LoadPC): Could not load vehicle inventory, no vehicle object defined; ignoring");
    // 1 and not 0: cargo without a vehicle costs its own line, not the whole character.
    return 1;
  }
  // Read in full before it takes the place of the present cargo, so a container that cannot be
  // read leaves the vehicle unchanged.
  CContainerPtr cargo = LoadContainerEntries(s.reader);
  if (!cargo) return 0;
  s.pc->vehicle->cargo = std::move(cargo);
  return 1;
}

int LoadVehicleAmmo(CPCLoad& s) {
  if (!s.pc->vehicle) {
    PrintMessage("ERROR (LoadPC): Could not load vehicle readied ammo, no vehicle object defined; ignoring");
    return 1;
  }
  CValueLine line(s.file);
  // A line without a number leaves the ammo as it was.
  line.c.U16(&s.pc->vehicle->ammo);
  return 1;
}

int LoadVehicleName(CPCLoad& s) {
  if (!s.pc->vehicle) {
    PrintMessage("ERROR (LoadPC): Could not load vehicle name, no vehicle object defined; ignoring");
    return 1;
  }
  // A name line without a quoted name leaves the name as it was.
  LoadVehicleNameLine(s.file, s.pc->vehicle);
  return 1;
}

int LoadSpells(CPCLoad& s) {
  std::uint16_t* values = nullptr;
  std::int16_t count = 0;
  if (!ReadSizedWordArray(s.file, &values, &count, kMaxPCSpells + 1)) {
    PrintMessage("ERROR (LoadPC SPELLS): Failed to read list");
    return 0;
  }
  // The values belong to this function until the list takes them over, so the failure path below
  // has to free them by hand.
  CWordArray* spells = new (std::nothrow) CWordArray;
  if (!spells) {
    std::free(values);
    PrintMessage("ERROR (LoadPC SPELLS): Failed to create list object");
    return 0;
  }
  SetWordArrayBuffer(spells, values, count, count);
  // The old list goes only after the new one is complete, so a failure above leaves the record's
  // spells as they were. A second line replaces the first, and deleting null does nothing on the
  // first.
  delete s.pc->spells;
  s.pc->spells = spells;
  return 1;
}

// s.last is handed over by address, so that the lines which follow can be added to the entry read
// last. The inventory object itself must exist already; LoadPC tests that before it opens the
// file.
int LoadInventory(CPCLoad& s) {
  return LoadInventoryList(s.file, s.pc->inventory, &s.last, s.minInvSize);
}

// Adds to the list that an "INV:" line has made, so it cannot come first. An entry without a list
// ends the load, unlike a vehicle line without a vehicle.
int LoadMoreInventory(CPCLoad& s) {
  if (!s.pc->inventory->items) {
    PrintMessage("ERROR (LoadPC): Inventory entries before the inventory list");
    return 0;
  }
  return LoadInventoryEntry(s.file, s.pc->inventory->items.get(), &s.last);
}

// load gives 1 to go on and 0 to end the whole load. Loaders whose numbers are merely missing give
// 1.
struct CPCKeyRow {
  const char* key;
  int (*load)(CPCLoad& s);
};

constexpr CPCKeyRow kGeneralKeys[] = {
    {"BDEF:", LoadBaseDef},
    {"DEF:", LoadDef},
    {"POS:", LoadPosition},
};

// Rows are found by word, so their order here does not bind the order of lines in the file. Within
// a row the order of the fields does matter: it must be the order in which WriteBody prints them.
constexpr CPCKeyRow kCharacterKeys[] = {
    {"NAME:", LoadName},
    {"TYPE:", LoadNumbers<&CGPC::classID, &CGPC::race, &CGPC::gender>},
    {"LVLXP:", LoadNumbers<&CGPC::level, &CGPC::experience>},
    {"ATTRIB:", LoadNumbers<&CGPC::attributes>},
    {"BCSTATS:", LoadNumbers<&CGPC::baseAC, &CGPC::baseAB, &CGPC::baseDiceCount, &CGPC::baseDiceSides,
                             &CGPC::damageBonus>},
    {"CSTATS:", LoadNumbers<&CGCreatureDef::defence, &CGCreatureDef::toHit, &CGCreatureDef::dice>},
    {"RANGE:", LoadNumbers<&CGCreatureDef::range>},
    {"ATTACKDELAY:", LoadNumbers<&CGCreatureDef::attackDelay>},
    {"AREFFECT:", LoadNumbers<&CGCreatureDef::arEffect>},
    {"SAVES:", LoadNumbers<&CGCreatureDef::saves>},
    {"HP:", LoadNumbers<&CGCreatureObj::hp, &CGCreatureDef::maxHP>},
    {"SP:", LoadNumbers<&CGPC::spellPoints, &CGPC::maxSpellPoints>},
    {"CONDITION:", LoadNumbers<&CGCreatureObj::armsParalysed, &CGCreatureObj::legsParalysed,
                               &CGCreatureObj::poisoned, &CGCreatureObj::asleep>},
    {"POISON:", LoadNumbers<&CGCreatureObj::poison>},
    {"EQUIPMENT:", LoadNumbers<&CGPC::weapon, &CGPC::armor, &CGPC::spellItem>},
    {"SHIELD:", LoadNumbers<&CGPC::shield>},
    {"AMMO:", LoadNumbers<&CGPC::ammo>},
    {"AMMORQ:", LoadNumbers<&CGPC::ammoNeeded, &CGPC::ammoLoaded>},
    {"INVWEIGHT:", LoadNumbers<&CGPC::carried, &CGPC::capacity>},
    {"MORALE:", LoadMorale},
    {"POINTCM:", LoadPointMods},
    {"RESIST:", LoadResistances},
    {"FLAGS:", LoadFlags},
    {"VAC:", LoadNumbers<&CGPC::vehicleAC>},  // 65535 reads as -1: not aboard
    {"V:", LoadVehicle},
    {"INV:", LoadCargo},
    {"VAMMO:", LoadVehicleAmmo},
    {"VNAME:", LoadVehicleName},
    {"SPELLS:", LoadSpells},
    {"CDEF:", LoadNumbers<&CGCreatureObj::defID>},
    {"NPCDEF:", LoadNumbers<&CGCreatureObj::npcDefID>},
    {"ID:", LoadNumbers<&CGPC::characterID>},
};

// The secondary lines of an entry are any other word of the section (LoadInventorySecEntries).
constexpr CPCKeyRow kInventoryKeys[] = {
    {"INV:", LoadInventory},
    {"INVEX:", LoadMoreInventory},
};

// The table's length is part of the parameter's type, so a row added to a table is searched
// without a count to keep in step. The whole word must match, its colon and case included.
template <std::size_t N>
const CPCKeyRow* FindKey(const CPCKeyRow (&rows)[N], const char* word) {
  for (const CPCKeyRow& row : rows) {
    if (std::strcmp(row.key, word) == 0) return &row;
  }
  return nullptr;
}

// Only the current section's table is searched. An "HP:" line after the inventory word is
// therefore not the character's hit points but goes to the last inventory entry as a secondary
// line.
const CPCKeyRow* FindSectionKey(Section section, const char* word) {
  switch (section) {
    case Section::kGeneral: return FindKey(kGeneralKeys, word);
    case Section::kCharacter: return FindKey(kCharacterKeys, word);
    case Section::kInventory: return FindKey(kInventoryKeys, word);
  }
  return nullptr;
}

struct CSectionRow {
  const char* word;
  Section section;
};

// WriteBody prints these same constants, so the words written and the words recognised cannot
// drift apart.
constexpr CSectionRow kSections[] = {
    {kPCSectionGeneral, Section::kGeneral},
    {kPCSectionCharacter, Section::kCharacter},
    {kPCSectionInventory, Section::kInventory},
};

const CSectionRow* FindSection(const char* word) {
  for (const CSectionRow& row : kSections) {
    if (std::strcmp(row.word, word) == 0) return &row;
  }
  return nullptr;
}


// ---- Writing ----

using CPCSave = CCheckedLines;

// A sub-list writer's 0 is a refusal (printed, the save goes on) unless the file itself failed.
void SubList(CPCSave& s, int result) {
  if (s.ok && !result && std::ferror(s.file)) s.ok = false;
}

// The name as the reader gives it back: it starts after the blanks and ends at the line end.
std::string SavableName(const char* name) {
  // A null name is saved as an empty one, which LoadName takes as no name given.
  if (!name) return "";
  while (*name == ' ' || *name == '\t') ++name;
  // strcspn counts up to the first line end: "Red\nFox" gives 3, so "Red" is kept. The rest would
  // otherwise be read back as a line of its own, starting with a key word.
  std::string text(name, std::strcspn(name, "\r\n"));
  if (text.size() != std::strlen(name)) PrintMessage("ERROR (SavePC): Name cut at its line end");
  return text;
}

// An empty list counts as none, so its key is left out and not written without entries.
bool HasPointMods(const CGPC* pc) { return pc->pointMods && pc->pointMods->GetHead(); }
bool HasResistances(const CGPC* pc) { return pc->resistances && pc->resistances->head; }

// The vehicle must not be null; WriteBody tests that. Its own line goes first, because the reader
// needs the object before it can take the cargo, ammo and name.
void WriteVehicle(CPCSave& s, const CGVehicleObj* vehicle) {
  SubList(s, SaveVehicleObjLine(s.file, vehicle));
  // A vehicle not yet bound to its definition keeps its cargo: nothing read is lost.
  if (vehicle->cargo && (!vehicle->def || vehicle->def->cargoCapacity != 0)) {
    SubList(s, SaveContainerEntries(s.file, vehicle->cargo.get()));
  }
  if (vehicle->ammo != 0) s.Line("VAMMO: %d", vehicle->ammo);
  if (vehicle->ownName) SubList(s, SaveVehicleNameLine(s.file, vehicle));
}

void WriteSpells(CPCSave& s, const CWordArray* spells) {
  if (!spells || spells->GetCount() < 1) return;
  // A list over the limit is left out whole and not cut. s.ok stays as it is, so the rest of the
  // character is still saved and the save can succeed.
  if (spells->GetCount() > kMaxPCSpells) {
    PrintMessage("ERROR (SavePC): %d known spells, at most %d can be saved; the list is left out",
                 spells->GetCount(), kMaxPCSpells);
    return;
  }
  // The numbers have to follow on the same line, so the key cannot go through Line, which would
  // end it.
  if (s.ok && std::fputs("SPELLS: ", s.file) == EOF) s.ok = false;
  if (s.ok) {
    SubList(s, WriteSizedWordArray(s.file, spells->GetItems(), static_cast<std::int16_t>(spells->GetCount())));
  }
}

// Everything after the header, in the file's order.
void WriteBody(CPCSave& s, const CGPC* pc) {
  const CGCreatureObj* figure = pc->figure;
  const CGCreatureDef* def = figure ? figure->def.get() : nullptr;
  // Let the lines below read a figure and a definition without testing for null; a record that
  // lacks them is saved with the default values. They must live as long as this function, since
  // the two pointers may be set to them.
  const CGCreatureObj noFigure;
  const CGCreatureDef noDef;
  if (!figure) figure = &noFigure;
  if (!def) def = &noDef;

  s.Line("%s", kPCSectionGeneral);
  // Lines must stand under the section whose table knows their key. Moved below the character
  // word, this one would be skipped as unknown on reading.
  s.Line("BDEF: %d %d", pc->baseTile, pc->baseMoveClass);
  s.Line("DEF: %d %d", def->tile, def->movement);
  s.Line("POS: %d %d %d %d", pc->mapID, figure->x, figure->y, figure->facing);
  s.Line("%s", "");

  s.Line("%s", kPCSectionCharacter);
  s.Line("NAME: %s", SavableName(def->name.get()).c_str());
  // The numbers carry no names, so their order is all that the reader has to go by: two swapped
  // arguments here would load into each other's fields.
  s.Line("TYPE: %d %d %d", pc->classID, pc->race, pc->gender);
  s.Line("LVLXP: %d %d", pc->level, pc->experience);
  s.Line("ATTRIB: %d %d %d %d %d %d", pc->attributes[0], pc->attributes[1], pc->attributes[2], pc->attributes[3],
       pc->attributes[4], pc->attributes[5]);
  s.Line("BCSTATS: %d %d %d %d %d", pc->baseAC, pc->baseAB, pc->baseDiceCount, pc->baseDiceSides,
       pc->damageBonus);
  s.Line("CSTATS: %d %d %d %d %d", def->defence, def->toHit, def->dice[0], def->dice[1], def->dice[2]);
  // A value of 0 is shown by leaving the line out. The reader then does not touch the field, so
  // the record given to LoadPC needs 0 there beforehand.
  if (def->range != 0) s.Line("RANGE: %d", def->range);
  if (def->attackDelay != 0) s.Line("ATTACKDELAY: %d", def->attackDelay);
  if (def->arEffect != 0) s.Line("AREFFECT: %d", def->arEffect);
  s.Line("SAVES: %d %d %d", def->saves[0], def->saves[1], def->saves[2]);
  s.Line("HP: %d %d", figure->hp, def->maxHP);
  // Current points are kept even when the maximum is 0, so a save never loses them.
  if (pc->maxSpellPoints != 0 || pc->spellPoints != 0) s.Line("SP: %d %d", pc->spellPoints, pc->maxSpellPoints);
  s.Line("CONDITION: %d %d %d %d", figure->armsParalysed, figure->legsParalysed, figure->poisoned, figure->asleep);
  if (figure->poison != 0) s.Line("POISON: %d", figure->poison);
  s.Line("EQUIPMENT: %d %d %d", pc->weapon, pc->armor, pc->spellItem);
  if (pc->shield != 0) s.Line("SHIELD: %d", pc->shield);
  if (pc->ammo != 0) s.Line("AMMO: %d", pc->ammo);
  s.Line("INVWEIGHT: %d %d", pc->carried, pc->capacity);
  // The sub-list writers print to the file themselves and know nothing of an earlier failure, so
  // s.ok is tested before each call.
  if (s.ok && pc->morale) SubList(s, SavePCMoraleOpenFile(s.file, pc, "MORALE"));
  if (s.ok && HasPointMods(pc)) SubList(s, SavePCMListOpenFile(s.file, pc->pointMods, "POINTCM"));
  if (s.ok && pc->flags) SubList(s, SaveBListOpenFile(s.file, pc->flags, kFlagListKey));
  // Any value but "not aboard" is kept; the reader gives 65535 back as -1.
  if (pc->vehicleAC != kNotAboard) s.Line("VAC: %d", pc->vehicleAC);
  if (pc->ammoNeeded != 0 || pc->ammoLoaded != 0) s.Line("AMMORQ: %d %d", pc->ammoNeeded, pc->ammoLoaded);
  if (s.ok && HasResistances(pc)) SubList(s, SavePCResListOpenFile(s.file, pc->resistances, kPCResKey));
  if (figure->defID != 0) s.Line("CDEF: %d", figure->defID);
  if (figure->npcDefID != 0) s.Line("NPCDEF: %d", figure->npcDefID);
  if (pc->characterID != 0) s.Line("ID: %d", pc->characterID);
  // Has to stay inside the character section, because only there does "INV:" mean the vehicle's
  // cargo.
  if (s.ok && pc->vehicle) WriteVehicle(s, pc->vehicle);
  WriteSpells(s, pc->spells);
  s.Line("%s", "");

  s.Line("%s", kPCSectionInventory);
  // Unlike the sub-lists above, a 0 from the inventory always fails the save, so a file without
  // its items does not replace the one that is there.
  if (s.ok && pc->inventory && !SaveInventoryList(s.file, pc->inventory->items.get())) s.ok = false;
  // The stream's error flag stays set once a write has failed, so this last look also catches
  // failures that no result reported.
  if (s.ok && std::ferror(s.file)) s.ok = false;
}

}  // namespace

int SavePC(const CGPC* pc, const char* path) {
  PrintDebug("Saving PC data");
  if (!pc || !path || !*path) {
    PrintMessage("ERROR (SavePC): Missing parameter(s)");
    return 0;
  }
  // The result of the function decides whether the written file is kept, so every failure while
  // writing has to end up in s.ok.
  return SaveFileReplacing(path, "SavePC", [pc](std::FILE* file) {
    CPCSave s{file};
    s.Line("%s", kPCFileHeader);
    if (!s.ok) {
      PrintMessage("ERROR: Failed to write to character file");
      return false;
    }
    s.Line("%s", "");
    WriteBody(s, pc);
    return s.ok;
  });
}

int SavePCToDefault(const CGPC* pc, std::uint16_t dataSet) {
  char path[kSavePathSize];
  // No file is touched when the path cannot be made.
  if (!GetDefaultPCPath(path, sizeof(path), dataSet)) return 0;
  return SavePC(pc, path);
}

int SavePCToFolder(const CGPC* pc, const char* folder) {
  return SavePC(pc, PCPathInFolder(folder).c_str());
}

// Takes the first word of each line as a section word, else as a key of the current section, else,
// in the inventory section, as a secondary line of the last entry. Values go straight into the
// record, so after a 0 it may be partly changed and should not be used. The caller provides the
// figure, its definition and the inventory. With isSave the file must also reach the inventory
// section; a template may end before it.
int LoadPC(CGPC* pc, const char* path, const std::uint16_t* minInvSize, int isSave) {
  PrintDebug("Loading PC data");
  if (!pc || !pc->figure || !pc->figure->def || !pc->inventory) {
    PrintMessage("ERROR (LoadPC): The record has no figure or inventory");
    return 0;
  }
  CDataFileReader reader;
  if (!path || !reader.Open(path)) {
    PrintMessage("ERROR (LoadPC): Could not open file: %s", path ? path : "");
    return 0;
  }
  std::FILE* file = reader.GetFile();
  if (!file) {
    PrintMessage("ERROR (LoadPC): Could not get file handle");
    return 0;
  }
  CPCLoad s{&reader, file, pc, pc->figure, pc->figure->def.get(), minInvSize};
  // Keys that stand before the first section word are read as general ones.
  Section section = Section::kGeneral;
  bool anyKey = false;
  bool reachedInventory = false;
  char word[kKeyWordSize];
  while (ReadTokenOpenFile(file, word, sizeof(word))) {
    if (const CSectionRow* row = FindSection(word)) {
      section = row->section;
      // Stays true once set, even if another section follows the inventory.
      reachedInventory = reachedInventory || section == Section::kInventory;
    } else if (const CPCKeyRow* key = FindSectionKey(section, word)) {
      anyKey = true;
      if (!key->load(s)) return 0;
    } else if (section == Section::kInventory) {
      if (!LoadInventorySecEntries(word, file, s.last)) return 0;
    }
    SkipLineOpenFile(file);
  }
  // The loop ends in the same way at the end of the file and on a read error; without this test a
  // record read halfway would count as loaded.
  if (std::ferror(file)) {
    PrintMessage("ERROR (LoadPC): Could not read %s", path);
    return 0;
  }
  // Unknown words are skipped silently, so a file of some other sort would otherwise give 1 with
  // nothing read. Section words and secondary inventory lines do not count as keys.
  if (!anyKey) {
    PrintMessage("ERROR (LoadPC): No character data in %s", path);
    return 0;
  }
  if (isSave && !reachedInventory) {
    PrintMessage("ERROR (LoadPC): The save %s ends before its %s section", path, kPCSectionInventory);
    return 0;
  }
  return 1;
}

int LoadPCFromDefault(CGPC* pc, std::uint16_t dataSet, const std::uint16_t* minInvSize) {
  char path[kSavePathSize];
  if (!GetDefaultPCPath(path, sizeof(path), dataSet)) return 0;
  // The final 1 marks the file as a save, so one that was cut off before its inventory is refused.
  return LoadPC(pc, path, minInvSize, 1);
}
