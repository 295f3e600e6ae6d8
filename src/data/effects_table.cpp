// The effects table: its records, and the loader that reads "effects.dat" as the object definitions are read.
#include "data/effects_table.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "data/keyword_tables.h"
#include "data/objdefs_power_keywords.h"
#include "data/objdefs_reader.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/path.h"
#include "framework/token_reader.h"
#include "script/script_loader.h"

CGEffect::~CGEffect() {
  const bool agrees =
      !HasRef() || (kind == kEffectKindPower && GetPower()) || (kind == kEffectKindMulti && GetIDList());
  if (!agrees) PrintMessage("ERROR (CGEffect destructor): No delete for ref object with game ID %d", kind);
}

CGPower* CGEffect::GetPower() const {
  const auto* power = std::get_if<std::unique_ptr<CGPower>>(&ref_);
  return power ? power->get() : nullptr;
}

const CWList* CGEffect::GetIDList() const {
  const auto* ids = std::get_if<std::unique_ptr<CWList>>(&ref_);
  return ids ? ids->get() : nullptr;
}

CEffectRef CGEffect::ReplaceRef(CEffectRef ref) { return std::exchange(ref_, std::move(ref)); }

void FreeEffectTable(CVPList* table) {
  if (!table) return;
  for (int id = 1; id <= table->GetCount(); ++id) delete static_cast<CGEffect*>(table->Get(id));
  delete table;
}

CGEffect* GetEffectAt(const CVPList* table, std::uint16_t id) {
  return table ? static_cast<CGEffect*>(table->Find(id)) : nullptr;
}

namespace {

using K = KeywordOutcome;
using N = KeywordNeed;

// The state of one load. The current effect and power carry over to later lines, so effects that leave the
// table (a repeated ID, a "DEF:" line without values, a table that a second "LIST:" replaces) and the current
// power when its effect takes another object stay alive until the load ends.
class CEffectsReader : public CDefFileReader {
 public:
  CEffectsReader(std::FILE* file, int dataSet) : CDefFileReader(file, "LoadEffectTable"), dataSet_(dataSet) {}
  ~CEffectsReader() { FreeEffectTable(list_); }

  bool Has(KeywordNeed need) const {
    if (need == N::kRecord || need == N::kRecordOrFail) return effect != nullptr;
    return CDefFileReader::Has(need);
  }

  int DataSet() const { return dataSet_; }
  const CVPList* List() const { return list_; }
  CVPList* TakeList() { return std::exchange(list_, nullptr); }

  bool ReplaceList(CVPList* list) {
    CVPList* old = std::exchange(list_, list);
    bool ok = true;
    if (old) {
      for (int id = 1; id <= old->GetCount(); ++id) {
        ok = KeepEffect(std::unique_ptr<CGEffect>(static_cast<CGEffect*>(old->Get(id)))) && ok;
      }
    }
    delete old;
    return ok;
  }

  // Makes the effect current; stored at a valid ID (stored is false for a line without values).
  bool AddEffect(std::unique_ptr<CGEffect> added, std::uint16_t id, bool stored) {
    effect = added.get();
    effectID = id;
    if (!stored) return KeepEffect(std::move(added));
    std::unique_ptr<CGEffect> old(GetEffectAt(list_, id));
    list_->SetAt(id, added.release());
    return KeepEffect(std::move(old));
  }

  // The current effect takes ref; a power it drops stays alive while it is the current power.
  bool ReplaceRef(CEffectRef ref) {
    CEffectRef old = effect->ReplaceRef(std::move(ref));
    auto* dropped = std::get_if<std::unique_ptr<CGPower>>(&old);
    if (dropped && dropped->get() == power) return Retire(std::move(*dropped));
    return true;
  }

  CGEffect* effect = nullptr;
  std::uint16_t effectID = 0;

 private:
  bool KeepEffect(std::unique_ptr<CGEffect> kept) { return Keep(keptEffects_, std::move(kept)); }

