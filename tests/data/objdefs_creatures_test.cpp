// The creature and NPC sections: every keyword against the loaded records, powers and their range lists.
#include <gtest/gtest.h>

#include <string>

#include "objdefs_test_folder.h"

namespace {

using CreaturesTest = ObjDefsTest;

// The first record spreads its fields over four lines and the second keeps them on one, so both
// layouts are read. "CLIST:" declares four slots, of which only 1 and 2 are filled.
const char kCreatures[] =
    "VORANTHIELKOSS DATA V1\n"
    "CLIST: 4\n"
    "C: 1 \"Wolf\" 4 2\n"
    "   LAND HOSTILE 12 3\n"
    "   5 1 6 2\n"
    "   150 7\n"
    "SAVES: 1 2 3\n"
    "RANGE:\n"
    " 4 ignored\n"
    "RANGEFX: RED\n"
    "ATTACKDELAY: 300\n"
    "LOOK: \"A grey wolf.\"\n"
    "VTILE: 9\n"
    "FEARLESS\n"
    "ZOOMRANGED\n"
    "DEFENDER\n"
    "BOARD: 3 4\n"
    "VEHICLE: 5\n"
    "WIND: 258\n"
    "EGROUP: 6\n"
    "EGTREASURE: 7\n"
    "AREFFECT: 8x\n"
    "POWER: \"Howl\" SLEEP 296 5 6 7 8 9\n"
    "POWER-CHECKLOS\n"
    "POWER-IDRANGE: 9 5\n"
    "POWER-IDRANGES: 3 ; 5-9 12 20-15\n"
    "POWER-SAVE: 14\n"
    "POWER-DAMAGE: 1 6 2\n"
    "POWER-RESITEM: 21 2\n"
    "POWER-RID: 3\n"
    "POWER-FX: 11 12\n"
    "POWER-RANGEFX: 4\n"
    "POWER-RIFX: 13 14\n"
    "EPOWER: 15\n"
    "RESISTANCE: 16\n"
    "KILLSCRIPT: 17\n"
    "REFID: 18\n"
    "TYPE: 2 3\n"
    "PLEVEL: 4\n"
    "MOVEEFFECT\n"
    "BOARDTILE\n"
    "C: 2 \"\" 4 0 ALL STATIC 1 -2 0 0 0 0 -5 0\n"
    "POWER-DAMAGE: 2 4 1\n"
    "END\n";

// It returns void because the ASSERT macros need that. A failed one leaves this function but not
// the test that called it.
void CheckCreatures(const CVPList* list) {
  const CGCreatureDef* wolf = GetCreatureDef(list, 1);
  ASSERT_NE(wolf, nullptr);
  EXPECT_STREQ(wolf->name.get(), "Wolf");
  EXPECT_EQ(wolf->id, 1);
  EXPECT_EQ(wolf->tile, 4);
  EXPECT_EQ(wolf->kind, 2);
  // LAND becomes 5 and HOSTILE 3; in the second record ALL becomes 3 and STATIC 2. The words of
  // each field have their own numbering.
  EXPECT_EQ(wolf->movement, 5);
  EXPECT_EQ(wolf->behavior, 3);
  EXPECT_EQ(wolf->maxHP, 12);
  EXPECT_EQ(wolf->defence, 3);
  EXPECT_EQ(wolf->toHit, 5);
  EXPECT_EQ(wolf->dice[0], 1);
  EXPECT_EQ(wolf->dice[1], 6);
  EXPECT_EQ(wolf->dice[2], 2);
  EXPECT_EQ(wolf->experience, 150);
  EXPECT_EQ(wolf->treasure, 7);
  EXPECT_EQ(wolf->saves[0], 1);
  EXPECT_EQ(wolf->saves[2], 3);
  // The number stands on the line after "RANGE:", so values may follow on a later line, and the
  // word behind it is skipped.
  EXPECT_EQ(wolf->range, 4);
  EXPECT_EQ(wolf->rangeFX, 4);
  // The value is kept modulo 256: 300 - 256 = 44. In the same way "WIND: 258" gives 2 and the
  // power's chance of 296 gives 40.
  EXPECT_EQ(wolf->attackDelay, 44);
  EXPECT_STREQ(wolf->look.get(), "A grey wolf.");
  EXPECT_EQ(wolf->vtile, 9);
  EXPECT_EQ(wolf->flags, kCreatureFlagFearless | kCreatureFlagZoomRanged | kCreatureFlagDefender);
  EXPECT_EQ(wolf->boardFlags, kBoardFlagBoard | kBoardFlagVehicle | kBoardFlagBoardTile);
  // "BOARD: 3 4" fills both values and the later "VEHICLE: 5" overwrites the first, so the order
  // of these lines matters, while their flags add up.
  EXPECT_EQ(wolf->boardValues[0], 5);
  EXPECT_EQ(wolf->boardValues[1], 4);
  EXPECT_EQ(wolf->wind, 2);
  EXPECT_EQ(wolf->eGroup, 6);
  EXPECT_EQ(wolf->eGTreasure, 7);
  // Reading stops at the first character that is not a digit, so "8x" gives 8.
  EXPECT_EQ(wolf->arEffect, 8);
  EXPECT_EQ(wolf->ePower, 15);
  EXPECT_EQ(wolf->resistance, 16);
  EXPECT_EQ(wolf->killScript, 17);
  EXPECT_EQ(wolf->refID, 18);
  EXPECT_EQ(wolf->typeValues[0], 2);
  EXPECT_EQ(wolf->typeValues[1], 3);
  EXPECT_EQ(wolf->pLevel, 4);
  EXPECT_EQ(wolf->flags2, kCreatureFlag2MoveEffect);

  const CGPower* p = wolf->power.get();
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->name.get(), "Howl");
  EXPECT_EQ(p->type, 7);
  EXPECT_EQ(p->chance, 40);
  EXPECT_EQ(p->range, 5);
  EXPECT_EQ(p->duration, 6);
  EXPECT_EQ(p->fx[1], 12);  // "POWER-FX:" came after the record line's fifth and sixth numbers
  EXPECT_EQ(p->fx[0], 11);
  EXPECT_EQ(p->checkLOS, 1);
  // The line says 9 5, and the low end is pulled down to the high one. The entries of
  // "POWER-IDRANGES:" go the other way: 20-15 has its high end raised and becomes 20 to 20.
  EXPECT_EQ(p->idLow, 5);
  EXPECT_EQ(p->idHigh, 5);
  ASSERT_EQ(p->rangeCount, 3);
  EXPECT_EQ(p->ranges[0].low, 5);
  EXPECT_EQ(p->ranges[0].high, 9);
  // A single number is a range of one, here 12 to 12.
  EXPECT_EQ(p->ranges[1].low, 12);
  EXPECT_EQ(p->ranges[1].high, 12);
  EXPECT_EQ(p->ranges[2].low, 20);
  EXPECT_EQ(p->ranges[2].high, 20);
  EXPECT_EQ(p->save, 14);
  // The current power carried over to the second record's "POWER-DAMAGE:".
  EXPECT_EQ(p->damage[0], 2);
  EXPECT_EQ(p->damage[1], 4);
  EXPECT_EQ(p->damage[2], 1);
  EXPECT_EQ(p->resItem, 21);
  EXPECT_EQ(p->resItemAmount, 2);
  EXPECT_EQ(p->rid, 3);
  EXPECT_EQ(p->rangeFX, 4);
  EXPECT_EQ(p->riFX[0], 13);
  EXPECT_EQ(p->riFX[1], 14);

