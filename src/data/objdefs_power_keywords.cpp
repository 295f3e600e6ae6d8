// The power keywords that the creature section and the effects table share.
#include "data/objdefs_power_keywords.h"

#include <string>

#include "data/keyword_tables.h"

namespace {

using K = KeywordOutcome;

// The first word of the keyword's line, through parse into the field.
template <class T, class Parse>
K ReadLineWord(CDefFileReader& r, T* field, Parse parse) {
  std::string line;
  if (!r.RestOfLine(&line)) return K::kNoEffect;
  CLineCursor s(line.c_str(), kDefinitionLine);
  std::string word;
  // Without a word the field keeps its value, and the keyword still counts as handled.
  if (s.Word(&word)) *field = static_cast<T>(parse(word.c_str()));
  return K::kHandled;
}

}  // namespace

// None of these handlers checks power for null, so a table row that names one must carry kPower or
// kPowerOrFail as its need.
K PowerCheckLOS(CDefFileReader& r, int) {
  r.power->checkLOS = 1;
  return K::kHandled;
}

K PowerIDRange(CDefFileReader& r, int ordered) {
  CGPower* p = r.power;
  if (ReadLineValues(r, &p->idLow, &p->idHigh) == K::kNoEffect) return K::kNoEffect;
  // "50 20" is read as low 50 and high 20; with kIDRangeOrdered the low drops to 20 and the range
  // is the single ID 20, otherwise the pair stays reversed. The test comes after the scan because
  // it needs both values.
  if (ordered == kIDRangeOrdered && p->idHigh < p->idLow) p->idLow = p->idHigh;
  return K::kHandled;
}

K PowerSave(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->save); }
K PowerDamage(CDefFileReader& r, int) {
  CGPower* p = r.power;
  return ReadLineValues(r, &p->damage[0], &p->damage[1], &p->damage[2]);
}
// The amount follows the item on the same line; a line with the item alone leaves the amount
// unchanged.
K PowerResItem(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->resItem, &r.power->resItemAmount); }
K PowerResRepItem(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->resRepItem); }
K PowerRID(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->rid); }
K PowerFX(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->fx[0], &r.power->fx[1]); }
K PowerRangeFX(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->rangeFX); }
K PowerRIFX(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->riFX[0], &r.power->riFX[1]); }
K PowerFrequency(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->frequency); }
K PowerTurnRate(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->turnRate); }
K PowerLevel(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->pLevel); }
K PowerDuration(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->duration); }
K PowerChance(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->chance); }
K PowerRange(CDefFileReader& r, int) { return ReadLineValues(r, &r.power->range); }
K PowerSaveType(CDefFileReader& r, int) { return ReadLineWord(r, &r.power->saveType, ParseSaveType); }
// PowerIDRange writes idHigh too, so the later of the two keywords decides its value.
K PowerModType(CDefFileReader& r, int) { return ReadLineWord(r, &r.power->idHigh, ParseModType); }

K PowerMessage(CDefFileReader& r, int) {
  r.QuotedText(&r.power->message);
  return K::kHandled;
}

K PowerFlag(CDefFileReader& r, int mask) {
  // The mask is ORed in, so flags from several keywords add up, and nothing here clears one.
  r.power->flags = static_cast<std::uint8_t>(r.power->flags | mask);
  return K::kHandled;
}