  int dataSet_;
  CVPList* list_ = nullptr;
  std::vector<std::unique_ptr<CGEffect>> keptEffects_;
};

// The number at the start of the keyword's line within [low, high]; false (the keyword takes no effect) with
// nothing on the line. A number outside the range is handed back as written in *text.
bool LineNumberIn(CEffectsReader& r, std::int64_t low, std::int64_t high, RangedNumber* read, std::int64_t* out,
                  std::string* text) {
  std::string line;
  if (!r.RestOfLine(&line)) return false;
  CLineCursor s(line.c_str(), kDefinitionLine);
  *read = s.NumberIn(low, high, out);
  text->assign(s.Taken());
  return true;
}

// The count sizes the table: refused outside the range of 16-bit IDs, as every list count is.
K EffectList(CEffectsReader& r, int) {
  RangedNumber read = RangedNumber::kNone;
  std::int64_t count = 0;
  std::string text;
  if (!LineNumberIn(r, 0, kMaxListCount, &read, &count, &text)) return K::kNoEffect;
  if (read == RangedNumber::kNone) return K::kHandled;
  if (read == RangedNumber::kOutOfRange) {
    PrintMessage("ERROR (LoadEffectTable): Invalid list size %s", text.c_str());
    return K::kFail;
  }
  CVPList* list = new (std::nothrow) CVPList();
  if (!list || !list->Init(static_cast<int>(count))) {
    delete list;
    return K::kFail;
  }
  return r.ReplaceList(list) ? K::kHandled : K::kFail;
}

K EffectDef(CEffectsReader& r, int) {
  const CVPList* list = r.List();
  if (!list) return K::kFail;
  std::unique_ptr<CGEffect> effect(new (std::nothrow) CGEffect());
  if (!effect) return K::kFail;
  std::string line;
  std::int64_t id = 0;
  bool idRead = false;
  if (r.RestOfLine(&line)) {
    CLineCursor s(line.c_str(), kDefinitionLine);
    idRead = s.Number(&id);
    std::string word;
    if (idRead && s.Word(&word)) effect->kind = ParseEffectKind(word.c_str());
  }
  if (idRead && (id < 1 || id > list->GetCount())) return K::kFail;
  const std::uint16_t stored = idRead ? static_cast<std::uint16_t>(id) : 0;
  return r.AddEffect(std::move(effect), stored, idRead) ? K::kHandled : K::kFail;
}

K EffectMessage(CEffectsReader& r, int) {
  r.QuotedText(&r.effect->message);
  return K::kHandled;
}

K EffectScript(CEffectsReader& r, int) {
  std::string line;
  if (!r.RestOfLine(&line)) return K::kNoEffect;
  CLineCursor s(line.c_str(), kDefinitionLine);
  if (s.U16(&r.effect->scriptID)) r.effect->hasScript = 1;
  return K::kHandled;
}

K EffectRefID(CEffectsReader& r, int) { return ReadLineValues(r, &r.effect->scriptID); }

K EffectTrapMulti(CEffectsReader& r, int) {
  r.effect->flags = static_cast<std::uint8_t>(r.effect->flags | kEffectFlagTrapMulti);
  return K::kHandled;
}

// A list that cannot be read leaves the group without members.
K EffectMulti(CEffectsReader& r, int) {
  r.effect->kind = kEffectKindMulti;
  std::unique_ptr<CWList> ids(LoadCreateWORDListOpenFile(r.File(), kMaxEffectGroupIDs));
  CEffectRef ref;
  if (ids) ref = std::move(ids);
  return r.ReplaceRef(std::move(ref)) ? K::kHandled : K::kFail;
}

// "POWER: type "name"": the new power is current from now on, even with nothing on its line. A number
// after the name has no field and is passed over.
K EffectPower(CEffectsReader& r, int) {
  std::unique_ptr<CGPower> power(new (std::nothrow) CGPower());
  if (!power) return K::kFail;
  CGPower* p = power.get();
  p->gameID = r.effectID;
  r.effect->kind = kEffectKindPower;
  if (!r.ReplaceRef(std::move(power))) return K::kFail;
  r.power = p;
  std::string line;
  if (!r.RestOfLine(&line)) return K::kHandled;
  CLineCursor s(line.c_str(), kDefinitionLine);
  std::string text;
  if (!s.Word(&text)) return K::kHandled;
  p->type = ParsePowerType(text.c_str());
  if (s.Quoted(&text)) p->name.Set(NullableText(text));
  return K::kHandled;
}

// "RID" alone: the power is resisted as the effect it is used through.
K PowerOwnRID(CEffectsReader& r, int) {
  r.power->rid = r.effectID;
  return K::kHandled;
}

// A percent of the damage still taken after a save: a reduction of 100 or more (or below 0) would not reduce.
K PowerSaveReduction(CEffectsReader& r, int) {
  RangedNumber read = RangedNumber::kNone;
  std::int64_t value = 0;
  std::string text;
  if (!LineNumberIn(r, 0, 99, &read, &value, &text)) return K::kNoEffect;
  if (read == RangedNumber::kOutOfRange) {
    PrintMessage("ERROR (LoadEffectTable): Invalid save reduction %s", text.c_str());
  } else if (read == RangedNumber::kRead) {
    r.power->idLow = static_cast<std::uint16_t>(value);
  }
  return K::kHandled;
}

// The script program replaces (and frees) one an earlier "PSCRIPT:" gave the power; a script that cannot be
// loaded leaves the power as it was.
K PowerScript(CEffectsReader& r, int) {
  RangedNumber read = RangedNumber::kNone;
  std::int64_t number = 0;
  std::string text;
  if (!LineNumberIn(r, 0, 65535, &read, &number, &text)) return K::kNoEffect;
  if (read == RangedNumber::kNone || (read == RangedNumber::kRead && number == 0)) return K::kHandled;
  CScriptProgram* program = nullptr;
  if (read == RangedNumber::kRead) {
    program = LoadScriptFileByNumber(r.DataSet(), static_cast<std::uint16_t>(number));
    text = std::to_string(number);
  }
  if (!program) {
    PrintMessage("ERROR (LoadEffectTable): Could not load external script %s (effect %d)", text.c_str(),
                 r.effectID);
    return K::kHandled;
  }
  r.power->script.reset(program);
  return K::kHandled;
}

const TDefKeyword<CEffectsReader> kEffectKeywords[] = {
    {"LIST:", EffectList, 0, N::kNothing},
    {"DEF:", EffectDef, 0, N::kNothing},
    {"MESSAGE:", EffectMessage, 0, N::kRecordOrFail},
    {"SCRIPT:", EffectScript, 0, N::kRecordOrFail},
    {"MULTI:", EffectMulti, 0, N::kRecordOrFail},
    {"POWER:", EffectPower, 0, N::kRecordOrFail},
    {"TRAPMULTI", EffectTrapMulti, 0, N::kRecordOrFail},
    {"REFID:", EffectRefID, 0, N::kRecordOrFail},
    {"SAVE:", Shared<PowerSave>, 0, N::kPowerOrFail},
    {"RESITEM:", Shared<PowerResItem>, 0, N::kPowerOrFail},
    {"RESREPITEM:", Shared<PowerResRepItem>, 0, N::kPowerOrFail},
    {"RID:", Shared<PowerRID>, 0, N::kPowerOrFail},
    {"RID", PowerOwnRID, 0, N::kPowerOrFail},
    {"DAMAGE:", Shared<PowerDamage>, 0, N::kPowerOrFail},
    {"FREQUENCY:", Shared<PowerFrequency>, 0, N::kPowerOrFail},
    {"TURNRATE:", Shared<PowerTurnRate>, 0, N::kPowerOrFail},
    {"DURATION:", Shared<PowerDuration>, 0, N::kPowerOrFail},
    {"PLEVEL:", Shared<PowerLevel>, 0, N::kPowerOrFail},
    {"FX:", Shared<PowerFX>, 0, N::kPowerOrFail},
    {"RIFX:", Shared<PowerRIFX>, 0, N::kPowerOrFail},
    {"CHANCE:", Shared<PowerChance>, 0, N::kPowerOrFail},
    {"RANGE:", Shared<PowerRange>, 0, N::kPowerOrFail},
    {"CHECKLOS", Shared<PowerCheckLOS>, 0, N::kPowerOrFail},
    // Unlike the creature keyword, the pair is kept as read.
    {"IDRANGE:", Shared<PowerIDRange>, 0, N::kPower},
    {"WPARAM:", Shared<PowerIDRange>, 0, N::kPowerOrFail},
    {"RANGEFX:", Shared<PowerRangeFX>, 0, N::kPowerOrFail},
    {"SAVETYPE:", Shared<PowerSaveType>, 0, N::kPowerOrFail},
    {"PMESSAGE:", Shared<PowerMessage>, 0, N::kPowerOrFail},
    {"MODTYPE:", Shared<PowerModType>, 0, N::kPowerOrFail},
    {"SAVERED:", PowerSaveReduction, 0, N::kPowerOrFail},
    {"DOINITIALFX", Shared<PowerFlag>, kPowerFlagDoInitialFX, N::kPowerOrFail},
    {"DOSAVE", Shared<PowerFlag>, kPowerFlagDoSave, N::kPowerOrFail},
    {"FLAG1", Shared<PowerFlag>, kPowerFlag1, N::kPowerOrFail},
    {"PSCRIPT:", PowerScript, 0, N::kPowerOrFail},
};

}  // namespace

int LoadEffectTable(CVPList** out, const char* path, int dataSet) {
  if (!out) {
    PrintMessage("ERROR (LoadEffectTable): Missing parameter");
    return 0;
  }
  PrintDebug("Loading effects table");
  std::FILE* file = FOpenChecked(path, "r");
  if (!file) {
    PrintDebug("WARNING (LoadEffectTable): Could not open file: %s", path ? path : "");
    return 0;
  }
  CVPList* table = nullptr;
  bool ok;
  {
    CEffectsReader reader(file, dataSet);
    ok = ReadDefKeywords(reader, kEffectKeywords, sizeof kEffectKeywords / sizeof kEffectKeywords[0], nullptr);
    if (ok) table = reader.TakeList();
  }
  std::fclose(file);
  if (!ok) return 0;
  *out = table;
  return 1;
}

int LoadEffectTableFile(CVPList** out, int dataSet) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kEffectsFileName);
  return LoadEffectTable(out, path.c_str(), dataSet);
}
