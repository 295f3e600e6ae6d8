// The creature and NPC sections of the object definitions file: their keywords and what each one does.
#include <cstring>
#include <new>

#include "data/keyword_tables.h"
#include "data/objdefs_power_keywords.h"
#include "data/objdefs_reader.h"
#include "framework/console.h"
#include "framework/token_reader.h"
#include "graphics/tile_set.h"

namespace {

using K = KeywordOutcome;
using N = KeywordNeed;

// Turns the keyword lines of the creature and NPC sections into definition records. Two tables
// pair each keyword with a handler, a number passed to it and what must already be current when it
// runs. "C:" and "N:" build a new record and hand it to the reader; the other handlers fill in the
// reader's current record. "POWER:" and "OFFER:" also set a current power or offer, which later
// lines such as "POWER-IDRANGES:" and "OFFERONCE:" change, so the order of lines in the data
// matters. Handlers use the current record, power or offer without a null check, so the table's
// need column has to be right.
CGCreatureDef* Creature(CObjDefsReader& r) { return r.Current<CGCreatureDef>(); }
CGNPCDef* NPC(CObjDefsReader& r) { return r.Current<CGNPCDef>(); }

// ---- creatures ----

// The values after the ID: name, tile, kind; movement, behaviour, hit points, defence; to-hit and dice;
// experience and treasure. Reading stops at the first value that is missing.
void ReadCreatureValues(CObjDefsReader& r, CGCreatureDef* def) {
  std::string text;
  if (!r.StreamQuoted(&text)) return;
  SetDefName(def, text.c_str());
  // Values are stored as they are read, so a record cut short keeps those before the gap and the
  // defaults after it.
  if (!r.StreamU16(&def->tile) || !r.StreamU16(&def->kind) || !r.StreamWord(&text)) return;
  def->movement = ParseTerrainKeyword(text.c_str());
  if (!r.StreamWord(&text)) return;
  def->behavior = ParseBehavior(text.c_str());
  std::uint16_t defence = 0;
  if (!r.StreamU16(&def->maxHP) || !r.StreamU16(&defence)) return;
  // Read as an unsigned 16-bit number and reinterpreted as signed, so 65535 is stored as -1.
  def->defence = static_cast<std::int16_t>(defence);
  if (!r.StreamU16(&def->toHit) || !r.StreamU16(&def->dice[0]) || !r.StreamU16(&def->dice[1]) ||
      !r.StreamU16(&def->dice[2])) {
    return;
  }
  std::int64_t experience = 0;
  if (!r.StreamNumber(&experience)) return;
  def->experience = ToS32(experience);
  // The last value, so its result needs no test: when it is missing there is nothing left to skip.
  r.StreamU16(&def->treasure);
}

K CreatureRecord(CObjDefsReader& r, int) {
  std::unique_ptr<CGCreatureDef> def(new (std::nothrow) CGCreatureDef());
  if (!def) return K::kFail;
  CGCreatureDef* creature = def.get();
  const bool idRead = r.StreamU16(&creature->id);
  // Without an ID the remaining values are not read, yet the record still goes to AddRecord, which
  // is told through idRead that the ID is missing.
  if (idRead) ReadCreatureValues(r, creature);
  return r.AddRecord(std::move(def), idRead, "creature");
}

K CreatureSaves(CObjDefsReader& r, int) {
  CGCreatureDef* d = Creature(r);
  return ReadLineValues(r, &d->saves[0], &d->saves[1], &d->saves[2]);
}

K CreatureRange(CObjDefsReader& r, int) { return r.StreamU16(&Creature(r)->range) ? K::kHandled : K::kNoEffect; }

K CreatureRangeFX(CObjDefsReader& r, int) {
  std::string word;
  if (!r.StreamWord(&word)) return K::kNoEffect;
  Creature(r)->rangeFX = ParseFXColor(word.c_str());
  return K::kHandled;
}

K CreatureAttackDelay(CObjDefsReader& r, int) {
  std::uint16_t value = 0;
  if (!r.StreamU16(&value)) return K::kNoEffect;
  // Only the low 8 bits are kept: 300 is stored as 44.
  Creature(r)->attackDelay = static_cast<std::uint8_t>(value);
  return K::kHandled;
}

// One handler serves several keywords, as the number in the keyword's table row says which flag
// bit is meant. The two handlers below work the same way on other fields.
constexpr KeywordHandler CreatureFlag = SetRecordFlag<CGCreatureDef, &CGCreatureDef::flags>;

constexpr KeywordHandler CreatureFlag2 = SetRecordFlag<CGCreatureDef, &CGCreatureDef::flags2>;

constexpr KeywordHandler CreatureBoardFlag = SetRecordFlag<CGCreatureDef, &CGCreatureDef::boardFlags>;

K CreatureBoard(CObjDefsReader& r, int) {
  CGCreatureDef* d = Creature(r);
  // The flag is set only after the values were read, so a line without values does not mark the
  // creature as a board.
  if (ReadLineValues(r, &d->boardValues[0], &d->boardValues[1]) == K::kNoEffect) return K::kNoEffect;
  return CreatureBoardFlag(r, kBoardFlagBoard);
}

K CreatureVehicle(CObjDefsReader& r, int) {
  // Shares boardValues[0] with "BOARD:", so when a creature has both lines the later one decides
  // that value.
  if (ReadLineValues(r, &Creature(r)->boardValues[0]) == K::kNoEffect) return K::kNoEffect;
  return CreatureBoardFlag(r, kBoardFlagVehicle);
}

K CreatureWind(CObjDefsReader& r, int) { return ReadLineValues(r, &Creature(r)->wind); }
K CreatureEGroup(CObjDefsReader& r, int) { return ReadLineValues(r, &Creature(r)->eGroup); }
K CreatureEGTreasure(CObjDefsReader& r, int) { return ReadLineValues(r, &Creature(r)->eGTreasure); }
K CreatureEPower(CObjDefsReader& r, int) { return ReadLineValues(r, &Creature(r)->ePower); }
K CreatureResistance(CObjDefsReader& r, int) { return ReadLineValues(r, &Creature(r)->resistance); }
K CreatureKillScript(CObjDefsReader& r, int) { return ReadLineValues(r, &Creature(r)->killScript); }
K CreatureRefID(CObjDefsReader& r, int) { return ReadLineValues(r, &Creature(r)->refID); }

K CreatureAREffect(CObjDefsReader& r, int) {
  std::int64_t value = 0;
  if (!ReadLineAtoi(r, &value)) return K::kNoEffect;
  // The number is read wide and then brought to 16 bits by ToU16, unlike the neighbouring
  // keywords, which read straight into their field.
  Creature(r)->arEffect = ToU16(value);
  return K::kHandled;
}

// "TYPE:" and "PLEVEL:" end the load when nothing follows them.
K CreatureType(CObjDefsReader& r, int) {
  CGCreatureDef* d = Creature(r);
  // Turns the usual "no effect" outcome into a failure, which is what makes a bare keyword stop
  // the load here.
  return ReadLineValues(r, &d->typeValues[0], &d->typeValues[1]) == K::kNoEffect ? K::kFail : K::kHandled;
}

K CreaturePLevel(CObjDefsReader& r, int) {
  return ReadLineValues(r, &Creature(r)->pLevel) == K::kNoEffect ? K::kFail : K::kHandled;
}

// A new power on the creature that becomes the section's current power, even with nothing on its line.
K CreaturePower(CObjDefsReader& r, int) {
  std::unique_ptr<CGPower> power(new (std::nothrow) CGPower());
  if (!power) return K::kFail;
  CGCreatureDef* d = Creature(r);
  // The old power is handed to the reader rather than deleted, since r.power may still point to
  // it. It has already been taken from the creature, so a failure here leaves the creature without
  // a power.
  if (!r.Retire(d->power.take())) return K::kFail;
  // The raw pointer stays valid after the next line, because release and reset pass on ownership
  // without moving the object.
  r.power = power.get();
  d->power.reset(power.release());
  CGPower* p = r.power;
  std::string line;
  // From here on a short line still counts as handled: the new power is already in place and keeps
  // its defaults for whatever is missing.
  if (!r.RestOfLine(&line)) return K::kHandled;
  CLineCursor s(line.c_str(), kDefinitionLine);
  std::string text;
  if (!s.Quoted(&text)) return K::kHandled;
  p->name.Set(NullableText(text));
  if (!s.Word(&text)) return K::kHandled;
  p->type = ParsePowerType(text.c_str());
  std::uint16_t chance = 0;
  if (!s.U16(&chance)) return K::kHandled;
  p->chance = static_cast<std::uint8_t>(chance);
  // The chain stops at the first missing number. The effects are read in reverse, so a line with
  // only one of them sets fx[1] and leaves fx[0] alone.
  static_cast<void>(s.U16(&p->range) && s.U16(&p->duration) && s.U16(&p->resItem) && s.U16(&p->fx[1]) &&
                    s.U16(&p->fx[0]));
  return K::kHandled;
}

// "POWER-IDRANGES: count ; low-high low-high ...": the list is made with exactly the count it stores.
K PowerIDRanges(CObjDefsReader& r, int) {
  std::FILE* file = r.File();
  // Reads from the file itself rather than through a line cursor, so the count is whatever stands
  // before the semicolon.
  const char* text = ReadToSemicolonOpenFile(file);
  if (!text) return K::kNoEffect;
  const std::int64_t count = LeadingNumber(text);
  if (count == 0) return K::kNoEffect;
  // Zero was turned away quietly above; a negative or too large count prints an error, but the
  // load goes on and the power keeps its earlier ranges.
  if (count < 1 || count > 65535) {
    PrintMessage("ERROR (LoadCreateDefs): Invalid range count %lld", static_cast<long long>(count));
    return K::kHandled;
  }
  CGPower* p = r.power;
  // The list replaces the power's earlier one, whose ranges are freed.
  if (!r.AddRanges(count - p->rangeCount) || !p->AllocRanges(static_cast<int>(count))) return K::kFail;
  const int c = std::getc(file);
  // The list follows only after a semicolon. Any other character is put back for the next read,
  // and the ranges stay as AllocRanges made them.
  if (c != ';') {
    if (c != EOF) std::ungetc(c, file);
    return K::kHandled;
  }
  // Reads at most the stored count. When the list ends early, the remaining entries stay as
  // allocated and rangeCount is not lowered.
  for (int i = 0; i < p->rangeCount; ++i) {
    const char* word = ReadWordAfterBlankOpenFile(file);
    if (!word) break;
    std::int64_t value = 0;
    const char* end = word;
    if (!ParseDecimal(word, &value, &end)) value = 0;
    const std::uint16_t low = ToU16(value);
    // A low end of 0 ends the list, and so does a word that is not a number, because it was turned
    // into 0 above.
    if (low == 0) break;
    // A single number is a range of one: "7" gives 7 to 7, "5-9" gives 5 to 9, and a reversed
    // "9-5" is raised to 9 to 9.
    std::uint16_t high = low;
    if (*end == '-' && ParseDecimal(end + 1, &value, nullptr)) high = ToU16(value);
    if (high < low) high = low;
    p->ranges[i] = CGIDRange{low, high};
  }
  return K::kHandled;
}

// Each row gives the keyword, its handler, the handler's number (a flag bit or option, 0 where
// unused) and what must be current first. A new row whose handler touches r.power needs one of the
// power entries, not just a record.
const CObjDefsKeyword kCreatureKeywords[] = {
    {"C:", CreatureRecord, 0, N::kNothing},
    {"SAVES:", CreatureSaves, 0, N::kRecord},
    {"RANGE:", CreatureRange, 0, N::kRecord},
    {"RANGEFX:", CreatureRangeFX, 0, N::kRecord},
    {"ATTACKDELAY:", CreatureAttackDelay, 0, N::kRecord},
    {"LOOK:", DefLook, 0, N::kRecord},
    {"VTILE:", DefVTile, 0, N::kRecord},
    {"FEARLESS", CreatureFlag, kCreatureFlagFearless, N::kRecord},
    {"ZOOMRANGED", CreatureFlag, kCreatureFlagZoomRanged, N::kRecord},
    {"BOARD:", CreatureBoard, 0, N::kRecord},
    {"VEHICLE:", CreatureVehicle, 0, N::kRecord},
    {"WIND:", CreatureWind, 0, N::kRecord},
    {"EGROUP:", CreatureEGroup, 0, N::kRecord},
    {"EGTREASURE:", CreatureEGTreasure, 0, N::kRecord},
    {"DEFENDER", CreatureFlag, kCreatureFlagDefender, N::kRecord},
    {"AREFFECT:", CreatureAREffect, 0, N::kRecord},
    {"POWER:", CreaturePower, 0, N::kRecord},
    {"POWER-CHECKLOS", Shared<PowerCheckLOS>, 0, N::kPowerOrFail},
    {"POWER-IDRANGE:", Shared<PowerIDRange>, kIDRangeOrdered, N::kPower},
    {"POWER-IDRANGES:", PowerIDRanges, 0, N::kPower},
    {"POWER-SAVE:", Shared<PowerSave>, 0, N::kPowerOrFail},
    {"POWER-DAMAGE:", Shared<PowerDamage>, 0, N::kPowerOrFail},
    {"POWER-RESITEM:", Shared<PowerResItem>, 0, N::kPowerOrFail},
    {"POWER-RID:", Shared<PowerRID>, 0, N::kPowerOrFail},
    {"POWER-FX:", Shared<PowerFX>, 0, N::kPowerOrFail},
    {"POWER-RANGEFX:", Shared<PowerRangeFX>, 0, N::kPowerOrFail},
    {"POWER-RIFX:", Shared<PowerRIFX>, 0, N::kPowerOrFail},
    {"EPOWER:", CreatureEPower, 0, N::kRecordOrFail},
    {"RESISTANCE:", CreatureResistance, 0, N::kRecordOrFail},
    {"KILLSCRIPT:", CreatureKillScript, 0, N::kRecord},
    {"REFID:", CreatureRefID, 0, N::kRecord},
    {"TYPE:", CreatureType, 0, N::kRecordOrFail},
    {"PLEVEL:", CreaturePLevel, 0, N::kRecordOrFail},
    {"MOVEEFFECT", CreatureFlag2, kCreatureFlag2MoveEffect, N::kRecordOrFail},
    {"BOARDTILE", CreatureBoardFlag, kBoardFlagBoardTile, N::kRecordOrFail},
};

// ---- NPCs ----

K NPCRecord(CObjDefsReader& r, int) {
  std::unique_ptr<CGNPCDef> def(new (std::nothrow) CGNPCDef());
  if (!def) return K::kFail;
  CGNPCDef* npc = def.get();
  std::string line;
  bool idRead = false;
  // Each value is looked for only when those before it were found, so a talk text cannot be given
  // without a store number ahead of it. A missing line still reaches AddRecord, with idRead false.
  if (r.RestOfLine(&line)) {
    CLineCursor s(line.c_str(), kDefinitionLine);
    idRead = s.U16(&npc->id);
    std::string text;
    if (idRead && s.Quoted(&text)) {
      npc->name.Set(NullableText(text));
      if (s.Word(&text)) {
        npc->behavior = ParseBehavior(text.c_str());
        if (s.U16(&npc->store) && s.Quoted(&text)) npc->talk.Set(NullableText(text));
      }
    }
  }
  return r.AddRecord(std::move(def), idRead, "NPC");
}

// The two texts that end an offer or gift line; a missing one gives none.
void ReadTwoTexts(CLineCursor& s, CDefText* first, CDefText* second) {
  std::string text;
  // The order is fixed: a second text can only be given after a first one.
  if (!s.Quoted(&text)) return;
  first->Set(NullableText(text));
  if (s.Quoted(&text)) second->Set(NullableText(text));
}

K NPCOffer(CObjDefsReader& r, int) {
  std::string line;
  // Checked before anything is replaced, so an "OFFER:" without a readable line leaves the earlier
  // offer in place; "POWER:" instead makes its new power first.
  if (!r.RestOfLine(&line)) return K::kNoEffect;
  std::unique_ptr<CGNPCOffer> offer(new (std::nothrow) CGNPCOffer());
  if (!offer) return K::kFail;
  CGNPCDef* d = NPC(r);
  // As with powers, the replaced offer goes to the reader instead of being deleted, since r.offer
  // may still refer to it.
  if (!r.Retire(d->offer.take())) return K::kFail;
  r.offer = offer.get();
  d->offer.reset(offer.release());
  CGNPCOffer* o = r.offer;
  CLineCursor s(line.c_str(), kDefinitionLine);
  std::string word;
  if (!s.Word(&word)) return K::kHandled;
  o->kind = ParseOfferKind(word.c_str());
  std::uint16_t chance = 0;
  if (!s.U16(&o->resultID) || !s.S32(&o->amount) || !s.S32(&o->minGold) || !s.U16(&chance)) return K::kHandled;
  o->chance = static_cast<std::uint8_t>(chance);
  // The texts are read only after a number for requiredFlag, so a line that gives texts must write
  // that number as well.
  if (s.U16(&o->requiredFlag)) ReadTwoTexts(s, &o->acceptText, &o->refuseText);
  return K::kHandled;
}

K NPCOfferOnce(CObjDefsReader& r, int) { return ReadLineValues(r, &r.offer->onceFlag); }

// A gift is never current, so the one it replaces goes at once.
K NPCGive(CObjDefsReader& r, int) {
  std::string line;
  if (!r.RestOfLine(&line)) return K::kNoEffect;
  std::unique_ptr<CGNPCGive> give(new (std::nothrow) CGNPCGive());
  if (!give) return K::kFail;
  CGNPCGive* g = give.get();
  // The gift belongs to the NPC before its line is parsed, so even a short line replaces the old
  // gift. Writing through g stays valid because the NPC now owns the object.
  NPC(r)->give.reset(give.release());
  CLineCursor s(line.c_str(), kDefinitionLine);
  std::string word;
  if (!s.Word(&word)) return K::kHandled;
  g->kind = ParseOfferKind(word.c_str());
  // The order differs from an offer's: there is no minimum gold or chance, and givenFlag comes
  // before requiredFlag.
  if (s.U16(&g->resultID) && s.S32(&g->amount) && s.U16(&g->givenFlag) && s.U16(&g->requiredFlag)) {
    ReadTwoTexts(s, &g->giveText, &g->refuseText);
  }
  return K::kHandled;
}

K NPCConversation(CObjDefsReader& r, int) { return r.StreamU16(&NPC(r)->conversation) ? K::kHandled : K::kNoEffect; }

K NPCAnchor(CObjDefsReader& r, int) {
  std::uint16_t value = 0;
  if (!r.StreamU16(&value)) return K::kNoEffect;
  // Keeps the low 8 bits only, so 256 is stored as 0.
  NPC(r)->anchor = static_cast<std::uint8_t>(value);
  return K::kHandled;
}

constexpr KeywordHandler NPCFlag = SetRecordFlag<CGNPCDef, &CGNPCDef::npcFlags>;

// "OFFERONCE:" is the one row that needs a current offer, as its handler writes through r.offer;
// it therefore has to follow an "OFFER:" line.
const CObjDefsKeyword kNPCKeywords[] = {
    {"N:", NPCRecord, 0, N::kNothing},
    {"LOOK:", DefLook, 0, N::kRecord},
    {"OFFER:", NPCOffer, 0, N::kRecord},
    {"OFFERONCE:", NPCOfferOnce, 0, N::kOffer},
    {"GIVE:", NPCGive, 0, N::kRecord},
    {"CCONV:", NPCConversation, 0, N::kRecord},
    {"ANCHOR:", NPCAnchor, 0, N::kRecord},
    {"NOCHECKREP", NPCFlag, kNPCFlagNoCheckRep, N::kRecord},
    {"COMBATTALK", NPCFlag, kNPCFlagCombatTalk, N::kRecord},
    {"NOCOMBAT", NPCFlag, kNPCFlagNoCombat, N::kRecord},
    {"HIDENAME", NPCFlag, kNPCFlagHideName, N::kRecord},
    {"NOSETMET", NPCFlag, kNPCFlagNoSetMet, N::kRecord},
};

}  // namespace

// The row count is worked out from the array's size, so adding a keyword row needs no change here.
const CObjDefsSection kCreatureSection = {'C', kCreatureKeywords,
                                          static_cast<int>(sizeof kCreatureKeywords / sizeof kCreatureKeywords[0])};
const CObjDefsSection kNPCSection = {'N', kNPCKeywords, static_cast<int>(sizeof kNPCKeywords / sizeof kNPCKeywords[0])};
