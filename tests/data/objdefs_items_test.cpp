// The location, vehicle and item sections: every keyword against the loaded records, and their edge cases.
#include <gtest/gtest.h>

#include <string>

#include "objdefs_test_folder.h"

namespace {

using ItemsTest = ObjDefsTest;

// Load writes the text as the definitions file in a fresh folder, reads back one section, and the
// test compares the resulting records with the words that went in. Keyword lines belong to the
// latest record line above them, so everything from LOOK to AMESSAGEDARK fills location 1, and the
// second L line starts a record of its own.
TEST_F(ItemsTest, EveryLocationKeywordFillsItsField) {
  DefListPtr list = Load('L',
                         "LLIST: 2\n"
                         "L: 1 \"Brell\" 3 UPDOWN ENTER 263\n"
                         "ENTER\n"
                         "LOOK: \"A small town.\"\n"
                         "VTILE: 5\n"
                         "LSOUND: 1 2\n"
                         "LFX: 3 4\n"
                         "BMESSAGE: \"Entering.\"\n"
                         "AMESSAGE: \"Left.\"\n"
                         "VEHICLES\n"
                         "WAIT: 6\n"
                         "CBUFFERING\n"
                         "NOBASETILE\n"
                         "AMESSAGEDARK\n"
                         "L: 2 \"Sign\" 3 SIGN\n"
                         "END\n");
  // An ASSERT ends the test here, since the lookups below need a list to work on.
  ASSERT_TRUE(list);
  const CGLocationDef* town = GetLocationDef(list.get(), 1);
  ASSERT_NE(town, nullptr);
  EXPECT_STREQ(town->name.get(), "Brell");
  EXPECT_EQ(town->tile, 3);
  EXPECT_EQ(town->kind, 5);
  EXPECT_EQ(town->linkType, 2);
  // The link value keeps the low eight bits of its number: 263 - 256 = 7.
  EXPECT_EQ(town->linkValue, 7);
  // 15 is the four lowest bits set together. ENTER, VEHICLES, NOBASETILE and AMESSAGEDARK are the
  // lines without a value that no other field accounts for, while CBUFFERING shows up in
  // buffering. ENTER has two uses: on the L line it is the link word, on a line of its own a
  // keyword.
  EXPECT_EQ(town->locFlags, 15);
  EXPECT_STREQ(town->look.get(), "A small town.");
  EXPECT_EQ(town->vtile, 5);
  EXPECT_EQ(town->sound[1], 2);
  EXPECT_EQ(town->fx[0], 3);
  EXPECT_STREQ(town->beforeMessage.get(), "Entering.");
  EXPECT_STREQ(town->afterMessage.get(), "Left.");
  EXPECT_EQ(town->wait, 6);
  EXPECT_EQ(town->buffering, 1);
  const CGLocationDef* sign = GetLocationDef(list.get(), 2);
  EXPECT_EQ(sign->kind, 6);
  // The sign's line ends after its kind word, so the link type stays 0.
  EXPECT_EQ(sign->linkType, 0);
}

// Cargo space and a portable item exclude each other, and whichever keyword comes second is
// refused. The boat names its cargo first and loses ITEMDEF; the canoe names its item first and
// loses CARGOCAP. Neither error ends the load.
TEST_F(ItemsTest, VehiclesAndTheCargoPortableConflictInBothOrders) {
  std::string errors;
  DefListPtr list = Load('V',
                         "VLIST: 2\n"
                         "V: 1 \"Boat\" 2 1 WATER 1.5 3\n"
                         "LOOK: \"A boat.\"\n"
                         "VTILE: 4\n"
                         "VLTERRAIN: 6\n"
                         "VSOUND: 7 8\n"
                         "ITEMS: 1 2 3\n"
                         "CARGOCAP: 5000\n"
                         "ITEMDEF: 9\n"
                         "HP: 40\n"
                         "AC: 5\n"
                         "WIND: 2\n"
                         "TYPE: 3\n"
                         "V: 2 \"Canoe\" 2 1 WATER inf 1\n"
                         "ITEMDEF: 9\n"
                         "CARGOCAP: 100\n"
                         "END\n",
                         &errors);
  ASSERT_TRUE(list);
  // The messages come in file order, the boat's before the canoe's, and their wording tells which
  // of the two keywords was refused.
  EXPECT_EQ(errors,
            "ERROR (LoadCreateDefs): A vehicle that holds cargo may not be portable\n"
            "ERROR (LoadCreateDefs): A portable vehicle may not hold cargo\n");
  const CGVehicleDef* boat = GetVehicleDef(list.get(), 1);
  EXPECT_STREQ(boat->name.get(), "Boat");
  EXPECT_EQ(boat->kind, 1);
  EXPECT_EQ(boat->movement, 6);
  EXPECT_FLOAT_EQ(boat->speed, 1.5f);
  EXPECT_EQ(boat->value, 3);
  EXPECT_STREQ(boat->look.get(), "A boat.");
  EXPECT_EQ(boat->vtile, 4);
  EXPECT_EQ(boat->terrain, 6);
  EXPECT_EQ(boat->sounds[1], 8);
  EXPECT_EQ(boat->items[2], 3);
  EXPECT_EQ(boat->cargoCapacity, 5000);
  // ITEMDEF: 9 came after CARGOCAP: 5000, so it left no trace here. The HP, AC, WIND and TYPE
  // lines after it still reach the boat.
  EXPECT_EQ(boat->portableItem, 0);
  EXPECT_EQ(boat->hp, 40);
  EXPECT_EQ(boat->defence, 5);
  EXPECT_EQ(boat->wind, 2);
  EXPECT_EQ(boat->vehicleType, 3);
  const CGVehicleDef* canoe = GetVehicleDef(list.get(), 2);
  EXPECT_EQ(canoe->portableItem, 9);
  EXPECT_EQ(canoe->cargoCapacity, 0);
  EXPECT_FLOAT_EQ(canoe->speed, 1.0f);  // no finite speed: the value stays, and reading stops
  // The V line of the canoe ends in 1, but that number stands behind the unreadable speed and is
  // not taken.
  EXPECT_EQ(canoe->value, 0);
  // The canoe has no AC line, so this is what a record holds without one: 65535, the largest
  // 16-bit number, and not 0.
  EXPECT_EQ(canoe->defence, 65535);
}

// One text with eight items, each showing a different group of keywords. The order of lines
// matters: AMMO follows WEAPON, SHIELD follows ARMOR, and the ring repeats RES and CHARGES to show
// what a second line does. A new keyword line must stay under the item whose fields the test
// checks.
const char kItems[] =
    "ILIST: 8\n"
    "I: 1 \"Gold\" 1 CURRENCY 0\n"
    "CORE\n"
    "I: 2 \"Sword\" 1 WEAPON 5\n"
    "WEAPON: 1 2 3 4 5 262\n"
    "2H\n"
    "NDMULT: 150\n"
    "RANGEFX: 3\n"
    "ISOUND: 1 2\n"
    "I: 3 \"Arrow\" 1 WEAPON 250m\n"
    "WEAPON: 1 1 1 1 1\n"
    "AMMO: 2\n"
    "I: 4 \"Scroll\" 1 SCROLLX 2.5\n"
    "SPELL: DAMAGE 1 2 -3 4 5 99\n"
    "SPM: 1 2 3 -PURE\n"
    "SPPOWER: 7\n"
    "I: 5 \"Chest\" 1 ICONTAINER 20\n"
    "GET: 1\n"
    "CAPACITY: 30000\n"
    "SECURITY: SAFE\n"
    "I: 6 \"Ring\" 1 TOOL 0m\n"
    "RES: G12 CHANCE 40 REPITEM 7\n"
    "RES: 5\n"
    "USECHARGES: 3\n"
    "CHARGES: 9\n"
    "CHARGES:\n"
    "MAX: 10\n"
    "POWER: 4\n"
    "TYPE: 2\n"
    "BPARAM: 3\n"
    "NODARK\n"
    "HIDDEN\n"
    "COVERUSE\n"
    "IMESSAGE: \"It glows.\"\n"
    "TREASURE: 4\n"
    "EFFECT: 5\n"
    "REFID: 6\n"
    "ISCRIPT: 7\n"
    "GSCRIPT: 8\n"
    "LOOK: \"A ring.\"\n"
    "VTILE: 11\n"
    "I: 7 \"Buckler\" 1 ARMOR 5\n"
    "ARMOR: 3\n"
    "SHIELD: 2\n"
    "AMMOTYPE: 4\n"
    "GET: 0\n"
    "I: 8 \"Raft\" 1 VEHICLE 0\n"
    "VEHICLE: 1\n"
    "END\n";

TEST_F(ItemsTest, EveryItemKeywordFillsItsField) {
  std::string errors;
  DefListPtr list = Load('I', kItems, &errors);
  ASSERT_TRUE(list);
  // The whole text gives just this one message, caused by GET: 1 on the chest; the repeated and
  // empty lines of the ring pass silently.
  EXPECT_EQ(errors, "ERROR (LoadCreateDefs): GET must be 0 for an interactive container, resetting\n");
  const CGItemDef* gold = GetItemDef(list.get(), 1);
  EXPECT_EQ(gold->kind, 1);
  // No GET line is given for the gold, so the get flag is on from the start and GET: 0 is needed
  // to remove it.
  EXPECT_EQ(gold->itemFlags, kItemFlagGet | kItemFlagCore);
  const CGItemDef* sword = GetItemDef(list.get(), 2);
  EXPECT_EQ(sword->weight, 5000u);
  EXPECT_EQ(sword->itemFlags, kItemFlagGet | kItemFlagWeapon | kItemFlagTwoHanded);
  EXPECT_EQ(sword->weapon[0], 1);
  EXPECT_EQ(sword->weapon[4], 5);
  // The sixth weapon number is kept apart from the first five and holds eight bits: 262 - 256 = 6.
  EXPECT_EQ(sword->weapon6, 6);
  EXPECT_EQ(sword->damageMultiplier, 150);
  EXPECT_EQ(sword->rangeFX, 3);
  EXPECT_EQ(sword->sounds[1], 2);
  const CGItemDef* arrow = GetItemDef(list.get(), 3);
  EXPECT_EQ(arrow->weight, 250u);
  EXPECT_EQ(arrow->kind, 9);
  // The arrow has the same kind word and WEAPON keyword as the sword, but its AMMO line turns it
  // into kind 9, without the weapon flag.
  EXPECT_EQ(arrow->itemFlags & kItemFlagWeapon, 0);
  EXPECT_EQ(arrow->ammoType, 2);
  EXPECT_EQ(arrow->weapon6, 0);
  const CGItemDef* scroll = GetItemDef(list.get(), 4);
  // The fraction is dropped before the scaling: 2.5 becomes 2, and 2 * 1000 = 2000.
  EXPECT_EQ(scroll->weight, 2000u);
  EXPECT_EQ(scroll->kind, 10);
  ASSERT_TRUE(scroll->spell);
  EXPECT_EQ(scroll->spell->effect, 7);
  // The numbers after the effect word fill d, e, a, b and c in that order, not alphabetically. The
  // surplus 99 reaches none of them.
  EXPECT_EQ(scroll->spell->d, 1);
  EXPECT_EQ(scroll->spell->e, 2);
  EXPECT_EQ(scroll->spell->a, -3);
  EXPECT_EQ(scroll->spell->b, 4);
  EXPECT_EQ(scroll->spell->c, 5);
  EXPECT_EQ(scroll->spell->spm[2], 3);
  EXPECT_EQ(scroll->spell->pure, 1);
  EXPECT_EQ(scroll->power, 7);
  const CGItemDef* chest = GetItemDef(list.get(), 5);
  EXPECT_EQ(chest->kind, 16);
  // The error about GET is followed by a reset, so the chest ends without the get flag although
  // its line asked for it.
  EXPECT_EQ(chest->itemFlags & kItemFlagGet, 0);
  EXPECT_EQ(chest->capacity, 30000);
  EXPECT_EQ(chest->security, 101);
  const CGItemDef* ring = GetItemDef(list.get(), 6);
  EXPECT_EQ(ring->weight, 0u);
  ASSERT_TRUE(ring->res);
  EXPECT_EQ(ring->itemFlags & kItemFlagResistance, kItemFlagResistance);
  EXPECT_EQ(ring->res->flags, kItemResGroupFlag);
  // The later line RES: 5 does not replace the first resistance: ID 12, its group flag, chance and
  // replacement item all stay.
  EXPECT_EQ(ring->res->resistanceID, 12);
  EXPECT_EQ(ring->res->chance, 40);
  EXPECT_EQ(ring->res->replacementItem, 7);
  // USECHARGES sets useCharges on the item; the charges of the resistance come only from UCHARGES
  // on the RES line, which is missing here.
  EXPECT_EQ(ring->res->chargesUsed, 0);
  EXPECT_EQ(ring->useCharges, 3);
  // The empty CHARGES: line after CHARGES: 9 leaves the 9 in place.
  EXPECT_EQ(ring->charges, 9);
  EXPECT_EQ(ring->maximum, 10u);
  EXPECT_EQ(ring->power, 4);
  EXPECT_EQ(ring->subtype, 2);
  EXPECT_EQ(ring->param, 3);
  EXPECT_EQ(ring->itemFlags & (kItemFlagNoDark | kItemFlagHidden), kItemFlagNoDark | kItemFlagHidden);
  EXPECT_EQ(ring->itemFlags2, kItemFlag2CoverUse);
  EXPECT_STREQ(ring->message.get(), "It glows.");
  EXPECT_EQ(ring->treasure, 4);
  EXPECT_EQ(ring->effect, 5);
  EXPECT_EQ(ring->refID, 6);
  EXPECT_EQ(ring->itemScript, 7);
  EXPECT_EQ(ring->getScript, 8);
  EXPECT_STREQ(ring->look.get(), "A ring.");
  EXPECT_EQ(ring->vtile, 11);
  const CGItemDef* buckler = GetItemDef(list.get(), 7);
  EXPECT_EQ(buckler->kind, 8);
  // ARMOR: 3 and SHIELD: 2 write the same field, so the later line decides.
  EXPECT_EQ(buckler->defence, 2);
  // An exact comparison, to show that GET: 0 took away the flag items start with and left only the
  // armor flag.
  EXPECT_EQ(buckler->itemFlags, kItemFlagArmor);
  EXPECT_EQ(buckler->ammoType, 4);
  const CGItemDef* raft = GetItemDef(list.get(), 8);
  // VEHICLE stores its number in refID, the field that REFID fills for the ring.
  EXPECT_EQ(raft->refID, 1);
  // The raft has no MAX line and still ends with a maximum of 1.
  EXPECT_EQ(raft->maximum, 1u);
}

// A plain number counts in thousands and a small m suffix takes it as it is. Each word gets a file
// of its own, so one bad case cannot disturb the next.
TEST_F(ItemsTest, WeightWords) {
  struct Case {
    const char* word;
    std::uint32_t weight;
  };
  // The number is cut to 16 bits before it is scaled: 65536m wraps to 0, and -1 becomes 65535,
  // which times 1000 is 65535000. That product needs the 32-bit weight field. A capital M is no
  // suffix, other trailing letters are ignored, and a missing or unreadable number gives 0.
  const Case cases[] = {{"5", 5000},     {"250m", 250},   {"2.5", 2000},      {"7M", 7000},
                        {"", 0},         {"heavy", 0},    {"65535", 65535000}, {"65536m", 0},
                        {"-1", 65535000}, {"12kg", 12000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    DefListPtr list = Load('I', std::string("ILIST: 1\nI: 1 \"Thing\" 1 TOOL ") + c.word + "\nEND\n");
    ASSERT_TRUE(list);
    EXPECT_EQ(GetItemDef(list.get(), 1)->weight, c.weight);
  }
}

// The stone comes before any SPELL line, so its spell keywords have nothing to act on and are
// skipped without ending the load. Staff then replaces Wand under ID 2, while Wand's last spell
// stays the current one. The SPM lines below Staff and Orb therefore must not give those items a
// spell, and the replaced record has to live on while they are read.
TEST_F(ItemsTest, SpellKeywordsNeedASpellAndReplacedSpellsStayCurrent) {
  DefListPtr list = Load('I',
                         "ILIST: 3\n"
                         "I: 1 \"Stone\" 1 TOOL 1\n"
                         "SPM: 1 2 3 -PURE\n"
                         "SPPOWER: 5\n"
                         "I: 2 \"Wand\" 1 TOOL 1\n"
                         "SPELL: LIGHT 1 1 1 1 1\n"
                         "SPELL: KILL 2 2 2 2 2\n"
                         "I: 2 \"Staff\" 1 TOOL 1\n"
                         "SPM: 4 5 6\n"
                         "I: 3 \"Orb\" 1 TOOL 1\n"
                         "SPM: 7 8 9 PURE\n"
                         "END\n");
  ASSERT_TRUE(list);
  const CGItemDef* stone = GetItemDef(list.get(), 1);
  // SPPOWER: 5 is dropped too, although power is a field of the item and not of the spell.
  EXPECT_EQ(stone->power, 0);
  EXPECT_FALSE(stone->spell);
  EXPECT_STREQ(GetItemDef(list.get(), 2)->name.get(), "Staff");
  EXPECT_FALSE(GetItemDef(list.get(), 2)->spell);
  EXPECT_FALSE(GetItemDef(list.get(), 3)->spell);
}

// Three shapes of the RES line: an ID with option words, nothing at all, and a bare group letter.
TEST_F(ItemsTest, ResistanceRecordsAndTheirWords) {
  DefListPtr list = Load('I',
                         "ILIST: 3\n"
                         "I: 1 \"Amulet\" 1 TOOL 0\n"
                         "RES: 9 UCHARGES 2 SOMETHING CHANCE\n"
                         "I: 2 \"Charm\" 1 TOOL 0\n"
                         "RES:\n"
                         "I: 3 \"Ward\" 1 TOOL 0\n"
                         "RES: G\n"
                         "END\n");
  ASSERT_TRUE(list);
  const CGItemDef* amulet = GetItemDef(list.get(), 1);
  ASSERT_TRUE(amulet->res);
  EXPECT_EQ(amulet->res->flags, 0);
  EXPECT_EQ(amulet->res->resistanceID, 9);
  EXPECT_EQ(amulet->res->chargesUsed, 2);
  // CHANCE is the last word and has no number, so the chance is 100. The unknown word SOMETHING
  // before it is passed over.
  EXPECT_EQ(amulet->res->chance, 100);
  // An empty RES line makes no record and sets no flag, so the flag and the pointer agree.
  EXPECT_FALSE(GetItemDef(list.get(), 2)->res);
  EXPECT_EQ(GetItemDef(list.get(), 2)->itemFlags & kItemFlagResistance, 0);
  const CGItemDef* ward = GetItemDef(list.get(), 3);
  ASSERT_TRUE(ward->res);
  EXPECT_EQ(ward->res->flags, kItemResGroupFlag);
  // G without digits still makes a group record, with ID 0.
  EXPECT_EQ(ward->res->resistanceID, 0);
}

}  // namespace
