// The power keywords that the creature section and the effects table share: each fills fields of the current
// power, so both loaders read a power's values by one set of rules.
#pragma once

#include "data/objdefs_reader.h"

// One of the shared handlers in a row of either reader's table: Shared<PowerSave> turns into the handler type
// of the table it stands in, so each table names the handler once.
template <CSharedKeywordHandler Handler>
struct CSharedPowerKeyword {
  template <class Reader>
  using Row = KeywordOutcome (*)(Reader& reader, int param);
  template <class Reader>
  constexpr operator Row<Reader>() const {
    return &SharedKeyword<Reader, Handler>;
  }
};
template <CSharedKeywordHandler Handler>
inline constexpr CSharedPowerKeyword<Handler> Shared{};

// The row parameter of PowerIDRange: a high value below the low one brings the low down to it.
constexpr int kIDRangeOrdered = 1;

KeywordOutcome PowerCheckLOS(CDefFileReader& reader, int);
// Low and high in the order read; with kIDRangeOrdered a reversed pair is made a single ID.
KeywordOutcome PowerIDRange(CDefFileReader& reader, int ordered);
KeywordOutcome PowerSave(CDefFileReader& reader, int);
KeywordOutcome PowerDamage(CDefFileReader& reader, int);
KeywordOutcome PowerResItem(CDefFileReader& reader, int);
KeywordOutcome PowerResRepItem(CDefFileReader& reader, int);
KeywordOutcome PowerRID(CDefFileReader& reader, int);
KeywordOutcome PowerFX(CDefFileReader& reader, int);
KeywordOutcome PowerRangeFX(CDefFileReader& reader, int);
KeywordOutcome PowerRIFX(CDefFileReader& reader, int);
// Byte fields that the file may give as signed numbers keep their low 8 bits.
KeywordOutcome PowerFrequency(CDefFileReader& reader, int);
KeywordOutcome PowerTurnRate(CDefFileReader& reader, int);
KeywordOutcome PowerLevel(CDefFileReader& reader, int);
KeywordOutcome PowerDuration(CDefFileReader& reader, int);
KeywordOutcome PowerChance(CDefFileReader& reader, int);
KeywordOutcome PowerRange(CDefFileReader& reader, int);
KeywordOutcome PowerSaveType(CDefFileReader& reader, int);
// The modifier type goes in the ID range's high field, which a power that modifies has no other use for.
KeywordOutcome PowerModType(CDefFileReader& reader, int);
KeywordOutcome PowerMessage(CDefFileReader& reader, int);
// The row parameter is the power flag to set.
KeywordOutcome PowerFlag(CDefFileReader& reader, int mask);
