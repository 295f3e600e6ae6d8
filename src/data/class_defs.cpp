// Classes, races and genders: one section of "classes.dat" read word by word into records keyed by ID.
#include "data/class_defs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "data/objdefs_reader.h"
#include "framework/byte_word_lists.h"
#include "framework/char_stream.h"
#include "framework/console.h"
#include "framework/line_cursor.h"
#include "framework/path.h"
#include "framework/text_chars.h"
#include "framework/token_reader.h"

namespace {

constexpr const char* kListKeyword = "LIST:";

struct ListDeleter {
  void operator()(CVPIList* list) const { FreeClassList(list); }
};
using ClassListPtr = std::unique_ptr<CVPIList, ListDeleter>;

using K = KeywordOutcome;

// One section read word by word: the current record is that of the last "C:" line, and every other keyword
// fails the load without one.
class CClassReader : public CDefFileReader {
 public:
  CClassReader(std::FILE* file, CVPIList* records) : CDefFileReader(file, "LoadCreateClassList"), list(records) {}

  bool Has(KeywordNeed need) const {
    return need == KeywordNeed::kRecordOrFail ? current != nullptr : CDefFileReader::Has(need);
  }
  void ReportMissing(const char* keyword) const {
    PrintMessage("ERROR (LoadCreateClassList): %s before any C: line", keyword);
  }
  // The keyword being read is the last word read, which its handler names in its error line.
  bool StreamWord(std::string* out) {
    if (!CDefFileReader::StreamWord(out)) return false;
    keyword_ = *out;
    return true;
  }
  const char* Keyword() const { return keyword_.c_str(); }

  CVPIList* list;
  // Owned by the list, or by unlisted.
  CGClass* current = nullptr;
  // Records of "C:" lines without an ID: current for their keywords, freed when the load ends.
  std::vector<std::unique_ptr<CGClass>> unlisted;

