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

#include "framework/byte_word_lists.h"
#include "framework/char_stream.h"
#include "framework/comment_filter.h"
#include "framework/console.h"
#include "framework/files.h"
#include "framework/keyword_handler_row.h"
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

// What the word loop does after a keyword.
enum class ClassOutcome {
  kLineRest,  // the rest of the line the values ended on is passed over
  kLineDone,  // the values stopped on a later line, whose words are read in their own right
  kFail,
};

// "C:" makes the current record; every other keyword needs one.
enum class ClassNeed { kNothing, kRecord };

struct LoadState {
  std::FILE* file = nullptr;
  CVPIList* list = nullptr;
  // Owned by the list, or by unlisted.
  CGClass* current = nullptr;
  // Records of "C:" lines without an ID: current for their keywords, freed when the load ends.
  std::vector<std::unique_ptr<CGClass>> unlisted;
};

ClassOutcome Fail(const char* what) {
  PrintMessage("ERROR (LoadCreateClassList): %s", what);
  return ClassOutcome::kFail;
}

ClassOutcome FailValues(const char* keyword) {
  PrintMessage("ERROR (LoadCreateClassList): Could not read the values of %s", keyword);
  return ClassOutcome::kFail;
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

// A *stream* keyword: the numbers into the fields in order, up to the first missing one; none fails.
template <class... Fields>
ClassOutcome StreamInto(LoadState& s, const char* keyword, Fields*... fields) {
  std::int64_t values[sizeof...(Fields)] = {};
  bool lineDone = false;
  const int read = ReadStreamNumbers(s.file, values, static_cast<int>(sizeof...(Fields)), &lineDone);
  if (read == 0) return FailValues(keyword);
  int i = 0;
  static_cast<void>(((i < read ? (Store(values[i], fields), ++i, true) : false) && ...));
  return lineDone ? ClassOutcome::kLineDone : ClassOutcome::kLineRest;
}

template <class Field, std::size_t N, std::size_t... I>
ClassOutcome StreamArray(LoadState& s, const char* keyword, Field (&array)[N], std::index_sequence<I...>) {
  return StreamInto(s, keyword, &array[I]...);
}

// Keyword handlers take the row's word for their error line.
template <auto Field>
ClassOutcome StreamField(LoadState& s, const char* keyword) {
  auto& field = s.current->*Field;
  using Type = std::remove_reference_t<decltype(field)>;
  if constexpr (std::is_array_v<Type>) {
    return StreamArray(s, keyword, field, std::make_index_sequence<std::extent_v<Type>>());
  } else {
    return StreamInto(s, keyword, &field);
  }
}

template <CGCombatValues CGClass::*Field>
ClassOutcome StreamCombat(LoadState& s, const char* keyword) {
  CGCombatValues& v = s.current->*Field;
  return StreamInto(s, keyword, &v.hp, &v.ac, &v.ab, &v.diceCount, &v.diceSides, &v.damageBonus);
}

ClassOutcome StreamSpellPoints(LoadState& s, const char* keyword) {
  return StreamInto(s, keyword, &s.current->spellPointsStart, &s.current->spellPointsPerLevel);
}

// A *line* keyword: the numbers of the rest of the line into the array, up to the first missing one.
template <auto Field>
ClassOutcome LineArray(LoadState& s, const char* keyword) {
  auto& array = s.current->*Field;
  CLineCursor c(ReadLineOpenFile(s.file), kDefinitionLine);
  std::size_t read = 0;
  for (; read < std::size(array); ++read) {
    std::int64_t v = 0;
    if (!c.Number(&v)) break;
    Store(v, &array[read]);
  }
  return read ? ClassOutcome::kLineRest : FailValues(keyword);
}

// Sized lists on the keyword's line; what names the list in the error line.
ClassOutcome FailList(const char* what) {
  PrintMessage("ERROR (LoadCreateClassList %s): Failed", what);
  return ClassOutcome::kFail;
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

ClassOutcome ReadItemTypes(LoadState& s, const char*) {
  std::uint8_t* values = nullptr;
  std::int16_t count = 0;
  if (!ReadSizedByteArray(s.file, &values, &count, kMaxClassItemTypes + 1) ||
      !TakeList(values, count, &s.current->itemTypes)) {
    return FailList("ITEMTYPES");
  }
  return ClassOutcome::kLineRest;
}

template <std::vector<std::uint16_t> CGClass::*Field>
ClassOutcome ReadSpellList(LoadState& s, const char*) {
  std::uint16_t* values = nullptr;
  std::int16_t count = 0;
  if (!ReadSizedWordArray(s.file, &values, &count, kMaxClassSpells + 1) ||
      !TakeList(values, count, &(s.current->*Field))) {
    return FailList(Field == &CGClass::spells ? "SPELLS" : "STARTSPELLS");
  }
  return ClassOutcome::kLineRest;
}

// "C:" ID name tile factor: a new current record, listed under its ID; the fields up to the first missing one.
ClassOutcome NewRecord(LoadState& s, const char*) {
  std::unique_ptr<CGClass> record(new (std::nothrow) CGClass);
  if (!record) return Fail("Could not create record");
  CLineCursor c(ReadLineOpenFile(s.file), kDefinitionLine);
  std::string name;
  const bool idRead = c.U16(&record->id);
  if (idRead && c.Word(&name)) {
    if (!record->name.Set(name.c_str())) return Fail("Could not copy name");
    if (c.U16(&record->tile)) c.S32(&record->experienceFactor);
  }
  s.current = record.get();
  if (!idRead) {
    s.unlisted.push_back(std::move(record));
    return ClassOutcome::kLineRest;
  }
  if (!s.list->Add(record->id, record.get())) {
    PrintMessage("ERROR (LoadCreateClassList): Could not add record %d to the list", record->id);
    return ClassOutcome::kFail;
  }
  record.release();
  return ClassOutcome::kLineRest;
}

using ClassKeyword = TKeywordHandlerRow<ClassOutcome (*)(LoadState&, const char*), ClassNeed>;

constexpr ClassNeed kRec = ClassNeed::kRecord;

const ClassKeyword kKeywords[] = {
    {"C:", NewRecord, 0, ClassNeed::kNothing},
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

// The section's words up to the next "LIST:" or the end of the file; false when the load fails.
bool ReadSection(LoadState& s) {
  CCommentFilter comments(kHashComments);
  char word[kTokenBufferSize];
  while (ReadTokenOpenFile(s.file, word, sizeof word)) {
    if (comments.IsComment(word)) {
      SkipLineOpenFile(s.file);
      continue;
    }
    // The next section's list line ends this one, with or without an "END" before it.
    if (std::strcmp(word, kListKeyword) == 0) return true;
    ClassOutcome outcome = ClassOutcome::kLineRest;
    if (const ClassKeyword* row = FindKeywordRow(kKeywords, word)) {
      if (row->need == ClassNeed::kRecord && !s.current) {
        PrintMessage("ERROR (LoadCreateClassList): %s before any C: line", word);
        return false;
      }
      outcome = row->handler(s, row->word);
    }
    if (outcome == ClassOutcome::kFail) return false;
    if (outcome == ClassOutcome::kLineRest) SkipLineOpenFile(s.file);
  }
  return true;
}

// Places the file after the section's "LIST:" count and makes the list; null with the error line.
CVPIList* StartSection(std::FILE* file, const char* section) {
  if (section && !SkipToKeywordOpenFile(file, section)) {
    PrintMessage("ERROR (LoadCreateClassList): No %s section", section);
    return nullptr;
  }
  std::int64_t count = 0;
  if (!SkipToKeywordOpenFile(file, kListKeyword) || !ReadNumberOpenFile(file, &count)) {
    PrintMessage("ERROR (LoadCreateClassList): No list size for %s", section ? section : "the classes");
    return nullptr;
  }
  // The count sizes the list before any record is read.
  if (count < 0 || count > kMaxListCount) {
    PrintMessage("ERROR (LoadCreateClassList): Invalid list size %lld", static_cast<long long>(count));
    return nullptr;
  }
  auto* list = new (std::nothrow) CVPIList;
  if (!list || !list->Init(static_cast<int>(count), 0)) {
    delete list;
    PrintMessage("ERROR (LoadCreateClassList): Could not create list");
    return nullptr;
  }
  return list;
}

}  // namespace

CVPIList* LoadClassListFile(int dataSet, const char* section) {
  const std::string path = JoinPath(DataSetFolder(dataSet), kClassFileName);
  return LoadCreateClassList(path.c_str(), section);
}

CVPIList* LoadCreateClassList(const char* path, const char* section) {
  PrintDebug("Loading class/%s definitions", section ? section : "");
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file(FOpenChecked(path, "r"), &std::fclose);
  if (!file) return nullptr;
  ClassListPtr list(StartSection(file.get(), section));
  if (!list) return nullptr;
  LoadState s;
  s.file = file.get();
  s.list = list.get();
  if (!ReadSection(s)) return nullptr;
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