  const CGCreatureDef* statue = GetCreatureDef(list, 2);
  ASSERT_NE(statue, nullptr);
  // An empty quoted name is a string of length zero, not a missing name, so the pointer must be
  // set. "<NULL>" is what leaves it unset.
  ASSERT_TRUE(statue->name);
  EXPECT_STREQ(statue->name.get(), "");
  EXPECT_EQ(statue->movement, 3);
  EXPECT_EQ(statue->behavior, 2);
  EXPECT_EQ(statue->defence, -2);
  EXPECT_EQ(statue->experience, -5);
  // "POWER-DAMAGE:" changes the current power and does not make one, so this record has none
  // although the line stands under it.
  EXPECT_FALSE(statue->power);
  EXPECT_EQ(GetCreatureDef(list, 3), nullptr);
}

// The input must have bare line feeds: a text already in CRLF form would get a second carriage
// return on each line.
std::string WithCRLF(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST_F(CreaturesTest, EveryCreatureKeywordFillsItsField) {
  DefListPtr list = Load('C', kCreatures);
  ASSERT_TRUE(list);
  CheckCreatures(list.get());
}

TEST_F(CreaturesTest, TheCRLFTwinLoadsTheSame) {
  DefListPtr list = Load('C', WithCRLF(kCreatures));
  ASSERT_TRUE(list);
  CheckCreatures(list.get());
  EXPECT_EQ(std::string(GetCreatureDef(list.get(), 1)->look.get()).find('\r'), std::string::npos);
}

TEST_F(CreaturesTest, IDRangeEdgeCases) {
  DefListPtr list = Load('C',
                         "CLIST: 3\n"
                         "C: 1 \"A\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "POWER:\n"
                         "POWER-IDRANGE: 5\n"
                         "C: 2 \"B\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "POWER: \"<NULL>\" DAMAGE 10\n"
                         "POWER-IDRANGES: 4 ; 3 0-9 8\n"
                         "C: 3 \"C\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "POWER: \"Spit\" TEST\n"
                         "POWER-IDRANGES: 2\n"
                         "END\n");
  ASSERT_TRUE(list);
  const CGPower* a = GetCreatureDef(list.get(), 1)->power.get();
  ASSERT_NE(a, nullptr);  // an empty "POWER:" line still gives a power
  EXPECT_FALSE(a->name);
  // The missing second number counts as 0 and pulls the low end down with it, so the 5 is lost.
  EXPECT_EQ(a->idLow, 0);
  EXPECT_EQ(a->idHigh, 0);
  const CGPower* b = GetCreatureDef(list.get(), 2)->power.get();
  EXPECT_FALSE(b->name);
  EXPECT_EQ(b->chance, 10);
  ASSERT_EQ(b->rangeCount, 4);  // a low value of 0 ends the words; the rest stay zero
  // Of "3 0-9 8" only the 3 is taken. The 8 after the zero is not reached, though the count stays
  // at the 4 given before the ";".
  EXPECT_EQ(b->ranges[0].low, 3);
  EXPECT_EQ(b->ranges[0].high, 3);
  EXPECT_EQ(b->ranges[1].low, 0);
  EXPECT_EQ(b->ranges[3].high, 0);
  const CGPower* c = GetCreatureDef(list.get(), 3)->power.get();
  EXPECT_EQ(c->type, 15);
  ASSERT_EQ(c->rangeCount, 2);  // no ";": the count stands, with no ranges read
  EXPECT_EQ(c->ranges[1].low, 0);
}

// A count of 0 or none is accepted silently and gives no list; a negative one or one above 65535
// is reported. The twenty-digit number is reported as 1 followed by 18 zeros, so a huge number is
// capped before the check. The count also limits the words: with 1, only 1-2 is kept.
TEST_F(CreaturesTest, MalformedRangeCountsAreRefused) {
  struct Case {
    const char* line;
    int count;
    const char* error;
  };
  const Case cases[] = {
      {"POWER-IDRANGES: 0 ; 1-2", 0, ""},
      {"POWER-IDRANGES: ; 1-2", 0, ""},
      {"POWER-IDRANGES:", 0, ""},
      {"POWER-IDRANGES: -3 ; 1-2", 0, "ERROR (LoadCreateDefs): Invalid range count -3\n"},
      {"POWER-IDRANGES: 65536 ; 1-2", 0, "ERROR (LoadCreateDefs): Invalid range count 65536\n"},
      {"POWER-IDRANGES: 99999999999999999999 ; 1-2", 0,
       "ERROR (LoadCreateDefs): Invalid range count 1000000000000000000\n"},
      {"POWER-IDRANGES: 1 ; 1-2 3-4 5-6 7-8", 1, ""},
      {"POWER-IDRANGES: 65535 ; 1-2", 65535, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string errors;
    DefListPtr list = Load('C',
                           std::string("CLIST: 1\nC: 1 \"A\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\nPOWER: \"P\" DAMAGE\n") +
                               c.line + "\nEND\n",
                           &errors);
    // A refused count costs only the range list; the creature and its power still load.
    ASSERT_TRUE(list);
    const CGPower* p = GetCreatureDef(list.get(), 1)->power.get();
    EXPECT_EQ(p->rangeCount, c.count);
    EXPECT_EQ(p->ranges != nullptr, c.count > 0);
    if (c.count > 0) {
      EXPECT_EQ(p->ranges[0].high, 2);
    }
    EXPECT_EQ(errors, c.error);
  }
}

// Every range list stays alive to the end of the load, so their total is bounded: a few bytes of
// "POWER-IDRANGES:" ask for 65535 ranges, and without the bound the 20000 powers below would take 5 GB.
TEST_F(CreaturesTest, TheRangesOfOneSectionAreBounded) {
  const std::string head = "CLIST: 1\nC: 1 \"A\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n";
  auto repeat = [](int n, const std::string& text) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
  };
  // Each "POWER:" replaces the creature's previous power, yet the lists of replaced powers still
  // count, so n powers ask for n * count ranges.
  auto powers = [&](int n, int count) {
    return repeat(n, "POWER:\nPOWER-IDRANGES: " + std::to_string(count) + " ; 1-2\n");
  };
  // The division rounds down and rest takes the remainder, so together they meet the bound
  // exactly. With a bound of 200000, for example, full would be 3 and rest 200000 - 196605 = 3395.
  const int full = kMaxDefRanges / 65535;  // powers of 65535 ranges that fit
  const int rest = kMaxDefRanges - full * 65535;
  struct Case {
    const char* what;
    std::string body;
    bool loads;
  };
  // In the replaced-list case, full + 5 lists would pass the bound if they were added up, so a
  // successful load shows that a replaced list is taken off the total. The last case asks for
  // 20000 * 65535 = 1310700000 ranges.
  const Case cases[] = {
      {"exactly the bound", powers(full, 65535) + powers(1, rest), true},
      {"one range more", powers(full, 65535) + powers(1, rest + 1), false},
      // A list that replaces the power's own earlier list frees it: only the last one counts.
      {"one power's list replaced", "POWER:\n" + repeat(full + 5, "POWER-IDRANGES: 65535 ; 1-2\n"), true},
      {"a small file asking for gigabytes", powers(20000, 65535), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string errors;
    DefListPtr list = Load('C', head + c.body + "END\n", &errors);
    // Passing the bound fails the whole load, unlike a refused count, which only drops one list.
    EXPECT_EQ(static_cast<bool>(list), c.loads);
    const std::string error = "ERROR (LoadCreateDefs): More than " + std::to_string(kMaxDefRanges) +
                              " ID ranges in one section\n";
    EXPECT_EQ(errors, c.loads ? "" : error);
  }
}

// Powers of several kinds, replaced powers and a second range list on one power: nothing leaks or is freed
// twice (the sanitizer run checks).
TEST_F(CreaturesTest, MixedPowerKindsAndReplacedPowersAreFreedSoundly) {
  // ID 5 lies outside the two declared slots, so no record in the list owns the power "Orphan".
  // That power and the replaced "Script" must still be freed, along with their range lists.
  DefListPtr list = Load('C',
                         "CLIST: 2\n"
                         "C: 1 \"A\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "POWER: \"Script\" SCRIPT 50\n"
                         "POWER-IDRANGES: 2 ; 1-2 3-4\n"
                         "POWER-IDRANGES: 3 ; 5-6\n"
                         "POWER: \"Second\" DAMAGE 20\n"
                         "POWER-IDRANGES: 1 ; 7-8\n"
                         "C: 5 \"Out of range\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "POWER: \"Orphan\" SCRIPT 5\n"
                         "POWER-IDRANGES: 2 ; 9\n"
                         "C: 2 \"B\" 4 0 LAND HOSTILE 1 1 1 1 1 0 1 0\n"
                         "POWER-RID: 7\n"
                         "END\n");
  ASSERT_TRUE(list);
  const CGPower* p = GetCreatureDef(list.get(), 1)->power.get();
  EXPECT_STREQ(p->name.get(), "Second");
  // The lists of "Script" do not pass to the power that replaced it: the 1 is the count of the new
  // power's own list.
  EXPECT_EQ(p->rangeCount, 1);
  EXPECT_FALSE(GetCreatureDef(list.get(), 2)->power);
}

const char kNPCs[] =
    "NLIST: 3\n"
    "N: 1 \"Mara\" MERCHANT 2 \"Welcome to the inn.\"\n"
    "LOOK: \"The innkeeper.\"\n"
    "OFFER: ITEM 5 2 10 300 7 \"Thank you.\" \"<NULL>\"\n"
    "OFFERONCE: 8\n"
    "GIVE: FLAG 3 1 9 4 \"Take this.\" \"Not now.\"\n"
    "CCONV: 12\n"
    "ANCHOR: 259\n"
    "NOCHECKREP\n"
    "COMBATTALK\n"
    "NOCOMBAT\n"
    "HIDENAME\n"
    "NOSETMET\n"
    "N: 2 \"<NULL>\" 5 0 \"<NULL>\"\n"
    "OFFERONCE: 9\n"
    "GIVE: XHP 1 -20\n"
    "N: 3 \"Tor\"\n"
    "END\n";

TEST_F(CreaturesTest, EveryNPCKeywordFillsItsField) {
  // Both forms of line ending go through the same checks, so a carriage return left at the end of
  // a quoted text would fail the comparisons.
  for (const std::string& text : {std::string(kNPCs), WithCRLF(kNPCs)}) {
    DefListPtr list = Load('N', text);
    ASSERT_TRUE(list);
    const CGNPCDef* mara = GetNPCDef(list.get(), 1);
    ASSERT_NE(mara, nullptr);
    EXPECT_STREQ(mara->name.get(), "Mara");
    // MERCHANT becomes 12, while the second record gives its behaviour as the plain number 5: the
    // field takes either form.
    EXPECT_EQ(mara->behavior, 12);
    EXPECT_EQ(mara->store, 2);
    EXPECT_STREQ(mara->talk.get(), "Welcome to the inn.");
    EXPECT_STREQ(mara->look.get(), "The innkeeper.");
    ASSERT_TRUE(mara->offer);
    EXPECT_EQ(mara->offer->kind, 1);
    EXPECT_EQ(mara->offer->resultID, 5);
    EXPECT_EQ(mara->offer->amount, 2);
    EXPECT_EQ(mara->offer->minGold, 10);
    // Kept modulo 256 like the creature bytes: 300 gives 44, and "ANCHOR: 259" gives 3.
    EXPECT_EQ(mara->offer->chance, 44);
    EXPECT_EQ(mara->offer->requiredFlag, 7);
    EXPECT_STREQ(mara->offer->acceptText.get(), "Thank you.");
    EXPECT_FALSE(mara->offer->refuseText);
    EXPECT_EQ(mara->offer->onceFlag, 9);  // the later "OFFERONCE:" reached the current offer
    ASSERT_TRUE(mara->give);
    // The order of numbers differs from "OFFER:". After the kind come result, amount, given flag
    // and required flag, whereas an offer has minimum gold and chance between amount and required
    // flag.
    EXPECT_EQ(mara->give->kind, 4);
    EXPECT_EQ(mara->give->resultID, 3);
    EXPECT_EQ(mara->give->amount, 1);
    EXPECT_EQ(mara->give->givenFlag, 9);
    EXPECT_EQ(mara->give->requiredFlag, 4);
    EXPECT_STREQ(mara->give->giveText.get(), "Take this.");
    EXPECT_STREQ(mara->give->refuseText.get(), "Not now.");
    EXPECT_EQ(mara->conversation, 12);
    EXPECT_EQ(mara->anchor, 3);
    // 31 is 1 + 2 + 4 + 8 + 16: the five flag keywords each set a bit of their own.
    EXPECT_EQ(mara->npcFlags, 31);
    const CGNPCDef* nameless = GetNPCDef(list.get(), 2);
    EXPECT_FALSE(nameless->name);
    EXPECT_FALSE(nameless->talk);
    EXPECT_EQ(nameless->behavior, 5);
    ASSERT_TRUE(nameless->give);
    // The amount may be negative. The line ends after it, which leaves the two texts unset.
    EXPECT_EQ(nameless->give->amount, -20);
    EXPECT_FALSE(nameless->give->giveText);
    EXPECT_STREQ(GetNPCDef(list.get(), 3)->name.get(), "Tor");
    EXPECT_FALSE(GetNPCDef(list.get(), 3)->talk);
  }
}

// The second "N: 1" takes the slot of the first, but "OFFERONCE:" still writes to the first
// record's offer. That offer must therefore outlive its record during the load; freeing it at the
// replacement would make the later line write to freed memory.
TEST_F(CreaturesTest, AReplacedOfferStaysCurrentThroughADuplicateID) {
  DefListPtr list = Load('N',
                         "NLIST: 1\n"
                         "N: 1 \"A\" NONE 0 \"\"\n"
                         "OFFER: ITEM 1 1 1 0 0 \"a\" \"b\"\n"
                         "OFFER: FLAG 2 2 2 0 0 \"c\" \"d\"\n"
                         "N: 1 \"B\" NONE 0 \"\"\n"
                         "OFFERONCE: 4\n"
                         "END\n");
  ASSERT_TRUE(list);
  EXPECT_STREQ(GetNPCDef(list.get(), 1)->name.get(), "B");
  // The new record starts without an offer, and "OFFERONCE: 4" neither makes one nor moves the old
  // one over.
  EXPECT_FALSE(GetNPCDef(list.get(), 1)->offer);
}

}  // namespace