 private:
  std::string keyword_;
};

K Fail(const char* what) {
  PrintMessage("ERROR (LoadCreateClassList): %s", what);
  return K::kFail;
}

K FailValues(const CClassReader& r) {
  PrintMessage("ERROR (LoadCreateClassList): Could not read the values of %s", r.Keyword());
  return K::kFail;
}

// Values cut to their field's width, as the file's numbers always were.
void Store(std::int64_t v, std::uint8_t* field) { *field = ToU8(v); }
void Store(std::int64_t v, std::uint16_t* field) { *field = ToU16(v); }
void Store(std::int64_t v, std::int16_t* field) { *field = static_cast<std::int16_t>(ToU16(v)); }

// Up to count numbers that may run on over line ends; how many were read. A missing value stops the read at
// what stands in its place: when a line end was passed to get there, that is a later line's word, which must
// not be skipped with the keyword's line (*lineDone).
int ReadStreamNumbers(std::FILE* file, std::int64_t* values, int count, bool* lineDone) {
  CFileCharStream stream(file);
  int read = 0;
  *lineDone = false;
  while (read < count) {
    bool newline = false;
    int c;
    while ((c = stream.Peek()) != EOF && IsSpace(c)) {
      if (c == '\n') newline = true;
      stream.Get();
    }
    if ((!IsDigit(c) && c != '-' && c != '+') || stream.Number(&values[read]) != StreamNumber::kRead) {
      *lineDone = newline;
      break;
    }
    ++read;
  }
  stream.Release();
  return read;
}

// A *stream* keyword: the numbers into the fields in order, up to the first missing one; none fails. When the
// numbers stopped on a later line, reading goes on there rather than skipping it.
template <class... Fields>
K StreamInto(CClassReader& r, Fields*... fields) {
  std::int64_t values[sizeof...(Fields)] = {};
  bool lineDone = false;
  const int read = ReadStreamNumbers(r.File(), values, static_cast<int>(sizeof...(Fields)), &lineDone);
  if (read == 0) return FailValues(r);
  int i = 0;
  static_cast<void>(((i < read ? (Store(values[i], fields), ++i, true) : false) && ...));
  return lineDone ? K::kNoEffect : K::kHandled;
}

template <class Field, std::size_t N, std::size_t... I>
K StreamArray(CClassReader& r, Field (&array)[N], std::index_sequence<I...>) {
  return StreamInto(r, &array[I]...);
}

template <auto Field>
K StreamField(CClassReader& r, int) {
  auto& field = r.current->*Field;
  using Type = std::remove_reference_t<decltype(field)>;
  if constexpr (std::is_array_v<Type>) {
    return StreamArray(r, field, std::make_index_sequence<std::extent_v<Type>>());
  } else {
    return StreamInto(r, &field);
  }
}

template <CGCombatValues CGClass::*Field>
K StreamCombat(CClassReader& r, int) {
  CGCombatValues& v = r.current->*Field;
  return StreamInto(r, &v.hp, &v.ac, &v.ab, &v.diceCount, &v.diceSides, &v.damageBonus);
}

K StreamSpellPoints(CClassReader& r, int) {
  return StreamInto(r, &r.current->spellPointsStart, &r.current->spellPointsPerLevel);
}

// A *line* keyword: the numbers of the rest of the line into the array, up to the first missing one.
template <auto Field>
K LineArray(CClassReader& r, int) {
  auto& array = r.current->*Field;
  CLineCursor c(ReadLineOpenFile(r.File()), kDefinitionLine);
  std::size_t read = 0;
  for (; read < std::size(array); ++read) {
    std::int64_t v = 0;
    if (!c.Number(&v)) break;
    Store(v, &array[read]);
  }
  return read ? K::kHandled : FailValues(r);
}

// Sized lists on the keyword's line; what names the list in the error line.
K FailList(const char* what) {
  PrintMessage("ERROR (LoadCreateClassList %s): Failed", what);
  return K::kFail;
}

template <class T>
bool TakeList(T* values, std::int16_t count, std::vector<T>* out) {
  std::unique_ptr<T, decltype(&std::free)> held(values, &std::free);
  try {
    out->assign(values, values + count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

K ReadItemTypes(CClassReader& r, int) {
  std::uint8_t* values = nullptr;
  std::int16_t count = 0;
  if (!ReadSizedByteArray(r.File(), &values, &count, kMaxClassItemTypes + 1) ||
      !TakeList(values, count, &r.current->itemTypes)) {
    return FailList("ITEMTYPES");
  }
  return K::kHandled;
}

template <std::vector<std::uint16_t> CGClass::*Field>
K ReadSpellList(CClassReader& r, int) {
  std::uint16_t* values = nullptr;
  std::int16_t count = 0;
  if (!ReadSizedWordArray(r.File(), &values, &count, kMaxClassSpells + 1) ||
      !TakeList(values, count, &(r.current->*Field))) {
    return FailList(Field == &CGClass::spells ? "SPELLS" : "STARTSPELLS");
  }
  return K::kHandled;
}

// "C:" ID name tile factor: a new current record, listed under its ID; the fields up to the first missing one.
K NewRecord(CClassReader& r, int) {
  std::unique_ptr<CGClass> record(new (std::nothrow) CGClass);
  if (!record) return Fail("Could not create record");
  CLineCursor c(ReadLineOpenFile(r.File()), kDefinitionLine);
  std::string name;
  const bool idRead = c.U16(&record->id);
  if (idRead && c.Word(&name)) {
    if (!record->name.Set(name.c_str())) return Fail("Could not copy name");
    if (c.U16(&record->tile)) c.S32(&record->experienceFactor);
  }
  r.current = record.get();
  if (!idRead) {
    r.unlisted.push_back(std::move(record));
    return K::kHandled;
  }
  if (!r.list->Add(record->id, record.get())) {
    PrintMessage("ERROR (LoadCreateClassList): Could not add record %d to the list", record->id);
    return K::kFail;
  }
  record.release();
  return K::kHandled;
}

constexpr KeywordNeed kRec = KeywordNeed::kRecordOrFail;

const TDefKeyword<CClassReader> kKeywords[] = {
    {"C:", NewRecord, 0, KeywordNeed::kNothing},
    {"ATTRIB:", StreamField<&CGClass::attributes>, 0, kRec},
    {"BCSTATS:", StreamCombat<&CGClass::baseStats>, 0, kRec},
    {"LCSTATS:", StreamCombat<&CGClass::levelStats>, 0, kRec},
    {"BSAVES:", StreamField<&CGClass::baseSaves>, 0, kRec},
    {"LSAVES:", StreamField<&CGClass::saveGains>, 0, kRec},
    {"LEVELTYPE:", StreamField<&CGClass::levelType>, 0, kRec},
    {"PLAC:", StreamField<&CGClass::acInterval>, 0, kRec},
    {"PLAB:", StreamField<&CGClass::abInterval>, 0, kRec},
    {"PLDDB:", StreamField<&CGClass::damageBonusInterval>, 0, kRec},
    {"PLSAVES:", StreamField<&CGClass::saveIntervals>, 0, kRec},
    {"ITEMTYPES:", ReadItemTypes, 0, kRec},
    {"SPATTRIB:", StreamField<&CGClass::spellAttribute>, 0, kRec},
    {"SPMOD:", StreamSpellPoints, 0, kRec},
    {"SPELLS:", ReadSpellList<&CGClass::spells>, 0, kRec},
    {"STSPELLS:", ReadSpellList<&CGClass::startSpells>, 0, kRec},
    {"CASTERTYPE:", StreamField<&CGClass::casterType>, 0, kRec},
    {"CASTERSAVEMOD:", StreamField<&CGClass::casterSaveMod>, 0, kRec},
    {"CASTERDURMOD:", LineArray<&CGClass::casterDurMods>, 0, kRec},
    {"CPCMMAX:", LineArray<&CGClass::pcModLimits>, 0, kRec},
    {"TRAPS:", StreamField<&CGClass::trapSkill>, 0, kRec},
};

}  // namespace

CVPIList* LoadClassListFile(int dataSet, const char* section) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kClassFileName);
  return LoadCreateClassList(path.c_str(), section);
}

CVPIList* LoadCreateClassList(const char* path, const char* section) {
  PrintDebug("Loading class/%s definitions", section ? section : "");
  CDataFileReader data;
  if (!data.Open(path)) return nullptr;
  if (section && !data.SkipToKeyword(section)) {
    PrintMessage("ERROR (LoadCreateClassList): No %s section", section);
    return nullptr;
  }
  // The count sizes the list before any record is read.
  ClassListPtr list(data.LoadCreateVPIList());
  if (!list) {
    PrintMessage("ERROR (LoadCreateClassList): No list size for %s", section ? section : "the classes");
    return nullptr;
  }
  CClassReader reader(data.GetFile(), list.get());
  // The next section's list line ends this one, with or without an "END" before it.
  if (!ReadDefKeywords(reader, kKeywords, std::size(kKeywords), kListKeyword)) return nullptr;
  return list.release();
}

void FreeClassList(CVPIList* list) {
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) delete static_cast<CGClass*>(list->GetAt(i));
  delete list;
}

