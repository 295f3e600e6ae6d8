// Keyword tables: the words of data files, saved files and scripts turned into numbers, and back.
#include "data/keyword_tables.h"

namespace {

// Maps words to numbers and back through constant tables. Each row array pairs words with their
// numbers, MakeKeywordTable wraps the array in a table, and thin functions call ParseKeyword to
// read a word or FindKeywordName to get one. The numbers hold only within one table: SCRIPT is 6
// here, 17 among the item types and 13 among the powers. Five kinds have a second table for the
// way back, and four of these use rows of their own, which must be kept in step with the reading
// rows.
constexpr CKeywordRow kEncTypeRows[] = {{"CREATURE", 1}, {"VEHICLE", 2}, {"LOCATION", 3},
                                        {"ITEM", 4},     {"TRIGGER", 5}, {"SCRIPT", 6}};
// The numbers jump from 8 to 11; 9 and 10 have no word here. NONE reads as 0.
constexpr CKeywordRow kBehaviorRows[] = {{"INACTIVE", 1}, {"STATIC", 2},    {"HOSTILE", 3},   {"FOLLOW", 4},
                                         {"WANDER", 5},   {"RETREAT", 6},   {"ENRAGED", 7},   {"ATTACK", 8},
                                         {"CORNERED", 11}, {"MERCHANT", 12}, {"NONE", 0}};
// No word stands for 0, which the container listings take as every type; an item type numbered 0
// could not be listed by itself there.
constexpr CKeywordRow kItemTypeRows[] = {
    {"CURRENCY", 1}, {"FOOD", 2},  {"DOOR", 3},       {"KEY", 4},     {"TOOL", 5},       {"WEAPON", 6},
    {"ARMOR", 7},    {"SHIELD", 8}, {"AMMO", 9},      {"SPELL", 10},  {"LIGHT", 11},     {"CONTAINER", 12},
    {"NEGATE", 13},  {"VIEW", 14}, {"VEHICLE", 15},   {"ICONTAINER", 16}, {"SCRIPT", 17}};
constexpr CKeywordRow kItemRefTypeRows[] = {{"TRAP", 1}, {"KEY", 2}, {"SCRIPT", 3}, {"NONE", 0}};
constexpr CKeywordRow kLinkTypeRows[] = {{"NORMAL", 1}, {"ENTER", 2}, {"EXIT", 3}, {"BORDER", 4}, {"ENTERBORDER", 5}};
// UPDOWN is 5, not 4: the number comes from the row, not from its position in the array.
constexpr CKeywordRow kLocationKindRows[] = {{"NORMAL", 1}, {"UP", 2}, {"DOWN", 3}, {"UPDOWN", 5}, {"SIGN", 6}};
constexpr CKeywordRow kPosTypeRows[] = {{"GIVEN", 1}, {"OFFSET", 2}, {"CURRENT", 3}, {"MAP", 4}, {"NONE", 0}};
constexpr CKeywordRow kPowerTypeRows[] = {
    {"LPARALYZE", 1}, {"APARALYZE", 2}, {"THEFT", 3},   {"DARKNESS", 4}, {"DAMAGE", 5},
    {"POISON", 6},    {"SLEEP", 7},     {"STUN", 8},    {"HEALSELF", 9}, {"TRANSFERHP", 10},
    {"SLEEPEX", 11},  {"PENALTY", 12},  {"SCRIPT", 13}, {"CIRCLE", 14},  {"TEST", 15}};
constexpr CKeywordRow kEffectKindRows[] = {{"POWER", 1}, {"COUNTER", 2}, {"LDOOR", 3}, {"BOARD", 4}, {"GET", 5},
                                           {"UD", 6},    {"USE", 7},     {"HIDDEN", 8}, {"MULTI", 9}};
// FORT, REF and WILL are 4, 5 and 6 here but 1, 2 and 3 in kSaveTypeRows, so a number from one
// table must not be compared with or looked up in the other.
constexpr CKeywordRow kModTypeRows[] = {{"ALL", 1}, {"AC", 2},   {"AB", 3},  {"FORT", 4},
                                        {"REF", 5}, {"WILL", 6}, {"NONE", 0}};
constexpr CKeywordRow kResKindRows[] = {{"ITEM", 1}, {"PDEF", 2}, {"PPOOL", 3}, {"NONE", 0}};
constexpr CKeywordRow kSpellEffectRows[] = {{"LIGHT", 1},         {"TELEPORT_UP", 2}, {"TELEPORT_DOWN", 3},
                                            {"TELEPORT_RANDOM", 4}, {"EXIT", 5},      {"REMOVE_MAPOBJ", 6},
                                            {"DAMAGE", 7},        {"KILL", 8},        {"SCRIPT", 9}};
constexpr CKeywordRow kSaveTypeRows[] = {{"FORT", 1}, {"REF", 2}, {"WILL", 3}, {"NONE", 0}};
constexpr CKeywordRow kOfferKindRows[] = {{"ITEM", 1}, {"XHP", 2}, {"VEHICLE", 3}, {"FLAG", 4}, {"ATTRIB", 5}};
constexpr CKeywordRow kAIAttackTypeRows[] = {{"NORMAL", 1}, {"CLOSEST", 2}, {"ZOOM", 3}};
constexpr CKeywordRow kSBFieldRows[] = {{"HP", 1},  {"FOOD", 2},    {"XP", 3},   {"GOLD", 4},
                                        {"VHP", 5}, {"TORCHES", 6}, {"WIND", 7}, {"SP", 8}};
constexpr CKeywordRow kSecurityRows[] = {{"SAFE", 101}, {"UNSAFE", 102}};
constexpr CKeywordRow kFXColorRows[] = {{"WHITE", 3}, {"RED", 4},    {"GREEN", 5}, {"BLUE", 6}, {"GREY", 8},
                                        {"DGREY", 9}, {"BLACK", 10}, {"TEST", 11}, {"NONE", 0}};
// ALWAYS takes its number from the named constant, so the word and any code that tests the
// constant cannot drift apart.
constexpr CKeywordRow kPartySplitRows[] = {{"NEVER", 1}, {"ALLOWED", 2}, {"ALWAYS", kPartySplitAlways}, {"ECHECK", 4}};

// Ten rows repeat kBehaviorRows and must keep the same numbers, or a word written out would read
// back as another behavior. NONE is left out, so 0 has no row in this direction, while TEST (13)
// stands only here.
constexpr CKeywordRow kBehaviorNameRows[] = {{"INACTIVE", 1}, {"STATIC", 2},    {"HOSTILE", 3},   {"FOLLOW", 4},
                                             {"WANDER", 5},   {"RETREAT", 6},   {"ENRAGED", 7},   {"ATTACK", 8},
                                             {"CORNERED", 11}, {"MERCHANT", 12}, {"TEST", 13}};
// The reading rows without NONE: 0 has no word in this direction.
constexpr CKeywordRow kItemRefTypeNameRows[] = {{"TRAP", 1}, {"KEY", 2}, {"SCRIPT", 3}};
// The same seven pairs as kModTypeRows with NONE moved to the front. Here 0 does have a word,
// unlike in the two arrays above.
constexpr CKeywordRow kModTypeNameRows[] = {{"NONE", 0}, {"ALL", 1}, {"AC", 2},  {"AB", 3},
                                            {"FORT", 4}, {"REF", 5}, {"WILL", 6}};
constexpr CKeywordRow kResKindNameRows[] = {{"NONE", 0}, {"ITEM", 1}, {"PDEF", 2}, {"PPOOL", 3}};

}  // namespace

