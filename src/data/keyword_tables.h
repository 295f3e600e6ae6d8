// Keyword tables: the words of data files, saved files and scripts turned into numbers, and back.
#pragma once

#include <cstdint>

#include "framework/keyword_table.h"

extern const CKeywordTable kEncTypeTable;
extern const CKeywordTable kBehaviorTable;
extern const CKeywordTable kItemTypeTable;
extern const CKeywordTable kItemRefTypeTable;
extern const CKeywordTable kLinkTypeTable;
extern const CKeywordTable kLocationKindTable;
extern const CKeywordTable kPosTypeTable;
extern const CKeywordTable kPowerTypeTable;
extern const CKeywordTable kEffectKindTable;
extern const CKeywordTable kModTypeTable;
extern const CKeywordTable kResKindTable;
extern const CKeywordTable kSpellEffectTable;
extern const CKeywordTable kSaveTypeTable;
extern const CKeywordTable kOfferKindTable;
extern const CKeywordTable kAIAttackTypeTable;
extern const CKeywordTable kSBFieldTable;
extern const CKeywordTable kSecurityTable;
extern const CKeywordTable kFXColorTable;
extern const CKeywordTable kPartySplitTable;

// The reverse tables, which differ from the parse tables in places (the behaviour namer knows 13 "TEST").
extern const CKeywordTable kBehaviorNames;
extern const CKeywordTable kItemRefTypeNames;
extern const CKeywordTable kLinkTypeNames;
extern const CKeywordTable kModTypeNames;
extern const CKeywordTable kResKindNames;

std::uint8_t ParseEncType(const char* word);
std::uint8_t ParseBehavior(const char* word);
std::uint16_t ParseItemType(const char* word);
std::uint8_t ParseItemRefType(const char* word);
std::uint8_t ParseLinkType(const char* word);
std::uint16_t ParseLocationKind(const char* word);
std::uint8_t ParsePosType(const char* word);
std::uint16_t ParsePowerType(const char* word);
std::uint16_t ParseEffectKind(const char* word);
std::uint8_t ParseModType(const char* word);
std::uint8_t ParseResKind(const char* word);
std::uint16_t ParseSpellEffect(const char* word);
std::uint8_t ParseSaveType(const char* word);
std::uint16_t ParseOfferKind(const char* word);
std::uint8_t ParseAIAttackType(const char* word);
std::uint8_t ParseSBField(const char* word);
std::uint8_t ParseSecurity(const char* word);
std::uint16_t ParseFXColor(const char* word);
// PARTYSPLIT: NEVER 1, ALLOWED 2, ALWAYS 3, ECHECK 4.
inline constexpr std::uint8_t kPartySplitAlways = 3;
std::uint8_t ParsePartySplit(const char* word);

// Words for saved files and displays; null where the value has no word.
const char* GetBehaviorKeyword(std::uint8_t value);
const char* GetItemRefTypeKeyword(std::uint8_t value);
const char* GetLinkTypeKeyword(std::uint8_t value);
const char* GetModTypeKeyword(std::uint8_t value);
const char* GetResKindKeyword(std::uint8_t value);