int IsItemTypeAllowed(const CGClass* cls, int itemType) {
  if (!cls || cls->itemTypes.empty()) return 1;
  const auto type = static_cast<std::uint8_t>(itemType & 0xff);
  for (std::uint8_t allowed : cls->itemTypes) {
    if (allowed == type) return 1;
  }
  return 0;
}

int IsClassSpell(const CGClass* cls, std::uint16_t spellID) {
  if (!cls) return 0;
  for (std::uint16_t spell : cls->spells) {
    if (spell == spellID) return 1;
  }
  return 0;
}

CGClass* GetClassDef(const CVPIList* list, std::uint16_t id) {
  return list ? static_cast<CGClass*>(list->GetByID(id)) : nullptr;
}

const char* GetClassDefName(const CVPIList* list, std::uint16_t id) {
  const CGClass* cls = GetClassDef(list, id);
  return cls ? cls->name.Show() : "None";
}

std::uint16_t FindClassByName(const CVPIList* list, const char* text, int length) {
  if (!list || !text || length < 0) return 0;
  for (int i = 0; i < list->GetCount(); ++i) {
    const auto* cls = static_cast<const CGClass*>(list->GetAt(i));
    // A nameless record agrees with no text.
    if (cls && cls->name && std::strncmp(cls->name.get(), text, static_cast<std::size_t>(length)) == 0) {
      return cls->id;
    }
  }
  return 0;
}