// The second argument is 8 for the tables whose parse function returns 8 bits and 16 for those
// whose function returns 16; a new table should keep the two in agreement.
const CKeywordTable kEncTypeTable = MakeKeywordTable(kEncTypeRows, 8);
const CKeywordTable kBehaviorTable = MakeKeywordTable(kBehaviorRows, 8);
const CKeywordTable kItemTypeTable = MakeKeywordTable(kItemTypeRows, 16);
const CKeywordTable kItemRefTypeTable = MakeKeywordTable(kItemRefTypeRows, 8);
const CKeywordTable kLinkTypeTable = MakeKeywordTable(kLinkTypeRows, 8);
const CKeywordTable kLocationKindTable = MakeKeywordTable(kLocationKindRows, 16);
const CKeywordTable kPosTypeTable = MakeKeywordTable(kPosTypeRows, 8);
const CKeywordTable kPowerTypeTable = MakeKeywordTable(kPowerTypeRows, 16);
const CKeywordTable kEffectKindTable = MakeKeywordTable(kEffectKindRows, 16);
const CKeywordTable kModTypeTable = MakeKeywordTable(kModTypeRows, 8);
const CKeywordTable kResKindTable = MakeKeywordTable(kResKindRows, 8);
const CKeywordTable kSpellEffectTable = MakeKeywordTable(kSpellEffectRows, 16);
const CKeywordTable kSaveTypeTable = MakeKeywordTable(kSaveTypeRows, 8);
const CKeywordTable kOfferKindTable = MakeKeywordTable(kOfferKindRows, 16);
const CKeywordTable kAIAttackTypeTable = MakeKeywordTable(kAIAttackTypeRows, 8);
const CKeywordTable kSBFieldTable = MakeKeywordTable(kSBFieldRows, 8);
const CKeywordTable kSecurityTable = MakeKeywordTable(kSecurityRows, 8);
const CKeywordTable kFXColorTable = MakeKeywordTable(kFXColorRows, 16);
const CKeywordTable kPartySplitTable = MakeKeywordTable(kPartySplitRows, 8);

const CKeywordTable kBehaviorNames = MakeKeywordTable(kBehaviorNameRows, 8);
const CKeywordTable kItemRefTypeNames = MakeKeywordTable(kItemRefTypeNameRows, 8);
// Built on the reading rows themselves, since each link type has the same word in both directions;
// a new row serves both at once.
const CKeywordTable kLinkTypeNames = MakeKeywordTable(kLinkTypeRows, 8);
const CKeywordTable kModTypeNames = MakeKeywordTable(kModTypeNameRows, 8);
const CKeywordTable kResKindNames = MakeKeywordTable(kResKindNameRows, 8);

// The cast keeps the low 8 bits. The numbers written out in the 8-bit tables go up to 102 and pass
// unchanged, but a row numbered 300 would come back as 44.
std::uint8_t ParseEncType(const char* word) { return static_cast<std::uint8_t>(ParseKeyword(kEncTypeTable, word)); }
std::uint8_t ParseBehavior(const char* word) { return static_cast<std::uint8_t>(ParseKeyword(kBehaviorTable, word)); }
// There is no cast here, so a number above 255 could be added to this table and would arrive
// whole.
std::uint16_t ParseItemType(const char* word) { return ParseKeyword(kItemTypeTable, word); }
std::uint8_t ParseItemRefType(const char* word) {
  return static_cast<std::uint8_t>(ParseKeyword(kItemRefTypeTable, word));
}
std::uint8_t ParseLinkType(const char* word) { return static_cast<std::uint8_t>(ParseKeyword(kLinkTypeTable, word)); }
std::uint16_t ParseLocationKind(const char* word) { return ParseKeyword(kLocationKindTable, word); }
std::uint8_t ParsePosType(const char* word) { return static_cast<std::uint8_t>(ParseKeyword(kPosTypeTable, word)); }
std::uint16_t ParsePowerType(const char* word) { return ParseKeyword(kPowerTypeTable, word); }
std::uint16_t ParseEffectKind(const char* word) { return ParseKeyword(kEffectKindTable, word); }
std::uint8_t ParseModType(const char* word) { return static_cast<std::uint8_t>(ParseKeyword(kModTypeTable, word)); }
std::uint8_t ParseResKind(const char* word) { return static_cast<std::uint8_t>(ParseKeyword(kResKindTable, word)); }
std::uint16_t ParseSpellEffect(const char* word) { return ParseKeyword(kSpellEffectTable, word); }
std::uint8_t ParseSaveType(const char* word) { return static_cast<std::uint8_t>(ParseKeyword(kSaveTypeTable, word)); }
std::uint16_t ParseOfferKind(const char* word) { return ParseKeyword(kOfferKindTable, word); }
std::uint8_t ParseAIAttackType(const char* word) {
  return static_cast<std::uint8_t>(ParseKeyword(kAIAttackTypeTable, word));
}
std::uint8_t ParseSBField(const char* word) { return static_cast<std::uint8_t>(ParseKeyword(kSBFieldTable, word)); }
std::uint8_t ParseSecurity(const char* word) { return static_cast<std::uint8_t>(ParseKeyword(kSecurityTable, word)); }
std::uint16_t ParseFXColor(const char* word) { return ParseKeyword(kFXColorTable, word); }
std::uint8_t ParsePartySplit(const char* word) {
  return static_cast<std::uint8_t>(ParseKeyword(kPartySplitTable, word));
}

// Uses the name table, not the reading one: 11 gives CORNERED, and 0 is a number without a row.
const char* GetBehaviorKeyword(std::uint8_t value) { return FindKeywordName(kBehaviorNames, value); }
const char* GetItemRefTypeKeyword(std::uint8_t value) { return FindKeywordName(kItemRefTypeNames, value); }
const char* GetLinkTypeKeyword(std::uint8_t value) { return FindKeywordName(kLinkTypeNames, value); }
// Unlike in the three functions above, 0 has a row here and gives NONE; the same holds for
// GetResKindKeyword.
const char* GetModTypeKeyword(std::uint8_t value) { return FindKeywordName(kModTypeNames, value); }
const char* GetResKindKeyword(std::uint8_t value) { return FindKeywordName(kResKindNames, value); }
